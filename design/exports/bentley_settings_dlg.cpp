// The Bentley export's settings dialog (421): placement, the coordinates of
// the installation place and the air direction.
#include "exports/bentley_settings_dlg.h"

#include "exports/exports_ids.h"
#include "eto/eto_dialogs.h"
#include "gwdlg.h"
#include "hoods/hood_dlgshared.h"
#include "language/qlg_dialog.h"
#include "units/qa_units.h"

namespace bentley_settings_detail {

// The quantity given to the unit helpers for the coordinates, both when they are shown and when
// they are read back.
enum { kLength = 18 };

// What the open dialog works on: a copy of the caller's settings and the directions offered.
struct DialogState {
    bentley_settingstype settings;
    bool supply, exhaust;
};
// Handed to hood_dialog_run together with the state. The handlers get only the window, so they
// reach the state through this pointer.
DialogState* current = nullptr;
bool busy = false;
// Lives as long as the process, so one export finds the values the last one left.
bentley_settingstype kept{};

// The three arrays run in parallel: index 0 is x, 1 is y and 2 is z, in the same order as the
// value arrays in init and ok.
const int kEdits[3] = {IDC_BENTLEY_X, IDC_BENTLEY_Y, IDC_BENTLEY_Z};
const int kUnits[3] = {IDC_BENTLEY_X_UNIT, IDC_BENTLEY_Y_UNIT, IDC_BENTLEY_Z_UNIT};
const int kLabels[3] = {IDC_BENTLEY_X_LABEL, IDC_BENTLEY_Y_LABEL, IDC_BENTLEY_Z_LABEL};

// Coordinates are typed only in coordinates placement; the note speaks of
// the dynamic one.
void placementFields(HWND dlg)
{
    const bool coordinates = IsDlgButtonChecked(dlg, IDC_BENTLEY_COORDINATES) == BST_CHECKED;
    for (int id : kEdits)
        EnableWindow(GetDlgItem(dlg, id), coordinates);
    EnableWindow(GetDlgItem(dlg, IDC_BENTLEY_NOTE), !coordinates);
}

void init(HWND dlg)
{
    qlg_setdlgname_wsz(dlg, 22002);
    static const struct { int id; int32_t number; const char* text; } fixed[] = {
        {31, 22004, "INSTALLATION PLACE"}, {32, 22006, "FLOWDIR"}, {33, 22008, "PLACEMENT"},
        {IDC_BENTLEY_SUPPLY, 22010, "#Supply"}, {IDC_BENTLEY_EXHAUST, 22012, "#Exhaust"},
        {IDC_BENTLEY_DYNAMIC, 22014, "#Dynamic placement"}, {IDC_BENTLEY_COORDINATES, 22016, "#Coordinates"},
        {IDC_BENTLEY_NOTE, 22018,
         "In dynamic placement you have to manually change to Bentley Bentley Mechanical Systems window after "
         "exiting this window. In there you will place the device."}};
    // The number selects the text in the language tables; the literal goes along with it.
    for (const auto& t : fixed)
        eto_set_text(dlg, t.id, t.number, t.text);
    const bentley_settingstype& s = current->settings;
    CheckRadioButton(dlg, IDC_BENTLEY_DYNAMIC, IDC_BENTLEY_COORDINATES,
                     s.placement == 1 ? IDC_BENTLEY_COORDINATES : IDC_BENTLEY_DYNAMIC);
    const float values[3] = {s.x, s.y, s.z};
    for (int i = 0; i < 3; ++i)
        unit_set_edit(dlg, kEdits[i], kUnits[i], kLength, values[i]);
    // A direction that no candidate offers can be seen but not chosen.
    EnableWindow(GetDlgItem(dlg, IDC_BENTLEY_SUPPLY), current->supply);
    EnableWindow(GetDlgItem(dlg, IDC_BENTLEY_EXHAUST), current->exhaust);
    // With neither direction offered both buttons stay unchecked. Otherwise anything but 2 checks
    // supply, so the choice should already be fitted to the flags, as bentley_adjust_choice does.
    if (current->supply || current->exhaust)
        CheckRadioButton(dlg, IDC_BENTLEY_SUPPLY, IDC_BENTLEY_EXHAUST,
                         s.choice == 2 ? IDC_BENTLEY_EXHAUST : IDC_BENTLEY_SUPPLY);
    // Must follow the check of the placement buttons, whose state it reads.
    placementFields(dlg);
    gwwnd_center(dlg);
}

bool ok(HWND dlg)
{
    // The fields go into a copy, so a refusal at z leaves x and y of the dialog's state as they
    // were.
    bentley_settingstype s = current->settings;
    float* values[3] = {&s.x, &s.y, &s.z};
    // The coordinates are read in dynamic placement too, although their fields are disabled then,
    // and must pass the range there as well.
    for (int i = 0; i < 3; ++i) {
        // A refusal names the coordinate by its label.
        char name[40] = "";
        gwdlg_get_text(dlg, kLabels[i], name, sizeof name);
        // False keeps the dialog open for a correction: a z of 200000 is refused, 2700 passes.
        if (unit_get_edit_named(dlg, kEdits[i], name, kLength, values[i], -999999.0f, 99999.0f) != 0)
            return false;
    }
    s.placement = IsDlgButtonChecked(dlg, IDC_BENTLEY_COORDINATES) == BST_CHECKED ? 1 : 0;
    // With no direction offered the choice goes back to 0. If a direction is offered but neither
    // button is checked, the earlier choice stays.
    if (!current->supply && !current->exhaust)
        s.choice = 0;
    else if (IsDlgButtonChecked(dlg, IDC_BENTLEY_SUPPLY) == BST_CHECKED)
        s.choice = 1;
    else if (IsDlgButtonChecked(dlg, IDC_BENTLEY_EXHAUST) == BST_CHECKED)
        s.choice = 2;
    current->settings = s;
    return true;
}

void command(HWND dlg, int id, int)
{
    // Clicking either placement button switches the coordinate fields and the note at once.
    if (id == IDC_BENTLEY_DYNAMIC || id == IDC_BENTLEY_COORDINATES)
        placementFields(dlg);
}

INT_PTR CALLBACK proc(HWND dlg, UINT message, WPARAM wparam, LPARAM)
{
    static const hood_dialog_handlers handlers = {init, ok, command};
    return hood_dialog_dispatch(dlg, message, wparam, &busy, handlers);
}

} // namespace bentley_settings_detail

// Returns the shared settings themselves, not a copy: what a caller writes through the pointer is
// seen by the next export.
bentley_settingstype* bentley_settings(void)
{
    return &bentley_settings_detail::kept;
}

int bentley_settings_dialog(HWND owner, bentley_settingstype* settings, bool supply, bool exhaust)
{
    // The dialog edits this copy, and the caller's settings are written only after OK.
    bentley_settings_detail::DialogState state{*settings, supply, exhaust};
    if (!hood_dialog_run(owner, IDD_BENTLEY_SETTINGS, bentley_settings_detail::proc, bentley_settings_detail::current,
                         &state))
        return -1;
    *settings = state.settings;
    return 0;
}
