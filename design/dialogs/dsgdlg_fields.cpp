// Value fields, range texts, combo boxes, result displays and dialog helpers
// of the design dialogs.
#include "dialogs/dsgdlg_fields.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/qpca_ndes.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_status.h"
#include "entry/dsg_state.h"
#include "gwdlg.h"
#include "gwext/gwstatic.h"
#include "language/qlg_texts.h"
#include "params/dsg_codes.h"
#include "units/qa_units.h"
#include "views/layout_place.h"
#include "location/locwnd.h"

namespace dsgdlg_fields_detail {

// Property numbers handed to the unit_ functions, which use them to pick the label, the number of
// decimals and the conversion.
enum {
    kUnitAirflow = 12,
    kUnitLengthM = 16,
    kUnitVelocity = 19,
    kUnitTemperature = 20,
    kUnitPower = 22,
    kUnitSound = 29,
};

// A GWSTATIC keeps its own wide text; other items take the window text.
void set_item_text(HWND dialog, int id, const wchar_t* text)
{
    if (gwstatic_get_item(dialog, id) != nullptr)
        gwstatic_set_textw(dialog, id, text);
    else
        SetDlgItemTextW(dialog, id, text);
}

// A property of 0 or less has no unit and gives an empty label. The buffer must hold
// UNIT_LABEL_SIZE wide characters.
void unit_label(int property, wchar_t* out)
{
    out[0] = L'\0';
    if (property > 0)
        unit_get_label_wsz(property, out, UNIT_LABEL_SIZE);
}

// Clears the buffer first, so that an id missing from the dialog gives an empty text and not stale
// memory. The buffer must hold DSGDLG_LABEL_TEXT_SIZE wide characters.
void label_text(HWND dialog, int label_id, wchar_t* out)
{
    out[0] = L'\0';
    GetDlgItemTextW(dialog, label_id, out, DSGDLG_LABEL_TEXT_SIZE);
}

double power10(int decimals)
{
    return std::pow(10.0, decimals);
}

// Rounds halves upwards, also below zero: with one decimal 2.25 becomes 2.3 (22.5 + 0.5 floors to
// 23), while -2.25 becomes -2.2.
float round_to(float v, int decimals)
{
    const double f = power10(decimals);
    return static_cast<float>(std::floor(v * f + 0.5) / f);
}

// Shared reader of the adjustment and damper fields. It asks for a status message on refusal
// (level 2) and leaves *out as it was; an accepted value is rounded to the decimals the field
// works with.
int get_setting(HWND dialog, dsgdlg_statetype* state, int label_id, int field_id, float* out, int decimals,
                float lowest, float highest)
{
    float v = 0.0f;
    const int r = dsgdlg_get_float_range(dialog, state, label_id, field_id, decimals, &v, lowest, highest, 2);
    if (r == 0)
        *out = round_to(v, decimals);
    return r;
}

// A trackbar holds whole numbers, so values are stored as value times 10^decimals: position 125
// with two decimals reads as 1.25. slider_set and slider_range must use the same decimals.
float slider_get(HWND dialog, int slider_id, int decimals)
{
    const LRESULT pos = SendDlgItemMessageW(dialog, slider_id, TBM_GETPOS, 0, 0);
    return static_cast<float>(pos / power10(decimals));
}

void slider_set(HWND dialog, int slider_id, float value, int decimals)
{
    // Rounding is needed because a float often lies just under its decimal value: 0.29 times 100
    // is about 28.999999, which a plain cast would turn into 28 instead of 29.
    const LPARAM pos = static_cast<LPARAM>(std::lround(value * power10(decimals)));
    SendDlgItemMessageW(dialog, slider_id, TBM_SETPOS, TRUE, pos);
}

void slider_range(HWND dialog, int slider_id, float lowest, float highest, int decimals)
{
    const double f = power10(decimals);
    // The first message does not redraw; the second one does, once both ends are in place.
    SendDlgItemMessageW(dialog, slider_id, TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(std::lround(lowest * f)));
    SendDlgItemMessageW(dialog, slider_id, TBM_SETRANGEMAX, TRUE, static_cast<LPARAM>(std::lround(highest * f)));
}

// The velocity levels the combo lists.
int velocity_levels(int16_t lowest, const dsg_velocityleveltype** first)
{
    // The first table entry is offered when lowest is -1 or less. Otherwise the pointer skips it
    // and the count drops by one, so combo index 0 stands for table entry 1. Filling and reading
    // the combo must therefore pass the same lowest.
    const bool with_lowest = lowest <= -1;
    *first = with_lowest ? &dsg_velocity_levels[0] : &dsg_velocity_levels[1];
    return with_lowest ? DSG_VELOCITY_LEVELS : DSG_VELOCITY_LEVELS - 1;
}

// Converts the stored velocity to the unit on display and appends the unit label. The size is in
// wide characters, not bytes.
void velocity_text(float velocity, wchar_t* out, size_t size)
{
    wchar_t label[UNIT_LABEL_SIZE];
    unit_label(kUnitVelocity, label);
    std::swprintf(out, size, L"%0.*f %ls", unit_get_ndes(kUnitVelocity),
                  static_cast<double>(unit_trans(kUnitVelocity, velocity, 0)), label);
}

// Lists each count from low to high and then selects the current one by its text, so current has
// to lie within the range to be found.
void fill_count_combo(HWND dialog, int id, int16_t low, int16_t high, int16_t current)
{
    gwcb_reset(dialog, id);
    char text[16];
    for (int16_t v = low; v <= high; ++v) {
        std::snprintf(text, sizeof text, "%d", v);
        gwcb_add(dialog, id, text);
    }
    std::snprintf(text, sizeof text, "%hd", current);
    gwcb_select_string(dialog, id, text);
}

// Accepts text that starts with a number. Empty or other text returns -1 and leaves *out
// untouched.
int read_count(HWND dialog, int id, int16_t* out)
{
    char text[32] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return std::sscanf(text, "%hd", out) == 1 ? 0 : -1;
}

// The value of the current operating case: cooling, or heating for both
// heating cases.
float case_value(float cooling, float heating)
{
    return dsg_st.opcase == 0 ? cooling : heating;
}

// Whether the field still shows the stored SI value as the unit shows it:
// a rounded display read back would move a value the user left alone.
bool shows_stored(HWND dialog, int field_id, int property, float stored, float lowest, float highest)
{
    // A stored value that is not finite or lies clearly outside the limits must not be kept. The
    // 0.1 % margin absorbs float error at the ends: limits of 10 and 50 let through about 9.99 to
    // 50.05.
    if (!std::isfinite(stored) || stored < lowest * 0.999f || stored > highest * 1.001f)
        return false;
    // Formats the stored value just as the field would show it and compares the characters. Any
    // other spelling of the same number counts as an edit.
    char shown[64] = "", text[64] = "";
    unit_set_sz(shown, property, stored, 0);
    GetDlgItemTextA(dialog, field_id, text, sizeof text);
    return std::strcmp(shown, text) == 0;
}

} // namespace dsgdlg_fields_detail

// Reads a plain number between the limits. Returns 0 and sets *out, or returns -1 with *out
// unchanged; a level above 0 also reports the label and the allowed range in the status line.
int dsgdlg_get_float_range(HWND dialog, dsgdlg_statetype* state, int label_id, int field_id, int decimals,
                           float* out, float lowest, float highest, int level)
{
    using namespace dsgdlg_fields_detail;
    // Reading into a local keeps the caller's value intact when the field is refused.
    float v = 0.0f;
    if (gwdlg_get_float(dialog, field_id, &v, lowest, highest, 0) == 0) {
        *out = v;
        return 0;
    }
    if (level > 0) {
        wchar_t label[DSGDLG_LABEL_TEXT_SIZE];
        label_text(dialog, label_id, label);
        wchar_t text[GWSTATIC_TEXT_SIZE];
        // For a label "Angle", one decimal and limits 0 and 90 the text becomes "Angle 0.0 ...
        // 90.0".
        std::swprintf(text, GWSTATIC_TEXT_SIZE, L"%ls %0.*f ... %0.*f", label, decimals,
                      static_cast<double>(lowest), decimals, static_cast<double>(highest));
        dsgdlg_status_error(dialog, text, state);
    }
    return -1;
}

// Like dsgdlg_get_float_range, but with unit conversion. Here *out is input as well: it must hold
// the stored value on entry, because that is what the field's text is compared with.
int dsgdlg_get_unit_range(HWND dialog, dsgdlg_statetype* state, int label_id, int field_id, int property,
                          float* out, float lowest, float highest, int level)
{
    using namespace dsgdlg_fields_detail;
    float v = 0.0f;
    if (unit_get_edit(dialog, field_id, property, &v, lowest, highest, 0) == 0) {
        // With two decimals a stored 2.347 is shown as 2.35. If the field still reads 2.35 the
        // stored 2.347 stays; otherwise the value just read replaces it.
        if (!shows_stored(dialog, field_id, property, *out, lowest, highest))
            *out = v;
        return 0;
    }
    if (level > 0) {
        wchar_t label[DSGDLG_LABEL_TEXT_SIZE];
        label_text(dialog, label_id, label);
        wchar_t range[DSGDLG_RANGE_TEXT_SIZE];
        // The -1 asks for the unit's own decimals, so the limits appear in the same precision as
        // the values.
        dsgdlg_range_text(property, -1, lowest, highest, 1, range);
        wchar_t text[GWSTATIC_TEXT_SIZE];
        std::swprintf(text, GWSTATIC_TEXT_SIZE, L"%ls %ls", label, range);
        dsgdlg_status_error(dialog, text, state);
    }
    return -1;
}

// The limits come from state->values, which must be filled for the current device before the field
// is read. The decimals depend on the device code.
int dsgdlg_get_adjustment(HWND dialog, dsgdlg_statetype* state, int label_id, int field_id, float* out)
{
    return dsgdlg_fields_detail::get_setting(dialog, state, label_id, field_id, out, qpca_adj_ndes(dsg_st.code),
                                             state->values.outer_min, state->values.outer_max);
}

int dsgdlg_get_damper(HWND dialog, dsgdlg_statetype* state, int label_id, int field_id, float* out)
{
    return dsgdlg_fields_detail::get_setting(dialog, state, label_id, field_id, out,
                                             qpca_damper_ndes(dsg_st.code), state->values.damper_min,
                                             state->values.damper_max);
}

// The scale of the slider follows the device code in dsg_st. After a change of code the range and
// position have to be set again, or the old position would be read with the new number of
// decimals.
float dsgdlg_get_adjustment_slider(HWND dialog, int slider_id)
{
    return dsgdlg_fields_detail::slider_get(dialog, slider_id, qpca_adj_ndes(dsg_st.code));
}

float dsgdlg_get_damper_slider(HWND dialog, int slider_id)
{
    return dsgdlg_fields_detail::slider_get(dialog, slider_id, qpca_damper_ndes(dsg_st.code));
}

// Set the range before the position: a trackbar pulls a position outside its current range back to
// the nearest end.
void dsgdlg_set_adjustment_slider(HWND dialog, int slider_id, float value)
{
    dsgdlg_fields_detail::slider_set(dialog, slider_id, value, qpca_adj_ndes(dsg_st.code));
}

void dsgdlg_set_damper_slider(HWND dialog, int slider_id, float value)
{
    dsgdlg_fields_detail::slider_set(dialog, slider_id, value, qpca_damper_ndes(dsg_st.code));
}

void dsgdlg_set_adjustment_slider_range(HWND dialog, int slider_id, float lowest, float highest)
{
    dsgdlg_fields_detail::slider_range(dialog, slider_id, lowest, highest, qpca_adj_ndes(dsg_st.code));
}

void dsgdlg_set_damper_slider_range(HWND dialog, int slider_id, float lowest, float highest)
{
    dsgdlg_fields_detail::slider_range(dialog, slider_id, lowest, highest, qpca_damper_ndes(dsg_st.code));
}

// Builds a range text from stored limits. The limits are rounded inwards, the lowest up and the
// highest down, so that each number shown is itself accepted. Without a unit change and with two
// decimals, 1.234 and 5.678 give "1.24 ... 5.67". The buffer must hold DSGDLG_RANGE_TEXT_SIZE wide
// characters.
void dsgdlg_range_text(int property, int decimals, float lowest, float highest, int with_label, wchar_t* out)
{
    // A negative count selects the unit's own decimals; 0 is a real choice and gives whole
    // numbers.
    const int d = decimals < 0 ? unit_get_ndes(property) : decimals;
    const double step = d > 0 ? std::pow(10.0, -d) : 1.0;
    // Adding 0.0 turns the -0 that rounding a zero up gives into 0.
    const double lo = std::ceil(unit_trans(property, lowest, 0) / step - 0.0001) * step + 0.0;
    // The slack of 0.0001 steps stops a tiny division error from moving a limit by a whole step:
    // 24.99999 steps still floors to 25, and for the lower limit 25.00001 still rounds up to 25.
    const double hi = std::floor(unit_trans(property, highest, 0) / step + 0.0001) * step + 0.0;
    if (with_label) {
        wchar_t label[UNIT_LABEL_SIZE];
        dsgdlg_fields_detail::unit_label(property, label);
        std::swprintf(out, DSGDLG_RANGE_TEXT_SIZE, L"%0.*f ... %0.*f %ls", d, lo, d, hi, label);
    } else {
        std::swprintf(out, DSGDLG_RANGE_TEXT_SIZE, L"%0.*f ... %0.*f", d, lo, d, hi);
    }
}

// Takes the label from the dialog's own height label, so the message names the field as the user
// sees it.
void dsgdlg_status_height_range(HWND dialog, dsgdlg_statetype* state, float lowest, float highest, int decimals)
{
    using namespace dsgdlg_fields_detail;
    wchar_t label[DSGDLG_LABEL_TEXT_SIZE];
    label_text(dialog, DSGDLG_HEIGHT_LABEL_ID, label);
    wchar_t range[DSGDLG_RANGE_TEXT_SIZE];
    dsgdlg_range_text(kUnitLengthM, decimals, lowest, highest, 1, range);
    wchar_t text[GWSTATIC_TEXT_SIZE];
    std::swprintf(text, GWSTATIC_TEXT_SIZE, L"%ls %ls", label, range);
    dsgdlg_status_error(dialog, text, state);
}

// Takes its heading from language text 20316 and not from a label in the dialog, because the range
// concerns the devices and not one input field.
void dsgdlg_status_airflow_range(HWND dialog, dsgdlg_statetype* state, float lowest, float highest)
{
    wchar_t head[DSGDLG_LABEL_TEXT_SIZE];
    qlg_copy_wsz_def(head, 20316, sizeof head, "#Airflow range for devices:");
    wchar_t range[DSGDLG_RANGE_TEXT_SIZE];
    dsgdlg_range_text(dsgdlg_fields_detail::kUnitAirflow, -1, lowest, highest, 1, range);
    wchar_t text[GWSTATIC_TEXT_SIZE];
    std::swprintf(text, GWSTATIC_TEXT_SIZE, L"%ls %ls", head, range);
    dsgdlg_status_error(dialog, text, state);
}

// Counts carry no unit, so the limits are written as plain whole numbers without conversion.
void dsgdlg_status_count_range(HWND dialog, dsgdlg_statetype* state, int label_id, int lowest, int highest)
{
    wchar_t label[DSGDLG_LABEL_TEXT_SIZE];
    dsgdlg_fields_detail::label_text(dialog, label_id, label);
    wchar_t text[GWSTATIC_TEXT_SIZE];
    std::swprintf(text, GWSTATIC_TEXT_SIZE, L"%ls %d ... %d", label, lowest, highest);
    dsgdlg_status_error(dialog, text, state);
}

// Adds the levels in table order, which is what lets dsgdlg_get_velocity_level turn the selected
// index back into a level id.
void dsgdlg_fill_velocity_combo(HWND dialog, dsgdlg_statetype* state, int16_t lowest)
{
    using namespace dsgdlg_fields_detail;
    gwcb_reset(dialog, DSGDLG_VELOCITY_ID);
    const dsg_velocityleveltype* levels = nullptr;
    const int n = velocity_levels(lowest, &levels);
    // Stays on the first entry when the layout's level is not among those listed.
    int selected = 0;
    for (int i = 0; i < n; ++i) {
        wchar_t text[40];
        velocity_text(levels[i].velocity, text, 40);
        gwcb_addw(dialog, DSGDLG_VELOCITY_ID, text);
        if (levels[i].id == state->layout.ivl)
            selected = i;
    }
    gwcb_set_sel(dialog, DSGDLG_VELOCITY_ID, selected);
}

// Pass the same lowest as when the combo was filled; with another one the index would point to the
// neighbouring level. Without a selection the index is -1 and the result is -999.
int16_t dsgdlg_get_velocity_level(HWND dialog, dsgdlg_statetype*, int16_t lowest)
{
    const dsg_velocityleveltype* levels = nullptr;
    const int n = dsgdlg_fields_detail::velocity_levels(lowest, &levels);
    const int i = static_cast<int>(SendDlgItemMessageW(dialog, DSGDLG_VELOCITY_ID, CB_GETCURSEL, 0, 0));
    return i >= 0 && i < n ? levels[i].id : static_cast<int16_t>(-999);
}

// Fills the pattern combo and, side by side with it, state->patterns and state->pattern_numbers.
// The combo shows the numbers, while the rest of the code works with the ids, so the arrays and
// the combo must keep the same order.
void dsgdlg_fill_pattern_combo(HWND dialog, dsgdlg_statetype* state, const char* accessory, int16_t pattern)
{
    layout_patternlisttype list;
    int16_t n = layout_patterns_for(dsg_st.category, dsg_layoutinputs.panel_layout_kind, state->search_check, &list);
    // For these device codes an accessory limits the choice to the first four patterns of the
    // list.
    if (dsg_code_in_list(dsg_st.code, "YUN,JUK", 3) && accessory != nullptr && accessory[0] != '\0')
        n = std::min<int16_t>(n, 4);
    // Unused entries must be 0, since dsgdlg_get_pattern takes a 0 as no pattern. Leftovers of a
    // longer list would otherwise pass as valid.
    std::memset(state->patterns, 0, sizeof state->patterns);
    std::memset(state->pattern_numbers, 0, sizeof state->pattern_numbers);
    gwcb_reset(dialog, DSGDLG_PATTERN_ID);
    int selected = 0;
    for (int16_t i = 0; i < n; ++i) {
        state->patterns[i] = list.ids[i];
        state->pattern_numbers[i] = list.numbers[i];
        char text[16];
        std::snprintf(text, sizeof text, "%d", list.numbers[i]);
        gwcb_add(dialog, DSGDLG_PATTERN_ID, text);
        if (list.ids[i] == pattern)
            selected = i;
    }
    if (n > 0)
        gwcb_set_sel(dialog, DSGDLG_PATTERN_ID, selected);
    // A single pattern leaves nothing to choose, so the combo is greyed.
    gwdlg_enable(dialog, DSGDLG_PATTERN_ID, n != 1);
    // Falls back to the first pattern when the requested one is not listed. An empty list gives 0,
    // which dsgdlg_fill_rowcol_from_pattern refuses.
    state->pattern = n > 0 ? state->patterns[selected] : 0;
}

// Translates the selected index into the pattern id stored when the combo was filled; -1 when
// nothing is selected or the entry is empty.
int16_t dsgdlg_get_pattern(HWND dialog, dsgdlg_statetype* state)
{
    const int i = static_cast<int>(SendDlgItemMessageW(dialog, DSGDLG_PATTERN_ID, CB_GETCURSEL, 0, 0));
    if (i < 0 || i >= DSGDLG_PATTERNS || state->patterns[i] == 0)
        return -1;
    return state->patterns[i];
}

// Offers the column and row counts between the limits, corrects the requested counts to fit and
// records them in the state, then greys the combos that may not be changed.
void dsgdlg_fill_rowcol_combos_range(HWND dialog, dsgdlg_statetype* state, int16_t pattern, int16_t low_columns,
                                     int16_t low_rows, int16_t high_columns, int16_t high_rows, int16_t columns,
                                     int16_t rows)
{
    using namespace dsgdlg_fields_detail;
    // A single layout has no counts to choose: both combos show a fixed, greyed 1 and the state's
    // counts are left alone. dsgdlg_get_rowcol then derives the counts from the pattern and does
    // not read these combos.
    if (dsg_dlgcore_hooks.is_layout_single()) {
        for (int id : {DSGDLG_COLUMNS_ID, DSGDLG_ROWS_ID}) {
            gwcb_reset(dialog, id);
            gwcb_add(dialog, id, "1");
            gwcb_set_sel(dialog, id, 0);
            gwdlg_enable(dialog, id, 0);
        }
        return;
    }
    // An earlier call may have greyed the combos, so they are enabled again before the flags of
    // this pattern are applied.
    gwdlg_enable(dialog, DSGDLG_COLUMNS_ID, 1);
    gwdlg_enable(dialog, DSGDLG_ROWS_ID, 1);
    // A pattern that places its own group of units (the corner patterns)
    // has no counts of its own (-1): the group is laid out once, one
    // column by one row, which is what the layout and its placement take.
    low_columns = std::max<int16_t>(low_columns, 1);
    low_rows = std::max<int16_t>(low_rows, 1);
    // Follows the lifting of the low limits, so each combo gets at least one entry: limits of -1
    // and -1 become 1 and 1.
    high_columns = std::max(high_columns, low_columns);
    high_rows = std::max(high_rows, low_rows);
    // Both start as changeable, and the hook clears what the pattern fixes.
    int columns_changeable = 1, rows_changeable = 1;
    dsg_dlgcore_hooks.range_flags(pattern, low_columns, high_columns, low_rows, high_rows, &columns_changeable,
                                  &rows_changeable);
    // A count outside the range goes to the lowest one, not to the nearest end: 8 columns in a
    // range of 2 to 6 become 2.
    if (columns < low_columns || columns > high_columns)
        columns = low_columns;
    if (rows < low_rows || rows > high_rows)
        rows = low_rows;
    // The state takes the corrected counts, so it agrees with what the combos show.
    state->columns = static_cast<uint16_t>(columns);
    state->rows = static_cast<uint16_t>(rows);
    fill_count_combo(dialog, DSGDLG_COLUMNS_ID, low_columns, high_columns, columns);
    fill_count_combo(dialog, DSGDLG_ROWS_ID, low_rows, high_rows, rows);
    if (!columns_changeable)
        gwdlg_enable(dialog, DSGDLG_COLUMNS_ID, 0);
    if (!rows_changeable)
        gwdlg_enable(dialog, DSGDLG_ROWS_ID, 0);
}

// Gets the limits for the room, the pattern and the device category and fills the combos from
// them. state->pattern must already be set, as dsgdlg_fill_pattern_combo does.
int dsgdlg_fill_rowcol_from_pattern(HWND dialog, dsgdlg_statetype* state, int16_t columns, int16_t rows)
{
    // Emptying the combos first makes sure that a failure leaves no counts of the previous pattern
    // on view.
    gwcb_reset(dialog, DSGDLG_COLUMNS_ID);
    gwcb_reset(dialog, DSGDLG_ROWS_ID);
    // The order is lowest columns, lowest rows, highest columns, highest rows, the same as
    // dsgdlg_fill_rowcol_combos_range takes them.
    int16_t limits[4] = {1, 1, 1, 1};
    if (state->pattern <= 0 || layout_category_counts(&state->room, state->pattern, dsg_st.category, &limits[0],
                                                      &limits[1], &limits[2], &limits[3]) != 0) {
        gwdlg_enable(dialog, DSGDLG_COLUMNS_ID, 0);
        gwdlg_enable(dialog, DSGDLG_ROWS_ID, 0);
        return -1;
    }
    dsgdlg_fill_rowcol_combos_range(dialog, state, state->pattern, limits[0], limits[1], limits[2], limits[3],
                                    columns, rows);
    return 0;
}

int dsgdlg_get_rowcol(HWND dialog, int16_t pattern, int16_t* columns, int16_t* rows)
{
    // In a single layout the pattern alone decides: 121 gives 1 column by 2 rows, any other
    // pattern 2 columns by 1 row.
    if (dsg_dlgcore_hooks.is_layout_single()) {
        *columns = pattern == 121 ? 1 : 2;
        *rows = pattern == 121 ? 2 : 1;
        return 0;
    }
    if (dsgdlg_fields_detail::read_count(dialog, DSGDLG_COLUMNS_ID, columns) != 0 ||
        dsgdlg_fields_detail::read_count(dialog, DSGDLG_ROWS_ID, rows) != 0)
        return -1;
    return 0;
}

// Copies pattern and counts from the combos to the state. The state is written after all checks
// have passed, so a return of -1 leaves it unchanged.
int dsgdlg_read_pattern_counts(HWND dialog, dsgdlg_statetype* state)
{
    const int16_t pattern = dsgdlg_get_pattern(dialog, state);
    if (pattern < 0)
        return -1;
    int16_t columns = -1, rows = -1;
    // Patterns 401 to 415 place a fixed group, so the combos are not read. Both counts stay -1,
    // which the unsigned state fields hold as 65535; the group lookup merely confirms that the
    // pattern exists.
    if (pattern >= 401 && pattern <= 415) {
        int16_t count = 0;
        if (layout_pattern_group(pattern, &count) != 0 || count < 0)
            return -1;
    } else if (dsgdlg_get_rowcol(dialog, pattern, &columns, &rows) != 0 || columns < 0 || rows < 0) {
        return -1;
    }
    state->pattern = pattern;
    state->columns = static_cast<uint16_t>(columns);
    state->rows = static_cast<uint16_t>(rows);
    return 0;
}

// Tolerant reader: a missing pattern or unreadable counts keep the layout's earlier values. The
// result is the device count of whatever the layout then holds.
int dsgdlg_read_layout_location(HWND dialog, dsgdlg_statetype* state)
{
    dsg_layouttype& layout = state->layout;
    const int16_t pattern = dsgdlg_get_pattern(dialog, state);
    // The pattern goes into the layout before the counts are read, because a single layout derives
    // its counts from it.
    if (pattern > 0) {
        layout.iln = pattern;
        state->pattern = pattern;
    }
    int16_t columns = 0, rows = 0;
    if (dsgdlg_get_rowcol(dialog, layout.iln, &columns, &rows) == 0) {
        layout.inc = columns;
        layout.inr = rows;
        state->columns = static_cast<uint16_t>(columns);
        state->rows = static_cast<uint16_t>(rows);
    }
    return layout_count_devices(&layout);
}

// Returns 0, or the id of the height field when it is refused, so the caller can tell which field
// to return to. The message appears for a level above 0.
int dsgdlg_read_install_height(HWND dialog, dsgdlg_statetype* state, int level)
{
    using namespace dsgdlg_fields_detail;
    dsg_layouttype& layout = state->layout;
    const dsg_roomdatatype& r = state->room;
    const float lowest = layout_install_height_min(dsg_st.category, r.rhe);
    // The upper limit depends on the layout as well as the room, so pattern and counts should be
    // read into the layout before the height.
    const float highest = layout_install_height_max(&layout, dsg_st.category, r.rle, r.rwi, r.rhe);
    float height = 0.0f;
    if (unit_get_edit(dialog, DSGDLG_HEIGHT_ID, kUnitLengthM, &height, lowest, highest, 0) != 0) {
        if (level > 0)
            dsgdlg_status_height_range(dialog, state, lowest, highest, 2);
        return DSGDLG_HEIGHT_ID;
    }
    layout.iih = height;
    return 0;
}

void dsgdlg_show_text(HWND dialog, int id, const wchar_t* text)
{
    if (gwstatic_get_item(dialog, id) != nullptr)
        gwstatic_set_textw(dialog, id, text);
    else
        SetDlgItemTextW(dialog, id, text);
}

// Both ends of the id range are included. Ids the dialog does not have are skipped, so a range may
// contain gaps.
void dsgdlg_clear_results(HWND dialog, int first, int last)
{
    for (int id = first; id <= last; ++id)
        if (GetDlgItem(dialog, id) != nullptr)
            dsgdlg_show_text(dialog, id, L"-");
}

// Repeats the temperature typed in field 102 in display 153, with its unit in 200. Unreadable text
// or a value outside 1 to 50 shows a dash.
void dsgdlg_show_supply_temp(HWND dialog)
{
    using namespace dsgdlg_fields_detail;
    float t = 0.0f;
    if (unit_get_edit(dialog, 102, kUnitTemperature, &t, 1.0f, 50.0f, 0) == 0)
        unit_set_static(dialog, 153, 200, kUnitTemperature, t);
    else
        dsgdlg_set_unit_label(dialog, 153, 200, kUnitTemperature);
}

// Puts a dash in place of the value but keeps the unit label, so an empty result still shows its
// unit.
void dsgdlg_set_unit_label(HWND dialog, int value_id, int label_id, int property)
{
    dsgdlg_fields_detail::set_item_text(dialog, value_id, L"-");
    wchar_t label[UNIT_LABEL_SIZE];
    dsgdlg_fields_detail::unit_label(property, label);
    SetDlgItemTextW(dialog, label_id, label);
}

// Shows a sound level, or "< floor" when it does not exceed the lowest level worth stating. With a
// floor of 20, both 18 and 20 appear as below 20.
void dsgdlg_show_sound(HWND dialog, int value_id, int label_id, float value)
{
    using namespace dsgdlg_fields_detail;
    // The colour is set on each call, so a red from an earlier result does not linger. It follows
    // the unrounded value: 35.0 is red, 34.9 is black.
    gwstatic_set_color(dialog, value_id, value >= 35.0f ? RGB(255, 0, 0) : RGB(0, 0, 0));
    const float lowest = dsg_st.lpa_floor;
    // A floor under 0.5 counts as no floor, and the value is then shown as it is.
    if (lowest >= 0.5f && value <= lowest) {
        wchar_t number[40];
        unit_set_wsz(number, 40, kUnitSound, lowest, 0);
        wchar_t text[48];
        std::swprintf(text, 48, L"< %ls", number);
        set_item_text(dialog, value_id, text);
        wchar_t label[UNIT_LABEL_SIZE];
        unit_label(kUnitSound, label);
        SetDlgItemTextW(dialog, label_id, label);
        return;
    }
    wchar_t number[40];
    unit_set_wsz(number, 40, kUnitSound, value, 0);
    set_item_text(dialog, value_id, number);
    wchar_t label[UNIT_LABEL_SIZE];
    unit_label(kUnitSound, label);
    SetDlgItemTextW(dialog, label_id, label);
}

// Both values are rounded to whole numbers: 12.4 and 7.8 give "12/8". The unit label is cleared
// because the pair is shown without one.
void dsgdlg_show_pair(HWND dialog, int value_id, int label_id, float a, float b)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%0.0f/%0.0f", static_cast<double>(a), static_cast<double>(b));
    dsgdlg_fields_detail::set_item_text(dialog, value_id, text);
    SetDlgItemTextW(dialog, label_id, L"");
}

// With both set, the cooling and the heating dew point go to their own displays. Otherwise the
// first display shows the one for the current operating case.
void dsgdlg_show_dew_points(HWND dialog, const dsg_roomdatatype* room, int both)
{
    using namespace dsgdlg_fields_detail;
    if (both) {
        unit_set_static(dialog, DSGDLG_DEW_POINT_ID, DSGDLG_DEW_POINT_LABEL_ID, kUnitTemperature,
                        dsg_dlgcore_hooks.dew_point(room->rts, room->rrs));
        unit_set_static(dialog, DSGDLG_DEW_POINT2_ID, DSGDLG_DEW_POINT2_LABEL_ID, kUnitTemperature,
                        dsg_dlgcore_hooks.dew_point(room->rtw, room->rrw));
        return;
    }
    unit_set_static(dialog, DSGDLG_DEW_POINT_ID, DSGDLG_DEW_POINT_LABEL_ID, kUnitTemperature,
                    dsg_dlgcore_hooks.dew_point(case_value(room->rts, room->rtw),
                                                case_value(room->rrs, room->rrw)));
}

void dsgdlg_show_required_power(HWND dialog, const dsg_roomdatatype* room)
{
    using namespace dsgdlg_fields_detail;
    unit_set_static(dialog, DSGDLG_POWER_ID, DSGDLG_POWER_LABEL_ID, kUnitPower,
                    case_value(room->rpc, room->rph));
}

void dsgdlg_show_room_temp(HWND dialog, const dsg_roomdatatype* room)
{
    using namespace dsgdlg_fields_detail;
    unit_set_static(dialog, DSGDLG_ROOM_TEMP_ID, DSGDLG_ROOM_TEMP_LABEL_ID, kUnitTemperature,
                    case_value(room->rts, room->rtw));
}

// Shows the total airflow and the airflow per device from the fields and the layout's device
// count. With two chambers 60 and 40 on 4 devices give 100 and 25. If one input is missing, both
// displays fall back to dashes.
void dsgdlg_show_airflows(HWND dialog, dsgdlg_statetype* state)
{
    using namespace dsgdlg_fields_detail;
    const int16_t n = layout_count_devices(&state->layout);
    float q = 0.0f, q2 = 0.0f;
    const bool first = unit_get_edit(dialog, DSGDLG_AIRFLOW_ID, kUnitAirflow, &q, 1.0f, 1000000.0f, 0) == 0;
    // With one chamber the second field is not read; it counts as valid and q2 stays 0, so the sum
    // below fits both cases.
    const bool second = !dsg_st.twochamber ||
                        unit_get_edit(dialog, DSGDLG_AIRFLOW2_ID, kUnitAirflow, &q2, 1.0f, 1000000.0f, 0) == 0;
    // The check on n also guards the division by the device count.
    if (first && second && q > 0.01f && n > 0 && (!dsg_st.twochamber || q2 > 0.01f)) {
        const float sum = q + q2;
        unit_set_static(dialog, DSGDLG_AIRFLOW_SUM_ID, DSGDLG_AIRFLOW_SUM_LABEL_ID, kUnitAirflow, sum);
        unit_set_static(dialog, DSGDLG_AIRFLOW_PER_DEVICE_ID, DSGDLG_AIRFLOW_PER_DEVICE_LABEL_ID, kUnitAirflow,
                        sum / n);
        return;
    }
    dsgdlg_set_unit_label(dialog, DSGDLG_AIRFLOW_SUM_ID, DSGDLG_AIRFLOW_SUM_LABEL_ID, kUnitAirflow);
    dsgdlg_set_unit_label(dialog, DSGDLG_AIRFLOW_PER_DEVICE_ID, DSGDLG_AIRFLOW_PER_DEVICE_LABEL_ID, kUnitAirflow);
}

// Writes the layout's height with two decimals and then decides whether the user may change it.
void dsgdlg_show_install_height(HWND dialog, dsgdlg_statetype* state)
{
    using namespace dsgdlg_fields_detail;
    const dsg_layouttype& layout = state->layout;
    wchar_t text[40];
    std::swprintf(text, 40, L"%0.2f", static_cast<double>(unit_trans(kUnitLengthM, layout.iih, 0)));
    SetDlgItemTextW(dialog, DSGDLG_HEIGHT_ID, text);
    wchar_t label[UNIT_LABEL_SIZE];
    unit_label(kUnitLengthM, label);
    SetDlgItemTextW(dialog, DSGDLG_HEIGHT_UNIT_ID, label);
    // The first matching rule decides: a non-zero cfi enables the field, category 41 compares the
    // room height with the installation height, category 31 locks it, and other categories need
    // group 10 or one of the two bits in 0x12.
    bool enabled = false;
    if (layout.cfi != 0)
        enabled = true;
    else if (dsg_st.category == 41)
        enabled = dsg_less_by_005(state->room.rhe, layout.iih) != 0;
    else if (dsg_st.category == 31)
        enabled = false;
    else
        enabled = layout_category_group(dsg_st.category) == 10 || (layout_searchcode_flags() & 0x12) != 0;
    // A field whose range holds one height only (a unit that stands on the
    // floor: 0.00 ... 0.00 m) has nothing to type.
    const dsg_roomdatatype& r = state->room;
    const float lowest = layout_install_height_min(dsg_st.category, r.rhe);
    const float highest = layout_install_height_max(&layout, dsg_st.category, r.rle, r.rwi, r.rhe);
    // Limits closer than 0.005 m look alike at two decimals, for example 2.800 and 2.804. The
    // negated comparison also locks the field when a limit is not a number.
    if (!(highest - lowest >= 0.005f))
        enabled = false;
    gwdlg_enable(dialog, DSGDLG_HEIGHT_ID, enabled);
}

// Adds one tab per picture, starting at index first. A picture with a text number takes its title
// from the language texts, others use their own name.
void dsgdlg_add_picture_tabs(HWND tab, int first)
{
    const gwarray& pictures = dsgdlg_state.pictures;
    for (int32_t i = 0; i < pictures.count; ++i) {
        locwnd_picturetype item;
        if (gwarray_get(&pictures, i, &item) != 0)
            continue;
        if (item.text_number > 0) {
            dsgdlg_insert_tab_text(tab, first + i, item.text_number, "Image");
            continue;
        }
        TCITEMW tc{};
        tc.mask = TCIF_TEXT;
        tc.pszText = item.name;
        SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(first + i), reinterpret_cast<LPARAM>(&tc));
    }
}

// The tab control copies the title while the message is handled, so the local buffer may go out of
// scope afterwards.
void dsgdlg_insert_tab_text(HWND tab, int index, int text_number, const char* default_text)
{
    wchar_t text[100];
    qlg_copy_wsz_def(text, text_number, 100, default_text);
    TCITEMW tc{};
    tc.mask = TCIF_TEXT;
    tc.pszText = text;
    SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tc));
}

// Shifts an item vertically, downwards for a positive dy. An id the dialog lacks is ignored.
void dsgdlg_move_item(HWND dialog, int id, int dy)
{
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr)
        return;
    RECT rc;
    GetWindowRect(item, &rc);
    // GetWindowRect gives screen coordinates, but a child window is placed in those of its parent;
    // without the mapping the item would jump by the dialog's screen position.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    SetWindowPos(item, nullptr, rc.left, rc.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moves the bottom edge by dy and keeps the top left corner; a negative dy shrinks. Id 0 means the
// dialog itself. Since the size alone is used, no coordinate mapping is needed.
void dsgdlg_grow_item(HWND dialog, int dy, int id)
{
    HWND item = id != 0 ? GetDlgItem(dialog, id) : dialog;
    if (item == nullptr)
        return;
    RECT rc;
    GetWindowRect(item, &rc);
    SetWindowPos(item, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void dsgdlg_clear_offsets(dsgdlg_statetype* state)
{
    std::memset(state->layout.ir, 0, sizeof state->layout.ir);
    std::memset(state->layout.ic, 0, sizeof state->layout.ic);
}

// Works on the global dsgdlg_state, not on a state passed in. The whole array is copied, so values
// must point to as many elements as the target has, even if fewer are in use.
void dsgdlg_copy_row_values(const int16_t* values, int rows)
{
    std::memcpy(rows ? dsgdlg_state.layout.ir : dsgdlg_state.layout.ic, values, sizeof dsgdlg_state.layout.ir);
}

// Takes up to three ids; pass 0 for a place that is not needed. Items already gone are skipped, so
// a repeated call does no harm.
void dsgdlg_destroy_items(HWND dialog, int id1, int id2, int id3)
{
    for (int id : {id1, id2, id3}) {
        if (id <= 0)
            continue;
        HWND item = GetDlgItem(dialog, id);
        if (item != nullptr)
            DestroyWindow(item);
    }
}

// Uses the same text format as dsgdlg_fill_velocity_combo, so velocities look alike in each combo
// filled through either function.
void dsgdlg_unit_combo_add(HWND dialog, int combo_id, float velocity)
{
    wchar_t text[40];
    dsgdlg_fields_detail::velocity_text(velocity, text, 40);
    gwcb_addw(dialog, combo_id, text);
}
