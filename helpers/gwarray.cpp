// Growable arrays in global-memory blocks: fixed-size items, owned string
// copies and borrowed pointers.
#include "gwarray.h"

#include "gwmem.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <limits>

#if !defined(_WIN64)
// Two 4-byte integers and a 4-byte pointer make 12; a 64-bit pointer is larger, so the check is
// left out there.
static_assert(sizeof(gwarray) == 12, "gwarray is a 12-byte record in the 32-bit build");
#endif

namespace {

// Does no range check of its own. An index equal to count is valid once growBy has made room: it
// is the slot the next append fills.
char* itemAt(const gwarray* a, int32_t index)
{
    return static_cast<char*>(a->items) + static_cast<size_t>(index) * static_cast<size_t>(a->itemsize);
}

// Items the block can hold: its size is the capacity, so appends grow it
// geometrically (a block that grew by one item each time copied the whole
// array on every append).
int64_t gwarrayCapacity(const gwarray* a)
{
    if (!a->items)
        return 0;
    // The system may round a block up, and that slack counts as room: 100 bytes hold 8 items of
    // 12. If no handle is found the array counts as full, so the next append reallocates.
    const HGLOBAL h = GlobalHandle(a->items);
    return h ? static_cast<int64_t>(GlobalSize(h)) / a->itemsize : a->count;
}

// Makes room for count+n items: a power of two of at least four items while
// small. The array is untouched on failure.
int growBy(gwarray* a, int32_t n, const char* report)
{
    // Added in 64 bits, so a count near the 32-bit maximum cannot wrap to a negative number and
    // pass as fitting.
    const int64_t needed = static_cast<int64_t>(a->count) + n;
    if (needed <= gwarrayCapacity(a))
        return 0;
    // The block size is passed as a 32-bit number, which bounds the item count: items of 12 bytes
    // allow 178,956,970.
    const int64_t limit = std::numeric_limits<int32_t>::max() / a->itemsize;
    if (needed > limit) {
        gwerror(-2, report);
        return -2;
    }
    // Past 64 MB a block grows by an eighth, so a large array does not ask
    // for twice its size when a little more would do.
    int64_t capacity = 4;
    // Needing 5 items gives 8, needing 9 gives 16.
    while (capacity < needed)
        capacity *= 2;
    // The test is on the doubled size. With 8-byte items, needing 8,388,609 would double to
    // 16,777,216 items or 128 MB, so the block gets 9,437,185 items instead.
    if (capacity * a->itemsize > (int64_t{64} << 20))
        capacity = std::max(needed + needed / 8, gwarrayCapacity(a) + gwarrayCapacity(a) / 8);
    // Still enough, since needed was checked against the same limit, and it keeps the byte size
    // below within 32 bits.
    capacity = std::min(capacity, limit);
    void* grown = gwGrealloc(a->items, static_cast<int32_t>(capacity * a->itemsize), 0);
    if (!grown) {
        gwerror(-2, report);
        return -2;
    }
    a->items = grown;
    return 0;
}

// An item size of 0 marks a released or badly initialised array. Refusing it here also keeps the
// divisions by itemsize from dividing by zero.
bool usable(const gwarray* a)
{
    return a && a->itemsize > 0 && a->count >= 0;
}

bool inRange(const gwarray* a, int32_t index)
{
    return usable(a) && index >= 0 && index < a->count && a->items;
}

// Shared by the narrow and wide arrays. The array takes ownership of the copy only when the append
// succeeds; otherwise the copy is freed here, so it is neither lost nor freed twice.
template <typename Char>
int appendCopy(gwszarray* a, const Char* text, const char* report)
{
    if (!a || !text)
        return -1;
    size_t length = 0;
    while (text[length])
        ++length;
    // Counts the terminator: "abc" takes 4 bytes as char and 8 as the 2-byte wchar_t of Windows.
    const size_t bytes = (length + 1) * sizeof(Char);
    if (bytes > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return -2;
    void* copy = gwGmalloc(static_cast<int32_t>(bytes), 0);
    if (!copy) {
        if (report)
            gwerror(-2, report);
        return -2;
    }
    std::memcpy(copy, text, bytes);
    const int rc = gwptrarray_append(a, copy);
    if (rc != 0)
        gwGfree(copy);
    return rc;
}

// The size counts characters, not bytes: with size 4, "hello" comes back as "hel" and its
// terminator.
template <typename Char>
int getCopy(const gwszarray* a, int32_t index, Char* buf, int32_t size)
{
    if (!buf || size < 1)
        return -1;
    buf[0] = 0;
    void* p = nullptr;
    if (gwptrarray_get(a, index, &p) != 0 || !p)
        return -1;
    const Char* text = static_cast<const Char*>(p);
    int32_t n = 0;
    while (n < size - 1 && text[n]) {
        buf[n] = text[n];
        ++n;
    }
    buf[n] = 0;
    return 0;
}

} // namespace

void gwarray_init(gwarray* a, int32_t itemsize)
{
    if (!a)
        return;
    a->items = nullptr;
    a->count = 0;
    // A size of zero or less becomes 0, which makes append, insert and reserve return -1.
    a->itemsize = itemsize > 0 ? itemsize : 0;
}

int gwarray_append(gwarray* a, const void* item)
{
    if (!usable(a) || !item)
        return -1;
    if (const int rc = growBy(a, 1, "gwarray_append() out of memory"))
        return rc;
    std::memcpy(itemAt(a, a->count), item, static_cast<size_t>(a->itemsize));
    ++a->count;
    return 0;
}

int gwarray_append_array(gwarray* dest, const gwarray* source)
{
    if (!usable(dest) || !usable(source))
        return -1;
    // Counted first, so an array appended to itself doubles once.
    const int32_t n = source->count;
    if (n == 0 || !source->items)
        return 0;
    if (source->itemsize != dest->itemsize)
        return -3;
    if (const int rc = growBy(dest, n, "gwarray_append_array() out of memory"))
        return rc;
    // The source block is read after growing, so when source and dest are the same array it is the
    // new block: 3 items become 6.
    std::memcpy(itemAt(dest, dest->count), source->items, static_cast<size_t>(n) * static_cast<size_t>(dest->itemsize));
    dest->count += n;
    return 0;
}

// Asks for exactly count items, without the doubling of growBy, and never shrinks the block.
int gwarray_reserve(gwarray* a, int32_t count)
{
    if (!usable(a) || count < 0)
        return -1;
    if (count <= gwarrayCapacity(a))
        return 0;
    // Checked before the multiplication below, which would overflow 32 bits.
    if (count > std::numeric_limits<int32_t>::max() / a->itemsize) {
        gwerror(-2, "gwarray_reserve() out of memory");
        return -2;
    }
    void* grown = gwGrealloc(a->items, count * a->itemsize, 0);
    if (!grown) {
        gwerror(-2, "gwarray_reserve() out of memory");
        return -2;
    }
    a->items = grown;
    return 0;
}

int gwarray_insert(gwarray* a, int32_t index, const void* item)
{
    if (!usable(a) || !item || index < 0)
        return -1;
    if (index >= a->count)
        index = a->count;
    if (const int rc = growBy(a, 1, "gwarray_insert() out of memory"))
        return rc;
    // The ranges overlap, hence memmove. Inserting at index 1 of 4 shifts three items up; at the
    // end it shifts none.
    std::memmove(itemAt(a, index + 1), itemAt(a, index),
                 static_cast<size_t>(a->count - index) * static_cast<size_t>(a->itemsize));
    std::memcpy(itemAt(a, index), item, static_cast<size_t>(a->itemsize));
    ++a->count;
    return 0;
}

int gwarray_delete(gwarray* a, int32_t index)
{
    if (!inRange(a, index))
        return -1;
    // Deleting index 1 of 4 moves two items down; deleting the last moves none.
    std::memmove(itemAt(a, index), itemAt(a, index + 1),
                 static_cast<size_t>(a->count - index - 1) * static_cast<size_t>(a->itemsize));
    --a->count;
    return 0;
}

int gwarray_get(const gwarray* a, int32_t index, void* out)
{
    if (!out)
        return -1;
    if (!inRange(a, index)) {
        // The number of bytes to clear comes from the array, so with a null or released one the
        // buffer is left as it was.
        if (a && a->itemsize > 0)
            std::memset(out, 0, static_cast<size_t>(a->itemsize));
        return -1;
    }
    std::memcpy(out, itemAt(a, index), static_cast<size_t>(a->itemsize));
    return 0;
}

int gwarray_set(gwarray* a, int32_t index, const void* item)
{
    if (!item || !inRange(a, index))
        return -1;
    std::memcpy(itemAt(a, index), item, static_cast<size_t>(a->itemsize));
    return 0;
}

void gwarray_reset(gwarray* a)
{
    if (!a)
        return;
    a->items = gwGfree(a->items);
    a->count = 0;
}

void gwarray_release(gwarray* a)
{
    if (!a)
        return;
    gwarray_reset(a);
    a->itemsize = 0;
}

void gwptrarray_init(gwarray* a)
{
    gwarray_init(a, static_cast<int32_t>(sizeof(void*)));
}

int gwptrarray_append(gwarray* a, const void* p)
{
    // The address of p is passed because the pointer value itself is the item; what it points to
    // is not copied.
    return gwarray_append(a, &p);
}

int gwptrarray_get(const gwarray* a, int32_t index, void** out)
{
    if (!out)
        return -1;
    *out = nullptr;
    // gwarray_get writes itemsize bytes on success and on failure, so an array of larger items
    // would write past the caller's pointer.
    if (!a || a->itemsize != static_cast<int32_t>(sizeof(void*)))
        return -1;
    return gwarray_get(a, index, out);
}

void gwptrarray_reset(gwarray* a)
{
    gwarray_reset(a);
}

void gwptrarray_release(gwarray* a)
{
    gwarray_release(a);
}

int gwszarray_append(gwszarray* a, const char* text)
{
    return appendCopy(a, text, "gwszarray_append() out of memory");
}

int gwszarray_append_array(gwszarray* dest, const gwszarray* source)
{
    if (!dest || !source)
        return -1;
    // Counted first, so an array appended to itself doubles once.
    const int32_t n = source->count;
    // The bound is fixed because a self-append raises count in each round. Items are fetched
    // through the record each time, so a moved block does no harm, and null items are skipped.
    for (int32_t i = 0; i < n; ++i) {
        void* p = nullptr;
        if (gwptrarray_get(source, i, &p) != 0 || !p)
            continue;
        if (const int rc = gwszarray_append(dest, static_cast<const char*>(p)))
            return rc;
    }
    return 0;
}

int gwszarray_get(const gwszarray* a, int32_t index, char* buf, int32_t size)
{
    return getCopy(a, index, buf, size);
}

void gwszarray_reset(gwszarray* a)
{
    if (!a)
        return;
    // The block holds the only pointers to the copies, so they must be freed before it.
    for (int32_t i = 0; i < a->count; ++i) {
        void* p = nullptr;
        if (gwptrarray_get(a, i, &p) == 0 && p)
            gwGfree(p);
    }
    gwarray_reset(a);
}

void gwszarray_release(gwszarray* a)
{
    // gwarray_release alone would free the pointer block and lose the strings.
    gwszarray_reset(a);
    gwarray_release(a);
}

int gwwszarray_append(gwszarray* a, const wchar_t* text)
{
    // With no report text, a failed copy returns -2 silently; a failure to grow the pointer block
    // is still reported by gwarray_append.
    return appendCopy(a, text, nullptr);
}

int gwwszarray_get(const gwszarray* a, int32_t index, wchar_t* buf, int32_t size)
{
    return getCopy(a, index, buf, size);
}
