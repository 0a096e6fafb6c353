// Growable arrays of fixed-size items, of owned string copies and of
// pointers, all kept in global-memory blocks.
#pragma once

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// Array of fixed-size items copied in and out by value. The block holds at
// least count items; when full it doubles (four items at first; an eighth more
// past 64 MB), so building an array item by item costs time in proportion to
// its size.
typedef struct gwarray {
    void* items;      // global-memory block, null while empty and never grown
    int32_t count;    // number of items
    int32_t itemsize; // bytes per item, fixed by gwarray_init
} gwarray;

// A gwarray of pointers to global-memory string copies that it owns.
typedef gwarray gwszarray;
// A gwarray of the caller's pointer values; it owns only its block.
typedef gwarray gwptrarray;

// Results: 0 success, -1 bad index or null argument, -2 out of memory.

// Clears the record and sets the item size.
void gwarray_init(gwarray* a, int32_t itemsize);
// Copies one item to the end. On -2 the array is unchanged.
int gwarray_append(gwarray* a, const void* item);
// Appends copies of every item of the source (which may be the array
// itself). 0, also for an empty source whatever its item size; -3 when the
// item sizes differ; -2 when the block cannot grow. On -3 and -2 the target is
// unchanged.
int gwarray_append_array(gwarray* dest, const gwarray* source);
// Inserts one item before the index; an index at or past the end appends.
// On -2 the array is unchanged.
int gwarray_insert(gwarray* a, int32_t index, const void* item);
// Makes the block hold at least count items in all, in one step, so a
// caller that knows the final count fills it without the block moving (a
// move copies every item and touches new memory). The items stay; 0, -1 for
// a bad argument, -2 when the block cannot grow (the array is unchanged).
int gwarray_reserve(gwarray* a, int32_t count);
// Removes one item; the block keeps its size.
int gwarray_delete(gwarray* a, int32_t index);
// Copies an item out; out of range the buffer is zero-filled and -1 returned.
int gwarray_get(const gwarray* a, int32_t index, void* out);
// Overwrites an item.
int gwarray_set(gwarray* a, int32_t index, const void* item);
// Frees the block; the item size stays so the array can be refilled.
void gwarray_reset(gwarray* a);
// Frees the block and clears the whole record; init again before reuse.
void gwarray_release(gwarray* a);

// Initialises a pointer array or a string array (items are pointers).
void gwptrarray_init(gwarray* a);
int gwptrarray_append(gwarray* a, const void* p);
// Stores the item in *out; null and -1 out of range.
int gwptrarray_get(const gwarray* a, int32_t index, void** out);
void gwptrarray_reset(gwarray* a);
void gwptrarray_release(gwarray* a);

// Appends a global-memory copy of the string; -1 for null.
int gwszarray_append(gwszarray* a, const char* text);
// Appends copies of every string of the source; 0, or the first failure
// (the strings before it stay appended).
int gwszarray_append_array(gwszarray* dest, const gwszarray* source);
// Copies item index into buf (size in characters, cut to size-1 and always
// terminated); buf is empty first; -1 out of range or for a null item.
int gwszarray_get(const gwszarray* a, int32_t index, char* buf, int32_t size);
// Frees every string copy, then gwarray_reset. Also for wide string arrays.
void gwszarray_reset(gwszarray* a);
// gwszarray_reset, then gwarray_release.
void gwszarray_release(gwszarray* a);
// Wide twins of append and get; reset and release are gwszarray's.
int gwwszarray_append(gwszarray* a, const wchar_t* text);
int gwwszarray_get(const gwszarray* a, int32_t index, wchar_t* buf, int32_t size);

#ifdef __cplusplus
}
#endif
