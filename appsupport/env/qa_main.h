// The library's start-up and close-down, run by its entry point.
#pragma once

#include <windows.h>

#include "tavapi_api.h"

// Starts GDI+ for the process, sets up the gw library (caption "Tav") and
// registers the library's window classes. Always succeeds: a part that cannot
// start leaves its service unavailable.
TAVAPI_INTERNAL void qa_library_attach(HINSTANCE instance);
// Frees the caches and the gw library's objects; when the library is freed
// (not when the process ends) also unregisters its window classes and shuts
// GDI+ down.
TAVAPI_INTERNAL void qa_library_detach(HINSTANCE instance, bool freed);
// 1 while the library's GDI+ start-up holds.
TAVAPI_CAPI int qa_gdiplus_running(void);
