// The record index: removing records, with borrowing from and merging into
// the next data page and the level-2 pages after it.
#include <string.h>

#include "database/qb_index.h"

namespace {

// Replaces just the key of an entry; the child page number behind it stays.
void setEntryKey(qb_file* f, int slot, int offset, const uint8_t* key)
{
    memcpy(qb_page_body(f, slot) + offset, key, static_cast<size_t>(f->key_length));
    qb_mark_dirty(f, slot);
}

// Closes the gap by moving the entries behind it forward. With 60 bytes in use and entries of 20,
// removing the one at 20 moves 20 bytes and leaves 40; for the last entry nothing moves.
void removeEntry(qb_file* f, int slot, int offset)
{
    const int e = f->entry_size;
    const int used = qb_page_used(f, slot);
    uint8_t* at = qb_page_body(f, slot) + offset;
    memmove(at, at + e, static_cast<size_t>(used - offset - e));
    qb_set_page_used(f, slot, used - e);
    qb_mark_dirty(f, slot);
}

// After a data page left its level-2 page: merge that page into the next
// level-2 page or even them out, and keep the root keys right.
void balanceLevelTwo(qb_file* f, int rootOffset, int l2Slot, bool removedLast)
{
    const int e = f->entry_size;
    const int half = f->capacity / 2;
    bool moved = false;
    int used = qb_page_used(f, l2Slot);
    // The last level-2 page has no right neighbour and is left as short as it is.
    if (used <= half && rootOffset + e < qb_page_used(f, 0)) {
        uint16_t page = qb_entry_child(f, 0, rootOffset + e);
        short next = qb_index_page_slot(f, page, l2Slot);
        if (next < 0 || qb_check_page(f, next, QB_PAGE_INDEX) < 0)
            return;
        const int nextUsed = qb_page_used(f, next);
        uint8_t* nextBody = qb_page_body(f, next);
        // This page's entries go in front of the next page's. The largest key of the next page
        // does not change, so its root entry stays right and the entry of this page can simply go.
        if (used + nextUsed <= f->capacity) {
            memmove(nextBody + used, nextBody, static_cast<size_t>(nextUsed));
            memcpy(nextBody, qb_page_body(f, l2Slot), static_cast<size_t>(used));
            qb_set_page_used(f, next, used + nextUsed);
            qb_mark_dirty(f, next);
            qb_free_page(f, l2Slot);
            removeEntry(f, 0, rootOffset);
            return;
        }
        // Half the difference, in whole entries: with entries of 20 bytes, 100 used here and 300
        // there, k is 5 and both pages end at 200. Moving a single entry is not done.
        int k = ((nextUsed - used) / 2) / e;
        if (k > 1) {
            memcpy(qb_page_body(f, l2Slot) + used, nextBody, static_cast<size_t>(k * e));
            memmove(nextBody, nextBody + k * e, static_cast<size_t>(nextUsed - k * e));
            qb_set_page_used(f, next, nextUsed - k * e);
            used += k * e;
            qb_set_page_used(f, l2Slot, used);
            qb_mark_dirty(f, next);
            qb_mark_dirty(f, l2Slot);
            // The page now ends with a borrowed entry, so the root must carry that larger key.
            setEntryKey(f, 0, rootOffset, qb_page_body(f, l2Slot) + used - e);
            moved = true;
        }
    }
    // Nothing was borrowed, but the page lost its largest key, so the root entry takes the key
    // that is now last.
    if (!moved && removedLast && used > 0)
        setEntryKey(f, 0, rootOffset, qb_page_body(f, l2Slot) + used - e);
}

// Evens out a page that fell to half with the next data page, or merges them.
void refill(qb_file* f, const int16_t* path)
{
    // The step works on a copy, so path goes on naming the shrunken page and its entry.
    int16_t next[5];
    memcpy(next, path, sizeof next);
    const int slot = path[QB_PATH_DATA_SLOT];
    const int l2 = path[QB_PATH_L2_SLOT];
    // The record is already gone, so an offset equal to the used length means that it was the last
    // one.
    const bool removedLast = path[QB_PATH_RECORD] == qb_page_used(f, slot);
    if (qb_next_data_page(f, next) != 1) {
        if (removedLast && qb_page_used(f, slot) > 0)
            setEntryKey(f, l2, path[QB_PATH_L2], qb_last_record_key(f, slot));
        return;
    }
    const int nextSlot = next[QB_PATH_DATA_SLOT];
    // When the next page hangs under another level-2 page, this page has the last entry of its
    // own, and its key is the root key as well.
    const bool otherLevelTwo = next[QB_PATH_ROOT] != path[QB_PATH_ROOT];
    int used = qb_page_used(f, slot);
    int nextUsed = qb_page_used(f, nextSlot);
    uint8_t* body = qb_page_body(f, slot);
    uint8_t* nextBody = qb_page_body(f, nextSlot);
    if (used + nextUsed > f->capacity) {
        // Takes records from the front of the next page while this page stays the smaller. With a
        // capacity of 1000, 400 and 900 used and records of 100, it goes to 500/800 and 600/700
        // and stops, as 600 is not below 600. The next page keeps at least one record.
        for (;;) {
            int size = qb_stored_size(f, nextSlot, 0);
            if (size == 0 || size >= nextUsed || used >= nextUsed - size || used + size > f->capacity)
                break;
            memcpy(body + used, nextBody, static_cast<size_t>(size));
            memmove(nextBody, nextBody + size, static_cast<size_t>(nextUsed - size));
            used += size;
            nextUsed -= size;
            qb_set_page_used(f, slot, used);
            qb_set_page_used(f, nextSlot, nextUsed);
        }
        qb_mark_dirty(f, slot);
        qb_mark_dirty(f, nextSlot);
        if (used > 0) {
            // Needed even if nothing was moved, since the removed record may have been the one
            // with the index key.
            setEntryKey(f, l2, path[QB_PATH_L2], qb_last_record_key(f, slot));
            if (otherLevelTwo)
                setEntryKey(f, 0, path[QB_PATH_ROOT], qb_last_record_key(f, slot));
        }
        return;
    }
    // Both fit in one page. The records go in front of the next page's, whose largest key and
    // index entry therefore stay right; just the entry of the emptied page is dropped.
    memmove(nextBody + used, nextBody, static_cast<size_t>(nextUsed));
    memcpy(nextBody, body, static_cast<size_t>(used));
    qb_set_page_used(f, nextSlot, used + nextUsed);
    qb_mark_dirty(f, nextSlot);
    qb_free_page(f, slot);
    removeEntry(f, l2, path[QB_PATH_L2]);
    // After the removal an offset at or past the used length shows that the dropped entry was the
    // last of its page.
    balanceLevelTwo(f, path[QB_PATH_ROOT], l2, path[QB_PATH_L2] >= qb_page_used(f, l2));
}

} // namespace

// Returns 0 when the record was removed, 1 when the key does not exist and a negative code on
// failure.
short qb_remove_record(qb_file* f, const char* classId, const char* objectId)
{
    f->last_error = 0;
    short access = qb_begin_access(f, 1);
    if (access < 0)
        return access;
    // Offsets and pages move below, so the cached position can't be used for a next or previous
    // step.
    f->position_valid = 0;
    uint8_t key[50];
    qb_make_key(f, key, classId, objectId);
    int16_t* path = f->path;
    short rc = qb_find_path(f, key, path);
    if (rc != 0) {
        if (access == 0)
            qb_end_access(f, false);
        return rc < 0 ? f->last_error : 1;
    }
    const int slot = path[QB_PATH_DATA_SLOT];
    const int at = path[QB_PATH_RECORD];
    const int h = qb_header_length(f);
    const int size = qb_stored_size(f, slot, at);
    const uint8_t* entry = qb_page_body(f, slot) + at;
    if (static_cast<int16_t>(qb_get_u16(entry)) < 0) {
        uint16_t body = qb_get_u16(entry + h);
        // A descriptor of h + 4 bytes has no attachment fields, and reading them would run into
        // the next record.
        uint16_t attachment = size >= h + 10 ? qb_get_u16(entry + h + 4) : 0;
        // The chains go first, while the record still names their pages; its slot is kept
        // meanwhile. If freeing fails, the record stays in the page.
        if (body > 0)
            qb_free_chain(f, body, slot);
        if (attachment > 0)
            qb_free_chain(f, attachment, slot);
    }
    if (f->last_error == 0) {
        uint8_t* body = qb_page_body(f, slot);
        const int used = qb_page_used(f, slot);
        memmove(body + at, body + at + size, static_cast<size_t>(used - at - size));
        qb_set_page_used(f, slot, used - size);
        qb_mark_dirty(f, slot);
        --f->header.record_count;
        f->header_dirty = 1;
        const int l2 = path[QB_PATH_L2_SLOT];
        if (used - size > f->capacity / 2) {
            // The page stays more than half full, so just its keys may need care. With 900 used
            // and a record of 100 at 800, 900 - 100 equals 800: it was the last one, and the index
            // key must become that of the record before it.
            if (at == used - size) {
                setEntryKey(f, l2, path[QB_PATH_L2], qb_last_record_key(f, slot));
                // The last entry of a level-2 page also gives the root key, so the change goes up
                // one level more.
                if (path[QB_PATH_L2] + f->entry_size >= qb_page_used(f, l2))
                    setEntryKey(f, 0, path[QB_PATH_ROOT], qb_last_record_key(f, slot));
            }
        } else {
            refill(f, path);
        }
    }
    rc = f->last_error;
    if (access == 0)
        qb_end_access(f, rc == 0);
    return rc;
}
