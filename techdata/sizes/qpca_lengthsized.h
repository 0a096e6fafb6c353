// Families made to any length whose technical data are stored for some
// lengths only: units of class "QIW", the silencer series "NAQ", "WAZ" and
// "JAK" and the plenum series "JEZ", "QUK" and "ZIQ". A length without a
// record of its own is interpolated between the two stored lengths around
// it.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "recset/qpdrecset.h"
#include "tavqtd_api.h"

// The flow data of a unit of class "QIW" (length in the second "-" field
// of the code, grown by the length offset of its options). 0, or -1 for a
// length below 100, a code layout the records do not give, or fewer than
// two stored lengths to interpolate between.
TAVQTD_INTERNAL int16_t qpca_unit_flowdata(int16_t handle, qpdrecsettype* set, const char* code,
                                           const char* partext, int16_t total, qpca_flowdatatype* out);

// The flow data of a silencer (length in the third "-" field) or, with
// plenum set, a plenum box of class "WOM" (second field) from the set read
// for the code. 0, or -1 for a length outside the series' smallest and
// largest length (attributes 1327, 1328) or fewer than two stored lengths.
TAVQTD_INTERNAL int16_t qpca_series_flowdata(int16_t handle, qpdrecsettype* set, const char* code,
                                             const char* partext, int16_t total, bool plenum,
                                             qpca_flowdatatype* out);

// The record R at size c between A at size a and B at size b: ranges and
// coefficients interpolated linearly in size and logarithmically in value,
// and two points per coefficient at 30 and 200 Pa. 0, or -1 for records of
// different directions, connection types other than 10 and 20 or tables
// that do not pair.
TAVQTD_INTERNAL int16_t qpca_interpolate_sizes(const qpca_flowdatatype* A, float a, const qpca_flowdatatype* B,
                                               float b, float c, qpca_flowdatatype* R);
