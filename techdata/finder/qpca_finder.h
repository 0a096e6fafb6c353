// The flow-data finder: the one call with which every module obtains the
// flow data of a product (alone, or a diffuser on its plenum box).
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "recset/qpdrecset.h"
#include "tavqtd_api.h"

// Result codes beyond 0 found and -1 not found (beam builders may return
// codes of their own; callers treat any non-zero result as no flow data).
enum {
    QPCA_FIND_NOT_FOUND = -1,
    QPCA_FIND_DIRECTIONS_DIFFER = -98, // plenum and diffuser blow different ways
};

// Direction modes of the finder.
enum {
    QPCA_DIRECTION_NOT_GIVEN = 0,
    QPCA_DIRECTION_SUPPLY = 1,
    QPCA_DIRECTION_EXHAUST = 2,
};

// Fills out with the flow data of the product of the record class, code and
// parameter text (null texts read as empty):
// - the records are found by the product's search code, which the code's
//   family may extend with option parameters (its name likewise);
// - total: 1 gives total pressures, 0 static ones; stored pressures of the
//   other kind are converted by the dynamic pressure at the connection area
//   (classes "WOM", "MEZ", "QUN", "NEJ"; other classes keep their numbers)
//   and the duct type of out says which kind it holds (100 added: total);
// - direction: one of the modes above (the "NIQ" family and the formula
//   grilles need it); out->direction says 1 exhaust, 0 supply;
// - the corrections of the records whose conditions hold for the parameter
//   text are made; per-area data are scaled to the product's free opening;
// - plenumcode (null or empty: none) puts the diffuser on that plenum box
//   of class "WOM" with its own parameter text plenumpartext.
// 0 found; -1 no flow data (no record, no duct data, a correction or a
// required table that fails, or a product kind whose builder the library
// does not have yet); -98 plenum and diffuser blow different ways; a beam
// builder's own code. out is all zeros unless the result is 0.
TAVQTD_CAPI int16_t qpca_find_flowdata(int16_t handle, const char* cls, const char* code, const char* plenumcode,
                                       const char* partext, const char* plenumpartext, int16_t total,
                                       int16_t direction, qpca_flowdatatype* out);
// The same from a record set of the product the caller read with
// qpdrecset_read_rec (and still owns and releases); the set is adjusted to
// the product's code.
TAVQTD_CAPI int16_t qpca_find_flowdata_rs(int16_t handle, qpdrecsettype* set, const char* code,
                                          const char* plenumcode, const char* partext, const char* plenumpartext,
                                          int16_t total, int16_t direction, qpca_flowdatatype* out);
