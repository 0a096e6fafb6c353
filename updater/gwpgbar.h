// The progress bar window class "GWPGBAR": a value in per mille painted as a
// raised filled part on a sunken bar.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Sets the value (wParam, per mille, kept within 0 to 1000) and repaints at
// once.
enum { GWPGBAR_SETVALUE = WM_USER + 1 };

// Registers the class for the gw library's instance, once per process: 0
// registered now or before, -1 when it cannot be registered.
int gwpgbar_registerclass(void);
// The value of a progress bar window.
int gwpgbar_value(HWND bar);
// The filled width of a client width at a value (rounded down).
int gwpgbar_fill_width(int clientwidth, int value);

#ifdef __cplusplus
}
#endif
