// Export markers of the catalogue library's interface.
#pragma once

#ifdef TAVDUV_BUILD
#define TAVDUV_API __declspec(dllexport)
#else
#define TAVDUV_API __declspec(dllimport)
#endif

// A flat function exported under its plain name (C linkage, C calling
// convention).
#define TAVDUV_CAPI extern "C" TAVDUV_API

// The layouts of the records that callers hold are fixed in the 32-bit
// build; TAVDUV_LAYOUT(type, bytes) checks one there.
#if defined(_WIN64)
#define TAVDUV_LAYOUT(type, bytes) static_assert(sizeof(type) > 0, #type)
#else
#define TAVDUV_LAYOUT(type, bytes) static_assert(sizeof(type) == (bytes), #type " is " #bytes " bytes")
#endif
