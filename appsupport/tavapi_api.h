// Export markers of the application support library's interface.
#pragma once

#ifdef TAVAPI_BUILD
#define TAVAPI_API __declspec(dllexport)
#else
#define TAVAPI_API __declspec(dllimport)
#endif

// A flat function exported under its plain name (C linkage, the C calling
// convention: modules bind these through the import library).
#define TAVAPI_CAPI extern "C" TAVAPI_API

// Functions the library uses between its own parts are exported with C++
// names, so its tests and later parts reach them; they are not part of the
// flat interface.
#define TAVAPI_INTERNAL TAVAPI_API
