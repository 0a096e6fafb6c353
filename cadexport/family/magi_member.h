// Saving a member of a MagiCAD family: its flow data and the attributes
// that go into its member record (or, in sizing mode 3, the family record).
#pragma once

#include <stdint.h>

#include "base/cadfamily_records.h"
#include "database/velda_records.h"
#include "model/magi_model.h"
#include "records/qpca_flowdata.h"

// Flow data read straight from the product's technical record set (sizing
// mode 3): duct data, reference point, damper rows, reference points of
// curve type 12, points, sound size factor, attenuation rows or spectrum and
// the pressure exponent (2.0 when absent). 0, or -1 when the set cannot be read.
int magi_read_flowdata(const char* cls, const char* code, const char* partext, qpca_flowdatatype* fd);

// Writes the member attributes of the flow data, each only when the flow
// data has an item of it: 1650, 1507 (the model's parameters of the member,
// when there are any), 1365 (|n| > 0.005), 1651, 1652, 1657, 1653, 1654,
// 1655, 1302 (|value| > 0.1) and 1110 (the shape, when it has a value).
void magi_member_data(qb_file_handle db, qb_record** record, const qpca_flowdatatype* fd, CMagiModel* model,
                      const cadfamily_member* member, const int16_t* shape, int16_t nshape);
