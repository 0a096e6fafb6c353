// The Move Rows dialog (223): the distance of a device row or column to its
// neighbour or the wall, kept within the clearances and the 16-bit offsets.
#include "dialogs/dsgdlg_small.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_ids.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace dsgdlg_moverows_detail {

// Turns a newly typed distance on one side of a device row or column into a changed offset for it.
// dsgdlg_move_rows_dlg works out the allowed range in millimetres, fills the shared working record
// and runs the modal dialog; init shows that record and command writes an accepted distance back
// into it. The offset changes only after OK. Since the record is shared, only one such dialog can
// be open at a time.
enum { kUnitLengthMm = 18, kField = 100, kLabel = 71, kWordSize = 40 };

struct Working {
    float distance;     // mm, shown and edited
    float lowest, highest;
    float clearance;    // mm
    int rows;
    // Gap number: 0 lies between the wall and the first row, count between the last row and the
    // wall.
    int16_t boundary;   // e
    int16_t count;      // N
    int busy;
};
Working working;

void side_word(bool wall, wchar_t* out)
{
    if (wall)
        qlg_copy_wsz_def(out, 20560, kWordSize * sizeof(wchar_t), "Wall");
    else if (working.rows)
        qlg_copy_wsz_def(out, 20564, kWordSize * sizeof(wchar_t), "Row");
    else
        qlg_copy_wsz_def(out, 20566, kWordSize * sizeof(wchar_t), "Column");
}

void init(HWND dlg)
{
    dsgdlg_set_caption(dlg, working.rows ? 20552 : 20554);
    wchar_t between[kWordSize], near_side[kWordSize], far_side[kWordSize];
    qlg_copy_wsz_def(between, 20562, sizeof between, "Distance between");
    side_word(working.boundary == 0, near_side);
    side_word(working.boundary == working.count, far_side);
    // Three words of up to 39 characters, five separators and the terminator need 123 of the 128
    // places.
    wchar_t label[3 * kWordSize + 8];
    std::swprintf(label, sizeof label / sizeof label[0], L"%ls %ls - %ls:", between, near_side, far_side);
    SetDlgItemTextW(dlg, kLabel, label);
    qlg_setdlgitemname_wsz_def(dlg, IDOK, 2001, "OK");
    qlg_setdlgitemname_wsz_def(dlg, IDCANCEL, 2002, "Cancel");
    unit_set_edit(dlg, kField, 90, kUnitLengthMm, working.distance);
    gwwnd_center(dlg);
}

void command(HWND dlg, int id, int)
{
    if (id == IDOK) {
        float value = 0.0f;
        char name[3 * kWordSize + 8] = "";
        gwdlg_get_text(dlg, kLabel, name, sizeof name);
        // A refused value leaves the dialog open and the working distance as it was.
        if (unit_get_edit_named(dlg, kField, name, kUnitLengthMm, &value, working.lowest, working.highest) == 0) {
            working.distance = value;
            EndDialog(dlg, 1);
        }
    } else if (id == IDCANCEL) {
        EndDialog(dlg, 2);
    }
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dsgdlg_handle(dlg, msg, wp, working.busy, init, command);
}

} // namespace dsgdlg_moverows_detail

int dsgdlg_move_rows_dlg(HWND parent, int16_t count, int16_t index, int16_t* offsets, int rows, int forward,
                         float distance, float following, float clearance)
{
    using namespace dsgdlg_moverows_detail;
    // The edited gap lies after the row when forward, before it otherwise.
    const int16_t e = static_cast<int16_t>(forward ? index + 1 : index);
    const int16_t n = count;
    const float o = offsets[index];
    const float d = std::floor(distance * 1000.0f + 0.5f);
    const float c = following * 1000.0f;
    const float k = clearance;
    const bool between = e > 0 && e < n;
    float lowest = between ? 2.0f * k : k;
    const bool one_clearance = n < 2 || (e == 1 && forward) || (e == n - 1 && !forward);
    // Both gaps beside the row keep their sum, so this one may grow until the other is down to its
    // clearance: one k against a wall, two between rows. With d 2400, c 3000 and k 300 between
    // rows, the limit is 4800.
    float highest = c + d - (one_clearance ? k : 2.0f * k);
    if (forward) {
        // Keeps the resulting offset, o + d - new distance, within 32000 either way so that it
        // fits int16_t.
        lowest = std::max(lowest, o + d - 32000.0f);
        highest = std::min(highest, o + d + 32000.0f);
    } else {
        lowest = std::max(lowest, d - o - 32000.0f);
        highest = std::min(highest, d - o + 32000.0f);
    }
    if (dsg_dlgcore_hooks.is_layout_single()) {
        if (between) {
            lowest = std::max(lowest, 1800.0f);
            highest = std::min(highest, 4200.0f);
        } else if (n > 1) {
            // Here the edited gap is at the wall, so the 1800 to 4200 limits apply to the opposite
            // gap, c + d - new distance.
            lowest = std::max(lowest, d - (4200.0f - c));
            highest = std::min(highest, d + (c - 1800.0f));
        }
    }
    working = Working{d, lowest, highest, k, rows, e, n, 0};
    if (gwdlg_modalw(parent, IDD_DSGDLG_MOVEROWS, proc) != 1)
        return -1;
    // Forward, shrinking 2400 to 2100 gives a change of 300 and raises the offset by 300;
    // backward, the same edit lowers it.
    const int change = static_cast<int>(std::floor(d - working.distance + 0.5f));
    offsets[index] = static_cast<int16_t>(forward ? offsets[index] + change : offsets[index] - change);
    return 0;
}
