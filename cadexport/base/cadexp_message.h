// The CAD export's warning box in the user's language.
#pragma once

#include <windows.h>

#include <stdint.h>

// Shows the text of the language number (its English default where the
// language database lacks it) in the module's gw box with the warning icon,
// owned by the owner; the button pressed.
int cadexp_warn(HWND owner, int32_t number, const char* english);
// The same, the text followed by the details formatted printf-style (the
// name or path a message fills in stays out of its language text).
int cadexp_warnf(HWND owner, int32_t number, const char* english, const char* details, ...);
