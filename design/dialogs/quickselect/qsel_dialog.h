// The quick-selection dialogs within a product family and the pieces other
// dialogs share with them.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "entry/dsg_method.h"
#include "ombr_methoddata.h"
#include "dialogs/quickselect/qsel_types.h"

// Runs dialog 301, 305 or 306 on the block: 1 when a result was taken into
// the block, 999 when closed.
int16_t qsel_beams_run(ombr_methoddatatype* block, const dsg_qselpresettype* preset);
// The technical-data class of the run: QUN for exhaust, else the saved one.
void qsel_set_class(void);
// Takes the plenum chosen in combo 151 into the plenum configuration.
void qsel_select_plenum(HWND dlg);
// The text of a result list cell (at most QLW_CELLTEXTW_SIZE characters):
// "-" where the result has no value for the column.
int32_t qsel_cell_text(int32_t row, int32_t column, wchar_t* out);
// Sorts the results by the key of the list column and marks the column.
void qsel_sort(HWND list, int32_t column);
// Dialog 310 on a copy of the design data: 0 after OK (the record then
// holds the edited values), -1 after Cancel.
int designdata_dlg(HWND parent, qsel_designdatatype* design);
