// The CAD export module's start-up and shut-down and its process-wide state:
// the export log, the module folder and the caption of its message boxes.
#pragma once

#include <windows.h>

#include "gwarray.h"

enum { CADEXP_FOLDER_SIZE = 400 };

// Process attach: zeroes the state, makes the empty export log, starts the
// gw library for the module with its caption, registers the framed static
// class and stores the module's folder.
void cadexp_module_attach(HINSTANCE instance);
// Process detach: empties the export log and releases the gw library.
void cadexp_module_detach(void);

// The export log: error lines in the order they were added.
gwszarray* cadexp_module_log(void);
// The folder of the module file (no trailing backslash), where "export.log" goes.
const char* cadexp_module_folder(void);
// Points the module at another folder (at most 399 characters are kept).
void cadexp_module_set_folder(const char* folder);
