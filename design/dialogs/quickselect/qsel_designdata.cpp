// Dialog 310: the design data of a beam quick selection, edited on a copy
// that goes back only on OK.
#include <windows.h>

#include "dialogs/quickselect/qsel_dialog.h"
#include "dialogs/quickselect/qsel_ids.h"
#include "eto/eto_dialogs.h"
#include "gwdlg.h"
#include "tools/tools_title.h"
#include "units/qa_units.h"

namespace qsel_designdata_detail {

// A modal dialog edits five design values on a file-level copy, and its caller's record is
// overwritten only when the dialog ends with OK. The water mode decides which of two fields,
// outlet temperature or mass flow, is open for input; the other shows a dash and keeps its stored
// value. OK reads the fields into locals first and stores them together. As the copy is shared by
// all the routines, only one such dialog can run at a time.
qsel_designdatatype work;
bool busy = false;

void designdata_show_mode(HWND dlg)
{
    EnableWindow(GetDlgItem(dlg, 104), work.watermode == 0);
    EnableWindow(GetDlgItem(dlg, 105), work.watermode == 1);
    // This overwrites the number in the closed field, so a field that is opened again needs a new
    // number first.
    SetDlgItemTextW(dlg, work.watermode == 0 ? 105 : 104, L"-");
}

void designdata_init(HWND dlg)
{
    gwwnd_center(dlg);
    tools_set_app_title(dlg, 22302, "Design data");
    static const eto_texttype kTexts[] = {
        {120, 22304, "Room temperature:"},        {72, 22306, "Supply air temperature:"},
        {74, 22308, "Inlet water temperature:"},  {321, 22310, "Outlet water temperature:"},
        {322, 22312, "Water mass flow rate:"},    {IDOK, 2001, "OK"},
        {IDCANCEL, 2002, "Cancel"},
    };
    eto_set_texts(dlg, kTexts, sizeof kTexts / sizeof kTexts[0]);
    unit_set_edit(dlg, 101, 181, 20, work.troom);
    unit_set_edit(dlg, 102, 182, 20, work.tsupply);
    unit_set_edit(dlg, 103, 187, 20, work.tinlet);
    unit_set_edit(dlg, 104, 186, 20, work.toutlet);
    unit_set_edit(dlg, 105, 185, 13, work.massflow);
    // Mode 0 checks 321 (outlet temperature) and mode 1 checks 322 (mass flow).
    CheckRadioButton(dlg, 321, 322, 321 + work.watermode);
    designdata_show_mode(dlg);
}

// A field read within its range; a refusal names it by its label.
bool designdata_field(HWND dlg, int id, int label, int property, float* out, float lowest, float highest)
{
    char name[100] = "";
    gwdlg_get_text(dlg, label, name, sizeof name);
    return unit_get_edit_named(dlg, id, name, property, out, lowest, highest) == 0;
}

// The fields in their order; false with the dialog kept open at the first
// that is out of its range.
bool designdata_read(HWND dlg)
{
    // The last two start from the stored values because the closed field holds a dash and is not
    // read.
    float troom = 0.0f, tsupply = 0.0f, tinlet = 0.0f, toutlet = work.toutlet, massflow = work.massflow;
    // The order matters: the room temperature just read is the upper limit of the supply air, so a
    // room at 24 allows 8 to 24. The inlet temperature likewise becomes the lowest outlet
    // temperature below.
    if (!designdata_field(dlg, 101, 120, 20, &troom, 0.0f, 50.0f) ||
        !designdata_field(dlg, 102, 72, 20, &tsupply, 8.0f, troom) ||
        !designdata_field(dlg, 103, 74, 20, &tinlet, 10.0f, 60.0f))
        return false;
    if (work.watermode == 1) {
        if (!designdata_field(dlg, 105, 322, 13, &massflow, 0.01f, 0.1f))
            return false;
    } else if (!designdata_field(dlg, 104, 321, 20, &toutlet, tinlet, 100.0f)) {
        return false;
    }
    // Nothing is stored until every field has passed, so a refused entry leaves the working copy
    // as it was.
    work.troom = troom;
    work.tsupply = tsupply;
    work.tinlet = tinlet;
    work.toutlet = toutlet;
    work.massflow = massflow;
    return true;
}

void designdata_mode(HWND dlg, uint8_t mode)
{
    // A click on the button already chosen must not replace a typed value with the default.
    if (work.watermode == mode)
        return;
    work.watermode = mode;
    if (mode == 0)
        unit_set_edit(dlg, 104, 186, 20, 15.5f);
    else
        unit_set_edit(dlg, 105, 185, 13, 0.01f);
    designdata_show_mode(dlg);
}

INT_PTR CALLBACK designdata_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        designdata_init(dlg);
        return TRUE;
    case WM_COMMAND:
        // Commands that arrive while another is being handled are dropped, not queued.
        if (busy)
            return TRUE;
        busy = true;
        switch (LOWORD(wparam)) {
        case IDOK:
            if (designdata_read(dlg))
                EndDialog(dlg, 1);
            break;
        case IDCANCEL:
            EndDialog(dlg, 2);
            break;
        case 321:
        case 322:
            if (HIWORD(wparam) == BN_CLICKED)
                designdata_mode(dlg, static_cast<uint8_t>(LOWORD(wparam) - 321));
            break;
        default:
            break;
        }
        busy = false;
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace qsel_designdata_detail

int designdata_dlg(HWND parent, qsel_designdatatype* design)
{
    namespace dd = qsel_designdata_detail;
    // Cancel ends with 2, so the caller gets -1 and its record stays untouched.
    dd::work = *design;
    if (gwdlg_modalw(parent, IDD_QSEL_DESIGNDATA, dd::designdata_dlg_proc) != 1)
        return -1;
    *design = dd::work;
    return 0;
}
