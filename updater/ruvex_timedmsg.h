// A message that closes itself after some seconds.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Shows dialog 111 with the text, centred on the mouse cursor, until the
// seconds have passed or Enter or Escape is pressed.
void ruvex_timed_message(HWND owner, const char* text, int seconds);

#ifdef __cplusplus
}
#endif
