// The MagiCAD export dialogs. They work on module-wide copies of the
// insertion's data, flags, system lists and message.
#include "dialogs/magi_dialogs.h"

#include <cstring>
#include <cwchar>

#include "dialogs/magi_dialog_ids.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"
#include "link/magi_link.h"
#include "messages/qa_msgwnd.h"
#include "units/qa_units.h"

namespace magi_dialogs_detail {

enum {
    kUnitPressureKpa = 11,
    kUnitAirflow = 12,
    kUnitLength = 18,
    kUnitPower = 22,
    kMessageSeconds = 15,
    kTitleText = 24002,
};

// Which parts of the dialog are shown, set by the choice.
struct Shown {
    // The fields follow the resource alone. Whether a shown field is also filled or enabled
    // depends on the flags of the product.
    bool supplysystem, exhaustsystem, capturesystem, watersystems;
    bool collar, coil, placement, devicetype, hood, waterdp, designcase;
};

// The state of one dialog run. The data is a working copy that handlers change freely; it reaches
// the caller only after OK. The busy flag keeps commands raised during initialisation or another
// command from being handled.
struct DialogState {
    int resource = 0;
    magidrop_flags flags{};
    magidrop_data data{};
    gwarray ductwork{};
    gwarray water{};
    wchar_t message[MAGIDROP_MESSAGE_MAX + 1] = L"";
    Shown shown{};
    bool busy = false;
};
// There is a single instance, reset by magidrop_dialog, so a second export dialog must not be
// started while one is open.
DialogState dialogState;

struct ItemText {
    int item;
    int32_t number;
};

// Item texts of all dialogs, then those that differ by dialog.
const ItemText kCommonTexts[] = {
    {IDOK, 2001}, {IDCANCEL, 2002}, {IDC_MD_GENERAL, 24004}, {IDC_MD_USERCODE_LABEL, 24020},
    {IDC_MD_PRODVAR_LABEL, 24022}, {IDC_MD_NATIONAL_LABEL, 24024}, {IDC_MD_INSTALLATION, 24006},
    {IDC_MD_DESIGNCASE, 24011}, {IDC_MD_CASEMIN, 24054}, {IDC_MD_CASENORMAL, 24056}, {IDC_MD_CASEBOOST, 24058},
};
// Shared controls get their meaning from these tables: the label of the second field differs
// between this dialog and the hood.
const ItemText kMixingTexts[] = {
    {IDC_MD_AIRFLOW_LABEL, 24026}, {IDC_MD_SECOND_LABEL, 24028}, {IDC_MD_PLACEMENT, 24008},
    {IDC_MD_CEILING, 24032}, {IDC_MD_WALL, 24034}, {IDC_MD_FLOOR, 24036}, {IDC_MD_SILL, 24038},
};
const ItemText kOldBeamTexts[] = {
    {IDC_MD_AIRFLOW_LABEL, 24026}, {IDC_MD_COIL_LABEL, 24030}, {IDC_MD_GROUP1, 24010},
    {IDC_MD_AIRDEVICE, 24040}, {IDC_MD_COOLDEVICE, 24042}, {IDC_MD_HEATDEVICE, 24044},
};
const ItemText kHoodTexts[] = {
    {IDC_MD_AIRFLOW_LABEL, 24046}, {IDC_MD_SECOND_LABEL, 24048}, {IDC_MD_COIL_LABEL, 24050},
    {IDC_MD_GROUP1, 24012}, {IDC_MD_GROUP2, 24014}, {IDC_MD_GROUP3, 24016},
};
const ItemText kBeamTexts[] = {
    {IDC_MD_AIRFLOW_LABEL, 24026}, {IDC_MD_COIL_LABEL, 24030}, {IDC_MD_HEATCOIL_LABEL, 24030},
    {IDC_MD_PLACEMENT, 24052}, {IDC_MD_HEATDP_LABEL, 24052}, {IDC_MD_GROUP1, 24012},
    {IDC_MD_GROUP2, 24018}, {IDC_MD_GROUP3, 24019},
};

// The check for the control lets one table serve dialogs that lack some of its items; those
// entries are skipped.
template <size_t N>
void setTexts(HWND dlg, const ItemText (&texts)[N])
{
    for (const ItemText& t : texts) {
        if (GetDlgItem(dlg, t.item)) {
            qlg_setdlgitemname_wsz(dlg, t.item, t.number);
        }
    }
}

bool hasControlChar(const char* text)
{
    // Read as unsigned bytes, because with a signed char a letter such as 0xE4 would be negative,
    // count as below 0x20 and be refused.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x20 || *p == 0x7F) {
            return true;
        }
    }
    return false;
}

// Resources without a case of their own get the collar and placement fields. The collar length
// then occupies the second field, which holds the supply airflow in the hood dialog.
Shown shownFor(int resource)
{
    Shown s{};
    switch (resource) {
    case IDD_MAGI_HOOD:
        s.supplysystem = s.exhaustsystem = s.capturesystem = s.hood = true;
        break;
    case IDD_MAGI_BEAM:
    case IDD_MAGI_ZUNT:
        s.supplysystem = s.watersystems = s.coil = s.waterdp = true;
        // The two beam dialogs share everything but the choice of design case.
        s.designcase = resource == IDD_MAGI_ZUNT;
        break;
    case IDD_MAGI_OLDBEAM:
        s.devicetype = s.coil = true;
        break;
    default:
        s.collar = s.placement = true;
        break;
    }
    return s;
}

void setDash(HWND dlg, int item)
{
    gwdlg_set_text(dlg, item, "-");
}

// Writes the airflow of the current design case and sets which fields can be edited; a device
// without an air connection shows dashes. It runs again whenever the design case changes.
void showAirflows(HWND dlg)
{
    const magidrop_flags& f = dialogState.flags;
    const magidrop_data& d = dialogState.data;
    if (f.airconnection) {
        unit_set_edit(dlg, IDC_MD_AIRFLOW, IDC_MD_AIRFLOW_UNIT, kUnitAirflow, d.airflow[d.designcase]);
        if (f.supply) {
            unit_set_edit(dlg, IDC_MD_SECOND, IDC_MD_SECOND_UNIT, kUnitAirflow, d.hoodsupply);
        }
    } else {
        setDash(dlg, IDC_MD_AIRFLOW);
        if (f.supply) {
            setDash(dlg, IDC_MD_SECOND);
        }
    }
    gwdlg_enable(dlg, IDC_MD_AIRFLOW, f.exhaust && !f.fixedairflow);
    // In the collar dialog the second field is the collar length, and initDialog decides whether
    // it can be edited. The supply branches above cannot overwrite it, as a set supply flag leads
    // to the hood dialog.
    if (!dialogState.shown.collar) {
        gwdlg_enable(dlg, IDC_MD_SECOND, f.supply && !f.fixedairflow);
    }
}

// A cooling beam shows cooling and heating side by side for the chosen design case. Any other
// device has one field, holding the heating of the normal case for a heating device and the
// cooling otherwise.
void showCapacities(HWND dlg)
{
    const magidrop_flags& f = dialogState.flags;
    const magidrop_data& d = dialogState.data;
    if (!dialogState.shown.coil) {
        return;
    }
    if (d.devicetype != MAGIDROP_COOLING_BEAM) {
        const float value = d.devicetype == MAGIDROP_HEATING_DEVICE ? d.heating[MAGIDROP_CASE_NORMAL]
                                                                     : d.cooling[MAGIDROP_CASE_NORMAL];
        unit_set_edit(dlg, IDC_MD_COIL, IDC_MD_COIL_UNIT, kUnitPower, value);
    } else {
        if (f.cooling) {
            unit_set_edit(dlg, IDC_MD_COIL, IDC_MD_COIL_UNIT, kUnitPower, d.cooling[d.designcase]);
        } else {
            setDash(dlg, IDC_MD_COIL);
        }
        if (f.heating) {
            unit_set_edit(dlg, IDC_MD_HEATCOIL, IDC_MD_HEATCOIL_UNIT, kUnitPower, d.heating[d.designcase]);
        } else {
            setDash(dlg, IDC_MD_HEATCOIL);
        }
    }
    // Capacities are for reading only. OK checks the stored values and does not read these fields
    // back.
    gwdlg_enable(dlg, IDC_MD_COIL, 0);
    gwdlg_enable(dlg, IDC_MD_HEATCOIL, 0);
}

// A missing water circuit is shown as a dash rather than 0, which would look like a real pressure
// drop. Both fields stay disabled.
void showPressureDrops(HWND dlg)
{
    const magidrop_flags& f = dialogState.flags;
    const magidrop_data& d = dialogState.data;
    if (f.cooling) {
        unit_set_edit(dlg, IDC_MD_COOLDP, IDC_MD_COOLDP_UNIT, kUnitPressureKpa, d.coolingdp);
    } else {
        setDash(dlg, IDC_MD_COOLDP);
    }
    if (f.heating) {
        unit_set_edit(dlg, IDC_MD_HEATDP, IDC_MD_HEATDP_UNIT, kUnitPressureKpa, d.heatingdp);
    } else {
        setDash(dlg, IDC_MD_HEATDP);
    }
    gwdlg_enable(dlg, IDC_MD_COOLDP, 0);
    gwdlg_enable(dlg, IDC_MD_HEATDP, 0);
}

void addSystem(HWND dlg, int combo, const magi_systemitem& item)
{
    // The index returned is where the entry really landed, so the id is attached to the right line
    // even in a sorted combo. selectedSystem reads this id back.
    const LRESULT index = SendDlgItemMessageA(dlg, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.name));
    if (index >= 0) {
        SendDlgItemMessageA(dlg, combo, CB_SETITEMDATA, static_cast<WPARAM>(index), item.id);
    }
}

// Selects the first entry (or the first of the kind, when one is given) and
// disables an empty combo.
void finishCombo(HWND dlg, int combo, int32_t kind, const gwarray* list)
{
    const int count = gwcb_count(dlg, combo);
    if (count <= 0) {
        gwdlg_enable(dlg, combo, 0);
        return;
    }
    int chosen = 0;
    if (kind >= 0 && list) {
        // The index in the list is used as the index in the combo. This is right only when the
        // combo shows every item of the list in the list's order; without a match the first entry
        // is chosen.
        for (int32_t i = 0; i < list->count && i < count; ++i) {
            magi_systemitem item{};
            if (gwarray_get(list, i, &item) == 0 && item.type == kind) {
                chosen = i;
                break;
            }
        }
    }
    gwcb_set_sel(dlg, combo, chosen);
}

void fillSystems(HWND dlg)
{
    const magidrop_flags& f = dialogState.flags;
    const Shown& s = dialogState.shown;
    // A cooling beam gets its supply systems even when the supply flag is not set;
    // readSystemsAndAirflows uses the same condition when it reads the choice.
    const bool supplyCombo = f.supply || dialogState.data.devicetype == MAGIDROP_COOLING_BEAM;
    if (f.airconnection && (s.supplysystem || s.exhaustsystem || s.capturesystem)) {
        for (int32_t i = 0; i < dialogState.ductwork.count; ++i) {
            magi_systemitem item{};
            if (gwarray_get(&dialogState.ductwork, i, &item) != 0) {
                continue;
            }
            // One supply system can go into two combos, because capture air is also chosen among
            // the supply systems.
            if (item.type == MAGI_SYSTEM_SUPPLY) {
                if (s.supplysystem && supplyCombo) {
                    addSystem(dlg, IDC_MD_SUPPLYSYS, item);
                }
                if (s.capturesystem && f.capture) {
                    addSystem(dlg, IDC_MD_CAPTURESYS, item);
                }
            } else if (item.type == MAGI_SYSTEM_EXTRACT && s.exhaustsystem) {
                addSystem(dlg, IDC_MD_EXTRACTSYS, item);
            }
        }
    }
    finishCombo(dlg, IDC_MD_SUPPLYSYS, -1, nullptr);
    finishCombo(dlg, IDC_MD_EXTRACTSYS, -1, nullptr);
    finishCombo(dlg, IDC_MD_CAPTURESYS, -1, nullptr);
    if (!s.watersystems) {
        return;
    }
    // Every water system is offered for cooling as well as heating. Its kind only decides which
    // entry is selected at first.
    for (int32_t i = 0; i < dialogState.water.count; ++i) {
        magi_systemitem item{};
        if (gwarray_get(&dialogState.water, i, &item) != 0) {
            continue;
        }
        if (f.cooling) {
            addSystem(dlg, IDC_MD_COOLSYS, item);
        }
        if (f.heating) {
            addSystem(dlg, IDC_MD_HEATSYS, item);
        }
    }
    finishCombo(dlg, IDC_MD_COOLSYS, MAGI_SYSTEM_COOLING, &dialogState.water);
    finishCombo(dlg, IDC_MD_HEATSYS, MAGI_SYSTEM_HEATING, &dialogState.water);
}

// Enables the positions the product allows and preselects one in the order ceiling, wall, floor.
// The value is set even when no placement is shown, and it replaces what the caller passed in.
void initInstallation(HWND dlg)
{
    const magidrop_flags& f = dialogState.flags;
    gwdlg_enable(dlg, IDC_MD_CEILING, f.ceiling);
    gwdlg_enable(dlg, IDC_MD_WALL, f.wall);
    gwdlg_enable(dlg, IDC_MD_FLOOR, f.floor);
    gwdlg_enable(dlg, IDC_MD_SILL, f.sill);
    int16_t& installation = dialogState.data.installation;
    installation = f.ceiling ? MAGIDROP_CEILING : f.wall ? MAGIDROP_WALL : f.floor ? MAGIDROP_FLOOR : MAGIDROP_CEILING;
    if (dialogState.shown.placement) {
        // Installation values run in steps of ten in button order: the button after the ceiling is
        // 10 and the next 20. onCommand uses the reverse calculation.
        CheckRadioButton(dlg, IDC_MD_CEILING, IDC_MD_SILL, IDC_MD_CEILING + installation / 10);
    }
}

void initDeviceType(HWND dlg)
{
    const magidrop_flags& f = dialogState.flags;
    int16_t& type = dialogState.data.devicetype;
    // Without type buttons the user cannot correct the type, so anything but a cooling beam or
    // another component becomes an air device.
    if (!dialogState.shown.devicetype) {
        if (type != MAGIDROP_COOLING_BEAM && type != MAGIDROP_OTHER_COMPONENT) {
            type = MAGIDROP_AIR_DEVICE;
        }
        return;
    }
    // A passive product can only be a cooling device, so the type is forced and the other two
    // buttons are disabled.
    if (f.passive) {
        type = MAGIDROP_COOLING_DEVICE;
        gwdlg_enable(dlg, IDC_MD_AIRDEVICE, 0);
        gwdlg_enable(dlg, IDC_MD_HEATDEVICE, 0);
    } else {
        gwdlg_enable(dlg, IDC_MD_COOLDEVICE, f.cooling);
        gwdlg_enable(dlg, IDC_MD_HEATDEVICE, f.heating);
        // A type passed in may need water the product does not have, or lie outside the three
        // buttons; both cases fall back to the air device.
        if ((type == MAGIDROP_COOLING_DEVICE && !f.cooling) || (type == MAGIDROP_HEATING_DEVICE && !f.heating) ||
            type < MAGIDROP_AIR_DEVICE || type > MAGIDROP_HEATING_DEVICE) {
            type = MAGIDROP_AIR_DEVICE;
        }
    }
    // The type is used as an offset from the first button, so button ids and type values must stay
    // in the same order and without gaps.
    CheckRadioButton(dlg, IDC_MD_AIRDEVICE, IDC_MD_HEATDEVICE, IDC_MD_AIRDEVICE + type);
}

// The message window belongs to the dialog and stands at its top right
// corner, so that both can be read.
void placeMessage(HWND dlg)
{
    if (!dialogState.message[0]) {
        return;
    }
    HWND box = qa_modeless_timedmsgbox(dlg, dialogState.message, kMessageSeconds, 0);
    RECT owner{};
    // The box can be missing, and then there is nothing to move. The flags keep its size, so the
    // two zeros are ignored, and keep the focus in the dialog.
    if (box && GetWindowRect(dlg, &owner)) {
        SetWindowPos(box, nullptr, owner.right, owner.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Fills the dialog from the working copy. The order matters: the design case is brought into range
// before it is used as an array index, and the device type is settled before the capacities and
// systems that depend on it.
void initDialog(HWND dlg)
{
    DialogState& st = dialogState;
    magidrop_data& d = st.data;
    qlg_setdlgname_wsz(dlg, kTitleText);
    setTexts(dlg, kCommonTexts);
    switch (st.resource) {
    case IDD_MAGI_HOOD: setTexts(dlg, kHoodTexts); break;
    case IDD_MAGI_BEAM:
    case IDD_MAGI_ZUNT: setTexts(dlg, kBeamTexts); break;
    case IDD_MAGI_OLDBEAM: setTexts(dlg, kOldBeamTexts); break;
    default: setTexts(dlg, kMixingTexts); break;
    }
    // The limit leaves room for the terminating zero in the record's field.
    gwdlg_set_text_limit(dlg, IDC_MD_USERCODE, d.usercode, MAGIDROP_USERCODE_SIZE - 1);
    gwdlg_set_text_limit(dlg, IDC_MD_PRODVAR, d.productvar, MAGIDROP_TEXT_SIZE - 1);
    gwdlg_set_text_limit(dlg, IDC_MD_NATIONAL, d.nationalcode, MAGIDROP_TEXT_SIZE - 1);
    if (d.designcase < MAGIDROP_CASE_MIN || d.designcase > MAGIDROP_CASE_BOOST) {
        d.designcase = MAGIDROP_CASE_NORMAL;
    }
    initInstallation(dlg);
    initDeviceType(dlg);
    if (st.shown.designcase) {
        CheckRadioButton(dlg, IDC_MD_CASEMIN, IDC_MD_CASEBOOST, IDC_MD_CASEMIN + d.designcase);
    }
    showAirflows(dlg);
    showCapacities(dlg);
    if (st.shown.waterdp) {
        showPressureDrops(dlg);
    }
    if (st.shown.collar) {
        unit_set_edit(dlg, IDC_MD_SECOND, IDC_MD_SECOND_UNIT, kUnitLength, d.collarlength);
        // The collar can be edited only when its limits lie at least 0.5 apart: 50 to 50.4 leaves
        // nothing to choose and disables the field.
        gwdlg_enable(dlg, IDC_MD_SECOND, st.flags.collarmax - st.flags.collarmin >= 0.5f);
    }
    fillSystems(dlg);
    if (st.shown.hood) {
        // The hood dialog shows no coil, so the coil's unit and label items serve the installation
        // height here and in onOk.
        unit_set_edit(dlg, IDC_MD_HEIGHT, IDC_MD_COIL_UNIT, kUnitLength, d.installheight);
    }
    // The dialog is centred first, because the message window takes its place from the dialog's
    // final position.
    gwwnd_center(dlg);
    placeMessage(dlg);
}

// Returns the id that addSystem attached to the chosen entry, or 0 when nothing is selected, as in
// an empty combo. readSystemsAndAirflows uses the same 0 for a system that does not apply.
int32_t selectedSystem(HWND dlg, int combo)
{
    const LRESULT index = SendDlgItemMessageA(dlg, combo, CB_GETCURSEL, 0, 0);
    if (index < 0) {
        return 0;
    }
    return static_cast<int32_t>(SendDlgItemMessageA(dlg, combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// Reads a typed text; a control character keeps the dialog open with the
// focus on the field, since the texts go into command lines and XML.
bool readText(HWND dlg, int item, char* out, int size)
{
    // The size must not exceed MAGIDROP_TEXT_SIZE, since it limits the reading into this buffer as
    // well as the copy out of it. A refused text leaves the output unchanged.
    char text[MAGIDROP_TEXT_SIZE] = "";
    gwdlg_get_text(dlg, item, text, size);
    if (hasControlChar(text)) {
        gwdlg_set_focus(dlg, item);
        return false;
    }
    std::memcpy(out, text, static_cast<size_t>(size));
    return true;
}

bool checkCapacities(HWND dlg)
{
    const magidrop_flags& f = dialogState.flags;
    const magidrop_data& d = dialogState.data;
    const bool beam = d.devicetype == MAGIDROP_COOLING_BEAM;
    if ((d.devicetype == MAGIDROP_COOLING_DEVICE || (beam && f.cooling)) && d.cooling[d.designcase] < 0.05f) {
        qlg_okmsg(dlg, 24116, "Cooling coil capacity must be defined in design mode!");
        return false;
    }
    if ((d.devicetype == MAGIDROP_HEATING_DEVICE || (beam && f.heating)) && d.heating[d.designcase] < 0.05f) {
        qlg_okmsg(dlg, 24118, "Heating coil capacity must be defined in design mode!");
        return false;
    }
    return true;
}

// A length or airflow read within its limits; a refusal names the field
// by its label.
bool readUnit(HWND dlg, int id, int label, int property, float* out, float lowest, float highest)
{
    // The label is read from the dialog, so a refusal names the field in the language on screen.
    char name[100] = "";
    gwdlg_get_text(dlg, label, name, sizeof name);
    return unit_get_edit_named(dlg, id, name, property, out, lowest, highest) == 0;
}

// Reads the system choices, and the airflows where they can be edited, into the working copy. A
// refused airflow ends the function and leaves the dialog open.
bool readSystemsAndAirflows(HWND dlg)
{
    const magidrop_flags& f = dialogState.flags;
    const Shown& s = dialogState.shown;
    magidrop_data& d = dialogState.data;
    // All ids are cleared first, so a system that does not apply to the product goes out as 0
    // instead of the id the caller passed in.
    d.supplysystem = d.extractsystem = d.capturesystem = d.coolingsystem = d.heatingsystem = 0;
    if (f.exhaust && s.exhaustsystem && f.airconnection) {
        // A fixed airflow is kept as passed in; its field is disabled and is not read.
        if (!f.fixedairflow && !readUnit(dlg, IDC_MD_AIRFLOW, IDC_MD_AIRFLOW_LABEL, kUnitAirflow,
                                         &d.airflow[d.designcase], f.exhaustmin, f.exhaustmax)) {
            return false;
        }
        d.extractsystem = selectedSystem(dlg, IDC_MD_EXTRACTSYS);
    }
    if ((f.supply || d.devicetype == MAGIDROP_COOLING_BEAM) && s.supplysystem && f.airconnection) {
        // The supply flag is tested again because a cooling beam may enter this branch without it;
        // it then has a supply system but no second airflow to read.
        if (f.supply && !f.fixedairflow &&
            !readUnit(dlg, IDC_MD_SECOND, IDC_MD_SECOND_LABEL, kUnitAirflow, &d.hoodsupply, f.supplymin, f.supplymax)) {
            return false;
        }
        d.supplysystem = selectedSystem(dlg, IDC_MD_SUPPLYSYS);
    }
    // No test of the shown parts is needed, because a set capture flag always leads to the hood
    // dialog. Without an air connection the combo is empty and gives 0.
    if (f.capture) {
        d.capturesystem = selectedSystem(dlg, IDC_MD_CAPTURESYS);
    }
    if (f.cooling && s.watersystems) {
        d.coolingsystem = selectedSystem(dlg, IDC_MD_COOLSYS);
    }
    if (f.heating && s.watersystems) {
        d.heatingsystem = selectedSystem(dlg, IDC_MD_HEATSYS);
    }
    return true;
}

// Stores the fields step by step and closes the dialog only when all of them are accepted. Values
// stored before a refusal stay in the working copy and are read again at the next OK.
void onOk(HWND dlg)
{
    DialogState& st = dialogState;
    magidrop_data& d = st.data;
    char usercode[MAGIDROP_USERCODE_SIZE] = "";
    gwdlg_get_text(dlg, IDC_MD_USERCODE, usercode, sizeof usercode);
    // The user code is the one text that must not be empty.
    if (!usercode[0]) {
        gwdlg_set_focus(dlg, IDC_MD_USERCODE);
        return;
    }
    if (!readText(dlg, IDC_MD_USERCODE, d.usercode, sizeof d.usercode) ||
        !readText(dlg, IDC_MD_PRODVAR, d.productvar, sizeof d.productvar) ||
        !readText(dlg, IDC_MD_NATIONAL, d.nationalcode, sizeof d.nationalcode)) {
        return;
    }
    // The device id has no field; one with a control character is refused
    // as the typed texts are, the focus staying where it is.
    if (hasControlChar(d.deviceid)) {
        return;
    }
    if (st.shown.collar && !readUnit(dlg, IDC_MD_SECOND, IDC_MD_SECOND_LABEL, kUnitLength, &d.collarlength,
                                     st.flags.collarmin, st.flags.collarmax)) {
        return;
    }
    if (!checkCapacities(dlg) || !readSystemsAndAirflows(dlg)) {
        return;
    }
    // The wide limits accept practically any height, negative ones included; what is still refused
    // is an entry that is not a usable number.
    if (st.shown.hood && !readUnit(dlg, IDC_MD_HEIGHT, IDC_MD_COIL_LABEL, kUnitLength, &d.installheight, -1000000.0f,
                                   1000000.0f)) {
        return;
    }
    EndDialog(dlg, IDOK);
}

// Groups of radio buttons are recognised by their id range, so the ids of a group must stay
// consecutive and in the order of the values stored.
void onCommand(HWND dlg, int id)
{
    magidrop_data& d = dialogState.data;
    if (id >= IDC_MD_CEILING && id <= IDC_MD_SILL) {
        d.installation = static_cast<int16_t>((id - IDC_MD_CEILING) * 10);
    } else if (id >= IDC_MD_AIRDEVICE && id <= IDC_MD_HEATDEVICE) {
        d.devicetype = static_cast<int16_t>(id - IDC_MD_AIRDEVICE);
        // The type decides which capacity the single field shows.
        showCapacities(dlg);
    } else if (id >= IDC_MD_CASEMIN && id <= IDC_MD_CASEBOOST) {
        d.designcase = static_cast<int16_t>(id - IDC_MD_CASEMIN);
        // Airflows and capacities are stored per design case, so both are written again for the
        // new one.
        showAirflows(dlg);
        showCapacities(dlg);
    } else if (id == IDOK) {
        onOk(dlg);
    } else if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
    }
}

INT_PTR CALLBACK exportProc(HWND dlg, UINT message, WPARAM wparam, LPARAM)
{
    DialogState& st = dialogState;
    switch (message) {
    case WM_INITDIALOG:
        // Filling and checking controls can send commands back to the dialog while it is still
        // being set up. With busy set they are dropped and cannot change the half-prepared data.
        st.busy = true;
        initDialog(dlg);
        st.busy = false;
        return TRUE;
    case WM_COMMAND:
        // Handling a command may open a message box, which runs its own message loop; commands
        // arriving meanwhile are ignored.
        if (!st.busy) {
            st.busy = true;
            onCommand(dlg, LOWORD(wparam));
            st.busy = false;
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// Carries the choice between design_case_dialog and its procedure. It must be a valid case before
// the dialog opens, as the procedure adds it to a button id.
int16_t designCaseChoice = MAGIDROP_CASE_NORMAL;

INT_PTR CALLBACK designCaseProc(HWND dlg, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        qlg_setdlgname_wsz(dlg, kTitleText);
        setTexts(dlg, kCommonTexts);
        CheckRadioButton(dlg, IDC_MD_CASEMIN, IDC_MD_CASEBOOST, IDC_MD_CASEMIN + designCaseChoice);
        gwwnd_center(dlg);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        if (id >= IDC_MD_CASEMIN && id <= IDC_MD_CASEBOOST) {
            // The choice changes at once, but on Cancel design_case_dialog does not copy it to the
            // caller's data.
            designCaseChoice = static_cast<int16_t>(id - IDC_MD_CASEMIN);
        } else if (id == IDOK || id == IDCANCEL) {
            EndDialog(dlg, id);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace magi_dialogs_detail

// Chooses the dialog by the first rule that fits, so the order is the priority: hood, then cooling
// beam, then the older beam dialog, then the mixing dialog for all else and for null arguments.
int magidrop_dialog_id(const magidrop_flags* flags, const magidrop_data* data)
{
    if (!flags || !data) {
        return IDD_MAGI_MIXING;
    }
    // Any of these four flags is enough, even for a product that is also marked as a beam.
    if (flags->exhaust || flags->supply || flags->capture || flags->fixedairflow) {
        return IDD_MAGI_HOOD;
    }
    // A panel counts as a beam only together with the cooling beam type; with another type it ends
    // in the mixing dialog.
    const bool beamlike = flags->beam || flags->passive || flags->panel;
    if (beamlike && data->devicetype == MAGIDROP_COOLING_BEAM) {
        return flags->zunt ? IDD_MAGI_ZUNT : IDD_MAGI_BEAM;
    }
    if (flags->beam || flags->passive) {
        return IDD_MAGI_OLDBEAM;
    }
    return IDD_MAGI_MIXING;
}

// Runs the export dialog on a copy of the caller's data. True means OK, with the data updated; on
// Cancel, on a failed dialog or with null flags or data it returns false and the caller's data
// stays as it was. The lists and the message may be null.
bool magidrop_dialog(HWND owner, const magidrop_flags* flags, magidrop_data* data, const gwarray* ductwork,
                     const gwarray* water, const wchar_t* message)
{
    using magi_dialogs_detail::dialogState;
    if (!flags || !data) {
        return false;
    }
    // Starts from a clean state, so neither the message nor the busy flag of an earlier run
    // remains.
    dialogState = magi_dialogs_detail::DialogState{};
    dialogState.flags = *flags;
    dialogState.data = *data;
    gwarray_init(&dialogState.ductwork, sizeof(magi_systemitem));
    gwarray_init(&dialogState.water, sizeof(magi_systemitem));
    // The lists are copied into arrays owned by the state, which are released below as soon as the
    // dialog has ended, whatever its result.
    if (ductwork) {
        gwarray_append_array(&dialogState.ductwork, ductwork);
    }
    if (water) {
        gwarray_append_array(&dialogState.water, water);
    }
    if (message) {
        // The buffer is one character longer than this limit and was zeroed above, so a message
        // that is cut off still ends with a zero.
        std::wcsncpy(dialogState.message, message, MAGIDROP_MESSAGE_MAX);
    }
    dialogState.resource = magidrop_dialog_id(flags, data);
    // The shown parts must be known before the dialog starts, because initDialog reads them while
    // it fills the controls.
    dialogState.shown = magi_dialogs_detail::shownFor(dialogState.resource);
    const INT_PTR rc = gwdlg_modalw(owner, dialogState.resource, magi_dialogs_detail::exportProc);
    gwarray_release(&dialogState.ductwork);
    gwarray_release(&dialogState.water);
    if (rc != IDOK) {
        return false;
    }
    *data = dialogState.data;
    return true;
}

// Asks only for the design case. The caller's data changes on OK alone, and a null pointer returns
// false without opening anything.
bool design_case_dialog(HWND owner, magidrop_data* data)
{
    using magi_dialogs_detail::designCaseChoice;
    if (!data) {
        return false;
    }
    // A case out of range would check a button that does not belong to the group, so the normal
    // case is preselected instead.
    const bool known = data->designcase >= MAGIDROP_CASE_MIN && data->designcase <= MAGIDROP_CASE_BOOST;
    designCaseChoice = known ? data->designcase : static_cast<int16_t>(MAGIDROP_CASE_NORMAL);
    if (gwdlg_modalw(owner, IDD_MAGI_DESIGNCASE, magi_dialogs_detail::designCaseProc) != IDOK) {
        return false;
    }
    data->designcase = designCaseChoice;
    return true;
}
