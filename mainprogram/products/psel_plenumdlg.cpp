// Dialogs 236 and 237: the plenum (or, in control mode, the control) of a
// product with its code parameters, and the system controller with its
// code and extended parameters, accessories and special colour; the
// parameters linked to the main product follow it and cannot be chosen.
// Also the panel's buttons 581 and 582.
#include "psel_subdlg.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "app_mainwnd.h"
#include "app_util.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "gwdlg.h"
#include "language/qlg_texts.h"
#include "links/qpcexe_subproduct.h"
#include "parameters/qpcpar.h"
#include "product/qpcp_text.h"
#include "psel_catalog.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_rowtypes.h"
#include "psel_subdlg_parts.h"
#include "selection/qpcexe_choice.h"
#include "selection/qpcexe_fill.h"

namespace psel_plenumdlg_detail {

// Edits a sub-product configuration in a modal dialog, working on a private copy that replaces the
// caller's only when the dialog ends with OK. Both dialog functions fill a DialogData and hand it
// to run, whose dialog_proc finds it again through DWLP_USER. A choice in the code list reads that
// product, tests it against the main one and then looks up the linked parameters; a changed code
// parameter goes through the same test. The two button handlers pass in the panel's shared state
// and refresh the panel and the view after a successful dialog.
enum {
    ID_CODE = 101,
    ID_LABEL = 151,
    ID_PARAM = 201,
    // In the controller dialog 210 also falls within the extended parameters (205 to 214, here 205
    // + 5), so the system flag must be checked before it is treated as the accessories button.
    ID_ACCESSORIES = 210,
    PARAMS = 4,
    // The controller dialog's extended parameters, accessories and colour.
    ID_EXT_LABEL = 155,
    ID_EXT_PARAM = 205,
    EXTENDED = 10,
    ID_ACCESSORY_LIST = 250,
    ID_COLOUR = 102,
};

// The state of one dialog run, on the stack of the calling function while the modal loop runs;
// possible, main and product are borrowed and must stay valid until run returns.
struct DialogData {
    psel_configbuf work;
    const gwszarray* possible;
    const qpcexetype* main;
    // Set for the controller as well, so dialog 237 shows the control wording.
    bool control;
    bool system;          // dialog 237
    const char* product;  // the colours apply to it (dialog 237)
    char colour[PSEL_COLOUR_SIZE];
    // True while the code here works on the drop-downs; dialog_proc then ignores parameter
    // selections.
    bool guard;
    bool notsuitable;
    int linked[QPC_MAX_LINKED_PARAMS];
    int nlinked;
};

bool is_linked(const DialogData& d, int index)
{
    for (int i = 0; i < d.nlinked; ++i)
        if (d.linked[i] == index)
            return true;
    return false;
}

void find_linked(DialogData& d)
{
    const int n = qpcexe_get_linked_param_indexes(nullptr, d.main, d.work.get(), d.linked);
    d.nlinked = n > 0 ? n : 0;
}

// Labels, and the drop-downs of the sub-product's code parameters enabled
// except the linked ones; the lines past its parameters are not shown.
void enable(HWND dlg, const DialogData& d)
{
    const qpcexetype* c = d.work.get();
    const bool chosen = c->product.productid[0] != '\0';
    const qpcpartype* params = static_cast<const qpcpartype*>(c->product.params.items);
    for (int i = 0; i < PARAMS; ++i) {
        const bool used = chosen && i < c->nbase;
        SetDlgItemTextW(dlg, ID_LABEL + i, used ? duv_lngtext(params[i].language, params[i].english) : L"");
        EnableWindow(GetDlgItem(dlg, ID_PARAM + i), used && !is_linked(d, i));
        psel_show_param_line(dlg, ID_LABEL + i, ID_PARAM + i, used);
    }
    if (!d.system) {
        EnableWindow(GetDlgItem(dlg, ID_ACCESSORIES), chosen);
        return;
    }
    if (chosen) {
        psel_extended_labels(dlg, c, ID_EXT_LABEL, ID_EXT_PARAM, EXTENDED);
    } else {
        for (int i = 0; i < EXTENDED; ++i) {
            SetDlgItemTextW(dlg, ID_EXT_LABEL + i, L"");
            EnableWindow(GetDlgItem(dlg, ID_EXT_PARAM + i), FALSE);
            psel_show_param_line(dlg, ID_EXT_LABEL + i, ID_EXT_PARAM + i, false);
        }
    }
    psel_colour_rule(dlg, ID_COLOUR, c, d.colour);
}

void refill(HWND dlg, DialogData& d)
{
    d.guard = true;
    if (d.system)
        qpcexe_fill_dlg(dlg, ID_PARAM, ID_EXT_PARAM, ID_ACCESSORY_LIST, d.work.get(), 0);
    else
        qpcexe_fill_dlg(dlg, ID_PARAM, 0, 0, d.work.get(), 0);
    d.guard = false;
    enable(dlg, d);
}

// The sub-product tested against the main product.
void test(HWND dlg, DialogData& d)
{
    char name[100] = "";
    const int r = qpcexe_update_subproduct(nullptr, d.main, d.work.get(), name);
    // A negative result and 1 both count as unsuitable; the user is asked about it only when OK is
    // pressed.
    d.notsuitable = r < 0 || r == 1;
    refill(dlg, d);
}

void empty_params(HWND dlg, DialogData& d)
{
    for (int i = 0; i < PARAMS; ++i)
        SendDlgItemMessageW(dlg, ID_PARAM + i, CB_RESETCONTENT, 0, 0);
    if (d.system) {
        for (int i = 0; i < EXTENDED; ++i)
            SendDlgItemMessageW(dlg, ID_EXT_PARAM + i, CB_RESETCONTENT, 0, 0);
        SendDlgItemMessageW(dlg, ID_ACCESSORY_LIST, LB_RESETCONTENT, 0, 0);
    }
    // The indexes belong to the product being replaced, and the enable calls made before
    // find_linked must not apply them to the new one.
    d.nlinked = 0;
}

void choose(HWND dlg, DialogData& d)
{
    empty_params(dlg, d);
    const LRESULT i = SendDlgItemMessageW(dlg, ID_CODE, CB_GETCURSEL, 0, 0);
    char code[100] = "";
    // Position 0 is the "none" line and -1 means no selection, while position 3 stands for item 2
    // of possible. The checks run in order, so a product is read only with a code that was
    // fetched.
    if (i <= 0 || gwszarray_get(d.possible, static_cast<int32_t>(i - 1), code, sizeof code) != 0 ||
        qpcexe_read_product(nullptr, d.work.get(), code, psel_catalog_language()) != 0) {
        // With an empty product identifier in work, OK makes run reset the caller's sub-product
        // too.
        qpcexe_reset(d.work.get());
        d.notsuitable = false;
        enable(dlg, d);
        return;
    }
    qpcexe_check_active_params(nullptr, d.work.get(), 0);
    if (d.system)
        psel_accessory_list_fill(dlg, ID_ACCESSORY_LIST, d.work.get());
    test(dlg, d);
    // A duct update that returns 0 is followed by a second test, so notsuitable and the drop-downs
    // reflect work as it stands afterwards.
    if (qpcexe_update_subproduct_duct(nullptr, d.main, d.work.get(), 0) == 0)
        test(dlg, d);
    // This comes after the last test, and the closing enable is needed because the one inside test
    // ran with no linked indexes.
    find_linked(d);
    enable(dlg, d);
}

void start(HWND dlg, DialogData& d)
{
    gwwnd_center_at_cursor(dlg);
    psel_dlg_text(dlg, 0, d.control ? 7103 : 7102, d.control ? "Control" : "Plenum");
    psel_dlg_text(dlg, 35, d.control ? 7105 : 7104, d.control ? "Control" : "Plenum");
    psel_dlg_text(dlg, 34, d.control ? 7107 : 7106, "Parameters");
    if (d.system) {
        psel_dlg_text(dlg, 36, 2724, "Options");
        psel_dlg_text(dlg, 37, 2726, "Accessories");
        psel_dlg_text(dlg, 38, 2728, "Special colour");
        psel_colour_fill(dlg, ID_COLOUR, d.product);
        psel_accessory_list_fill(dlg, ID_ACCESSORY_LIST, d.work.get());
    } else {
        psel_dlg_text(dlg, ID_ACCESSORIES, 7114, "Accessories...");
    }
    wchar_t none[100] = L"";
    if (d.control)
        qlg_copy_wsz_def(none, 7109, 100, "No Control");
    else
        qlg_copy_wsz_def(none, 7108, 100, "No plenum");
    HWND combo = GetDlgItem(dlg, ID_CODE);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none));
    // Item i of possible sits at position i + 1, behind the "none" line, so item 0 is selected as
    // 1. A current product that is not in the list leaves 0, and the working copy is then reset.
    int selected = 0;
    for (int32_t i = 0; i < d.possible->count; ++i) {
        char code[100] = "";
        gwszarray_get(d.possible, i, code, sizeof code);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(code));
        if (d.work->product.productid[0] && _stricmp(code, d.work->product.productid) == 0)
            selected = i + 1;
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    if (selected > 0) {
        refill(dlg, d);
        find_linked(d);
    } else {
        qpcexe_reset(d.work.get());
    }
    enable(dlg, d);
}

// Cancel on the question keeps the dialog open; OK keeps the sub-product,
// marked incomplete.
bool ask_not_suitable(HWND dlg, DialogData& d)
{
    const bool ok = d.control ? app_msgbox_kind(dlg, 7113, "Note: There is not suitable control for current product size",
                                                MB_OKCANCEL | MB_ICONQUESTION) == IDOK
                              : app_msgbox_kind(dlg, 7112, "Note: There is not suitable plenum for current product size",
                                                MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    if (ok)
        d.work->basevalid = 0;
    return ok;
}

// False keeps the dialog open. The colour check comes before the question, and the accessories are
// taken only after both have passed, so a refused OK does not take them.
bool finish(HWND dlg, DialogData& d)
{
    if (d.system && !psel_colour_finish(dlg, ID_COLOUR, d.colour))
        return false;
    if (d.work->product.productid[0] && d.notsuitable && !ask_not_suitable(dlg, d))
        return false;
    if (d.system) {
        psel_accessory_list_take(dlg, ID_ACCESSORY_LIST, d.work.get());
        qpcexe_update_codes(d.work.get());
    }
    return true;
}

INT_PTR CALLBACK dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    DialogData* d = reinterpret_cast<DialogData*>(GetWindowLongPtrW(dlg, DWLP_USER));
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        start(dlg, *reinterpret_cast<DialogData*>(lp));
        return TRUE;
    }
    // Windows can send this for an owner-drawn list before WM_INITDIALOG, when DWLP_USER is still
    // null, so it must not depend on d.
    if (msg == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 16;
        return TRUE;
    }
    if (msg == WM_DRAWITEM && d && wp == ID_ACCESSORY_LIST) {
        psel_accessory_list_draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), d->work.get());
        return TRUE;
    }
    if (msg != WM_COMMAND || !d)
        return FALSE;
    const int id = LOWORD(wp);
    const int code = HIWORD(wp);
    if (id == ID_CODE && code == CBN_SELCHANGE) {
        choose(dlg, *d);
    } else if (id >= ID_PARAM && id < ID_PARAM + PARAMS && code == CBN_SELCHANGE && !d->guard) {
        d->guard = true;
        qpcexe_cb_selected(dlg, id, ID_PARAM, 0, 0, d->work.get(), 0);
        d->guard = false;
        // The new value may change whether the sub-product fits the main product, so it is tested
        // again, which also refills the drop-downs.
        test(dlg, *d);
    } else if (d->system && id >= ID_EXT_PARAM && id < ID_EXT_PARAM + EXTENDED && code == CBN_SELCHANGE &&
               !d->guard) {
        d->guard = true;
        qpcexe_cb_selected(dlg, id, ID_PARAM, ID_EXT_PARAM, ID_ACCESSORY_LIST, d->work.get(), 0);
        d->guard = false;
        // The current colour is taken first, so the rule works on the user's latest choice. An
        // extended parameter does not lead to a new test, and notsuitable keeps its last value.
        psel_colour_take(dlg, ID_COLOUR, d->colour);
        psel_colour_rule(dlg, ID_COLOUR, d->work.get(), d->colour);
        InvalidateRect(dlg, nullptr, TRUE);
    } else if (d->system && id == ID_ACCESSORY_LIST && code == LBN_SELCHANGE) {
        psel_accessory_list_drop_unavailable(dlg, ID_ACCESSORY_LIST, d->work.get());
    } else if (d->system && id == ID_COLOUR && code == CBN_SELCHANGE) {
        psel_colour_take(dlg, ID_COLOUR, d->colour);
    } else if (!d->system && id == ID_ACCESSORIES && code == BN_CLICKED) {
        char colour[PSEL_COLOUR_SIZE] = "";
        psel_accessories_linked_dlg(dlg, d->work.get(), colour, "", d->linked, d->nlinked);
    } else if (id == IDOK) {
        if (finish(dlg, *d))
            EndDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
    }
    return TRUE;
}

} // namespace psel_plenumdlg_detail

namespace psel_plenumdlg_detail {

// Returns 0 only after OK, and -1 for a cancel, a dialog that could not be opened or a failed copy
// into work; sub is not written in those cases.
int run(HWND parent, int resource, DialogData& data, qpcexetype* sub)
{
    if (qpcexe_copyfrom(data.work.get(), sub) != 0)
        return -1;
    data.guard = false;
    data.notsuitable = false;
    data.nlinked = 0;
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), parent, dialog_proc,
                                           reinterpret_cast<LPARAM>(&data));
    if (result != IDOK)
        return -1;
    if (data.work->product.productid[0])
        qpcexe_copyfrom(sub, data.work.get());
    else
        qpcexe_reset(sub);
    return 0;
}

} // namespace psel_plenumdlg_detail

int psel_plenum_dlg(HWND parent, const gwszarray* possible, const qpcexetype* main, qpcexetype* sub, int control)
{
    namespace d = psel_plenumdlg_detail;
    d::DialogData data;
    data.possible = possible;
    data.main = main;
    data.control = control != 0;
    data.system = false;
    data.product = "";
    data.colour[0] = '\0';
    return d::run(parent, 236, data, sub);
}

int psel_controller_dlg(HWND parent, const gwszarray* possible, const qpcexetype* main, qpcexetype* sub,
                        const char* product)
{
    namespace d = psel_plenumdlg_detail;
    d::DialogData data;
    data.possible = possible;
    data.main = main;
    data.control = true;
    data.system = true;
    data.product = product ? product : "";
    data.colour[0] = '\0';
    return d::run(parent, 237, data, sub);
}

void psel_accessories(HWND owner)
{
    psel_configstatetype& s = psel_config_state();
    if (!s.config.product.productid[0])
        return;
    if (psel_accessories_dlg(owner, &s.config, s.colour, s.config.product.productid) != 0)
        return;
    // The panel is filled first, then the sub-product is checked against the changed
    // configuration, and the view is refreshed last, after both.
    psel_panel_fill(owner);
    psel_sub_update();
    psel_view_refresh(1);
}

void psel_sub_product(HWND owner)
{
    psel_configstatetype& s = psel_config_state();
    if (!s.config.product.productid[0] || s.possible.count <= 0)
        return;
    // Kind 7 opens the controller dialog; other kinds open the plenum dialog, in control mode for
    // 4.
    const int chosen = s.kind == PSEL_SUB_SYSTEM
                           ? psel_controller_dlg(owner, &s.possible, &s.config, &s.sub, s.config.product.productid)
                           : psel_plenum_dlg(owner, &s.possible, &s.config, &s.sub, s.kind == PSEL_SUB_CONTROL);
    if (chosen != 0)
        return;
    // Cleared first so that the old sub-product's completeness does not carry over;
    // psel_sub_update then checks the new one before the panel and the view are refreshed.
    s.subcomplete = 0;
    psel_sub_update();
    psel_panel_fill(owner);
    psel_view_refresh(1);
}
