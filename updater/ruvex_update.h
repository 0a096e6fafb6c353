// The update run that the status window starts.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gwarray.h"

#ifdef __cplusplus
extern "C" {
#endif

// Runs the update for the command (0 the application of the command string,
// 1 a tool the user picks) with its messages owned by the window. Every
// outcome is told to the user; the download folder is removed and every lock
// released before it returns.
void ruvex_update(HWND owner, int16_t command);
// Keeps the tools (ruvex_appsection) that need an update: those without a
// readable version.dat with the new-installation flag, those with an older
// installed version without it. The number kept.
int ruvex_check_tools(gwarray* apps);
// Removes the offline document sets without scope 2, the others without
// scope 1.
void ruvex_filter_scope(gwarray* apps, int scope);

#ifdef __cplusplus
}
#endif
