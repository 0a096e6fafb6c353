// The library's warning switch: warnings of the calculations are shown only
// when a host turns the warning mode on.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavqtd_api.h"

// Stores the owner window of warning boxes and the warning mode (0 off, the
// state at start).
TAVQTD_CAPI void qpca_setwarningmode(HWND owner, int16_t mode);
// Shows the text in an information box owned by the stored window when the
// warning mode is on; otherwise does nothing.
TAVQTD_CAPI void qpca_msg(const char* text);
