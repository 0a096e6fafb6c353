// The bitmap control QBMPWND: a child window that shows a picture file
// (anything GDI+ reads) centred, at its natural size while it fits and
// scaled down with its aspect ratio kept when it does not.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

// Registers the window class QBMPWND (found by the dialogs of every module)
// the first time it is called in the process; later calls do nothing. 0.
TAVAPI_CAPI int gdi_bmpw_registerclass(HINSTANCE instance);
// Shows the file in the control (fit set: always scaled to the control);
// a null or empty name clears it. A file that cannot be read, or a name over
// 299 characters, shows nothing. Nothing happens without dialog or control.
TAVAPI_CAPI void gdi_bmpctrl_setbmp(HWND dialog, int id, const char* name, uint8_t fit);
// Fills the control white behind its picture.
TAVAPI_CAPI void gdi_bmpctrl_set_white_bkg(HWND dialog, int id);
