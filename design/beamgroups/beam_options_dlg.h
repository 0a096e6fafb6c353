// The options and accessories dialog (502) of one beam of a group.
#pragma once

#include <windows.h>

#include "beamgroups/beam_group_edit.h"
#include "beamgroups/beam_group_ids.h"
#include "product/qpcp_record.h"

// Configures the beam of the slot through the product's configuration: its
// extended parameters, accessories and special colour. 0 when confirmed (the
// slot's row holds the edited row), -1 when cancelled (the row unchanged).
int beam_options_dialog(HWND parent, const qpcptype* product, beam_group_worktype* work, int slot);
