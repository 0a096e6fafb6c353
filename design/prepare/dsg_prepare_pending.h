// Routines of other parts of the design module that the preparation and
// completion call by their names: the coil's default water values and the
// search-code check (airflow limits and design-row routines), and the
// engineering view's commands on one row. Until those parts land, their
// stand-ins in dsg_prepare_pending.cpp answer as a missing result would.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// Default water values of a coil for the case: inlet, outlet and flow, with
// user_flow 1 when the flow came from the product record. 0, or -1 when
// none could be found (outputs untouched).
int dsg_water_defaults(const char* code, const char* cls, ombr_methoddatatype* block, int16_t opcase,
                       int16_t* user_flow, float* inlet, float* outlet, float* flow);
// The number of jets of the product from its search-code data; 0 when it
// has none.
int16_t dsg_search_code_check(int16_t handle, const char* cls, const char* code, const char* partext, float a,
                              float b);
// Runs an engineering-view command ("CHECK", "BSWLC", "BSWLH") on the block
// as the only row, keeping the design record; 0 when the row was changed
// as the command asks, else non-zero (the block is then unchanged).
int16_t dsg_engview_row_command(ombr_methoddatatype* block, const char* command);
