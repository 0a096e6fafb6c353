// Internal interface of Velda data files: the open-file record, the page-0
// header, creating and opening files, the access bracket, the page cache,
// page allocation, chains and the user-type table of page 0.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <windows.h>

#include "database/ddq_dictionary.h"
#include "database/qb_open.h"
#include "database/qb_runtime.h"

// File versions: 103 is written, 101 and 102 are still read.
constexpr int16_t QB_FILE_VERSION = 103;
// Page number that ends a chain or the free list.
constexpr uint16_t QB_NO_PAGE = 0xFFFF;
// Highest page count a file may reach: page numbers are 16-bit and 0xFFFF is taken.
constexpr uint32_t QB_MAX_PAGES = 0xFFFF;
// Page types (byte 0 of every page but page 0).
enum : uint8_t { QB_PAGE_INDEX = 1, QB_PAGE_DATA = 2, QB_PAGE_FREE = 3, QB_PAGE_CHAIN = 4 };
constexpr int QB_PAGE_HEAD = 3;   // type byte and a u16
constexpr int QB_CHAIN_HEAD = 5;  // page head and the u16 next page
// Byte offsets in page 0 beyond the 30-byte header.
constexpr int QB_HDR_CLASS_ID_LENGTH = 50;
constexpr int QB_HDR_OBJECT_ID_LENGTH = 52;
constexpr int QB_HDR_USERTYPE_COUNT = 54;
constexpr int QB_HDR_USERTYPES = 56;
// Smallest page size the engine accepts in a file: page 0 must hold its fields.
constexpr int QB_MIN_PAGE_SIZE = 64;

#pragma pack(push, 1)
// Offsets 0 to 29 of page 0.
struct qb_file_header {
    int16_t version;
    uint16_t reserved1;
    uint32_t user_version;
    uint16_t reserved2;
    uint16_t page_size;
    int16_t key_offset;      // offset of the key in a record
    int16_t key_length;      // K, or -4 for long object IDs
    uint16_t page_count;
    uint16_t root_page;
    uint16_t free_head;      // QB_NO_PAGE: empty free list
    uint32_t record_count;
    uint32_t update_version;
};
#pragma pack(pop)
static_assert(sizeof(qb_file_header) == 30, "page-0 header is 30 bytes");
static_assert(offsetof(qb_file_header, page_size) == 10, "page size at 10");
static_assert(offsetof(qb_file_header, page_count) == 16, "page count at 16");
static_assert(offsetof(qb_file_header, free_head) == 20, "free list at 20");
static_assert(offsetof(qb_file_header, update_version) == 26, "update version at 26");

struct qb_journal;
struct qb_pagepool;

// One page-cache slot.
struct qb_cache_slot {
    uint8_t dirty;
    uint16_t page;           // 0: empty
    uint8_t* buffer;         // page_size bytes
};

// An open data file. Allocated with slot_count trailing cache slots.
struct qb_file {
    qb_file_header header;
    HANDLE os_handle;             // valid while open
    wchar_t file_name[QB_MAX_PATH + 1];  // "VIRTUAL" when memory-held
    int16_t key_length;           // K
    uint16_t key_kind;            // 1 or 2
    int16_t class_id_offset;      // 2
    int16_t class_id_length;
    int16_t object_id_offset;     // 2 + class ID length
    int16_t object_id_length;
    uint32_t expected_user_version;  // 0: no check
    uint16_t owns_dictionary;
    uint16_t dictionary;
    int16_t last_error;
    int16_t slot_count;           // S
    int16_t first_data_slot;      // 3
    int16_t index_cursor;         // next victim among slots 1..2
    int16_t data_cursor;          // next victim among slots 3..S-1
    int16_t entry_size;           // E = K + 2
    int16_t capacity;             // C = P - 3
    uint8_t open;
    uint8_t header_dirty;         // header offsets 16..25 not yet written
    uint8_t usertypes_dirty;
    int16_t attribute_cursor;
    uint16_t open_mode;           // 1 updating, 0 reading
    int16_t path[5];              // position of the last search
    uint8_t position_valid;
    int8_t share_count;
    HANDLE creating_thread;       // only while the thread check is on
    uint8_t current_key[50];
    uint8_t current_class[4];
    void* filter_items;
    int16_t filter_count;
    uint16_t memory_held;
    uint8_t** memory_pages;
    int32_t memory_page_count;
    uint16_t buffer_size;         // page size the slot buffers have
    qb_journal* journal;          // owned; rollback journal state while open for updating
    qb_pagepool* pool;            // owned; pages given up by the slots while a disk file is open
    qb_cache_slot slots[];        // slot_count entries (flexible array member)
};

// Bytes of a file record with n cache slots.
inline size_t qb_file_record_size(int nSlots)
{
    return offsetof(qb_file, slots) + sizeof(qb_cache_slot) * static_cast<size_t>(nSlots);
}
// Cache slots for a requested cache size.
VELDA_INTERNAL int qb_cache_slot_count(int requested);

// Sets up a file record from dictionary parameters; null name: memory-held.
// Returns the handle, or -5, -6, -2, -8.
VELDA_INTERNAL qb_file_handle qb_setup_file(ddq_handle dictionary, const wchar_t* fileName, uint16_t pageSize,
                                            int16_t keyType, uint16_t keyKind, uint16_t classIdLength,
                                            uint16_t objectIdLength, int requestedCache, uint32_t userVersion,
                                            bool ownsDictionary);
// Creates (or empties) the data file: 4 pages, empty tree. 0, -1, -2.
VELDA_INTERNAL short qb_create_datafile(qb_file* f);
// Opens the file and reads page 0 and the root page (mode 1: updating).
// 0, or -16, -3, -12, -20, -2, -1.
VELDA_INTERNAL short qb_read_file_header(qb_file* f, int mode);
// 1 already open (or memory-held), 0 opened now, negative failure.
VELDA_INTERNAL short qb_begin_access(qb_file* f, int mode);
VELDA_INTERNAL void qb_end_access(qb_file* f, bool flush);
VELDA_INTERNAL short qb_flush_file(qb_file* f);
VELDA_INTERNAL short qb_close_file(qb_file* f);
// Closes (with a flush), frees the buffers and memory pages, releases the handle.
VELDA_INTERNAL void qb_release_file(qb_file_handle handle);

// Reads or writes n bytes at a byte offset of the open file (not of a
// memory-held one); the bytes moved, or -1 when the file is not open or the
// seek or the transfer failed. A write first puts the old images of the
// pages it touches into the rollback journal (-1 when that fails).
VELDA_INTERNAL int32_t qb_read_at(qb_file* f, int64_t offset, void* dest, DWORD n);
VELDA_INTERNAL int32_t qb_write_at(qb_file* f, int64_t offset, const void* data, DWORD n);
// Reads or writes one whole page of the file (or memory page), with no cache;
// skipped while an error is pending. Failures set the last error.
VELDA_INTERNAL short qb_read_page_raw(qb_file* f, uint16_t page, uint8_t* buffer);
VELDA_INTERNAL short qb_write_page_raw(qb_file* f, uint16_t page, const uint8_t* buffer);
// True for a page number that lies inside the file (1 .. page count - 1).
inline bool qb_page_in_file(const qb_file* f, uint32_t page)
{
    return page >= 1 && page < f->header.page_count;
}
// Sets the last error and returns it.
inline short qb_fail(qb_file* f, short code)
{
    f->last_error = code;
    return code;
}

// Slot holding a data/chain page (slots 3..S-1) or level-2 index page (1..2),
// never evicting keepSlot; a negative code on failure.
VELDA_INTERNAL short qb_data_page_slot(qb_file* f, uint16_t page, int keepSlot);
VELDA_INTERNAL short qb_index_page_slot(qb_file* f, uint16_t page, int keepSlot);
// Checks a cached page's type and used count; 0, or -20 (last error set).
VELDA_INTERNAL short qb_check_page(qb_file* f, int slot, uint8_t type);
// Marks a slot changed.
inline void qb_mark_dirty(qb_file* f, int slot) { f->slots[slot].dirty = 1; }
// Writes a slot back now (when dirty and no error is pending).
VELDA_INTERNAL void qb_write_slot(qb_file* f, int slot);
// A data slot to be filled with a page that is overwritten whole (no read):
// the slot that holds it already, or a victim written back first.
VELDA_INTERNAL short qb_claim_data_slot(qb_file* f, uint16_t page, int keepSlot);

// Page number of a page to use: from the free list or appended. -1, -2, -9.
VELDA_INTERNAL int32_t qb_alloc_page(qb_file* f);
// Puts the slot's page on the free list; the slot becomes empty.
VELDA_INTERNAL void qb_free_page(qb_file* f, int slot);

// Chains of type-4 pages holding consecutive data.
VELDA_INTERNAL int32_t qb_write_chain(qb_file* f, uint16_t oldFirst, const uint8_t* data, int32_t length,
                                      int keepSlot);
VELDA_INTERNAL short qb_read_chain(qb_file* f, uint16_t first, uint8_t* dest, int32_t maxLength, int keepSlot,
                                   int32_t* readLength);
VELDA_INTERNAL void qb_free_chain(qb_file* f, uint16_t first, int keepSlot);

// User-type table in page 0. qb_put_usertype_table lays out its count and as
// many of the dictionary's user types as the page holds at dest (room for
// page size - QB_HDR_USERTYPE_COUNT bytes); returns the bytes laid out.
VELDA_INTERNAL int qb_put_usertype_table(const qb_file* f, uint8_t* dest);
VELDA_INTERNAL short qb_write_usertype_table(qb_file* f);
VELDA_INTERNAL short qb_read_usertype_table(qb_file* f, ddq_usertype* dest, int maxEntries);
