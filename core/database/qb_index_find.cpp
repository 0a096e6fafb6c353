// The record index: keys, searching the root, level-2 and data pages, moving
// between data pages and locating records by the search modes.
#include <string.h>

#include "database/qb_index.h"
#include "database/qb_memory.h"

namespace {

// Level-2 page of a root entry into a slot, checked; negative on failure.
short levelTwoSlot(qb_file* f, int rootOffset, int keepSlot)
{
    uint16_t page = qb_entry_child(f, 0, rootOffset);
    short slot = qb_index_page_slot(f, page, keepSlot);
    if (slot < 0)
        return slot;
    // An empty level-2 page counts as damage, so callers may rely on at least one entry, as the
    // step back to the last entry does.
    if (qb_check_page(f, slot, QB_PAGE_INDEX) < 0 || qb_page_used(f, slot) == 0)
        return qb_fail(f, QB_E_DAMAGED);
    return slot;
}

// Brings a data page into a slot and checks it, leaving keepSlot alone. An empty page passes;
// enterDataPage tests for that itself.
short dataSlot(qb_file* f, uint16_t page, int keepSlot)
{
    short slot = qb_data_page_slot(f, page, keepSlot);
    if (slot < 0)
        return slot;
    return qb_check_page(f, slot, QB_PAGE_DATA) < 0 ? f->last_error : slot;
}

// Offset of the record that ends where `end` starts; -1 when the walk overshoots.
int recordBefore(const qb_file* f, int slot, int end)
{
    // Stored lengths lead forward, so the walk starts at the front of the page. With records of
    // 40, 60 and 30 bytes and end 100, it passes 0 and returns 40, as 40 + 60 is 100. An end of 0
    // gives -1, for nothing stands before the first record.
    int offset = 0;
    while (offset < end) {
        int size = qb_stored_size(f, slot, offset);
        if (size == 0)
            return -1;
        if (offset + size == end)
            return offset;
        offset += size;
    }
    return -1;
}

// Reads the record at the path into a new block (or its attachment).
uint8_t* readRecord(qb_file* f, const int16_t* path, int attachmentMode, int32_t* attachmentLength)
{
    // Null is not by itself an error: a record without an attachment and a request for the length
    // alone also give null, with last_error left as it was. A block that is returned is not kept
    // here and belongs to the caller.
    const int slot = path[QB_PATH_DATA_SLOT];
    const uint8_t* at = qb_page_body(f, slot) + path[QB_PATH_RECORD];
    const int h = qb_header_length(f);
    // A positive length is a plain record that holds its whole body and can have no attachment. A
    // negative one is a descriptor whose size on the page is the number without its sign.
    const int length = static_cast<int16_t>(qb_get_u16(at));
    if (length > 0) {
        if (attachmentMode > 0)
            return nullptr;
        auto* copy = static_cast<uint8_t*>(qb_alloc_record_block(length));
        if (copy)
            qb_copy_record(copy, at, length);
        else
            qb_fail(f, qb_report_error(QB_E_NOMEM, nullptr));
        return copy;
    }
    const int stored = -length;
    // A descriptor of h + 4 bytes names just a body chain; from h + 10 on the attachment page and
    // length are there too.
    const bool withAttachment = stored >= h + 10;
    uint16_t bodyPage = qb_get_u16(at + h);
    int32_t bodyLength = qb_get_u16(at + h + 2);
    uint16_t chainPage = bodyPage;
    int32_t wanted = bodyLength;
    if (attachmentMode > 0) {
        if (!withAttachment)
            return nullptr;
        wanted = static_cast<int32_t>(qb_get_u32(at + h + 6));
        chainPage = qb_get_u16(at + h + 4);
        // Set before the request for the length returns, since that is the way its answer reaches
        // the caller.
        if (attachmentLength)
            *attachmentLength = wanted;
        if (attachmentMode == QB_ATT_LENGTH)
            return nullptr;
        if (wanted < 0)
            return qb_fail(f, QB_E_DAMAGED), nullptr;
    } else if (withAttachment && bodyPage == 0) {
        bodyLength = stored - 10 - h;
    }
    const int head = attachmentMode > 0 ? 0 : h;
    // A body with its header is held to the same limit that qb_store_record sets. An attachment
    // has no header in front of it, so head is 0 there.
    if (head + wanted > (attachmentMode > 0 ? 0x7FFFFFFF : QB_MAX_RECORD))
        return qb_fail(f, QB_E_DAMAGED), nullptr;
    auto* block =
        static_cast<uint8_t*>(head ? qb_alloc_record_block(head + wanted) : qb_alloc_mem(wanted));
    if (!block) {
        qb_fail(f, qb_report_error(QB_E_NOMEM, nullptr));
        return nullptr;
    }
    if (head) {
        memcpy(block, at, static_cast<size_t>(h));
        // The copied header still has the negative length of the descriptor. It is replaced by the
        // full length, so the caller sees a plain record however it was stored: a body of 500
        // bytes gives h + 500.
        qb_put_u16(block, static_cast<uint16_t>(h + wanted));
    }
    if (attachmentMode == 0 && withAttachment && bodyPage == 0) {
        memcpy(block + h, at + h + 10, static_cast<size_t>(bodyLength));
        return block;
    }
    int32_t got = 0;
    // A chain page past the end of a cut file keeps its -1.
    if (qb_read_chain(f, chainPage, block + head, wanted, slot, &got) < 0 || got != wanted) {
        // A code already set by the chain read is kept; a chain that just came out short is
        // reported as damage.
        if (f->last_error == 0)
            qb_fail(f, QB_E_DAMAGED);
        qb_free_mem(block);
        return nullptr;
    }
    return block;
}

// True when the cached path still leads from the root through the pages in
// its slots to a record (other searches may have taken the slots): next and
// previous steps then start from it without a search.
bool pathStillHolds(qb_file* f)
{
    // The slot numbers and offsets are tested before they are used as indexes, then the page
    // types, then that the root and level-2 entries still name the pages now in those slots. The
    // key is not compared here; qb_locate_record takes it from the record the path leads to.
    const int16_t* path = f->path;
    const int l2 = path[QB_PATH_L2_SLOT];
    const int data = path[QB_PATH_DATA_SLOT];
    const int e = f->entry_size;
    if (l2 < 1 || l2 > 2 || data < f->first_data_slot || data >= f->slot_count || path[QB_PATH_ROOT] < 0 ||
        path[QB_PATH_L2] < 0 || path[QB_PATH_RECORD] < 0)
        return false;
    if (path[QB_PATH_ROOT] + e > qb_page_used(f, 0) || path[QB_PATH_L2] + e > qb_page_used(f, l2) ||
        f->slots[l2].buffer[0] != QB_PAGE_INDEX || f->slots[data].buffer[0] != QB_PAGE_DATA)
        return false;
    if (qb_entry_child(f, 0, path[QB_PATH_ROOT]) != f->slots[l2].page ||
        qb_entry_child(f, l2, path[QB_PATH_L2]) != f->slots[data].page)
        return false;
    return qb_stored_size(f, data, path[QB_PATH_RECORD]) != 0;
}

// Steps the path onto the data page of entry offset of the level-two page in
// slot l2, at its first record; 1, or a negative code on a damaged index.
short enterDataPage(qb_file* f, int16_t* path, int l2, int offset)
{
    path[QB_PATH_L2] = static_cast<int16_t>(offset);
    uint16_t child = qb_entry_child(f, l2, offset);
    if (!qb_page_in_file(f, child))
        return qb_fail(f, QB_E_DAMAGED);
    // The data page being left is named as the one to keep, so both pages are in memory
    // afterwards. refill() and moveToPrevious() copy records between the two and need this.
    short data = dataSlot(f, child, path[QB_PATH_DATA_SLOT]);
    if (data < 0)
        return data;
    if (qb_page_used(f, data) == 0)
        return qb_fail(f, QB_E_DAMAGED);
    path[QB_PATH_DATA_SLOT] = data;
    // Stepping backwards also lands on the first record; the caller must then look for the last
    // one itself.
    path[QB_PATH_RECORD] = 0;
    return 1;
}

} // namespace

void qb_make_key(const qb_file* f, uint8_t* key, const char* classId, const char* objectId)
{
    // This layout uses four raw bytes of the object id and ignores the class; without an object id
    // the key is four zero bytes.
    if (f->header.key_length == -4) {
        memset(key, 0, 4);
        if (objectId)
            memcpy(key, objectId, 4);
        return;
    }
    int at = 0;
    // Kind 1 puts the class before the object, so the records of a class lie together. With
    // lengths 8 and 20 the class fills bytes 0 to 7 and the object bytes 8 to 27. Other kinds use
    // the object id alone.
    if (f->key_kind == 1) {
        qb_set_text_field(key, f->class_id_length, classId);
        at = f->class_id_length;
    }
    qb_set_text_field(key + at, f->object_id_length, objectId);
}

// Walks the page to its last record, since lengths vary and can't be read from the end. The result
// points into the page buffer, so it must be used before the slot changes. Callers make sure that
// the page holds a record.
const uint8_t* qb_last_record_key(qb_file* f, int slot)
{
    int offset = 0, last = 0;
    const int used = qb_page_used(f, slot);
    while (offset < used) {
        int size = qb_stored_size(f, slot, offset);
        if (size == 0)
            break;
        last = offset;
        offset += size;
    }
    return qb_record_key(f, qb_page_body(f, slot) + last);
}

// Binary search for the first entry whose key is not below the wanted one; returns 0 for an equal
// key, 1 for a larger one. With keys 10, 20, 30 and 15 wanted, mid 1 (20) lowers hi to 1, mid 0
// (10) raises lo to 1, and entry 1 is the result.
short qb_search_page(qb_file* f, const uint8_t* key, int slot, int* entryOffset, uint16_t* child)
{
    const uint8_t* body = qb_page_body(f, slot);
    const int e = f->entry_size;
    int lo = 0, hi = qb_page_used(f, slot) / e;
    const int n = hi;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (qb_compare_keys(f, body + mid * e, key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // A key above the last entry can't happen in a sound index, as the end record has the largest
    // key.
    if (lo >= n)
        return qb_fail(f, QB_E_DAMAGED);
    *entryOffset = lo * e;
    *child = qb_entry_child(f, slot, lo * e);
    if (!qb_page_in_file(f, *child))
        return qb_fail(f, QB_E_DAMAGED);
    return qb_compare_keys(f, body + lo * e, key) == 0 ? 0 : 1;
}

// Goes from the root in slot 0 through one level-2 page to the data page and fills the path on the
// way. Returns 0 when the key exists, 1 when the path names the first record with a larger key,
// which is also where a new record belongs, and a negative code on failure. It does nothing while
// last_error is set.
short qb_find_path(qb_file* f, const uint8_t* key, int16_t* path)
{
    if (f->last_error)
        return f->last_error;
    int offset = 0;
    uint16_t child = 0;
    if (qb_check_page(f, 0, QB_PAGE_INDEX) < 0 || qb_search_page(f, key, 0, &offset, &child) < 0)
        return f->last_error;
    path[QB_PATH_ROOT] = static_cast<int16_t>(offset);
    short l2 = levelTwoSlot(f, offset, -1);
    if (l2 < 0 || qb_search_page(f, key, l2, &offset, &child) < 0)
        return f->last_error;
    path[QB_PATH_L2_SLOT] = l2;
    path[QB_PATH_L2] = static_cast<int16_t>(offset);
    short data = dataSlot(f, child, -1);
    if (data < 0)
        return f->last_error;
    path[QB_PATH_DATA_SLOT] = data;
    const uint8_t* body = qb_page_body(f, data);
    const int used = qb_page_used(f, data);
    // Records differ in length, so they are read one after another, not halved like index entries.
    for (int at = 0; at < used;) {
        int size = qb_stored_size(f, data, at);
        if (size == 0)
            break;
        int c = qb_compare_keys(f, qb_record_key(f, body + at), key);
        if (c >= 0) {
            path[QB_PATH_RECORD] = static_cast<int16_t>(at);
            return c == 0 ? 0 : 1;
        }
        at += size;
    }
    // The index entry promised a key at least this large on the page, so running out of records
    // means damage.
    return qb_fail(f, QB_E_DAMAGED);
}

// Returns 1 after a step, 0 at the end of the index and a negative code on damage. With entries of
// 20 bytes and 60 in use, the entry at 40 is the last: 60 is not below 60, so the next root entry
// is taken and its page entered at 0.
short qb_next_data_page(qb_file* f, int16_t* path)
{
    const int e = f->entry_size;
    int l2 = path[QB_PATH_L2_SLOT];
    int offset = path[QB_PATH_L2] + e;
    if (offset >= qb_page_used(f, l2)) {
        int root = path[QB_PATH_ROOT] + e;
        if (root >= qb_page_used(f, 0))
            return 0;
        // The level-2 page being left is kept in memory, because refill() goes on changing it
        // after the step.
        short slot = levelTwoSlot(f, root, path[QB_PATH_L2_SLOT]);
        if (slot < 0)
            return slot;
        path[QB_PATH_ROOT] = static_cast<int16_t>(root);
        l2 = path[QB_PATH_L2_SLOT] = slot;
        offset = 0;
    }
    return enterDataPage(f, path, l2, offset);
}

// The mirror of qb_next_data_page with the same results; after a change of level-2 page it starts
// at that page's last entry.
short qb_prev_data_page(qb_file* f, int16_t* path)
{
    const int e = f->entry_size;
    int l2 = path[QB_PATH_L2_SLOT];
    int offset = path[QB_PATH_L2] - e;
    if (offset < 0) {
        int root = path[QB_PATH_ROOT] - e;
        if (root < 0)
            return 0;
        short slot = levelTwoSlot(f, root, path[QB_PATH_L2_SLOT]);
        if (slot < 0)
            return slot;
        path[QB_PATH_ROOT] = static_cast<int16_t>(root);
        l2 = path[QB_PATH_L2_SLOT] = slot;
        offset = qb_page_used(f, slot) - e;
    }
    return enterDataPage(f, path, l2, offset);
}

// Finds a record by mode and returns it, or its attachment, in a new block; null means nothing was
// found or, with last_error set, a failure. A next or previous step starts from the current key
// while the position is valid and ignores the key passed in.
uint8_t* qb_locate_record(qb_file* f, int mode, const uint8_t* key, int reset, int attachmentMode,
                          int32_t* attachmentLength)
{
    if (attachmentLength)
        *attachmentLength = 0;
    if (reset)
        f->position_valid = 0;
    f->last_error = 0;
    // The current key names the current record while the position is valid;
    // within an open file its cached path usually still leads there.
    uint8_t from[50];
    const bool fromCurrent = f->position_valid && (mode == QB_FIND_NEXT || mode == QB_FIND_PREV);
    qb_copy_key(from, fromCurrent ? f->current_key : key, f->key_length);
    short access = qb_begin_access(f, 0);
    if (access < 0)
        return nullptr;
    uint8_t* found = nullptr;
    int16_t* path = f->path;
    short rc = -1;
    if (f->header.record_count == 0) {
        rc = -1;
    } else if (fromCurrent && access == 1 && pathStillHolds(f)) {
        // The key is read from the page so that the order test below compares with the record the
        // step really starts from.
        qb_copy_key(from, qb_record_key(f, qb_page_body(f, path[QB_PATH_DATA_SLOT]) + path[QB_PATH_RECORD]),
                    f->key_length);
        rc = 0;
    } else {
        rc = qb_find_path(f, from, path);
    }
    bool ok = rc >= 0;
    if (ok) {
        const bool exact = rc == 0;
        int slot = path[QB_PATH_DATA_SLOT];
        if (mode == QB_FIND_EXACT) {
            ok = exact;
        } else if (mode == QB_FIND_NEXT && exact) {
            // An inexact search already stands on the first larger key, which is the next record.
            // With 10, 20 and 30 stored, a step from 20 moves on to 30, while one from a missing
            // 25 is there already.
            path[QB_PATH_RECORD] = static_cast<int16_t>(path[QB_PATH_RECORD] + qb_stored_size(f, slot, path[QB_PATH_RECORD]));
            if (path[QB_PATH_RECORD] >= qb_page_used(f, slot))
                ok = qb_next_data_page(f, path) == 1;
        } else if (mode == QB_FIND_PREV) {
            // Exact or not, the wanted record stands just before the path. At the front of a page
            // the path is set to the used end of the previous page, and recordBefore() finds its
            // last record from there.
            if (path[QB_PATH_RECORD] == 0) {
                ok = qb_prev_data_page(f, path) == 1;
                if (ok)
                    path[QB_PATH_RECORD] = static_cast<int16_t>(qb_page_used(f, path[QB_PATH_DATA_SLOT]));
            }
            int before = ok ? recordBefore(f, path[QB_PATH_DATA_SLOT], path[QB_PATH_RECORD]) : -1;
            ok = before >= 0;
            path[QB_PATH_RECORD] = static_cast<int16_t>(before);
        }
        const uint8_t* record = ok ? qb_page_body(f, path[QB_PATH_DATA_SLOT]) + path[QB_PATH_RECORD] : nullptr;
        // The end record is no hit in any mode but QB_FIND_FIRST.
        if (ok && mode != QB_FIND_FIRST && qb_is_end_key(f, qb_record_key(f, record)))
            ok = false;
        // Keys out of order would let a walk go round for ever.
        if (ok && ((mode == QB_FIND_NEXT && qb_compare_keys(f, qb_record_key(f, record), from) <= 0) ||
                   (mode == QB_FIND_PREV && qb_compare_keys(f, qb_record_key(f, record), from) >= 0)))
            ok = qb_fail(f, QB_E_DAMAGED) == 0;
        if (ok)
            found = readRecord(f, path, attachmentMode, attachmentLength);
        if (found) {
            // The record pointer is still good here, because readRecord keeps this slot while it
            // reads a chain.
            qb_copy_key(f->current_key, qb_record_key(f, record), f->key_length);
            qb_copy_key(f->current_class, record + f->class_id_offset, f->class_id_length);
        }
    }
    if (access == 0)
        qb_end_access(f, false);
    // A failed search drops the position, so the next step starts from the key that its caller
    // passes.
    f->position_valid = found ? 1 : 0;
    return found;
}
