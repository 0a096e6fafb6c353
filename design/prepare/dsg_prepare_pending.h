// The engineering view's commands on one row, which the completion calls by
// name. Until the engineering view lands, its stand-in in
// dsg_prepare_pending.cpp answers as a missing result would.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// Runs an engineering-view command ("CHECK", "BSWLC", "BSWLH") on the block
// as the only row, keeping the design record; 0 when the row was changed
// as the command asks, else non-zero (the block is then unchanged).
int16_t dsg_engview_row_command(ombr_methoddatatype* block, const char* command);
