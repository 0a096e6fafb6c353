// The page cache of a data file: whole-page reads and writes, round-robin
// replacement in the index and data slot groups (their victims kept in the
// page pool), and page allocation with the free list.
#include <string.h>

#include "database/qb_file.h"
#include "database/qb_journal.h"
#include "database/qb_pagepool.h"

namespace {

int64_t pageOffset(const qb_file* f, uint32_t page)
{
    return static_cast<int64_t>(page) * f->header.page_size;
}

bool seekTo(qb_file* f, int64_t offset)
{
    LARGE_INTEGER at;
    at.QuadPart = offset;
    return f->open && SetFilePointerEx(f->os_handle, at, nullptr, FILE_BEGIN);
}

// Reads n bytes at a page (and offset in it); -1 when the file ends before
// (a cut file keeps the pages it still has readable).
short readAt(qb_file* f, uint32_t page, uint32_t offset, uint8_t* dest, DWORD n)
{
    if (f->memory_held) {
        if (static_cast<int32_t>(page) >= f->memory_page_count || !f->memory_pages[page])
            return qb_fail(f, QB_E_DAMAGED);
        memcpy(dest, f->memory_pages[page] + offset, n);
        return 0;
    }
    int32_t got = qb_read_at(f, pageOffset(f, page) + offset, dest, n);
    return got == static_cast<int32_t>(n) ? 0 : qb_fail(f, QB_E_IO);
}

// Victim of a slot group: the slot at the group's cursor, never keepSlot.
int takeVictim(int16_t& cursor, int first, int last, int keepSlot)
{
    if (cursor < first || cursor > last)
        cursor = static_cast<int16_t>(first);
    if (cursor == keepSlot && first != last)
        cursor = static_cast<int16_t>(cursor == last ? first : cursor + 1);
    int victim = cursor;
    cursor = static_cast<int16_t>(cursor == last ? first : cursor + 1);
    return victim;
}

int findSlot(const qb_file* f, uint16_t page, int first, int last)
{
    for (int i = first; i <= last; ++i)
        if (f->slots[i].page == page)
            return i;
    return -1;
}

short pageSlot(qb_file* f, uint16_t page, int keepSlot, int first, int last, int16_t& cursor)
{
    if (f->last_error)
        return f->last_error;
    if (!qb_page_in_file(f, page))
        return qb_fail(f, QB_E_DAMAGED);
    // Most pages come from the pool, which is indexed; the slots are searched
    // only for a page the pool does not hold.
    int slot = qb_pool_holds(f, page) ? -1 : findSlot(f, page, first, last);
    if (slot >= 0)
        return static_cast<short>(slot);
    slot = takeVictim(cursor, first, last, keepSlot);
    qb_pool_keep(f, slot);
    qb_cache_slot& s = f->slots[slot];
    s.page = 0;
    if (f->last_error)
        return f->last_error;
    if (qb_pool_take(f, slot, page))
        return static_cast<short>(slot);
    // A page of the other group's slots (only in a damaged file) is taken as
    // cached there: its changes may not have reached the file yet.
    const int other = findSlot(f, page, 0, f->slot_count - 1);
    if (other >= 0)
        memcpy(s.buffer, f->slots[other].buffer, f->header.page_size);
    else if (qb_pool_read(f, page, slot) < 0)
        return f->last_error;
    s.page = page;
    s.dirty = 0;
    return static_cast<short>(slot);
}

} // namespace

int32_t qb_read_at(qb_file* f, int64_t offset, void* dest, DWORD n)
{
    DWORD got = 0;
    if (!seekTo(f, offset) || !ReadFile(f->os_handle, dest, n, &got, nullptr))
        return -1;
    return static_cast<int32_t>(got);
}

int32_t qb_write_at(qb_file* f, int64_t offset, const void* data, DWORD n)
{
    DWORD written = 0;
    if (qb_journal_protect_bytes(f, offset, n) < 0 || !seekTo(f, offset) ||
        !WriteFile(f->os_handle, data, n, &written, nullptr))
        return -1;
    return static_cast<int32_t>(written);
}

short qb_read_page_raw(qb_file* f, uint16_t page, uint8_t* buffer)
{
    if (f->last_error)
        return f->last_error;
    return readAt(f, page, 0, buffer, f->header.page_size);
}

short qb_write_page_raw(qb_file* f, uint16_t page, const uint8_t* buffer)
{
    if (f->last_error)
        return f->last_error;
    if (f->memory_held) {
        if (page >= f->memory_page_count)
            return qb_fail(f, QB_E_DAMAGED);
        memcpy(f->memory_pages[page], buffer, f->header.page_size);
        return 0;
    }
    if (qb_write_at(f, pageOffset(f, page), buffer, f->header.page_size) != f->header.page_size)
        return qb_fail(f, QB_E_IO);
    return 0;
}

void qb_write_slot(qb_file* f, int slot)
{
    qb_cache_slot& s = f->slots[slot];
    if (f->last_error || !s.dirty || !qb_page_in_file(f, s.page))
        return;
    if (qb_write_page_raw(f, s.page, s.buffer) == 0)
        s.dirty = 0;
}

short qb_data_page_slot(qb_file* f, uint16_t page, int keepSlot)
{
    return pageSlot(f, page, keepSlot, f->first_data_slot, f->slot_count - 1, f->data_cursor);
}

short qb_index_page_slot(qb_file* f, uint16_t page, int keepSlot)
{
    return pageSlot(f, page, keepSlot, 1, 2, f->index_cursor);
}

short qb_claim_data_slot(qb_file* f, uint16_t page, int keepSlot)
{
    if (f->last_error)
        return f->last_error;
    if (!qb_page_in_file(f, page))
        return qb_fail(f, QB_E_DAMAGED);
    int slot = qb_pool_holds(f, page) ? -1 : findSlot(f, page, f->first_data_slot, f->slot_count - 1);
    bool changed = false;
    if (slot < 0) {
        slot = takeVictim(f->data_cursor, f->first_data_slot, f->slot_count - 1, keepSlot);
        if (qb_pool_keep(f, slot) < 0)
            return f->last_error;
        // A copy left in the pool would go stale; a page appended in this
        // bracket keeps its mark, so that it reaches the file in any case.
        changed = qb_pool_take(f, slot, page) && f->slots[slot].dirty;
    }
    qb_cache_slot& s = f->slots[slot];
    memset(s.buffer, 0, f->header.page_size);
    s.page = page;
    s.dirty = changed ? 1 : 0;
    return static_cast<short>(slot);
}

short qb_check_page(qb_file* f, int slot, uint8_t type)
{
    const uint8_t* p = f->slots[slot].buffer;
    uint16_t used = qb_get_u16(p + 1);
    bool ok = p[0] == type;
    if (type == QB_PAGE_CHAIN)
        ok = ok && used >= QB_CHAIN_HEAD && used <= f->header.page_size;
    else if (type == QB_PAGE_INDEX)
        ok = ok && used <= f->capacity && used % f->entry_size == 0;
    else if (type == QB_PAGE_DATA)
        ok = ok && used <= f->capacity;
    return ok ? 0 : qb_fail(f, QB_E_DAMAGED);
}

int32_t qb_alloc_page(qb_file* f)
{
    if (f->last_error)
        return f->last_error;
    f->header_dirty = 1;
    uint16_t& head = f->header.free_head;
    if (head != QB_NO_PAGE && !qb_page_in_file(f, head))
        head = QB_NO_PAGE;
    if (head != QB_NO_PAGE) {
        uint8_t pageHead[QB_PAGE_HEAD];
        if (readAt(f, head, 0, pageHead, sizeof pageHead) < 0)
            return f->last_error;
        // A page on the free list that is not free means the list is damaged:
        // handing it out would overwrite live data.
        if (pageHead[0] != QB_PAGE_FREE)
            return qb_fail(f, QB_E_DAMAGED);
        uint16_t page = head;
        uint16_t next = qb_get_u16(pageHead + 1);
        head = next == QB_NO_PAGE || qb_page_in_file(f, next) ? next : QB_NO_PAGE;
        return page;
    }
    // Page numbers are 16-bit and 0xFFFF marks an end: the file is full when
    // its next page would need that number.
    if (f->header.page_count >= QB_MAX_PAGES) {
        qb_report_error(QB_E_FULL, f->file_name);
        return qb_fail(f, QB_E_FULL);
    }
    uint16_t page = f->header.page_count;
    if (f->memory_held) {
        // The page array doubles whenever its count reaches a power of two.
        int32_t n = f->memory_page_count;
        if (n >= 4 && (n & (n - 1)) == 0) {
            void* grown = qb_realloc_mem(f->memory_pages, static_cast<int>(sizeof(uint8_t*)) * n * 2);
            if (!grown)
                return qb_fail(f, qb_report_error(QB_E_NOMEM, nullptr));
            f->memory_pages = static_cast<uint8_t**>(grown);
        }
        auto* fresh = static_cast<uint8_t*>(qb_alloc_mem(f->header.page_size));
        if (!fresh)
            return qb_fail(f, qb_report_error(QB_E_NOMEM, nullptr));
        memset(fresh, 0, f->header.page_size);
        f->memory_pages[f->memory_page_count++] = fresh;
    } else if (!qb_pool_add_new(f, page)) {
        // Without room in the pool the root page's buffer serves as filler;
        // the page is written before use.
        if (qb_write_page_raw(f, page, f->slots[0].buffer) < 0)
            return f->last_error;
    }
    f->header.page_count = static_cast<uint16_t>(page + 1);
    return page;
}

void qb_free_page(qb_file* f, int slot)
{
    qb_cache_slot& s = f->slots[slot];
    memset(s.buffer, 0, f->header.page_size);
    f->header_dirty = 1;
    if (qb_page_in_file(f, s.page)) {
        s.buffer[0] = QB_PAGE_FREE;
        qb_put_u16(s.buffer + 1, f->header.free_head);
        f->header.free_head = s.page;
        qb_write_page_raw(f, s.page, s.buffer);
    }
    s.page = 0;
    s.dirty = 0;
}
