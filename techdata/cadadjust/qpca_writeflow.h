// Writers that store flow data back in a record of the technical database,
// in the forms the finder reads.
#pragma once

#include <stdint.h>

#include "database/velda_records.h"
#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Stores at most 30 points as attribute 1653 in their 16-byte stored form
// (bands cut to whole dB); a count of 0 removes the attribute. The record
// block may move. The engine's result (0 stored), or -1 for a negative
// count.
TAVQTD_CAPI int16_t qpca_write_qvdplwf_points(int16_t handle, qb_record** record, const qpca_qvdplwpointtype* points,
                                              int16_t count);
// Stores the flow data in the record: the duct data 1650 (its duct type
// the connection type, 100 added when the record holds total pressures),
// the adjustment data of the connection type (1651, 1657 or 1652), the
// points 1653, the corrections 1655 and 1654 with their counts, and the
// sound size slope 1302 (removed when its magnitude is 0.01 or less). 0, or
// the first failing engine result (-1 for a record whose counts exceed
// their tables).
TAVQTD_CAPI int16_t qpca_write_dplwdata(int16_t handle, qb_record** record, const qpca_flowdatatype* fd);
