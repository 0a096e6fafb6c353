// Operations of the growable item array qdarray (the type, qdarray_init and qdarray_free belong to
// the geometry kernel), and the allocator through which the drawing control grows its blocks.
//
// Items are plain bytes: a copy goes in, a copy comes out. The block is a malloc block (qdarray_free
// releases it with free), grown by exactly one item per append.
#pragma once

#include <cstddef>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"

// Appends a copy of item (itemSize bytes). 0; -2 after the warning "qdarray out of memory (1)",
// the array then as it was.
KESTRUM_CAPI int qdarray_append(qdarray* a, const void* item);
// Appends every item of source; an empty source changes nothing. 0; -3 when the item sizes differ;
// -2 after "qdarray out of memory (2)", the array then as it was.
KESTRUM_CAPI int qdarray_append_array(qdarray* a, const qdarray* source);
// Copies item index out. 0; -1 outside 0 .. count - 1, with out filled with zeros.
KESTRUM_CAPI int qdarray_get(const qdarray* a, int index, void* out);
// Overwrites item index. 0; -1 outside the range.
KESTRUM_CAPI int qdarray_set(qdarray* a, int index, const void* item);
// Frees the items and sets the count to 0; the item size stays.
KESTRUM_CAPI void qdarray_release(qdarray* a);
// The address of item index, or null outside the range; valid until the array next grows or shrinks.
KESTRUM_CAPI void* qdarray_at(const qdarray* a, int index);

// How the control grows its blocks; same contract as realloc. Replaceable so that tests can make an
// allocation fail.
typedef void* (*qd_realloc_fnc)(void* block, size_t bytes);
// Installs the allocator (null: realloc); returns the previous one.
KESTRUM_CAPI qd_realloc_fnc qd_mem_set_realloc_fnc(qd_realloc_fnc fnc);
// Resizes block to bytes through the installed allocator; null when memory runs out (block kept).
KESTRUM_CAPI void* qd_mem_realloc(void* block, size_t bytes);
// A block of count items of size bytes, null when the size does not fit in 2 GB or memory runs out;
// block is kept in both cases.
KESTRUM_CAPI void* qd_mem_resize_items(void* block, long long count, long long size);
