// Global-memory blocks and the library's error report point.
#pragma once

#include <windows.h>

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// New locked movable global-memory block of n bytes (contents undefined);
// null on failure, reported with the caller's tag. Free with gwGfree.
void* gwGmalloc(int32_t n, int32_t tag);
// Resizes a block made here (null: as gwGmalloc); returns the new pointer,
// which may differ. Null for a pointer that is not a global block (no
// report) or when out of memory (reported); the old block then stays
// allocated, locked and valid where it was.
void* gwGrealloc(void* p, int32_t n, int32_t tag);
// Zero-filled locked movable block of n bytes; stores its handle. Null on
// failure (reported).
void* gwGmallocH(int32_t n, HGLOBAL* handle);
// Unlocks and frees a block; null does nothing. Always returns null.
void* gwGfree(void* p);
// Hands code and text to the state's error hook when one is installed;
// returns the code.
int32_t gwerror(int32_t code, const char* text);

// For fault tests: the k-th allocation or resize from now (1 the next one)
// fails as if memory had run out; 0 cancels.
void gwmem_fail_at(int32_t k);

#ifdef __cplusplus
}
#endif
