// The beam design dialog's recalculation: reading the inputs, the airflow
// search of the calculation mode, the capacity and sound results, the
// optimisation and the water input switch.
#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cwchar>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_status.h"
#include "dialogs/dsgdlg_twin.h"
#include "dialogs/dsgdlg_twincalls.h"
#include "capacity/dsg_capservice.h"
#include "capacity/beam_capacity.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "gwdlg.h"
#include "gwext/gwstatic.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"
#include "location/locwnd.h"

namespace dsgdlg_beamcalc_detail {

// The first six values are property codes for the unit functions; the rest are control ids in the
// dialog. The search and read functions return such an id to name the refused field, so an id must
// never be 0, which means accepted.
enum {
    kAirflowUnit = 12,
    kPressureUnit = 10,
    kTempUnit = 20,
    kPowerUnit = 22,
    kLengthUnit = 16,
    kMassflowUnit = 13,
    kNozzle = 171,
    kPressure = 177,
    kDrop = 178,
    kOpening = 109,
    kSupply = 102,
    kInlet = 103,
    kOutlet = 107,
    kMassflow = 105,
    kSound = 165,
    kTotalPower = 158,
    kJetCalc = 241,
    kNearCeiling = 516,
    kMinAirflow = 180,
    kBlowAngle = 104,
    kNozzleMinimum = 121,
};

dsgdlg_statetype& st()
{
    return dsgdlg_beam_state();
}

bool heating()
{
    return dsgdlg_beam_heating();
}

// The electric beam has a heating element and the no-coil beam only air, so the water fields are
// read, cleared and filled in under this test alone.
bool water_coil()
{
    return !dsgdlg_beam.electric && !dsgdlg_beam.no_coil;
}

// An empty supply code means the row has no related device, and the test needs nothing but the
// first character.
bool related_code()
{
    return st().supply.code[0] != '\0';
}

// The result can be below 1 for an empty layout. Code that divides by it has to test for that
// first.
int16_t devices()
{
    return layout_count_devices(&st().layout);
}

// A control the dialog does not have is passed over silently. That lets the clearing code walk a
// whole range of ids without knowing which of them this dialog has.
void show(HWND dlg, int id, const wchar_t* text)
{
    if (gwstatic_get_item(dlg, id) != nullptr)
        gwstatic_set_textw(dlg, id, text);
    else if (GetDlgItem(dlg, id) != nullptr)
        SetDlgItemTextW(dlg, id, text);
}

// The value and its unit caption are set from the same property, so that they cannot disagree. A
// label of 0 or less leaves the caption alone.
void show_value(HWND dlg, int id, int label, int property, float value)
{
    wchar_t text[64];
    unit_set_wsz(text, 64, property, value, 0);
    show(dlg, id, text);
    if (label > 0)
        unit_set_static_label(dlg, label, property);
}

void set_float(HWND dlg, int id, float value, int decimals)
{
    wchar_t text[40];
    std::swprintf(text, 40, L"%.*f", decimals, static_cast<double>(value));
    SetDlgItemTextW(dlg, id, text);
}

// The number selects the translated text and the English text is handed along as the default.
void message(HWND dlg, int32_t number, const char* text)
{
    wchar_t buffer[GWSTATIC_TEXT_SIZE];
    qlg_copy_wsz_def(buffer, number, GWSTATIC_TEXT_SIZE, text);
    dsgdlg_status_error(dlg, buffer, &st());
}

void warn(HWND dlg, int32_t number, const char* text)
{
    wchar_t buffer[GWSTATIC_TEXT_SIZE];
    qlg_copy_wsz_def(buffer, number, GWSTATIC_TEXT_SIZE, text);
    dsgdlg_status_warning(dlg, buffer, &st());
}

// Returns 0 when the field is accepted. Callers that show a message of their own pass level 0 here
// and report the range themselves.
int read_unit(HWND dlg, int label, int field, int property, float* out, float lowest, float highest, int level)
{
    return dsgdlg_get_unit_range(dlg, &st(), label, field, property, out, lowest, highest, level);
}

// A mode input: 0, or the field with its design value set to 0.
int read_or_zero(HWND dlg, int label, int field, int property, float* value, float lowest, float highest, int level)
{
    if (read_unit(dlg, label, field, property, value, lowest, highest, level) == 0)
        return 0;
    *value = 0.0f;
    // The control id is never 0, so callers can test and return the result in one step. The design
    // value was cleared first, so a refused entry does not leave the previous number in the
    // design.
    return field;
}

// The limit switches are kept per case, one word for heating and one for cooling. Bit 2 turns on
// the airflow pair, 4 the chamber pressure, 8 the pressure drop, 0x10 the water flow and 0x20 the
// inlet temperature.
int16_t case_flags()
{
    return heating() ? st().userlimits.usw : st().userlimits.uss;
}

// The user's pair of the bit when the case has it on; else any pressure,
// or for the chamber static pressure of a nozzle-chamber beam its product's
// pair.
void pressure_limits(int bit, float* lowest, float* highest)
{
    const dsg_userlimitstype& u = st().userlimits;
    *lowest = 0.0f;
    *highest = 99999.0f;
    // With the bit off the wide range stands, except for a nozzle-chamber beam asked for bit 4. If
    // the product pair is refused the wide range is put back, whatever the call wrote into the two
    // outputs.
    if ((case_flags() & bit) == 0) {
        if (bit == 4 && st().values.class4 && dsgdlg_beam_calls.chamber_pressures(lowest, highest) != 0) {
            *lowest = 0.0f;
            *highest = 99999.0f;
        }
        return;
    }
    *lowest = bit == 4 ? u.uc1 : u.uc3;
    *highest = bit == 4 ? u.uc2 : u.uc4;
}

// The per-device airflow range of the search; the user's airflow limits
// replace it.
void device_range(float* lowest, float* highest)
{
    *lowest = dsgdlg_beam.airflow_min;
    *highest = dsgdlg_beam.airflow_max;
    // The limits are per device, not for the row. Callers multiply by the device count and round
    // outwards.
    if (case_flags() & 2) {
        *lowest = st().userlimits.uq1;
        *highest = st().userlimits.uq2;
    }
}

// The per-device airflow range of a nozzle airflow: a nozzle-chamber beam's
// at its opening, else the search's.
void nozzle_range(float* lowest, float* highest)
{
    // The chamber limits depend on damper_pos, so the opening must have been read from its field
    // before this is called.
    if (st().values.class4)
        dsgdlg_beam_calls.chamber_limits(&st().userlimits, case_flags(), st().values.damper_pos, lowest, highest);
    else
        device_range(lowest, highest);
}

// The row's airflow range at the AQ position and opening the point stands
// at.
void row_limits(int n, float* lo, float* hi)
{
    dsg_valuestype& v = st().values;
    float lowest = 0.0f, highest = 0.0f;
    // The range belongs to the present position and opening, so after a solve that moves them it
    // has to be fetched again. Rounding goes outwards to whole numbers: 3 devices at 10.4 to 20.3
    // each give 31.2 to 60.9, which becomes 31 to 61.
    dsgdlg_beam_calls.limits(&st().userlimits, case_flags(), dsgdlg_beam_position(v), v.damper_pos, &lowest,
                             &highest);
    *lo = std::floor(n * lowest);
    *hi = std::ceil(n * highest);
}

// Loads the flow data and solves the point of one device: 0, or -1.
int load_and_solve(float* per_device)
{
    // The mode in the key tells the solver which quantities are given. The airflow per device goes
    // in and comes out through the pointer, so a mode that looks for the airflow starts it at 0
    // and reads it afterwards.
    dsg_valuestype& v = st().values;
    // Both pressures are solved in locals, so a failed solve leaves the stored ones as they were.
    // The position and the opening are passed by address into the design values, and the solver
    // can write those directly.
    float dp = v.oppressure1, pst = v.chamber1;
    const dsgdlg_flowkeytype key = dsgdlg_beam_flow_key(v);
    if (dsgdlg_beam_calls.point(&key, per_device, &dsgdlg_beam_position(v), &v.damper_pos, &dp, &pst) != 0)
        return -1;
    v.oppressure1 = dp;
    v.chamber1 = pst;
    return 0;
}

void show_pressure(HWND dlg)
{
    // A beam without a chamber pressure shows a dash, so that a number left in the design values
    // is not taken for a result.
    if (dsgdlg_beam.chamber_pressure)
        unit_set_edit(dlg, kPressure, 185, kPressureUnit, st().values.chamber1);
    else
        SetDlgItemTextW(dlg, kPressure, L"-");
}

void move_aq_slider(HWND dlg)
{
    if (!dsgdlg_beam.has_aq)
        return;
    // The slider counts in tenths: a position of 3.4 sets it to 34 and shows "3.4" beside it.
    // Reading the slider divides by 10 again, so the two factors must change together.
    SendDlgItemMessageW(dlg, 170, TBM_SETPOS, TRUE, std::lround(10.0f * st().values.aq_split));
    set_float(dlg, 176, st().values.aq_split, 1);
}

// The nozzle airflow of the total airflow: split at the AQ position, or
// all of it without AQ.
int split_nozzle(float total, float* nozzle, float* aq)
{
    *aq = 0.0f;
    *nozzle = total;
    // Both outputs are already set here, with no AQ air and the total as nozzle air, so a beam
    // without AQ succeeds without a call.
    if (!dsgdlg_beam.has_aq)
        return 0;
    const dsg_valuestype& v = st().values;
    const dsgdlg_flowkeytype key = dsgdlg_beam_flow_key(v);
    return dsgdlg_beam_calls.split(&key, v.damper_pos, v.aq_split, total, nozzle, aq);
}

// The total airflow of the nozzle airflow at the AQ position (all of it
// without AQ): 0, or -1.
int unsplit_nozzle(float nozzle)
{
    dsg_valuestype& v = st().values;
    // The result goes straight into qv1 of the design values. The AQ share is only a by-product
    // here and is dropped.
    if (!dsgdlg_beam.has_aq) {
        v.qv1 = nozzle;
        return 0;
    }
    const dsgdlg_flowkeytype key = dsgdlg_beam_flow_key(v);
    float aq = 0.0f;
    return dsgdlg_beam_calls.unsplit(&key, v.damper_pos, v.aq_split, nozzle, &v.qv1, &aq);
}

// Shows the message and returns the field to blame, so that a search can end in one statement.
int out_of_operation_range(HWND dlg)
{
    message(dlg, 23946, "#Total air flow rate is out of operation range with given inputs!");
    return kNozzle;
}

int aq_not_found(HWND dlg, int control)
{
    message(dlg, 20430, "AQ opening can't be found for given parameters");
    return control;
}

// The typed total is solved per device and then replaced by what the solver returns. With AQ the
// total is split afterwards and the nozzle share checked; without AQ the nozzles carry the whole
// airflow and the chamber pressure is a result.
int search_total_airflow(HWND dlg, int n)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsg_valuestype& v = st().values;
    float lowest = 0.0f, highest = 0.0f;
    device_range(&lowest, &highest);
    const float lo = std::floor(n * lowest), hi = std::ceil(n * highest);
    float per = v.qv1 / n;
    const int solved = load_and_solve(&per);
    if (solved == 0)
        v.qv1 = n * per;
    // A category40 product goes on with the typed airflow even when no point is found. For the
    // others a failed solve or an airflow of practically nothing blames the airflow field.
    if ((solved != 0 || v.qv1 < 0.01f) && !v.category40) {
        if (b.has_aq)
            return aq_not_found(dlg, DSGDLG_AIRFLOW_ID);
        return DSGDLG_AIRFLOW_ID;
    }
    unit_set_edit(dlg, DSGDLG_AIRFLOW_ID, 181, kAirflowUnit, v.qv1);
    float aq = 0.0f;
    if (b.has_aq) {
        // The nozzle share may miss the rounded row range by 0.1, which absorbs the rounding of
        // the split. With 4 devices at 5 to 12.6 the range is 20 to 51, and shares from 19.9 to
        // 51.1 pass.
        if (split_nozzle(v.qv1, &b.nozzle_airflow, &aq) != 0 || b.nozzle_airflow < lo - 0.1f ||
            b.nozzle_airflow > hi + 0.1f)
            return aq_not_found(dlg, DSGDLG_AIRFLOW_ID);
    } else {
        b.nozzle_airflow = v.qv1;
        show_pressure(dlg);
    }
    unit_set_edit(dlg, kNozzle, 213, kAirflowUnit, b.nozzle_airflow);
    move_aq_slider(dlg);
    return 0;
}

// The given nozzle airflow is first turned into the total at the present AQ position, because the
// solver works from the total per device. The chamber pressure and the drop then follow from the
// solve.
int search_nozzle_airflow(HWND dlg, int n)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsg_valuestype& v = st().values;
    // The order of the test matters: the unsplit runs only for a real airflow, and it has to fill
    // qv1 before the division below.
    if (b.nozzle_airflow < 0.01f || unsplit_nozzle(b.nozzle_airflow) != 0)
        return kNozzle;
    float per = v.qv1 / n;
    if (load_and_solve(&per) != 0)
        return kNozzle;
    float lo = 0.0f, hi = 0.0f;
    row_limits(n, &lo, &hi);
    unit_set_edit(dlg, DSGDLG_AIRFLOW_ID, 181, kAirflowUnit, v.qv1);
    show_pressure(dlg);
    // The two-chamber dialog does not offer this mode; a stored design may
    // still carry it, and then the range is not checked.
    if (!b.twin && (v.qv1 < lo || v.qv1 > hi))
        return out_of_operation_range(dlg);
    return 0;
}

// The airflow is the unknown here: it starts at 0, the solver fills it in from the chamber
// pressure, and the row total is checked afterwards.
int search_by_pressure(HWND dlg, int n)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsg_valuestype& v = st().values;
    float per = 0.0f;
    // A pressure that gives no airflow is refused with the reason, as one
    // that gives an airflow out of range: the status must not stay "*OK*".
    if (v.chamber1 < 0.01f || load_and_solve(&per) != 0) {
        message(dlg, 20404, "#Air flow out of range in given pressure");
        return kPressure;
    }
    v.qv1 = n * per;
    float lo = 0.0f, hi = 0.0f;
    // The solved total is shown before it is judged, so the user sees which airflow the refused
    // pressure led to.
    row_limits(n, &lo, &hi);
    unit_set_edit(dlg, DSGDLG_AIRFLOW_ID, 181, kAirflowUnit, v.qv1);
    if (v.qv1 < lo || v.qv1 > hi) {
        message(dlg, 20404, "#Air flow out of range in given pressure");
        return kPressure;
    }
    float aq = 0.0f;
    split_nozzle(v.qv1, &b.nozzle_airflow, &aq);
    unit_set_edit(dlg, kNozzle, 213, kAirflowUnit, b.nozzle_airflow);
    return 0;
}

// Airflow and pressure drop are given, and the solver finds the AQ position or, on a beam without
// AQ, the opening. The found value is then written back to its field and slider.
int search_opening(HWND dlg, int n)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsg_valuestype& v = st().values;
    if (v.qv1 < 0.01f)
        return DSGDLG_AIRFLOW_ID;
    float per = v.qv1 / n;
    const bool solved = load_and_solve(&per) == 0;
    // The range of the AQ position or opening the solve found.
    float lo = 0.0f, hi = 0.0f;
    row_limits(n, &lo, &hi);
    // A failed solve, a drop of practically nothing and an airflow outside the row's range are
    // reported alike, since each means that no opening fits the two inputs. The drop field is
    // blamed.
    if (!solved || v.oppressure1 < 0.01f || v.qv1 < lo || v.qv1 > hi) {
        if (b.has_aq)
            message(dlg, 20406, "#AQ opening can't be found for given pressure and air flow rate");
        else
            message(dlg, 20407, "#ZAV opening can't be found for given pressure and air flow rate");
        return kDrop;
    }
    float aq = 0.0f;
    split_nozzle(v.qv1, &b.nozzle_airflow, &aq);
    unit_set_edit(dlg, kNozzle, 213, kAirflowUnit, b.nozzle_airflow);
    show_pressure(dlg);
    // The slider position is the opening times the beam's own scale, while the text field shows
    // the opening with the beam's number of decimals.
    if (b.opening_adjustable) {
        set_float(dlg, kOpening, v.damper_pos, b.opening_decimals);
        SendDlgItemMessageW(dlg, 179, TBM_SETPOS, TRUE, std::lround(b.scale * v.damper_pos));
    }
    move_aq_slider(dlg);
    return 0;
}

// The custom nozzle of the nozzle airflow and chamber pressure becomes the
// product the beam is calculated with, until the mode is left.
int search_custom_nozzle(HWND dlg, int n)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsg_valuestype& v = st().values;
    wchar_t text[GWSTATIC_TEXT_SIZE] = L"";
    // The search works on the nozzle airflow of one device. The choice is made only after a search
    // that succeeded, because the second operand is skipped otherwise; the text starts empty so
    // that it can be shown after either failure.
    if (dsgdlg_beam_calls.nozzle_search(b.nozzle_airflow / n, v.chamber1, text) != 0 ||
        dsgdlg_beam_calls.nozzle_choose() < 0) {
        dsgdlg_status_error(dlg, text, &st());
        return kNozzle;
    }
    // The product has just changed, so the title is written again before anything else can refuse
    // the input.
    dsgdlg_beam_title(dlg);
    if (b.nozzle_airflow < 0.01f || unsplit_nozzle(b.nozzle_airflow) != 0)
        return kNozzle;
    float lo = 0.0f, hi = 0.0f;
    // These are the limits of the nozzle just chosen, so the check has to come after the choice.
    row_limits(n, &lo, &hi);
    unit_set_edit(dlg, DSGDLG_AIRFLOW_ID, 181, kAirflowUnit, v.qv1);
    if (!b.twin && (v.qv1 < lo || v.qv1 > hi))
        return out_of_operation_range(dlg);
    float per = v.qv1 / n;
    load_and_solve(&per);
    return 0;
}

// The minimum total airflow of the option, when switched on: it must be
// reachable by the AQ opening at the total pressure drop. 0 or the field.
int read_min_airflow(HWND dlg, int level)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsg_valuestype& v = st().values;
    // With the option off the field is not read, so whatever it holds cannot block the
    // calculation.
    if (!b.min_airflow_option || !v.aq_search)
        return 0;
    if (read_unit(dlg, 126, kMinAirflow, kAirflowUnit, &v.qv_min, 1.0f, 99999.0f, level) != 0)
        return kMinAirflow;
    const int n = devices();
    float aqpos = 0.0f;
    // The opening found is thrown away, as only its existence counts. The check uses the drop in
    // oppressure1, so it has to run after the airflow search. The test for devices comes first and
    // guards the division.
    if (n < 1 || dsgdlg_beam_calls.aq_for_airflow(v.qv_min / n, v.oppressure1, v.damper_pos, &aqpos) != 0) {
        message(dlg, 20410, "#AQ opening can't be found for given min airflow rate");
        return kMinAirflow;
    }
    return 0;
}

// A nozzle-chamber beam whose induction is off needs a least airflow
// through the nozzles of each device: true, with the message, when the
// nozzle airflow is below it.
bool nozzle_below_minimum(HWND dlg)
{
    const dsg_valuestype& v = st().values;
    const int n = devices();
    // The setting is turned into three steps: below 26, or with no sides, gives 0; 26 to 75 gives
    // 1; 76 and above gives 2.
    const int16_t induction = v.qez_sides < 1 || v.qez1 < 26 ? 0 : v.qez1 >= 76 ? 2 : 1;
    if (n < 1 || dsgdlg_beam_calls.nozzle_minimum(induction, dsgdlg_beam.nozzle_airflow / n) == 0)
        return false;
    wchar_t text[GWSTATIC_TEXT_SIZE], value[64];
    qlg_copy_wsz_def(text, 20432, GWSTATIC_TEXT_SIZE, "Nozzle airflow must be at least");
    // The 15 only supplies the text, converted to the user's unit. The decision was made by
    // nozzle_minimum above, so a change to the limit has to be made in both places.
    unit_set_wsz(value, 64, kAirflowUnit, 15.0f, 1);
    // The count given to wcsncat is the free space less one, because the function adds the
    // terminating zero on top of it.
    std::wcsncat(text, L" ", GWSTATIC_TEXT_SIZE - 1 - std::wcslen(text));
    std::wcsncat(text, value, GWSTATIC_TEXT_SIZE - 1 - std::wcslen(text));
    dsgdlg_status_error(dlg, text, &st());
    return true;
}

void show_drop(HWND dlg)
{
    const dsg_valuestype& v = st().values;
    const int mode = v.mode1;
    // In modes 1 and 2 the drop is a result and is shown as it is. In modes 0 and 6 it is shown
    // above 0.5 and as a dash otherwise. In mode 3 it is the user's input and must not be
    // overwritten.
    if (mode == 1 || mode == 2 || ((mode == 0 || mode == 6) && v.oppressure1 > 0.5f))
        unit_set_edit(dlg, kDrop, 186, kPressureUnit, v.oppressure1);
    else if (mode == 0 || mode == 6)
        SetDlgItemTextW(dlg, kDrop, L"-");
}

// The dew point depends on the room air alone: after a refused field it is
// shown for the temperature and humidity typed when those two read.
void show_typed_dew_point(HWND dlg)
{
    dsgdlg_statetype& s = st();
    const bool heat = heating();
    // The two-chamber dialog has both cases on its room page.
    const bool second = dsgdlg_beam.twin && heat;
    // The stored values only seed the locals; a dew point is shown when both fields read. The
    // fields are read at level 0, as the refused input has already had its message.
    float temp = heat ? s.room.rtw : s.room.rts;
    float rh = heat ? s.room.rrw : s.room.rrs;
    if (read_unit(dlg, 0, second ? 513 : 510, kTempUnit, &temp, 0.0f, 50.0f, 0) != 0 ||
        dsgdlg_get_float_range(dlg, &s, 0, second ? 514 : 511, 0, &rh, 5.0f, 100.0f, 0) != 0) {
        show(dlg, DSGDLG_DEW_POINT_ID, L"-");
        return;
    }
    // The typed values go into a copy of the room, since an input that was refused as a whole must
    // not change the design.
    dsg_roomdatatype room = s.room;
    if (heat) {
        room.rtw = temp;
        room.rrw = rh;
    } else {
        room.rts = temp;
        room.rrs = rh;
    }
    dsgdlg_show_dew_points(dlg, &room, 0);
}

} // namespace dsgdlg_beamcalc_detail

dsgdlg_flowkeytype dsgdlg_beam_flow_key(const dsg_valuestype& values)
{
    // The mode, boost and position come from the values passed in, but the code and the user
    // limits come from the dialog state. The limits are held by address, so the key follows later
    // changes to them and must not outlive the state.
    dsgdlg_statetype& s = dsgdlg_beam_state();
    dsgdlg_flowkeytype key{};
    key.mode = values.mode1;
    // A stored 255 means that no second mode is set, and the flow functions are given -1 for it.
    // The boost is likewise passed as -1 for a beam that has none.
    key.mode2 = values.mode2 == 255 ? -1 : values.mode2;
    key.boost = dsgdlg_beam.boost > 0 ? values.boost : -1;
    key.extra = values.second_position;
    key.code = s.supply.code;
    key.limits = &s.userlimits;
    return key;
}

// Runs the search of the present mode on values that have already been read from the fields.
// Returns 0, or the id of the field to blame. Success also writes the solved airflows and
// pressures into the design and the dialog.
int dsgdlg_beam_airflow_search(HWND dialog)
{
    using namespace dsgdlg_beamcalc_detail;
    dsgdlg_beamtype& b = dsgdlg_beam;
    if (b.airflow_off)
        return 0;
    const int n = devices();
    // The searches divide by the device count without testing it, so this check must stay in front
    // of them.
    if (n < 1)
        return DSGDLG_AIRFLOW_ID;
    dsgdlg_beam_title(dialog);
    int blamed = 0;
    switch (st().values.mode1) {
    case DSGDLG_BEAM_MODE_AIRFLOW:
        blamed = search_total_airflow(dialog, n);
        break;
    case DSGDLG_BEAM_MODE_NOZZLE:
        blamed = search_nozzle_airflow(dialog, n);
        break;
    case DSGDLG_BEAM_MODE_PRESSURE:
        blamed = search_by_pressure(dialog, n);
        break;
    case DSGDLG_BEAM_MODE_DROP:
        blamed = search_opening(dialog, n);
        break;
    case DSGDLG_BEAM_MODE_CUSTOM:
        blamed = search_custom_nozzle(dialog, n);
        break;
    // A mode without a search leaves the fields and the status untouched.
    default:
        return 0;
    }
    if (blamed == 0)
        show_drop(dialog);
    else
        dsgdlg_status_refused_quietly(dialog, &st());
    return blamed;
}

// Reads just the fields that are inputs in the present mode; the others are results that the
// search fills in afterwards. Returns 0 or the id of the first refused field.
int dsgdlg_beam_read_mode_inputs(HWND dialog, int level)
{
    using namespace dsgdlg_beamcalc_detail;
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsg_valuestype& v = st().values;
    const int mode = v.mode1;
    // The opening comes first because the airflow ranges below depend on it. In mode 3 without AQ
    // it is what the search looks for, so it is not read; with AQ the search finds the AQ position
    // and the opening stays an input.
    if (b.opening_adjustable && (mode != 3 || b.has_aq) &&
        dsgdlg_get_float_range(dialog, &st(), 75, kOpening, b.opening_decimals, &v.damper_pos, v.damper_min,
                               v.damper_max, level) != 0) {
        v.damper_pos = 0.0f;
        return kOpening;
    }
    // While the airflow is off its fields show "-" and are not inputs.
    if (b.airflow_off)
        return 0;
    const int n = devices();
    float lo = 0.0f, hi = 0.0f;
    switch (mode) {
    case DSGDLG_BEAM_MODE_AIRFLOW:
        dsgdlg_beam_calls.row_range(&v, static_cast<int16_t>(n), &st().userlimits, &lo, &hi);
        // The field is read at level 0 because the message below gives the row's range instead of
        // the general one.
        if (read_unit(dialog, 120, DSGDLG_AIRFLOW_ID, kAirflowUnit, &v.qv1, lo, hi, 0) != 0) {
            v.qv1 = 0.0f;
            if (level > 0)
                dsgdlg_status_airflow_range(dialog, &st(), lo, hi);
            return DSGDLG_AIRFLOW_ID;
        }
        // With AQ the chamber pressure is a second input of this mode. Without AQ it is a result
        // and is not read.
        if (b.has_aq) {
            pressure_limits(4, &lo, &hi);
            if (const int refused = read_or_zero(dialog, 122, kPressure, kPressureUnit, &v.chamber1, lo, hi, level))
                return refused;
        }
        break;
    case DSGDLG_BEAM_MODE_NOZZLE: {
        nozzle_range(&lo, &hi);
        // The related devices of the row carry no nozzle air.
        const int m = related_code() && dsg_st.accessory_count > 0 && n > 1 ? n - 1 : n;
        // The field holds the airflow of the row. With 5 devices and related ones among them m is
        // 4, so 10.5 to 20.3 per device allows 42 to 82, the upper end being 81.2 rounded up.
        if (const int refused = read_or_zero(dialog, 121, kNozzle, kAirflowUnit, &b.nozzle_airflow,
                                             std::floor(m * lo), std::ceil(m * hi), level))
            return refused;
        break;
    }
    case DSGDLG_BEAM_MODE_PRESSURE:
        pressure_limits(4, &lo, &hi);
        if (const int refused = read_or_zero(dialog, 122, kPressure, kPressureUnit, &v.chamber1, lo, hi, level))
            return refused;
        break;
    case DSGDLG_BEAM_MODE_DROP:
        // The two-chamber dialog checks both drops against the chamber
        // pressure pair.
        pressure_limits(b.twin ? 4 : 8, &lo, &hi);
        if (const int refused = read_or_zero(dialog, 123, kDrop, kPressureUnit, &v.oppressure1, lo, hi, level))
            return refused;
        if (const int refused =
                read_or_zero(dialog, 120, DSGDLG_AIRFLOW_ID, kAirflowUnit, &v.qv1, 1.0f, 9999.0f, level))
            return refused;
        break;
    case DSGDLG_BEAM_MODE_CUSTOM:
        // The bounds are wide because the nozzle is not known yet. The real range is checked by
        // the search, once it has chosen a product.
        if (const int refused =
                read_or_zero(dialog, 121, kNozzle, kAirflowUnit, &b.nozzle_airflow, 1.0f, 99999.9f, level))
            return refused;
        if (const int refused =
                read_or_zero(dialog, 122, kPressure, kPressureUnit, &v.chamber1, 1.0f, 99999.9f, level))
            return refused;
        break;
    default:
        break;
    }
    // In these two modes the user sets the AQ position with the slider, where 34 means 3.4. The
    // text beside it is rewritten to match.
    if ((mode == 1 || mode == 2) && b.has_aq) {
        v.aq_split = static_cast<float>(SendDlgItemMessageW(dialog, 170, TBM_GETPOS, 0, 0)) / 10.0f;
        set_float(dialog, 176, v.aq_split, 1);
    }
    return 0;
}

// Reads the five sizes into the array, which is filled only when each of them is accepted. The
// room's code and name are stored at once, even if a size is refused afterwards.
int dsgdlg_beam_read_room_sizes(HWND dialog, int level, float sizes[5])
{
    using namespace dsgdlg_beamcalc_detail;
    dsg_roomdatatype& r = st().room;
    char text[64];
    GetDlgItemTextA(dialog, 501, text, sizeof text);
    // The text is cut to 10 characters, and below to 30, which keeps a longer entry within the
    // room record.
    std::snprintf(r.rcd, sizeof r.rcd, "%.10s", text);
    GetDlgItemTextA(dialog, 502, text, sizeof text);
    std::snprintf(r.rnm, sizeof r.rnm, "%.30s", text);
    // The room record is packed: its fields are read through locals.
    float length = 0.0f, width = 0.0f, height = 0.0f, zone = 0.0f, walls = 0.0f;
    // The lowest room height is that of the room data dialog.
    const struct {
        int label, field;
        float* out;
        float lowest, highest;
    } fields[] = {{71, 505, &length, 1.0f, 100.1f}, {76, 506, &width, 1.0f, 100.1f}, {77, 507, &height, 1.1f, 30.1f}};
    for (const auto& f : fields)
        if (read_unit(dialog, f.label, f.field, kLengthUnit, f.out, f.lowest, f.highest, level) != 0)
            return f.field;
    // The upper bound follows from the height just read, so the order counts: a room 3.0 high
    // takes a zone of 1.0 to 2.9.
    if (read_unit(dialog, 84, 508, kLengthUnit, &zone, 1.0f, height - 0.1f, level) != 0)
        return 508;
    if (read_unit(dialog, 147, 509, kLengthUnit, &walls, 0.1f, 1.0f, level) != 0)
        return 509;
    sizes[0] = length;
    sizes[1] = width;
    sizes[2] = height;
    sizes[3] = zone;
    sizes[4] = walls;
    return 0;
}

// The fields are read into locals and stored together at the end, so a refused one leaves the
// room's sizes, temperatures, humidity and power as they were.
int dsgdlg_beam_read_room_page(HWND dialog, int level)
{
    using namespace dsgdlg_beamcalc_detail;
    dsg_roomdatatype& r = st().room;
    float sizes[5] = {};
    if (const int refused = dsgdlg_beam_read_room_sizes(dialog, level, sizes))
        return refused;
    const bool heat = heating();
    float temp = 0.0f;
    if (read_unit(dialog, 86, 510, kTempUnit, &temp, 0.0f, 50.0f, level) != 0)
        return 510;
    const int16_t mode = heat ? r.rcw : r.rcs;
    float diff = heat ? r.rdw : r.rds;
    // In mode 2 the user types the temperature near the ceiling, and the difference to the room is
    // what gets stored. At a room temperature of 24 it may be 22 to 30, and 25.5 stores 1.5. Mode
    // 0 stores 0; other modes keep the stored difference.
    if (mode == 2) {
        float ceiling_temp = 0.0f;
        if (read_unit(dialog, 149, kNearCeiling, kTempUnit, &ceiling_temp, temp - 2.0f, temp + 6.0f, level) != 0)
            return kNearCeiling;
        diff = ceiling_temp - temp;
    } else if (mode == 0) {
        diff = 0.0f;
    }
    float rh = 0.0f;
    if (dsgdlg_get_float_range(dialog, &st(), 89, 511, 0, &rh, 5.0f, 100.0f, level) != 0)
        return 511;
    float power = 0.0f;
    if (read_unit(dialog, 144, 512, kPowerUnit, &power, 0.0f, 99999.9f, level) != 0)
        return 512;
    // From here on nothing is refused, so the room changes as a whole. The values go to the fields
    // of the present case and those of the other case stay.
    dsgdlg_beam_store_room_sizes(sizes);
    if (heat) {
        r.rtw = temp;
        r.rdw = diff;
        r.rrw = rh;
        r.rph = power;
    } else {
        r.rts = temp;
        r.rds = diff;
        r.rrs = rh;
        r.rpc = power;
    }
    // A list without a selection returns CB_ERR, which is -1, and the stored room type is then
    // kept.
    const LRESULT type = SendDlgItemMessageW(dialog, 503, CB_GETCURSEL, 0, 0);
    if (type >= 0)
        r.rrt = static_cast<int16_t>(type);
    return 0;
}

// The array order is length, width, height, zone height and wall distance, and must match the
// order in which dsgdlg_beam_read_room_sizes fills it.
void dsgdlg_beam_store_room_sizes(const float sizes[5])
{
    dsg_roomdatatype& r = dsgdlg_beam_state().room;
    r.rle = sizes[0];
    r.rwi = sizes[1];
    r.rhe = sizes[2];
    r.rhz = sizes[3];
    r.rdz = sizes[4];
}

// The room page is passed in as a function, so that dialogs with different room pages share the
// steps after it. Those steps refuse nothing: the result is 0 or the field the room page refused.
int dsgdlg_beam_read_layout(HWND dialog, int level, int (*room_page)(HWND dialog, int level))
{
    using namespace dsgdlg_beamcalc_detail;
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsgdlg_statetype& s = st();
    dsg_valuestype& v = s.values;
    // Taken before the room page is read, because that overwrites the sizes the comparison below
    // needs.
    const float length = s.room.rle, width = s.room.rwi;
    if (const int refused = room_page(dialog, level))
        return refused;
    // Move Rows offsets belong to the room size they were set for.
    if (std::fabs(s.room.rle - length) > 0.01f || std::fabs(s.room.rwi - width) > 0.01f)
        dsgdlg_clear_offsets(&s);
    if (&s == &dsgdlg_state)
        dsgdlg_state_supply_limits();
    const dsg_roomdatatype& r = s.room;
    // A height that no longer suits the new room is replaced by the default and shown, not
    // refused. This has to follow the room read.
    if (layout_install_height_invalid(&s.layout, dsg_st.category, r.rle, r.rwi, r.rhe)) {
        s.layout.iih = layout_install_height_default(&s.layout, dsg_st.category, r.rle, r.rwi, r.rhe);
        dsgdlg_show_install_height(dialog, &s);
    }
    // The room read may allow other counts: the combos offer them again,
    // keeping the counts chosen where they still fit, so that they show
    // what OK keeps and the dialog opened again shows.
    int16_t columns = 0, rows = 0;
    if (dsgdlg_get_rowcol(dialog, s.layout.iln, &columns, &rows) == 0) {
        s.layout.inc = columns;
        s.layout.inr = rows;
    }
    dsgdlg_fill_rowcol_combos(dialog, &s, 1);
    dsgdlg_induction_labels(dialog, &s);
    // A pattern of 0 or less means that none could be read, and the present one stays.
    const int16_t pattern = dsgdlg_get_pattern(dialog, &s);
    if (pattern > 0) {
        s.layout.iln = pattern;
        s.pattern = pattern;
    }
    layout_count_devices(&s.layout);
    // A beam without boost keeps boost off; one without a boost parameter
    // keeps its stored state, which the design row carries on.
    if (b.boost > 0)
        v.boost = static_cast<int16_t>(SendDlgItemMessageW(dialog, 405, CB_GETCURSEL, 0, 0));
    else if (b.boost == 0)
        v.boost = 0;
    return 0;
}

int dsgdlg_beam_read_device_count(HWND dialog, int level)
{
    using namespace dsgdlg_beamcalc_detail;
    dsgdlg_statetype& s = st();
    // A layout without devices has nothing to calculate: its count is
    // refused with the counts the room takes, as a field out of its range.
    if (layout_count_devices(&s.layout) >= 1)
        return 0;
    // With too few columns the column field is blamed, even if the rows are short too. The message
    // and the returned id both follow this choice.
    const bool columns_short = s.layout.inc < 1;
    if (level > 0) {
        int16_t low_columns = 1, low_rows = 1, high_columns = 1, high_rows = 1;
        layout_grid_counts(&s.room, dsg_st.code, s.supply.code, s.layout.iln, dsg_st.category, &low_columns,
                           &low_rows, &high_columns, &high_rows);
        dsgdlg_status_count_range(dialog, &s, columns_short ? 92 : 93, columns_short ? low_columns : low_rows,
                                  columns_short ? high_columns : high_rows);
    }
    return columns_short ? DSGDLG_COLUMNS_ID : DSGDLG_ROWS_ID;
}

// The steps run in a fixed order, since later ones use what earlier ones store: the room and
// layout give the device count, the count gives the airflow ranges, and the airflow search gives
// the drop that the minimum airflow is checked at. The first refusal ends the reading and its
// field id is returned.
int dsgdlg_beam_read_inputs(HWND dialog, int argument)
{
    using namespace dsgdlg_beamcalc_detail;
    if (dsgdlg_beam.twin)
        return dsgdlg_beam_aq_read_inputs(dialog, argument);
    dsgdlg_statetype& s = st();
    dsg_valuestype& v = s.values;
    // A negative argument names the variable to be optimised and implies level 2: -3 gives
    // variable 3. Zero or more is the message level itself, with no variable.
    const int variable = argument < 0 ? -argument : 0;
    const int level = argument < 0 ? 2 : argument;
    if (const int refused = dsgdlg_beam_read_layout(dialog, level, dsgdlg_beam_read_room_page))
        return refused;
    if (const int refused = dsgdlg_beam_read_device_count(dialog, level))
        return refused;
    if (const int refused = dsgdlg_beam_read_mode_inputs(dialog, level))
        return refused;
    if (const int blamed = dsgdlg_beam_airflow_search(dialog))
        return blamed;
    if (const int refused = read_min_airflow(dialog, level))
        return refused;
    // When the supply temperature is the value being optimised, its field may hold anything and is
    // not read.
    if (variable != 2) {
        float lowest = 0.0f, highest = 0.0f;
        dsgdlg_supply_temp_range(&s, case_flags(), &lowest, &highest);
        if (read_unit(dialog, 72, kSupply, kTempUnit, &v.supply1, lowest, highest, level) != 0)
            return kSupply;
    }
    return dsgdlg_beam_read_water_and_height(dialog, variable, level);
}

int dsgdlg_beam_read_water_and_height(HWND dialog, int variable, int level)
{
    using namespace dsgdlg_beamcalc_detail;
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsgdlg_statetype& s = st();
    dsg_valuestype& v = s.values;
    const dsg_roomdatatype& r = s.room;
    const int16_t velocity = dsgdlg_get_velocity_level(dialog, &s, 0);
    // The value -999 stands for a velocity that could not be read, so it must not reach the
    // layout.
    if (velocity == -999)
        return DSGDLG_VELOCITY_ID;
    s.layout.ivl = velocity;
    // The induction settings have to be read before the nozzle check below, which chooses its step
    // from qez1. The second list is left alone when the device has one side.
    if (v.qez_sides > 0) {
        v.qez1 = static_cast<int16_t>(dsgdlg_combo_get_data(dialog, 401));
        if (v.qez_sides != 1)
            v.qez2 = static_cast<int16_t>(dsgdlg_combo_get_data(dialog, 402));
    }
    if (b.nozzle_check && nozzle_below_minimum(dialog))
        return kNozzleMinimum;
    if (water_coil()) {
        const dsg_userlimitstype& u = s.userlimits;
        const float room = heating() ? r.rtw : r.rts;
        // The product's inlet range is the start, and the user's pair replaces it when switched
        // on. The room temperature then cuts it, as warmer water cannot cool nor colder water
        // heat: cooling at 10 to 30 in a room at 24 leaves 10 to 24.
        float lowest = b.beam_data[2], highest = b.beam_data[3];
        if (case_flags() & 0x20) {
            lowest = heating() ? u.uv1 : u.ut1;
            highest = heating() ? u.uv2 : u.ut2;
        }
        if (heating())
            lowest = std::fmax(lowest, room);
        else
            highest = std::fmin(highest, room);
        if (variable != 3 && read_unit(dialog, 74, kInlet, kTempUnit, &v.inlet, lowest, highest, level) != 0)
            return kInlet;
        const int n = devices();
        // These limits are per device, while the mass flow field holds the flow of the row. That
        // is why they are multiplied by n when the field is read.
        float mlow = b.beam_data[0], mhigh = b.beam_data[1];
        if (case_flags() & 0x10) {
            mlow = heating() ? u.uw1 : u.um1;
            mhigh = heating() ? u.uw2 : u.um2;
        }
        if (v.massflow_given == 0) {
            // Only an outlet temperature the row reaches between its water
            // flow limits can be calculated.
            float first = 0.0f, second = 0.0f;
            // The inlet just read goes into this range, so it has to be read first. The two ends
            // are put in order below, because either one may be the higher.
            dsgdlg_beam_calls.outlet_range(&r, &v, dsg_st.opcase, &s.layout, mlow, mhigh, &first, &second);
            if (read_unit(dialog, 321, kOutlet, kTempUnit, &v.outlet, std::fmin(first, second),
                          std::fmax(first, second), level) != 0)
                return kOutlet;
        } else if (variable != 4 &&
                   read_unit(dialog, 322, kMassflow, kMassflowUnit, &v.massflow, n * mlow, n * mhigh, level) != 0) {
            return kMassflow;
        }
    }
    // A blow angle that is unset has no number to check and is passed over.
    if (b.blow_angle_row && std::fabs(v.blow - DSG_VALUES_UNSET) > 0.1f &&
        dsgdlg_get_float_range(dialog, &s, 73, kBlowAngle, 1, &v.blow, v.blow_min, v.blow_max, level) != 0)
        return kBlowAngle;
    float lowest = 0.0f, highest = 0.0f;
    dsgdlg_install_height_range(&s, v.voj_count, &lowest, &highest);
    float height = 0.0f;
    // The height is read into a local at level 0, with a message of its own, and reaches the
    // layout only after the ceiling check has passed as well.
    if (unit_get_edit(dialog, DSGDLG_HEIGHT_ID, kLengthUnit, &height, lowest, highest, 0) != 0) {
        if (level > 0)
            dsgdlg_status_height_range(dialog, &s, lowest, highest, 2);
        return DSGDLG_HEIGHT_ID;
    }
    if (dsgdlg_beam_check_ceiling(dialog, height, level) != 0)
        return DSGDLG_HEIGHT_ID;
    s.layout.iih = height;
    return 0;
}

void dsgdlg_beam_clear_results(HWND dialog)
{
    using namespace dsgdlg_beamcalc_detail;
    const dsg_valuestype& v = st().values;
    // These ids hold results in whichever mode is active. The switch below adds the fields that
    // are results in one mode and inputs in another, so that the user's entries stay.
    for (int id = 151; id <= 167; ++id)
        show(dialog, id, L"-");
    show(dialog, DSGDLG_DEW_POINT_ID, L"-");
    const bool aq = dsgdlg_beam.has_aq;
    switch (v.mode1) {
    case 0:
        // With AQ the chamber pressure is an input of this mode and is kept; the AQ airflow is
        // cleared in its place.
        for (int id : {static_cast<int>(kNozzle), static_cast<int>(kDrop), aq ? 172 : static_cast<int>(kPressure)})
            show(dialog, id, L"-");
        break;
    case 1:
    case 2:
        for (int id : {static_cast<int>(DSGDLG_AIRFLOW_ID), static_cast<int>(v.mode1 == 1 ? kPressure : kNozzle), static_cast<int>(kDrop)})
            show(dialog, id, L"-");
        if (aq)
            show(dialog, 172, L"-");
        break;
    case 3:
        show(dialog, kNozzle, L"-");
        show(dialog, kPressure, L"-");
        if (aq) {
            show(dialog, 176, L"-");
            show(dialog, 172, L"-");
        }
        break;
    case 6:
        if (aq)
            show(dialog, 172, L"-");
        break;
    default:
        break;
    }
    if (!water_coil()) {
        for (int id : {kInlet, kMassflow, kOutlet})
            show(dialog, id, L"-");
    } else {
        // One of outlet temperature and mass flow is given and the other calculated, and it is the
        // calculated one that is cleared.
        show(dialog, v.massflow_given ? kOutlet : kMassflow, L"-");
    }
    if (dsgdlg_beam.twin)
        dsgdlg_beam_aq_clear_chamber2(dialog);
}

// Reads the inputs, calculates the capacity and shows the results. With a variable from 1 to 4 it
// optimises that value instead: 1 airflow, 2 supply temperature, 3 inlet temperature, 4 mass flow.
// Returns 0, or -1 when the inputs, the capacity or the optimisation fail.
int dsgdlg_beam_update_results(HWND dialog, int variable, int level)
{
    using namespace dsgdlg_beamcalc_detail;
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsgdlg_statetype& s = st();
    // The button stays off until the calculation has run to its end, so that it cannot be used
    // with a design that was refused halfway.
    if (dsg_st.eto_beam)
        gwdlg_enable(dialog, kJetCalc, 0);
    int16_t columns = 0, rows = 0;
    if (dsgdlg_get_rowcol(dialog, s.layout.iln, &columns, &rows) == 0) {
        s.layout.inc = columns;
        s.layout.inr = rows;
    }
    // Shown before the inputs are read, so that these two stand in the dialog even when a field is
    // refused.
    dsgdlg_show_required_power(dialog, &s.room);
    dsgdlg_show_room_temp(dialog, &s.room);
    s.preview_error[0] = L'\0';
    // The variable is passed negated, which tells the reading to skip its field where that value
    // is not needed. Without a variable the message level is passed.
    if (dsgdlg_beam_read_inputs(dialog, variable != 0 ? -variable : level) != 0) {
        show_typed_dew_point(dialog);
        // In this view the preview is given an error mark in place of a design that does not match
        // the fields.
        if (s.view_mode == 1) {
            std::wcscpy(s.preview_error, L"!");
            locwnd_set_data(GetDlgItem(dialog, DSGDLG_PREVIEW_ID), &s);
        }
        return -1;
    }
    // The room page just read may hold another room: the results show it.
    dsgdlg_show_required_power(dialog, &s.room);
    dsgdlg_show_room_temp(dialog, &s.room);
    dsgdlg_show_dew_points(dialog, &s.room, 0);
    const int n = devices();
    if (b.twin && n > 0) {
        const float sum = s.values.qv1 + s.values.qv2;
        show_value(dialog, DSGDLG_AIRFLOW_SUM_ID, DSGDLG_AIRFLOW_SUM_LABEL_ID, kAirflowUnit, sum);
        show_value(dialog, DSGDLG_AIRFLOW_PER_DEVICE_ID, DSGDLG_AIRFLOW_PER_DEVICE_LABEL_ID, kAirflowUnit, sum / n);
    } else {
        dsgdlg_show_airflows(dialog, &s);
    }
    dsgdlg_status_ok(dialog, &s);
    // The code below divides by the device count.
    if (n < 1)
        return -1;
    const bool heat = heating();
    float per = s.values.qv1 / n;
    // The room is passed by address and its ceiling differences can change here, so the ceiling
    // temperature is worked out afterwards.
    dsg_row_adjust_offsets(dsg_st.opcase, &s.room, s.values.inlet);
    const float room = heat ? s.room.rtw : s.room.rts;
    const float ceiling_temp = room + (heat ? s.room.rdw : s.room.rds);
    if (b.twin) {
        if (dsg_st.eto_beam) {
            unit_set_edit(dialog, kNearCeiling, 250, kTempUnit, s.room.rts + s.room.rds);
            unit_set_edit(dialog, 517, 251, kTempUnit, s.room.rtw + s.room.rdw);
        }
    } else {
        unit_set_edit(dialog, kNearCeiling, 250, kTempUnit, ceiling_temp);
    }
    // The calculation and the optimisation work on a copy. Whatever they change in it, the design
    // takes over only the single value picked out further down.
    dsg_valuestype copy = s.values;
    const dsgdlg_flowkeytype key = dsgdlg_beam_flow_key(copy);
    if (b.has_aq)
        set_float(dialog, 176, copy.aq_split, 1);
    float nozzle = 0.0f, aq = 0.0f;
    if (b.airflow_off) {
        show(dialog, 172, L"-");
        show(dialog, 159, L"-");
    } else if (b.twin) {
        show_value(dialog, 159, 200, kAirflowUnit, (copy.qv1 + copy.qv2) / n);
    } else if (b.has_aq && dsgdlg_beam_calls.split(&key, copy.damper_pos, copy.aq_split, copy.qv1, &nozzle, &aq) == 0) {
        show_value(dialog, 172, 212, kAirflowUnit, aq);
        show_value(dialog, 159, 200, kAirflowUnit, nozzle / n);
    } else {
        show_value(dialog, 159, 200, kAirflowUnit, copy.qv1 / n);
    }
    // An airflow device (a damper, a unit, a module) has no power: its
    // results are its airflows and its operating point.
    if (dsg_st.kind == DSG_KIND_AIRFLOW) {
        // The preview is updated here because this branch returns before the general update.
        locwnd_set_data(GetDlgItem(dialog, DSGDLG_PREVIEW_ID), &s);
        return dsgdlg_beam_airflow_point(dialog, &copy, per);
    }
    dsg_capacitytype cap{};
    const float rh = heat ? s.room.rrw : s.room.rrs;
    const int16_t code = dsgdlg_beam_calls.capacity(dsg_st.opcase, &copy, &s.layout, room, ceiling_temp, rh, s.room.rle,
                                                    s.room.rwi, s.room.rhe, &cap);
    if (code != 0)
        return dsgdlg_capacity_failed(dialog, code, &s);
    // A case number outside the table falls back to group 1, which keeps the index valid for each
    // use of g below.
    const int g = copy.airflow_case >= 0 && copy.airflow_case < DSG_CAPACITY_GROUPS ? copy.airflow_case : 1;
    const float air = cap.group[g].primary;
    const float water = b.electric ? cap.heating_element : cap.group[g].water;
    // The powers are per device and the total is for the row: 4 devices with 250 from water and
    // 100 from air give 1400, or 400 without a coil.
    const float total = b.no_coil ? n * air : n * (water + air);
    if (variable > 0) {
        if (variable > 4)
            return -1;
        // The capacity goes in as the present total and comes back as the one reached.
        float capacity = total;
        HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        const int16_t result = dsgdlg_beam_calls.row_check(&s.room, &s.layout, &s.userlimits, &copy, &capacity,
                                                           static_cast<int16_t>(variable));
        SetCursor(old);
        if (result != 0) {
            // The field and the design value stay as they were, and so do
            // the results of the design: they are shown again, cleared as
            // they were for the optimisation.
            dsgdlg_beam_update_results(dialog, 0, 2);
            // The error is set after the refresh, because a successful refresh writes its own
            // status. The refresh runs with variable 0 and so cannot come back to this branch.
            dsgdlg_status_error(dialog, s.optimum_text, &s);
            return -1;
        }
        b.optimum_power = capacity;
        per = copy.qv1 / n;
        switch (variable) {
        case 1:
            // The airflow of the row is rounded to a whole number: 3 devices at 20.3 make 60.9,
            // which is stored as 61.
            s.values.qv1 = std::floor(n * per + 0.5f);
            unit_set_edit(dialog, DSGDLG_AIRFLOW_ID, 181, kAirflowUnit, s.values.qv1);
            dsgdlg_show_airflows(dialog, &s);
            break;
        case 2:
            s.values.supply1 = copy.supply1;
            unit_set_edit(dialog, kSupply, 182, kTempUnit, s.values.supply1);
            break;
        case 3:
            s.values.inlet = copy.inlet;
            unit_set_edit(dialog, kInlet, 184, kTempUnit, s.values.inlet);
            break;
        default:
            s.values.massflow = copy.massflow;
            unit_set_edit(dialog, kMassflow, 188, kMassflowUnit, s.values.massflow);
            break;
        }
        // The optimised field and its design value are set, but the power and sound results are
        // not refreshed on this path.
        return 0;
    }
    locwnd_set_data(GetDlgItem(dialog, DSGDLG_PREVIEW_ID), &s);
    const float required = heat ? s.room.rph : s.room.rpc;
    if (related_code()) {
        show(dialog, kTotalPower, L"-");
    } else {
        show_value(dialog, kTotalPower, 198, kPowerUnit, total);
        // The colour changes only when the requirement is above the total; a total that just meets
        // it stays black.
        gwstatic_set_color(dialog, kTotalPower, required > total ? DSGDLG_COLOR_ERROR : RGB(0, 0, 0));
    }
    const bool off = b.airflow_off != 0;
    if (copy.category40 || off)
        show(dialog, 161, L"-");
    else
        show_value(dialog, 161, 207, kPowerUnit, air);
    if (off)
        show(dialog, 156, L"-");
    else
        show_value(dialog, 156, 199, kPowerUnit, n * air);
    if (related_code() || b.no_coil) {
        show(dialog, 162, L"-");
        show(dialog, 157, L"-");
    } else {
        show_value(dialog, 162, 210, kPowerUnit, water);
        show_value(dialog, 157, 206, kPowerUnit, n * water);
    }
    if (water_coil()) {
        // The calculated flow is per device and is shown so here, while the input field below
        // takes it times n. Of outlet and mass flow only the one not given is filled in, so the
        // user's entry is not overwritten.
        show_value(dialog, 164, 196, kMassflowUnit, cap.massflow);
        show_value(dialog, 167, 194, kTempUnit, cap.t_water_out[g]);
        if (copy.massflow_given)
            unit_set_edit(dialog, kOutlet, 187, kTempUnit, cap.t_water_out[g]);
        else
            unit_set_edit(dialog, kMassflow, 188, kMassflowUnit, n * cap.massflow);
        const float kpa = cap.dp / 1000.0f;
        show_value(dialog, 166, 193, 11, kpa);
        // The extra 0.01 keeps a drop of practically 15 from raising the warning: 15005 gives
        // 15.005 and passes, 15200 gives 15.2 and warns.
        if (copy.category40 && kpa > 15.01f)
            warn(dialog, 20389, "#Water side pressure drop > 15 kPa");
    }
    dsgdlg_capacity_warning(dialog, &s, b.beam_data[4], water, air);
    if (copy.category40)
        show(dialog, 163, L"-");
    else
        show_value(dialog, 163, 211, kPowerUnit, total / n);
    const bool us = unit_get_system() == 4;
    const float per2 = copy.qv2 / n;
    // Without airflow there is no sound to show, and a two-chamber beam needs air in both
    // chambers.
    if (per < 0.01f || (b.twin && per2 < 0.01f) || (copy.category40 && !related_code())) {
        show(dialog, kSound, L"-");
    } else {
        // The solver writes to what it is given, so it works on locals here and the values shown
        // above stay valid.
        float qv = per, dp = 0.0f, lpa = 0.0f, nr = 0.0f, nc = 0.0f;
        float aqpos = dsgdlg_beam_position(copy), opening = copy.damper_pos, pst = copy.chamber1;
        dp = copy.oppressure1;
        // An unsolved point has no sound either.
        bool solved = dsgdlg_beam_calls.point(&key, &qv, &aqpos, &opening, &dp, &pst) == 0;
        if (solved && b.twin) {
            // The second chamber is solved at the position and opening left by the first, so the
            // first has to be solved before it. The sound is then that of both chambers together.
            float qv2 = per2, dp2 = copy.oppressure2, pst2 = copy.chamber2;
            solved = dsgdlg_twin_calls.point(&key, &qv2, &aqpos, &opening, &dp2, &pst2) == 0 &&
                     dsgdlg_twin_calls.sound(qv, dp, qv2, dp2, &lpa, &nr, &nc) == 0;
        } else if (solved) {
            solved = dsgdlg_beam_calls.sound(qv, dp, &lpa, &nr, &nc) == 0;
        }
        if (!solved) {
            show(dialog, kSound, L"?");
            return 0;
        }
        // Unit system 4 shows the pair of nr and nc, the others the single level lpa.
        if (us)
            dsgdlg_show_pair(dialog, kSound, 197, nr, nc);
        else
            dsgdlg_show_sound(dialog, kSound, 197, lpa);
    }
    if (dsgdlg_beam_calls.row_limits(room, cap.t_air_out[g]) == -1)
        warn(dialog, 20542, "#Out of recomended operation range");
    // The button is enabled again only after the design has been recalculated from the new
    // results.
    if (dsg_st.eto_beam) {
        dsgdlg_recalc_beam_design(dialog, &s);
        gwdlg_enable(dialog, kJetCalc, 1);
    }
    return 0;
}

int dsgdlg_beam_optimize_flags(HWND dialog)
{
    using namespace dsgdlg_beamcalc_detail;
    const dsgdlg_beamtype& b = dsgdlg_beam;
    const dsg_valuestype& v = st().values;
    if (b.twin)
        return dsgdlg_beam_aq_optimize_flags();
    // 31 sets five bits, and each test below takes away what cannot be optimised in this design.
    int flags = 31;
    float supply = 0.0f;
    const float room = heating() ? st().room.rtw : st().room.rts;
    // The wide range accepts a temperature the normal reading would refuse, since only its side of
    // the room temperature matters here. A field that does not read counts as no objection.
    const bool supply_reads = unit_get_edit(dialog, kSupply, kTempUnit, &supply, -100.0f, 100.0f, 0) == 0;
    // Supply air warmer than the room when cooling, or colder when heating, works against the
    // case, so more of it brings no capacity. With cooling at a room temperature of 24, a supply
    // of 26 removes the airflow from the choice.
    const bool wrong_side = !b.electric && supply_reads &&
                            ((!heating() && supply > room) || (heating() && supply < room));
    if (v.mode1 != 0 || b.has_aq || v.category40 || wrong_side)
        flags &= ~DSGDLG_OPT_AIRFLOW;
    if (v.category40)
        flags &= ~DSGDLG_OPT_SUPPLY_TEMP;
    // With the outlet temperature given the mass flow is a result, and neither it nor the inlet is
    // offered. A beam without a water coil has neither.
    if (b.electric || b.no_coil || v.massflow_given == 0)
        flags &= ~(DSGDLG_OPT_INLET_TEMP | DSGDLG_OPT_MASSFLOW);
    else if ((heating() ? st().room.rcw : st().room.rcs) == 1)
        flags &= ~DSGDLG_OPT_INLET_TEMP;
    return flags;
}

int dsgdlg_beam_optimize(HWND dialog, int* variable)
{
    return dsgdlg_optimize_dlg(dialog, dsgdlg_beam_optimize_flags(dialog), variable) == 0 ? 0 : -1;
}

// Rounds the outlet to a tenth in the direction that moves the water flow away from the nearer
// limit, so that the rounded value can still be calculated. Cooling near the upper limit turns
// 16.23 into 16.3, as warmer return water means less flow; heating there gives 16.2. The flow and
// limits are per device.
float dsgdlg_beam_round_outlet(float outlet, float massflow, float lowest, float highest, int heating)
{
    const bool near_max = highest - massflow < massflow - lowest;
    const bool down = (near_max && heating) || (!near_max && !heating);
    const double tenths = static_cast<double>(outlet) * 10.0;
    // The small allowance keeps an outlet that is already a whole tenth. As a float 16.2 is
    // slightly more than that, and ceil alone would make it 16.3.
    const double rounded = down ? std::floor(tenths + 1e-4) : std::ceil(tenths - 1e-4);
    return static_cast<float>(rounded / 10.0);
}

void dsgdlg_beam_water_mode_switch(HWND dialog)
{
    using namespace dsgdlg_beamcalc_detail;
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsgdlg_statetype& s = st();
    if (!water_coil())
        return;
    const int n = devices();
    if (n < 1)
        return;
    const bool heat = heating();
    // These are the same per-device flow limits that are used when the mass flow field is read,
    // including the user's pair.
    float lowest = b.beam_data[0], highest = b.beam_data[1];
    if (case_flags() & 0x10) {
        lowest = heat ? s.userlimits.uw1 : s.userlimits.um1;
        highest = heat ? s.userlimits.uw2 : s.userlimits.um2;
    }
    dsgdlg_beam_water_convert(dialog, &s, n, lowest, highest, 1);
}

// Fills the water field that has become the input from the one that was the input before, so
// massflow_given must already hold the new mode. Only the control is written; the design value
// follows when the fields are read again.
void dsgdlg_beam_water_convert(HWND dialog, dsgdlg_statetype* state, int n, float lowest, float highest,
                               int near_ceiling)
{
    using namespace dsgdlg_beamcalc_detail;
    dsgdlg_statetype& s = *state;
    dsg_valuestype& v = s.values;
    const bool heat = dsgdlg_beam_heating();
    const float room = heat ? s.room.rtw : s.room.rts;
    // Without the near-ceiling option the air at the beam is taken to have the room temperature.
    const float ceiling_temp = near_ceiling ? room + (heat ? s.room.rdw : s.room.rds) : room;
    const float rh = heat ? s.room.rrw : s.room.rrs;
    dsg_valuestype trial = v;
    dsg_capacitytype cap{};
    const int g = v.airflow_case >= 0 && v.airflow_case < DSG_CAPACITY_GROUPS ? v.airflow_case : 1;
    if (v.massflow_given == 1) {
        // The trial keeps the previous mode, with the outlet given, so that the capacity
        // calculation yields the matching mass flow.
        trial.massflow_given = 0;
        float outlet = 0.0f;
        float shown = 0.0f;
        if (dsgdlg_get_unit_range(dialog, &s, 321, kOutlet, kTempUnit, &outlet, 0.0f, 9999.0f, 0) == 0) {
            trial.outlet = outlet;
            const int16_t code = dsgdlg_beam_calls.capacity(dsg_st.opcase, &trial, &s.layout, room, ceiling_temp, rh,
                                                            s.room.rle, s.room.rwi, s.room.rhe, &cap);
            // The codes -3 and -4 still count as a usable result here. For other failures, or an
            // outlet that does not read, the field shows 0.
            if (code == 0 || code == -3 || code == -4)
                shown = n * cap.massflow;
        }
        unit_set_edit(dialog, kMassflow, 188, kMassflowUnit, shown);
        return;
    }
    trial.massflow_given = 1;
    float massflow = 0.0f;
    float shown = 0.0f;
    // The field is checked in the same range as when it is read.
    if (dsgdlg_get_unit_range(dialog, &s, 322, kMassflow, kMassflowUnit, &massflow, n * lowest, n * highest, 0) ==
        0) {
        trial.massflow = massflow;
        const int16_t code = dsgdlg_beam_calls.capacity(dsg_st.opcase, &trial, &s.layout, room, ceiling_temp, rh,
                                                        s.room.rle, s.room.rwi, s.room.rhe, &cap);
        // The typed flow is for the row and the limits are per device, so it is divided by n
        // before the rounding compares them.
        if (code == 0 || code == -3 || code == -4)
            shown = dsgdlg_beam_round_outlet(cap.t_water_out[g], massflow / n, lowest, highest, heat);
    }
    unit_set_edit(dialog, kOutlet, 187, kTempUnit, shown);
}
