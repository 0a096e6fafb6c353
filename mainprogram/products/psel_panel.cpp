// The configuration panel's state and controls: loading a product into the
// configuration, the drop-down lists, "..." buttons, command buttons and
// title in the main window, their layout and key handling.
#include "psel_panel.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "app_codetext.h"
#include "app_layout.h"
#include "app_mainwnd.h"
#include "app_provisional.h"
#include "app_util.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "language/qlg_texts.h"
#include "formula/qfncparams.h"
#include "links/qpcexe_subproduct.h"
#include "methodpage.h"
#include "mlib_host.h"
#include "links/qpcp_plenums.h"
#include "parameters/qpcpar.h"
#include "product/qpcp_classify.h"
#include "ord_document.h"
#include "ord_paramdlg.h"
#include "psel_catalog.h"
#include "psel_commit.h"
#include "psel_product.h"
#include "psel_search.h"
#include "selection/qpcexe_choice.h"
#include "room/qa_default_room.h"
#include "selection/qpcexe_fill.h"
#include "selection/qpcexe_ss.h"

namespace psel_panel_detail {

HWND g_owner = nullptr;
HWND g_combos[PSEL_PANEL_PARAMS] = {};
HWND g_dots[PSEL_PANEL_PARAMS] = {};
HWND g_commands[6] = {};
HWND g_title = nullptr;
// Indexed by the slot that slot_of returns: the drop-downs come first, then the six command
// buttons from PSEL_PANEL_PARAMS on. The "..." buttons are not hooked and have no slot.
WNDPROC g_oldprocs[PSEL_PANEL_PARAMS + 6] = {};

// Where drop-down (or "..." button) i stands, from the column origin x0.
// The fifth has no place in the panel's two columns of two: it takes the
// second column of the title line, whose title then keeps the first.
POINT param_place(int i, int x0, int y0)
{
    const app_layouttype& l = app_layout_record();
    const int second = l.dropwidth + l.dots.cx + 8;
    if (i == 4)
        return {x0 + second, l.title.y};
    // Indexes 0 and 1 fill the first column and 2 and 3 the second; the odd ones stand two rows
    // lower. Callers pass a different origin for the drop-downs and for the "..." buttons, so both
    // follow the same pattern.
    return {x0 + (i >= 2 ? second : 0), y0 + ((i & 1) ? 2 * l.rowstep : 0)};
}

const qpcpartype* param_of(const qpcexetype& c, int i)
{
    // The pointer leads into the product's own parameter array, so it must not be kept across a
    // reset or a new read of the configuration. Indexes outside the array give null, which callers
    // test for.
    if (i < 0 || i >= c.product.params.count)
        return nullptr;
    return &static_cast<const qpcpartype*>(c.product.params.items)[i];
}

int param_count(const qpcexetype& c)
{
    // The panel has a fixed number of places, so base parameters beyond PSEL_PANEL_PARAMS get no
    // drop-down.
    const int n = c.nbase;
    return n < PSEL_PANEL_PARAMS ? n : PSEL_PANEL_PARAMS;
}

int slot_of(HWND w)
{
    for (int i = 0; i < PSEL_PANEL_PARAMS; ++i)
        if (g_combos[i] == w)
            return i;
    for (int i = 0; i < 6; ++i)
        if (g_commands[i] == w)
            return PSEL_PANEL_PARAMS + i;
    return -1;
}

// Tab and Shift+Tab walk the main window's tab stops; Enter on a button
// acts as its click.
LRESULT CALLBACK key_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    const int slot = slot_of(w);
    WNDPROC old = slot >= 0 ? g_oldprocs[slot] : DefWindowProcW;
    if (msg == WM_KEYDOWN && wp == VK_TAB) {
        // The "..." buttons are created without WS_TABSTOP, so this walk passes over them. The key
        // is swallowed even when no next control is found.
        HWND next = GetNextDlgTabItem(GetParent(w), w, GetKeyState(VK_SHIFT) < 0);
        if (next)
            SetFocus(next);
        return 0;
    }
    if (msg == WM_KEYDOWN && wp == VK_RETURN && slot >= PSEL_PANEL_PARAMS) {
        // Posted rather than sent, so the command runs after this key message is finished. The
        // slot test limits this to the command buttons; Enter in a drop-down goes on to its own
        // procedure.
        PostMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), BN_CLICKED), reinterpret_cast<LPARAM>(w));
        return 0;
    }
    // For this message wp holds the virtual key. Claiming Tab and Enter keeps a dialog-style
    // message loop from using them itself, so that they arrive above as WM_KEYDOWN.
    if (msg == WM_GETDLGCODE && (wp == VK_TAB || wp == VK_RETURN))
        return DLGC_WANTALLKEYS;
    return CallWindowProcW(old, w, msg, wp, lp);
}

HWND make_control(HWND owner, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy,
                  int id)
{
    HWND w = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, owner,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), nullptr);
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return w;
}

void hook_keys(HWND w, int slot)
{
    // The window's handle must already stand in its array, because key_proc finds the old
    // procedure by looking the handle up. Both callers store the handle before they hook.
    g_oldprocs[slot] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(key_proc)));
}

void destroy_params()
{
    // The handles are cleared after DestroyWindow, not before: the destroy messages still pass
    // through key_proc, which needs the handle to find the control's old procedure.
    for (int i = 0; i < PSEL_PANEL_PARAMS; ++i) {
        if (g_combos[i])
            DestroyWindow(g_combos[i]);
        if (g_dots[i])
            DestroyWindow(g_dots[i]);
        g_combos[i] = g_dots[i] = nullptr;
    }
    // With a count of zero, psel_param_selected and psel_param_edit turn away every identifier
    // until the next build.
    psel_config_state().nparams = 0;
}

void sub_button_text(wchar_t* text, int size)
{
    const int16_t kind = psel_config_state().kind;
    if (kind == PSEL_SUB_CONTROL)
        qlg_copy_wsz_def(text, 2205, size, "Control...");
    else if (kind == PSEL_SUB_SYSTEM)
        qlg_copy_wsz_def(text, 2203, size, "System...");
    else
        qlg_copy_wsz_def(text, 2204, size, "Plenum...");
}

void enable_controls()
{
    psel_configstatetype& s = psel_config_state();
    // A "..." button opens a dialog for typing a number, so it is enabled just for parameters
    // whose values form a range.
    for (int i = 0; i < PSEL_PANEL_PARAMS; ++i)
        if (g_dots[i])
            EnableWindow(g_dots[i], s.config.ss[i].kind == QPC_SS_RANGE);
    if (!g_commands[0])
        return;
    // The command buttons get consecutive identifiers from PSEL_ACCESSORIES_ID on, so the
    // difference of two identifiers is the index into g_commands. The identifiers and the order of
    // the table in psel_panel_build must stay in step.
    EnableWindow(g_commands[PSEL_ADD_ID - PSEL_ACCESSORIES_ID],
                 s.config.product.productid[0] && qpcp_visible_in_application(&s.config.product, 'D'));
    // The edited row is followed by its identifier: the order list may have
    // moved or deleted it since it was shown.
    int32_t pos = -1, row = -1;
    EnableWindow(g_commands[PSEL_UPDATE_ID - PSEL_ACCESSORIES_ID],
                 s.editproduct[0] && s.editrowid > 0 && ord_find_row(ord_document(), s.editrowid, &pos, &row) == 0);
    EnableWindow(g_commands[PSEL_SUBPRODUCT_ID - PSEL_ACCESSORIES_ID], s.possible.count > 0);
}

// A product sold with a control starts with the first one it may have.
void preselect_first_control()
{
    psel_configstatetype& s = psel_config_state();
    char code[100] = "";
    // An empty list or a product that cannot be read ends the preselection here, before any of the
    // update calls.
    if (gwszarray_get(&s.possible, 0, code, sizeof code) != 0 ||
        qpcexe_read_product(nullptr, &s.sub, code, psel_catalog_language()) != 0)
        return;
    qpcexe_check_active_params(nullptr, &s.sub, 0);
    char name[100] = "";
    qpcexe_update_subproduct_duct(nullptr, &s.config, &s.sub, 0);
    qpcexe_update_subproduct(nullptr, &s.config, &s.sub, name);
    // A null window with identifier -1 is how this code works out a configuration's values while
    // there are no controls to fill.
    qpcexe_fill_dlg(nullptr, -1, 0, 0, &s.sub, 0);
    psel_sub_update();
}

// The design values of a fresh start: the call block cleared, the default
// room in it.
void start_design(ombr_methoddatatype& block)
{
    std::memset(&block, 0, sizeof block);
    qa_get_default_room(&block.room);
}

} // namespace psel_panel_detail

void psel_restore_values(HWND owner);
void psel_sub_update();

psel_configstatetype& psel_config_state()
{
    // One state serves the whole panel. psel_state_init must run before other use, as it sets up
    // the two configurations and the list of possible accessories.
    static psel_configstatetype state;
    return state;
}

void psel_edit_clear()
{
    psel_configstatetype& s = psel_config_state();
    // An empty product and a row identifier of 0 make enable_controls switch the update button off
    // the next time it runs; -1 marks the positions as unset.
    s.editproduct[0] = '\0';
    s.editrowid = 0;
    s.editpos = s.editrow = -1;
    s.subrowid = 0;
    s.subpos = s.subrow = -1;
}

void psel_state_init()
{
    psel_configstatetype& s = psel_config_state();
    psel_panel_detail::start_design(s.block);
    qpcexe_init(&s.config);
    qpcexe_init(&s.sub);
    gwptrarray_init(&s.possible);
    s.subcomplete = 0;
    s.kind = 0;
    s.rememberedD = s.rememberedL = 0;
    s.rememberedS[0] = '\0';
    s.colour[0] = '\0';
    s.nosubtext[0] = L'\0';
    s.nparams = s.ncommands = 0;
    s.guard = false;
    s.fresh = false;
    psel_edit_clear();
}

void psel_state_release()
{
    psel_configstatetype& s = psel_config_state();
    // The controls go first, while the configurations they show are still there.
    psel_panel_destroy();
    qpcexe_release(&s.config);
    qpcexe_release(&s.sub);
    gwszarray_release(&s.possible);
    std::memset(&s.block, 0, sizeof s.block);
    psel_edit_clear();
}

int psel_config_complete(const qpcexetype* c)
{
    // Both validity flags are needed as well as a product identifier. The title, the accessory
    // text and the method data all depend on this test, and a null configuration counts as
    // incomplete.
    return c && c->product.productid[0] && c->basevalid && c->extendedvalid ? 1 : 0;
}

int psel_config_load(const char* productid)
{
    psel_configstatetype& s = psel_config_state();
    // The product the call block was last made for keeps its design; any
    // other starts afresh, so that no other product's airflows or room carry
    // over into its design.
    char designed[sizeof s.config.product.productid] = "";
    // Takes the product from the code in the call block, not from the old configuration, because
    // the block may have been made for a product other than the one last loaded.
    psel_code_product_id(s.block.productcode, designed, sizeof designed);
    qpcexe_reset(&s.config);
    qpcexe_reset(&s.sub);
    s.subcomplete = 0;
    gwszarray_reset(&s.possible);
    s.kind = 0;
    s.colour[0] = '\0';
    if (duv_gethandle() < 0 || qpcexe_read_product(nullptr, &s.config, productid, psel_catalog_language()) != 0) {
        // A failed read may leave the configuration partly filled, so it is emptied again. The
        // call block is left as it was, and a later load of the product it was made for still
        // finds its design.
        qpcexe_reset(&s.config);
        return -1;
    }
    if (std::strcmp(designed, s.config.product.productid) != 0)
        psel_panel_detail::start_design(s.block);
    // Tells the next psel_panel_build to apply the remembered values to this product once.
    s.fresh = true;
    qpcexe_fill_dlg(nullptr, -1, 0, 0, &s.config, 0);
    short kind = 0;
    // The kind is taken over just when there is at least one possible accessory; otherwise it
    // keeps the 0 set above.
    if (qpcp_get_possible_plenums_and_controls(nullptr, &s.config.product, &s.possible, &kind) > 0)
        s.kind = kind;
    // Must follow the call above, since the preselection reads its first code from s.possible.
    if (s.kind == PSEL_SUB_CONTROL)
        psel_panel_detail::preselect_first_control();
    return 0;
}

const qpcexetype* mlib_selection_config()
{
    return &psel_config_state().config;
}

const qpcexetype* mlib_selection_sub_config()
{
    return &psel_config_state().sub;
}

ombr_methoddatatype* mlib_selection_method_data()
{
    psel_configstatetype& s = psel_config_state();
    if (!psel_config_complete(&s.config))
        return nullptr;
    // The block is brought up to date from both configurations on each call and stays owned by the
    // state. Callers get a pointer to it, not a copy, so what a method writes there is still
    // present at the next call.
    if (mlib_method_data_from_config(&s.block, &s.config, &s.sub) != 0)
        return nullptr;
    return &s.block;
}

int psel_sub_code_text(char* out, int size)
{
    const psel_configstatetype& s = psel_config_state();
    if (size > 0)
        out[0] = '\0';
    if (psel_config_complete(&s.config) && size > 0)
        std::snprintf(out, static_cast<size_t>(size), "%s", s.sub.basecode);
    // The completeness flag is returned even when no text was written, so an empty text and the
    // result must be judged separately.
    return s.subcomplete;
}

bool psel_panel_exists()
{
    return psel_panel_detail::g_commands[0] != nullptr;
}

void psel_panel_title(HWND)
{
    namespace d = psel_panel_detail;
    if (!d::g_title)
        return;
    const psel_configstatetype& s = psel_config_state();
    std::string text;
    if (psel_config_complete(&s.config)) {
        // With base code AB and extensions X, Y and Z the text becomes "AB  X,Y  Z". An incomplete
        // configuration skips all this and leaves the title empty.
        text = s.config.basecode;
        if (s.config.ext1[0])
            text += std::string("  ") + s.config.ext1;
        if (s.config.ext2[0])
            text += std::string(",") + s.config.ext2;
        if (s.config.ext3[0])
            text += std::string("  ") + s.config.ext3;
        char coloured[4 * sizeof s.config.basecode + 120] = "";
        std::snprintf(coloured, sizeof coloured, "%s", text.c_str());
        // The colour is put in before the accessory is appended, so the call works on the main
        // product's code alone.
        ord_set_colour_param(coloured, sizeof coloured, s.colour);
        text = coloured;
        if (s.sub.basecode[0]) {
            text += " + ";
            // An accessory that was chosen but does not fit shows the "not available" text in
            // place of its code.
            if (s.subcomplete) {
                text += s.sub.basecode;
            } else {
                char no[120] = "";
                WideCharToMultiByte(CP_ACP, 0, s.nosubtext, -1, no, sizeof no, nullptr, nullptr);
                text += no;
            }
        }
    }
    SetWindowTextA(d::g_title, text.c_str());
}

void psel_panel_build(HWND owner, int keep)
{
    namespace d = psel_panel_detail;
    psel_configstatetype& s = psel_config_state();
    d::g_owner = owner;
    // With the panel already there and keep at 0, the controls are just moved. To show another
    // product's parameters, the caller must pass a nonzero keep, which rebuilds the drop-downs.
    if (d::g_commands[0] && !keep) {
        psel_panel_relayout(owner);
        return;
    }
    if (s.kind == PSEL_SUB_CONTROL || s.kind == PSEL_SUB_SYSTEM)
        qlg_copy_wsz_def(s.nosubtext, 7111, 60, "[* NO CONTROL AVAILABLE *]");
    else
        qlg_copy_wsz_def(s.nosubtext, 7110, 60, "[* NO PLENUM AVAILABLE *]");
    d::destroy_params();
    if (!s.config.product.productid[0])
        return;
    app_layout(owner);
    const app_layouttype& l = app_layout_record();
    int16_t baseX = 0, baseY = 0;
    app_base_units(&baseX, &baseY);
    const int n = d::param_count(s.config);
    // While the guard is set, psel_param_selected returns at once, so filling the drop-downs is
    // not taken for a choice by the user.
    s.guard = true;
    for (int i = 0; i < n; ++i) {
        POINT at = d::param_place(i, l.panelx0, l.panely0);
        // The height of a drop-down list box includes its opened list, hence twenty base units
        // rather than one line.
        d::g_combos[i] = d::make_control(owner, L"COMBOBOX", L"",
                                         CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL | CBS_NOINTEGRALHEIGHT |
                                             CBS_DISABLENOSCROLL,
                                         at.x, at.y, l.dropwidth, 20 * baseY, PSEL_PARAM_COMBO_ID + i);
        POINT dots = d::param_place(i, l.dots.x, l.dots.y);
        d::g_dots[i] = d::make_control(owner, L"BUTTON", L"...", BS_PUSHBUTTON, dots.x, dots.y, l.dots.cx,
                                       l.dots.cy, PSEL_PARAM_EDIT_ID + i);
        d::hook_keys(d::g_combos[i], i);
    }
    s.nparams = static_cast<int16_t>(n);
    wchar_t subtext[100] = L"";
    d::sub_button_text(subtext, 100);
    // The command buttons are made once and survive a rebuild; just the second one changes its
    // text, as that depends on the accessory kind of the product.
    if (d::g_commands[0]) {
        SetWindowTextW(d::g_commands[1], subtext);
    } else {
        struct Command {
            int32_t text;
            const char* def;
        };
        const Command commands[6] = {{2201, "Accessories"}, {0, ""},
                                     {2206, "Design data..."}, {2212, "Add to project..."},
                                     {2214, "Update to project..."}, {2202, "Export..."}};
        // The column of buttons starts right of both parameter columns. With an origin of 10,
        // drop-downs 100 wide and "..." buttons 20 wide, x is 10 + 2 * 120 + 25 = 275.
        // psel_panel_relayout repeats this sum, so change both together.
        const int x = l.panelx0 + 2 * (l.dropwidth + l.dots.cx) + 25;
        for (int i = 0; i < 6; ++i) {
            wchar_t text[100] = L"";
            if (i == 1)
                std::wcscpy(text, subtext);
            else
                qlg_copy_wsz_def(text, commands[i].text, 100, commands[i].def);
            d::g_commands[i] = d::make_control(owner, L"BUTTON", text, BS_PUSHBUTTON | WS_TABSTOP, x,
                                               l.cmdtop + i * l.rowstep, l.cmdwidth, l.cmdheight,
                                               PSEL_ACCESSORIES_ID + i);
            d::hook_keys(d::g_commands[i], PSEL_PANEL_PARAMS + i);
        }
        s.ncommands = 6;
        d::g_title = d::make_control(owner, L"STATIC", L"", SS_SUNKEN | SS_CENTERIMAGE, l.title.x, l.title.y,
                                     l.title.cx, l.title.cy, PSEL_PANEL_TITLE_ID);
    }
    // The fifth drop-down shares the title's line, so the title shrinks. With widths 100 and 20 it
    // becomes 123 wide, while param_place starts the second column at an offset of 128.
    if (n == PSEL_PANEL_PARAMS)
        MoveWindow(d::g_title, l.title.x, l.title.y, l.dropwidth + l.dots.cx + 3, l.title.cy, TRUE);
    qpcexe_fill_dlg(owner, PSEL_PARAM_COMBO_ID, 0, 0, &s.config, 0);
    s.guard = false;
    // Runs after the drop-downs are filled and just for a newly loaded product; on a rebuild of
    // the same product the user's present values stay.
    if (s.fresh)
        psel_restore_values(owner);
    s.fresh = false;
    psel_panel_title(owner);
    d::enable_controls();
    psel_sub_update();
    if (d::g_combos[0])
        SetFocus(d::g_combos[0]);
}

void psel_panel_destroy()
{
    namespace d = psel_panel_detail;
    d::destroy_params();
    // The loop variable is a reference, so the array itself is cleared, again after DestroyWindow
    // for the sake of key_proc. A null first entry makes psel_panel_exists false and lets the next
    // build create the buttons anew.
    for (HWND& w : d::g_commands) {
        if (w)
            DestroyWindow(w);
        w = nullptr;
    }
    if (d::g_title)
        DestroyWindow(d::g_title);
    d::g_title = nullptr;
    psel_config_state().ncommands = 0;
}

void psel_panel_relayout(HWND owner)
{
    namespace d = psel_panel_detail;
    app_layout(owner);
    const app_layouttype& l = app_layout_record();
    int16_t baseX = 0, baseY = 0;
    app_base_units(&baseX, &baseY);
    // Windows are moved, not made again, so selections and focus survive a change of size.
    for (int i = 0; i < PSEL_PANEL_PARAMS; ++i) {
        if (!d::g_combos[i])
            continue;
        POINT at = d::param_place(i, l.panelx0, l.panely0);
        MoveWindow(d::g_combos[i], at.x, at.y, l.dropwidth, 20 * baseY, TRUE);
        POINT dots = d::param_place(i, l.dots.x, l.dots.y);
        MoveWindow(d::g_dots[i], dots.x, dots.y, l.dots.cx, l.dots.cy, TRUE);
    }
    const int x = l.panelx0 + 2 * (l.dropwidth + l.dots.cx) + 25;
    for (int i = 0; i < 6; ++i)
        if (d::g_commands[i])
            MoveWindow(d::g_commands[i], x, l.cmdtop + i * l.rowstep, l.cmdwidth, l.cmdheight, TRUE);
    if (d::g_title) {
        // The presence of the fifth drop-down decides the width, the same narrowing as in
        // psel_panel_build.
        const int width = d::g_combos[4] ? l.dropwidth + l.dots.cx + 3 : l.title.cx;
        MoveWindow(d::g_title, l.title.x, l.title.y, width, l.title.cy, TRUE);
    }
}

void psel_panel_paint_labels(HDC dc)
{
    namespace d = psel_panel_detail;
    const psel_configstatetype& s = psel_config_state();
    const app_layouttype& l = app_layout_record();
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const UINT align = SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    // Stops at four because the fifth drop-down stands on the title line and gets no label.
    for (int i = 0; i < s.nparams && i < 4; ++i) {
        const qpcpartype* p = d::param_of(s.config, i);
        if (!p || !d::g_combos[i])
            continue;
        const wchar_t* title = p->language[0] ? p->language : p->english;
        POINT at = d::param_place(i, l.panelx0, l.panely0);
        // The alignment set above makes y the text's baseline: for a drop-down at 50 the letters
        // stand on 44, just above it.
        TextOutW(dc, at.x, at.y - 6, title, static_cast<int>(std::wcslen(title)));
    }
    SetTextAlign(dc, align);
    SetTextColor(dc, colour);
    SelectObject(dc, old);
}

void psel_panel_paint(HDC dc)
{
    psel_panel_paint_labels(dc);
}

namespace psel_panel_detail {

// The first five parameters are searched for a remembered one.
int find_param(const qpcexetype& c, const char* name)
{
    for (int i = 0; i < c.product.params.count && i < PSEL_PANEL_PARAMS; ++i)
        if (std::strcmp(param_of(c, i)->name, name) == 0)
            return i;
    return -1;
}

void refill(HWND owner)
{
    psel_configstatetype& s = psel_config_state();
    s.guard = true;
    qpcexe_fill_dlg(owner, PSEL_PARAM_COMBO_ID, 0, 0, &s.config, 0);
    s.guard = false;
}

void remember_values()
{
    psel_configstatetype& s = psel_config_state();
    double number = 0;
    // A value is replaced just when this product has the parameter, so a product without "L"
    // leaves the remembered "L" for the next one. The cast drops fractions: 12.5 is remembered as
    // 12.
    if (qfncparams_get_nmbv(&s.config.params, "D", &number) == 1)
        s.rememberedD = static_cast<int16_t>(number);
    if (qfncparams_get_nmbv(&s.config.params, "L", &number) == 1)
        s.rememberedL = static_cast<int16_t>(number);
    char symbol[200] = "";
    if (qfncparams_get_smbv(&s.config.params, "S", symbol) == 1)
        std::snprintf(s.rememberedS, sizeof s.rememberedS, "%s", symbol);
}

// A remembered number applied when the parameter exists and accepts it:
// the parameter's index, else -1 (and the number re-read).
int restore_number(const char* name, int16_t* remembered)
{
    psel_configstatetype& s = psel_config_state();
    const int i = find_param(s.config, name);
    if (*remembered > 0 && i >= 0) {
        double number = *remembered;
        // The check may change the number it is given. If a remembered 250 came back as 315, the
        // comparison would fail and the product would keep its own value instead of taking a near
        // one.
        if (duv_confirm_ss_number_parameter(&s.config.ss[i], &number) == 0 && number == *remembered &&
            qfncparams_set_nmbv(&s.config.params, name, 1, number) >= 0)
            return i;
    }
    // Not applied: the product's present value takes the place of the remembered one. If the
    // product lacks the parameter, the remembered number stays.
    double now = 0;
    if (qfncparams_get_nmbv(&s.config.params, name, &now) == 1)
        *remembered = static_cast<int16_t>(now);
    return -1;
}

} // namespace psel_panel_detail

void psel_follow_up(HWND owner, int id)
{
    namespace d = psel_panel_detail;
    psel_configstatetype& s = psel_config_state();
    const char* code = psel_product().code;
    if (!std::strstr(code, "6050") && !std::strstr(code, "6100"))
        return;
    if (id < PSEL_PARAM_COMBO_ID || id > PSEL_PARAM_COMBO_ID + 2)
        return;
    const int i = id - PSEL_PARAM_COMBO_ID;
    const qpcpartype* p = d::param_of(s.config, i);
    const qpcpartype* next = d::param_of(s.config, i + 1);
    // The step applies to a parameter flagged L directly followed by one flagged C, and just for
    // the product codes tested above.
    if (!p || !next || p->flag2 != 'L' || next->flag2 != 'C')
        return;
    HWND combo = GetDlgItem(owner, id + 1);
    const LRESULT n = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    // One entry or none leaves nothing to choose.
    if (n <= 1)
        return;
    s.guard = true;
    // Picks the last entry of the following drop-down. CB_SETCURSEL sends no CBN_SELCHANGE, so the
    // configuration is told by the direct call below, with the guard held meanwhile.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(n - 1), 0);
    qpcexe_cb_selected(owner, id + 1, PSEL_PARAM_COMBO_ID, 0, 0, &s.config, 0);
    s.guard = false;
}

void psel_panel_fill(HWND owner)
{
    namespace d = psel_panel_detail;
    // Without drop-downs the configuration is still worked out, so callers need not know whether
    // the panel is there.
    if (d::g_combos[0]) {
        d::refill(owner);
    } else {
        psel_configstatetype& s = psel_config_state();
        qpcexe_fill_dlg(nullptr, -1, 0, 0, &s.config, 0);
    }
    psel_panel_title(owner);
    d::enable_controls();
}

void psel_restore_values(HWND owner)
{
    namespace d = psel_panel_detail;
    psel_configstatetype& s = psel_config_state();
    bool applied = d::restore_number("D", &s.rememberedD) >= 0;
    // Kept in its own variable, and run whether or not "D" was applied, because its index is
    // needed for the follow-up at the end.
    const int l = d::restore_number("L", &s.rememberedL);
    applied = applied || l >= 0;
    if (s.rememberedS[0]) {
        if (qfncparams_set_smbv(&s.config.params, "S", 1, s.rememberedS) == 0) {
            applied = true;
        } else {
            char symbol[200] = "";
            if (qfncparams_get_smbv(&s.config.params, "S", symbol) == 1)
                std::snprintf(s.rememberedS, sizeof s.rememberedS, "%s", symbol);
        }
    }
    // The refill comes before the follow-up, which reads the entry count of the next drop-down and
    // needs the list as it stands after the restored values.
    if (applied)
        d::refill(owner);
    if (l >= 0 && l < 4)
        psel_follow_up(owner, PSEL_PARAM_COMBO_ID + l);
}

void psel_sub_update()
{
    psel_configstatetype& s = psel_config_state();
    // Without an accessory there is nothing to update, and subcomplete keeps its value.
    if (!s.sub.basecode[0])
        return;
    char name[100] = "";
    const int r = qpcexe_update_subproduct(nullptr, &s.config, &s.sub, name);
    // A negative result or 1 means incomplete; results such as 0 or 2 count as complete.
    s.subcomplete = r < 0 || r == 1 ? 0 : 1;
}

void psel_param_selected(HWND owner, int id)
{
    psel_configstatetype& s = psel_config_state();
    // With three parameters, the offsets 0 to 2 from PSEL_PARAM_COMBO_ID are accepted.
    if (s.guard || id < PSEL_PARAM_COMBO_ID || id >= PSEL_PARAM_COMBO_ID + s.nparams)
        return;
    s.guard = true;
    qpcexe_cb_selected(owner, id, PSEL_PARAM_COMBO_ID, 0, 0, &s.config, 0);
    s.guard = false;
    // The follow-up may change the next parameter, so it runs before the accessory, view and title
    // are brought up to date. Remembering comes last and so includes its change.
    psel_follow_up(owner, id);
    psel_sub_update();
    psel_view_refresh(0);
    psel_panel_title(owner);
    psel_panel_detail::enable_controls();
    psel_panel_detail::remember_values();
}

void psel_param_edit(HWND owner, int id)
{
    psel_configstatetype& s = psel_config_state();
    const int i = id - PSEL_PARAM_EDIT_ID;
    if (i < 0 || i >= s.nparams || s.config.ss[i].kind != QPC_SS_RANGE)
        return;
    const qpcpartype* p = psel_panel_detail::param_of(s.config, i);
    if (!p)
        return;
    double value = 0;
    if (qfncparams_get_nmbv(&s.config.params, p->name, &value) != 1)
        value = 0;
    const ord_paramrangetype range = {s.config.ss[i].start, s.config.ss[i].end, s.config.ss[i].step};
    // A nonzero result leaves the configuration untouched. The dialog starts from the present
    // value, or from 0 if the parameter has none.
    if (ord_param_value_dlg(owner, range, &value) != 0)
        return;
    qfncparams_set_nmbv(&s.config.params, p->name, 1, value);
    psel_panel_detail::refill(owner);
    psel_sub_update();
    psel_view_refresh(0);
    psel_panel_title(owner);
    psel_panel_detail::enable_controls();
}

void psel_show_method_result(HWND owner, const ombr_methoddatatype* block)
{
    namespace d = psel_panel_detail;
    psel_configstatetype& s = psel_config_state();
    const char* id = s.config.product.productid;
    const size_t n = std::strlen(id);
    const char after = block->productcode[n];
    // The block's code must start with the product's identifier and then end or go on with a
    // character that is no letter or digit. Identifier AB12 matches "AB12-200" but not "AB125".
    // Without a match, the product is searched for first.
    if (n == 0 || std::strncmp(block->productcode, id, n) != 0 || std::isalnum(static_cast<unsigned char>(after))) {
        char id[PSEL_SEARCH_TEXT_MAX + 1];
        psel_set_search_text(psel_code_product_id(block->productcode, id, sizeof id) == 0 ? id : block->productcode);
        psel_find_product(owner, 0);
    }
    const int nparams = block->nparams;
    for (int i = 0; i < s.config.product.params.count; ++i) {
        const qpcpartype* p = d::param_of(s.config, i);
        // Values are matched by key, not by position, and the slot limit bounds the loop whatever
        // count the block gives.
        for (int k = 0; k < nparams && k < QA_PROPAR_SLOTS; ++k) {
            if (std::strcmp(block->params[k].key, p->name) != 0)
                continue;
            char value[QA_PROPAR_VALUE_MAX + 20];
            std::snprintf(value, sizeof value, "%s", block->params[k].value);
            char* end = nullptr;
            const double mm = std::strtod(value, &end);
            // Parameters flagged '1' take whole inches, so millimetres are converted and rounded:
            // 254 gives "10", 203 gives 7.99 and so "8". Text that is not a number to its last
            // character is passed on unchanged.
            if (p->flag1 == '1' && end != value && *end == '\0')
                std::snprintf(value, sizeof value, "%.0f", mm / 25.4);
            qfncparams_set_value_sz_at(&s.config.params, i, 1, value);
        }
    }
    d::refill(owner);
    if (block->subproductcode[0] &&
        qpcexe_read_product(nullptr, &s.sub, block->subproductcode, psel_catalog_language()) == 0) {
        qpcexe_preselected(&s.sub, block->subproductcode, "", "", "", "");
        qpcexe_fill_dlg(nullptr, -1, 0, 0, &s.sub, 0);
    } else {
        // No accessory in the result, or one that cannot be read, clears the former accessory so
        // that it does not stay in the title.
        qpcexe_reset(&s.sub);
        s.subcomplete = 0;
    }
    psel_sub_update();
    psel_panel_title(owner);
    d::enable_controls();
}

void psel_design_data(HWND owner)
{
    psel_producttype& p = psel_product();
    if (p.methods.index < 0 || p.methods.index >= p.methods.count)
        return;
    // A method the configuration cannot have opens no dialog: the user is
    // told why, as the method's page tells it.
    const char* english = nullptr;
    ombr_methoddatatype* block = mlib_selection_method_data();
    if (!block) {
        app_msgbox(owner, methodpage_error_number(0, &english), english);
        return;
    }
    const int result = mlib_call_design(&p.methods.entries[p.methods.index], block);
    // Negative results are errors with a text of their own. A result of 1 takes the block's values
    // over into the panel; other results go straight on to the choice below.
    if (result < 0) {
        app_msgbox(owner, methodpage_error_number(result, &english), english);
        return;
    }
    if (result == 1)
        psel_show_method_result(owner, block);
    psel_viewtabtype viewtab;
    std::memcpy(&viewtab, block->viewtab, sizeof viewtab);
    HWND combo = viewtab.index >= 0 && viewtab.index < PSEL_PANEL_PARAMS
                     ? psel_panel_detail::g_combos[viewtab.index]
                     : nullptr;
    // One byte longer than the field, so the text ends with a zero even when the field is full.
    char selected[sizeof viewtab.selected + 1] = "";
    std::memcpy(selected, viewtab.selected, sizeof viewtab.selected);
    if (viewtab.name[0] && selected[0] && combo) {
        char shown[100] = "";
        GetWindowTextA(combo, shown, sizeof shown);
        // A choice that is already shown is left alone, which saves a needless recalculation.
        if (std::strcmp(shown, selected) != 0) {
            // Starting from -1 searches from the top, and CB_FINDSTRING accepts the first entry
            // that begins with the text.
            const LRESULT i = SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(selected));
            if (i >= 0) {
                SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                // Setting the selection by code sends no notification, so the handler is called
                // directly to carry the choice into the configuration.
                psel_param_selected(owner, PSEL_PARAM_COMBO_ID + viewtab.index);
            }
        }
    }
    psel_view_refresh(0);
}
