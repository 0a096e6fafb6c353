// Kernel memory handed to other modules, and the generic item array.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

int gm_free_mem(void* block)
{
    std::free(block);
    return 0;
}

void* gm_realloc_mem(void* block, unsigned int bytes)
{
    // A size of 0 would free the block; the caller asked for a block.
    return std::realloc(block, bytes ? bytes : 1);
}

gm_point* gm_poly_alloc(int n)
{
    // Null stands both for a count below 1 and for exhausted memory; the points of a new block are
    // uninitialised.
    if (n < 1) {
        return nullptr;
    }
    return static_cast<gm_point*>(std::malloc(static_cast<size_t>(n) * sizeof(gm_point)));
}

gm_point* gm_poly_realloc(gm_point* points, int n)
{
    if (n < 1) {
        std::free(points);
        return nullptr;
    }
    // When this returns null for n of 1 or more, the old block is still allocated, so the caller
    // must keep its old pointer until the result is checked.
    return static_cast<gm_point*>(std::realloc(points, static_cast<size_t>(n) * sizeof(gm_point)));
}

void qdarray_init(qdarray* a, int itemSize)
{
    a->items = nullptr;
    a->count = 0;
    a->itemSize = itemSize;
}

void qdarray_free(qdarray* a)
{
    std::free(a->items);
    // The item size is now 0, so appending fails with -2 until qdarray_init sets a size again.
    qdarray_init(a, 0);
}

int gm_array_append(qdarray* a, const void* item)
{
    // Item arrays stay below 2 GB, like node blocks.
    long long bytes = (static_cast<long long>(a->count) + 1) * a->itemSize;
    void* block = nullptr;
    if (a->itemSize > 0 && bytes <= INT_MAX) {
        // The block may move here before item is copied, so item must not point into this array.
        block = std::realloc(a->items, static_cast<size_t>(bytes));
    }
    // A bad item size, the size limit and a failed realloc all end here; realloc leaves the old
    // block alive, so it is freed explicitly.
    if (!block) {
        std::free(a->items);
        a->items = nullptr;
        a->count = 0;
        gm_warning("gmArray out of memory (1)");
        return -2;
    }
    a->items = block;
    std::memcpy(static_cast<char*>(block) + static_cast<size_t>(a->count) * a->itemSize, item,
                static_cast<size_t>(a->itemSize));
    ++a->count;
    return 0;
}

int gm_array_remove_at(qdarray* a, int index)
{
    if (index < 0 || index >= a->count) {
        return -1;
    }
    char* base = static_cast<char*>(a->items);
    size_t size = static_cast<size_t>(a->itemSize);
    // Closes the gap and keeps the order: removing index 1 of 5 moves 3 items, removing the last
    // moves none.
    std::memmove(base + index * size, base + (index + 1) * size, (a->count - index - 1) * size);
    --a->count;
    return 0;
}
