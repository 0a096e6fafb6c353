// The quick-selection dialogs within a product family (301 for air
// devices, 305 and 306 for beams): their controls, the result list and its
// columns, the commands, and the entry that runs them on a method call.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/quickselect/qsel_dialog.h"
#include "dialogs/quickselect/qsel_columns.h"
#include "dialogs/quickselect/qsel_ids.h"
#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/qsel_search.h"
#include "dialogs/quickselect/qsel_state.h"
#include "config/qpcexe_setup.h"
#include "entry/dsg_state.h"
#include "eto/eto_dialogs.h"
#include "gwdlg.h"
#include "gwstate.h"
#include "language/qlg_texts.h"
#include "links/qpcp_plenums.h"
#include "listwnd/qlw.h"
#include "params/dsg_codes.h"
#include "parameters/qpcp_params.h"
#include "selection/qpcexe_fill.h"
#include "services/dsg_dialog_services.h"
#include "tools/tools_title.h"
#include "units/qa_units.h"

namespace qsel_dialog_detail {

// Set while a message of the dialog is handled: commands that arrive through
// the search's message pumping are ignored.
bool busy = false;
// The template in use, set by qsel_beams_run before the dialog opens; init_dialog reads it to
// choose the layout and the number of parameter rows.
int dialogid = IDD_QSEL_FAMILY;

// Tests the saved class, not dsg_st.tdclass, because the exhaust direction replaces the latter
// with "QUN".
bool is_nej()
{
    return std::strcmp(qsel_st.savedclass, "NEJ") == 0;
}

bool code_starts(const char* prefix)
{
    return _strnicmp(dsg_st.code, prefix, std::strlen(prefix)) == 0;
}

// Ids that the template lacks are passed over, so one list can serve several templates.
void remove(HWND dlg, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (const HWND item = GetDlgItem(dlg, id))
            DestroyWindow(item);
}

// The top edge in the dialog's client coordinates, or 0 for a missing item. A caller that
// subtracts two of these needs both items to exist still.
int top_of(HWND dlg, int id)
{
    RECT rc{};
    const HWND item = GetDlgItem(dlg, id);
    if (item == nullptr)
        return 0;
    GetWindowRect(item, &rc);
    POINT pt = {rc.left, rc.top};
    ScreenToClient(dlg, &pt);
    return pt.y;
}

void move_up(HWND dlg, std::initializer_list<int> ids, int dy)
{
    if (dy == 0)
        return;
    for (int id : ids) {
        const HWND item = GetDlgItem(dlg, id);
        if (item == nullptr)
            continue;
        RECT rc;
        GetWindowRect(item, &rc);
        // A child window is placed in its parent's client coordinates, while GetWindowRect gives
        // screen coordinates; both corners are converted at once.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&rc), 2);
        SetWindowPos(item, nullptr, rc.left, rc.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

void shorten(HWND window, HWND parent, int dy)
{
    RECT rc;
    GetWindowRect(window, &rc);
    if (parent != nullptr)
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    // SWP_NOMOVE makes the two zeros meaningless, so only the height changes.
    SetWindowPos(window, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top - dy, SWP_NOMOVE | SWP_NOZORDER);
}

// Whether another result of a different product code carries the same
// display name (the flow data of sizes that differ in a code item without
// flow data of its own are named alike): the code then tells them apart.
bool name_shared(int32_t row, const qsel_resulttype& r)
{
    qsel_resulttype other;
    for (int32_t i = 0; i < qsel_st.results.count; ++i)
        if (i != row && gwarray_get(&qsel_st.results, i, &other) == 0 && std::strcmp(other.name, r.name) == 0 &&
            std::strcmp(other.code, r.code) != 0)
            return true;
    return false;
}

} // namespace qsel_dialog_detail

// Writes one cell's text and always returns 0. The dash put in first stays when the row doesn't
// exist, the value is unset or the column needs a capacity that isn't asked for.
int32_t qsel_cell_text(int32_t row, int32_t column, wchar_t* out)
{
    using namespace qsel_dialog_detail;
    std::wcscpy(out, L"-");
    qsel_resulttype r;
    if (gwarray_get(&qsel_st.results, row, &r) != 0)
        return 0;
    // The set of columns differs between products, so the cell is chosen by the column's key and
    // not by its position.
    const int16_t key = qsel_column_key(column);
    const bool capacity = qsel_st.crit.capacity != 0;
    switch (key) {
    case 0: {
        std::string name = r.name;
        if (name_shared(row, r))
            name = name + "  " + r.code;
        MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, out, QLW_CELLTEXTW_SIZE);
        // MultiByteToWideChar leaves no terminator when the buffer is too small, so the last place
        // is closed by hand.
        out[QLW_CELLTEXTW_SIZE - 1] = L'\0';
        break;
    }
    case 1:
        // -999 marks a result without an adjustment: -999 + 999 gives 0, which is within 0.05, and
        // the dash stays. An opening of 45 gives 1044 and is printed.
        if (std::fabs(r.adjustment + 999.0f) > 0.05f)
            std::swprintf(out, QLW_CELLTEXTW_SIZE, L"%0.*f", qsel_st.adjdecimals, r.adjustment);
        break;
    case 2:
        if (std::fabs(r.damper + 999.0f) > 0.05f)
            std::swprintf(out, QLW_CELLTEXTW_SIZE, L"%0.*f", qsel_st.damperdecimals, r.damper);
        break;
    case 3:
        unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 12, r.airflow, 1);
        if (r.overfilter) {
            wchar_t warning[64];
            qlg_copy_wsz_def(warning, 22284, 64, "(Warning)");
            // The count given to wcsncat excludes the terminator it adds, hence the 1 taken off
            // the free space.
            std::wcsncat(out, L" ", QLW_CELLTEXTW_SIZE - std::wcslen(out) - 1);
            std::wcsncat(out, warning, QLW_CELLTEXTW_SIZE - std::wcslen(out) - 1);
            if (qsel_st.list != nullptr)
                qlw_set_textcolor(qsel_st.list, RGB(255, 0, 0));
        }
        break;
    case 4: unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 10, r.dpst, 1); break;
    case 5: unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 10, r.dp, 1); break;
    case 6: unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 29, r.lpa, 1); break;
    case 7:
        // The three water columns follow the capacity criterion as it is set now, not a mark in
        // the result, so clearing the check turns them into dashes when the cells are next drawn.
        if (capacity)
            unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 22, r.design.capacity, 1);
        break;
    case 8:
        if (capacity)
            unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 13, r.design.massflow, 1);
        break;
    case 9:
        if (capacity)
            unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 20, r.design.toutlet, 1);
        break;
    default: break;
    }
    return 0;
}

namespace qsel_dialog_detail {

// The list callback gets only the list window, so the dialog is kept here for the double click.
// init_dialog sets it and WM_DESTROY clears it.
HWND current_dialog = nullptr;

// Answers the list window from qsel_st.results. For cells a is the row and b the column; for title
// clicks a is the column.
int32_t list_callback(HWND list, int32_t code, int32_t a, int32_t b, void* c)
{
    switch (code) {
    case QLW_GETNREC:
        return qsel_st.results.count;
    case QLW_GETTEXT:
        return qsel_cell_text(a, b, static_cast<wchar_t*>(c));
    case QLW_GETTOOLTIP: {
        qsel_resulttype r;
        if (qsel_column_key(b) == 3 && gwarray_get(&qsel_st.results, a, &r) == 0 && r.overfilter)
            qlg_copy_wsz_def(static_cast<wchar_t*>(c), 22286, QLW_TIPTEXTW_SIZE,
                             "Airflow is over recommended filter maximum airflow");
        return 0;
    }
    case QLW_DBLCLICK:
        // Posted, not sent, so that the dialog doesn't close while the list is still inside its
        // own click handling.
        if (current_dialog != nullptr)
            PostMessageW(current_dialog, WM_COMMAND, IDOK, 0);
        return 0;
    case QLW_TITLECLICK:
    case QLW_TITLERCLICK:
        qsel_sort(list, a);
        return 0;
    case QLW_DESTROY:
        // The other routines test this pointer before they use the list, so it must not outlive
        // the window.
        qsel_st.list = nullptr;
        return 0;
    default:
        return 0;
    }
}

// The result list's columns, in order: width in list units, language text,
// default.
std::vector<qsel_columnspec> columns()
{
    std::vector<qsel_columnspec> out;
    const auto add = [&](int32_t width, int32_t text, const char* deftext) { out.push_back({width, text, deftext}); };
    add(50, 22250, "Product code");
    // The order of the columns added here has to agree with qsel_column_key, since cell texts,
    // tooltips and sorting all turn a column's position into its key through it.
    if (is_nej()) {
        if (qsel_st.adjustable)
            add(20, 22252, "VOJ-opening");
        add(20, 22254, "Damper opening");
    } else {
        const bool mizmuq = code_starts("MIZ") || code_starts("MUQ");
        if (qsel_st.adjustable) {
            if (code_starts("QUM"))
                add(20, 22254, "Damper opening");
            if (code_starts("WEN") || code_starts("ZEK"))
                add(20, 22257, "Airflow adjustment");
            else if (mizmuq)
                add(20, 22255, "No of chambers in use");
            else
                add(20, 22256, "Diffuser opening");
        }
        // The title depends on the code's first letters: an adjustable product starting with MIZ
        // gets "No of chambers in use" above and "Max airflow preset" here.
        if (qsel_st.preset.flag_a) {
            if (code_starts("WEN"))
                add(20, 22269, "ZAV adjustment");
            else if (!mizmuq)
                add(20, 22254, "Damper opening");
            else
                add(20, 22253, "Max airflow preset");
        }
    }
    add(20, 22258, "Airflow rate");
    // The same test decides in init_dialog whether the static pressure row is kept, so the
    // criterion and its column appear together.
    if (dsg_code_in_family_set())
        add(20, 22259, "Static pressure drop");
    add(20, 22260, "Total pressure drop");
    add(20, 22262, "Sound pressure level");
    if (is_nej()) {
        add(20, 22264, "Total cooling capacity");
        add(20, 22266, "Water flow rate");
        add(20, 22268, "Outlet water temperature");
    }
    return out;
}

void set_texts(HWND dlg)
{
    tools_set_app_title(dlg, 22202, "Quick Selection");
    static const eto_texttype kTexts[] = {
        {30, 22204, "SEARCH TERMS"},         {73, 22210, "Air flow rate:"},
        {74, 22220, "Tolerance:"},           {135, 22211, "Static pressure drop:"},
        {131, 22212, "Total pressure drop:"}, {132, 22214, "Max sound pressure level:"},
        {201, 22232, "&Search"},              {36, 22206, "SEARCH RESULTS"},
        {75, 22234, "Search progress:"},      {IDOK, 22236, "&Select"},
        {IDCANCEL, 2005, "&Close"},
    };
    eto_set_texts(dlg, kTexts, sizeof kTexts / sizeof kTexts[0]);
    if (is_nej()) {
        eto_set_text(dlg, 133, 22216, "Min total cooling capacity:");
        eto_set_text(dlg, 202, 22230, "Design data...");
        if (qsel_st.adjustable)
            eto_set_text(dlg, 134, 22218, "VOJ manual opening:");
    } else {
        eto_set_text(dlg, 91, 22238, "Plenum:");
    }
    // Mode 2 is the case with a supply and exhaust choice; otherwise these three controls are left
    // without texts, and init_dialog removes them from the air device dialog.
    if (qsel_st.preset.mode == 2) {
        eto_set_text(dlg, 79, 22242, "Airflow dir:");
        eto_set_text(dlg, 120, 22244, "Supply");
        eto_set_text(dlg, 121, 22246, "Exhaust");
    }
}

// The rows of extra parameters the product has; the number of rows filled.
int fill_param_combos(HWND dlg)
{
    wchar_t all[32];
    qlg_copy_wsz_def(all, 22240, 32, "All");
    int k = 0;
    const qpcptype* product = &qsel_st.config.product;
    // i counts the preset's pairs and k the rows filled; a pair without a title uses no row. If
    // pair 0 has none, pair 1 fills combo 152: its parameter index goes to paramitem[1], while its
    // selection is paramchoice[0].
    for (int i = 0; i < qsel_st.preset.npairs && i < QSEL_MAX_EXTRA; ++i) {
        // -1 stays when the product has no parameter of this key.
        qsel_st.paramitem[i] = -1;
        wchar_t title[QPC_PARAM_TITLE_SIZE];
        if (qpcp_find_param_name(product, qsel_st.preset.pairs[i].key, title) != 0)
            continue;
        const HWND combo = GetDlgItem(dlg, 152 + k);
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        SetDlgItemTextW(dlg, 92 + k, title);
        // "All" takes entry 0, so the parameter's value v stands at entry v + 1.
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(all));
        for (int32_t p = 0; p < product->params.count; ++p) {
            qpcpartype par;
            gwarray_get(&product->params, p, &par);
            if (std::strcmp(par.name, qsel_st.preset.pairs[i].key) != 0)
                continue;
            qsel_st.paramitem[i] = static_cast<int16_t>(p);
            for (int32_t v = 0; v < par.values.count; ++v) {
                qpcparvaluetype value;
                gwarray_get(&par.values, v, &value);
                // The text in the user's language is preferred, then the English one, and the
                // plain value text only when both are empty.
                wchar_t text[QPC_DESCRIPTION_SIZE];
                if (value.language[0] != L'\0')
                    std::wcscpy(text, value.language);
                else if (value.english[0] != L'\0')
                    std::wcscpy(text, value.english);
                else
                    MultiByteToWideChar(CP_ACP, 0, value.text, -1, text, QPC_DESCRIPTION_SIZE);
                SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            }
            break;
        }
        SendMessageW(combo, CB_SETCURSEL, qsel_st.paramchoice[k], 0);
        ++k;
    }
    return k;
}

// Keeps the combo and plenumnames in step: entry 0 is the dash for no plenum, and entry n is
// plenumnames[n - 1]. qsel_select_plenum relies on this.
void fill_plenums(HWND dlg)
{
    const HWND combo = GetDlgItem(dlg, 151);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"-"));
    gwszarray_reset(&qsel_st.plenumnames);
    gwszarray ids;
    gwptrarray_init(&ids);
    short type = 0;
    qpcp_get_possible_plenums_and_controls(dlg, &qsel_st.config.product, &ids, &type);
    for (int32_t i = 0; i < ids.count; ++i) {
        char id[64];
        gwszarray_get(&ids, i, id, sizeof id);
        // Skipped before both additions, so the names and the combo entries still match.
        if (_stricmp(id, "WIQ") == 0 || _stricmp(id, "KUM") == 0)
            continue;
        gwszarray_append(&qsel_st.plenumnames, id);
        wchar_t wide[64];
        MultiByteToWideChar(CP_ACP, 0, id, -1, wide, 64);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide));
    }
    gwszarray_release(&ids);
    EnableWindow(combo, qsel_st.plenumnames.count > 0);
    SendMessageW(combo, CB_SETCURSEL, qsel_st.plenumchoice, 0);
    // Setting the selection from code sends no CBN_SELCHANGE, so a remembered plenum has to be
    // read here.
    if (qsel_st.plenumchoice > 0)
        qsel_select_plenum(dlg);
}

// Dialog 301 without the direction row, the static row and unused extra
// rows: the controls below move up and the dialog gets shorter.
void compact_layout(HWND dlg, bool staticrow)
{
    if (is_nej())
        return;
    // The row heights are taken from the distances between controls, so they fit whatever font
    // scaling the dialog was made with. They must be measured before anything moves.
    const int h1 = top_of(dlg, 31) - top_of(dlg, 79);
    const int h2 = top_of(dlg, 132) - top_of(dlg, 131);
    qsel_st.rowheight1 = static_cast<int16_t>(h1);
    qsel_st.rowheight2 = static_cast<int16_t>(h2);
    const bool direction = qsel_st.preset.mode == 2;
    // With h1 = 24, h2 = 22, no direction row, no static row and fewer than three pairs, the first
    // group moves up 24, the second 24 + 22 = 46, and the results 24 + 44 = 68.
    const int up = direction ? 0 : h1;
    move_up(dlg, {31, 32, 33, 34, 101, 102, 103, 104, 73, 110, 183, 74, 135, 115, 186, 78, 142, 188, 92, 93, 94,
                  152, 153, 154, 91, 151, 201},
            up);
    move_up(dlg, {131, 111, 184, 77, 141, 187, 132, 112, 185}, up + (staticrow ? 0 : h2));
    const int s = up + (qsel_st.preset.npairs < 3 ? 2 * h2 : 0);
    move_up(dlg, {36, 105, 75, 210, IDOK, IDCANCEL}, s);
    // The frame and the dialog lose exactly what the result list moved up, so the margin at the
    // bottom stays the same.
    shorten(GetDlgItem(dlg, 30), dlg, s);
    shorten(dlg, nullptr, s);
}

void set_enabled(HWND dlg)
{
    const qsel_criteriatype& c = qsel_st.crit;
    // Not every template has all of these controls, so missing ones are passed over.
    auto enable = [dlg](int id, bool on) {
        if (const HWND item = GetDlgItem(dlg, id))
            EnableWindow(item, on);
    };
    enable(111, c.dp);
    enable(141, c.dp);
    enable(115, c.dpst);
    enable(142, c.dpst);
    enable(112, c.lpa);
    enable(113, c.capacity);
    enable(202, c.capacity);
    enable(114, c.voj);
    // Select needs a current row that exists; after a search with fewer results the old row may
    // lie beyond the end.
    enable(IDOK, qsel_st.list != nullptr && qlw_get_current_rec(qsel_st.list) >= 0 &&
                     qlw_get_current_rec(qsel_st.list) < qsel_st.results.count);
}

// The criteria are read first because set_enabled goes by qsel_st.crit and not by the check boxes.
void read_checks(HWND dlg)
{
    qsel_read_criteria_checks(dlg);
    set_enabled(dlg);
}

// Builds the dialog from qsel_st. The product is loaded first because the lists, parameter rows
// and plenums are filled from its configuration; the list comes near the end because the Select
// button depends on it.
void init_dialog(HWND dlg)
{
    current_dialog = dlg;
    qsel_load_product(dlg, qsel_st.familychanged);
    // The number of code item lists is capped at QSEL_LISTS, however many the product has.
    qsel_st.nlists = static_cast<int16_t>(std::min<int>(qsel_st.config.nbase, QSEL_LISTS));
    const bool nej = is_nej();
    const bool staticrow = dsg_code_in_family_set() != 0;
    // This has to come before controls are removed: the row height is measured from item 79, which
    // is destroyed below when there is no direction choice.
    if (dialogid == IDD_QSEL_FAMILY)
        compact_layout(dlg, staticrow);
    if (qsel_st.preset.mode == 2) {
        CheckRadioButton(dlg, 120, 121, qsel_st.exhaust ? 121 : 120);
        // The class must match the direction shown before the code item lists are filled.
        qsel_set_class();
    } else if (!nej) {
        remove(dlg, {79, 120, 121});
    }
    set_texts(dlg);
    qsel_fill_code_item_lists(dlg);
    const int rows = fill_param_combos(dlg);
    const int rowcount = dialogid == IDD_QSEL_FAMILY ? 3 : 2;
    // Rows left over are destroyed from the first unused one: with one row filled in dialog 301, k
    // runs over 1 and 2 and removes 153 with 93 and 154 with 94.
    for (int k = rows; k < rowcount; ++k)
        remove(dlg, {152 + k, 92 + k});
    SendDlgItemMessageW(dlg, 210, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    CheckDlgButton(dlg, 131, qsel_st.crit.dp ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, 132, qsel_st.crit.lpa ? BST_CHECKED : BST_UNCHECKED);
    if (staticrow)
        CheckDlgButton(dlg, 135, qsel_st.crit.dpst ? BST_CHECKED : BST_UNCHECKED);
    if (nej) {
        CheckDlgButton(dlg, 133, qsel_st.crit.capacity ? BST_CHECKED : BST_UNCHECKED);
        if (qsel_st.adjustable)
            CheckDlgButton(dlg, 134, qsel_st.crit.voj ? BST_CHECKED : BST_UNCHECKED);
    }
    unit_set_edit(dlg, 110, 183, 12, qsel_st.crit.airflow);
    unit_set_edit(dlg, 111, 184, 10, qsel_st.crit.dpvalue);
    unit_set_edit(dlg, 141, 187, 10, qsel_st.crit.dptol);
    if (staticrow) {
        unit_set_edit(dlg, 115, 186, 10, qsel_st.crit.dpstvalue);
        unit_set_edit(dlg, 142, 188, 10, qsel_st.crit.dpsttol);
    } else if (!nej) {
        remove(dlg, {135, 115, 186, 78, 142, 188});
    }
    unit_set_edit(dlg, 112, 185, 29, qsel_st.crit.lpamax);
    if (nej) {
        unit_set_edit(dlg, 113, 186, 22, qsel_st.crit.capmin);
        if (qsel_st.adjustable)
            gwdlg_set_float(dlg, 114, qsel_st.crit.vojopening, 0, 1);
    }
    if (qsel_st.preset.flag_a)
        fill_plenums(dlg);
    else if (!nej)
        remove(dlg, {91, 151});
    qsel_st.list = GetDlgItem(dlg, 105);
    qlw_init_control_wc(qsel_st.list, list_callback, 0);
    qsel_add_columns(dlg, qsel_st.list, columns());
    qlw_start(qsel_st.list);
    // A remembered row is taken up only if the present results still reach that far.
    if (qsel_st.currentrow >= 0 && qsel_st.currentrow < qsel_st.results.count)
        qlw_set_current_rec(qsel_st.list, qsel_st.currentrow);
    // Last, since the state of Select depends on the list and its current row.
    read_checks(dlg);
}

void command(HWND dlg, int id, int code)
{
    switch (id) {
    case IDOK:
        // A double click posts IDOK even when the button is disabled, so the result is checked
        // here again; the dialog stays open unless it was taken.
        if (qsel_st.list != nullptr && qsel_take_result(qlw_get_current_rec(qsel_st.list)) == 0)
            EndDialog(dlg, 1);
        break;
    case IDCANCEL:
        qsel_st.currentrow = 0;
        EndDialog(dlg, 2);
        break;
    case 101: case 102: case 103: case 104:
        if (code == LBN_SELCHANGE)
            qsel_list_selection_changed(dlg, id - 101);
        break;
    case 120: case 121:
        if (code == BN_CLICKED) {
            qsel_st.exhaust = static_cast<int16_t>(id == 121);
            // The class is set before the product is loaded again, and the lists and parameter
            // rows are refilled after that because they show the loaded product's data.
            qsel_set_class();
            qsel_load_product(dlg, 1);
            qsel_fill_code_item_lists(dlg);
            fill_param_combos(dlg);
        }
        break;
    case 131: case 132: case 133: case 134: case 135:
        read_checks(dlg);
        break;
    case 151:
        if (code == CBN_SELCHANGE)
            qsel_select_plenum(dlg);
        break;
    case 152: case 153: case 154:
        if (code == CBN_SELCHANGE) {
            const LRESULT sel = SendDlgItemMessageW(dlg, id, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives -1 when nothing is selected; that is stored as 0, the "All"
            // entry.
            qsel_st.paramchoice[id - 152] = static_cast<int16_t>(sel < 0 ? 0 : sel);
        }
        break;
    case 201:
        qsel_search(dlg);
        // The search may have changed the number of results, so the Select button is set anew.
        read_checks(dlg);
        break;
    case 202:
        // The result isn't needed: on Cancel the design data is left as it was.
        designdata_dlg(dlg, &qsel_st.design);
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK dialog_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Filling the controls makes some of them send WM_COMMAND at once; without the flag these
        // would be handled on a half-built dialog.
        busy = true;
        init_dialog(dlg);
        busy = false;
        return TRUE;
    case WM_COMMAND:
        if (busy)
            return TRUE;
        busy = true;
        command(dlg, LOWORD(wparam), HIWORD(wparam));
        busy = false;
        return TRUE;
    case WM_DESTROY:
        current_dialog = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace qsel_dialog_detail

// Sets the class that the later searches use: "QUN" for exhaust, otherwise the saved one, which is
// never changed here, so switching back restores it.
void qsel_set_class(void)
{
    const char* cls = qsel_st.exhaust ? "QUN" : qsel_st.savedclass;
    // Clearing the whole field and copying at most its size less one leaves it terminated even for
    // a long class name.
    std::memset(dsg_st.tdclass, 0, sizeof dsg_st.tdclass);
    std::memcpy(dsg_st.tdclass, cls, strnlen(cls, sizeof dsg_st.tdclass - 1));
}

// Brings qsel_st.plenum in line with the combo: the dash empties it, and a name reads that product
// and fills its configuration if the reading succeeds.
void qsel_select_plenum(HWND dlg)
{
    if (!qsel_st.preset.flag_a)
        return;
    const LRESULT sel = SendDlgItemMessageW(dlg, 151, CB_GETCURSEL, 0, 0);
    if (sel < 0)
        return;
    qsel_st.plenumchoice = static_cast<int16_t>(sel);
    char name[64] = "-";
    if (sel > 0)
        gwszarray_get(&qsel_st.plenumnames, static_cast<int32_t>(sel - 1), name, sizeof name);
    // The plenum already loaded is kept, which saves reading it again when the dialog opens or the
    // same entry is picked.
    if (_stricmp(name, qsel_st.plenum.product.productid) == 0)
        return;
    if (sel == 0) {
        qpcexe_reset(&qsel_st.plenum);
        return;
    }
    if (qpcexe_read_product(dlg, &qsel_st.plenum, name, qsel_st.language) == 0)
        qpcexe_fill_dlg(nullptr, 1, 0, 0, &qsel_st.plenum, 0);
}

void qsel_sort(HWND list, int32_t column)
{
    qsel_st.sortkey = qsel_column_key(column);
    // A column without a key sorts by key 0, the product name.
    if (qsel_st.sortkey < 0)
        qsel_st.sortkey = 0;
    qsel_sort_results(&qsel_st.results, qsel_st.sortkey);
    qlw_set_sort_column(list, column, 1);
    // The results were reordered in place, so the list has to fetch its cells again.
    qlw_regen(list, 0);
}

// Runs the dialog for one method call and returns 1 with the choice in the block, or 999 with the
// block unchanged and qsel_beams_results emptied.
int16_t qsel_beams_run(ombr_methoddatatype* block, const dsg_qselpresettype* preset)
{
    namespace dd = qsel_dialog_detail;
    // The list and progress bar classes must be registered before the dialog is created, or its
    // template can't make those controls.
    qlw_registerclass(gwst.instance);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    // Must come before the template is chosen, which depends on the saved class and on whether the
    // product is adjustable.
    qsel_state_begin(block, preset);
    dd::dialogid = dd::is_nej() ? (qsel_st.adjustable ? IDD_QSEL_BEAMS_ADJUSTABLE : IDD_QSEL_BEAMS) : IDD_QSEL_FAMILY;
    const INT_PTR result = gwdlg_modalw(block->parent, dd::dialogid, dd::dialog_proc);
    if (result != 1) {
        qsel_state_end();
        gwarray_reset(&qsel_beams_results);
        return 999;
    }
    // A reference into qsel_st, so everything has to be copied before qsel_state_end. Only the
    // chosen product's fields go back; others, such as the parent window, stay as the caller set
    // them.
    const ombr_methoddatatype& w = qsel_st.block;
    std::memcpy(block->productcode, w.productcode, sizeof block->productcode);
    std::memcpy(block->params, w.params, sizeof block->params);
    block->nparams = w.nparams;
    std::memcpy(block->subproductcode, w.subproductcode, sizeof block->subproductcode);
    block->operatingpoint = w.operatingpoint;
    block->mixing = w.mixing;
    std::memcpy(block->beamrows, w.beamrows, sizeof block->beamrows);
    block->displacement = w.displacement;
    block->layout = w.layout;
    block->room = w.room;
    gwarray_reset(&qsel_beams_results);
    // The results are copied out while the state still holds them, so they remain available after
    // the dialog's state has ended.
    gwarray_append_array(&qsel_beams_results, &qsel_st.results);
    qsel_state_end();
    return 1;
}
