/*
 * Lets the user edit one order row in dialog 231 and takes the result over only on OK.
 * ord_row_dialog fills a state with a working copy, an unchanged copy, the product configuration
 * and the parent row's data, and hands it to the dialog procedure. A choice changes the
 * configuration first; its codes then go into the working copy, from which prices and the short
 * text are made again. When the row belongs to a parent, the parent's choices are applied on top
 * and the linked controls locked. OK runs the checks against parent or sub-products before the
 * working copy replaces the caller's row.
 */
#include "ord_rowdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "app_codetext.h"
#include "app_dialogs.h"
#include "app_util.h"
#include "baskets/duv_basketproducts.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "formula/qfncparams.h"
#include "gwdlg.h"
#include "gwmsg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "links/qpcexe_subproduct.h"
#include "ord_dialogs.h"
#include "ord_document.h"
#include "psel_commit.h"
#include "psel_subdlg.h"
#include "psel_subpieces.h"
#include "ord_paramdlg.h"
#include "ord_prices.h"
#include "ord_row.h"
#include "parameters/qpcpar.h"
#include "product/qpcp_text.h"
#include "psel_catalog.h"
#include "selection/qpcexe_choice.h"
#include "selection/qpcexe_fill.h"

namespace ord_rowdlg_detail {

// The FIRST values each start a run of four consecutive controls, one per line, so line i is
// always the base plus i. ID_FILL belongs to no control action of the user; the dialog posts it to
// itself.
enum {
    ID_CODE_FIRST = 81,
    ID_LABEL_FIRST = 151,
    ID_COMBO_FIRST = 201,
    ID_VALUE_FIRST = 211,
    ID_COPY_CODE = 208,
    ID_ACCESSORIES = 301,
    ID_POSITION = 303,
    ID_POSROW = 111,
    ID_PIECES = 131,
    ID_CONNECTED = 123,
    ID_FILL = 9999,
    MAX_LINKED = 10,
};

// Lives on the stack of ord_row_dialog for as long as the dialog runs. Positions and rows are
// zero-based, with -1 for none.
struct statetype {
    ord_documenttype* doc = nullptr;
    int32_t pos = -1;
    int32_t row = -1;
    int posChange = 0;
    // Set only once the product data was read; while it is 0, config has no parameters to show and
    // the row's own codes are displayed.
    int productRead = 0;
    int newRow = 0;
    int32_t ownerPos = -1;
    int32_t ownerRow = -1;
    // Result for the caller: 1 when the check of the sub-product rows in take_ok returned a
    // positive value.
    int ownerCheck = 0;
    int callerValue = 0;
    qpcexetype config{};
    gwarray baskets{}; // the product's entries in the product baskets
    // Everything the dialog edits goes here, so cancelling needs no undo.
    ord_rowtype work{};
    // The row as it was passed in, kept to tell on OK whether quantity, codes or unit price
    // changed.
    ord_rowtype unchanged{};
    // A deep copy of the parent row; it is filled only when hasOwner is set.
    ord_rowtype ownerRowData{};
    bool hasOwner = false;
    // Line numbers of the parameters the parent decides; the first nlinked entries count.
    int linked[MAX_LINKED] = {};
    int nlinked = 0;
    // The most pieces the row may take: fewer than a row holds when a
    // sub-product row that follows its pieces would hold more than that.
    int16_t piecesMax = ORD_MAX_PIECES;
    // Set while a command is handled, because filling controls sends further commands to the same
    // procedure.
    bool busy = false;
};

std::string text(int number, const char* defaultText)
{
    char buffer[400] = "";
    qlg_copy_def(buffer, number, sizeof buffer, defaultText);
    return buffer;
}

// The row keeps its codes in one array of four; the block wants the first apart from the other
// three, so code[i + 1] goes to subcode[i].
ord_codeblocktype code_block(const ord_rowtype& row)
{
    ord_codeblocktype block{};
    block.kind = row.kind;
    std::snprintf(block.code, sizeof block.code, "%s", row.code[0]);
    for (int i = 0; i < 3; ++i)
        std::snprintf(block.subcode[i], sizeof block.subcode[i], "%s", row.code[i + 1]);
    return block;
}

void show_codes(HWND dlg, statetype* s)
{
    const ord_rowtype& r = s->work;
    // Without product data there is no configuration to judge the codes, so the row's stored texts
    // are shown as they are.
    if (!s->productRead) {
        SetDlgItemTextA(dlg, ID_CODE_FIRST, r.reference);
        SetDlgItemTextA(dlg, ID_CODE_FIRST + 1, r.code[0]);
        SetDlgItemTextA(dlg, ID_CODE_FIRST + 2, r.code[1]);
        SetDlgItemTextA(dlg, ID_CODE_FIRST + 3, "");
        return;
    }
    const qpcexetype& c = s->config;
    // A question mark stands for a code that the present choices do not make valid.
    SetDlgItemTextA(dlg, ID_CODE_FIRST, c.basevalid ? c.basecode : "?");
    app_set_item_colour_text(dlg, ID_CODE_FIRST + 1, c.extendedvalid ? c.ext1 : "?", r.colour);
    app_set_item_colour_text(dlg, ID_CODE_FIRST + 2, c.extendedvalid ? c.ext2 : "", r.colour);
    SetDlgItemTextA(dlg, ID_CODE_FIRST + 3, c.ext3);
}

void show_position(HWND dlg, const statetype* s)
{
    char pos[16], text[32];
    std::snprintf(pos, sizeof pos, "P%d", s->pos + 1);
    // Both numbers are shown one-based: position 0 and row 2 read "P1.3".
    std::snprintf(text, sizeof text, "%s.%d", pos, s->row + 1);
    SetDlgItemTextA(dlg, ID_POSROW, text);
}

// The references of the row's sub-products, else of its parent.
std::string connected_text(statetype* s)
{
    std::string joined;
    auto reference = [&](int32_t id) {
        int32_t p = -1, r = -1;
        // An identifier that no longer leads to a row is left out of the list.
        if (ord_find_row(s->doc, id, &p, &r) != 0)
            return;
        char ref[32];
        std::snprintf(ref, sizeof ref, "P%d.%d", p + 1, r + 1);
        joined += (joined.empty() ? "" : ", ") + std::string(ref);
    };
    for (int i = 0; i < s->work.nsub; ++i)
        reference(s->work.sub[i]);
    // The parent is named only when the row lists no sub-products of its own.
    if (s->work.nsub == 0 && s->work.parent > 0)
        reference(s->work.parent);
    return joined;
}

// The first set goes first because it zeroes the manual price that the second set may use as its
// base.
void recompute_prices(statetype* s)
{
    ord_row_reset_prices(&s->work);
    ord_row_reset_second_prices(&s->work);
}

void refresh_row_text(statetype* s)
{
    // The size is passed in characters, not bytes. For a colour row the call changes nothing,
    // which preserves the text made by colour_text.
    ord_row_text(&s->work, 0, s->work.shorttext, sizeof s->work.shorttext / sizeof(wchar_t));
}

// The configuration's colour (its extra code text) holds only while its
// parameter CO asks for one.
void take_code(statetype* s)
{
    qpcexetype& c = s->config;
    char co[200] = "";
    // The colour is dropped from the configuration before the early return below, so it also goes
    // when no product was read.
    if (qfncparams_get_smbv(&c.params, "CO", co) != 1 || std::strcmp(co, "X") != 0)
        c.extracode[0] = '\0';
    if (!s->productRead)
        return;
    const char* parts[4] = {c.basecode, c.ext1, c.ext2, c.ext3};
    // From here on the row carries the configuration's codes; prices, short text and the checks on
    // OK read them from the row.
    for (int i = 0; i < 4; ++i)
        std::snprintf(s->work.code[i], sizeof s->work.code[i], "%s", parts[i]);
    std::snprintf(s->work.colour, sizeof s->work.colour, "%s", c.extracode);
}

// The codes must reach the row first, since the display takes its colour from there and the short
// text is built from its codes.
void after_change(HWND dlg, statetype* s)
{
    take_code(s);
    show_codes(dlg, s);
    recompute_prices(s);
    refresh_row_text(s);
}

// The owner's choices fix the sub-product's linked parameters.
void update_from_owner(HWND dlg, statetype* s)
{
    // Nothing can be derived without both configurations, so a row without a parent, or one whose
    // parent has no code, keeps its own choices.
    if (!s->productRead || !s->hasOwner || !s->ownerRowData.code[0][0])
        return;
    const ord_rowtype& o = s->ownerRowData;
    qpcexetype main;
    qpcexe_init(&main);
    if (qpcexe_read_product(nullptr, &main, o.code[0], psel_catalog_language()) == 0) {
        // The parent's configuration is rebuilt from its stored codes, since only the codes are
        // kept in a row.
        qpcexe_preselected(&main, o.code[0], o.code[1], o.code[2], o.code[3], nullptr);
        qpcexe_check_active_params(nullptr, &main, 0);
        char name[64] = "";
        qpcexe_update_subproduct(nullptr, &main, &s->config, name);
        // The combos are filled again because the parent's values may have replaced choices just
        // made; callers then lock the linked lines once more.
        qpcexe_fill_dlg(dlg, ID_COMBO_FIRST, 0, 0, &s->config, 1);
        take_code(s);
        show_codes(dlg, s);
    }
    // Released on both paths, as it was initialised before the read that may fail.
    qpcexe_release(&main);
}

void lock_linked(HWND dlg, const statetype* s)
{
    for (int i = 0; i < s->nlinked; ++i)
        if (s->linked[i] >= 0 && s->linked[i] < 4) {
            EnableWindow(GetDlgItem(dlg, ID_COMBO_FIRST + s->linked[i]), FALSE);
            EnableWindow(GetDlgItem(dlg, ID_VALUE_FIRST + s->linked[i]), FALSE);
        }
}

void fill(HWND dlg, statetype* s)
{
    if (s->productRead) {
        qpcexe_fill_dlg(dlg, ID_COMBO_FIRST, 0, 0, &s->config, 1);
        // The value button is open only for a parameter that takes a number from a range; for the
        // others the combo is the only way to choose.
        for (int i = 0; i < 4; ++i)
            EnableWindow(GetDlgItem(dlg, ID_VALUE_FIRST + i),
                         i < s->config.nbase && s->config.ss[QPC_SS_BASE + i].kind == QPC_SS_RANGE);
    }
    // Comes after the loop above, which would otherwise open the value button of a linked
    // parameter again.
    lock_linked(dlg, s);
    show_codes(dlg, s);
}

void init_controls(HWND dlg, statetype* s)
{
    qlg_setdlgname_wsz(dlg, 2601);
    app_dlg_item_text(dlg, 35, 2606, "PRODUCT");
    app_dlg_item_text(dlg, 34, 2610, "PRODUCT PARAMETERS");
    app_dlg_item_text(dlg, 36, 2614, "GENERAL");
    app_dlg_item_text(dlg, ID_COPY_CODE, 2690, "Copy product code to clipboard");
    app_dlg_item_text(dlg, ID_ACCESSORIES, 2692, "Accessories...");
    app_dlg_item_text(dlg, 51, 2650, "Pos.row:");
    app_dlg_item_text(dlg, 61, 2648, "Pieces:");
    app_dlg_item_text(dlg, 48, 2652, "Connected to:");
    app_dlg_item_text(dlg, IDOK, 2001, "OK");
    app_dlg_item_text(dlg, IDCANCEL, 2002, "Cancel");
    // Without product data all four lines count as unused and are hidden.
    const int items = s->productRead ? s->config.nbase : 0;
    for (int i = 0; i < 4; ++i) {
        if (i < items) {
            qpcpartype par{};
            if (gwarray_get(&s->config.product.params, i, &par) == 0)
                SetDlgItemTextW(dlg, ID_LABEL_FIRST + i, duv_lngtext(par.language, par.english));
        } else {
            // A line without a parameter is not shown.
            SetDlgItemTextA(dlg, ID_LABEL_FIRST + i, "");
            EnableWindow(GetDlgItem(dlg, ID_COMBO_FIRST + i), FALSE);
            for (int id : {ID_LABEL_FIRST + i, ID_COMBO_FIRST + i, ID_VALUE_FIRST + i})
                ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
        }
        // Closed for every line at first; fill opens the ones with a range once the product's
        // choices are loaded.
        EnableWindow(GetDlgItem(dlg, ID_VALUE_FIRST + i), FALSE);
    }
    // The accessories dialog holds the extended parameters as well as the
    // accessories: either makes it worth opening.
    EnableWindow(GetDlgItem(dlg, ID_ACCESSORIES),
                 s->productRead && (s->config.nextended > 0 || s->config.naccessory > 0));
    EnableWindow(GetDlgItem(dlg, ID_POSITION), s->posChange != 0);
    gwdlg_set_short(dlg, ID_PIECES, s->work.quantity, 0);
    // A sub-product found under its parent with autosubkind 0 does not decide its own count. The
    // disabled field also tells take_ok not to read it.
    const bool ownedSub = s->work.parent > 0 && s->ownerRow >= 0 && s->work.autosubkind == 0;
    EnableWindow(GetDlgItem(dlg, ID_PIECES), !ownedSub);
    SetDlgItemTextA(dlg, ID_CONNECTED, connected_text(s).c_str());
    show_position(dlg, s);
    show_codes(dlg, s);
}

void edit_value(HWND dlg, statetype* s, int item)
{
    // Guards the array access below against a line beyond the product's base parameters.
    if (item >= s->config.nbase)
        return;
    const qpcexe_sstype& ss = s->config.ss[QPC_SS_BASE + item];
    if (ss.kind != QPC_SS_RANGE)
        return;
    ord_paramrangetype range = {ss.start, ss.end, ss.step};
    // A parameter that has no number yet starts the value dialog at 0.
    double value = 0;
    if (qfncparams_get_nmbv_at(&s->config.params, item, &value) != 1)
        value = 0;
    // A non-zero answer means no new value, and nothing has been changed up to this point.
    if (ord_param_value_dlg(dlg, range, &value) != 0)
        return;
    qfncparams_set_nmbv_at(&s->config.params, item, 1, value);
    qpcexe_fill_dlg(dlg, ID_COMBO_FIRST, 0, 0, &s->config, 1);
    after_change(dlg, s);
    update_from_owner(dlg, s);
    lock_linked(dlg, s);
}

// Returns false to keep the dialog open. The working copy may have changed by then, but the
// caller's row has not.
bool take_ok(HWND dlg, statetype* s)
{
    if (IsWindowEnabled(GetDlgItem(dlg, ID_PIECES))) {
        int16_t pieces = 0;
        // The range alone does not say which field it is about.
        if (gwdlg_get_short_named(dlg, ID_PIECES, text(2648, "Pieces:").c_str(), &pieces, 1, s->piecesMax) != 0)
            return false;
        // The change from 12 to 13 records that the count now differs from the one the row was
        // opened with.
        if (s->work.autosubkind == 12 && pieces != s->unchanged.quantity)
            s->work.autosubkind = 13;
        s->work.quantity = pieces;
    }
    // Codes and prices are brought up to date once more, because update_from_owner may have
    // changed the codes after the last price calculation.
    take_code(s);
    recompute_prices(s);
    // A row is checked in one direction only: against its parent if that was found, otherwise
    // against its own sub-products if it lists some.
    if (s->work.parent > 0 && s->ownerRow >= 0) {
        char reason[400] = "";
        // Here 0 means the parameters do not match, and reason then completes the message.
        if (psel_sub_check_text(dlg, &s->ownerRowData, &s->work, reason, sizeof reason) == 0) {
            const std::string message =
                text(2712, "Parameter does not match to owner product") + "\r\n" + reason;
            gwmsg_info(dlg, message.c_str());
            return false;
        }
    } else if (s->work.nsub > 0) {
        // A negative result refuses OK; a positive one lets it through and is reported to the
        // caller as ownerCheck.
        const int check = psel_check_sub_rows(dlg, s->doc, &s->work, s->callerValue);
        if (check < 0)
            return false;
        s->ownerCheck = check > 0 ? 1 : 0;
    }
    refresh_row_text(s);
    bool changed = s->work.quantity != s->unchanged.quantity;
    for (int i = 0; i < 4; ++i)
        changed = changed || std::strcmp(s->work.code[i], s->unchanged.code[i]) != 0;
    // Marks the row's MST item only for a real change of quantity or codes, so confirming an
    // untouched row leaves its parameter text as it was.
    if (changed)
        ord_row_set_module_bits(&s->work, 1);
    return true;
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = reinterpret_cast<statetype*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        s = reinterpret_cast<statetype*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        init_controls(dlg, s);
        // Posted rather than called, so that the dialog procedure finishes its initialisation
        // before the slower filling starts.
        PostMessageW(dlg, WM_COMMAND, ID_FILL, 0);
        return TRUE;
    case WM_COMMAND: {
        // Messages can arrive before WM_INITDIALOG has stored the state, and controls changed by a
        // handler answer with commands of their own; both are swallowed here.
        if (!s || s->busy)
            return TRUE;
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        s->busy = true;
        if (id == ID_FILL) {
            HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
            fill(dlg, s);
            SetCursor(old);
        } else if (id >= ID_COMBO_FIRST && id < ID_COMBO_FIRST + 4 && code == CBN_SELCHANGE && s->productRead) {
            qpcexe_cb_selected(dlg, id, ID_COMBO_FIRST, 0, 0, &s->config, 1);
            after_change(dlg, s);
            // The parent has the last word: its values are applied after the user's choice and may
            // overrule it.
            update_from_owner(dlg, s);
            lock_linked(dlg, s);
        } else if (id >= ID_VALUE_FIRST && id < ID_VALUE_FIRST + 4 && code == BN_CLICKED) {
            edit_value(dlg, s, id - ID_VALUE_FIRST);
        } else if (id == ID_ACCESSORIES && code == BN_CLICKED) {
            // Only the answer 0 is taken over into the row.
            if (psel_accessories_dlg(dlg, &s->config, s->config.extracode, "") == 0)
                after_change(dlg, s);
        } else if (id == ID_POSITION && code == BN_CLICKED) {
            const int32_t chosen = ord_select_position_dlg(dlg, 0, s->doc->positions.count - 1, -1);
            if (chosen >= 0) {
                s->pos = chosen;
                // In the chosen position the row is numbered behind the existing ones: with four
                // rows there it shows as row 5.
                s->row = ord_pos_at(s->doc, chosen)->rows.count;
                show_position(dlg, s);
            }
        } else if (id == ID_PIECES && code == EN_CHANGE && IsWindowEnabled(GetDlgItem(dlg, ID_PIECES))) {
            // A count being typed is taken while it reads whole and in range.
            int16_t pieces = 0;
            // While the field is empty or out of range the last good quantity stays in the working
            // copy; take_ok reports the problem.
            if (gwdlg_get_short(dlg, ID_PIECES, &pieces, 1, s->piecesMax, 0) == 0)
                s->work.quantity = pieces;
            recompute_prices(s);
        } else if (id == ID_COPY_CODE && code == BN_CLICKED) {
            char full[200] = "";
            // Built from the working copy, so the clipboard gets the codes as they are now,
            // confirmed or not.
            const ord_codeblocktype block = code_block(s->work);
            if (ord_code_text(&block, full, sizeof full, 0, 0) == 0)
                app_clip_put_text(dlg, full);
        } else if (id == IDOK) {
            // The dialog closes only when every check has passed.
            if (take_ok(dlg, s))
                EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
        }
        s->busy = false;
        return TRUE;
    }
    default:
        break;
    }
    return FALSE;
}

// A colour setup row's texts from the catalogue's colour of code part 1.
void colour_text(ord_rowtype* row)
{
    // A code the catalogue does not know leaves the row as it is.
    duv_colortype colour{};
    if (duv_color_find(&psel_catalog().colors, row->code[0], &colour) < 0)
        return;
    char name[31] = "";
    WideCharToMultiByte(CP_ACP, 0, colour.name, -1, name, sizeof name, nullptr, nullptr);
    name[sizeof name - 1] = '\0';
    // The filled code part 2 also marks the row as done: ord_row_dialog calls this only while that
    // part is empty, so a confirmed row does not get the name appended again.
    std::snprintf(row->code[1], sizeof row->code[1], "%s", name);
    std::wstring joined = std::wstring(row->description2) + L" " + colour.name;
    std::wcsncpy(row->description2, joined.c_str(), 2000);
    // wcsncpy writes no terminator when the text reaches 2000 characters, so it is set here.
    row->description2[2000] = L'\0';
    const std::string shortText = text(1106, "Color setup") + " " + row->code[0] + " " + row->code[1];
    wchar_t wide[41] = L"";
    // At most 39 bytes are converted, which leaves room for the terminator in the 40 characters
    // offered.
    MultiByteToWideChar(CP_ACP, 0, shortText.substr(0, 39).c_str(), -1, wide, 40);
    std::wcscpy(row->shorttext, wide);
}

} // namespace ord_rowdlg_detail

// Tells whether the colour may be used with code, by the comma-separated list in the colour. An
// empty code or an empty list means no restriction and gives 1.
int ord_colour_available(const char* code, const duv_colortype* colour)
{
    if (!code || !code[0])
        return 1;
    std::string list;
    for (const char* c = colour->att2536; *c && c < colour->att2536 + sizeof colour->att2536; ++c)
        if (*c != ' ')
            list += *c;
    if (list.empty())
        return 1;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        // Fields are compared by their first 8 characters and without regard to case: the list
        // "AB, cd" accepts "CD". An empty field between commas matches nothing, since code is not
        // empty here.
        const std::string field = list.substr(start, std::min<size_t>(end - start, 8));
        if (_stricmp(field.c_str(), code) == 0)
            return 1;
        start = end + 1;
    }
    return 0;
}

// Returns 0 when confirmed, with the row, its position and ownerCheck updated, and -1 when refused
// or cancelled.
int ord_row_dialog(HWND owner, int32_t* pos, int32_t rowIndex, ord_documenttype* doc, ord_rowtype* row, int newRow,
                   int posChange, int* ownerCheck, int callerValue)
{
    namespace d = ord_rowdlg_detail;
    if (doc->settings.locked) {
        gwmsg_info(owner, d::text(1214, "Functionality is locked in this document").c_str());
        return -1;
    }
    if (!pos || *pos < 0 || *pos >= doc->positions.count) {
        gwmsg_info(owner, d::text(1935, "Invalid position").c_str());
        return -1;
    }
    // Identifier and identity are given to the caller's row before the copies are made, so they
    // stay with it even when the dialog is cancelled.
    if (row->id <= 0)
        row->id = ord_new_row_id(doc);
    if (!row->identity[0])
        ord_new_identity(row->identity, sizeof row->identity);
    d::statetype s;
    s.doc = doc;
    s.pos = *pos;
    s.row = rowIndex;
    s.posChange = posChange;
    s.newRow = newRow;
    s.callerValue = callerValue;
    // Everything is initialised before the first step that can fail, so the releases at the end
    // fit every path.
    qpcexe_init(&s.config);
    duv_products_in_basket_init(&s.baskets);
    ord_row_init(&s.work);
    ord_row_init(&s.unchanged);
    ord_row_init(&s.ownerRowData);
    ord_row_copy(&s.work, row);
    ord_row_copy(&s.unchanged, row);
    int rc = -1;
    bool ready = true;
    if (row->kind == ORD_ROW_PRODUCT) {
        // A product row cannot be edited without its product data, so a failed read skips the
        // dialog and goes straight to the releases.
        if (qpcexe_read_product(owner, &s.config, row->code[0], psel_catalog_language()) != 0) {
            gwmsg_info(owner, d::text(1936, "Cannot find productdata").c_str());
            ready = false;
        } else {
            s.productRead = 1;
            const qpcptype& product = s.config.product;
            std::snprintf(s.work.t1518, sizeof s.work.t1518, "%s", product.att1595);
            s.work.seconddescflag = product.att1127;
            qpcexe_preselected(&s.config, row->code[0], row->code[1], row->code[2], row->code[3], row->colour);
            qpcexe_check_active_params(nullptr, &s.config, 0);
            duv_products_in_basket_read_product(row->code[0], &s.baskets);
            // Needs the configuration with the row's codes already selected, hence its place after
            // the preselection.
            s.piecesMax = psel_sub_rows_pieces_limit(doc, row, &s.config);
        }
    } else {
        // Other kinds of row have no product to read; their codes are only handed to the
        // configuration, and productRead stays 0.
        psel_row_to_product_codes(&s.config, row);
        if (row->kind == ORD_ROW_COLOUR && !row->code[1][0])
            d::colour_text(&s.work);
    }
    if (ready) {
        if (newRow) {
            ord_row_text(&s.work, 0, s.work.shorttext, sizeof s.work.shorttext / sizeof(wchar_t));
            std::memcpy(s.unchanged.shorttext, s.work.shorttext, sizeof s.work.shorttext);
            // For order kinds 3 and 4 a price of zero is accepted, which lets the second price
            // count as present even with a base of 0.
            s.work.zeropriceallowed = doc->header.orderkind == 3 || doc->header.orderkind == 4;
            s.work.s1150 = 1;
            s.work.price.e1438 = 0.04;
            ord_row_update_pos_text(doc, s.pos, &s.work);
        }
        // The parent counts as owner only when it is both found in the document and copied
        // successfully.
        if (s.work.parent > 0 && ord_find_row(doc, s.work.parent, &s.ownerPos, &s.ownerRow) == 0
            && ord_get_row(doc, s.work.parent, &s.ownerRowData) == 0) {
            s.hasOwner = true;
            s.nlinked = psel_sub_linked_params(owner, &s.ownerRowData, &s.work, s.linked, d::MAX_LINKED);
        }
        // A negative count would signal failure; as 0 it simply locks no line.
        if (s.nlinked < 0)
            s.nlinked = 0;
        d::refresh_row_text(&s);
        const INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(231), owner, d::proc,
                                               reinterpret_cast<LPARAM>(&s));
        if (answer == IDOK) {
            *pos = s.pos;
            // A unit price that moved by more than half a cent withdraws the document's price
            // confirmation; smaller differences are rounding noise.
            if (std::fabs(s.work.price.netunit2 - s.unchanged.price.netunit2) > 0.005)
                doc->settings.pricesconfirmed = 0;
            // The deep copy frees the caller's old texts and leaves the row independent of the
            // working copy released below.
            ord_row_copy(row, &s.work);
            if (ownerCheck)
                *ownerCheck = s.ownerCheck;
            rc = 0;
        }
    }
    ord_row_release(&s.work);
    ord_row_release(&s.unchanged);
    ord_row_release(&s.ownerRowData);
    gwarray_release(&s.baskets);
    qpcexe_release(&s.config);
    return rc;
}
