// The engine's array appends and its working list.
#include "model/engine/qm_array.h"

#include <cstdlib>
#include <cstring>

namespace qm_array_detail {

// Both appends run through one routine that grows the block to exactly the size needed, copies the
// items behind the existing ones and raises the count last, so a failed append leaves the array as
// it was. The working list wraps one such array and adds bounds-checked access and removal. This
// counter is shared by all growths and forces a single failure when it runs down.
int failAfter = 0;

// realloc that tests can make fail; the old block stays valid when it does.
void* grow(void* block, size_t bytes)
{
    // With 2 set, the first growth succeeds and the second fails; the counter then rests at 0 and
    // later growths work again.
    if (failAfter > 0 && --failAfter == 0)
        return nullptr;
    return realloc(block, bytes);
}

int appendBytes(qdarray* a, const void* items, int n)
{
    if (n <= 0)
        return 0;
    // Computed in 64 bits because the product can pass the int range: 70000 items of 40000 bytes
    // make 2.8 billion and are refused with -2.
    long long bytes = (static_cast<long long>(a->count) + n) * a->itemSize;
    if (a->itemSize <= 0 || bytes > 0x7FFFFFFF)
        return -2;
    // The items must lie outside this array's own block, since realloc may move it before the
    // copy.
    void* grown = grow(a->items, static_cast<size_t>(bytes));
    if (!grown)
        return -2;
    a->items = grown;
    memcpy(static_cast<char*>(grown) + static_cast<size_t>(a->count) * a->itemSize, items,
           static_cast<size_t>(n) * a->itemSize);
    a->count += n;
    return 0;
}

} // namespace qm_array_detail

int qm_array_append(qdarray* a, const void* item)
{
    return qm_array_detail::appendBytes(a, item, 1);
}

int qm_array_append_array(qdarray* a, const qdarray* source)
{
    if (a->itemSize != source->itemSize)
        return -3;
    return qm_array_detail::appendBytes(a, source->items, source->count);
}

void qm_array_clear(qdarray* a)
{
    int itemSize = a->itemSize;
    qdarray_free(a);
    qdarray_init(a, itemSize);
}

void qm_array_test_fail_after(int n)
{
    qm_array_detail::failAfter = n > 0 ? n : 0;
}

QmWorkList::QmWorkList(int itemSize)
{
    qdarray_init(&array_, itemSize);
}

QmWorkList::~QmWorkList()
{
    clear();
}

int QmWorkList::append(const void* item)
{
    return qm_array_append(&array_, item);
}

int QmWorkList::get(int index, void* out) const
{
    if (index < 0 || index >= array_.count) {
        memset(out, 0, static_cast<size_t>(array_.itemSize));
        return -1;
    }
    memcpy(out, at(index), static_cast<size_t>(array_.itemSize));
    return 0;
}

int QmWorkList::set(int index, const void* item)
{
    if (index < 0 || index >= array_.count)
        return -1;
    memcpy(at(index), item, static_cast<size_t>(array_.itemSize));
    return 0;
}

int QmWorkList::removeAt(int index)
{
    if (index < 0 || index >= array_.count)
        return -1;
    char* base = static_cast<char*>(array_.items);
    size_t size = static_cast<size_t>(array_.itemSize);
    // Removing index 1 of 4 moves two items down; for the last index the length is 0 and nothing
    // moves.
    memmove(base + index * size, base + (index + 1) * size, (array_.count - index - 1) * size);
    --array_.count;
    return 0;
}

void QmWorkList::clear()
{
    free(array_.items);
    array_.items = nullptr;
    array_.count = 0;
}

void* QmWorkList::at(int index) const
{
    if (index < 0 || index >= array_.count)
        return nullptr;
    return static_cast<char*>(array_.items) + static_cast<size_t>(index) * array_.itemSize;
}
