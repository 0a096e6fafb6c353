// Data files: setting up the open-file record from dictionary parameters,
// creating a file, opening it and checking its header, the access bracket
// around each operation, flushing and closing.
#include <string.h>
#include <wchar.h>

#include <vector>

#include "database/qb_file.h"
#include "database/qb_journal.h"
#include "database/qb_pagepool.h"

namespace {

// Sets up the open-file record, creates data files and brackets the work on them. qb_setup_file
// derives the key layout and allocates the cache without touching the disk; qb_read_file_header
// then opens the file, undoes a leftover journal, checks the header and starts the page pool and,
// for updates, the journal. Operations run between qb_begin_access and qb_end_access, which open
// and close the file only if no bracket is open yet. A flush saves old page images before it
// writes pages, header and user types, and commits last. Memory-held databases keep their pages in
// an array and skip file and journal.
constexpr int kMinCache = 2;
constexpr int kMaxCache = 20;
constexpr int kFixedSlots = 3;   // root and two level-2 index pages
// The capacity is kept in an int16_t. 32768 itself would not fit, but less the page head, which is
// at least three bytes, it does.
constexpr int kMaxPageSize = 32768;
constexpr int kMaxKey = 50;
constexpr int kMemoryPagesAtStart = 4;  // a power of two, see qb_alloc_page

bool allocateBuffers(qb_file* f, uint16_t pageSize)
{
    for (int i = 0; i < f->slot_count; ++i) {
        qb_free_mem(f->slots[i].buffer);
        // Page number and dirty flag go along with the old buffer, so whatever was cached is
        // forgotten; changed pages must have been flushed before.
        f->slots[i] = {};
        f->slots[i].buffer = static_cast<uint8_t*>(qb_alloc_mem(pageSize));
        if (!f->slots[i].buffer)
            return false;
        memset(f->slots[i].buffer, 0, pageSize);
    }
    f->buffer_size = pageSize;
    return true;
}

void freeMemoryPages(qb_file* f)
{
    for (int32_t i = 0; i < f->memory_page_count; ++i)
        qb_free_mem(f->memory_pages[i]);
    qb_free_mem(f->memory_pages);
    f->memory_pages = nullptr;
    f->memory_page_count = 0;
}

void closeHandle(qb_file* f)
{
    // Nothing is written here. Callers flush or roll back first, and changes still in the cache do
    // not reach the file.
    qb_journal_drop(f);
    qb_pool_drop(f);
    if (f->open)
        CloseHandle(f->os_handle);
    f->os_handle = INVALID_HANDLE_VALUE;
    f->open = 0;
}

// Index page with one entry {all-0xFF key, child}.
void buildIndexPage(const qb_file* f, uint8_t* p, uint16_t child)
{
    memset(p, 0, f->header.page_size);
    p[0] = QB_PAGE_INDEX;
    // The used length is that of one entry: a key of 6 bytes gives 8, six bytes of 0xFF and two
    // for the child's page number.
    qb_put_u16(p + 1, static_cast<uint16_t>(f->entry_size));
    memset(p + QB_PAGE_HEAD, 0xFF, static_cast<size_t>(f->key_length));
    qb_put_u16(p + QB_PAGE_HEAD + f->key_length, child);
}

// Data page holding only the end record (all-0xFF key).
void buildEndPage(const qb_file* f, uint8_t* p)
{
    // The record is two length bytes and both ids. Ids of 2 and 4 bytes give 8, which is both the
    // record's length and the used length of the page.
    int h = 2 + f->class_id_length + f->object_id_length;
    memset(p, 0, f->header.page_size);
    p[0] = QB_PAGE_DATA;
    qb_put_u16(p + 1, static_cast<uint16_t>(h));
    uint8_t* record = p + QB_PAGE_HEAD;
    qb_put_u16(record, static_cast<uint16_t>(h));
    memset(record + 2, 0xFF, static_cast<size_t>(h - 2));
    // In kind 2 the class id is not part of the key, so only the object id carries the 0xFF end
    // mark.
    if (f->key_kind == 2)
        memset(record + f->class_id_offset, 0, static_cast<size_t>(f->class_id_length));
}

// Page 0 as written: the header, the key lengths and the user-type table.
std::vector<uint8_t> headerPage(const qb_file* f)
{
    std::vector<uint8_t> page(f->header.page_size, 0);
    // The structure is copied byte for byte here and read back the same way, so its field order
    // and sizes are the file format.
    memcpy(page.data(), &f->header, sizeof f->header);
    qb_put_u16(page.data() + QB_HDR_CLASS_ID_LENGTH, static_cast<uint16_t>(f->class_id_length));
    qb_put_u16(page.data() + QB_HDR_OBJECT_ID_LENGTH, static_cast<uint16_t>(f->object_id_length));
    qb_put_usertype_table(f, page.data() + QB_HDR_USERTYPE_COUNT);
    return page;
}

short writeHeader(qb_file* f)
{
    if (f->last_error || !f->header_dirty || f->memory_held)
        return f->last_error;
    // Only the fields from page_count up to, but not including, update_version are written. Moving
    // a field of qb_file_header across these bounds changes what a flush saves.
    constexpr size_t from = offsetof(qb_file_header, page_count);
    constexpr int32_t n = offsetof(qb_file_header, update_version) - from;
    if (qb_write_at(f, from, reinterpret_cast<const uint8_t*>(&f->header) + from, n) != n)
        return qb_fail(f, QB_E_IO);
    f->header_dirty = 0;
    return 0;
}

// Checks the header of a file just read; 0, or the code to fail with. A file
// shorter than its page count is not refused: the pages it has stay readable.
short checkHeader(qb_file* f)
{
    const qb_file_header& h = f->header;
    if (h.version > QB_FILE_VERSION || h.version < 101)
        return qb_report_error(QB_E_NOT_VELDA, f->file_name);
    // An expected version of 0 accepts a file of any user version.
    if (f->expected_user_version && f->expected_user_version != h.user_version)
        return qb_report_error(QB_E_USER_VERSION, f->file_name);
    // A stored length of -4 marks long ids, whose keys take 4 bytes.
    int key = h.key_length == -4 ? 4 : h.key_length;
    // Four pages are the least a file has: header, root, second index page and the page with the
    // end record. A page must also have room for one index entry, which is the key and a two-byte
    // page number.
    bool sane = h.page_size >= QB_MIN_PAGE_SIZE && h.page_size <= kMaxPageSize && key == f->key_length &&
                key + 2 <= h.page_size - QB_PAGE_HEAD && h.page_count >= 4 && h.page_count <= QB_MAX_PAGES &&
                h.root_page >= 1 && h.root_page < h.page_count;
    return sane ? 0 : qb_report_error(QB_E_DAMAGED, f->file_name);
}

// A journal beside the data file was left by a writer that died within a
// bracket: the file is rolled back under the update lock before anything of it
// is read. A reader takes the update lock for this and then its own again.
short recoverJournal(qb_file* f, HANDLE* h, int mode)
{
    if (!qb_journal_exists(f->file_name))
        return 0;
    // An update handle already holds the lock needed for the rollback, so it is used as it is.
    if (mode == 1)
        return qb_journal_recover(*h, f->file_name);
    const int tries = qb_get_retry_policy().data_tries;
    CloseHandle(*h);
    *h = qb_open_file_retry(f->file_name, true, tries);
    // On failure *h is left as INVALID_HANDLE_VALUE, and the caller has to test it before closing.
    if (*h == INVALID_HANDLE_VALUE)
        return QB_E_LOCKED;
    short rc = qb_journal_recover(*h, f->file_name);
    CloseHandle(*h);
    *h = rc < 0 ? INVALID_HANDLE_VALUE : qb_open_file_retry(f->file_name, false, tries);
    return rc < 0 ? rc : *h == INVALID_HANDLE_VALUE ? short{QB_E_LOCKED} : short{0};
}

} // namespace

int qb_cache_slot_count(int requested)
{
    // A request of 2 gives 4 data slots and 7 in all; 0 gives 2 and 5; 30 is cut to 20 and gives
    // 23.
    int n = requested + 2;
    n = n < kMinCache ? kMinCache : n > kMaxCache ? kMaxCache : n;
    return n + kFixedSlots;
}

qb_file_handle qb_setup_file(ddq_handle dictionary, const wchar_t* fileName, uint16_t pageSize, int16_t keyType,
                             uint16_t keyKind, uint16_t classIdLength, uint16_t objectIdLength, int requestedCache,
                             uint32_t userVersion, bool ownsDictionary)
{
    qb_file* f = nullptr;
    qb_file_handle handle = qb_new_file_handle(&f, qb_cache_slot_count(requestedCache));
    if (handle < 0)
        return handle;
    f->os_handle = INVALID_HANDLE_VALUE;
    f->header.user_version = userVersion;
    f->expected_user_version = userVersion;
    f->open_mode = 1;
    if (fileName && wcslen(fileName) > static_cast<size_t>(QB_MAX_PATH)) {
        qb_report_error(QB_E_FILENAME, fileName);
        qb_release_file_handle(handle);
        return QB_E_FILENAME;
    }
    // Long ids settle the layout whatever else was passed: the object id takes 4 bytes and the key
    // is the object id alone.
    bool longIds = keyType == -4;
    if (longIds)
        objectIdLength = 4;
    uint16_t kind = longIds ? 2 : keyKind == 2 ? 2 : 1;
    // With a class id of 2 bytes and an object id of 4, the key has 6 bytes in kind 1 and 4 in
    // kind 2.
    int key = kind == 1 ? classIdLength + objectIdLength : objectIdLength;
    // The key must fit the layout and its index entry and end record a page.
    bool fits = classIdLength + objectIdLength <= kMaxKey && classIdLength <= 4 && (keyType >= 0 || longIds) &&
                pageSize >= QB_MIN_PAGE_SIZE && pageSize <= kMaxPageSize && objectIdLength > 0;
    if (!fits) {
        qb_report_error(QB_E_RECORD_ID, fileName);
        qb_release_file_handle(handle);
        return QB_E_RECORD_ID;
    }
    if (fileName) {
        wcscpy(f->file_name, fileName);
    } else {
        // The name only fills the field; memory_held is what keeps later calls away from the disk.
        wcscpy(f->file_name, L"VIRTUAL");
        f->memory_held = 1;
    }
    f->key_kind = kind;
    f->class_id_offset = 2;
    f->class_id_length = static_cast<int16_t>(classIdLength);
    f->object_id_offset = static_cast<int16_t>(2 + classIdLength);
    f->object_id_length = static_cast<int16_t>(objectIdLength);
    f->key_length = static_cast<int16_t>(key);
    f->entry_size = static_cast<int16_t>(key + 2);
    f->capacity = static_cast<int16_t>(pageSize - QB_PAGE_HEAD);
    f->header.page_size = pageSize;
    f->header.key_offset = static_cast<int16_t>(kind == 1 ? 2 : 2 + classIdLength);
    f->header.key_length = static_cast<int16_t>(longIds ? -4 : key);
    // Slots 0 to 2 stay reserved for index pages, so data pages cannot push the root out of the
    // cache.
    f->first_data_slot = kFixedSlots;
    if (!allocateBuffers(f, pageSize)) {
        qb_report_error(QB_E_NOMEM, nullptr);
        qb_release_file_handle(handle);
        return QB_E_NOMEM;
    }
    // Ownership is set after the last step that can fail, so on an error the dictionary still
    // belongs to the caller.
    f->owns_dictionary = ownsDictionary ? 1 : 0;
    f->dictionary = static_cast<uint16_t>(dictionary);
    return handle;
}

short qb_create_datafile(qb_file* f)
{
    f->last_error = 0;
    if (f->open)
        qb_close_file(f);
    // Cleared again because closing the former file may have failed, and that error must not spoil
    // the new file.
    f->last_error = 0;
    f->header.version = QB_FILE_VERSION;
    f->header.user_version = f->expected_user_version;
    f->header.reserved1 = f->header.reserved2 = 0;
    f->header.page_count = 4;
    f->header.root_page = 1;
    f->header.free_head = QB_NO_PAGE;
    f->header.record_count = 0;
    f->header.update_version = 0;
    f->header_dirty = 0;
    f->usertypes_dirty = 0;
    f->position_valid = 0;

    for (int i = 0; i < f->slot_count; ++i)
        f->slots[i].page = f->slots[i].dirty = 0;
    const int data = f->first_data_slot;
    // The smallest tree is a chain: root page 1 points to index page 2, and that to data page 3,
    // which holds the end record.
    buildIndexPage(f, f->slots[0].buffer, 2);
    buildIndexPage(f, f->slots[1].buffer, 3);
    buildEndPage(f, f->slots[data].buffer);
    f->slots[0].page = 1;
    f->slots[1].page = 2;
    f->slots[data].page = 3;
    // Both cursors are set past the slots just filled; with a single data slot the cursor has to
    // stay on it.
    f->index_cursor = 2;
    f->data_cursor = static_cast<int16_t>(data + 1 < f->slot_count ? data + 1 : data);

    if (f->memory_held) {
        // Pages of an earlier creation under this handle are freed first, as the array is about to
        // be replaced.
        freeMemoryPages(f);
        f->memory_pages = static_cast<uint8_t**>(qb_alloc_mem(sizeof(uint8_t*) * kMemoryPagesAtStart));
        if (!f->memory_pages)
            return qb_fail(f, qb_report_error(QB_E_NOMEM, nullptr));
        memset(f->memory_pages, 0, sizeof(uint8_t*) * kMemoryPagesAtStart);
        for (int i = 0; i < kMemoryPagesAtStart; ++i) {
            f->memory_pages[i] = static_cast<uint8_t*>(qb_alloc_mem(f->header.page_size));
            if (!f->memory_pages[i])
                return qb_fail(f, qb_report_error(QB_E_NOMEM, nullptr));
            memset(f->memory_pages[i], 0, f->header.page_size);
            // The count grows with each page, so after a failed allocation freeMemoryPages frees
            // exactly the pages that exist.
            f->memory_page_count = i + 1;
        }
        memcpy(f->memory_pages[1], f->slots[0].buffer, f->header.page_size);
        memcpy(f->memory_pages[2], f->slots[1].buffer, f->header.page_size);
        memcpy(f->memory_pages[3], f->slots[data].buffer, f->header.page_size);
        return 0;
    }

    // A journal left beside an earlier file of this name must not roll the new one back.
    DeleteFileW(qb_journal_name(f->file_name).c_str());
    DeleteFileW(f->file_name);
    // Share mode 0 keeps every other process out until the four pages are written and the file is
    // closed.
    f->os_handle = CreateFileW(f->file_name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f->os_handle == INVALID_HANDLE_VALUE) {
        qb_report_error(QB_E_IO, f->file_name);
        return qb_fail(f, QB_E_IO);
    }
    f->open = 1;
    std::vector<uint8_t> page0 = headerPage(f);
    qb_write_page_raw(f, 0, page0.data());
    qb_write_page_raw(f, 1, f->slots[0].buffer);
    qb_write_page_raw(f, 2, f->slots[1].buffer);
    qb_write_page_raw(f, 3, f->slots[data].buffer);
    bool closed = CloseHandle(f->os_handle) != 0;
    f->os_handle = INVALID_HANDLE_VALUE;
    f->open = 0;
    // The results of the raw writes are not tested one by one; an error among them shows in
    // last_error here. The file is left closed, and the next operation opens it with the usual
    // checks.
    if (f->last_error || !closed) {
        qb_report_error(QB_E_IO, f->file_name);
        return qb_fail(f, QB_E_IO);
    }
    return 0;
}

short qb_read_file_header(qb_file* f, int mode)
{
    // The current position is dropped on every opening, for memory-held databases too.
    f->position_valid = 0;
    if (f->memory_held)
        return 0;
    // Reopening ends the bracket in progress, and in update mode that flushes its changes.
    if (f->open)
        qb_close_file(f);
    f->last_error = 0;
    f->open_mode = static_cast<uint16_t>(mode);
    HANDLE h = qb_open_file_retry(f->file_name, mode == 1, qb_get_retry_policy().data_tries);
    if (h == INVALID_HANDLE_VALUE)
        return qb_fail(f, QB_E_LOCKED);
    short rc = recoverJournal(f, &h, mode);
    if (rc < 0) {
        // A failed recovery may already have closed the handle.
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        return qb_fail(f, rc);
    }
    f->os_handle = h;
    f->open = 1;

    uint8_t raw[sizeof(qb_file_header)] = {};
    int32_t got = qb_read_at(f, 0, raw, sizeof raw);
    if (got < 0)
        rc = QB_E_IO;
    else if (got != sizeof raw)
        rc = qb_report_error(QB_E_DAMAGED, f->file_name);
    if (rc == 0) {
        memcpy(&f->header, raw, sizeof raw);
        rc = checkHeader(f);
    }
    // The page size in the file counts, not the one from the dictionary, so the buffers are
    // replaced when the two differ.
    if (rc == 0 && f->header.page_size != f->buffer_size && !allocateBuffers(f, f->header.page_size))
        rc = qb_report_error(QB_E_NOMEM, nullptr);
    if (rc == 0) {
        f->capacity = static_cast<int16_t>(f->header.page_size - QB_PAGE_HEAD);
        f->header_dirty = 0;
        // Pages cached in an earlier bracket may have been changed by another process since, so
        // all slots are emptied.
        for (int i = 0; i < f->slot_count; ++i)
            f->slots[i].page = f->slots[i].dirty = 0;
        if (qb_read_page_raw(f, f->header.root_page, f->slots[0].buffer) == 0) {
            // The slot gets its page number only after a good read, so a failed one leaves it
            // marked empty.
            f->slots[0].page = f->header.root_page;
            qb_check_page(f, 0, QB_PAGE_INDEX);
        }
        rc = f->last_error;
    }
    if (rc == 0)
        rc = qb_pool_start(f);
    if (rc == 0 && mode == 1)
        rc = qb_journal_start(f);
    if (rc < 0) {
        // The handle is closed without a flush, since nothing has been changed yet.
        closeHandle(f);
        return qb_fail(f, rc);
    }
    f->index_cursor = 1;
    f->data_cursor = f->first_data_slot;
    return 0;
}

short qb_begin_access(qb_file* f, int mode)
{
    // Returns 1 when the caller joins a bracket that is already open and 0 when the file was
    // opened here. Only after 0 may the caller end the access, or it would close the file under
    // the outer bracket.
    if (f->memory_held || f->open) {
        if (mode == 1 && f->open_mode == 0)
            return qb_fail(f, QB_E_READ_ONLY);
        return 1;
    }
    short rc = qb_read_file_header(f, mode);
    return rc < 0 ? rc : 0;
}

void qb_end_access(qb_file* f, bool flush)
{
    if (f->memory_held || !f->open)
        return;
    if (flush) {
        // The result of the close is not returned; callers who need it look at last_error
        // afterwards.
        qb_close_file(f);
        return;
    }
    // An operation that failed leaves the file as its bracket found it.
    qb_journal_rollback(f);
    closeHandle(f);
}

short qb_flush_file(qb_file* f)
{
    f->last_error = 0;
    if (f->memory_held)
        return 0;
    if (!f->open)
        return qb_fail(f, QB_E_NOT_OPEN);
    if (f->open_mode == 0)
        return QB_E_READ_ONLY;
    // The old images of every page written below go to the journal together,
    // so that one flush of the journal comes before the first write.
    std::vector<uint16_t> pages;
    for (int i = 0; i < f->slot_count; ++i)
        if (f->slots[i].dirty)
            pages.push_back(f->slots[i].page);
    qb_pool_changed_pages(f, &pages);
    // Header fields and user-type table share page 0, so one old image covers both.
    if (f->header_dirty || f->usertypes_dirty)
        pages.push_back(0);
    qb_journal_protect_pages(f, pages.data(), pages.size());
    qb_pool_write(f, true);
    writeHeader(f);
    if (f->usertypes_dirty && f->last_error == 0)
        qb_write_usertype_table(f);
    // Commit comes last and only when every write succeeded; otherwise the journal still holds the
    // old images with which qb_close_file rolls back.
    if (f->last_error == 0)
        qb_journal_commit(f);
    return f->last_error;
}

short qb_close_file(qb_file* f)
{
    if (f->memory_held || !f->open)
        return 0;
    // A read bracket has nothing to write, so it skips the flush, which would refuse it as
    // read-only.
    short rc = f->open_mode == 1 ? qb_flush_file(f) : 0;
    // A bracket whose writes did not all arrive is undone as a whole.
    if (rc < 0)
        qb_journal_rollback(f);
    closeHandle(f);
    return rc;
}

void qb_release_file(qb_file_handle handle)
{
    qb_file* f = qb_file_from_handle_silent(handle);
    if (!f)
        return;
    // The file is closed while its record still exists, because flushing needs the cache and the
    // file name in it.
    qb_close_file(f);
    qb_release_file_handle(handle);
}
