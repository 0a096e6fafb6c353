// The Swap panels dialog (261): exchanges the group and index of the picked
// panel with those of the panel entered.
#include "dialogs/dsgdlg_small.h"

#include <initializer_list>

#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_ids.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"

namespace dsgdlg_swappanels_detail {

// Holds one run of the dialog. Group and index count from 0 here, while the fields show and take
// them from 1; the layout is a copy, so cancelling leaves the caller's layout as it was.
struct Working {
    int16_t group;
    int16_t index;
    dsg_layouttype layout;
    int busy;
};
Working working;

void init(HWND dlg)
{
    gwwnd_center_at_cursor(dlg);
    dsgdlg_set_caption(dlg, 24950);
    qlg_setdlgitemname_wsz_def(dlg, 51, 24952, "Group:");
    qlg_setdlgitemname_wsz_def(dlg, 52, 24954, "Index:");
    qlg_setdlgitemname_wsz_def(dlg, IDOK, 2001, "OK");
    qlg_setdlgitemname_wsz_def(dlg, IDCANCEL, 2002, "Cancel");
    // Both group fields start with the picked panel's number, and the index fields below do the
    // same; ok reads back just 102 and 104.
    for (int id : {101, 102})
        gwdlg_set_short(dlg, id, static_cast<int16_t>(working.group + 1), 0);
    for (int id : {103, 104})
        gwdlg_set_short(dlg, id, static_cast<int16_t>(working.index + 1), 0);
}

void ok(HWND dlg)
{
    int16_t group = 0, index = 0;
    // A refused field stops the chain before the swap. Group 2 and index 3 are looked up as 1 and
    // 2, and any failure keeps the dialog open behind the message.
    if (gwdlg_get_short(dlg, 102, &group, 1, 50, 0) == 0 && gwdlg_get_short(dlg, 104, &index, 1, 50, 0) == 0 &&
        layout_swap_panels(&working.layout, working.group, working.index, static_cast<int16_t>(group - 1),
                           static_cast<int16_t>(index - 1)) == 0) {
        EndDialog(dlg, 1);
        return;
    }
    qlg_okmsg(dlg, 24956, "Illegal group number or index!");
}

void command(HWND dlg, int id, int)
{
    if (id == IDOK)
        ok(dlg);
    else if (id == IDCANCEL)
        EndDialog(dlg, 2);
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dsgdlg_handle(dlg, msg, wp, working.busy, init, command);
}

// The slot of the panel with the group and index among the layout's
// panels; -1 when none.
int find_panel(const dsg_layouttype& layout, int16_t group, int16_t index)
{
    const int n = layout.nsupply + layout.nexhaust + layout.nplain;
    // The second bound ends the search at slot 49 even when the three counts add up to more.
    for (int i = 0; i < n && i < 50; ++i)
        if (layout.ig[i] == group && layout.ij[i] == index)
            return i;
    return -1;
}

} // namespace dsgdlg_swappanels_detail

int layout_swap_panels(dsg_layouttype* layout, int16_t group, int16_t index, int16_t new_group, int16_t new_index)
{
    using dsgdlg_swappanels_detail::find_panel;
    // Both slots are found before anything is written, so a missing panel returns -1 with the
    // layout unchanged. A panel swapped with itself keeps its numbers and counts as success.
    const int a = find_panel(*layout, group, index);
    const int b = find_panel(*layout, new_group, new_index);
    if (a < 0 || b < 0)
        return -1;
    layout->ig[a] = new_group;
    layout->ij[a] = new_index;
    layout->ig[b] = group;
    layout->ij[b] = index;
    return 0;
}

int layout_swap_panels_dlg(HWND parent, int16_t group, int16_t index, dsg_layouttype* layout)
{
    using namespace dsgdlg_swappanels_detail;
    working = Working{group, index, *layout, 0};
    // The result 1 comes from ok after a completed swap; Cancel gives 2 and so -1 here.
    if (gwdlg_modalw(parent, IDD_DSGDLG_SWAPPANELS, proc) != 1)
        return -1;
    *layout = working.layout;
    return 0;
}
