// Sound levels in the diagram: where along measured points a level is
// reached, the groups of points of one damper position or airflow, and the
// levels of iso-level lines.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// The A-weighted level (less the room attenuation) of the band levels of n
// points at an abscissa x (a pressure, or an airflow when byAirflow), the
// bands interpolated linearly in log10 x between the neighbouring points
// that enclose x, or the first or last two beyond them (one point: its own
// level).
TAVQTD_INTERNAL double qpdg_level(const qpca_qvdplwpointtype* points, int n, bool byAirflow, double x);

// The abscissa along points (ascending) at which level reaches target,
// within 0.1 dB: bracketed by a pair of points, or beyond the last by
// doubling (up to 20,000), or below the first by tenths (down to 0.01), then
// halved. 0 when it is not reached.
TAVQTD_INTERNAL double qpdg_find_level(const std::vector<double>& xs, const std::function<double(double)>& level,
                                       double target);
// Groups of measured points, as [first, end) ranges in stored order: for
// connection types 20 and 22 one per damper position (a new group where
// dp / qv² differs from the group's by more than 10 %), for type 30 one per
// airflow (a new group where it differs by more than 0.1); at most 20.
TAVQTD_INTERNAL std::vector<std::pair<int, int>> qpdg_level_groups(const qpca_flowdatatype& flow);
// The levels of iso-level lines for levels found from low to high: from the
// multiple of 5 at or below low (at least 25) in steps of 5, or 10 when the
// levels found span more than 20, to the multiple of 5 at or above high (at most 60); at
// most 10.
TAVQTD_INTERNAL std::vector<double> qpdg_iso_levels(double low, double high);
