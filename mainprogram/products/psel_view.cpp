// The search view's windows: the group tree, the list or the group page in
// its place, and the Find button.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app_language.h"
#include "app_layout.h"
#include "app_mainwnd.h"
#include "app_provisional.h"
#include "docs_source.h"
#include "downloads/qa_netsettings.h"
#include "groups/qpcg_group.h"
#include "language/qlg_texts.h"
#include "psel_catalog.h"
#include "psel_product.h"
#include "psel_state.h"
#include "webwnd.h"

namespace psel_view_detail {

// Creates, fills, moves and destroys the search view's windows, which are recorded in the shared
// psel_state. Filling the tree selects an item, and the selection comes back as a notice:
// psel_tree_notify hands the group number to psel_group_selected, which fills the product list,
// starts the picture worker and shows either the list or, for a group without products, its page.
// The two take turns in the same place, and grouppage tells which one has it. A null tree means
// that there is no view.
HWND make_child(HWND owner, const wchar_t* cls, const wchar_t* text, DWORD style, const app_recttype& r, int id)
{
    // For a child window the menu argument carries the control id.
    HWND w = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.x, r.y, r.cx, r.cy, owner,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return w;
}

// Inserts the groups whose parent is the given one as its last children,
// each with its own children after it.
void insert_children(HWND tree, HTREEITEM parentItem, int32_t parent)
{
    psel_statetype& s = psel_state();
    const gwarray& groups = psel_catalog().groups;
    // The groups may stand in any order, since each call scans the whole array for the children of
    // its parent.
    for (int32_t i = 0; i < groups.count; ++i) {
        const qpcgtype& g = static_cast<const qpcgtype*>(groups.items)[i];
        if (g.parent != parent)
            continue;
        TVINSERTSTRUCTW ins = {};
        ins.hParent = parentItem;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
        // The name in the user's language wins and the plain name stands in when it is empty. The
        // tree copies the text, so the cast does not lead to a write.
        ins.item.pszText = const_cast<wchar_t*>(g.name_lng[0] ? g.name_lng : g.name);
        ins.item.cChildren = qpcga_has_subgroups(&groups, g.number) ? 1 : 0;
        // psel_tree_notify reads this number back to learn which group was selected.
        ins.item.lParam = g.number;
        HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
        // A parent is inserted before its children, so the first item made is the topmost one.
        if (!s.firstitem)
            s.firstitem = item;
        if (g.number == s.group)
            s.selecteditem = item;
        // The parent links have to form a tree below 0; the recursion ends at groups that are
        // nobody's parent.
        insert_children(tree, item, g.number);
    }
}

} // namespace psel_view_detail

void psel_view_create(HWND owner)
{
    namespace d = psel_view_detail;
    psel_statetype& s = psel_state();
    s.owner = owner;
    if (s.tree)
        return;
    app_layout(owner);
    const app_layouttype& l = app_layout_record();
    s.tree = d::make_child(owner, WC_TREEVIEWW, L"",
                           WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, l.tree,
                           PSEL_TREE_ID);
    wchar_t find[100] = L"";
    qlg_copy_wsz_def(find, 1528, 100, "Find product...");
    s.find = d::make_child(owner, L"BUTTON", find, BS_PUSHBUTTON, l.find, PSEL_FIND_ID);
    // This needs s.tree to be set, as it returns at once without a tree.
    psel_tree_fill();
}

void psel_view_close()
{
    psel_statetype& s = psel_state();
    for (HWND* w : {&s.tree, &s.list, &s.find}) {
        if (*w)
            DestroyWindow(*w);
        *w = nullptr;
    }
    if (s.grouppage)
        webwnd_close();
    // s.group is not reset, so the next psel_view_create selects the same group again.
    s.grouppage = false;
    s.selecteditem = nullptr;
    s.firstitem = nullptr;
}

bool psel_view_exists()
{
    return psel_state().tree != nullptr;
}

void psel_place_windows(HWND owner)
{
    psel_statetype& s = psel_state();
    if (!s.tree)
        return;
    app_layout(owner);
    const app_layouttype& l = app_layout_record();
    MoveWindow(s.tree, l.tree.x, l.tree.y, l.tree.cx, l.tree.cy, TRUE);
    // There is no list while the group page has its place.
    if (s.list)
        MoveWindow(s.list, l.list.x, l.list.y, l.list.cx, l.list.cy, TRUE);
    MoveWindow(s.find, l.find.x, l.find.y, l.find.cx, l.find.cy, TRUE);
}

void psel_tree_fill()
{
    psel_statetype& s = psel_state();
    if (!s.tree)
        return;
    // The items go first, so that their selection notices find no group.
    HWND tree = s.tree;
    // While this is null, psel_tree_notify returns at once.
    s.tree = nullptr;
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    s.tree = tree;
    if (s.list)
        SendMessageW(s.list, LB_RESETCONTENT, 0, 0);
    // The deleted items' handles are no longer valid; insert_children sets both anew.
    s.selecteditem = nullptr;
    s.firstitem = nullptr;
    if (psel_catalog().groups.count == 0)
        return;
    psel_view_detail::insert_children(tree, TVI_ROOT, 0);
    // A group that is no longer in the catalogue leaves selecteditem null, and the first item is
    // taken instead.
    HTREEITEM select = s.selecteditem ? s.selecteditem : s.firstitem;
    // The tree sends its selection notice before this call returns, so the state must be complete
    // by now.
    if (select)
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(select));
}

void psel_tree_notify(HWND owner, LPARAM notice)
{
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(notice);
    if (hdr->code != TVN_SELCHANGEDW || !psel_state().tree)
        return;
    const NMTREEVIEWW* tv = reinterpret_cast<const NMTREEVIEWW*>(notice);
    // The new item is null when the selection was only cleared.
    if (tv->itemNew.hItem)
        psel_group_selected(owner, static_cast<int32_t>(tv->itemNew.lParam));
}

void psel_group_selected(HWND owner, int32_t group)
{
    psel_statetype& s = psel_state();
    qpcgtype g;
    qpcg_init(&g);
    const bool found = qpcga_find(&psel_catalog().groups, group, &g) >= 0;
    // Read before the release below, which ends the use of g.
    const bool hasProducts = g.products.count > 0;
    qpcg_release(&g);
    if (!found)
        return;
    // Coming back to the same group keeps its product selected.
    char keep[sizeof(psel_listitemtype::productid)] = "";
    psel_listitemtype item;
    // This has to come before s.group and the list change, because it compares with the old group
    // and reads the old list's row.
    if (group == s.group && s.selected >= 0 && psel_list_get(s.selected, &item, nullptr) == 0)
        std::strcpy(keep, item.productid);
    s.group = group;
    s.selected = static_cast<int16_t>(psel_list_fill(group, keep[0] ? keep : nullptr));
    // The worker reads the rows of the shared list, so it starts only after the fill.
    psel_start_thumbnails(owner);
    if (hasProducts) {
        if (s.grouppage)
            webwnd_close();
        s.grouppage = false;
        psel_list_show(owner);
    } else {
        psel_show_group_page(owner);
    }
    app_invalidate_product_tabs();
}

void psel_show_group_page(HWND owner)
{
    psel_statetype& s = psel_state();
    char id[16];
    // Pads the number with zeros to five digits: group 42 gives 00042. Longer numbers are not cut,
    // and 16 characters hold any 32-bit number.
    std::snprintf(id, sizeof id, "%5.5ld", static_cast<long>(s.group));
    app_layout(owner);
    const app_layouttype& l = app_layout_record();
    // From one group without products to the next the web window stays, and only its address
    // changes.
    if (!s.grouppage) {
        if (s.list)
            DestroyWindow(s.list);
        // A null list also makes psel_item_ready ignore rows still reported by the worker.
        s.list = nullptr;
        webwnd_create(owner, l.list.x, l.list.y, l.list.cx, l.list.cy);
        s.grouppage = true;
    }
    char page[PSEL_ADDRESS_SIZE] = "";
    if (qa_is_net_offline()) {
        char name[100];
        std::snprintf(name, sizeof name, "%s_1_%s.html", id, app_language_state().marketcode);
        psel_offline_page(name, page);
    } else {
        docs_group_page_url(id, page);
    }
    webwnd_open_url(page);
}
