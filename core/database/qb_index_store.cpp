// The record index: storing records in place or with their bodies and
// attachments in chains, splitting full data pages and making room in the
// level-2 pages and the root.
#include <string.h>

#include <vector>

#include "database/qb_index.h"

namespace {

// Passes through a data page before giving up: each split at least halves a page.
constexpr int kMaxSplits = 32;

uint8_t* entryAt(qb_file* f, int slot, int offset)
{
    return qb_page_body(f, slot) + offset;
}

// Opens a gap of one entry at offset of an index page and fills it.
void insertEntry(qb_file* f, int slot, int offset, const uint8_t* key, uint16_t child)
{
    // The page must have room for one more entry. An offset at the used end appends; otherwise the
    // entries behind it move first, so with 40 used and entries of 20, an insert at 20 moves 20
    // bytes and leaves 60 in use.
    const int e = f->entry_size;
    const int used = qb_page_used(f, slot);
    uint8_t* at = entryAt(f, slot, offset);
    memmove(at + e, at, static_cast<size_t>(used - offset));
    memcpy(at, key, static_cast<size_t>(f->key_length));
    qb_put_u16(at + f->key_length, child);
    qb_set_page_used(f, slot, used + e);
    qb_mark_dirty(f, slot);
}

// The old entry at the path when the key exists.
struct OldEntry {
    // The defaults stand for a new record: no old bytes, no body chain and no attachment.
    // storeInPlace can thus test the page numbers without asking whether the key existed.
    int size = 0;
    uint16_t body_page = 0;
    // Kept apart from the page number, because it decides whether a store without a new attachment
    // must write the attachment fields again.
    bool attachment = false;
    uint16_t attachment_page = 0;
    uint32_t attachment_length = 0;
};

bool readOldEntry(qb_file* f, const int16_t* path, OldEntry* old)
{
    // False means that the entry is damaged. For a plain record just the size is filled in, and a
    // body page of 0 in a descriptor means that the body is inline.
    const int slot = path[QB_PATH_DATA_SLOT];
    const uint8_t* at = qb_page_body(f, slot) + path[QB_PATH_RECORD];
    const int h = qb_header_length(f);
    old->size = qb_stored_size(f, slot, path[QB_PATH_RECORD]);
    if (old->size == 0 || old->size > f->capacity)
        return false;
    if (static_cast<int16_t>(qb_get_u16(at)) < 0) {
        old->body_page = qb_get_u16(at + h);
        old->attachment = old->size >= h + 10;
        if (old->attachment) {
            old->attachment_page = qb_get_u16(at + h + 4);
            old->attachment_length = qb_get_u32(at + h + 6);
        }
    }
    return true;
}

// Writes the new entry into the data page at the path (room is there).
short storeInPlace(qb_file* f, const int16_t* path, const qb_record* r, bool exists, const OldEntry& old,
                   int stored, bool chained, bool withAttachment, const uint8_t* attachment, int32_t attachmentLength)
{
    // The chains are written before the data page is touched, so if one fails the old entry still
    // stands unchanged in its page. The slot is passed along to keep that page in memory
    // meanwhile.
    const int slot = path[QB_PATH_DATA_SLOT];
    const int h = qb_header_length(f);
    const int bodyLength = qb_record_length(r) - h;
    int32_t bodyPage = 0;
    if (chained) {
        // The old chain is handed to qb_write_chain with the new bytes, so it is freed here just
        // when the new body needs no chain.
        bodyPage = qb_write_chain(f, old.body_page, r + h, bodyLength, slot);
        if (bodyPage < 0)
            return f->last_error;
    } else if (old.body_page) {
        qb_free_chain(f, old.body_page, slot);
    }
    int32_t attachmentPage = old.attachment_page;
    uint32_t attachmentBytes = old.attachment_length;
    // A positive length writes a new attachment, 0 carries the old page and length over into the
    // new entry, and a negative one frees the old chain.
    if (attachmentLength > 0) {
        attachmentPage = qb_write_chain(f, old.attachment_page, attachment, attachmentLength, slot);
        if (attachmentPage < 0)
            return f->last_error;
        attachmentBytes = static_cast<uint32_t>(attachmentLength);
    } else if (attachmentLength < 0 && old.attachment_page) {
        qb_free_chain(f, old.attachment_page, slot);
    }
    // Freeing a chain returns nothing that is looked at above, so a failure there is caught here.
    if (f->last_error)
        return f->last_error;
    uint8_t* body = qb_page_body(f, slot);
    const int at = path[QB_PATH_RECORD];
    const int used = qb_page_used(f, slot);
    const int oldSize = exists ? old.size : 0;
    // Fits the gap to the new size. With 300 used, an old entry of 50 at 100 and 80 to store, the
    // 150 bytes behind it move from 150 to 180 and 330 are used. For a new key the old size is 0,
    // which opens the whole gap.
    memmove(body + at + stored, body + at + oldSize, static_cast<size_t>(used - at - oldSize));
    qb_set_page_used(f, slot, used + stored - oldSize);
    uint8_t* entry = body + at;
    if (withAttachment || chained) {
        memcpy(entry, r, static_cast<size_t>(h));
        // Must follow the copy of the header, which brought the record's own positive length; the
        // negative one marks the descriptor for readers.
        qb_put_u16(entry, static_cast<uint16_t>(-stored));
        // Page 0 tells readers that the body stands inline behind the attachment fields.
        qb_put_u16(entry + h, static_cast<uint16_t>(chained ? bodyPage : 0));
        qb_put_u16(entry + h + 2, static_cast<uint16_t>(bodyLength));
        if (withAttachment) {
            qb_put_u16(entry + h + 4, static_cast<uint16_t>(attachmentPage));
            qb_put_u32(entry + h + 6, attachmentBytes);
            if (!chained)
                memcpy(entry + h + 10, r + h, static_cast<size_t>(bodyLength));
        }
    } else {
        memcpy(entry, r, static_cast<size_t>(stored));
    }
    qb_mark_dirty(f, slot);
    // Replacing a record leaves the count as it is.
    if (!exists) {
        ++f->header.record_count;
        f->header_dirty = 1;
    }
    return 0;
}

// A new level-2 page holding the first entries of a full one; the root gets
// an entry for it before the current one. False when the root is full.
bool newLevelTwoPage(qb_file* f, int rootOffset, int l2Slot, int* insertSlot, int* insertOffset)
{
    const int e = f->entry_size;
    // Tested before a page is taken, so a full root costs no page.
    if (qb_page_used(f, 0) + e > f->capacity) {
        qb_fail(f, QB_E_FULL);
        return false;
    }
    int32_t page = qb_alloc_page(f);
    if (page < 0)
        return false;
    short slot = qb_index_page_slot(f, static_cast<uint16_t>(page), l2Slot);
    if (slot < 0)
        return false;
    uint8_t* p = f->slots[slot].buffer;
    memset(p, 0, f->header.page_size);
    p[0] = QB_PAGE_INDEX;
    // A little over half of the page, in whole entries: with a capacity of 1000 and entries of 20,
    // 25 + 1 entries or 520 bytes move.
    const int moved = ((f->capacity / 2) / e + 1) * e;
    uint8_t* full = qb_page_body(f, l2Slot);
    const int used = qb_page_used(f, l2Slot);
    memcpy(p + QB_PAGE_HEAD, full, static_cast<size_t>(moved));
    qb_set_page_used(f, slot, moved);
    memmove(full, full + moved, static_cast<size_t>(used - moved));
    qb_set_page_used(f, l2Slot, used - moved);
    qb_mark_dirty(f, slot);
    qb_mark_dirty(f, l2Slot);
    // The new page takes the smaller keys and stands before the old one. The old page keeps its
    // largest key, so its root entry stays right but moves up by one entry, and rootOffset now
    // names the new page.
    insertEntry(f, 0, rootOffset, p + QB_PAGE_HEAD + moved - e, static_cast<uint16_t>(page));
    // Follows the place where the caller wants to insert: with 520 bytes moved, offset 400 stays
    // 400 in the new page and 700 becomes 180 in the old one.
    if (*insertOffset < moved) {
        *insertSlot = slot;
    } else {
        *insertOffset -= moved;
    }
    return true;
}

// Moves the first entries of a full level-2 page to its left neighbour when
// that has room for two; false when it has not.
bool shiftToLeftNeighbour(qb_file* f, int rootOffset, int l2Slot, int* insertSlot, int* insertOffset)
{
    const int e = f->entry_size;
    // The first root entry has no left neighbour.
    if (rootOffset == 0)
        return false;
    uint16_t page = qb_entry_child(f, 0, rootOffset - e);
    short left = qb_index_page_slot(f, page, l2Slot);
    if (left < 0 || qb_check_page(f, left, QB_PAGE_INDEX) < 0)
        return false;
    const int used = qb_page_used(f, l2Slot);
    const int leftUsed = qb_page_used(f, left);
    // Room for two, because at least one entry moves and the caller's new entry may land on that
    // page too.
    if (f->capacity - leftUsed < 2 * e)
        return false;
    // Evens out the pages: with entries of 20 bytes, 1000 used here and 800 on the left, k is 5
    // and both end at 900. At least one entry moves even if the difference is too small, as the
    // full page needs the room.
    int k = ((used - leftUsed) / 2) / e;
    const int moved = (k < 1 ? 1 : k) * e;
    uint8_t* from = qb_page_body(f, l2Slot);
    memcpy(qb_page_body(f, left) + leftUsed, from, static_cast<size_t>(moved));
    memmove(from, from + moved, static_cast<size_t>(used - moved));
    qb_set_page_used(f, left, leftUsed + moved);
    qb_set_page_used(f, l2Slot, used - moved);
    // The left page now ends with a moved entry, so its root key grows to match. This page loses
    // entries at the front and keeps its root key.
    memcpy(qb_page_body(f, 0) + rootOffset - e, qb_page_body(f, left) + leftUsed + moved - e,
           static_cast<size_t>(f->key_length));
    qb_mark_dirty(f, 0);
    qb_mark_dirty(f, left);
    qb_mark_dirty(f, l2Slot);
    if (*insertOffset < moved) {
        *insertSlot = left;
        *insertOffset += leftUsed;
    } else {
        *insertOffset -= moved;
    }
    return true;
}

// Moves the first records of the path's data page to the previous data page
// so that an entry growing by `growth` fits; the path then names the page and
// offset of the target. False when the previous page cannot help.
bool moveToPrevious(qb_file* f, int16_t* path, int growth)
{
    // The step works on a copy, and path changes at the very end. The loop decides before a byte
    // is moved, so false leaves the records where they were.
    int16_t prev[5];
    memcpy(prev, path, sizeof prev);
    const int slot = path[QB_PATH_DATA_SLOT];
    if (qb_prev_data_page(f, prev) != 1)
        return false;
    const int prevSlot = prev[QB_PATH_DATA_SLOT];
    const int prevUsed = qb_page_used(f, prevSlot);
    const int used = qb_page_used(f, slot);
    const int target = path[QB_PATH_RECORD];
    // Bytes the previous page could still take; freed counts the room this page would have after
    // the move.
    int remaining = f->capacity - prevUsed;
    int freed = f->capacity - used;
    int moved = 0;
    bool intoPrevious = false;
    for (int at = 0; at <= target;) {
        int size = qb_stored_size(f, slot, at);
        remaining -= size;
        freed += size;
        // The page keeps its last record: its key is the page's index key.
        if (size == 0 || remaining < 0 || at + size >= used)
            return false;
        // Enough room in this page before the target is reached. With a capacity of 1000, 950
        // used, growth 120 and records of 100, freed goes from 50 to 150 at the first record, so
        // 100 bytes move and the target stays here.
        if (at < target && freed >= growth) {
            moved = at + size;
            break;
        }
        // Moving the records before the target was not enough, so the target goes too, and the
        // previous page must hold the growth as well. For a new key the target is the next larger
        // record; it stays last there, so its key can serve as the index key.
        if (at == target) {
            if (remaining < growth)
                return false;
            moved = at + size;
            intoPrevious = true;
            break;
        }
        at += size;
    }
    if (moved == 0)
        return false;
    uint8_t* body = qb_page_body(f, slot);
    memcpy(qb_page_body(f, prevSlot) + prevUsed, body, static_cast<size_t>(moved));
    qb_set_page_used(f, prevSlot, prevUsed + moved);
    memmove(body, body + moved, static_cast<size_t>(used - moved));
    qb_set_page_used(f, slot, used - moved);
    qb_mark_dirty(f, slot);
    qb_mark_dirty(f, prevSlot);
    // The previous page ends with a larger key now, and its entry must say so before the next
    // search.
    const uint8_t* key = qb_last_record_key(f, prevSlot);
    memcpy(qb_page_body(f, prev[QB_PATH_L2_SLOT]) + prev[QB_PATH_L2], key, static_cast<size_t>(f->key_length));
    qb_mark_dirty(f, prev[QB_PATH_L2_SLOT]);
    // Under another level-2 page the previous page has the last entry, so the root key changes
    // with it.
    if (prev[QB_PATH_ROOT] != path[QB_PATH_ROOT]) {
        memcpy(qb_page_body(f, 0) + prev[QB_PATH_ROOT], key, static_cast<size_t>(f->key_length));
        qb_mark_dirty(f, 0);
    }
    if (intoPrevious) {
        // The moved records stand behind the old ones: a target at 200 is found at prevUsed + 200.
        prev[QB_PATH_RECORD] = static_cast<int16_t>(prevUsed + target);
        memcpy(path, prev, sizeof prev);
    } else {
        path[QB_PATH_RECORD] = static_cast<int16_t>(target - moved);
    }
    return true;
}

} // namespace

// Moves the smaller keys of a full data page to a new page and inserts an entry for it before the
// old one. The old page keeps its last record and so its index key. Returns nothing: failure shows
// in last_error, and offsets held by the caller are stale afterwards.
void qb_split_data_page(qb_file* f, int rootOffset, int l2Slot, int l2Offset, int dataSlot)
{
    qb_mark_dirty(f, l2Slot);
    qb_mark_dirty(f, dataSlot);
    const int used = qb_page_used(f, dataSlot);
    // The split point: past each record while the two parts grow no further apart.
    int point = 0;
    // With records of 300, 300 and 400 the difference of the parts goes from 1000 to 400 at 300
    // and to 200 at 600. The last record is not passed, so the split is 600 to 400.
    for (int at = 0; at < used;) {
        int size = qb_stored_size(f, dataSlot, at);
        if (size == 0 || size > f->capacity) {
            qb_fail(f, QB_E_DAMAGED);
            return;
        }
        if (at + size >= used)
            break;
        int now = used - 2 * point;
        int next = used - 2 * (at + size);
        if ((next < 0 ? -next : next) > (now < 0 ? -now : now))
            break;
        point = at + size;
        at += size;
    }
    // A page with a single record can't be split. Larger records go to chains, so a full page
    // should hold more than one.
    if (point == 0) {
        qb_fail(f, QB_E_DAMAGED);
        return;
    }
    // Room for the new entry first, so that a full root leaves the page as it was.
    int slot = l2Slot;
    int offset = l2Offset;
    // The helpers run in this order: a shift to the left needs no new page, and a new level-2 page
    // is the second choice. Both adjust slot and offset to where the entry now belongs.
    if (qb_page_used(f, l2Slot) + f->entry_size > f->capacity &&
        !shiftToLeftNeighbour(f, rootOffset, l2Slot, &slot, &offset) &&
        !newLevelTwoPage(f, rootOffset, l2Slot, &slot, &offset))
        return;
    int32_t page = qb_alloc_page(f);
    if (page < 0)
        return;
    // The page being split is named as the one to keep, since its records are copied out next.
    short fresh = qb_claim_data_slot(f, static_cast<uint16_t>(page), dataSlot);
    if (fresh < 0)
        return;
    uint8_t* p = f->slots[fresh].buffer;
    p[0] = QB_PAGE_DATA;
    uint8_t* body = qb_page_body(f, dataSlot);
    memcpy(p + QB_PAGE_HEAD, body, static_cast<size_t>(point));
    qb_set_page_used(f, fresh, point);
    memmove(body, body + point, static_cast<size_t>(used - point));
    qb_set_page_used(f, dataSlot, used - point);
    qb_mark_dirty(f, fresh);
    uint8_t key[50];
    memcpy(key, qb_last_record_key(f, fresh), static_cast<size_t>(f->key_length));
    // The entry goes in last, when the new page is filled and its largest key is known.
    if (f->last_error == 0)
        insertEntry(f, slot, offset, key, static_cast<uint16_t>(page));
}

// Stores a new record or replaces the one with the same key. An attachment length above 0 stores
// the attachment, 0 keeps an old one and a negative value drops it. Returns 0 or a negative code.
// Errors collect in last_error, so the steps after them are skipped and access is still ended.
short qb_store_record(qb_file* f, const qb_record* r, const uint8_t* attachment, int32_t attachmentLength)
{
    f->last_error = 0;
    short access = qb_begin_access(f, 1);
    if (access < 0)
        return access;
    const int h = qb_header_length(f);
    // A missing record has length 0 and fails the size test below, so r is not read after that.
    const int length = r ? qb_record_length(r) : 0;
    if (length < h || length > QB_MAX_RECORD) {
        qb_report_error(QB_E_RECSIZE, f->file_name);
        qb_fail(f, QB_E_RECSIZE);
    }
    uint8_t key[50];
    if (f->last_error == 0)
        memcpy(key, qb_record_key(f, r), static_cast<size_t>(f->key_length));
    // The key of the end record is reserved; the index needs it as its last one.
    if (f->last_error == 0 && qb_is_end_key(f, key))
        qb_fail(f, QB_E_ID_TYPE);
    // A round searches the place and tries to store; if there is no room it splits the page and
    // searches anew, because the split moved records and entries.
    for (int round = 0; f->last_error == 0; ++round) {
        if (round > kMaxSplits) {
            qb_fail(f, QB_E_DAMAGED);
            break;
        }
        int16_t* path = f->path;
        short rc = qb_find_path(f, key, path);
        if (rc < 0)
            break;
        const bool exists = rc == 0;
        OldEntry old;
        if (exists && !readOldEntry(f, path, &old)) {
            qb_fail(f, QB_E_DAMAGED);
            break;
        }
        const bool withAttachment = attachmentLength > 0 || (attachmentLength == 0 && old.attachment);
        // The attachment fields take 10 bytes between header and body, so a body of 200 bytes
        // needs h + 210 with an attachment and h + 200 without.
        int stored = withAttachment ? h + 10 + (length - h) : length;
        // An entry over half a page puts its body in a chain and shrinks to its descriptor, so big
        // bodies can't leave a page with one record that no split could divide.
        const bool chained = stored > f->capacity / 2;
        if (chained)
            stored = withAttachment ? h + 10 : h + 4;
        // Files below this version take plain records alone, so a store that needs a descriptor is
        // refused.
        if (f->header.version < 103 && (chained || withAttachment)) {
            qb_report_error(QB_E_RECSIZE, f->file_name);
            qb_fail(f, QB_E_RECSIZE);
            break;
        }
        const int growth = stored - (exists ? old.size : 0);
        const int slot = path[QB_PATH_DATA_SLOT];
        // A growth of 0 or less fits at once. The second test runs just when the page lacks room,
        // and it may turn the path to another page, which is why storeInPlace reads its slot from
        // the path.
        if (growth <= f->capacity - qb_page_used(f, slot) || moveToPrevious(f, path, growth)) {
            // The result is not needed here, as a failure is also in last_error, which is returned
            // below.
            storeInPlace(f, path, r, exists, old, stored, chained, withAttachment, attachment, attachmentLength);
            break;
        }
        // A failure while the previous page was loaded must not lead to a split.
        if (f->last_error)
            break;
        qb_split_data_page(f, path[QB_PATH_ROOT], path[QB_PATH_L2_SLOT], path[QB_PATH_L2], slot);
    }
    // Records may have moved, so the next step must search by key again.
    f->position_valid = 0;
    const short rc = f->last_error;
    if (access == 0)
        qb_end_access(f, rc == 0);
    return rc;
}
