/*
 * Keeps the list of products of a selected group and shows it in an owner-drawn list box. A fill
 * reads each product's texts from the database, sorts the rows and appends them to an array in a
 * shared object, whose lock guards that array against the picture worker. The other functions here
 * take copies out under the same lock. The selected index lives in the state beside the array and
 * counts in the same order, so the rows, the list box and the index must change together.
 * psel_init has to run before a fill, and the worker is stopped before the rows are freed.
 */
#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "app_layout.h"
#include "app_mainwnd.h"
#include "database/cvelda.h"
#include "groups/qpcg_group.h"
#include "language/qlg_database.h"
#include "psel_catalog.h"
#include "psel_product.h"
#include "psel_state.h"

psel_sharedlist::psel_sharedlist() : currentworker(0)
{
    InitializeCriticalSection(&lock);
    gwarray_init(&items, sizeof(psel_listitemtype));
}

psel_sharedlist::~psel_sharedlist()
{
    // The items own a picture and a picture file that the array, set up with just an element size,
    // knows nothing of, so they are freed one by one before its storage goes.
    for (int32_t i = 0; i < items.count; ++i)
        psel_item_free(static_cast<psel_listitemtype*>(items.items)[i]);
    gwarray_release(&items);
    DeleteCriticalSection(&lock);
}

psel_statetype& psel_state()
{
    static psel_statetype state;
    return state;
}

void psel_item_free(psel_listitemtype& item)
{
    // The picture goes before its file, because a picture that still holds the file open would
    // make the deletion fail. Clearing both fields lets a second call on the same item do nothing.
    delete item.picture;
    item.picture = nullptr;
    if (item.picturefile[0])
        DeleteFileW(item.picturefile);
    item.picturefile[0] = L'\0';
}

namespace psel_list_detail {

// The stop waits this long for a worker in a download; a worker that
// takes longer finds itself stopped and cleans up after itself.
const DWORD kClearWaitMs = 3000;

void copy_wide(wchar_t* out, size_t size, const wchar_t* text)
{
    // wcsncpy writes no terminator when the text fills the space, so the last place is set by
    // hand: size 36 keeps up to 35 characters. The size counts characters, not bytes.
    wcsncpy(out, text, size - 1);
    out[size - 1] = L'\0';
}

bool read_item(CVelda& db, const char* productid, psel_listitemtype* item)
{
    if (!db.fetchEqualRec("D", productid))
        return false;
    std::memset(item, 0, sizeof *item);
    std::snprintf(item->productid, sizeof item->productid, "%s", productid);
    wchar_t text[600] = L"";
    if (db.getWsz(1501, text, sizeof text, -1)) {
        copy_wide(item->name, 36, text);
    } else {
        // A product without a name of its own is listed under its identifier, and the flag records
        // that the name is a substitute.
        item->noownname = 1;
        MultiByteToWideChar(CP_ACP, 0, item->productid, -1, item->name, 36);
    }
    char code[600] = "";
    if (db.getSz(1504, code, sizeof code))
        std::snprintf(item->code, sizeof item->code, "%s", code);
    text[0] = L'\0';
    if (db.getWsz(1535, text, sizeof text, -1))
        copy_wide(item->description, 81, text);
    return true;
}

} // namespace psel_list_detail

void psel_init()
{
    psel_statetype& s = psel_state();
    s = psel_statetype();
    s.shared = std::make_shared<psel_sharedlist>();
}

void psel_release()
{
    psel_statetype& s = psel_state();
    // The order matters: the view closes, the worker gets up to ten seconds to stop, and the rows
    // delete their picture files. RemoveDirectoryW at the end succeeds on an empty folder alone.
    psel_view_close();
    if (s.shared) {
        psel_stop_worker(10000);
        psel_list_clear(1);
    }
    s = psel_statetype();
    RemoveDirectoryW(psel_picture_folder());
}

void psel_list_clear(int clearGroup)
{
    psel_statetype& s = psel_state();
    if (!s.shared)
        return;
    // The worker is stopped before the lock is taken, since waiting while holding the lock could
    // block a worker that needs it to finish.
    psel_stop_worker(psel_list_detail::kClearWaitMs);
    {
        psel_listlock lock(*s.shared);
        gwarray& items = s.shared->items;
        for (int32_t i = 0; i < items.count; ++i)
            psel_item_free(static_cast<psel_listitemtype*>(items.items)[i]);
        gwarray_reset(&items);
    }
    if (s.list)
        SendMessageW(s.list, LB_RESETCONTENT, 0, 0);
    s.selected = -1;
    if (clearGroup)
        s.group = 0;
}

int psel_list_fill(int32_t group, const char* selectProduct)
{
    namespace d = psel_list_detail;
    psel_statetype& s = psel_state();
    psel_list_clear(0);
    if (!s.shared || zud_handle() < 0 || zud_openDOS() < 0)
        return -1;
    std::vector<psel_listitemtype> rows;
    qpcgtype g;
    qpcg_init(&g);
    if (qpcga_find(&psel_catalog().groups, group, &g) >= 0) {
        CVelda db(zud_handle());
        for (int32_t i = 0; i < g.products.count; ++i) {
            char id[100] = "";
            gwszarray_get(&g.products, i, id, sizeof id);
            psel_listitemtype item;
            if (d::read_item(db, id, &item))
                rows.push_back(item);
        }
    }
    // The database reader has already gone out of scope here, ahead of zud_closeDOS.
    qpcg_release(&g);
    zud_closeDOS();
    // Sorting comes before storing, so an index into rows is also the index into the shared array.
    // Names compare without regard to case, and equal names keep their order in the group.
    std::stable_sort(rows.begin(), rows.end(), [](const psel_listitemtype& a, const psel_listitemtype& b) {
        return _wcsicmp(a.name, b.name) < 0;
    });
    int found = -1;
    {
        psel_listlock lock(*s.shared);
        for (const psel_listitemtype& item : rows)
            gwarray_append(&s.shared->items, &item);
    }
    // A null selectProduct skips the search. The result is then -1, the same value as for a
    // product not found or a database that did not open.
    for (size_t i = 0; selectProduct && i < rows.size() && found < 0; ++i)
        if (_stricmp(rows[i].productid, selectProduct) == 0)
            found = static_cast<int>(i);
    return found;
}

int psel_list_count()
{
    psel_statetype& s = psel_state();
    if (!s.shared)
        return 0;
    psel_listlock lock(*s.shared);
    return s.shared->items.count;
}

int psel_list_get(int index, psel_listitemtype* out, bool* hasPicture)
{
    psel_statetype& s = psel_state();
    if (!s.shared)
        return -1;
    psel_listlock lock(*s.shared);
    if (gwarray_get(&s.shared->items, index, out) != 0)
        return -1;
    if (hasPicture)
        *hasPicture = out->picture != nullptr;
    // The caller gets a copy without the picture pointer, because the list keeps ownership and may
    // delete the picture once the lock is released. hasPicture carries the one fact that is
    // otherwise lost.
    out->picture = nullptr;
    return 0;
}

void psel_list_show(HWND owner)
{
    psel_statetype& s = psel_state();
    if (!s.list) {
        app_layout(owner);
        const app_layouttype& l = app_layout_record();
        // The style leaves out LBS_SORT, so list box positions match the item indexes used by
        // s.selected.
        s.list = CreateWindowExW(0, L"LISTBOX", L"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                     LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL,
                                 l.list.x, l.list.y, l.list.cx, l.list.cy, owner,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(PSEL_LIST_ID)), GetModuleHandleW(nullptr),
                                 nullptr);
        SendMessageW(s.list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    }
    SendMessageW(s.list, LB_RESETCONTENT, 0, 0);
    const int n = psel_list_count();
    for (int i = 0; i < n; ++i) {
        psel_listitemtype item;
        if (psel_list_get(i, &item, nullptr) == 0)
            SendMessageW(s.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.name));
    }
    if (s.selected < 0 && n > 0)
        s.selected = 0;
    SendMessageW(s.list, LB_SETCURSEL, static_cast<WPARAM>(s.selected), 0);
    InvalidateRect(s.list, nullptr, TRUE);
}

void psel_list_notify(HWND, int code)
{
    psel_statetype& s = psel_state();
    if (code != LBN_SELCHANGE)
        return;
    // LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected; that is also the state's
    // own value for no selection.
    s.selected = s.list ? static_cast<int16_t>(SendMessageW(s.list, LB_GETCURSEL, 0, 0)) : -1;
    psel_next_product_fresh();
}

int psel_step_product(int direction, char* productid)
{
    psel_statetype& s = psel_state();
    const int next = s.selected + direction;
    if (s.selected < 0 || next < 0 || next >= psel_list_count())
        return -1;
    psel_listitemtype item;
    psel_list_get(next, &item, nullptr);
    s.selected = static_cast<int16_t>(next);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so psel_list_notify does not run and the index is
    // stored by hand above.
    if (s.list)
        SendMessageW(s.list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
    std::strcpy(productid, item.productid);
    return 0;
}

int psel_neighbour_product(int direction, char* productid, char* code)
{
    psel_statetype& s = psel_state();
    psel_listitemtype item;
    // Looks at the neighbour without moving the selection, unlike psel_step_product.
    if (s.selected < 0 || psel_list_get(s.selected + direction, &item, nullptr) != 0)
        return -1;
    std::strcpy(productid, item.productid);
    std::strcpy(code, item.code);
    return 0;
}

int psel_product_tab_enabled(int16_t tab)
{
    const psel_statetype& s = psel_state();
    // With three products and index 2 selected, tabs 4 and 5 are enabled and tab 6 is not, as 2 <
    // 3 - 1 fails. With nothing selected, the index is -1 and all three are disabled.
    switch (tab) {
    case 4: return s.selected > 0 ? 1 : 0;
    case 5: return s.selected >= 0 ? 1 : 0;
    case 6: return s.selected >= 0 && s.selected < psel_list_count() - 1 ? 1 : 0;
    default: return 1;
    }
}

int32_t psel_get_selected_group()
{
    return psel_state().group;
}

int psel_get_selected_index()
{
    return psel_state().selected;
}
