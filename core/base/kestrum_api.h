// Export and calling-convention markers of the core library's interface.
#pragma once

#ifdef KESTRUM_BUILD
#define KESTRUM_API __declspec(dllexport)
#else
#define KESTRUM_API __declspec(dllimport)
#endif

// A flat function exported under its plain name (C linkage, no decoration).
#define KESTRUM_CAPI extern "C" KESTRUM_API

// Flat functions that other modules bind with the Windows standard convention.
#define KESTRUM_STDCALL __stdcall
