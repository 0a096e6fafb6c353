// The code-item lists of the quick-selection dialogs: "All", the preset's
// extra entry and every value reachable from the lists above, and the
// selections kept in the state.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/qsel_state.h"
#include "language/qlg_texts.h"
#include "selection/qpcexe_fill.h"

namespace qsel_lists_detail {

// Adds to list d the values item d offers after each value of item d - 1,
// recursively down to the last list.
void fill_from(HWND dlg, const qpcexetype* c, int d)
{
    if (d >= qsel_st.nlists || d >= QSEL_LISTS)
        return;
    const int32_t count = c->ss[QPC_SS_BASE + d - 1].entries.count;
    qpcexetype copy;
    qpcexe_init(&copy);
    for (int32_t v = 0; v < count; ++v) {
        qpcexe_copyfrom(&copy, c);
        if (qsel_param_set_value(dlg, &copy, d - 1, v) != 0)
            continue;
        qpcexe_fill_dlg(nullptr, 1, 0, 0, &copy, 0);
        qpcexe_add_ss_lb(dlg, 101 + d, &copy.ss[QPC_SS_BASE + d]);
        fill_from(dlg, &copy, d + 1);
    }
    qpcexe_release(&copy);
}

} // namespace qsel_lists_detail

void qsel_fill_code_item_lists(HWND dlg)
{
    wchar_t all[32];
    qlg_copy_wsz_def(all, 22240, 32, "All");
    qsel_st.extralist = -1;
    char key[5] = "";
    char value[10] = "";
    const bool extra = qsel_split_pair(qsel_st.preset.preset2, key, 4, value, 9) != 0;
    qpcexetype* c = &qsel_st.config;
    qsel_st.nlists = static_cast<int16_t>(std::min<int>(c->nbase, QSEL_LISTS));
    for (int i = 0; i < QSEL_LISTS; ++i) {
        const HWND list = GetDlgItem(dlg, 101 + i);
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        qpcpartype par;
        if (i >= qsel_st.nlists || gwarray_get(&c->product.params, i, &par) != 0) {
            EnableWindow(list, FALSE);
            SetDlgItemTextW(dlg, 31 + i, L"");
            continue;
        }
        EnableWindow(list, TRUE);
        SetDlgItemTextW(dlg, 31 + i, par.language[0] != L'\0' ? par.language : par.english);
        SendMessageW(list, LB_SETITEMDATA, SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(all)), 0);
        if (extra && _stricmp(par.name, key) == 0) {
            qsel_st.extralist = static_cast<int16_t>(i);
            wchar_t wide[16];
            MultiByteToWideChar(CP_ACP, 0, value, -1, wide, 16);
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide));
        }
    }
    if (qsel_st.nlists > 0) {
        qpcexe_fill_dlg(nullptr, 1, 0, 0, c, 0);
        qpcexe_add_ss_lb(dlg, 101, &c->ss[QPC_SS_BASE]);
        qsel_lists_detail::fill_from(dlg, c, 1);
    }
    for (int i = 0; i < QSEL_LISTS; ++i) {
        const HWND list = GetDlgItem(dlg, 101 + i);
        qsel_st.nentries[i] = static_cast<int16_t>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int k = 0; k < qsel_st.nselected[i]; ++k)
            SendMessageW(list, LB_SETSEL, TRUE, qsel_st.selected[i][k]);
    }
}

// Only the first QSEL_MAX_SELECTED selections are kept, and any further one
// is undone in the list box, so that what is shown selected is searched.
void qsel_list_selection_changed(HWND dlg, int list)
{
    const HWND box = GetDlgItem(dlg, 101 + list);
    const int count = static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0));
    qsel_st.nselected[list] = 0;
    for (int i = 0; i < count; ++i) {
        if (SendMessageW(box, LB_GETSEL, i, 0) <= 0)
            continue;
        if (qsel_st.nselected[list] < QSEL_MAX_SELECTED)
            qsel_st.selected[list][qsel_st.nselected[list]++] = static_cast<int16_t>(i);
        else
            SendMessageW(box, LB_SETSEL, FALSE, i);
    }
}
