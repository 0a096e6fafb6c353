// The design module's glue in the main program: the own-silencer list and
// the user silencers read at start-up.
#pragma once

#include <windows.h>

// The user silencers read when "TAVQTD.DDQ" is found among the data folders.
void app_read_silencers();
// Command 128: the design module's own-silencer list; its result, -2 when
// the module lacks the list, -1 when it cannot be loaded.
int dsg_custom_silencers(HWND owner);
void app_own_silencers(HWND owner);
