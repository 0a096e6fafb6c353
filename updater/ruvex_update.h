// The update run that the status window starts.
#pragma once

#include <windows.h>

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// Runs the update for the command (0 the application of the command string,
// 1 a tool) with its messages owned by the window. This build has no update
// procedure yet: it tells the user so, changes nothing and gives -1.
int ruvex_update(HWND owner, int16_t command);

#ifdef __cplusplus
}
#endif
