/*
 * Runs the modal dialog that turns a total length, width, height and end types into hood modules
 * and adds them to the order document. One state object, owned by mlib_hood_modulation for the
 * dialog's lifetime, reaches the dialog procedure through the init parameter and is kept in
 * DWLP_USER. A combo change updates that state and then passes through hoodmod_redraw, which
 * splits, codes and draws again. OK adds rows from the same state, so they match the last redraw.
 */
#include "hoodmod.h"

#include <cstdio>
#include <cwchar>
#include <memory>

#include "app_layout.h"
#include "app_mainwnd.h"
#include "app_menus.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_modes.h"
#include "drawing/objects/qd_obj_edit.h"
#include "gwdlg.h"
#include "language/qlg_texts.h"
#include "ombr_methoddata.h"
#include "ord_document.h"
#include "psel_catalog.h"
#include "psel_product.h"

namespace hoodmod_dialog_detail {

// The control calls its host without the stdcall convention.
int32_t control_cb(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2)
{
    return mhd_brenno_cb(h, code, p1, p2);
}

void set_text(HWND dlg, int id, int32_t text, const char* deftext)
{
    wchar_t buffer[200];
    qlg_copy_wsz_def(buffer, text, 200, deftext);
    // Id 0 stands for the dialog itself, so its caption goes through the same lookup as the
    // controls.
    if (id == 0)
        SetWindowTextW(dlg, buffer);
    else
        SetDlgItemTextW(dlg, id, buffer);
}

void set_texts(HWND dlg)
{
    set_text(dlg, 0, 23302, "Hood modulation");
    const struct {
        int id;
        int32_t text;
        const char* deftext;
    } items[] = {
        {31, 23304, "Installation"}, {32, 23306, "Model"},     {77, 23310, "Total length"},
        {76, 23312, "Width"},        {74, 23314, "Height"},    {75, 23316, "Left end"},
        {73, 23318, "Right end"},    {80, 23320, "Hood group"}, {81, 23322, "Modules"},
        {IDOK, 2001, "OK"},          {IDCANCEL, 2002, "Cancel"},
    };
    for (const auto& i : items)
        set_text(dlg, i.id, i.text, i.deftext);
}

// The drawing control in place of the frame, with the frame's id.
qd_handle_type* make_drawing(HWND dlg)
{
    HWND frame = GetDlgItem(dlg, HOODMOD_DRAWING);
    RECT r{};
    GetWindowRect(frame, &r);
    // The RECT is treated as two points and mapped from screen to dialog client coordinates, which
    // a child window's position needs.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    DestroyWindow(frame);
    HWND window = nullptr;
    qd_handle_type* h = qd_create_wnd(dlg, &window, r.left, r.top, r.right - r.left, r.bottom - r.top, control_cb);
    if (!window)
        return nullptr;
    SetWindowLongPtrW(window, GWLP_ID, HOODMOD_DRAWING);
    // Above the group box around it, which would otherwise paint over it.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (h)
        qd_enable_fnc(h, 3);
    return h;
}

void select_first(HWND dlg, int id)
{
    SendDlgItemMessageW(dlg, id, CB_SETCURSEL, 0, 0);
}

// The number shown by the combo's selection, or 0.
int16_t combo_number(HWND dlg, int id)
{
    wchar_t text[32] = L"";
    GetDlgItemTextW(dlg, id, text, 32);
    int16_t v = 0;
    // A text that is empty or does not start with a number gives 0; "1000" gives 1000.
    return std::swscanf(text, L"%hd", &v) == 1 ? v : 0;
}

// Fetches the catalogue value behind the selection, not the description shown. On failure out
// keeps its former content.
int read_value(HWND dlg, hoodmod_statetype* s, const char* name, int id, char* out)
{
    char value[QPC_VALUE_TEXT_SIZE];
    if (hoodmod_selected_value(dlg, &s->product, s->model, name, id, value, sizeof value) != 0)
        return -1;
    std::snprintf(out, HOODMOD_VALUE_SIZE, "%s", value);
    return 0;
}

void fill_sized(HWND dlg, hoodmod_statetype* s)
{
    // The factors equal the number of sides, because the chosen width covers both: for an island
    // RANGE(600,800,100) offers 1200, 1400 and 1600, which the split halves again. A plain list is
    // offered unchanged.
    hoodmod_fill_combo(dlg, &s->product, s->model, "W", HOODMOD_WIDTH, s->sides, s->sides, s->sides);
    select_first(dlg, HOODMOD_WIDTH);
    s->width = combo_number(dlg, HOODMOD_WIDTH);
}

void set_up(HWND dlg, hoodmod_statetype* s)
{
    gwwnd_center(dlg);
    set_texts(dlg);
    s->drawing = make_drawing(dlg);
    s->shortest = HOODMOD_SHORTEST;
    s->longest = HOODMOD_LONGEST;
    s->installation = 0;
    s->sides = 1;
    const struct {
        int32_t text;
        const char* deftext;
    } installations[] = {{21080, "Wall installation"}, {21082, "Island installation"}};
    for (const auto& i : installations) {
        wchar_t text[100];
        qlg_copy_wsz_def(text, i.text, 100, i.deftext);
        SendDlgItemMessageW(dlg, HOODMOD_INSTALLATION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the matching state fields are set by hand here and
    // below.
    select_first(dlg, HOODMOD_INSTALLATION);
    const struct {
        int id;
        const char* name;
        int start, stop, step;
    } combos[] = {
        {HOODMOD_MODEL, "S", 1, 1, 1},    {HOODMOD_LENGTH, "L", 1, 5, 1},    {HOODMOD_WIDTH, "W", 1, 1, 1},
        {HOODMOD_HEIGHT, "H", 1, 1, 1},   {HOODMOD_LEFT_END, "E1", 1, 1, 1}, {HOODMOD_RIGHT_END, "E2", 1, 1, 1},
    };
    // The model must come first: its value is read into the state as soon as its list is filled,
    // and the conditions of the later parameters are evaluated against it.
    for (const auto& c : combos) {
        hoodmod_fill_combo(dlg, &s->product, s->model, c.name, c.id, c.start, c.stop, c.step);
        select_first(dlg, c.id);
        if (c.id == HOODMOD_MODEL)
            read_value(dlg, s, "S", HOODMOD_MODEL, s->model);
    }
    s->length = combo_number(dlg, HOODMOD_LENGTH);
    // The first length offered becomes the shortest module the split aims for; with an empty list
    // the default stays.
    if (s->length > 0)
        s->shortest = s->length;
    s->longest = HOODMOD_LONGEST;
    s->width = combo_number(dlg, HOODMOD_WIDTH);
    s->height = combo_number(dlg, HOODMOD_HEIGHT);
    read_value(dlg, s, "E1", HOODMOD_LEFT_END, s->leftend);
    read_value(dlg, s, "E2", HOODMOD_RIGHT_END, s->rightend);
    hoodmod_redraw(dlg, s);
}

void command(HWND dlg, hoodmod_statetype* s, int id)
{
    switch (id) {
    case HOODMOD_INSTALLATION: {
        const LRESULT sel = SendDlgItemMessageW(dlg, HOODMOD_INSTALLATION, CB_GETCURSEL, 0, 0);
        // No selection gives CB_ERR, which counts as a wall installation.
        s->installation = sel == 1 ? 1 : 0;
        s->sides = static_cast<int16_t>(s->installation + 1);
        fill_sized(dlg, s);
        hoodmod_redraw(dlg, s);
        break;
    }
    case HOODMOD_LENGTH:
        s->length = combo_number(dlg, HOODMOD_LENGTH);
        hoodmod_redraw(dlg, s);
        break;
    case HOODMOD_WIDTH:
        s->width = combo_number(dlg, HOODMOD_WIDTH);
        hoodmod_redraw(dlg, s);
        break;
    case HOODMOD_HEIGHT:
        s->height = combo_number(dlg, HOODMOD_HEIGHT);
        hoodmod_redraw(dlg, s);
        break;
    case HOODMOD_LEFT_END:
        // The redraw is skipped when no value stands behind the selection, and the previous end
        // type stays in force.
        if (read_value(dlg, s, "E1", HOODMOD_LEFT_END, s->leftend) == 0)
            hoodmod_redraw(dlg, s);
        break;
    case HOODMOD_RIGHT_END:
        if (read_value(dlg, s, "E2", HOODMOD_RIGHT_END, s->rightend) == 0)
            hoodmod_redraw(dlg, s);
        break;
    case HOODMOD_MODEL:
        if (read_value(dlg, s, "S", HOODMOD_MODEL, s->model) == 0) {
            // The new model can change which widths and heights are offered, so both lists are
            // refilled and their first entries taken before the redraw.
            fill_sized(dlg, s);
            hoodmod_fill_combo(dlg, &s->product, s->model, "H", HOODMOD_HEIGHT, 1, 1, 1);
            select_first(dlg, HOODMOD_HEIGHT);
            s->height = combo_number(dlg, HOODMOD_HEIGHT);
            hoodmod_redraw(dlg, s);
        }
        break;
    default:
        break;
    }
}

} // namespace hoodmod_dialog_detail

void hoodmod_redraw(HWND dlg, hoodmod_statetype* s)
{
    // The old objects go first, so that a failed split or an absent model file leaves an empty
    // drawing instead of the previous one.
    if (s->drawing)
        qd_obj_delete_all(s->drawing);
    // The order matters: the split sets the sizes that the codes are written from, and the codes
    // fetch the texts that the drawing passes on as parameters.
    hoodmod_split(s);
    hoodmod_module_codes(s);
    hoodmod_draw(s->drawing, s);
    // A failed split leaves count at 0 and so blocks OK.
    EnableWindow(GetDlgItem(dlg, IDOK), s->count > 0);
}

INT_PTR CALLBACK hoodmod_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    namespace d = hoodmod_dialog_detail;
    // This is null for messages that arrive before WM_INITDIALOG has stored the pointer, hence the
    // check under WM_COMMAND.
    auto* s = reinterpret_cast<hoodmod_statetype*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        s = reinterpret_cast<hoodmod_statetype*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        // While busy is set, selection changes are ignored, so filling the lists cannot start a
        // nested update.
        s->busy = 1;
        d::set_up(dlg, s);
        s->busy = 0;
        return TRUE;
    case WM_COMMAND: {
        if (!s)
            return FALSE;
        const int id = LOWORD(wp);
        if (id == IDOK || id == IDCANCEL) {
            // When the rows cannot be added the dialog stays open.
            if (id == IDOK && hoodmod_add_rows(ord_document(), s) < 0)
                return TRUE;
            EndDialog(dlg, id);
            return TRUE;
        }
        if (HIWORD(wp) != CBN_SELCHANGE || s->busy)
            return TRUE;
        s->busy = 1;
        d::command(dlg, s, id);
        s->busy = 0;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

int mlib_hood_modulation(ombr_methoddatatype* block)
{
    namespace d = hoodmod_dialog_detail;
    if (!block)
        return -1;
    auto s = std::make_unique<hoodmod_statetype>();
    // Initialised before the read, because the release at the end also runs when the read fails.
    qpcp_init(&s->product);
    int result = -1;
    if (qpcp_read_fullcode(block->productcode, &s->product, psel_catalog_language()) == 0) {
        std::snprintf(s->productid, sizeof s->productid, "%s", s->product.productid);
        const INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(HOODMOD_DIALOG),
                                               block->parent, hoodmod_dialog_proc,
                                               reinterpret_cast<LPARAM>(s.get()));
        if (answer == IDOK) {
            ord_set_modified();
            // The block's parent may be null or already destroyed, and then there is no view to
            // refresh.
            if (IsWindow(block->parent)) {
                app_show_selected_products(block->parent);
                app_refresh(block->parent);
            }
            result = 0;
        }
    }
    qpcp_release(&s->product);
    return result;
}
