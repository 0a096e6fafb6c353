// The beam design dialog (201) for an airflow device (a damper, a unit, a
// module): it takes an airflow and the supply air and shows the device's
// operating point instead of a beam's nozzles, water, boost and powers.
#include <windows.h>

#include <cmath>
#include <cwchar>

#include "coil/dsg_values.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_fields.h"
#include "entry/dsg_state.h"
#include "gwext/gwstatic.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace dsgdlg_beamairflow_detail {

// A row of the results: its label, its value and its unit.
struct ResultRow {
    int label, value, unit;
};

// The results column as the template lays it out, top to bottom.
constexpr ResultRow kResults[] = {{95, 151, 191},  {100, 158, 198}, {112, 155, 208}, {113, 152, 209},
                                  {110, 156, 199}, {111, 157, 206}, {80, 166, 193},  {98, 165, 197}};
constexpr ResultRow kDeviceResults[] = {{96, 160, 195},  {99, 159, 200},  {114, 163, 211}, {117, 161, 207},
                                        {118, 162, 210}, {97, 164, 196}, {106, 167, 194}};
constexpr ResultRow kPressureRow = {110, DSGDLG_BEAM_AIRFLOW_DROP_ID, 199};
constexpr ResultRow kOpeningRow = {111, DSGDLG_BEAM_AIRFLOW_OPENING_ID, 206};
constexpr int kSound = 165, kSoundLabel = 197;
constexpr int kPressureUnit = 10;

// The left column's beam rows: the nozzle airflow, the chamber pressure
// and the pressure drop given, and the water.
constexpr int kBeamInputs[][3] = {{121, 171, 213}, {122, 177, 185}, {123, 178, 186},
                                  {74, 103, 184},  {321, 107, 187}, {322, 105, 188}};

int topOf(HWND dialog, int id)
{
    return dsgdlg_beam_top_of(dialog, id);
}

void moveRow(HWND dialog, const ResultRow& row, int top)
{
    const int from = topOf(dialog, row.label);
    for (int id : {row.label, row.value, row.unit}) {
        HWND item = GetDlgItem(dialog, id);
        if (item == nullptr)
            continue;
        RECT r{};
        GetWindowRect(item, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(item, nullptr, r.left, r.top + top - from, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool kept(const ResultRow& row, const ResultRow* keep, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (keep[i].label == row.label)
            return true;
    return false;
}

// Destroys the rows of a results group not kept and closes the gaps: the
// kept rows take the group's first places in their order.
template <size_t N>
void keepRows(HWND dialog, const ResultRow (&rows)[N], const ResultRow* keep, size_t count)
{
    int tops[N];
    for (size_t i = 0; i < N; ++i)
        tops[i] = topOf(dialog, rows[i].label);
    size_t place = 0;
    for (const ResultRow& row : rows) {
        if (kept(row, keep, count)) {
            moveRow(dialog, row, tops[place++]);
            continue;
        }
        for (int id : {row.label, row.value, row.unit})
            if (HWND item = GetDlgItem(dialog, id))
                DestroyWindow(item);
    }
}

bool hasDamper(const dsg_valuestype& v)
{
    return std::fabs(v.damper_pos - DSG_VALUES_UNSET) > 0.1f;
}

void show(HWND dialog, int id, const wchar_t* text)
{
    if (gwstatic_get_item(dialog, id) != nullptr)
        gwstatic_set_textw(dialog, id, text);
    else
        SetDlgItemTextW(dialog, id, text);
}

void showAll(HWND dialog, const wchar_t* text)
{
    for (int id : {static_cast<int>(DSGDLG_BEAM_AIRFLOW_DROP_ID), static_cast<int>(DSGDLG_BEAM_AIRFLOW_OPENING_ID),
                   kSound})
        show(dialog, id, text);
}

} // namespace dsgdlg_beamairflow_detail

void dsgdlg_beam_airflow_layout(HWND dialog, const dsg_valuestype* values, int row_height)
{
    namespace d = dsgdlg_beamairflow_detail;
    for (const auto& row : d::kBeamInputs)
        dsgdlg_beam_remove_rows(dialog, row, 3, row_height);
    // Its airflow, the room temperature and its operating point: the
    // pressure drop, the damper's opening (when it has a damper) and the
    // sound.
    const bool damper = d::hasDamper(*values);
    d::ResultRow keep[5] = {d::kResults[0], d::kResults[3], d::kPressureRow};
    size_t count = 3;
    if (damper)
        keep[count++] = d::kOpeningRow;
    keep[count++] = d::kResults[7];
    d::keepRows(dialog, d::kResults, keep, count);
    d::keepRows(dialog, d::kDeviceResults, d::kDeviceResults, 1);
    qlg_setdlgitemname_wsz_def(dialog, d::kPressureRow.label, 20356, "Total pressure drop:");
    unit_set_static_label(dialog, d::kPressureRow.unit, d::kPressureUnit);
    if (damper) {
        qlg_setdlgitemname_wsz_def(dialog, d::kOpeningRow.label, 22254, "Damper opening");
        SetDlgItemTextW(dialog, d::kOpeningRow.unit, L"%");
    }
}

int dsgdlg_beam_airflow_point(HWND dialog, const dsg_valuestype* values, float per_device)
{
    namespace d = dsgdlg_beamairflow_detail;
    if (per_device < 0.01f) {
        d::showAll(dialog, L"-");
        return 0;
    }
    float qv = per_device, aqpos = DSG_VALUES_UNSET, opening = values->damper_pos, dp = 0.0f, pst = 0.0f;
    float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
    // An airflow device is loaded as it is, without boost or related
    // product.
    const dsgdlg_flowkeytype key = {0, -1, 0, DSG_VALUES_UNSET, "", &dsgdlg_beam_state().userlimits};
    if (dsgdlg_beam_calls.point(&key, &qv, &aqpos, &opening, &dp, &pst) != 0 ||
        dsgdlg_beam_calls.sound(qv, dp, &lpa, &nr, &nc) != 0) {
        d::showAll(dialog, L"?");
        return -1;
    }
    wchar_t text[64];
    unit_set_wsz(text, 64, d::kPressureUnit, dp, 0);
    d::show(dialog, DSGDLG_BEAM_AIRFLOW_DROP_ID, text);
    if (d::hasDamper(*values)) {
        std::swprintf(text, 64, L"%.*f", static_cast<int>(dsg_st.damper_ndes), static_cast<double>(opening));
        d::show(dialog, DSGDLG_BEAM_AIRFLOW_OPENING_ID, text);
    }
    if (unit_get_system() == 4)
        dsgdlg_show_pair(dialog, d::kSound, d::kSoundLabel, nr, nc);
    else
        dsgdlg_show_sound(dialog, d::kSound, d::kSoundLabel, lpa);
    return 0;
}
