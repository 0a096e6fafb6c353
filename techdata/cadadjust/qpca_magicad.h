// Adjustments of flow data before they go to a CAD program's family
// database: no band below 1 dB, similar damper positions merged, and point
// groups that cover the whole airflow range.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Every point band below 1 dB becomes 1; damper positions whose pressure
// coefficients differ by less than 11 % are merged; the point groups are
// extended to the airflow range. 0, or -1 with the record unchanged when a
// group cannot be extended (the point list would overflow, or no sound can
// be computed).
TAVQTD_CAPI int16_t qpca_adjust_for_magicad(qpca_flowdatatype* fd);

// Merges neighbouring damper rows (connection type 20) whose coefficients
// dp / qv^n differ by less than tolerance % of the lower row's, dropping
// the removed rows' point groups (a group of points ends where the
// pressure falls). With keeptwo set, merging stops with two rows left; a
// table left with one row becomes the adjustment point of type 10.
TAVQTD_INTERNAL void qpca_merge_damper_rows(qpca_flowdatatype* fd, float tolerance, bool keeptwo);

// Adds to each point group a point at the airflow max and one at the
// airflow min when the group ends more than 5 l/s short of them, on the
// group's pressure law with the first airflow towards the middle whose
// bands are all audible (1.1 dB). 0, or -1 (record unchanged) when the list
// would hold more than 30 points or a sound cannot be computed.
TAVQTD_INTERNAL int16_t qpca_extend_point_groups(qpca_flowdatatype* fd);
