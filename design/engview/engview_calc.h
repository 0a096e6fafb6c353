// The engineering view's command engine: the main program's engineer view
// calls it to edit one value of selected rows or to check, optimise, link
// or unlink them; the design module calls it for the row check after the
// preparation and for the link after the design dialog.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "gwarray.h"
#include "ombr_methoddata.h"

// rows: whole method call blocks; messages: narrow texts. mode 0 room
// devices, 1 silencers and dampers. 0 done, 1 cancelled, -1 a command not
// in the table or a value refused before any dialog, -2 no rows, a bad
// mode or the pre-check refused.
extern "C" int16_t WINAPI engview_calc(HWND parent, gwarray* rows, const char* command, const wchar_t* caption,
                                       int16_t mode, gwarray* messages);

// Runs a command ("CHECK", "BSWLC", "BSWLH") on the block as the only row,
// keeping the design record; 0 when the row was changed as the command
// asks (the block then holds it), else non-zero and the block unchanged.
int16_t dsg_engview_row_command(ombr_methoddatatype* block, const char* command);
