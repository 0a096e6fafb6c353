// Dialog 320: its run on a method call block, the criteria fields, the
// Search command, the result list with its columns, the diagram of the
// current result and taking a result into the block.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "config/qpcexe_record.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/quickselect/qsel320_dialog.h"
#include "dialogs/quickselect/qsel_config.h"
#include "dialogs/quickselect/qsel_run.h"
#include "entry/dsg_state.h"
#include "eto/eto_dialogs.h"
#include "gwdlg.h"
#include "gwmsg.h"
#include "gwstate.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "listwnd/qlw.h"
#include "pictures/qa_bmpwnd.h"
#include "services/dsg_dialog_services.h"
#include "support/dsg_support.h"
#include "tools/silencer_dialogs.h"
#include "tools/tools_title.h"
#include "units/qa_units.h"
#include "varbuf/qa_params.h"
#include "services/dsg_view_services.h"
#include "location/locwnd.h"

namespace qsel320_dialog_detail {

// While true, the next qsel320_state_begin clears qsel320_st and sets the default criteria. Later
// runs skip that, so the check boxes, values, sort key, tab and scroll position survive from one
// run to the next until qsel320_state_reset_process sets it again.
bool first_run = true;
// Set while a message of the dialog is handled: commands and scrolls that
// arrive through the search's message pumping are ignored.
bool busy = false;
// The record the diagram window draws.
dsgdlg_statetype diagram;
// Copy of the working block that carries the shown result's silencer. diagram.block points here
// after qsel320_show_diagram has returned, so it must not become a local of that function.
ombr_methoddatatype diagramblock;

// The criteria's unit properties (0: a plain number) and ranges, in the
// order of the flags.
struct FieldType {
    int property;
    float lo;
    float hi;
};
// The index ties everything together: criterion i has its flag in flags[i], its value in
// values[i], its check box at control 100 + i and its edit field at 110 + i. Reordering the rows
// without the controls would check a field against another one's range. Vmin's upper end here
// holds only while Vmax is unchecked.
const FieldType kFields[QSEL320_CRITERIA] = {
    {12, 1.0f, 99999.0f}, {12, 1.0f, 99999.0f}, {10, 1.0f, 99999.0f},
    {29, 1.0f, 99999.0f}, {29, 1.0f, 99999.0f}, {0, 0.0f, 999.0f},
    {0, 0.0f, 99.0f},     {0, 0.0f, 999.0f},    {0, 0.0f, 99.0f},
};

// "Vmin (0.8 x Vmax 120 l/s)": the name of Vmin's field, told where its
// upper end comes from, in the check boxes' own texts.
void name_vmin_limit(HWND dlg, char* name, std::size_t size)
{
    char vmax[100] = "";
    gwdlg_get_text(dlg, 100 + QSEL320_VMAX, vmax, sizeof vmax);
    char value[64] = "";
    unit_set_sz(value, 12, qsel320_st.values[QSEL320_VMAX], 1);
    // name is both the source and the target of the snprintf below, and formatting a buffer into
    // itself is undefined, so the old text is copied out first.
    const std::string own(name);
    std::snprintf(name, size, "%s (0.8 x %s %s)", own.c_str(), vmax, value);
}

bool result_at(int32_t row, qsel320_resulttype* r)
{
    // The range test also refuses the row -1 that stands for no current row, so callers can pass
    // the list's current record unchecked. When false comes back, r must not be used.
    return row >= 0 && row < qsel320_st.results.count && gwarray_get(&qsel320_st.results, row, r) == 0;
}

// Button 201 has two roles: it reads Search when idle and Abort while qsel320_search runs. Each
// way out of a started search therefore has to set the Search text again.
void button_text(HWND dlg, int number, const char* text)
{
    wchar_t buf[64];
    SetDlgItemTextW(dlg, 201, qlg_copy_wsz_def(buf, number, 64, text));
}

void repaint_list(void)
{
    // The list is null before the dialog is set up and after the control reported QLW_DESTROY.
    if (qsel320_st.list != nullptr) {
        qlw_regen(qsel320_st.list, 1);
        InvalidateRect(qsel320_st.list, nullptr, TRUE);
        // Paints at once instead of waiting for the message queue to run empty, so the list on
        // screen matches the results before the caller goes on, for instance into a message box.
        UpdateWindow(qsel320_st.list);
    }
}

void set_progress(HWND dlg, double value)
{
    // Takes percent, as the bar's range is set to 0 to 100. The cast drops the fraction: 33.3
    // becomes 33.
    SendDlgItemMessageW(dlg, 210, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

void copy_code(char* out, std::size_t size, const char* code)
{
    // Zeroing the whole target first gives both the terminator and clean bytes behind the code. At
    // most size - 1 characters are copied, so for a field of 8 a code of 10 characters is cut to 7
    // plus the terminator. size must be at least 1.
    std::memset(out, 0, size);
    std::memcpy(out, code, strnlen(code, size - 1));
}

// Whether another result of a different product code carries the same
// description (a family whose sizes share one flow-data record names them
// alike): the code then tells the rows apart.
bool description_shared(int32_t row, const qsel320_resulttype& r)
{
    std::vector<qsel320_resulttype> other(1);
    // The whole list is walked until a match is found, for each product cell that is asked for.
    // Rows with the same code as r do not count, since appending the code would not tell them
    // apart.
    for (int32_t i = 0; i < qsel320_st.results.count; ++i)
        if (i != row && result_at(i, other.data()) && std::wcscmp(other[0].description, r.description) == 0 &&
            std::strcmp(other[0].code, r.code) != 0)
            return true;
    return false;
}

} // namespace qsel320_dialog_detail

// Column numbers follow the order in which make_columns adds the subcolumns, and qsel320_sort
// takes the same numbers. out must hold QLW_CELLTEXTW_SIZE characters. The dash is written first,
// so each case only overwrites it when there is a value to show.
int32_t qsel320_cell_text(int32_t row, int32_t column, wchar_t* out)
{
    using namespace qsel320_dialog_detail;
    std::wcscpy(out, L"-");
    std::vector<qsel320_resulttype> r(1);
    if (!result_at(row, r.data()))
        return 0;
    const qsel320_resulttype& x = r[0];
    switch (column) {
    case 0:
        std::wcsncpy(out, x.description, QLW_CELLTEXTW_SIZE - 1);
        // wcsncpy leaves the text unterminated when the description fills the cell.
        out[QLW_CELLTEXTW_SIZE - 1] = L'\0';
        if (description_shared(row, x)) {
            // One wide character per byte of the code is enough room. The explicit length passed
            // below means the conversion writes no terminator, so the zeroed buffer and the limit
            // of one less supply it.
            wchar_t code[sizeof x.code] = L"";
            MultiByteToWideChar(CP_ACP, 0, x.code, static_cast<int>(strnlen(x.code, sizeof x.code)), code,
                                static_cast<int>(sizeof x.code) - 1);
            // The bound is the room left after the text so far, less one for the terminator. A
            // description that already fills the cell gets nothing appended.
            std::wcsncat(out, L"  ", QLW_CELLTEXTW_SIZE - std::wcslen(out) - 1);
            std::wcsncat(out, code, QLW_CELLTEXTW_SIZE - std::wcslen(out) - 1);
        }
        break;
    case 1:
        // The flow is shown only while its criterion is checked. The flags still describe the
        // listed results, because changing one in the dialog discards them.
        if (qsel320_st.flags[QSEL320_VMIN])
            unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 12, x.qvmin, 1);
        break;
    case 2:
        if (qsel320_st.flags[QSEL320_VMAX])
            unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 12, x.qvmax, 1);
        break;
    case 3: unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 10, x.dp, 1); break;
    case 4:
        if (x.airborne)
            unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 29, x.ab_lpa, 1);
        break;
    case 5:
        // Both ratings are rounded to whole numbers: 34.6 and 29.7 read "35/30".
        if (x.airborne)
            std::swprintf(out, QLW_CELLTEXTW_SIZE, L"%0.0f/%0.0f", x.ab_nr, x.ab_nc);
        break;
    case 6:
        if (x.radiated)
            unit_set_wsz(out, QLW_CELLTEXTW_SIZE, 29, x.rad_lpa, 1);
        break;
    case 7:
        if (x.radiated)
            std::swprintf(out, QLW_CELLTEXTW_SIZE, L"%0.0f/%0.0f", x.rad_nr, x.rad_nc);
        break;
    default: break;
    }
    return 0;
}

namespace qsel320_dialog_detail {

// The product column shows the result's codetext, the others repeat their cell so that a text cut
// off by a narrow column can be read in full. The fallback text is written first and stays when
// the cell holds only the dash, which includes a row outside the results.
int32_t tooltip_text(int32_t row, int32_t column, wchar_t* out)
{
    qlg_copy_wsz_def(out, 24280, QLW_TIPTEXTW_SIZE, "Data isn't available!");
    std::vector<qsel320_resulttype> r(1);
    if (column == 0 && result_at(row, r.data())) {
        std::wcsncpy(out, r[0].codetext, QLW_TIPTEXTW_SIZE - 1);
        out[QLW_TIPTEXTW_SIZE - 1] = L'\0';
        return 0;
    }
    wchar_t cell[QLW_CELLTEXTW_SIZE];
    qsel320_cell_text(row, column, cell);
    if (std::wcscmp(cell, L"-") != 0)
        std::wcscpy(out, cell);
    return 0;
}

// The list keeps no rows itself: it asks for the count and the texts here, so sorting or clearing
// qsel320_st.results changes what it shows at the next redraw. The tests of qsel320_st.dlg cover
// calls that arrive while the dialog is being destroyed.
int32_t list_callback(HWND list, int32_t code, int32_t a, int32_t b, void* c)
{
    switch (code) {
    case QLW_GETNREC:
        return qsel320_st.results.count;
    case QLW_GETTEXT:
        return qsel320_cell_text(a, b, static_cast<wchar_t*>(c));
    case QLW_GETTOOLTIP:
        return tooltip_text(a, b, static_cast<wchar_t*>(c));
    case QLW_DBLCLICK:
        // Posted, not sent, so the list finishes handling the double click before the dialog takes
        // the result and ends. From there it runs the same path as the Select button.
        if (qsel320_st.dlg != nullptr)
            PostMessageW(qsel320_st.dlg, WM_COMMAND, IDOK, 0);
        return 0;
    case QLW_TITLECLICK:
    case QLW_TITLERCLICK:
        qsel320_sort(list, a);
        return 0;
    case QLW_CLICK:
    case QLW_CURCHANGED:
        if (qsel320_st.dlg != nullptr)
            qsel320_show_diagram(qsel320_st.dlg);
        return 0;
    case QLW_DESTROY:
        // Later calls test for null, so no window message goes to a destroyed control.
        qsel320_st.list = nullptr;
        return 0;
    default:
        return 0;
    }
}

// parent counts the top columns from 1, in the order they were added.
void add_sub(HWND list, int width, int parent, int32_t number, const char* deftext)
{
    wchar_t title[QLW_TITLE_SIZE];
    qlg_copy_wsz_def(title, number, sizeof title, deftext);
    qlw_init_subcolumn_wc(list, width, parent, title, L"", 0);
}

// The top columns must exist before subcolumns are hung under them. The eight subcolumns then
// count through from 0: description, Vmin, Vmax and pressure drop are 0 to 3, air borne level and
// NR/NC 4 and 5, air radiated 6 and 7. Inserting one means renumbering the cases of
// qsel320_cell_text and the limit of 8 in qsel320_sort.
void make_columns(HWND list)
{
    wchar_t title[QLW_TITLE_SIZE];
    qlw_init_column_wc(list, 50, L"", L"", 0);
    qlw_init_column_wc(list, 50, qlg_copy_wsz_def(title, 24250, sizeof title, "Air borne"), L"", 0);
    qlw_init_column_wc(list, 50, qlg_copy_wsz_def(title, 24252, sizeof title, "Air radiated"), L"", 0);
    add_sub(list, 50, 1, 22250, "Product code");
    add_sub(list, 20, 1, 24256, "Vmin");
    add_sub(list, 20, 1, 24258, "Vmax");
    add_sub(list, 20, 1, 24260, "Pressure drop");
    for (int top = 2; top <= 3; ++top) {
        add_sub(list, 20, top, 24262, "Sound pressure level");
        add_sub(list, 20, top, 24264, "NR/NC");
    }
}

void set_texts(HWND dlg)
{
    tools_set_app_title(dlg, 24202, "Quick Selection");
    static const eto_texttype kTexts[] = {
        {31, 24204, "PRODUCTS TO INCLUDE IN SELECTION"},
        {30, 24206, "SELECTION CRITERIA"},
        {100, 24220, "Vmin"},
        {101, 24222, "Vmax"},
        {102, 24224, "Pressure"},
        {103, 24226, "Max Air borne sound"},
        {105, 24228, "Max Air borne NR"},
        {106, 24230, "Max Air borne NC"},
        {104, 24238, "Max Radiated sound"},
        {107, 24240, "Max radiated NR"},
        {108, 24242, "Max radiated NC"},
        {130, 24232, "Include TAV product related attenuators"},
        {109, 24234, "Include user define attenuators"},
        {205, 24236, "Edit own silencers..."},
        {201, 24244, "&Search"},
        {32, 24208, "DIAGRAM"},
        {36, 24210, "SEARCH RESULTS"},
        {75, 24246, "Search progress:"},
        {IDOK, 24248, "&Select"},
        {IDCANCEL, 2005, "&Close"},
    };
    eto_set_texts(dlg, kTexts, sizeof kTexts / sizeof kTexts[0]);
    // These texts belong to no control; they are stored in the state under their slot, in the
    // current language.
    static const struct {
        int slot;
        int32_t number;
        const char* deftext;
    } kDescriptions[] = {
        {QSEL320_TXT_USER, 24286, "with user attenuator:"},
        {QSEL320_TXT_PRODUCT, 24287, "with product attenuator:"},
        {QSEL320_TXT_WH, 24288, "Width x Height:"},
        {QSEL320_TXT_DIAMETER, 24290, "Diameter:"},
        {QSEL320_TXT_LENGTH, 24292, "Length:"},
    };
    for (const auto& d : kDescriptions)
        qlg_copy_wsz_def(qsel320_st.texts[d.slot], d.number, QSEL320_TEXT_CHARS, d.deftext);
}

void add_tab(HWND tab, int index, int32_t number, const char* deftext)
{
    wchar_t text[64];
    qlg_copy_wsz_def(text, number, 64, deftext);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // The tab control copies the text while it handles the message, so the local buffer is enough.
    SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void enable(HWND dlg)
{
    for (int i = 0; i < QSEL320_CRITERIA; ++i)
        EnableWindow(GetDlgItem(dlg, 110 + i), qsel320_st.flags[i] != 0);
    // A search needs a flow to work with, so at least one of Vmin and Vmax has to be checked.
    EnableWindow(GetDlgItem(dlg, 201), qsel320_st.flags[QSEL320_VMIN] || qsel320_st.flags[QSEL320_VMAX]);
    // Without a list the row is -1, which disables Select.
    const int32_t row = qsel320_st.list != nullptr ? qlw_get_current_rec(qsel320_st.list) : -1;
    EnableWindow(GetDlgItem(dlg, IDOK), row >= 0 && row < qsel320_st.results.count);
}

// Runs with busy set. Filling the edit fields makes them send EN_CHANGE, and handling those would
// throw away the results restored from the previous run.
void init_dialog(HWND dlg)
{
    qsel320_st.dlg = dlg;
    set_texts(dlg);
    // The catalogue may have shrunk since the position was kept. With 10 products and six slots
    // the first visible one is at most 4; with 3 products the difference is negative and the outer
    // max makes it 0.
    qsel320_st.firstvisible =
        std::max<int32_t>(0, std::min<int32_t>(qsel320_st.firstvisible, qsel320_st.products.count - QSEL320_SLOTS));
    qsel320_pictures_start(dlg);
    for (int i = 0; i < QSEL320_CRITERIA; ++i)
        CheckDlgButton(dlg, 100 + i, qsel320_st.flags[i] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, 130, qsel320_st.productatt ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, 109, qsel320_st.useratt ? BST_CHECKED : BST_UNCHECKED);
    unit_set_edit(dlg, 110, 90, 12, qsel320_st.values[QSEL320_VMIN]);
    unit_set_edit(dlg, 111, 91, 12, qsel320_st.values[QSEL320_VMAX]);
    unit_set_edit(dlg, 112, 92, 10, qsel320_st.values[QSEL320_PRESSURE]);
    unit_set_edit(dlg, 113, 93, 29, qsel320_st.values[QSEL320_AB_LPA]);
    unit_set_edit(dlg, 114, 94, 29, qsel320_st.values[QSEL320_RAD_LPA]);
    // The NR and NC limits lie next to each other in the criteria order and are plain numbers, so
    // they go in without a unit.
    for (int i = QSEL320_AB_NR; i <= QSEL320_RAD_NC; ++i)
        gwdlg_set_float(dlg, 110 + i, qsel320_st.values[i], 0, 0);
    qsel320_st.list = GetDlgItem(dlg, 180);
    // Callback first, then the columns, then the start; the current row can only be set once the
    // list is running.
    qlw_init_control_wc(qsel320_st.list, list_callback, QLW_SUBCOLUMNS);
    make_columns(qsel320_st.list);
    qlw_start(qsel320_st.list);
    // The kept row is used only if it still lies within the restored results.
    if (qsel320_st.currentrow >= 0 && qsel320_st.currentrow < qsel320_st.results.count)
        qlw_set_current_rec(qsel320_st.list, qsel320_st.currentrow);
    qsel320_st.tab = GetDlgItem(dlg, 320);
    add_tab(qsel320_st.tab, 0, 24270, "Air borne");
    add_tab(qsel320_st.tab, 1, 24272, "Air radiated");
    // Selecting a tab by message sends no TCN_SELCHANGE, so the diagram is drawn by the explicit
    // call below.
    SendMessageW(qsel320_st.tab, TCM_SETCURSEL, static_cast<WPARAM>(qsel320_st.tabindex), 0);
    qsel320_show_diagram(dlg);
    SendDlgItemMessageW(dlg, 210, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    // Comes last because it reads the list's current row.
    enable(dlg);
}

// Shared by the track bar and the two step buttons. Clamping here lets the buttons simply pass one
// less or one more: with 10 products and six slots, 5 becomes 4 and -1 becomes 0.
void scroll_to(HWND dlg, int32_t first)
{
    const int32_t top = std::max<int32_t>(0, qsel320_st.products.count - QSEL320_SLOTS);
    qsel320_st.firstvisible = std::max<int32_t>(0, std::min(first, top));
    SendDlgItemMessageW(dlg, 170, TBM_SETPOS, TRUE, qsel320_st.firstvisible);
    qsel320_show_slots(dlg);
}

// Toggles the include flag of the slot's product; the box shows the flag.
// Results found for other criteria, products or attenuators would read as
// meeting the new ones: they go, and the diagram with them, until the next
// search.
void forget_results(HWND dlg)
{
    // Typing calls this for each changed character; with nothing listed there is nothing to
    // redraw.
    if (qsel320_st.results.count == 0)
        return;
    gwarray_reset(&qsel320_st.results);
    repaint_list();
    set_progress(dlg, 0);
    // With the count at 0 no row is valid any more, so the diagram window gets the message that no
    // row is selected.
    qsel320_show_diagram(dlg);
}

void toggle_include(HWND dlg, int slot)
{
    std::vector<qsel320_producttype> p(1);
    // Slots count from the first visible product: scrolled to 4, slot 2 is product 6. When the
    // record cannot be read, nothing changes.
    const int32_t index = qsel320_st.firstvisible + slot;
    if (gwarray_get(&qsel320_st.products, index, p.data()) != 0)
        return;
    p[0].include = static_cast<int16_t>(p[0].include ? 0 : 1);
    // p is a copy of the record, so the new flag has to be written back to the list.
    gwarray_set(&qsel320_st.products, index, p.data());
    CheckDlgButton(dlg, 150 + slot, p[0].include ? BST_CHECKED : BST_UNCHECKED);
}

void command(HWND dlg, int id)
{
    switch (id) {
    case IDOK:
        // The inclusion list is kept whichever way the dialog is left, and even when there is no
        // row to take.
        qsel320_save_included();
        // Without a valid current row the dialog stays open.
        if (qsel320_take_result() != 0)
            break;
        // Read while the list still exists. Together with the results that qsel320_run keeps, it
        // lets the next run open on the same row.
        qsel320_st.currentrow = static_cast<int16_t>(qlw_get_current_rec(qsel320_st.list));
        EndDialog(dlg, 1);
        break;
    case IDCANCEL:
        qsel320_save_included();
        // Any value other than 1 makes qsel320_run treat the run as closed without a result.
        EndDialog(dlg, 2);
        break;
    case 100: case 101: case 102: case 103: case 104: case 105: case 106: case 107: case 108:
        qsel320_st.flags[id - 100] = static_cast<int16_t>(IsDlgButtonChecked(dlg, id) == BST_CHECKED);
        forget_results(dlg);
        enable(dlg);
        break;
    case 109:
        qsel320_st.useratt = static_cast<int16_t>(IsDlgButtonChecked(dlg, id) == BST_CHECKED);
        forget_results(dlg);
        enable(dlg);
        break;
    case 130:
        qsel320_st.productatt = static_cast<int16_t>(IsDlgButtonChecked(dlg, id) == BST_CHECKED);
        forget_results(dlg);
        enable(dlg);
        break;
    case 150: case 151: case 152: case 153: case 154: case 155:
        toggle_include(dlg, id - 150);
        forget_results(dlg);
        enable(dlg);
        break;
    case 201:
        qsel320_search(dlg);
        // Select depends on the new results and their current row.
        enable(dlg);
        break;
    case 203:
        scroll_to(dlg, qsel320_st.firstvisible - 1);
        break;
    case 204:
        scroll_to(dlg, qsel320_st.firstvisible + 1);
        break;
    case 205:
        silencer_list_dlg(dlg);
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK dialog_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        busy = true;
        init_dialog(dlg);
        busy = false;
        return TRUE;
    case WM_COMMAND:
        // busy also stops nesting: a message that a handler causes, such as EN_CHANGE from a field
        // it fills, is swallowed here.
        if (busy)
            return TRUE;
        busy = true;
        // Typing in a criterion makes the listed results stale. The value itself is not read until
        // the next search.
        if (HIWORD(wparam) == EN_CHANGE && LOWORD(wparam) >= 110 && LOWORD(wparam) < 110 + QSEL320_CRITERIA) {
            forget_results(dlg);
            enable(dlg);
        } else {
            // The notification code is not looked at here; ids that command does not list fall
            // through its default.
            command(dlg, LOWORD(wparam));
        }
        busy = false;
        return TRUE;
    case WM_HSCROLL:
        if (!busy && reinterpret_cast<HWND>(lparam) == GetDlgItem(dlg, 170)) {
            busy = true;
            scroll_to(dlg, static_cast<int32_t>(SendDlgItemMessageW(dlg, 170, TBM_GETPOS, 0, 0)));
            busy = false;
        }
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR* n = reinterpret_cast<const NMHDR*>(lparam);
        // The notification codes are negative numbers while NMHDR holds an unsigned one, hence the
        // cast.
        if (n->idFrom == 320 && n->code == static_cast<UINT>(TCN_SELCHANGE)) {
            qsel320_st.tabindex = static_cast<int16_t>(SendMessageW(n->hwndFrom, TCM_GETCURSEL, 0, 0));
            qsel320_show_diagram(dlg);
        }
        return FALSE;
    }
    case QSEL320_WM_PICTURE:
        qsel320_picture_arrived(dlg, static_cast<int32_t>(wparam));
        return TRUE;
    case WM_DESTROY:
        // The dialog gets WM_DESTROY before its child windows go, so the diagram window can still
        // be told to let go of the static record.
        if (const HWND window = GetDlgItem(dlg, 202))
            locwnd_set_data(window, nullptr);
        qsel320_st.dlg = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace qsel320_dialog_detail

void qsel320_state_begin(const ombr_methoddatatype* block)
{
    namespace dd = qsel320_dialog_detail;
    // Must come before the lists are set up, since the clearing would wipe them. The row is set to
    // -1 because 0 would mean the first result.
    if (dd::first_run) {
        std::memset(&qsel320_st, 0, sizeof qsel320_st);
        qsel320_st.flags[QSEL320_VMIN] = 1;
        qsel320_st.flags[QSEL320_VMAX] = 1;
        qsel320_st.currentrow = -1;
        dd::first_run = false;
    }
    gwarray_init(&qsel320_st.products, sizeof(qsel320_producttype));
    gwarray_init(&qsel320_st.results, sizeof(qsel320_resulttype));
    // received stays as it came in and is the base for each taken result; block is the copy that
    // gets changed. The caller's block is written only in qsel320_run.
    std::memcpy(&qsel320_st.received, block, sizeof *block);
    std::memcpy(&qsel320_st.block, block, sizeof *block);
    dd::copy_code(qsel320_st.usergroup, sizeof qsel320_st.usergroup, block->userprofile);
    qsel320_st.application = block->kind;
    qsel320_st.language = static_cast<int16_t>(qlg_get_language_id());
    qsel320_read_products(block->parent);
    // Restores the include flags on the product list, so the list has to be read first.
    qsel320_mark_included();
    // Kept results are taken over only when the array was set up for records of this size;
    // otherwise the run starts with an empty list.
    if (qsel_320_results.itemsize == sizeof(qsel320_resulttype))
        gwarray_append_array(&qsel320_st.results, &qsel_320_results);
}

void qsel320_state_end(void)
{
    // The worker is stopped before the product list whose pictures it fetches is freed.
    qsel320_pictures_stop();
    qsel320_release_lists();
}

void qsel320_release_lists(void)
{
    std::vector<qsel320_producttype> p(1);
    // Each product's configuration needs its own release. Freeing the array first would lose the
    // only way to reach them.
    for (int32_t i = 0; i < qsel320_st.products.count; ++i)
        if (gwarray_get(&qsel320_st.products, i, p.data()) == 0)
            qpcexe_release(&p[0].config);
    gwarray_release(&qsel320_st.products);
    gwarray_release(&qsel320_st.results);
}

void qsel320_state_reset_process(void)
{
    // Clears nothing itself: the state keeps its contents until the next qsel320_state_begin.
    qsel320_dialog_detail::first_run = true;
}

int qsel320_read_criteria(HWND dlg)
{
    namespace dd = qsel320_dialog_detail;
    // Vmax has to be read before Vmin, whose upper limit is worked out from the value just stored.
    // The rest may go in any order.
    static const int kOrder[QSEL320_CRITERIA] = {QSEL320_VMAX,  QSEL320_VMIN,  QSEL320_PRESSURE,
                                                 QSEL320_AB_LPA, QSEL320_RAD_LPA, QSEL320_AB_NR,
                                                 QSEL320_AB_NC,  QSEL320_RAD_NR, QSEL320_RAD_NC};
    for (int i : kOrder) {
        // An unchecked field is not read and its last value stays.
        if (qsel320_st.flags[i] == 0)
            continue;
        const dd::FieldType& f = dd::kFields[i];
        float hi = f.hi;
        // A refusal names the criterion by its check box; Vmin's upper end
        // comes from Vmax while that is checked, and the refusal says so.
        char name[100] = "";
        gwdlg_get_text(dlg, 100 + i, name, sizeof name);
        if (i == QSEL320_VMIN && qsel320_st.flags[QSEL320_VMAX]) {
            // With Vmax at 150, Vmin may go up to about 120.
            hi = dsg_ceil_80pct(qsel320_st.values[QSEL320_VMAX]);
            dd::name_vmin_limit(dlg, name, sizeof name);
        }
        // The value goes straight into the state, so when a later field fails the earlier ones are
        // already updated. The first failure ends the loop; for the pressure, index 2, the return
        // is 112.
        const int failed = f.property != 0
                               ? unit_get_edit_named(dlg, 110 + i, name, f.property, &qsel320_st.values[i], f.lo, hi)
                               : gwdlg_get_float_named(dlg, 110 + i, name, &qsel320_st.values[i], f.lo, hi);
        if (failed != 0)
            return 110 + i;
    }
    return 0;
}

int qsel320_search(HWND dlg)
{
    namespace dd = qsel320_dialog_detail;
    // Both checks come before anything is cleared, so a refused search leaves the listed results
    // as they were.
    if (qsel320_read_criteria(dlg) != 0)
        return -1;
    const int32_t n = qsel320_count_included();
    // n also divides the progress below, so it must not be 0 from here on.
    if (n == 0) {
        qlg_okmsg(dlg, 24284, "No products selected. Please select at least one product!");
        return -1;
    }
    const HWND bar = GetDlgItem(dlg, 210);
    SendMessageW(bar, PBM_SETBARCOLOR, 0, RGB(230, 230, 0));
    dd::button_text(dlg, 2006, "&Abort");
    gwarray_reset(&qsel320_st.results);
    int32_t k = 0;
    std::vector<qsel320_producttype> p(1);
    for (int32_t i = 0; i < qsel320_st.products.count; ++i) {
        if (gwarray_get(&qsel320_st.products, i, p.data()) != 0 || p[0].include == 0)
            continue;
        // Each included product gets an equal share of the bar. With 4 included, the second one (k
        // = 1) runs from 25 to 50. k counts included products only, unlike i.
        const double from = 100.0 * k / n;
        const double to = 100.0 * (k + 1) / n;
        ++k;
        QselScopedConfig walk;
        // The enumeration works on a copy, so the configuration in the product list stays as read
        // for the next search.
        qpcexe_copyfrom(walk.get(), &p[0].config);
        // Non-zero means the user aborted. The results found so far are dropped, since a partial
        // list would read as a complete one, and 0 is returned because the criteria were in order.
        if (qsel320_enum(dlg, walk.get(), 0, from, to) != 0) {
            gwarray_reset(&qsel320_st.results);
            dd::repaint_list();
            dd::set_progress(dlg, 0);
            dd::button_text(dlg, 24244, "&Search");
            qlg_okmsg(dlg, 22280, "Search aborted by user!");
            return 0;
        }
        dd::set_progress(dlg, to);
    }
    SendMessageW(bar, PBM_SETBARCOLOR, 0, RGB(0, 230, 0));
    // Uses the column last clicked, also from an earlier search or run. Sorting comes before row 0
    // is made current, so the selection falls on the first row shown.
    qsel320_sort_results(&qsel320_st.results, qsel320_st.sortkey);
    dd::repaint_list();
    dd::button_text(dlg, 24244, "&Search");
    if (qsel320_st.results.count > 0) {
        if (qsel320_st.list != nullptr)
            qlw_set_current_rec(qsel320_st.list, 0);
    } else {
        qlg_okmsg(dlg, 22282, "No matching product found!");
    }
    // Needed for an empty outcome too, to replace the diagram of an earlier result.
    qsel320_show_diagram(dlg);
    return 0;
}

int qsel320_current_result(qsel320_resulttype* out)
{
    if (qsel320_st.list == nullptr)
        return -1;
    return qsel320_dialog_detail::result_at(qlw_get_current_rec(qsel320_st.list), out) ? 0 : -1;
}

int qsel320_take_result(void)
{
    namespace dd = qsel320_dialog_detail;
    std::vector<qsel320_resulttype> holder(1);
    const qsel320_resulttype& r = holder[0];
    if (qsel320_current_result(holder.data()) != 0)
        return -1;
    ombr_methoddatatype& b = qsel320_st.block;
    // Starts again from the block as received, so nothing of a result taken before can remain in
    // it.
    std::memcpy(&b, &qsel320_st.received, sizeof b);
    dd::copy_code(b.productcode, sizeof b.productcode, r.code);
    dsg_operatingpointtype& sel = b.operatingpoint;
    std::memset(&sel, 0, sizeof sel);
    dd::copy_code(sel.code, sizeof sel.code, r.code);
    std::memcpy(b.params, r.params, sizeof b.params);
    b.nparams = r.nparams;
    dsg_airdatatype& air = b.air;
    std::memset(&air, 0, sizeof air);
    dd::copy_code(air.code, sizeof air.code, r.code);
    // A flow of 0.5 or less counts as not given, and its flag stays 0 from the clearing above.
    // Vmax sets the operating point when present: with 120 and 40 the airflow is 120, and oqv and
    // oqm hold 120 and 40. With only Vmin at 40 the airflow is 40.
    if (r.qvmax > 0.5f) {
        air.oqv = r.qvmax;
        air.oqvflag = 1;
        sel.airflow = r.qvmax;
        sel.airflowflag = 1;
    }
    if (r.qvmin > 0.5f) {
        air.oqm = r.qvmin;
        air.oqmflag = 1;
        if (r.qvmax < 0.5f) {
            sel.airflow = r.qvmin;
            sel.airflowflag = 1;
        }
    }
    air.odp = r.dp;
    air.odpflag = 1;
    sel.pressurea = r.dp;
    sel.pressureflaga = 1;
    sel.pressureb = r.dp;
    sel.pressureflagb = 1;
    // -999 stands for no damper position; the tolerance avoids comparing floats for equality. At
    // -999 the sum is 0 and the fields stay unset, at 45 it is 1044 and the position is stored.
    if (std::fabs(r.damper + 999.0f) > 0.1f) {
        air.oad = r.damper;
        air.oadflag = 1;
        sel.damper = r.damper;
        sel.damperflag = 1;
    }
    std::memset(&b.silencer, 0, sizeof b.silencer);
    silencer_copy_data(&b.silencer, &r.silencer);
    return 0;
}

void qsel320_sort(HWND list, int32_t column)
{
    // The key is kept, so the next search sorts its results the same way.
    qsel320_st.sortkey = static_cast<int16_t>(column >= 0 && column < 8 ? column : 0);
    qsel320_sort_results(&qsel320_st.results, qsel320_st.sortkey);
    qlw_set_sort_column(list, column, 1);
    qlw_regen(list, 0);
}

void qsel320_show_diagram(HWND dlg)
{
    namespace dd = qsel320_dialog_detail;
    dsgdlg_statetype& d = dd::diagram;
    std::memset(&d, 0, sizeof d);
    // The second tab, air radiated, uses view 6, the first one view 1.
    d.view_mode = static_cast<int16_t>(qsel320_st.tabindex == 1 ? 6 : 1);
    std::vector<qsel320_resulttype> holder(1);
    const qsel320_resulttype& r = holder[0];
    if (qsel320_current_result(holder.data()) != 0) {
        qlg_copy_wsz_def(d.preview_error, 24282, DSGDLG_PREVIEW_ERROR_SIZE, "Result row not selected!");
    } else {
        // Selecting a row also changes the shared designer state: the code and parameters in
        // dsg_st are overwritten with those of the shown result.
        dd::copy_code(dsg_st.code, sizeof dsg_st.code, r.code);
        qa_varbuf_write_params_ex(r.params, nullptr, r.nparams, dsg_st.params, DSG_PARAMS_SIZE);
        // The diagram is drawn at Vmax while that criterion is checked, otherwise at Vmin.
        d.values.qv1 = qsel320_st.flags[QSEL320_VMAX] ? r.qvmax : r.qvmin;
        d.layout.nsupply = 1;
        d.values.oppressure2 = r.dp;
        d.values.damper_pos = r.damper;
        // The result's silencer goes into this copy, so browsing through rows leaves the working
        // block alone.
        std::memcpy(&dd::diagramblock, &qsel320_st.block, sizeof dd::diagramblock);
        dsg_silencerdatatype& s = dd::diagramblock.silencer;
        std::memset(&s, 0, sizeof s);
        silencer_copy_data(&s, &r.silencer);
        // Marks the silencer as present when the result names one, that is, when its id is not
        // empty.
        s.value = static_cast<int16_t>(r.silencer.id[0] != L'\0');
        d.block = &dd::diagramblock;
        // The record is filled in either way; the message is added when the result has no sound
        // data for the chosen tab.
        if ((d.view_mode == 6 && !r.radiated) || (d.view_mode == 1 && !r.airborne))
            qlg_copy_wsz_def(d.preview_error, 24280, DSGDLG_PREVIEW_ERROR_SIZE, "Data not available!");
    }
    if (const HWND window = GetDlgItem(dlg, 202))
        locwnd_set_data(window, &d);
}

int16_t qsel320_run(ombr_methoddatatype* block)
{
    namespace dd = qsel320_dialog_detail;
    // The window classes must be registered before the dialog is created, because its template can
    // only create controls of known classes.
    qlw_registerclass(gwst.instance);
    gdi_bmpw_registerclass(gwst.instance);
    locwnd_registerclass(gwst.instance);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    qsel320_state_begin(block);
    const INT_PTR result = gwdlg_modalw(block->parent, IDD_QSEL320, dd::dialog_proc);
    // Only 1 changes the caller's block. The results are copied to the kept array before
    // qsel320_state_end frees the run's own list.
    if (result == 1) {
        std::memcpy(block, &qsel320_st.block, sizeof *block);
        gwarray_reset(&qsel_320_results);
        if (qsel_320_results.itemsize == sizeof(qsel320_resulttype))
            gwarray_append_array(&qsel_320_results, &qsel320_st.results);
        qsel320_state_end();
        return 1;
    }
    // Reached on Close and also when the dialog could not be created. The kept results are
    // dropped, and with them the row, which would otherwise point into a list that is gone.
    qsel320_state_end();
    gwarray_reset(&qsel_320_results);
    qsel320_st.currentrow = -1;
    return 999;
}
