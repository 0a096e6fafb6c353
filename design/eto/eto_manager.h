// Opening the technical database in the database manager program.
#pragma once

#include <windows.h>

// Starts the manager stored in the user's settings (asking for it with the
// open-file dialog when it is missing, not a file or not an ".exe") on the
// definition and data files of the technical database. 0 started; -1 when
// the choice was cancelled, a database file was not found or the start
// failed.
int eto_velda_manager_open(HWND parent);
