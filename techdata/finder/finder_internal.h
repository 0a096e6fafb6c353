// Pieces of the flow-data finder: the family rewrites of the search code, the
// corrections the technical records ask for, and the pressure conversion.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>

#include "records/qpca_flowdata.h"
#include "recset/qpdrecset.h"
#include "tavqtd_api.h"

// Longest adjust code and name a family rewrite may give.
enum { QPCA_FIND_ADJUST_MAX = 51, QPCA_FIND_NAME_MAX = 99 };

// The code a family's records are adjusted with, and the name shown with its
// flow data (empty: none given).
struct qpca_familycode {
    std::string adjust;
    std::string name;
};

// The rewrite of the code by its family (the first three characters):
// option parameters appended, a hood's height or a length rounded down to
// the stored sizes. cls is the record class, direction the finder's mode.
// False when the adjust code would be longer than QPCA_FIND_ADJUST_MAX
// characters (the name is cut to QPCA_FIND_NAME_MAX).
TAVQTD_INTERNAL bool qpca_family_code(const char* cls, const char* code, const char* partext, int16_t direction,
                                      qpca_familycode* out);

// The extra values of the set (attribute 1329) into extra; unchanged
// without them.
TAVQTD_INTERNAL void qpca_flowdata_read_extra(qpdrecsettype* set, int16_t handle, qpca_extravaluestype* extra);

// Replaces the pressure of every airflow and pressure pair of the
// adjustment data of the connection type and of every point of the first
// list by newdp(airflow, pressure). (The record is packed: its fields are
// read and written by value.)
TAVQTD_INTERNAL void qpca_flowdata_map_dp(qpca_flowdatatype* fd, const std::function<float(float, float)>& newdp);

// Adds sign x the dynamic pressure of each airflow at the connection area to
// every pressure qpca_flowdata_map_dp visits.
TAVQTD_INTERNAL void qpca_flowdata_convert_dp(qpca_flowdatatype* fd, int sign);

// The corrections of the record set whose conditions hold for the parameter
// text (attributes 3682, 3683, 3684 and the pressure difference correction
// 3725), each condition tested with the "Q" prefix when prefix is set. They
// are made on a copy: 0 with the record changed, or -1 with the record as it
// was (the reason goes to the library's warning box).
TAVQTD_INTERNAL int16_t qpca_flowdata_conditional_corr(qpdrecsettype* set, int16_t handle, const char* partext,
                                                       int16_t prefix, qpca_flowdatatype* fd);

// Corrections of a diffuser standing on a plenum: the pressure factor 1313
// and the band corrections 1660 of the diffuser's records.
TAVQTD_INTERNAL void qpca_flowdata_combination_corr(qpdrecsettype* set, int16_t handle, qpca_flowdatatype* fd);

// The pressure the slots of a linear diffuser add: 0, or -1 (record
// unchanged) without two damper rows or with a last row of no airflow or
// pressure.
TAVQTD_INTERNAL int16_t qpca_flowdata_slot_corr(qpca_flowdatatype* fd);

// The stored flow data of the adjusted set into out, whose class is set:
// id and name (empty name: attribute 1501, else the id), direction, duct
// data and extra values, the pressure form asked for by total (the sign of
// the dynamic pressure the stored pressures still need goes to *sign; they
// are not converted), no-duct flag, exponent, connection area, the
// adjustment data of the connection type (two-damper products built),
// points, sound corrections and slope. 0, or -1 (no duct data, a point list
// that does not fit, a two-damper build that fails).
TAVQTD_INTERNAL int16_t qpca_flowdata_read_stored(qpdrecsettype* set, int16_t handle, const std::string& id,
                                                  const std::string& name, const char* code, const char* partext,
                                                  int16_t total, qpca_flowdatatype* out, int* sign);
