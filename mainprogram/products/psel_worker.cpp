// The picture worker of the product list: one thread per fill that fetches
// the rows' pictures in order and stores each while it is still the current
// worker, then posts "row ready" to the main window.
#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>

#include <atomic>
#include <cwchar>
#include <memory>
#include <string>

#include "app_util.h"
#include "psel_state.h"

namespace psel_worker_detail {

// Loads the list's pictures on a thread of its own and has each finished row repainted. The list's
// currentworker, read and written under the list's lock, decides who may store:
// psel_start_thumbnails sets it to the new thread's id, psel_stop_worker to 0, and a thread that
// no longer finds its own id there ends.
std::atomic<int> g_running{0};

struct WorkerArgs {
    // Shared ownership keeps the list alive for a thread that outlasts the wait in
    // psel_stop_worker.
    std::shared_ptr<psel_sharedlist> list;
    HWND notify;
};

DWORD WINAPI psel_thumbnail_thread(void* param)
{
    std::unique_ptr<WorkerArgs> args(static_cast<WorkerArgs*>(param));
    psel_sharedlist& list = *args->list;
    const DWORD self = GetCurrentThreadId();
    for (int32_t i = 0;; ++i) {
        psel_listitemtype item;
        {
            psel_listlock lock(list);
            if (list.currentworker != self || i >= list.items.count)
                break;
            gwarray_get(&list.items, i, &item);
        }
        std::wstring file;
        // Loaded without the lock, so a slow download does not block others who need the list.
        Gdiplus::Bitmap* picture = psel_load_thumbnail(item.productid, &file);
        if (!picture)
            continue;
        item.picture = picture;
        wcsncpy(item.picturefile, file.c_str(), MAX_PATH - 1);
        // wcsncpy writes no terminator when the name fills the space it is given.
        item.picturefile[MAX_PATH - 1] = L'\0';
        bool stored = false;
        {
            psel_listlock lock(list);
            if (list.currentworker == self) {
                gwarray_set(&list.items, i, &item);
                stored = true;
            }
        }
        if (!stored) {
            // The list did not take this picture, so it is still the thread's to free.
            psel_item_free(item);
            break;
        }
        // Posted, not sent: the window's thread may be waiting in psel_stop_worker and could not
        // answer.
        if (args->notify)
            PostMessageW(args->notify, PSEL_ITEM_READY, static_cast<WPARAM>(i), static_cast<LPARAM>(self));
    }
    // The list is let go before the count drops, so a count of 0 means no worker still holds one.
    args.reset();
    --g_running;
    return 0;
}

} // namespace psel_worker_detail

void psel_stop_worker(DWORD waitMs)
{
    psel_statetype& s = psel_state();
    if (s.shared) {
        psel_listlock lock(*s.shared);
        // No thread has the id 0, so no worker can store from here on. The lock ends with this
        // block, before the wait, because the worker needs it to notice.
        s.shared->currentworker = 0;
    }
    if (s.worker) {
        WaitForSingleObject(s.worker, waitMs);
        // After a timeout the thread runs on without this handle and ends at its next check.
        CloseHandle(s.worker);
    }
    s.worker = nullptr;
    s.workerid = 0;
}

int psel_start_thumbnails(HWND owner)
{
    namespace d = psel_worker_detail;
    psel_statetype& s = psel_state();
    if (!s.shared || psel_list_count() == 0)
        return 0;
    auto* args = new d::WorkerArgs{s.shared, owner};
    // Counted before the thread exists, so its own decrement cannot come first.
    ++d::g_running;
    // Made suspended so that its identity is the current one before it runs.
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, d::psel_thumbnail_thread, args, CREATE_SUSPENDED, &id);
    if (!thread) {
        --d::g_running;
        // No thread took the arguments over, so they are freed here.
        delete args;
        app_msgbox(owner, 1950, "Can't create thread for picture download!");
        return -1;
    }
    s.worker = thread;
    s.workerid = id;
    {
        psel_listlock lock(*s.shared);
        s.shared->currentworker = id;
    }
    ResumeThread(thread);
    return 0;
}

void psel_item_ready(WPARAM row, LPARAM worker)
{
    psel_statetype& s = psel_state();
    if (!s.list || !s.shared)
        return;
    {
        psel_listlock lock(*s.shared);
        // A message may still be queued from an earlier worker, whose row numbers belong to an
        // older fill.
        if (s.shared->currentworker != static_cast<DWORD>(worker))
            return;
    }
    RECT r;
    if (SendMessageW(s.list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r)) != LB_ERR)
        InvalidateRect(s.list, &r, TRUE);
}

int psel_workers_running()
{
    return psel_worker_detail::g_running;
}
