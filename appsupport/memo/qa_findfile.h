// Finding a data file in the program's three search folders.
#pragma once

#include <stdint.h>

#include "tavapi_api.h"

// Looks for the file in the program, data and offline folders given to
// qa_init_paths, in this order (a folder that is not set is passed over).
// 1 with the full name in out (at least 300 characters) for the first folder
// that holds it; 0 with out empty otherwise. A name that could leave the
// folders (a ".." component, a ":", or a leading "\" or "/") is never found;
// a sub-folder below a search folder is. A full name over 299 characters is
// not found. When nothing is found and showMessage is not 0, "Cannot find
// <name>!" is shown in a task-modal warning box with the application title.
TAVAPI_CAPI int qa_findfile(char* out, const char* name, int showMessage);
// The same for a wide name (the folders are converted with the system code page).
TAVAPI_CAPI int qa_findfilew(wchar_t* out, const wchar_t* name, int showMessage);
