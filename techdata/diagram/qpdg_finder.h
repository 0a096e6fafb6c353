// Where the diagram of a technical record gets its product's flow data: the
// library's flow-data finder, reached through one function pointer so that
// the diagram does not depend on how the finder is built.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// The finder's call: database handle, record class, product code, plenum
// code (null: none), parameter text, plenum parameter text, total flag (1
// total pressures), direction mode (0 not given), out flow data; 0 when
// found.
using QpdgFinder = int16_t (*)(int16_t handle, const char* cls, const char* code, const char* plenumcode,
                               const char* partext, const char* plenumpartext, int16_t total, int16_t direction,
                               qpca_flowdatatype* out);

// Sets the finder the diagram uses (null: none, no record has data) and
// gives the one set before.
TAVQTD_INTERNAL QpdgFinder qpdg_set_finder(QpdgFinder finder);
// The flow data of a product of a record class, alone, with total
// pressures: 0 and out filled, else -1 with out zero-filled.
TAVQTD_INTERNAL int16_t qpdg_find_flowdata(int16_t handle, const char* cls, const char* code, qpca_flowdatatype* out);
