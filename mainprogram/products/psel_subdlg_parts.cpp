/*
 * Fills, draws and reads back the controls of a configuration dialog: the extended parameter
 * lines, the accessory list and the colour box. Position i in the accessory list stands for value
 * i of the accessory parameter and for the flags accselected[i] and accavailable[i], so the list
 * must not be sorted. Filling copies the selection flags into the list, and taking copies them
 * back into the configuration. Colour items carry pointers into the catalogue's colour array,
 * which must stay in place while the box is in use. The box has to be filled before the colour
 * rule can select an entry, and finishing checks the choice before it hands over the code.
 */
#include "psel_subdlg_parts.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "app_util.h"
#include "formula/qfncparams.h"
#include "parameters/qpcpar.h"
#include "product/qpcp_text.h"
#include "psel_catalog.h"
#include "psel_subdlg.h"
#include "tables/duv_colors.h"

namespace psel_subdlg_parts_detail {

const qpcpartype* params_of(const qpcexetype* c)
{
    return static_cast<const qpcpartype*>(c->product.params.items);
}

// The accessory parameter's values, or null without one.
const qpcpartype* accessory_param(const qpcexetype* c)
{
    for (int32_t i = 0; i < c->product.params.count; ++i)
        if (params_of(c)[i].parclass == QPC_CLASS_ACCESSORY)
            return &params_of(c)[i];
    return nullptr;
}

} // namespace psel_subdlg_parts_detail

void psel_extended_labels(HWND dlg, const qpcexetype* c, int labelFirst, int paramFirst, int count)
{
    int n = 0;
    for (int j = 0; j < c->nextended && n < count; ++j) {
        const qpcpartype& p = psel_subdlg_parts_detail::params_of(c)[c->nbase + j];
        if (p.name[0] == 'Z')
            continue;
        SetDlgItemTextW(dlg, labelFirst + n, duv_lngtext(p.language, p.english));
        psel_show_param_line(dlg, labelFirst + n, paramFirst + n, true);
        ++n;
    }
    // Lines left over are emptied, disabled and hidden, so nothing of a product with more
    // parameters stays visible or usable.
    for (int i = n; i < count; ++i) {
        SetDlgItemTextW(dlg, labelFirst + i, L"");
        EnableWindow(GetDlgItem(dlg, paramFirst + i), FALSE);
        psel_show_param_line(dlg, labelFirst + i, paramFirst + i, false);
    }
}

void psel_show_param_line(HWND dlg, int label, int param, bool shown)
{
    // SW_SHOWNA shows a control without activating it.
    for (int id : {label, param})
        ShowWindow(GetDlgItem(dlg, id), shown ? SW_SHOWNA : SW_HIDE);
}

void psel_accessory_list_fill(HWND dlg, int id, const qpcexetype* c)
{
    const qpcpartype* acc = psel_subdlg_parts_detail::accessory_param(c);
    // Without an accessory parameter the list is left as it is.
    if (!acc)
        return;
    const qpcparvaluetype* values = static_cast<const qpcparvaluetype*>(acc->values.items);
    for (int32_t v = 0; v < acc->values.count && v < QPC_MAX_ACCESSORIES; ++v) {
        SendDlgItemMessageW(dlg, id, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(duv_lngtext(values[v].language, values[v].english)));
        // Position v is right only if the list was empty before the fill, since the items are
        // appended and the list isn't cleared here.
        SendDlgItemMessageW(dlg, id, LB_SETSEL, c->accselected[v] ? TRUE : FALSE, v);
    }
}

// Only takes selections away: an accessory that becomes available again is not selected anew. The
// configuration itself changes when the list is taken back.
void psel_accessory_list_drop_unavailable(HWND dlg, int id, const qpcexetype* c)
{
    const LRESULT n = SendDlgItemMessageW(dlg, id, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n && i < QPC_MAX_ACCESSORIES; ++i)
        if (!c->accavailable[i] && SendDlgItemMessageW(dlg, id, LB_GETSEL, i, 0) > 0)
            SendDlgItemMessageW(dlg, id, LB_SETSEL, FALSE, i);
}

void psel_accessory_list_take(HWND dlg, int id, qpcexetype* c)
{
    const LRESULT n = SendDlgItemMessageW(dlg, id, LB_GETCOUNT, 0, 0);
    // LB_GETSEL returns a negative value on error, which counts as not selected. Flags beyond the
    // list's last item keep their values.
    for (LRESULT i = 0; i < n && i < QPC_MAX_ACCESSORIES; ++i)
        c->accselected[i] = SendDlgItemMessageW(dlg, id, LB_GETSEL, i, 0) > 0 ? 1 : 0;
}

void psel_accessory_list_draw(const DRAWITEMSTRUCT* di, const qpcexetype* c)
{
    // An empty list that gets the focus asks for drawing with item number -1, for which there is
    // no row.
    if (di->itemID == static_cast<UINT>(-1))
        return;
    // The range is tested before the flag is read, so an item past the limit is drawn grey instead
    // of reading beyond the array.
    const bool available = di->itemID < QPC_MAX_ACCESSORIES && c->accavailable[di->itemID];
    const COLORREF ink = available ? RGB(0, 0, 0) : RGB(128, 128, 128);
    RECT r = di->rcItem;
    FillRect(di->hDC, &r, GetSysColorBrush(COLOR_WINDOW));
    // The check box is a square 2 pixels inside the row's top and bottom: a row 20 high gives a
    // box of 16.
    const int size = r.bottom - r.top - 4;
    RECT box = {r.left + 2, r.top + 2, r.left + 2 + size, r.top + 2 + size};
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ oldPen = SelectObject(di->hDC, pen);
    HGDIOBJ oldBrush = SelectObject(di->hDC, GetStockObject(NULL_BRUSH));
    Rectangle(di->hDC, box.left, box.top, box.right, box.bottom);
    if (di->itemState & ODS_SELECTED) {
        MoveToEx(di->hDC, box.left + 2, box.top + 2, nullptr);
        LineTo(di->hDC, box.right - 2, box.bottom - 2);
        // LineTo leaves out its end point, hence the uneven offsets. In a box of 16 both diagonals
        // cover the columns 2 to 13.
        MoveToEx(di->hDC, box.right - 3, box.top + 2, nullptr);
        LineTo(di->hDC, box.left + 1, box.bottom - 2);
    }
    SelectObject(di->hDC, oldBrush);
    SelectObject(di->hDC, oldPen);
    // The pen can be deleted only after the old one is back in the device context.
    DeleteObject(pen);
    wchar_t text[200] = L"";
    // The buffer holds 199 characters and the terminator; a longer text is not fetched and the row
    // shows only its box.
    if (SendMessageW(di->hwndItem, LB_GETTEXTLEN, di->itemID, 0) < 200)
        SendMessageW(di->hwndItem, LB_GETTEXT, di->itemID, reinterpret_cast<LPARAM>(text));
    SetBkMode(di->hDC, TRANSPARENT);
    SetTextColor(di->hDC, ink);
    RECT t = r;
    t.left = box.right + 4;
    DrawTextW(di->hDC, text, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (di->itemState & ODS_FOCUS)
        DrawFocusRect(di->hDC, &r);
}

void psel_colour_fill(HWND dlg, int id, const char* product)
{
    HWND combo = GetDlgItem(dlg, id);
    const gwarray& colours = psel_catalog().colors;
    for (int32_t i = 0; i < colours.count; ++i) {
        const duv_colortype& c = static_cast<const duv_colortype*>(colours.items)[i];
        if (!psel_colour_applies(c.att2536, product))
            continue;
        wchar_t text[120] = L"";
        std::swprintf(text, 120, L"%hs %ls", c.key, duv_lngtext(c.name_lng, c.name));
        const LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // The box may sort its items, so the colour is tied to the position the box returned, not
        // to the loop index.
        if (at >= 0)
            SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&c));
    }
}

void psel_colour_rule(HWND dlg, int id, const qpcexetype* c, const char* colour)
{
    char co[200] = "";
    // A colour can be chosen only while the configuration's parameter "CO" has exactly the value
    // "X". Otherwise the box is disabled and its selection removed.
    const bool enabled = qfncparams_get_smbv(&c->params, "CO", co) == 1 && std::strcmp(co, "X") == 0;
    HWND combo = GetDlgItem(dlg, id);
    EnableWindow(combo, enabled);
    if (!enabled) {
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        return;
    }
    duv_colortype found;
    if (duv_color_find(&psel_catalog().colors, colour, &found) < 0)
        return;
    const LRESULT n = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        const duv_colortype* entry = reinterpret_cast<const duv_colortype*>(SendMessageW(combo, CB_GETITEMDATA, i, 0));
        // Entries are matched by key, because found is a local copy and its address never equals
        // an item's pointer. A colour unknown to the catalogue has already returned above, leaving
        // the selection alone.
        if (entry && std::strcmp(entry->key, found.key) == 0)
            SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
}

void psel_colour_take(HWND dlg, int id, char* colour)
{
    HWND combo = GetDlgItem(dlg, id);
    const LRESULT i = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    // Without a selection the caller's colour stays unchanged.
    if (i < 0)
        return;
    const duv_colortype* entry = reinterpret_cast<const duv_colortype*>(SendMessageW(combo, CB_GETITEMDATA, i, 0));
    if (entry)
        std::snprintf(colour, PSEL_COLOUR_SIZE, "%s", entry->key);
}

// Returns false, with a message and the focus on the box, when a colour is required but none is
// chosen; the colour is not touched then. A disabled box means the configuration takes no special
// colour, so an earlier code is emptied.
bool psel_colour_finish(HWND dlg, int id, char* colour)
{
    HWND combo = GetDlgItem(dlg, id);
    if (IsWindowEnabled(combo) && SendMessageW(combo, CB_GETCURSEL, 0, 0) < 0) {
        app_msgbox(dlg, 2732, "Select color");
        SetFocus(combo);
        return false;
    }
    if (IsWindowEnabled(combo))
        psel_colour_take(dlg, id, colour);
    else
        colour[0] = '\0';
    return true;
}
