// The Perforated ceiling dialog (231; 232 with the supply device).
#include "dialogs/dsgdlg_small.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "dialogs/dsg_accessory.h"
#include "dialogs/dsg_placement.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_ids.h"
#include "entry/dsg_state.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"
#include "units/qa_units.h"

namespace dsgdlg_perforated_detail {

enum {
    kUnitLengthM = 16,
    kUnitLengthMm = 18,
    kInUse = 121,
    kHeight = 101,
    kHole = 102,
    kFreeArea = 103,
    kDistance = 100,
    kSide = 112,
    kEnd = 113,
    kSupply = 131,
};

// The dialog edits this copy of the caller's ceiling; the caller's record is written only after
// OK.
struct Working {
    dsgdlg_ceilingtype ceiling;
    int busy;
};
Working working;

// Each position has its own pair of lowest and highest distance, so the range must be fetched
// again whenever the position changes.
const float* range_of(int16_t position)
{
    return position == DSG_SUPPLY_END ? working.ceiling.end_range : working.ceiling.side_range;
}

// Middle of the position's range, rounded to a whole number with halves going up: a range of 100
// to 205 gives 152.5, which becomes 153.
float middle_of(int16_t position)
{
    const float* r = range_of(position);
    return static_cast<float>(std::floor((r[0] + r[1]) / 2.0 + 0.5));
}

bool allowed(int16_t position)
{
    const uint8_t bit = position == DSG_SUPPLY_END ? DSGDLG_CEILING_END : DSGDLG_CEILING_SIDE;
    return (working.ceiling.options & bit) != 0;
}

bool distance_applies()
{
    return (working.ceiling.options & DSGDLG_CEILING_DISTANCE) != 0;
}

// A position the beam does not allow moves to the other one, and a distance
// that does not fit whether one applies is put in the middle of the range.
void settle_position()
{
    dsgdlg_ceilingtype& c = working.ceiling;
    // Taken for the position as it stands on entry, so it serves only the branch that keeps that
    // position.
    const float middle = distance_applies() ? middle_of(c.position) : 0.0f;
    if (!allowed(c.position)) {
        c.position = c.position == DSG_SUPPLY_END ? DSG_SUPPLY_SIDE : DSG_SUPPLY_END;
        // The other position has its own range, so the middle is worked out again after the move
        // and the old distance is dropped.
        c.distance = distance_applies() ? middle_of(c.position) : 0.0f;
    } else if ((distance_applies() && c.distance < 0.5f) || (!distance_applies() && c.distance > 0.5f)) {
        // Distances are compared with 0.5 rather than zero: below it none is set, above it one is.
        // A distance of 0 with a range of 100 to 400 becomes 250.
        c.distance = middle;
    }
}

// Brings the controls in line with the working copy. It runs at the end of init and after each
// handled change in command, and it may itself clear the supply device.
void enable(HWND dlg)
{
    dsgdlg_ceilingtype& c = working.ceiling;
    const bool on = c.in_use != 0;
    for (int id : {kHeight, kHole, kFreeArea, kSupply})
        gwdlg_enable(dlg, id, on);
    // The smaller dialog has no supply part, so the rest applies only to the larger one.
    if (!c.with_supply)
        return;
    // A supply device cannot stay chosen without the ceiling. Code and list selection are cleared
    // together, and the test on the code below then disables position and distance as well.
    if (!on && c.supply_code[0] != '\0') {
        std::memset(c.supply_code, 0, sizeof c.supply_code);
        gwcb_set_sel(dlg, kSupply, 0);
    }
    const bool device = c.supply_code[0] != '\0';
    gwdlg_enable(dlg, kSide, device && allowed(DSG_SUPPLY_SIDE));
    gwdlg_enable(dlg, kEnd, device && allowed(DSG_SUPPLY_END));
    gwdlg_enable(dlg, kDistance, device && distance_applies());
}

void init(HWND dlg)
{
    dsgdlg_ceilingtype& c = working.ceiling;
    dsgdlg_set_caption(dlg, 20582);
    qlg_setdlgitemname_wsz_def(dlg, kInUse, 20584, "Use perforated ceiling");
    qlg_setdlgitemname_wsz_def(dlg, 72, 20586, "Installation height:");
    qlg_setdlgitemname_wsz_def(dlg, 71, 20588, "Hole diameter:");
    qlg_setdlgitemname_wsz_def(dlg, 73, 20590, "Free area:");
    CheckDlgButton(dlg, kInUse, c.in_use ? BST_CHECKED : BST_UNCHECKED);
    wchar_t height[32];
    // The height is held in metres and converted to the user's unit for display, with two
    // decimals.
    std::swprintf(height, 32, L"%0.2f", static_cast<double>(unit_trans(kUnitLengthM, c.height, 0)));
    SetDlgItemTextW(dlg, kHeight, height);
    unit_set_static_label(dlg, 91, kUnitLengthM);
    unit_set_edit(dlg, kHole, 92, kUnitLengthMm, c.hole);
    // The free area is a fraction in the record and a percentage in the field: 0.5 is shown as 50,
    // and read divides by 100 again.
    gwdlg_set_float(dlg, kFreeArea, c.free_area * 100.0f, 0, 0);
    if (c.with_supply) {
        qlg_setdlgitemname_wsz_def(dlg, 52, 20583, "CEILING");
        qlg_setdlgitemname_wsz_def(dlg, 51, 20591, "SUPPLY DEVICE");
        qlg_setdlgitemname_wsz_def(dlg, 53, 20592, "DEVICE POSITION");
        qlg_setdlgitemname_wsz_def(dlg, kSide, 20594, "Side of beam");
        qlg_setdlgitemname_wsz_def(dlg, kEnd, 20595, "End of beam");
        qlg_setdlgitemname_wsz_def(dlg, 74, 20596, "Distance to beam");
        gwcb_reset(dlg, kSupply);
        gwcb_add(dlg, kSupply, " - ");
        const auto* list = reinterpret_cast<const dsg_accessoryentrytype*>(dsg_st.accessory_list);
        // Row 0 of the list is the " - " entry for no device, so accessory i stands at row i + 1.
        int selected = 0;
        for (int i = 0; i < dsg_st.accessory_count && i < DSG_ACCESSORY_ENTRIES; ++i) {
            char code[DSG_ACCESSORY_TEXT_SIZE];
            std::memcpy(code, list[i].code, sizeof code);
            // Ends the copied text even if the code fills its whole field, as strcmp and the list
            // need a terminated string.
            code[sizeof code - 1] = '\0';
            gwcb_add(dlg, kSupply, code);
            if (c.supply_code[0] != '\0' && std::strcmp(code, c.supply_code) == 0)
                selected = i + 1;
        }
        gwcb_set_sel(dlg, kSupply, selected);
        // Must come before the distance and the radio buttons are shown, since it may change both
        // values.
        settle_position();
        unit_set_edit(dlg, kDistance, 90, kUnitLengthMm, c.distance);
        CheckRadioButton(dlg, kSide, kEnd, c.position == DSG_SUPPLY_END ? kEnd : kSide);
    }
    enable(dlg);
    gwwnd_center(dlg);
}

// The text of a label item: the name of its field in a refusal.
std::string label_text(HWND dlg, int label)
{
    char text[100] = "";
    gwdlg_get_text(dlg, label, text, sizeof text);
    return text;
}

// Takes the fields into the working copy, giving 0, or -1 at the first refused one. Height, hole
// and free area are stored only after all three are accepted.
int read(HWND dlg)
{
    dsgdlg_ceilingtype& c = working.ceiling;
    if (c.in_use) {
        float height = 0.0f, hole = 0.0f, area = 0.0f;
        // The upper limit is the caller's highest installation height, which the entry function
        // keeps at 1.0 or more so that this range is never reversed.
        if (unit_get_edit_named(dlg, kHeight, label_text(dlg, 72).c_str(), kUnitLengthM, &height, 1.0f, c.highest) != 0)
            return -1;
        if (unit_get_edit_named(dlg, kHole, label_text(dlg, 71).c_str(), kUnitLengthMm, &hole, 2.0f, 10.0f) != 0)
            return -1;
        if (gwdlg_get_float_named(dlg, kFreeArea, label_text(dlg, 73).c_str(), &area, 25.0f, 50.0f) != 0)
            return -1;
        c.height = height;
        c.hole = hole;
        c.free_area = area / 100.0f;
    } else {
        // An unused ceiling is returned with zero dimensions; the entry function puts starting
        // values back at the next opening.
        c.height = c.hole = c.free_area = 0.0f;
    }
    // The distance is read only while its field is enabled, that is with a device chosen and a
    // beam that takes a distance. Otherwise the stored one stays.
    if (c.with_supply && c.supply_code[0] != '\0' && distance_applies()) {
        const float* r = range_of(c.position);
        float distance = 0.0f;
        if (unit_get_edit_named(dlg, kDistance, label_text(dlg, 74).c_str(), kUnitLengthMm, &distance, r[0], r[1]) != 0)
            return -1;
        c.distance = distance;
    }
    return 0;
}

void command(HWND dlg, int id, int code)
{
    dsgdlg_ceilingtype& c = working.ceiling;
    switch (id) {
    case kInUse:
        c.in_use = IsDlgButtonChecked(dlg, kInUse) == BST_CHECKED ? 1 : 0;
        break;
    case kSide:
    case kEnd:
        c.position = id == kEnd ? DSG_SUPPLY_END : DSG_SUPPLY_SIDE;
        CheckRadioButton(dlg, kSide, kEnd, id);
        // The old distance belonged to the other position's range, so a click on either button
        // starts again from the middle of the range now in force.
        c.distance = middle_of(c.position);
        unit_set_edit(dlg, kDistance, 90, kUnitLengthMm, c.distance);
        break;
    case kSupply: {
        // A combo box sends other notifications too, such as for focus and opening; only a changed
        // selection may replace the code.
        if (code != CBN_SELCHANGE)
            return;
        char text[GW_LIST_TEXT_SIZE];
        const int index = gwcb_get_sel(dlg, kSupply, -1, text);
        // Cleared first, so that row 0 or no selection at all leaves an empty code, which enable
        // takes as no device.
        std::memset(c.supply_code, 0, sizeof c.supply_code);
        if (index > 0)
            dsg_code_copy(c.supply_code, text);
        break;
    }
    case IDOK:
        // A refused field leaves the dialog open for correction.
        if (read(dlg) == 0)
            EndDialog(dlg, 1);
        return;
    case IDCANCEL:
        EndDialog(dlg, 2);
        return;
    default:
        return;
    }
    enable(dlg);
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dsgdlg_handle(dlg, msg, wp, working.busy, init, command);
}

} // namespace dsgdlg_perforated_detail

int dsgdlg_perforated_ceiling_dlg(HWND parent, dsgdlg_ceilingtype* ceiling)
{
    using namespace dsgdlg_perforated_detail;
    working = Working{*ceiling, 0};
    dsgdlg_ceilingtype& c = working.ceiling;
    // Read's lowest height is 1.0, so a smaller maximum is raised to it.
    if (c.highest < 1.0f)
        c.highest = 1.0f;
    // Starting values for a ceiling not in use yet: the highest position, and the upper limits
    // that read accepts for hole (10) and free area (50 percent).
    if (!c.in_use) {
        c.height = c.highest;
        c.hole = 10.0f;
        c.free_area = 0.5f;
    }
    const int resource = c.with_supply ? IDD_DSGDLG_PERFORATED_SUPPLY : IDD_DSGDLG_PERFORATED;
    // Cancel and a dialog that could not be opened both give -1 and leave the caller's record as
    // it was.
    if (gwdlg_modalw(parent, resource, proc) != 1)
        return -1;
    *ceiling = c;
    return 0;
}
