// TavBentley, the outside module that builds the model: loaded by its full
// path in a folder (the program's), its four entries bound on first use.
#pragma once

#include <windows.h>

#include "exports/bentley_record.h"

typedef struct bentley_linktype {
    HMODULE module;
    int(__cdecl* connect)(void);
    int(__cdecl* disconnect)(void);
    int(__cdecl* has_shape)(const char* shape, int length);
    int(__cdecl* build_model)(const bentley_exporttype* record);
} bentley_linktype;

// The bound module: null after "Bentley export module not found" (no file)
// or "Not compatible Bentley Export module" (an entry missing; the module is
// let go, so the next call tries again), each in a box owned by owner.
const bentley_linktype* bentley_link(HWND owner);
// The folder TavBentley.dll is loaded from; empty brings back the program's
// folder. A folder change lets a bound module go.
void bentley_link_folder(const wchar_t* folder);
