// Dialog 207's nozzle airflow ranges, Design calculation and Search: the
// normal nozzle, the min opening, the boost nozzle and the boost effective
// length for given airflows at a given duct static pressure.
#include "dialogs/dsgdlg_nozzle.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "beams/qpbe_zunt.h"
#include "capacity/dsg_operating_points.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_nozzlecalls.h"
#include "dialogs/dsgdlg_status.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "params/dsg_codes.h"
#include "units/qa_units.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"

// The dialog's single working record, shared by the functions here and reset by
// dsgdlg_nozzle_prepare, which also sets its state pointer. Apart from dsgdlg_nozzle_devices, the
// code here uses that pointer without testing it, so prepare has to run first.
dsgdlg_nozzletype dsgdlg_nozzle;

namespace dsgdlg_nozzlesearch_detail {

constexpr int kAirflowUnit = 12;
constexpr int kPressureUnit = 10;

dsg_valuestype& nozzle_values()
{
    return dsgdlg_nozzle.state->values;
}

void nozzle_status(HWND dialog, int32_t number, const char* text, bool warning)
{
    // A number above 0 is looked up among the language texts, with the given text passed along as
    // the default; otherwise the text is shown as it stands, widened to wide characters.
    wchar_t buffer[DSGDLG_WARNINGS_SIZE];
    if (number > 0) {
        qlg_copy_wsz_def(buffer, number, DSGDLG_WARNINGS_SIZE, text);
    } else {
        std::swprintf(buffer, DSGDLG_WARNINGS_SIZE, L"%hs", text);
    }
    if (warning)
        dsgdlg_status_warning(dialog, buffer, dsgdlg_nozzle.state);
    else
        dsgdlg_status_error(dialog, buffer, dsgdlg_nozzle.state);
}

void nozzle_error(HWND dialog, int32_t number, const char* text)
{
    nozzle_status(dialog, number, text, false);
}

// The one-letter code of a list item.
void nozzle_letter(const char* code, char out[2])
{
    out[0] = code[0];
    out[1] = '\0';
}

// The normal and the boost airflow per device.
float nozzle_per_device(float total)
{
    // Without devices the result is 0, so callers need no guard of their own against dividing by
    // zero.
    const int16_t n = dsgdlg_nozzle_devices();
    return n > 0 ? total / static_cast<float>(n) : 0.0f;
}

int16_t nozzle_beam_length()
{
    return dsg_st.beam_len;
}

int16_t nozzle_effective_length()
{
    // A length of 0 or less means that no effective length is held in the working record, and the
    // design's beam_len3 is taken instead.
    return dsgdlg_nozzle.current.length > 0 ? dsgdlg_nozzle.current.length : dsg_st.beam_len3;
}

// The flow data of the nozzle and boost searches.
int nozzle_load(int16_t mode)
{
    const dsg_valuestype& v = nozzle_values();
    return dsgdlg_nozzle_calls.load(mode, DSGDLG_NOZZLE_NO_BOOST_STATE, "", v.zunt_setting, v.aq_split,
                                    v.second_position, &dsgdlg_nozzle.state->userlimits);
}

// The flow data of the Design calculation, which the search's last
// recalculation shares: the boost state and the WUK adjustment the "Aq
// opening" sets. The boost state and the accessory are the ones the row
// check and the engineer view load with, so that all of them read the same
// flow-data record (no boost state for a beam that cannot boost).
int nozzle_load_design(int16_t mode)
{
    const dsg_valuestype& v = nozzle_values();
    return dsgdlg_nozzle_calls.load(mode, dsg_flowdata_boost(&v), dsgdlg_nozzle.state->supply.code, v.zunt_setting,
                                    v.aq_split, v.second_position, &dsgdlg_nozzle.state->userlimits);
}

// The product's parameter text with the min opening's tags.
void nozzle_min_params(float opening, char* text, size_t size)
{
    // Both tags carry one decimal: an opening of 12.5 with a wuk_min of 0.8 appends
    // "|$D=0.8|$E=12.5". Openings that round to the same tenth therefore give the same text and
    // the same result.
    std::snprintf(text, size, "%s|$D=%0.1f|$E=%0.1f", dsg_st.params, static_cast<double>(dsgdlg_nozzle.wuk_min),
                  static_cast<double>(opening));
}

void nozzle_show_opening(HWND dialog)
{
    const float opening = nozzle_values().second_position;
    // The slider counts in tenths, rounded to the nearest: an opening of 12.34 gives floor(123.4 +
    // 0.5), position 123.
    SendDlgItemMessageW(dialog, 172, TBM_SETPOS, TRUE, static_cast<LPARAM>(std::floor(opening * 10.0f + 0.5f)));
    wchar_t text[20];
    std::swprintf(text, 20, L"%.1f", static_cast<double>(opening));
    SetDlgItemTextW(dialog, 177, text);
}

bool nozzle_in_range(float value, float low, float high)
{
    return value >= low && value <= high;
}

// An airflow as its field and the range's message show it: in display
// units at the airflow's decimals.
double nozzle_airflow_shown(float si)
{
    // Rounds half up at the displayed decimals: with one decimal, 12.34 becomes floor(123.4 + 0.5)
    // / 10, which is 12.3.
    const double scale = std::pow(10.0, unit_get_ndes(kAirflowUnit));
    return std::floor(static_cast<double>(unit_trans(kAirflowUnit, si, 0)) * scale + 0.5) / scale;
}

} // namespace dsgdlg_nozzlesearch_detail

int16_t dsgdlg_nozzle_devices(void)
{
    return dsgdlg_nozzle.state ? layout_count_devices(&dsgdlg_nozzle.state->layout) : 0;
}

// Keeps the three forms of a parameter in step: its part of the product code, its entry among the
// pairs and the parameter text. A place below 1, as left for a parameter the product lacks, or an
// empty value is refused before anything changes, and a refused code part leaves the pairs and
// text alone.
int dsgdlg_nozzle_set_param(const char* key, int16_t place, const char* value)
{
    if (place < 1 || value == nullptr || value[0] == '\0' || dsg_code_set_part(dsg_st.code, place, value) != 0)
        return -1;
    char held[QA_PROPAR_VALUE_MAX + 1] = "";
    // The value read is not used; the call only tells whether the product holds this key. A key
    // that is not held is not added, and the change of the code alone still counts as success.
    if (qa_get_propar(dsg_st.pairs.pairs, dsg_st.pairs.count, key, held) == 0) {
        qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, key, value);
        // The text has to be rebuilt from the changed pairs, because nozzle_min_params builds its
        // calculation text from dsg_st.params.
        qa_varbuf_write_params_ex(dsg_st.pairs.pairs, nullptr, dsg_st.pairs.count, dsg_st.params, DSG_PARAMS_SIZE);
    }
    return 0;
}

int dsgdlg_nozzle_set_normal(const char* nozzle_code)
{
    char letter[2];
    dsgdlg_nozzlesearch_detail::nozzle_letter(nozzle_code, letter);
    if (dsgdlg_nozzle_set_param("S", dsgdlg_nozzle.param_s, letter) != 0)
        return -1;
    // Updated only after the code has taken the letter, so the working record never names a nozzle
    // the code refused.
    dsgdlg_nozzle.current.normal_letter = letter[0];
    return 0;
}

int dsgdlg_nozzle_set_boost(const char* nozzle_code)
{
    char letter[2];
    dsgdlg_nozzlesearch_detail::nozzle_letter(nozzle_code, letter);
    if (dsgdlg_nozzle_set_param("P", dsgdlg_nozzle.param_p, letter) != 0)
        return -1;
    dsgdlg_nozzle.current.boost_letter = letter[0];
    return 0;
}

int dsgdlg_nozzle_set_length(int16_t length_mm)
{
    // Eight characters hold any 16-bit number: the longest, -32768, takes six and the terminator
    // one.
    char text[8];
    std::snprintf(text, sizeof text, "%hd", length_mm);
    if (dsgdlg_nozzle_set_param("D", dsgdlg_nozzle.param_d, text) != 0)
        return -1;
    dsgdlg_nozzle.current.length = length_mm;
    return 0;
}

// The code, pairs and text come from dsg_st, since the setters change them there and update only
// the letters and the length in the current record.
void dsgdlg_nozzle_save_code(dsgdlg_nozzlecodetype* saved)
{
    *saved = dsgdlg_nozzle.current;
    std::memcpy(saved->code, dsg_st.code, sizeof saved->code);
    saved->pairs = dsg_st.pairs;
    std::memcpy(saved->params, dsg_st.params, sizeof saved->params);
}

// Puts back the code, pairs, text, letters and length together, but not the airflow ranges or the
// per-metre data. Those still belong to the last nozzle tried, so callers work them out again
// afterwards.
void dsgdlg_nozzle_restore_code(const dsgdlg_nozzlecodetype* saved)
{
    std::memcpy(dsg_st.code, saved->code, sizeof dsg_st.code);
    dsg_st.pairs = saved->pairs;
    std::memcpy(dsg_st.params, saved->params, sizeof dsg_st.params);
    dsgdlg_nozzle.current.normal_letter = saved->normal_letter;
    dsgdlg_nozzle.current.boost_letter = saved->boost_letter;
    dsgdlg_nozzle.current.length = saved->length;
}

namespace dsgdlg_nozzlesearch_detail {

// Reads the technical data; a failure shows the message and keeps the
// values held.
void nozzle_read_per_metre(int32_t number, const char* failure)
{
    float* pm = dsgdlg_nozzle.per_metre;
    // The call fills a copy, so that a failure part of the way through cannot leave new and old
    // figures mixed in per_metre.
    float read[3] = {pm[0], pm[1], pm[2]};
    if (dsgdlg_nozzle_calls.per_metre(&read[0], &read[1], &read[2]) != 0) {
        char text[QLG_MESSAGE_SIZE];
        dsgdlg_nozzle_calls.message(qlg_copy_def(text, number, sizeof text, failure));
        return;
    }
    std::memcpy(pm, read, sizeof read);
}

// Rounding the lower end down and the upper end up widens the range to whole airflows: 2400 mm at
// 12.3 per metre is 29.52, which gives 29 here and 30 from nozzle_ceil_per_length.
float nozzle_floor_per_length(int16_t length, float per_metre)
{
    return static_cast<float>(std::floor(length / 1000.0 * per_metre));
}

float nozzle_ceil_per_length(int16_t length, float per_metre)
{
    return static_cast<float>(std::ceil(length / 1000.0 * per_metre));
}

} // namespace dsgdlg_nozzlesearch_detail

// Works for the nozzles the code holds at the time, so a new nozzle must be set before the call.
// The normal range follows the whole beam length, the boost range only the effective length; all
// results are per device.
void dsgdlg_nozzle_ranges(int16_t beam_length, int16_t length)
{
    using namespace dsgdlg_nozzlesearch_detail;
    nozzle_read_per_metre(26105, "Error in reading dimdata!");
    const float* pm = dsgdlg_nozzle.per_metre;
    dsgdlg_nozzle.normal_min = nozzle_floor_per_length(beam_length, pm[0]);
    dsgdlg_nozzle.normal_max = nozzle_ceil_per_length(beam_length, pm[1]);
    dsgdlg_nozzle.boost_min = 0.0f;
    dsgdlg_nozzle.boost_max = nozzle_ceil_per_length(length, pm[2]);
}

// Spans the nozzle lists by putting their end items into the live code for a moment: the first
// normal nozzle gives the lower limit, the last normal and last boost nozzles the upper ones. This
// covers the whole list only if the lists run from the smallest to the largest nozzle. The boost
// limit uses the full beam length.
void dsgdlg_nozzle_ranges_all(int16_t beam_length)
{
    using namespace dsgdlg_nozzlesearch_detail;
    dsgdlg_nozzlecodetype saved;
    dsgdlg_nozzle_save_code(&saved);
    const calc_valuelisttype& normal = dsgdlg_nozzle.normal_nozzles;
    const calc_valuelisttype& boost = dsgdlg_nozzle.boost_nozzles;
    if (normal.count > 0)
        dsgdlg_nozzle_set_normal(normal.codes[0]);
    nozzle_read_per_metre(26106, "Error in reading first nozzle dimdata!");
    dsgdlg_nozzle.normal_min = nozzle_floor_per_length(beam_length, dsgdlg_nozzle.per_metre[0]);
    if (normal.count > 0)
        dsgdlg_nozzle_set_normal(normal.codes[normal.count - 1]);
    if (boost.count > 0)
        dsgdlg_nozzle_set_boost(boost.codes[boost.count - 1]);
    nozzle_read_per_metre(26107, "Error in reading last nozzle dimdata!");
    dsgdlg_nozzle.normal_max = nozzle_ceil_per_length(beam_length, dsgdlg_nozzle.per_metre[1]);
    dsgdlg_nozzle.boost_min = 0.0f;
    dsgdlg_nozzle.boost_max = nozzle_ceil_per_length(beam_length, dsgdlg_nozzle.per_metre[2]);
    dsgdlg_nozzle_restore_code(&saved);
    // Read again after the restore, since per_metre otherwise keeps the data of the last nozzles
    // instead of those in the code.
    nozzle_read_per_metre(26105, "Error in reading dimdata!");
}

void dsgdlg_nozzle_mode_ranges(void)
{
    // Search has yet to choose the nozzles and the boost length, so its ranges cover the whole
    // lists; Design uses the nozzles and effective length already held.
    const int16_t length = dsgdlg_nozzlesearch_detail::nozzle_beam_length();
    if (dsgdlg_nozzle.mode == DSGDLG_NOZZLE_SEARCH)
        dsgdlg_nozzle_ranges_all(length);
    else
        dsgdlg_nozzle_ranges(length, dsgdlg_nozzlesearch_detail::nozzle_effective_length());
}

// Depends on the opening and on oppressure1, so both must be settled before the call. On failure
// it returns -1 and leaves the minimum airflow and its field as they were.
int dsgdlg_nozzle_min_airflow(HWND dialog)
{
    using namespace dsgdlg_nozzlesearch_detail;
    dsg_valuestype& v = nozzle_values();
    // A shut opening lets no air through: the field shows the 0 the Min
    // position is calculated with.
    if (v.second_position < 0.05f) {
        v.qv_min = 0.0f;
        dsgdlg_nozzle.min_airflow_set = 0;
        unit_set_edit(dialog, 123, 218, kAirflowUnit, v.qv_min);
        return 0;
    }
    char text[DSG_PARAMS_SIZE + 40];
    nozzle_min_params(v.second_position, text, sizeof text);
    float per_device = 0.0f;
    if (dsgdlg_nozzle_calls.min_airflow(text, v.oppressure1, &per_device) != 0)
        return -1;
    // The calculation answers for one device, while the design and the field hold the total.
    v.qv_min = static_cast<float>(dsgdlg_nozzle_devices()) * per_device;
    dsgdlg_nozzle.min_airflow_set = 1;
    unit_set_edit(dialog, 123, 218, kAirflowUnit, v.qv_min);
    return 0;
}

// Returns 0 when the total is in range, otherwise shows the range and hands back the control id it
// was given, so that callers can return it as their own result. The limits are per device and
// multiplied here.
int dsgdlg_nozzle_check_total(HWND dialog, float total, float low, float high, int32_t number, const char* text,
                              int control)
{
    using namespace dsgdlg_nozzlesearch_detail;
    const float n = static_cast<float>(dsgdlg_nozzle_devices());
    // A total worked out from the pressure is held to the range as both
    // are shown: the range's ends are whole airflows, and a total just
    // below its lower end shows as that end.
    const double shown = nozzle_airflow_shown(total);
    // With 2 devices and a lower limit of 15, a total of 29.96 shown at one decimal becomes 30.0
    // and passes, although it lies below 30.
    if (shown >= nozzle_airflow_shown(n * low) && shown <= nozzle_airflow_shown(n * high))
        return 0;
    wchar_t message[DSGDLG_WARNINGS_SIZE], range[DSGDLG_RANGE_TEXT_SIZE];
    qlg_copy_wsz_def(message, number, DSGDLG_WARNINGS_SIZE, text);
    dsgdlg_range_text(kAirflowUnit, 0, n * low, n * high, 1, range);
    // The room left is measured again before each append, less one for the terminator, so a long
    // translated text cuts the range short instead of overrunning the buffer.
    std::wcsncat(message, L" ", DSGDLG_WARNINGS_SIZE - std::wcslen(message) - 1);
    std::wcsncat(message, range, DSGDLG_WARNINGS_SIZE - std::wcslen(message) - 1);
    dsgdlg_status_error(dialog, message, dsgdlg_nozzle.state);
    return control;
}

namespace dsgdlg_nozzlesearch_detail {

int nozzle_check_normal(HWND dialog, int control)
{
    return dsgdlg_nozzle_check_total(dialog, nozzle_values().qv1, dsgdlg_nozzle.normal_min, dsgdlg_nozzle.normal_max, 23844,
                              "#Normal airflow range for devices:", control);
}

int nozzle_check_boost(HWND dialog, int control)
{
    return dsgdlg_nozzle_check_total(dialog, nozzle_values().qv2, dsgdlg_nozzle.boost_min, dsgdlg_nozzle.boost_max, 23846,
                              "#Boost airflow range for devices:", control);
}

void nozzle_show_pressure(HWND dialog, float pressure)
{
    // A pressure of 0.5 or less is not written as a figure; only the field's unit label is set.
    if (pressure > 0.5f)
        unit_set_edit(dialog, 178, 186, kPressureUnit, pressure);
    else
        dsgdlg_set_unit_label(dialog, 178, 186, kPressureUnit);
}

} // namespace dsgdlg_nozzlesearch_detail

// With mode1 at 0 the normal airflow is given: it yields the pressure, and the pressure yields the
// boost airflow. In the other modes the pressure is given and yields both airflows. The result is
// 0, the control id of the field to correct, or -1 when the minimum airflow fails. Values are
// stored and shown before the range checks, so a refused result stays visible.
int dsgdlg_nozzle_design_calc(HWND dialog)
{
    using namespace dsgdlg_nozzlesearch_detail;
    dsg_valuestype& v = nozzle_values();
    const float n = static_cast<float>(dsgdlg_nozzle_devices());
    // A load failure is held back until the mode is known, as each mode reports it with its own
    // message and control.
    const bool loaded = nozzle_load_design(v.mode1) == 0;
    float normal = 0.0f, boost = 0.0f;
    if (v.mode1 == 0) {
        float pressure = 0.0f;
        if (!loaded || dsgdlg_nozzle_calls.dpstmin(nozzle_per_device(v.qv1), &pressure) != 0 ||
            dsgdlg_nozzle_calls.divided(pressure, &normal, &boost) != 0) {
            nozzle_error(dialog, 23828, "#Static pressure can't be found with given airflow!");
            return 101;
        }
        v.oppressure1 = pressure;
        nozzle_show_pressure(dialog, pressure);
        v.qv2 = n * boost;
        unit_set_edit(dialog, 171, 213, kAirflowUnit, v.qv2);
        if (const int refused = nozzle_check_boost(dialog, 171))
            return refused;
    } else {
        if (!loaded || dsgdlg_nozzle_calls.divided(v.oppressure1, &normal, &boost) != 0) {
            nozzle_error(dialog, 23830, "#Airflows can't be found with given pressure drop!");
            return 178;
        }
        v.qv1 = n * normal;
        v.qv2 = n * boost;
        unit_set_edit(dialog, 101, 181, kAirflowUnit, v.qv1);
        unit_set_edit(dialog, 171, 213, kAirflowUnit, v.qv2);
        if (const int refused = nozzle_check_normal(dialog, 101))
            return refused;
        if (const int refused = nozzle_check_boost(dialog, 171))
            return refused;
    }
    unit_set_static(dialog, 153, 0, kAirflowUnit, v.qv1 + v.qv2);
    // Comes last because the minimum airflow is worked out at oppressure1, which the first branch
    // has only just replaced.
    return dsgdlg_nozzle_min_airflow(dialog);
}

// Tries every normal nozzle in the live code and keeps the one whose pressure at the given airflow
// lies nearest to oppressure1. On success it overwrites oppressure1 with that nozzle's own
// pressure, so a caller that wants to search again for the original pressure has to put it back.
int dsgdlg_nozzle_find_normal(HWND dialog)
{
    using namespace dsgdlg_nozzlesearch_detail;
    dsg_valuestype& v = nozzle_values();
    // Candidates are compared at the highest boost setting. It stays set afterwards, and
    // dsgdlg_nozzle_search keeps the earlier value for its failure path.
    v.zunt_setting = dsgdlg_nozzle.boost_high;
    const float x = nozzle_per_device(v.qv1);
    const float target = v.oppressure1;
    const calc_valuelisttype& list = dsgdlg_nozzle.normal_nozzles;
    dsgdlg_nozzlecodetype before;
    dsgdlg_nozzle_save_code(&before);
    int chosen = -1;
    float chosen_pressure = 0.0f, chosen_distance = 0.0f;
    for (int i = 0; i < list.count; ++i) {
        if (dsgdlg_nozzle_set_normal(list.codes[i]) != 0)
            continue;
        // The limits depend on the nozzle just set, so they are renewed for each candidate before
        // its airflow is tested.
        dsgdlg_nozzle_ranges(nozzle_beam_length(), nozzle_effective_length());
        if (!nozzle_in_range(x, dsgdlg_nozzle.normal_min, dsgdlg_nozzle.normal_max))
            continue;
        // A nozzle without flow data or pressure is no candidate.
        float pressure = 0.0f;
        if (nozzle_load(0) != 0 || dsgdlg_nozzle_calls.dpstmin(x, &pressure) != 0)
            continue;
        const float distance = std::fabs(pressure - target);
        // The strict comparison keeps the earlier nozzle in the list when two lie equally near.
        if (chosen < 0 || distance < chosen_distance) {
            chosen = i;
            chosen_pressure = pressure;
            chosen_distance = distance;
        }
    }
    // The loop leaves the last nozzle tried in the code. Restoring it first means that a search
    // without a result changes no nozzle, and the ranges then cover the whole lists again.
    dsgdlg_nozzle_restore_code(&before);
    dsgdlg_nozzle_ranges_all(nozzle_beam_length());
    if (chosen < 0) {
        nozzle_error(dialog, 23840, "#Couldn't find suitable normal nozzle with given information!");
        return -1;
    }
    // Every pass starts from the pressure asked for: one warning tells it.
    if (target > 0.0f && chosen_distance / target > 0.1f && !dsgdlg_nozzle.pressure_warned) {
        // Measured against the pressure asked for: a target of 100 and a nozzle at 112 give 0.12
        // and the warning, while 105 gives 0.05 and none.
        nozzle_status(dialog, 23822, "#Pressure changed over 10%", true);
        dsgdlg_nozzle.pressure_warned = 1;
    }
    v.oppressure1 = chosen_pressure;
    nozzle_show_pressure(dialog, chosen_pressure);
    return dsgdlg_nozzle_set_normal(list.codes[chosen]);
}

// Halves the interval between the opening limits until the pressure needed for the minimum airflow
// meets oppressure1. A minimum airflow below 0.5 needs no search and takes the lowest opening. On
// failure the opening is left unchanged.
int dsgdlg_nozzle_find_minopening(HWND dialog)
{
    using namespace dsgdlg_nozzlesearch_detail;
    dsg_valuestype& v = nozzle_values();
    if (v.qv_min < 0.5f) {
        v.second_position = dsgdlg_nozzle.minpos_low;
        nozzle_show_opening(dialog);
        return 0;
    }
    const float x = nozzle_per_device(v.qv_min);
    float lo = dsgdlg_nozzle.minpos_low, hi = dsgdlg_nozzle.minpos_high;
    for (int halving = 0; halving < DSGDLG_NOZZLE_MAX_PASSES; ++halving) {
        const float mid = (lo + hi) / 2.0f;
        char text[DSG_PARAMS_SIZE + 40];
        nozzle_min_params(mid, text, sizeof text);
        float lowest = 0.0f;
        if (dsgdlg_nozzle_calls.min_dpstmin(text, x, &lowest) != 0)
            break;
        // Either test ends the search: a pressure within 0.5 of the target, or an interval
        // narrower than 0.1. The second accepts the middle even where the pressure does not match,
        // as when the target lies beyond what the limits can reach.
        if (std::fabs(lowest - v.oppressure1) < 0.5f || std::fabs(lo - hi) < 0.1f) {
            v.second_position = mid;
            nozzle_show_opening(dialog);
            return 0;
        }
        // A wider opening needs less pressure. If more is available than this one needs, the
        // answer lies below the middle: between 10 and 50 the middle is 30, and the next interval
        // is 10 to 30.
        if (v.oppressure1 > lowest)
            hi = mid;
        else
            lo = mid;
    }
    nozzle_error(dialog, 23922, "#Minimum airflow opening iteration failed!");
    return -1;
}

// Walks down from the full beam length and returns the length whose boost pressure lies nearest to
// oppressure1, or 0 as soon as a step fails. The code is left holding the last length tried, so
// the caller has to set the one returned.
int16_t dsgdlg_nozzle_boost_length(float airflow)
{
    using namespace dsgdlg_nozzlesearch_detail;
    const float target = nozzle_values().oppressure1;
    int16_t best = 0;
    float best_distance = 0.0f;
    for (int length = nozzle_beam_length(); length >= DSGDLG_NOZZLE_MIN_LENGTH;
         length -= DSGDLG_NOZZLE_LENGTH_STEP) {
        float pressure = 0.0f;
        if (dsgdlg_nozzle_set_length(static_cast<int16_t>(length)) != 0 || nozzle_load(0) != 0 ||
            dsgdlg_nozzle_calls.dpstmin_boost(airflow, &pressure) != 0)
            return 0;
        const float distance = std::fabs(pressure - target);
        // Stops once the distance grows, which relies on the pressure moving steadily in one
        // direction as the length shrinks. With a target of 100 and pressures of 80, 95 and 108
        // the distances are 20, 5 and 8, so the second length wins.
        if (best > 0 && distance > best_distance)
            break;
        if (best == 0 || distance < best_distance) {
            best = static_cast<int16_t>(length);
            best_distance = distance;
        }
    }
    return best;
}

// Takes the first boost nozzle that, at full beam length, needs no more than the available
// pressure, then shortens its effective length to use that pressure up. If the airflow is too
// large for the shortened length, the search resumes with the next nozzle. Without boost airflow
// only the lowest boost setting is applied and the nozzle stays.
int dsgdlg_nozzle_find_boost(HWND dialog)
{
    using namespace dsgdlg_nozzlesearch_detail;
    dsg_valuestype& v = nozzle_values();
    if (v.qv2 < 0.01f) {
        v.zunt_setting =
            qpbe_zunt_pelmo_boost_to_wuk_adj(dsgdlg_nozzle.boost_low, dsgdlg_nozzle.boost_high, dsgdlg_nozzle.boost_low);
        return 0;
    }
    const float x = nozzle_per_device(v.qv2);
    const calc_valuelisttype& list = dsgdlg_nozzle.boost_nozzles;
    for (int start = 0;;) {
        // Each round must start at full length again, as the previous one left a shorter length in
        // the code. If that fails, the start moves to the end of the list, so the loop finds
        // nothing and the error below reports it.
        if (dsgdlg_nozzle_set_length(nozzle_beam_length()) != 0)
            start = list.count;
        int found = -1;
        for (int i = start; i < list.count && found < 0; ++i) {
            float pressure = 0.0f;
            if (dsgdlg_nozzle_set_boost(list.codes[i]) == 0 && nozzle_load(0) == 0 &&
                dsgdlg_nozzle_calls.dpstmin_boost(x, &pressure) == 0 && pressure <= v.oppressure1)
                found = i;
        }
        if (found < 0) {
            nozzle_error(dialog, 23824, "#Couldn't find suitable boost nozzle with given information!");
            return -1;
        }
        // The loop above stopped at the nozzle found, so that nozzle is still in the code while
        // the lengths are tried.
        const int16_t length = dsgdlg_nozzle_boost_length(x);
        if (length <= 0) {
            nozzle_error(dialog, 23826, "#Couldn't find suitable boost effective length with given information!");
            return -1;
        }
        dsgdlg_nozzle_set_length(length);
        // The boost limit shrinks with the effective length, so it is worked out for the chosen
        // length before the total is compared with it.
        dsgdlg_nozzle_ranges(nozzle_beam_length(), length);
        if (nozzle_in_range(v.qv2, 0.0f, static_cast<float>(dsgdlg_nozzle_devices()) * dsgdlg_nozzle.boost_max))
            return 0;
        start = found + 1;
        if (start >= list.count) {
            nozzle_error(dialog, 23924, "#Couldn't find suitable nozzle or length for boost chamber!");
            return 0;
        }
    }
}

namespace dsgdlg_nozzlesearch_detail {

// The passes of the search: 0 settled with the boost found, -1 a step
// failed, 1 unsettled after the last pass.
int nozzle_search_passes(HWND dialog, float p0)
{
    dsg_valuestype& v = nozzle_values();
    // Zero means that no pass has been made yet. The first pass therefore never counts as settled,
    // and at least two are needed.
    float previous = 0.0f;
    for (int pass = 0; pass < DSGDLG_NOZZLE_MAX_PASSES; ++pass) {
        if (dsgdlg_nozzle_find_normal(dialog) != 0 || dsgdlg_nozzle_find_minopening(dialog) != 0)
            return -1;
        // The opening found in one pass enters the flow data of the next and can shift the
        // nozzle's pressure. Passes of 112 and then 112.3 differ by 0.3 and settle; 112 and then
        // 115 need another.
        if (previous < 0.5f || std::fabs(previous - v.oppressure1) > 0.5f) {
            previous = v.oppressure1;
            // The nozzle search replaced the pressure by its own result; without this reset, the
            // next pass would chase that result instead of the pressure asked for. A settled pass
            // skips the reset, so the boost search runs at the settled pressure.
            v.oppressure1 = p0;
            continue;
        }
        return dsgdlg_nozzle_find_boost(dialog) == 0 ? 0 : -1;
    }
    return 1;
}

} // namespace dsgdlg_nozzlesearch_detail

int dsgdlg_nozzle_search(HWND dialog)
{
    using namespace dsgdlg_nozzlesearch_detail;
    dsg_valuestype& v = nozzle_values();
    // Taken before the first nozzle is tried, as every failure below goes back to this copy.
    dsgdlg_nozzle_save_code(&dsgdlg_nozzle.backup);
    dsgdlg_nozzle.pressure_warned = 0;
    const float p0 = v.oppressure1, opening = v.second_position, wuk = v.zunt_setting;
    // The passes start from the widest opening; the first of them already replaces it with the
    // opening it finds.
    v.second_position = dsgdlg_nozzle.minpos_high;
    // Returns -1 so that each failing step can leave with a single statement. The code goes back
    // before the ranges are worked out, because these read the data of the nozzles in the code.
    const auto failed = [&] {
        dsgdlg_nozzle_restore_code(&dsgdlg_nozzle.backup);
        v.oppressure1 = p0;
        v.second_position = opening;
        v.zunt_setting = wuk;
        nozzle_show_pressure(dialog, p0);
        nozzle_show_opening(dialog);
        dsgdlg_nozzle_mode_ranges();
        return -1;
    };
    const int passes = nozzle_search_passes(dialog, p0);
    if (passes < 0)
        return failed();
    // Unsettled: the user is told, and the design goes on at the pressure
    // asked for with the nozzles and opening of the last pass, the boost
    // chamber as it was.
    if (passes == 1) {
        char text[QLG_MESSAGE_SIZE];
        dsgdlg_nozzle_calls.message(
            qlg_copy_def(text, 26108, sizeof text, "Warning: Min adjustment/pressure drop iteration failure!"));
        v.oppressure1 = p0;
        nozzle_show_pressure(dialog, p0);
    }
    float normal = 0.0f, boost = 0.0f;
    // The passes loaded the data without boost state or accessory, so the final airflows are
    // worked out from the record the Design calculation uses.
    if (nozzle_load_design(8) != 0 || dsgdlg_nozzle_calls.divided(v.oppressure1, &normal, &boost) != 0) {
        nozzle_error(dialog, 23830, "#Airflows can't be found with given pressure drop!");
        return failed();
    }
    const float n = static_cast<float>(dsgdlg_nozzle_devices());
    // The airflows entered give way to those that the chosen nozzles deliver at the final
    // pressure.
    v.qv1 = n * normal;
    v.qv2 = n * boost;
    // What the search leaves, the Design calculation takes again: airflows
    // outside the ranges of the nozzles found are refused as Design refuses
    // them.
    dsgdlg_nozzle_ranges(nozzle_beam_length(), nozzle_effective_length());
    // A refused normal airflow ends the test, so its message is not replaced by one about the
    // boost. The airflow fields are written only after both checks pass.
    if (nozzle_check_normal(dialog, 101) != 0 || nozzle_check_boost(dialog, 171) != 0)
        return failed();
    unit_set_edit(dialog, 101, 181, kAirflowUnit, v.qv1);
    unit_set_edit(dialog, 171, 213, kAirflowUnit, v.qv2);
    wchar_t extra[DSG_CODE_SIZE + 4];
    // The four extra characters cover the space and the two brackets; the terminator is already
    // counted in the code's size.
    std::swprintf(extra, DSG_CODE_SIZE + 4, L" (%hs)", dsg_st.code);
    qlg_setdlgname_extra_wsz(dialog, 20302, extra);
    // Recorded only when the search has succeeded, so a failed one leaves the values of the last
    // success in place.
    dsgdlg_nozzle.saved_min_opening = v.second_position;
    dsgdlg_nozzle.saved_wuk = v.zunt_setting;
    return 0;
}
