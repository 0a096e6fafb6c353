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
#include "psel_subdlg_parts.h"
#include "selection/qpcexe_choice.h"
#include "selection/qpcexe_fill.h"
#include "tables/duv_colors.h"

namespace psel_accdlg_detail {

// ID_PARAM and ID_LABEL each start a run of MAX_EXTENDED controls, so the parameter combos are 201
// to 210. CMD_FILL is no control but a command the dialog posts to itself.
enum {
    ID_COLOUR = 101,
    ID_LABEL = 151,
    ID_PARAM = 201,
    ID_ACCESSORIES = 250,
    CMD_FILL = 9999,
    MAX_EXTENDED = 10,
};

// State of one dialog run, kept on the stack of psel_accessories_linked_dlg while the modal dialog
// is open. The guard is true while code is changing the combos, and linked points to the caller's
// array, which is not copied.
struct DialogData {
    psel_configbuf work;
    const char* product;
    char colour[PSEL_COLOUR_SIZE];
    bool guard;
    const int* linked;  // parameter indexes that follow the main product
    int nlinked;
};

} // namespace psel_accdlg_detail

// Id 0 sets the dialog's own title instead of a control's text; def is the fallback handed to the
// text lookup.
void psel_dlg_text(HWND dlg, int id, int32_t number, const char* def)
{
    wchar_t text[200] = L"";
    qlg_copy_wsz_def(text, number, 200, def);
    if (id == 0)
        SetWindowTextW(dlg, text);
    else
        SetDlgItemTextW(dlg, id, text);
}

// Collects one item at a time, dropping blanks, and compares it at each comma and at the end of
// the string. With the list "QAB, QCD" the product "qcd" gives 1 and "QEF" gives 0. An empty list
// or product restricts nothing and gives 1.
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

void start(HWND dlg, DialogData& d)
{
    gwwnd_center(dlg);
    psel_dlg_text(dlg, 0, 2722, "Accessories");
    psel_dlg_text(dlg, 34, 2724, "Options");
    psel_dlg_text(dlg, 35, 2726, "Accessories");
    psel_dlg_text(dlg, 36, 2728, "Special colour");
    psel_dlg_text(dlg, IDOK, 2001, "OK");
    psel_dlg_text(dlg, IDCANCEL, 2002, "Cancel");
    psel_extended_labels(dlg, d.work.get(), ID_LABEL, ID_PARAM, MAX_EXTENDED);
    psel_accessory_list_fill(dlg, ID_ACCESSORIES, d.work.get());
    psel_colour_fill(dlg, ID_COLOUR, d.product);
    psel_colour_rule(dlg, ID_COLOUR, d.work.get(), d.colour);
    // Posted rather than called, so the fill runs from the message loop after WM_INITDIALOG has
    // returned.
    PostMessageW(dlg, WM_COMMAND, CMD_FILL, 0);
}

// A sub-product's parameter that its main product sets is shown, not
// chosen: a choice there would be overwritten when the sub-product is
// fitted to its main product again.
void disable_linked(HWND dlg, const DialogData& d)
{
    for (int k = 0; k < d.nlinked; ++k) {
        // The linked indexes count all parameters, while the combos show only those from nbase on.
        // With nbase 4, index 6 is the combo 203, and indexes 0 to 3 have no control here.
        const int extended = d.linked[k] - d.work->nbase;
        if (extended >= 0 && extended < MAX_EXTENDED)
            EnableWindow(GetDlgItem(dlg, ID_PARAM + extended), FALSE);
    }
}

void refill(HWND dlg, DialogData& d)
{
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    d.guard = true;
    qpcexe_fill_dlg(dlg, 0, ID_PARAM, ID_ACCESSORIES, d.work.get(), 0);
    d.guard = false;
    // Comes after the fill, so the lock holds whatever the fill did to the combos.
    disable_linked(dlg, d);
    SetCursor(old);
    psel_colour_rule(dlg, ID_COLOUR, d.work.get(), d.colour);
    InvalidateRect(dlg, nullptr, TRUE);
}

// The colour is checked first: when it is refused, the dialog stays open and the accessories in
// the working copy are not yet touched. The codes are updated last, once the accessories have been
// taken over.
bool finish(HWND dlg, DialogData& d)
{
    if (!psel_colour_finish(dlg, ID_COLOUR, d.colour))
        return false;
    psel_accessory_list_take(dlg, ID_ACCESSORIES, d.work.get());
    qpcexe_update_codes(d.work.get());
    return true;
}

INT_PTR CALLBACK dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, so the cases that use it test it first.
    DialogData* d = reinterpret_cast<DialogData*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        start(dlg, *reinterpret_cast<DialogData*>(lp));
        return TRUE;
    case WM_MEASUREITEM:
        // An owner-drawn list asks for its item height before WM_INITDIALOG, so this answer must
        // not depend on d.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 16;
        return TRUE;
    case WM_DRAWITEM:
        if (d && wp == ID_ACCESSORIES) {
            psel_accessory_list_draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), d->work.get());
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
            // Selecting a value can refill other combos; the guard keeps notifications from that
            // work from starting a second selection.
            d->guard = true;
            qpcexe_cb_selected(dlg, id, 0, ID_PARAM, ID_ACCESSORIES, d->work.get(), 0);
            d->guard = false;
            disable_linked(dlg, *d);
            // The colour now chosen is read before the rule is applied, so the rule works on the
            // user's present choice and not on an older one.
            psel_colour_take(dlg, ID_COLOUR, d->colour);
            psel_colour_rule(dlg, ID_COLOUR, d->work.get(), d->colour);
            InvalidateRect(dlg, nullptr, TRUE);
        } else if (id == ID_ACCESSORIES && code == LBN_SELCHANGE) {
            psel_accessory_list_drop_unavailable(dlg, ID_ACCESSORIES, d->work.get());
        } else if (id == ID_COLOUR && code == CBN_SELCHANGE) {
            psel_colour_take(dlg, ID_COLOUR, d->colour);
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
    return psel_accessories_linked_dlg(parent, config, colour, product, nullptr, 0);
}

int psel_accessories_linked_dlg(HWND parent, qpcexetype* config, char* colour, const char* product,
                                const int* linked, int nlinked)
{
    namespace d = psel_accdlg_detail;
    d::DialogData data;
    // The dialog edits only this copy, which is why Cancel needs no undo.
    if (qpcexe_copyfrom(data.work.get(), config) != 0)
        return -1;
    data.linked = linked;
    // A null array forces the count to 0, so disable_linked never reads through it.
    data.nlinked = linked ? nlinked : 0;
    data.product = product ? product : "";
    std::snprintf(data.colour, sizeof data.colour, "%s", colour ? colour : "");
    data.guard = false;
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(235), parent, d::dialog_proc,
                                           reinterpret_cast<LPARAM>(&data));
    // Covers Cancel as well as a dialog that could not be created; config and colour are then
    // unchanged.
    if (result != IDOK)
        return -1;
    qpcexe_copyfrom(config, data.work.get());
    // The caller's buffer must hold PSEL_COLOUR_SIZE characters.
    if (colour)
        std::snprintf(colour, PSEL_COLOUR_SIZE, "%s", data.colour);
    char dt[200] = "";
    // The note is shown for base codes starting with "YUN" whose DT value is neither empty nor
    // starts with an underscore. It is information only: the changes are already written back and
    // the result stays 0.
    if (std::strncmp(config->basecode, "YUN", 3) == 0 && qfncparams_get_smbv(&config->params, "DT", dt) == 1 &&
        dt[0] && dt[0] != '_')
        app_msgbox(parent, 2740, "Note: Coil length is 300 mm shorter when air device used.");
    return 0;
}
