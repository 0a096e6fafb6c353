// The bitmap table of an instance.
#include "drawing/gdiplus/qd_bmp_table.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_objlist.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

// Keeps encoded images in an array of entries that own their bytes. Adding resolves the id first,
// then copies the caller's bytes into a new block and hands that block to the entry; lookups go
// through qd_bitmap_index. Replacing an id keeps its place in the array.
int qd_add_bmp(qd_handle_type* h, int32_t id, uint8_t format, const uint8_t* bytes, int32_t count)
{
    if (!qd_check_handle(h) || !bytes || count < 1 || format > 1 || id < 0)
        return -1;
    if (id == 0) {
        int32_t largest = 0;
        for (int i = 0; i < h->bitmaps.count; ++i)
            largest = std::max(largest, static_cast<const qd_bmp_entry*>(qdarray_at(&h->bitmaps, i))->id);
        // The next id would overflow. Otherwise a table holding 3 and 7 gives 8; gaps are not
        // refilled.
        if (largest == INT32_MAX)
            return -1;
        id = largest + 1;
    }
    int index = qd_bitmap_index(h, static_cast<uint32_t>(id));
    if (index >= 0) {
        auto* entry = static_cast<qd_bmp_entry*>(qdarray_at(&h->bitmaps, index));
        // The old block goes before the new one is allocated, which is why a failed allocation
        // below has to remove the whole entry.
        std::free(entry->bytes);
        entry->bytes = nullptr;
        entry->byteCount = 0;
    }
    auto* copy = static_cast<uint8_t*>(qd_mem_resize_items(nullptr, static_cast<long long>(count) + 10, 1));
    if (!copy) {
        if (index >= 0)
            gm_array_remove_at(&h->bitmaps, index);
        return -2;
    }
    std::memcpy(copy, bytes, static_cast<size_t>(count));
    const qd_bmp_entry entry{id, format, count, copy};
    if (index >= 0) {
        qdarray_set(&h->bitmaps, index, &entry);
    } else if (qdarray_append(&h->bitmaps, &entry) != 0) {
        // The table did not take the entry, so the copy still belongs to this call.
        std::free(copy);
        return -2;
    }
    return id;
}

int qd_release_bmpdata(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    qd_bitmaps_free(h);
    return 0;
}

const qd_bmp_entry* qd_bmp_find(const qd_handle_type* h, int32_t id)
{
    const int index = qd_bitmap_index(const_cast<qd_handle_type*>(h), static_cast<uint32_t>(id));
    return index >= 0 ? static_cast<const qd_bmp_entry*>(qdarray_at(&h->bitmaps, index)) : nullptr;
}
