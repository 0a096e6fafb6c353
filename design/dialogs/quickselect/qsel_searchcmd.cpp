// The Search command of the quick-selection dialogs: the criteria read
// from the dialog, the walk over the combinations with its abort, and the
// sorted results.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>

#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/qsel_search.h"
#include "dialogs/quickselect/qsel_state.h"
#include "entry/dsg_state.h"
#include "gwdlg.h"
#include "gwmsg.h"
#include "language/qlg_texts.h"
#include "listwnd/qlw.h"
#include "params/dsg_codes.h"
#include "units/qa_units.h"

namespace qsel_searchcmd_detail {

// Runs one search from the dialog's fields and leaves the sorted matches in qsel_st.results.
// qsel_search empties the old results, stores the check boxes and then the airflow and the numbers
// of the ticked criteria in qsel_st.crit, and only then starts the recursion over the code-item
// lists, which works from that shared state. A refused field or an abort ends it early with an
// empty, repainted list. The check boxes must be read before the fields, because a criterion's
// field is read only when its flag is set.
bool checked(HWND dlg, int id)
{
    return IsDlgButtonChecked(dlg, id) == BST_CHECKED;
}

void button_text(HWND dlg, int number, const char* text)
{
    wchar_t buf[64];
    SetDlgItemTextW(dlg, 201, qlg_copy_wsz_def(buf, number, 64, text));
}

void info(HWND dlg, int number, const char* text)
{
    char buf[128];
    gwmsg_info(dlg, qlg_copy_def(buf, number, sizeof buf, text));
}

void repaint(void)
{
    // The handle is null once the list window is destroyed; a search then still fills the results
    // without drawing them.
    if (qsel_st.list != nullptr) {
        qlw_regen(qsel_st.list, 1);
        InvalidateRect(qsel_st.list, nullptr, TRUE);
        UpdateWindow(qsel_st.list);
    }
}

// A field's name in a refusal: its label, and for a tolerance the
// tolerance column's title after it.
std::string field_name(HWND dlg, int label, bool tolerance)
{
    char text[100] = "";
    gwdlg_get_text(dlg, label, text, sizeof text);
    std::string name = text;
    if (tolerance) {
        gwdlg_get_text(dlg, 74, text, sizeof text);
        name = name + ' ' + text;
    }
    return name;
}

// The criteria fields in their order; the id of the first that fails (its
// name and range told), else 0.
int read_fields(HWND dlg)
{
    qsel_criteriatype& c = qsel_st.crit;
    const bool nej = std::strcmp(dsg_st.tdclass, "NEJ") == 0;
    const struct {
        bool read;
        int id, label;
        bool tolerance;
        int property;
        float* out;
        float lowest;
    } fields[] = {
        {true, 110, 73, false, 12, &c.airflow, 1.0f},
        {c.dpst != 0, 115, 135, false, 10, &c.dpstvalue, 1.0f},
        {c.dpst != 0, 142, 135, true, 10, &c.dpsttol, 0.0f},
        {c.dp != 0, 111, 131, false, 10, &c.dpvalue, 1.0f},
        {c.dp != 0, 141, 131, true, 10, &c.dptol, 0.0f},
        {c.lpa != 0, 112, 132, false, 29, &c.lpamax, 1.0f},
        {nej && c.capacity, 113, 133, false, 22, &c.capmin, 1.0f},
    };
    // Stops at the first refusal, so the fields before it have already been read into qsel_st.crit
    // while the later ones keep their old values. With only dp ticked the order is 110, 111, 141.
    for (const auto& f : fields)
        if (f.read && unit_get_edit_named(dlg, f.id, field_name(dlg, f.label, f.tolerance).c_str(), f.property, f.out,
                                          f.lowest, 99999.0f) != 0)
            return f.id;
    if (nej && qsel_st.adjustable && c.voj &&
        gwdlg_get_float_named(dlg, 114, field_name(dlg, 134, false).c_str(), &c.vojopening, 0.0f, 38.0f) != 0)
        return 114;
    return 0;
}

} // namespace qsel_searchcmd_detail

void qsel_read_criteria_checks(HWND dlg)
{
    namespace sd = qsel_searchcmd_detail;
    qsel_criteriatype& c = qsel_st.crit;
    const bool nej = std::strcmp(dsg_st.tdclass, "NEJ") == 0;
    c.dp = sd::checked(dlg, 131) ? 1 : 0;
    c.lpa = sd::checked(dlg, 132) ? 1 : 0;
    c.dpst = dsg_code_in_family_set() && sd::checked(dlg, 135) ? 1 : 0;
    // Classes other than NEJ leave capacity and voj untouched; read_fields tests the class again
    // before it uses either.
    if (nej) {
        c.capacity = sd::checked(dlg, 133) ? 1 : 0;
        if (qsel_st.adjustable)
            c.voj = sd::checked(dlg, 134) ? 1 : 0;
    }
}

int qsel_search(HWND dlg)
{
    namespace sd = qsel_searchcmd_detail;
    gwarray_reset(&qsel_st.results);
    qsel_read_criteria_checks(dlg);
    if (const int failed = sd::read_fields(dlg)) {
        // The results of the criteria before are gone: the list must not
        // offer them for Select.
        sd::repaint();
        return failed;
    }
    // Both counters are set before the walk starts, the total from the selections as they are now.
    qsel_st.progress = 0;
    qsel_st.combinations = qsel_combination_count();
    const HWND bar = GetDlgItem(dlg, 210);
    SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessageW(bar, PBM_SETPOS, 0, 0);
    SendMessageW(bar, PBM_SETBARCOLOR, 0, RGB(230, 230, 0));
    sd::button_text(dlg, 2006, "&Abort");
    // The button reads Abort during this call, which returns -1 when the user clicked it; the
    // matches found up to then are thrown away, so an aborted search shows no partial list.
    const int aborted = qsel_enum_code_items(dlg, &qsel_st.config, &qsel_st.plenum, 0);
    if (aborted != 0) {
        gwarray_reset(&qsel_st.results);
        sd::repaint();
        SendMessageW(bar, PBM_SETPOS, 0, 0);
        sd::button_text(dlg, 22232, "&Search");
        sd::info(dlg, 22280, "Search aborted by user!");
        return 0;
    }
    SendMessageW(bar, PBM_SETBARCOLOR, 0, RGB(0, 230, 0));
    // Sorted before the repaint, so that row 0, made current below, is the first under the sort
    // key.
    qsel_sort_results(&qsel_st.results, qsel_st.sortkey);
    sd::repaint();
    sd::button_text(dlg, 22232, "&Search");
    if (qsel_st.results.count > 0) {
        qsel_st.currentrow = 0;
        if (qsel_st.list != nullptr)
            qlw_set_current_rec(qsel_st.list, 0);
    } else {
        sd::info(dlg, 22282, "No matching product found!");
    }
    return 0;
}
