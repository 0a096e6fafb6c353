// Item arrays of the drawing control and its replaceable allocator.
#include "drawing/control/qd_array.h"

#include "drawing/control/qd_module.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

void* platformRealloc(void* block, size_t bytes)
{
    return std::realloc(block, bytes);
}

qd_realloc_fnc g_realloc = platformRealloc;

char* itemAt(const qdarray* a, int index)
{
    return static_cast<char*>(a->items) + static_cast<size_t>(index) * static_cast<size_t>(a->itemSize);
}

} // namespace

// One process-wide pointer serves all arrays and blocks, so a replacement stays in force until the
// caller installs the returned pointer again. Blocks end in std::free, so a replacement must hand
// out blocks that free accepts.
qd_realloc_fnc qd_mem_set_realloc_fnc(qd_realloc_fnc fnc)
{
    const qd_realloc_fnc previous = g_realloc;
    g_realloc = fnc ? fnc : platformRealloc;
    return previous;
}

void* qd_mem_realloc(void* block, size_t bytes)
{
    return g_realloc(block, bytes);
}

// The limit is tested by dividing, so count * size cannot overflow before it is checked. With
// 24-byte items INT_MAX / 24 is 89478485, the largest count accepted.
void* qd_mem_resize_items(void* block, long long count, long long size)
{
    // Blocks stay below 2 GB, like node blocks, so sizes fit an int on every pointer size.
    if (count < 0 || size <= 0 || count > INT_MAX / size)
        return nullptr;
    return qd_mem_realloc(block, static_cast<size_t>(count * size));
}

// The item is read after the block may have moved, so it must not point into this array's own
// block.
int qdarray_append(qdarray* a, const void* item)
{
    void* block = qd_mem_resize_items(a->items, static_cast<long long>(a->count) + 1, a->itemSize);
    if (!block) {
        qd_warning("qdarray out of memory (1)");
        return -2;
    }
    // Stored only after the null test: a failed resize keeps the old block, which the array must
    // go on owning.
    a->items = block;
    std::memcpy(itemAt(a, a->count), item, static_cast<size_t>(a->itemSize));
    ++a->count;
    return 0;
}

// The empty test comes before the size test, so an empty source with another item size gives 0,
// not -3.
int qdarray_append_array(qdarray* a, const qdarray* source)
{
    if (source->count <= 0)
        return 0;
    if (source->itemSize != a->itemSize)
        return -3;
    void* block = qd_mem_resize_items(a->items, static_cast<long long>(a->count) + source->count, a->itemSize);
    if (!block) {
        qd_warning("qdarray out of memory (2)");
        return -2;
    }
    a->items = block;
    std::memcpy(itemAt(a, a->count), source->items, static_cast<size_t>(source->count) * a->itemSize);
    // Raised after the copy, because the old count is the index of the first free slot.
    a->count += source->count;
    return 0;
}

void* qdarray_at(const qdarray* a, int index)
{
    if (index < 0 || index >= a->count)
        return nullptr;
    return itemAt(a, index);
}

int qdarray_get(const qdarray* a, int index, void* out)
{
    const void* item = qdarray_at(a, index);
    if (!item) {
        std::memset(out, 0, static_cast<size_t>(a->itemSize));
        return -1;
    }
    std::memcpy(out, item, static_cast<size_t>(a->itemSize));
    return 0;
}

int qdarray_set(qdarray* a, int index, const void* item)
{
    void* slot = qdarray_at(a, index);
    if (!slot)
        return -1;
    std::memcpy(slot, item, static_cast<size_t>(a->itemSize));
    return 0;
}

void qdarray_release(qdarray* a)
{
    std::free(a->items);
    // A null block lets the next append start afresh through realloc.
    a->items = nullptr;
    a->count = 0;
}
