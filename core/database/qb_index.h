// Internal interface of the record index of a data file: keys, the search of
// the three levels, locating, storing and removing records, and the checker.
#pragma once

#include <string.h>

#include "database/qb_record.h"

// Path values (file record `path`).
enum { QB_PATH_ROOT = 0, QB_PATH_L2_SLOT, QB_PATH_L2, QB_PATH_DATA_SLOT, QB_PATH_RECORD };

// Search modes and attachment modes of qb_locate_record.
enum { QB_FIND_EXACT = 0, QB_FIND_AT_OR_AFTER, QB_FIND_FIRST, QB_FIND_NEXT, QB_FIND_PREV };
enum { QB_ATT_NONE = 0, QB_ATT_LENGTH, QB_ATT_DATA };

// Key of a record kept in the index; K bytes from the record's key offset.
inline const uint8_t* qb_record_key(const qb_file* f, const uint8_t* record)
{
    return record + (f->key_kind == 1 ? 2 : 2 + f->class_id_length);
}
// Every search and step tests keys, so text keys go eight bytes at a time,
// read as little-endian words (byte-swapped where their order counts).
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "keys are read as little-endian words");
// Copies N bytes when n holds that many, and steps on.
template <int N>
inline void qb_copy_part(uint8_t*& to, const uint8_t*& from, int& n)
{
    if (n < N)
        return;
    memcpy(to, from, N);
    to += N;
    from += N;
    n -= N;
}
// Copies a key or class id (at most 50 bytes). Every step of a walk copies
// several; fixed-size moves (no loop, which the compiler would turn back
// into a call) cost a fraction of a call of the runtime's memcpy.
inline void qb_copy_key(uint8_t* to, const uint8_t* from, int n)
{
    qb_copy_part<32>(to, from, n);
    qb_copy_part<16>(to, from, n);
    qb_copy_part<8>(to, from, n);
    qb_copy_part<4>(to, from, n);
    qb_copy_part<2>(to, from, n);
    qb_copy_part<1>(to, from, n);
}
// Copies a record of a walk (every step hands one out): up to 256 bytes in
// 16-byte moves, the last one ending at the record's end; a call of the
// runtime's memcpy costs more than such a copy. Longer ones by memcpy.
inline void qb_copy_record(uint8_t* to, const uint8_t* from, int n)
{
    if (n < 16 || n > 256) {
        memcpy(to, from, static_cast<size_t>(n));
        return;
    }
    const int last = n - 16;
    for (int at = 0; at < last; at += 16)
        __builtin_memcpy(to + at, from + at, 16);
    __builtin_memcpy(to + last, from + last, 16);
}
// True for the all-0xFF key of the end record, which no stored record may take.
inline bool qb_is_end_key(const qb_file* f, const uint8_t* key)
{
    int n = f->key_length;
    for (; n >= 8; key += 8, n -= 8) {
        uint64_t x;
        memcpy(&x, key, 8);
        if (x != ~uint64_t{0})
            return false;
    }
    for (; n > 0; ++key, --n)
        if (*key != 0xFF)
            return false;
    return true;
}
VELDA_INTERNAL void qb_make_key(const qb_file* f, uint8_t* key, const char* classId, const char* objectId);
// Negative, zero or positive as a sorts before, with or after b: text keys
// as unsigned bytes, long keys as unsigned 32-bit numbers.
inline int qb_compare_keys(const qb_file* f, const uint8_t* a, const uint8_t* b)
{
    if (f->header.key_length == -4) {
        uint32_t x = qb_get_u32(a), y = qb_get_u32(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    int n = f->key_length;
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        uint64_t x, y;
        memcpy(&x, a, 8);
        memcpy(&y, b, 8);
        if (x != y)
            return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
    }
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b)
            return *a < *b ? -1 : 1;
    return 0;
}
// 0 exact, 1 greater entry found, -20 bad child page.
VELDA_INTERNAL short qb_search_page(qb_file* f, const uint8_t* key, int slot, int* entryOffset, uint16_t* child);
// 0 the key exists, 1 the record at the path has a greater key, negative failure.
VELDA_INTERNAL short qb_find_path(qb_file* f, const uint8_t* key, int16_t* path);
// A new block holding the record (or its attachment in mode 2), or null.
VELDA_INTERNAL uint8_t* qb_locate_record(qb_file* f, int mode, const uint8_t* key, int reset, int attachmentMode,
                                         int32_t* attachmentLength);
// Stores (replaces or inserts) a record; attachment length above 0: new
// attachment, 0: keep, below 0: remove. 0 or a failure code.
VELDA_INTERNAL short qb_store_record(qb_file* f, const qb_record* record, const uint8_t* attachment,
                                     int32_t attachmentLength);
// 0 removed, 1 no such record, or a failure code.
VELDA_INTERNAL short qb_remove_record(qb_file* f, const char* classId, const char* objectId);
VELDA_INTERNAL void qb_split_data_page(qb_file* f, int rootOffset, int l2Slot, int l2Offset, int dataSlot);

// Data page helpers shared by the index files.
inline uint8_t* qb_page_body(qb_file* f, int slot) { return f->slots[slot].buffer + QB_PAGE_HEAD; }
inline int qb_page_used(const qb_file* f, int slot) { return qb_get_u16(f->slots[slot].buffer + 1); }
inline void qb_set_page_used(qb_file* f, int slot, int used)
{
    qb_put_u16(f->slots[slot].buffer + 1, static_cast<uint16_t>(used));
}
// Child page of the index entry at offset of an index page (its key comes first).
inline uint16_t qb_entry_child(const qb_file* f, int slot, int offset)
{
    return qb_get_u16(f->slots[slot].buffer + QB_PAGE_HEAD + offset + f->key_length);
}
// Stored size of the record at offset of a data page; 0 when impossible.
inline int qb_stored_size(const qb_file* f, int slot, int offset)
{
    const uint8_t* p = f->slots[slot].buffer;
    const int used = qb_get_u16(p + 1);
    if (offset + 2 > used)
        return 0;
    const int length = static_cast<int16_t>(qb_get_u16(p + QB_PAGE_HEAD + offset));
    const int h = qb_header_length(f);
    const int size = length < 0 ? -length : length;
    const bool ok = length < 0 ? size >= h + 4 : size >= h;
    return ok && offset + size <= used ? size : 0;
}
// Key of the last record of a data page.
VELDA_INTERNAL const uint8_t* qb_last_record_key(qb_file* f, int slot);
// Moves the path to the next / previous data page: 1 moved, 0 none, negative failure.
VELDA_INTERNAL short qb_next_data_page(qb_file* f, int16_t* path);
VELDA_INTERNAL short qb_prev_data_page(qb_file* f, int16_t* path);
