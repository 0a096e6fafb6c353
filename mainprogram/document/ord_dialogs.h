// Small dialogs of the quotation document: the number of copies (270) and
// the choice of a position (275).
#pragma once

#include <windows.h>

#include <stdint.h>

// Dialog 270: asks the number of copies (1 to 100), starting from the one
// accepted last in this run (1 at first); the number, or -1 when cancelled.
int ord_copies_dialog(HWND owner);
// The number the next dialog 270 starts from.
int16_t& ord_copies_kept();
// Dialog 275 over the global document's positions first to last; refused
// cannot be chosen. The chosen position index, or -1 when cancelled.
int32_t ord_select_position_dlg(HWND owner, int32_t first, int32_t last, int32_t refused);
