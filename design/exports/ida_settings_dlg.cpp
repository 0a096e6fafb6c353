// The IDA settings dialog (550): three chamber pressures, three room
// temperatures, the water mass flow and the case, in the active units.
#include "exports/ida_export.h"

#include "exports/exports_ids.h"
#include "gwdlg.h"
#include "hoods/hood_dlgshared.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace ida_settings_detail {

// Unit quantities of the fields.
enum { kPressure = 10, kTemperature = 20, kMassFlow = 13 };

// Index i means the same point in the field, unit and label arrays, and in dp or troom of the
// settings.
const int kDpIds[3] = {IDC_IDA_DP1, IDC_IDA_DP2, IDC_IDA_DP3};
const int kDpUnits[3] = {IDC_IDA_DP1_UNIT, IDC_IDA_DP2_UNIT, IDC_IDA_DP3_UNIT};
const int kTIds[3] = {IDC_IDA_T1, IDC_IDA_T2, IDC_IDA_T3};
const int kTUnits[3] = {IDC_IDA_T1_UNIT, IDC_IDA_T2_UNIT, IDC_IDA_T3_UNIT};
const int kDpLabels[3] = {IDC_IDA_DP1_LABEL, IDC_IDA_DP2_LABEL, IDC_IDA_DP3_LABEL};
const int kTLabels[3] = {IDC_IDA_T1_LABEL, IDC_IDA_T2_LABEL, IDC_IDA_T3_LABEL};

// Points to the copy made in ida_settings_dialog, so the handlers may write to it before OK.
ida_settingstype* current = nullptr;
bool busy = false;

void texts(HWND dlg)
{
    wchar_t caption[QLG_TITLE_SIZE];
    SetWindowTextW(dlg, qlg_copy_wsz_def(caption, 22040, sizeof caption, "IDA export settings"));
    static const struct {
        int id;
        int32_t number;
        const char* text;
    } kTexts[] = {
        {IDC_IDA_POINTS_GROUP, 22042, "QV - CHAMBER PRESSURE CALCULATION POINTS"},
        {IDC_IDA_ROOMT_GROUP, 22044, "ROOM TEMPERATURE CALCULATION POINTS"},
        {IDC_IDA_WATER_GROUP, 22046, "WATER FLOW RATE POINT"},
        {IDC_IDA_CASE_GROUP, 22048, "CALCULATION CASE"},
        {IDC_IDA_COOLING, 22050, "Cooling"},
        {IDC_IDA_HEATING, 22052, "Heating"},
        {IDOK, 2001, "OK"},
        {IDCANCEL, 2002, "Cancel"},
    };
    // Each entry carries its own English text beside the number, as the default for the lookup.
    for (const auto& t : kTexts)
        qlg_setdlgitemname_wsz_def(dlg, t.id, t.number, t.text);
}

void init(HWND dlg)
{
    ida_settingstype& s = *current;
    texts(dlg);
    for (int i = 0; i < 3; ++i) {
        // With a fixed airflow the pressures play no part: the fields are emptied and disabled,
        // and ok skips them, as an empty field could not pass the range.
        if (s.fixed_airflow) {
            SetDlgItemTextW(dlg, kDpIds[i], L"");
            EnableWindow(GetDlgItem(dlg, kDpIds[i]), FALSE);
        } else {
            unit_set_edit(dlg, kDpIds[i], kDpUnits[i], kPressure, s.dp[i]);
        }
        unit_set_edit(dlg, kTIds[i], kTUnits[i], kTemperature, s.troom[i]);
    }
    unit_set_edit(dlg, IDC_IDA_QMW, IDC_IDA_QMW_UNIT, kMassFlow, s.qmw);
    EnableWindow(GetDlgItem(dlg, IDC_IDA_HEATING), s.heating_allowed ? TRUE : FALSE);
    // A heating choice may be left from an earlier product. It is taken back before the radio
    // buttons are set, so the disabled button is never the checked one.
    if (!s.heating_allowed)
        s.opcase = 0;
    CheckRadioButton(dlg, IDC_IDA_COOLING, IDC_IDA_HEATING, s.opcase == 1 ? IDC_IDA_HEATING : IDC_IDA_COOLING);
    gwwnd_center(dlg);
}

// A field read within its range; a refusal names it by its label.
bool read(HWND dlg, int id, int label, int property, float* out, float lowest, float highest)
{
    char name[40] = "";
    gwdlg_get_text(dlg, label, name, sizeof name);
    return unit_get_edit_named(dlg, id, name, property, out, lowest, highest) == 0;
}

// Reads every field into a copy; the settings change only when all pass.
bool ok(HWND dlg)
{
    // The copy also takes over the case, which command has already written, so the buttons are not
    // read here.
    ida_settingstype s = *current;
    for (int i = 0; i < 3; ++i) {
        // A fixed airflow keeps the stored pressures for the next product that uses them. The
        // lower limit of 1 keeps a typed pressure above 0.
        if (!s.fixed_airflow && !read(dlg, kDpIds[i], kDpLabels[i], kPressure, &s.dp[i], 1.0f, 9999.0f))
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        // The room temperatures are needed in every case, so they are read even with a fixed
        // airflow.
        if (!read(dlg, kTIds[i], kTLabels[i], kTemperature, &s.troom[i], 0.0f, 99.0f))
            return false;
    }
    // The lower limit of 0.001 rules out a water flow of 0.
    if (!read(dlg, IDC_IDA_QMW, IDC_IDA_QMW_LABEL, kMassFlow, &s.qmw, 0.001f, 1.0f))
        return false;
    *current = s;
    return true;
}

// The case is stored at the click, not at OK. Cancel still drops it, because current is only the
// dialog's copy.
void command(HWND, int id, int)
{
    if (id == IDC_IDA_COOLING)
        current->opcase = 0;
    else if (id == IDC_IDA_HEATING)
        current->opcase = 1;
}

INT_PTR CALLBACK proc(HWND dlg, UINT message, WPARAM wparam, LPARAM)
{
    // The same three handlers serve every message, so the table is built once.
    static const hood_dialog_handlers handlers = {init, ok, command};
    return hood_dialog_dispatch(dlg, message, wparam, &busy, handlers);
}

} // namespace ida_settings_detail

int ida_settings_dialog(HWND owner, ida_settingstype* settings)
{
    // The caller's settings are replaced only after OK; the case forced to cooling in init is lost
    // on Cancel too.
    ida_settingstype copy = *settings;
    if (!hood_dialog_run(owner, IDD_IDA_SETTINGS, ida_settings_detail::proc, ida_settings_detail::current, &copy))
        return -1;
    *settings = copy;
    return 0;
}
