// What the tests read of the web window: the address its control shows,
// where it stands in its parent, and the browser control's call log.
#pragma once

#include <windows.h>

#include <string>

// The address the web window shows (empty without one).
std::string webwnd_address();
// The web window's rectangle in its parent's client coordinates (empty without one).
RECT webwnd_rect();
// The control's call log since the last clear, one line a call.
std::string webwnd_calls();
void webwnd_clear_calls();
