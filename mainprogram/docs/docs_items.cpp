// Dialog 170 and the item sets it offers.
#include "docs_items.h"

#include <memory>

#include "app_dialogs.h"
#include "database/cvelda.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "mlib_methods.h"
#include "psel_product.h"

namespace docs_items_detail {

// The dialog reads and writes the caller's own vectors through these pointers, which is valid
// because the dialog is modal and both outlive the call. The selection is read when the list is
// filled and written only on OK.
struct DialogState {
    const std::vector<docs_itemtype>* items;
    std::vector<int16_t>* selection;
};

// The value is what ends up in the selection. The number picks the text in the current language,
// and the English text goes along as the default.
struct ItemText {
    int16_t value;
    int number;
    const char* english;
};

// The text numbers do not follow the values: value 2 has text 9326, so neither can be computed
// from the other. These values (0 to 10) and the damper values (20 to 25) do not overlap, so a
// selection made for one kind ticks nothing in the other.
const ItemText kBeamItems[] = {
    {0, 9300, "Cooling design"},
    {1, 9301, "Heating design"},
    {2, 9326, "Heating changeover design"},
    {3, 9302, "Cooling dpt+Lp(A) diagram"},
    {4, 9303, "Heating dpt+Lp(A) diagram"},
    {5, 9304, "Cooling Lw table"},
    {6, 9305, "Heating Lw table"},
    {7, 9306, "Cooling attenuation table"},
    {8, 9307, "Heating attenuation table"},
    {9, 9308, "Cooling opening curve"},
    {10, 9309, "Heating opening curve"},
};

const ItemText kDamperItems[] = {
    {20, 9320, "dpt+Lp(A) diagram (Air borne sound)"},
    {21, 9321, "Lw table (Air borne sound)"},
    {22, 9322, "dpt+Lp(A) diagram (Exhaust)"},
    {23, 9323, "Lw table (Exhaust)"},
    {24, 9324, "dpt+Lp(A) diagram (Air radiated sound)"},
    {25, 9325, "Lw table (Air radiated sound)"},
};

// Paints a whole row each time, whatever the action asked for: white ground, a box at the left
// with a cross when the row is selected, then the text. The ground stays white for selected rows,
// so the cross is the only sign of selection.
void draw_item(const DRAWITEMSTRUCT& d)
{
    // An empty list box can still ask for drawing, with item -1, and there is no row to paint
    // then.
    if (d.itemID == static_cast<UINT>(-1))
        return;
    const RECT& r = d.rcItem;
    FillRect(d.hDC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The box is a square four pixels lower than the row: a row 20 high gives a side of 16,
    // starting 2 below the top, and the text begins 24 from the left.
    const int side = r.bottom - r.top - 4;
    HGDIOBJ pen = SelectObject(d.hDC, GetStockObject(BLACK_PEN));
    HGDIOBJ brush = SelectObject(d.hDC, GetStockObject(NULL_BRUSH));
    Rectangle(d.hDC, r.left, r.top + 2, r.left + side, r.top + 2 + side);
    if (d.itemState & ODS_SELECTED) {
        MoveToEx(d.hDC, r.left, r.top + 2, nullptr);
        LineTo(d.hDC, r.left + side - 1, r.top + 1 + side);
        MoveToEx(d.hDC, r.left + side - 1, r.top + 2, nullptr);
        LineTo(d.hDC, r.left, r.top + 1 + side);
    }
    // The device context belongs to the list box, so its former brush and pen go back. Stock
    // objects need no deleting.
    SelectObject(d.hDC, brush);
    SelectObject(d.hDC, pen);
    wchar_t text[256] = L"";
    // LB_GETTEXT takes no buffer size, so the length is asked first. Up to 255 characters fit with
    // the closing zero; a longer text is left out and the row shows only its box.
    if (SendMessageW(d.hwndItem, LB_GETTEXTLEN, d.itemID, 0) < 256)
        SendMessageW(d.hwndItem, LB_GETTEXT, d.itemID, reinterpret_cast<LPARAM>(text));
    HGDIOBJ font = SelectObject(d.hDC, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(d.hDC, TRANSPARENT);
    SetTextColor(d.hDC, RGB(0, 0, 0));
    RECT textRect = {r.left + side + 8, r.top, r.right, r.bottom};
    DrawTextW(d.hDC, text, -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(d.hDC, font);
}

// The state pointer is null until WM_INITDIALOG stores it, so a message handled earlier must not
// use it. Drawing does not need it.
INT_PTR CALLBACK items_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    DialogState* s = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dlg, DWLP_USER));
    HWND list = GetDlgItem(dlg, 250);
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        s = reinterpret_cast<DialogState*>(lp);
        wchar_t caption[200] = L"";
        SetWindowTextW(dlg, qlg_copy_wsz_def(caption, 3302, 200, "Tav - Build Document"));
        app_dlg_item_text(dlg, 120, 3306, "Select All");
        app_dlg_item_text(dlg, 121, 3308, "Unselect All");
        app_dlg_item_text(dlg, IDOK, 2001, "OK");
        app_dlg_item_text(dlg, IDCANCEL, 2002, "Cancel");
        for (const docs_itemtype& item : *s->items) {
            const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
            // The index that LB_ADDSTRING returned is used, not a counter, so value and tick reach
            // the right row even if the list sorts its texts.
            SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), item.value);
            for (int16_t v : *s->selection)
                if (v == item.value)
                    SendMessageW(list, LB_SETSEL, TRUE, at);
        }
        return TRUE;
    }
    case WM_DRAWITEM:
        if (wp == 250) {
            draw_item(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
        }
        break;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 120:
        case 121:
            // Index -1 addresses all rows at once; the comparison gives 1 for button 120 (select)
            // and 0 for button 121 (unselect).
            SendMessageW(list, LB_SETSEL, LOWORD(wp) == 120, -1);
            return TRUE;
        case IDOK: {
            std::vector<int16_t> chosen;
            const LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < n; ++i)
                if (SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                    chosen.push_back(static_cast<int16_t>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
            // With nothing ticked, OK is ignored and the dialog stays open, so a caller that gets
            // 0 has at least one value.
            if (chosen.empty())
                return TRUE;
            *s->selection = chosen;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: break;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// The table comes by reference so that its length is deduced. Texts are looked up on each call, so
// a list built after a language change has the new texts.
template <size_t N>
std::vector<docs_itemtype> items_of(const ItemText (&table)[N])
{
    std::vector<docs_itemtype> items;
    for (const ItemText& t : table) {
        wchar_t text[200] = L"";
        qlg_copy_wsz_def(text, t.number, 200, t.english);
        items.push_back({t.value, text});
    }
    return items;
}

} // namespace docs_items_detail

std::vector<docs_itemtype> docs_engview_items(int kind)
{
    namespace d = docs_items_detail;
    return kind == 1 ? d::items_of(d::kDamperItems) : d::items_of(d::kBeamItems);
}

// The list is emptied before anything can fail, so -1 leaves no items of an earlier product
// behind.
int docs_product_items(const char* productid, std::vector<docs_itemtype>& items)
{
    items.clear();
    if (zud_handle() < 0 || zud_openDOS() < 0)
        return -1;
    {
        // This inner block makes the database object go out of scope before zud_closeDOS runs.
        CVelda db(zud_handle());
        psel_tabtype tabs[PSEL_MAX_PRODUCT_TABS] = {};
        const int ntabs = psel_read_tabs(db, productid, tabs);
        bool methods = false;
        for (int i = 0; i < ntabs; ++i) {
            // The value is the tab's index, not its place in the list: if tabs 0 and 2 qualify and
            // tab 1 does not, the values are 0 and 2. Methods count from 100, so the third one is
            // 102.
            if (tabs[i].kind == PSEL_TAB_WEB || tabs[i].kind == PSEL_TAB_DIMENSIONED)
                items.push_back({static_cast<int16_t>(i), tabs[i].title[0]});
            methods = methods || tabs[i].kind == PSEL_TAB_METHODS;
        }
        if (methods) {
            auto list = std::make_unique<mlib_methodlisttype>();
            // The whole tab array is passed, so one call is enough even when several tabs are
            // method tabs.
            mlib_read_methods(db, tabs, ntabs, 1, list.get());
            for (int j = 0; j < list->count; ++j)
                items.push_back({static_cast<int16_t>(100 + j), list->entries[j].title});
        }
    }
    zud_closeDOS();
    return 0;
}

int docs_items_dialog(HWND owner, const std::vector<docs_itemtype>& items, std::vector<int16_t>& selection)
{
    docs_items_detail::DialogState state = {&items, &selection};
    const INT_PTR rc = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(170), owner,
                                       docs_items_detail::items_proc, reinterpret_cast<LPARAM>(&state));
    // Cancel and a dialog that could not be created (-1) both come back as -1.
    return rc == IDOK ? 0 : -1;
}

int docs_items_dialog_product(HWND owner, const char* productid, std::vector<int16_t>& selection)
{
    std::vector<docs_itemtype> items;
    docs_product_items(productid, items);
    return docs_items_dialog(owner, items, selection);
}

int docs_items_dialog_engview(HWND owner, int kind, std::vector<int16_t>& selection)
{
    // The temporary item list lives until this call returns, which is as long as the dialog points
    // to it.
    return docs_items_dialog(owner, docs_engview_items(kind), selection);
}
