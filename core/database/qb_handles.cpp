// The two handle tables (open data files, loaded dictionaries), the engine
// lock of the optional thread check, and releasing handles of ended threads.
#include <string.h>

#include <vector>

#include <windows.h>

#include "database/ddq_dictionary.h"
#include "database/qb_file.h"
#include "database/qb_journal.h"
#include "database/qb_pagepool.h"
#include "database/qb_runtime.h"

namespace {

// A growable array of record pointers; a null slot is free. Its shape (one
// heap array plus a count) is what lets the release shrink it in place.
struct HandleTable {
    void** slots = nullptr;
    int32_t count = 0;
};

HandleTable gFiles;
HandleTable gDictionaries;
bool gThreadCheck = false;
CRITICAL_SECTION gLock;

class EngineLock {
public:
    EngineLock() { qb_lock(); }
    ~EngineLock() { qb_unlock(); }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;
};

// Takes the lowest free slot, growing the table by one when none is free.
// Returns the index, or -8 / -2 (reported).
short takeSlot(HandleTable& table)
{
    for (int32_t i = 0; i < table.count; ++i)
        if (!table.slots[i])
            return static_cast<short>(i);
    if (table.count >= QB_MAX_HANDLES)
        return qb_report_error(QB_E_TOO_MANY, nullptr);
    void* grown = qb_realloc_mem(table.slots, static_cast<int>(sizeof(void*)) * (table.count + 1));
    if (!grown)
        return qb_report_error(QB_E_NOMEM, nullptr);
    table.slots = static_cast<void**>(grown);
    table.slots[table.count] = nullptr;
    return static_cast<short>(table.count++);
}

// Drops trailing free slots after a release.
void shrink(HandleTable& table)
{
    int32_t n = table.count;
    while (n > 0 && !table.slots[n - 1])
        --n;
    if (n == table.count)
        return;
    if (n == 0) {
        qb_free_mem(table.slots);
        table.slots = nullptr;
    } else if (void* smaller = qb_realloc_mem(table.slots, static_cast<int>(sizeof(void*)) * n)) {
        table.slots = static_cast<void**>(smaller);
    }
    table.count = n;
}

void* lookup(const HandleTable& table, short handle)
{
    if (handle < 0 || handle >= table.count)
        return nullptr;
    return table.slots[handle];
}

void freeDictionaryRecord(ddq_dictionary* d)
{
    qb_free_mem(d->usertypes);
    qb_free_mem(d->charsets);
    qb_free_mem(d->attributes);
    qb_free_mem(d->classes);
    qb_free_mem(d);
}

// Frees a file record and everything it holds; returns the dictionary it
// owned, or -1. The data file is closed without writing; a journal of an
// unfinished bracket stays for the next opener to roll back.
int freeFileRecord(qb_file* f)
{
    qb_free_mem(f->filter_items);
    if (f->creating_thread)
        CloseHandle(f->creating_thread);
    qb_journal_drop(f);
    qb_pool_drop(f);
    if (f->open && f->os_handle != INVALID_HANDLE_VALUE && f->os_handle)
        CloseHandle(f->os_handle);
    for (int i = 0; i < f->slot_count; ++i)
        qb_free_mem(f->slots[i].buffer);
    for (int32_t i = 0; i < f->memory_page_count; ++i)
        qb_free_mem(f->memory_pages[i]);
    qb_free_mem(f->memory_pages);
    int owned = f->owns_dictionary ? f->dictionary : -1;
    qb_free_mem(f);
    return owned;
}

// Releases a file slot; the caller holds the lock. Returns the owned dictionary or -1.
int releaseFileSlot(short handle)
{
    auto* f = static_cast<qb_file*>(lookup(gFiles, handle));
    if (!f)
        return -1;
    int owned = freeFileRecord(f);
    gFiles.slots[handle] = nullptr;
    shrink(gFiles);
    return owned;
}

} // namespace

void qb_lock()
{
    if (gThreadCheck)
        EnterCriticalSection(&gLock);
}

void qb_unlock()
{
    if (gThreadCheck)
        LeaveCriticalSection(&gLock);
}

bool qb_thread_check_on()
{
    return gThreadCheck;
}

void qbenablethreadcheck(void)
{
    if (gThreadCheck)
        return;
    InitializeCriticalSection(&gLock);
    gThreadCheck = true;
}

void qb_release_thread_lock(void)
{
    if (!gThreadCheck)
        return;
    gThreadCheck = false;
    DeleteCriticalSection(&gLock);
}

qb_file_handle qb_new_file_handle(qb_file** file, int cacheSlots)
{
    *file = nullptr;
    EngineLock lock;
    short handle = takeSlot(gFiles);
    if (handle < 0)
        return handle;
    int slots = cacheSlots > 0 ? cacheSlots : 1;
    auto* f = static_cast<qb_file*>(qb_alloc_mem(static_cast<int>(qb_file_record_size(slots))));
    if (!f)
        return qb_report_error(QB_E_NOMEM, nullptr);
    memset(f, 0, qb_file_record_size(slots));
    f->slot_count = static_cast<int16_t>(slots);
    if (gThreadCheck)
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &f->creating_thread, 0,
                        FALSE, DUPLICATE_SAME_ACCESS);
    gFiles.slots[handle] = f;
    *file = f;
    return handle;
}

ddq_handle qb_new_dictionary_handle(ddq_dictionary** dictionary)
{
    *dictionary = nullptr;
    EngineLock lock;
    short handle = takeSlot(gDictionaries);
    if (handle < 0)
        return handle;
    auto* d = static_cast<ddq_dictionary*>(qb_alloc_mem(sizeof(ddq_dictionary)));
    if (!d)
        return qb_report_error(QB_E_NOMEM, nullptr);
    memset(d, 0, sizeof *d);
    gDictionaries.slots[handle] = d;
    *dictionary = d;
    return handle;
}

qb_file* qb_file_from_handle_silent(qb_file_handle handle)
{
    EngineLock lock;
    return static_cast<qb_file*>(lookup(gFiles, handle));
}

qb_file* qb_file_from_handle(qb_file_handle handle)
{
    qb_file* f = qb_file_from_handle_silent(handle);
    if (!f)
        qb_report_error(QB_E_FILE_HANDLE, nullptr);
    return f;
}

ddq_dictionary* qb_dictionary_from_handle(ddq_handle handle)
{
    void* d;
    {
        EngineLock lock;
        d = lookup(gDictionaries, handle);
    }
    if (!d)
        qb_report_error(QB_E_DB_HANDLE, nullptr);
    return static_cast<ddq_dictionary*>(d);
}

void qb_release_file_handle(qb_file_handle handle)
{
    int owned;
    {
        EngineLock lock;
        owned = releaseFileSlot(handle);
    }
    if (owned >= 0)
        qb_release_dictionary_handle(static_cast<ddq_handle>(owned));
}

void qb_release_dictionary_handle(ddq_handle handle)
{
    EngineLock lock;
    auto* d = static_cast<ddq_dictionary*>(lookup(gDictionaries, handle));
    if (!d)
        return;
    freeDictionaryRecord(d);
    gDictionaries.slots[handle] = nullptr;
    shrink(gDictionaries);
}

int qb_file_table_size()
{
    EngineLock lock;
    return gFiles.count;
}

int qb_dictionary_table_size()
{
    EngineLock lock;
    return gDictionaries.count;
}

int qbgetnqb(void)
{
    EngineLock lock;
    int n = 0;
    for (int32_t i = 0; i < gFiles.count; ++i)
        n += gFiles.slots[i] != nullptr;
    return n;
}

// Also closes the data file and frees the buffers of each file it drops.
void qbcheckthreads(void)
{
    if (!gThreadCheck)
        return;
    std::vector<int> owned;
    {
        EngineLock lock;
        for (int32_t i = 0; i < gFiles.count; ++i) {
            auto* f = static_cast<qb_file*>(gFiles.slots[i]);
            DWORD code = 0;
            if (f && f->creating_thread && GetExitCodeThread(f->creating_thread, &code) && code != STILL_ACTIVE) {
                int dict = releaseFileSlot(static_cast<short>(i));
                if (dict >= 0)
                    owned.push_back(dict);
            }
        }
    }
    for (int dict : owned)
        qb_release_dictionary_handle(static_cast<ddq_handle>(dict));
}
