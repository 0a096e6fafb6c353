// User limits, installation and altitude dialogs.
#include "eto/eto_dialogs.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

#include "entry/dsg_state.h"
#include "eto/eto_ids.h"
#include "eto/eto_limits.h"
#include "gwdlg.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace eto_dialogs_detail {

enum {
    kUnitPressure = 10,
    kUnitAirflow = 12,
    kUnitMassFlow = 13,
    kUnitAltitude = 16,
    kUnitLength = 18,
    kUnitTemperature = 20,
};

// Upper bound for each field that readField reads. A float holds 999999.875 exactly, whereas
// 999999.99 would round up to 1000000.
constexpr float kMaxValue = 999999.875f;

// One row of the user limits dialog: its bit, unit, the text of its check
// box and its values (cooling; heating for rows 3 to 5).
struct LimitRow {
    int16_t bit;
    int unit;
    int32_t text;
    const char* deftext;
    std::size_t cool[2];  // byte offsets: the record is packed, its floats unaligned
    std::size_t heat[2];
};

#define LIMIT_AT(field) offsetof(dsg_userlimitstype, field)
// The index in this table fixes the control ids through rowCheck and its siblings, and r < 3
// decides whether a row is common to both cases, so rows cannot be reordered on their own. The
// bits do not follow the index: row 3 uses 64 and row 5 uses 16. Rows 0 to 2 repeat the same
// offsets for cooling and heating.
const LimitRow kRows[6] = {
    {2, kUnitAirflow, 24710, "Set air flow limits", {LIMIT_AT(uq1), LIMIT_AT(uq2)},
     {LIMIT_AT(uq1), LIMIT_AT(uq2)}},
    {4, kUnitPressure, 24716, "Set chamber pressure limits", {LIMIT_AT(uc1), LIMIT_AT(uc2)},
     {LIMIT_AT(uc1), LIMIT_AT(uc2)}},
    {8, kUnitPressure, 24714, "Set total pressure dop limits",
     {LIMIT_AT(uc3), LIMIT_AT(uc4)}, {LIMIT_AT(uc3), LIMIT_AT(uc4)}},
    {64, kUnitTemperature, 24718, "Set supply air temperature limits",
     {LIMIT_AT(ut5), LIMIT_AT(ut6)}, {LIMIT_AT(uv5), LIMIT_AT(uv6)}},
    {32, kUnitTemperature, 24712, "Set inlet water temperature limits",
     {LIMIT_AT(ut1), LIMIT_AT(ut2)}, {LIMIT_AT(uv1), LIMIT_AT(uv2)}},
    {16, kUnitMassFlow, 24708, "Set water mass flow limits", {LIMIT_AT(um1), LIMIT_AT(um2)},
     {LIMIT_AT(uw1), LIMIT_AT(uw2)}},
};
#undef LIMIT_AT

// The copy being edited, with the mask of permitted rows as it was when the dialog opened.
struct LimitsState {
    dsg_userlimitstype limits;
    int16_t mask;
};
// Points into the stack frame of eto_user_limits_dlg while its dialog runs and is null otherwise.
// The procedure and its helpers reach the record through it, so only one limits dialog can be open
// at a time.
LimitsState* limitsState = nullptr;

// Row 3 gives 131 here and 132, 134 and 135 from the three functions below.
int rowCheck(int r)
{
    return 101 + 10 * r;
}

int rowMin(int r)
{
    return 102 + 10 * r;
}

int rowMax(int r)
{
    return 104 + 10 * r;
}

int rowUnit(int r)
{
    return 105 + 10 * r;
}

// Rows 0 to 2 hold common values under the cooling word; rows 3 to 5 the
// current case's values under its word.
int16_t& rowWord(dsg_userlimitstype& l, int r)
{
    // Returned by reference so that a click can flip the bit in place. Row 4 uses uss when opcase
    // is 0 and usw for any other opcase.
    return r < 3 || dsg_st.opcase == 0 ? l.uss : l.usw;
}

const std::size_t* rowValues(int r)
{
    return r < 3 || dsg_st.opcase == 0 ? kRows[r].cool : kRows[r].heat;
}

// Copying the bytes avoids the alignment that reading through a float pointer would require. The
// offset has to come from kRows, as nothing here checks it against the record's size.
float limitValue(const dsg_userlimitstype& l, std::size_t at)
{
    float v = 0.0f;
    std::memcpy(&v, reinterpret_cast<const char*>(&l) + at, sizeof v);
    return v;
}

void setLimitValue(dsg_userlimitstype& l, std::size_t at, float v)
{
    std::memcpy(reinterpret_cast<char*>(&l) + at, &v, sizeof v);
}

// A row outside the mask shows "Na" and stays disabled even if its bit is set in the record, and
// that bit is not cleared here. A permitted row shows its values even while switched off, but its
// fields can be edited only when it is ticked.
void showRow(HWND dlg, int r)
{
    LimitsState& s = *limitsState;
    bool allowed = (s.mask & kRows[r].bit) != 0;
    bool on = allowed && (rowWord(s.limits, r) & kRows[r].bit) != 0;
    CheckDlgButton(dlg, rowCheck(r), on ? BST_CHECKED : BST_UNCHECKED);
    gwdlg_enable(dlg, rowCheck(r), allowed);
    if (!allowed) {
        SetDlgItemTextA(dlg, rowMin(r), "Na");
        SetDlgItemTextA(dlg, rowMax(r), "Na");
        // No value is written in this branch, so the unit label has to be set separately.
        unit_set_static_label(dlg, rowUnit(r), kRows[r].unit);
    } else {
        unit_set_edit(dlg, rowMin(r), rowUnit(r), kRows[r].unit, limitValue(s.limits, rowValues(r)[0]));
        unit_set_edit(dlg, rowMax(r), rowUnit(r), kRows[r].unit, limitValue(s.limits, rowValues(r)[1]));
    }
    gwdlg_enable(dlg, rowMin(r), on);
    gwdlg_enable(dlg, rowMax(r), on);
}

// A field read within its range; a refusal names it by the texts of its
// labels, joined by blanks.
bool readField(HWND dlg, int id, std::initializer_list<int> labels, int property, float* out, float lowest)
{
    // With the English texts, the minimum of row 0 is named "Set air flow limits Min": the check
    // box text, a blank, then the column heading.
    std::string name;
    for (int label : labels) {
        char text[100] = "";
        gwdlg_get_text(dlg, label, text, sizeof text);
        name += name.empty() ? text : ' ' + std::string(text);
    }
    return unit_get_edit_named(dlg, id, name.c_str(), property, out, lowest, kMaxValue) == 0;
}

// Accepted rows go into the dialog's copy one at a time, so a refusal at row 4 leaves earlier rows
// already updated there. The caller's record is not affected, because the dialog stays open and
// only OK copies back. Rows that are barred by the mask or switched off are skipped and keep their
// old values.
bool readRows(HWND dlg)
{
    LimitsState& s = *limitsState;
    for (int r = 0; r < 6; ++r) {
        if (!(s.mask & kRows[r].bit) || !(rowWord(s.limits, r) & kRows[r].bit)) {
            continue;
        }
        // Both ends are read before either is stored, so a refused maximum does not leave a new
        // minimum beside the old maximum.
        float lo = 0.0f, hi = 0.0f;
        if (!readField(dlg, rowMin(r), {rowCheck(r), IDC_ETO_LIMITS_MIN}, kRows[r].unit, &lo, 0.0f) ||
            !readField(dlg, rowMax(r), {rowCheck(r), IDC_ETO_LIMITS_MAX}, kRows[r].unit, &hi, 0.0f)) {
            return false;
        }
        setLimitValue(s.limits, rowValues(r)[0], lo);
        setLimitValue(s.limits, rowValues(r)[1], hi);
    }
    return true;
}

// Ends the dialog with 1 for OK, 2 for Cancel and 3 for Reset, and eto_user_limits_dlg tells these
// apart. OK closes the dialog only after readRows has accepted every active row.
INT_PTR CALLBACK limitsProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        static const eto_texttype kLimitsTexts[] = {
            {0, 24702, "User limits"},
            {IDC_ETO_LIMITS_HEAD, 24703, "LIMITS"},
            {IDC_ETO_LIMITS_MIN, 24704, "Min"},
            {IDC_ETO_LIMITS_MAX, 24706, "Max"},
            {IDC_ETO_LIMITS_RESET, 24720, "&Reset"},
            {IDOK, 2001, "&Ok"},
            {IDCANCEL, 2002, "Cancel"},
        };
        eto_set_texts(dlg, kLimitsTexts, sizeof kLimitsTexts / sizeof kLimitsTexts[0]);
        for (int r = 0; r < 6; ++r) {
            eto_set_text(dlg, rowCheck(r), kRows[r].text, kRows[r].deftext);
            showRow(dlg, r);
        }
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wp);
        for (int r = 0; r < 6; ++r) {
            if (id == rowCheck(r)) {
                dsg_userlimitstype& l = limitsState->limits;
                // The first three rows have one pair of values for both cases, so the bit flips in
                // both words; later rows change only the current case's word. Row 1 has bit 4: a
                // word of 2 becomes 6, and a second click brings it back to 2.
                if (r < 3) {
                    l.uss = static_cast<int16_t>(l.uss ^ kRows[r].bit);
                    l.usw = static_cast<int16_t>(l.usw ^ kRows[r].bit);
                } else {
                    rowWord(l, r) = static_cast<int16_t>(rowWord(l, r) ^ kRows[r].bit);
                }
                bool on = IsDlgButtonChecked(dlg, id) == BST_CHECKED;
                gwdlg_enable(dlg, rowMin(r), on);
                gwdlg_enable(dlg, rowMax(r), on);
                return TRUE;
            }
        }
        if (id == IDOK) {
            if (readRows(dlg)) {
                EndDialog(dlg, 1);
            }
            return TRUE;
        }
        if (id == IDC_ETO_LIMITS_RESET) {
            EndDialog(dlg, 3);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dlg, 2);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// Set by run_on_copy while the dialog runs, and null otherwise.
eto_installationtype* installation = nullptr;

INT_PTR CALLBACK installationProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        static const eto_texttype kInstallationTexts[] = {
            {0, 25002, "Installation"},
            {IDC_ETO_FREEHEIGHT, 25004, "Free installation height"},
            {IDC_ETO_ATTACHED, 25006, "Draw jets as attached on ceiling"},
            {IDC_ETO_ATTACH_LABEL, 25008, "Ceiling attachment length:"},
            {IDOK, 2001, "&Ok"},
            {IDCANCEL, 2002, "Cancel"},
        };
        eto_set_texts(dlg, kInstallationTexts, sizeof kInstallationTexts / sizeof kInstallationTexts[0]);
        CheckDlgButton(dlg, IDC_ETO_FREEHEIGHT, installation->freeheight ? BST_CHECKED : BST_UNCHECKED);
        // The length doubles as the on/off flag. A stored 0 opens with the box unticked, the
        // length field disabled and only the unit label set.
        bool attached = installation->attachlen > 0.5f;
        CheckDlgButton(dlg, IDC_ETO_ATTACHED, attached ? BST_CHECKED : BST_UNCHECKED);
        if (attached) {
            unit_set_edit(dlg, IDC_ETO_ATTACH_LENGTH, IDC_ETO_UNIT, kUnitLength, installation->attachlen);
        } else {
            unit_set_static_label(dlg, IDC_ETO_UNIT, kUnitLength);
        }
        gwdlg_enable(dlg, IDC_ETO_ATTACH_LENGTH, attached);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_ETO_ATTACHED:
            gwdlg_enable(dlg, IDC_ETO_ATTACH_LENGTH, IsDlgButtonChecked(dlg, IDC_ETO_ATTACHED) == BST_CHECKED);
            return TRUE;
        case IDOK: {
            // Stays 0 when the box is unticked, which is how "not attached" is stored. A ticked
            // box asks for at least 100, well above the 0.5 that is tested when the dialog opens
            // again.
            float length = 0.0f;
            if (IsDlgButtonChecked(dlg, IDC_ETO_ATTACHED) == BST_CHECKED &&
                !readField(dlg, IDC_ETO_ATTACH_LENGTH, {IDC_ETO_ATTACH_LABEL}, kUnitLength, &length, 100.0f)) {
                // Neither option has been written yet, so a refused length leaves the copy whole
                // and the dialog open.
                return TRUE;
            }
            installation->freeheight = IsDlgButtonChecked(dlg, IDC_ETO_FREEHEIGHT) == BST_CHECKED ? 1 : 0;
            installation->attachlen = length;
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dlg, 2);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

float* altitude = nullptr;

INT_PTR CALLBACK altitudeProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        static const eto_texttype kAltitudeTexts[] = {
            {0, 25102, "Altitude"},
            {IDC_ETO_ALTITUDE_LABEL, 25104, "Altitude from sea level:"},
            {IDC_ETO_ALTITUDE_NOTE, 25106, "Note: Altitude is only noticed on Air Power calculation."},
            {IDOK, 2001, "&Ok"},
            {IDCANCEL, 2002, "Cancel"},
        };
        eto_set_texts(dlg, kAltitudeTexts, sizeof kAltitudeTexts / sizeof kAltitudeTexts[0]);
        unit_set_edit(dlg, IDC_ETO_ALTITUDE, IDC_ETO_UNIT, kUnitAltitude, *altitude);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: {
            float value = 0.0f;
            // A refused entry keeps the dialog open with the copy unchanged. The accepted range
            // starts at 0.
            if (readField(dlg, IDC_ETO_ALTITUDE, {IDC_ETO_ALTITUDE_LABEL}, kUnitAltitude, &value, 0.0f)) {
                *altitude = value;
                EndDialog(dlg, 1);
            }
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dlg, 2);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// Runs a dialog on a copy of the value that its procedure reaches through
// slot; OK (1) copies it back and gives 0, anything else -1.
template <typename T>
int run_on_copy(HWND parent, int resource, DLGPROC proc, T*& slot, T* value)
{
    if (!value) {
        return -1;
    }
    // A local is enough here, because the modal call returns only once the dialog has ended. On
    // Cancel the edits simply vanish with it.
    T copy = *value;
    slot = &copy;
    INT_PTR rc = gwdlg_modalw(parent, resource, proc);
    // Cleared before the result is examined, so neither return path leaves the pointer aimed at a
    // dead local.
    slot = nullptr;
    if (rc != 1) {
        return -1;
    }
    *value = copy;
    return 0;
}

} // namespace eto_dialogs_detail

void eto_set_texts(HWND dlg, const eto_texttype* texts, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        eto_set_text(dlg, texts[i].id, texts[i].number, texts[i].deftext);
    }
}

void eto_set_text(HWND dlg, int id, int32_t number, const char* deftext)
{
    wchar_t text[201];
    qlg_copy_wsz_def(text, number, sizeof text, deftext);
    if (id == 0) {
        SetWindowTextW(dlg, text);
    } else {
        SetDlgItemTextW(dlg, id, text);
    }
}

// Follows the same pattern as run_on_copy, but the procedure also needs the mask beside the copy,
// and there is a third result, Reset, to handle.
int eto_user_limits_dlg(HWND parent, dsg_userlimitstype* limits)
{
    if (!limits) {
        return -1;
    }
    eto_dialogs_detail::LimitsState state{*limits, dsg_user_limit_mask()};
    eto_dialogs_detail::limitsState = &state;
    INT_PTR rc = gwdlg_modalw(parent, IDD_ETO_USERLIMITS, eto_dialogs_detail::limitsProc);
    eto_dialogs_detail::limitsState = nullptr;
    if (rc == 1) {
        *limits = state.limits;
        return 0;
    }
    // Reset ignores whatever was edited in the copy and zeroes the caller's record directly. That
    // clears the bits in both words as well as the values, so no row is left switched on.
    if (rc == 3) {
        memset(limits, 0, sizeof *limits);
        return 0;
    }
    return -1;
}

int eto_installation_dlg(HWND parent, eto_installationtype* options)
{
    return eto_dialogs_detail::run_on_copy(parent, IDD_ETO_INSTALLATION, eto_dialogs_detail::installationProc,
                                           eto_dialogs_detail::installation, options);
}

int eto_altitude_dlg(HWND parent, float* altitude)
{
    // The qualified name is the namespace's pointer that altitudeProc reads; the plain one is the
    // caller's parameter, which hides it here.
    return eto_dialogs_detail::run_on_copy(parent, IDD_ETO_ALTITUDE, eto_dialogs_detail::altitudeProc,
                                           eto_dialogs_detail::altitude, altitude);
}
