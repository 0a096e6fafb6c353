// The search view's state shared by its files: the list with its lock (kept
// alive by every worker that still holds it), the selection and the view's
// windows.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "gwarray.h"
#include "psel_search.h"

// The product list and its lock. A worker holds the object too, so a worker
// that outlives the wait for it still finds the lock and the list.
struct psel_sharedlist {
    CRITICAL_SECTION lock;
    gwarray items;         // psel_listitemtype
    DWORD currentworker;   // the worker that may store; 0 none
    psel_sharedlist();
    ~psel_sharedlist();
    psel_sharedlist(const psel_sharedlist&) = delete;
    psel_sharedlist& operator=(const psel_sharedlist&) = delete;
};

// Holds the list's lock for a scope.
class psel_listlock {
public:
    explicit psel_listlock(psel_sharedlist& list) : list_(list) { EnterCriticalSection(&list_.lock); }
    ~psel_listlock() { LeaveCriticalSection(&list_.lock); }
    psel_listlock(const psel_listlock&) = delete;
    psel_listlock& operator=(const psel_listlock&) = delete;

private:
    psel_sharedlist& list_;
};

struct psel_statetype {
    int32_t group = 0;        // 0 none
    int16_t selected = -1;    // -1 none
    HWND owner = nullptr;
    HWND tree = nullptr;
    HWND list = nullptr;
    HWND find = nullptr;
    bool grouppage = false;
    HANDLE worker = nullptr;
    DWORD workerid = 0;
    HTREEITEM selecteditem = nullptr;
    HTREEITEM firstitem = nullptr;
    std::shared_ptr<psel_sharedlist> shared;
    std::wstring searchtext;
};

psel_statetype& psel_state();

// Frees an item's picture and deletes its file.
void psel_item_free(psel_listitemtype& item);
// Stops the current worker and waits for it (at most waitMs).
void psel_stop_worker(DWORD waitMs);
// The picture of a product (offline from the offline pictures, online
// downloaded into the private folder): the picture or null; file gets the
// downloaded file, empty when none was kept.
Gdiplus::Bitmap* psel_load_thumbnail(const char* productid, std::wstring* file);
// The first line of a row: its name, and for a page without its own name
// " - " and the catalogue's name when the catalogue knows the product.
std::wstring psel_row_text(const psel_listitemtype& item);
// A picture read whole into memory (so its file can go at once); null when
// it is no readable image or has no width.
Gdiplus::Bitmap* psel_picture_from_file(const std::wstring& path);
