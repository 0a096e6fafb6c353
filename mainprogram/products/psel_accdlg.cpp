// Dialog 235: the extended parameters, the accessories (an owner-drawn
// multi-select list that refuses what is not available) and the special
// colour of a configuration, on a private copy written back on OK.
#include "psel_subdlg.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "app_util.h"
#include "config/qpcexe_codes.h"
#include "formula/qfncparams.h"
#include "gwdlg.h"
#include "language/qlg_texts.h"
#include "parameters/qpcpar.h"
#include "product/qpcp_text.h"
#include "psel_catalog.h"
#include "psel_rowtypes.h"
#include "selection/qpcexe_choice.h"
#include "selection/qpcexe_fill.h"
#include "tables/duv_colors.h"

namespace psel_accdlg_detail {

enum {
    ID_COLOUR = 101,
    ID_LABEL = 151,
    ID_PARAM = 201,
    ID_ACCESSORIES = 250,
    CMD_FILL = 9999,
    MAX_EXTENDED = 10,
};

struct DialogData {
    psel_configbuf work;
    const char* product;
    char colour[PSEL_COLOUR_SIZE];
    bool guard;
};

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

} // namespace psel_accdlg_detail

void psel_dlg_text(HWND dlg, int id, int32_t number, const char* def)
{
    wchar_t text[200] = L"";
    qlg_copy_wsz_def(text, number, 200, def);
    if (id == 0)
        SetWindowTextW(dlg, text);
    else
        SetDlgItemTextW(dlg, id, text);
}

int psel_colour_applies(const char* list, const char* product)
{
    if (!product || !product[0] || !list || !list[0])
        return 1;
    std::string item;
    for (const char* p = list;; ++p) {
        if (*p == ',' || *p == '\0') {
            if (item.size() > 8)
                item.resize(8);
            if (_stricmp(item.c_str(), product) == 0)
                return 1;
            item.clear();
            if (*p == '\0')
                return 0;
        } else if (*p != ' ') {
            item += *p;
        }
    }
}

namespace psel_accdlg_detail {

// The colour rule: the colour drop-down is enabled only while the
// parameter "CO" has the symbol "X", and then shows the chosen colour.
void colour_rule(HWND dlg, DialogData& d)
{
    char co[200] = "";
    const bool enabled = qfncparams_get_smbv(&d.work->params, "CO", co) == 1 && std::strcmp(co, "X") == 0;
    HWND combo = GetDlgItem(dlg, ID_COLOUR);
    EnableWindow(combo, enabled);
    if (!enabled) {
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        return;
    }
    duv_colortype found;
    if (duv_color_find(&psel_catalog().colors, d.colour, &found) < 0)
        return;
    const LRESULT n = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        const duv_colortype* entry = reinterpret_cast<const duv_colortype*>(SendMessageW(combo, CB_GETITEMDATA, i, 0));
        if (entry && std::strcmp(entry->key, found.key) == 0)
            SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
}

// The chosen colour's code, taken from the drop-down without a message.
void take_colour(HWND dlg, DialogData& d)
{
    HWND combo = GetDlgItem(dlg, ID_COLOUR);
    const LRESULT i = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (i < 0)
        return;
    const duv_colortype* entry = reinterpret_cast<const duv_colortype*>(SendMessageW(combo, CB_GETITEMDATA, i, 0));
    if (entry)
        std::snprintf(d.colour, sizeof d.colour, "%s", entry->key);
}

void fill_colours(HWND dlg, const DialogData& d)
{
    HWND combo = GetDlgItem(dlg, ID_COLOUR);
    const gwarray& colours = psel_catalog().colors;
    for (int32_t i = 0; i < colours.count; ++i) {
        const duv_colortype& c = static_cast<const duv_colortype*>(colours.items)[i];
        if (!psel_colour_applies(c.att2536, d.product))
            continue;
        wchar_t text[120] = L"";
        std::swprintf(text, 120, L"%S %s", c.key, duv_lngtext(c.name_lng, c.name));
        const LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        if (at >= 0)
            SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&c));
    }
}

void start(HWND dlg, DialogData& d)
{
    gwwnd_center(dlg);
    psel_dlg_text(dlg, 0, 2722, "Accessories");
    psel_dlg_text(dlg, 34, 2724, "Options");
    psel_dlg_text(dlg, 35, 2726, "Accessories");
    psel_dlg_text(dlg, 36, 2728, "Special colour");
    psel_dlg_text(dlg, IDOK, 2001, "OK");
    psel_dlg_text(dlg, IDCANCEL, 2002, "Cancel");
    const qpcexetype* c = d.work.get();
    int n = 0;
    for (int j = 0; j < c->nextended && n < MAX_EXTENDED; ++j) {
        const qpcpartype& p = params_of(c)[c->nbase + j];
        if (p.name[0] == 'Z')
            continue;
        SetDlgItemTextW(dlg, ID_LABEL + n, duv_lngtext(p.language, p.english));
        ++n;
    }
    for (int i = n; i < MAX_EXTENDED; ++i) {
        SetDlgItemTextW(dlg, ID_LABEL + i, L"");
        EnableWindow(GetDlgItem(dlg, ID_PARAM + i), FALSE);
    }
    if (const qpcpartype* acc = accessory_param(c)) {
        const qpcparvaluetype* values = static_cast<const qpcparvaluetype*>(acc->values.items);
        for (int32_t v = 0; v < acc->values.count && v < QPC_MAX_ACCESSORIES; ++v) {
            SendDlgItemMessageW(dlg, ID_ACCESSORIES, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(duv_lngtext(values[v].language, values[v].english)));
            SendDlgItemMessageW(dlg, ID_ACCESSORIES, LB_SETSEL, c->accselected[v] ? TRUE : FALSE, v);
        }
    }
    fill_colours(dlg, d);
    colour_rule(dlg, d);
    PostMessageW(dlg, WM_COMMAND, CMD_FILL, 0);
}

void refill(HWND dlg, DialogData& d)
{
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    d.guard = true;
    qpcexe_fill_dlg(dlg, 0, ID_PARAM, ID_ACCESSORIES, d.work.get(), 0);
    d.guard = false;
    SetCursor(old);
    colour_rule(dlg, d);
    InvalidateRect(dlg, nullptr, TRUE);
}

// Accessories that are not available do not stay selected.
void drop_unavailable(HWND dlg, const DialogData& d)
{
    const LRESULT n = SendDlgItemMessageW(dlg, ID_ACCESSORIES, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n && i < QPC_MAX_ACCESSORIES; ++i)
        if (!d.work->accavailable[i] && SendDlgItemMessageW(dlg, ID_ACCESSORIES, LB_GETSEL, i, 0) > 0)
            SendDlgItemMessageW(dlg, ID_ACCESSORIES, LB_SETSEL, FALSE, i);
}

bool finish(HWND dlg, DialogData& d)
{
    HWND combo = GetDlgItem(dlg, ID_COLOUR);
    if (IsWindowEnabled(combo) && SendMessageW(combo, CB_GETCURSEL, 0, 0) < 0) {
        app_msgbox(dlg, 2732, "Select color");
        SetFocus(combo);
        return false;
    }
    if (IsWindowEnabled(combo))
        take_colour(dlg, d);
    else
        d.colour[0] = '\0';
    const LRESULT n = SendDlgItemMessageW(dlg, ID_ACCESSORIES, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n && i < QPC_MAX_ACCESSORIES; ++i)
        d.work->accselected[i] = SendDlgItemMessageW(dlg, ID_ACCESSORIES, LB_GETSEL, i, 0) > 0 ? 1 : 0;
    qpcexe_update_codes(d.work.get());
    return true;
}

// A row of the accessory list: a square box at its left, a cross in it when
// selected, grey when the accessory is not available.
void draw_item(const DRAWITEMSTRUCT* di, const DialogData& d)
{
    if (di->itemID == static_cast<UINT>(-1))
        return;
    const bool available = di->itemID < QPC_MAX_ACCESSORIES && d.work->accavailable[di->itemID];
    const COLORREF ink = available ? RGB(0, 0, 0) : RGB(128, 128, 128);
    RECT r = di->rcItem;
    FillRect(di->hDC, &r, GetSysColorBrush(COLOR_WINDOW));
    const int size = r.bottom - r.top - 4;
    RECT box = {r.left + 2, r.top + 2, r.left + 2 + size, r.top + 2 + size};
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ oldPen = SelectObject(di->hDC, pen);
    HGDIOBJ oldBrush = SelectObject(di->hDC, GetStockObject(NULL_BRUSH));
    Rectangle(di->hDC, box.left, box.top, box.right, box.bottom);
    if (di->itemState & ODS_SELECTED) {
        MoveToEx(di->hDC, box.left + 2, box.top + 2, nullptr);
        LineTo(di->hDC, box.right - 2, box.bottom - 2);
        MoveToEx(di->hDC, box.right - 3, box.top + 2, nullptr);
        LineTo(di->hDC, box.left + 1, box.bottom - 2);
    }
    SelectObject(di->hDC, oldBrush);
    SelectObject(di->hDC, oldPen);
    DeleteObject(pen);
    wchar_t text[200] = L"";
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

INT_PTR CALLBACK dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    DialogData* d = reinterpret_cast<DialogData*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        start(dlg, *reinterpret_cast<DialogData*>(lp));
        return TRUE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 16;
        return TRUE;
    case WM_DRAWITEM:
        if (d && wp == ID_ACCESSORIES) {
            draw_item(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), *d);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND: {
        if (!d)
            return FALSE;
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        if (id == CMD_FILL) {
            refill(dlg, *d);
        } else if (id >= ID_PARAM && id < ID_PARAM + MAX_EXTENDED && code == CBN_SELCHANGE && !d->guard) {
            d->guard = true;
            qpcexe_cb_selected(dlg, id, 0, ID_PARAM, ID_ACCESSORIES, d->work.get(), 0);
            d->guard = false;
            take_colour(dlg, *d);
            colour_rule(dlg, *d);
            InvalidateRect(dlg, nullptr, TRUE);
        } else if (id == ID_ACCESSORIES && code == LBN_SELCHANGE) {
            drop_unavailable(dlg, *d);
        } else if (id == ID_COLOUR && code == CBN_SELCHANGE) {
            take_colour(dlg, *d);
        } else if (id == IDOK) {
            if (finish(dlg, *d))
                EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

} // namespace psel_accdlg_detail

int psel_accessories_dlg(HWND parent, qpcexetype* config, char* colour, const char* product)
{
    namespace d = psel_accdlg_detail;
    d::DialogData data;
    if (qpcexe_copyfrom(data.work.get(), config) != 0)
        return -1;
    data.product = product ? product : "";
    std::snprintf(data.colour, sizeof data.colour, "%s", colour ? colour : "");
    data.guard = false;
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(235), parent, d::dialog_proc,
                                           reinterpret_cast<LPARAM>(&data));
    if (result != IDOK)
        return -1;
    qpcexe_copyfrom(config, data.work.get());
    if (colour)
        std::snprintf(colour, PSEL_COLOUR_SIZE, "%s", data.colour);
    char dt[200] = "";
    if (std::strncmp(config->basecode, "YUN", 3) == 0 && qfncparams_get_smbv(&config->params, "DT", dt) == 1 &&
        dt[0] && dt[0] != '_')
        app_msgbox(parent, 2740, "Note: Coil length is 300 mm shorter when air device used.");
    return 0;
}
