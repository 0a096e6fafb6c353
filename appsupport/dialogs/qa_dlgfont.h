// The process's system font (the font of the user's language) on every
// control of a dialog.
#pragma once

#include <windows.h>

#include "tavapi_api.h"

// Sends every child window of the dialog the system font, without redrawing.
TAVAPI_CAPI void qa_setdlgfont(HWND dialog);
