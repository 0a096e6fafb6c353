// Export markers of the technical data library's interface.
#pragma once

#ifdef TAVQTD_BUILD
#define TAVQTD_API __declspec(dllexport)
#else
#define TAVQTD_API __declspec(dllimport)
#endif

// A flat function exported under its plain name (C linkage, the C calling
// convention: modules bind these through the import library).
#define TAVQTD_CAPI extern "C" TAVQTD_API

// Functions the library uses between its own parts are exported with C++
// names, so its tests and later parts reach them; they are not part of the
// flat interface.
#define TAVQTD_INTERNAL TAVQTD_API
