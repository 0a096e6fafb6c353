/*
 * Runs the helpers that fill, check and show the fields of the design dialogs against a real
 * dialog window from the DialogTest base. Input reaches them as text typed into controls, as combo
 * selections, or through the fixture's state_ and the globals dsg_st and dsg_layoutinputs; results
 * are read back as texts, colours, enabled states and stored values. Within a test, steps build on
 * what earlier ones left in the window and the globals, so their order counts. One test also works
 * on the global dsgdlg_state, and the last compares a picture of the filled dialog with a stored
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "dsg_test_packed.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_status.h"
#include "dsgdlg_dialog_fixture.h"
#include "units/qa_units.h"
#include "views/layout_place.h"
#include "location/locwnd.h"
#include "window_image.h"

namespace {

using dsgdlgtest::copied;

// NIST SP 811: 1 cfm = 0.47194745 l/s; t/degF = 1.8 t/degC + 32.
constexpr double kCfm = 0.47194745;

class DsgDlgFields : public dsgdlgtest::DialogTest {
protected:
    // Returns the text by value, copied out of a local buffer of the size the helper asks for. A
    // label of 0 leaves the unit off, 1 appends it.
    std::wstring range(int property, int decimals, float lo, float hi, int label)
    {
        wchar_t out[DSGDLG_RANGE_TEXT_SIZE];
        dsgdlg_range_text(property, decimals, lo, hi, label, out);
        return out;
    }
};

// Answers yes for every layout, so that, once hooked in, it puts the row and column combos on the
// single-device path whatever the layout state holds.
int singleLayout()
{
    return 1;
}

} // namespace

// The low end is rounded up and the high end down, so that a user who types a shown limit is never
// refused by the true range behind it.
TEST_F(DsgDlgFields, RangeTextsRoundInwards)
{
    // With one decimal 12.34 goes up to 12.4 and 56.78 down to 56.7; rounding to the nearest would
    // give 12.3 and 56.8, both outside the range.
    EXPECT_EQ(range(12, 1, 12.34f, 56.78f, 1), L"12.4 ... 56.7 l/s");
    EXPECT_EQ(range(12, 1, 12.34f, 56.78f, 0), L"12.4 ... 56.7");
    // Decimals of -1 leave the precision to the property: whole numbers for the airflow here, one
    // decimal for the temperature in US units further down.
    EXPECT_EQ(range(12, -1, 12.34f, 56.78f, 1), L"13 ... 56 l/s");
    EXPECT_EQ(range(12, 0, 12.0f, 56.0f, 0), L"12 ... 56");
    // A lowest of 0 is not shown as -0.
    EXPECT_EQ(range(16, 2, 0.0f, 3.0f, 1), L"0.00 ... 3.00 m");

    // The cfm text is parsed and checked against bounds, not compared as a whole, because its
    // digits depend on the factor in the unit table. With kCfm, 12.34 l/s is 26.147 cfm, shown as
    // 26.2, and 56.78 l/s is 120.31 cfm, shown as 120.3.
    unit_set_system("US");
    double lo = 0, hi = 0;
    const std::wstring cfm = range(12, 1, 12.34f, 56.78f, 1);
    ASSERT_EQ(std::swscanf(cfm.c_str(), L"%lf ... %lf", &lo, &hi), 2) << cfm;
    EXPECT_NE(cfm.find(L" cfm"), std::wstring::npos);
    // Inside the true range, and within one shown step (plus the unit
    // table's rounding of the factor) of it.
    EXPECT_GE(lo * kCfm, 12.34 - 1e-6);
    EXPECT_LE(hi * kCfm, 56.78 + 1e-6);
    EXPECT_LT(lo - 12.34 / kCfm, 0.1 + 1e-3 * lo);
    EXPECT_LT(56.78 / kCfm - hi, 0.1 + 1e-3 * hi);

    // Limits that fall exactly on a step stay there: 20 and 26 degrees are 68.0 and 78.8, and
    // noise in the conversion must not push them one step inwards. Between steps the rounding
    // applies: 20.03 is 68.054 and becomes 68.1, 25.97 is 78.746 and becomes 78.7.
    EXPECT_EQ(range(20, -1, 20.0f, 26.0f, 1), L"68.0 ... 78.8 \u00b0F");
    EXPECT_EQ(range(20, -1, 20.03f, 25.97f, 0), L"68.1 ... 78.7");
}

TEST_F(DsgDlgFields, DewPointsByMagnus)
{
    struct Case {
        float t, rh, dew;
    } cases[] = {{24.0f, 50.0f, 12.93f}, {26.0f, 60.0f, 17.62f}, {20.0f, 40.0f, 5.98f}};
    // The tolerance is a little over half of the last digit given in the table, so a correct
    // result passes whichever way its expected value was rounded.
    for (const auto& c : cases)
        EXPECT_NEAR(dsg_dlgcore_hooks.dew_point(c.t, c.rh), c.dew, 0.006) << c.t << " " << c.rh;

    // The two pairs give different dew points, 12.93 for 24/50 and 5.98 for 20/40, so the
    // one-decimal texts tell which pair went into which field.
    dsg_roomdatatype room{};
    room.rts = 24.0f;
    room.rrs = 50.0f;
    room.rtw = 20.0f;
    room.rrw = 40.0f;
    dsgdlg_show_dew_points(dlg_, &room, 1);
    EXPECT_EQ(text(DSGDLG_DEW_POINT_ID), L"12.9");
    EXPECT_EQ(text(DSGDLG_DEW_POINT2_ID), L"6.0");
    EXPECT_EQ(text(DSGDLG_DEW_POINT_LABEL_ID), L"\u00b0C");
    // Emptied by hand first, as the 6.0 of the call before would otherwise still stand there. It
    // staying empty shows that a last argument of 0 writes no second value, while opcase 1 moves
    // the 20/40 pair into the first field.
    SetDlgItemTextW(dlg_, DSGDLG_DEW_POINT2_ID, L"");
    dsg_st.opcase = 1;
    dsgdlg_show_dew_points(dlg_, &room, 0);
    EXPECT_EQ(text(DSGDLG_DEW_POINT_ID), L"6.0");
    EXPECT_EQ(text(DSGDLG_DEW_POINT2_ID), L"");
}

TEST_F(DsgDlgFields, SoundLevels)
{
    // The same control goes from red here to black below, so the colour has to be set on each call
    // and not just when a level is too high.
    dsgdlg_show_sound(dlg_, IDC_DSGTEST_SOUND, IDC_DSGTEST_SOUND_LABEL, 35.0f);
    EXPECT_EQ(color(IDC_DSGTEST_SOUND), RGB(255, 0, 0));
    EXPECT_EQ(text(IDC_DSGTEST_SOUND), L"35");
    EXPECT_EQ(text(IDC_DSGTEST_SOUND_LABEL), L"dB(A)");
    // A level under the floor is shown as the floor with a "<" before it, 18 as "< 20"; one above
    // it, such as 24.4, is rounded to the nearest whole number.
    dsg_st.lpa_floor = 20.0f;
    dsgdlg_show_sound(dlg_, IDC_DSGTEST_SOUND, IDC_DSGTEST_SOUND_LABEL, 18.0f);
    EXPECT_EQ(color(IDC_DSGTEST_SOUND), RGB(0, 0, 0));
    EXPECT_EQ(text(IDC_DSGTEST_SOUND), L"< 20");
    EXPECT_EQ(text(IDC_DSGTEST_SOUND_LABEL), L"dB(A)");
    dsgdlg_show_sound(dlg_, IDC_DSGTEST_SOUND, IDC_DSGTEST_SOUND_LABEL, 24.4f);
    EXPECT_EQ(text(IDC_DSGTEST_SOUND), L"24");
    // Both numbers are rounded to the nearest, 3.4 to 3 and 12.6 to 13. The floor of 20 is still
    // set but does not apply to a pair, and the unit label is emptied.
    dsgdlg_show_pair(dlg_, IDC_DSGTEST_SOUND, IDC_DSGTEST_SOUND_LABEL, 3.4f, 12.6f);
    EXPECT_EQ(text(IDC_DSGTEST_SOUND), L"3/13");
    EXPECT_EQ(text(IDC_DSGTEST_SOUND_LABEL), L"");
}

TEST_F(DsgDlgFields, VelocityCombo)
{
    // The last argument of the fill is the lowest level offered: -1 gives six entries from 0.10
    // m/s, 0 gives five from 0.15 m/s. Each read below is passed the same lowest level as the fill
    // before it.
    state_.layout.ivl = -1;
    dsgdlg_fill_velocity_combo(dlg_, &state_, -1);
    ASSERT_EQ(SendDlgItemMessageW(dlg_, DSGDLG_VELOCITY_ID, CB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(text(DSGDLG_VELOCITY_ID), L"0.10 m/s");
    EXPECT_EQ(dsgdlg_get_velocity_level(dlg_, &state_, -1), -1);
    // Without the lowest level a layout at -1 shows the first entry.
    dsgdlg_fill_velocity_combo(dlg_, &state_, 0);
    ASSERT_EQ(SendDlgItemMessageW(dlg_, DSGDLG_VELOCITY_ID, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(text(DSGDLG_VELOCITY_ID), L"0.15 m/s");
    EXPECT_EQ(dsgdlg_get_velocity_level(dlg_, &state_, 0), 0);
    state_.layout.ivl = 4;
    dsgdlg_fill_velocity_combo(dlg_, &state_, 0);
    EXPECT_EQ(text(DSGDLG_VELOCITY_ID), L"0.25 m/s");
    EXPECT_EQ(dsgdlg_get_velocity_level(dlg_, &state_, 0), 4);
    // Setting the selection to -1 clears it. The answer for "nothing selected" is -999 because -1
    // is a valid level, as shown above.
    SendDlgItemMessageW(dlg_, DSGDLG_VELOCITY_ID, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(dsgdlg_get_velocity_level(dlg_, &state_, 0), -999);
    dsgdlg_unit_combo_add(dlg_, DSGDLG_VELOCITY_ID, 0.5f);
    EXPECT_EQ(SendDlgItemMessageW(dlg_, DSGDLG_VELOCITY_ID, CB_GETCOUNT, 0, 0), 6);
}

TEST_F(DsgDlgFields, PatternCombo)
{
    dsg_st.category = 90;
    std::strcpy(dsg_st.code, "ABC-1");
    // The list shows a short text while the state keeps the pattern's code: 611 is selected as
    // "2", and reading the combo gives 611 again.
    dsgdlg_fill_pattern_combo(dlg_, &state_, "", 611);
    EXPECT_EQ(SendDlgItemMessageW(dlg_, DSGDLG_PATTERN_ID, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(text(DSGDLG_PATTERN_ID), L"2");
    EXPECT_EQ(state_.pattern, 611);
    EXPECT_EQ(dsgdlg_get_pattern(dlg_, &state_), 611);
    EXPECT_TRUE(enabled(DSGDLG_PATTERN_ID));
    // A code that is not in the list is not kept: 999 is replaced by 201 in the state too, so that
    // state and selection agree.
    dsgdlg_fill_pattern_combo(dlg_, &state_, "", 999);
    EXPECT_EQ(state_.pattern, 201);

    dsg_st.category = 50;
    dsgdlg_fill_pattern_combo(dlg_, &state_, "", 0);
    EXPECT_FALSE(enabled(DSGDLG_PATTERN_ID));

    dsg_st.category = 70;
    dsg_layoutinputs.panel_layout_kind = 3; // corner units
    std::strcpy(dsg_st.code, "JUK-1200");
    // The third argument changes the list although category, layout kind and dsg_st.code stay the
    // same: 4 entries for this one, 15 in the next call.
    dsgdlg_fill_pattern_combo(dlg_, &state_, "ZEV-125", 0);
    EXPECT_EQ(SendDlgItemMessageW(dlg_, DSGDLG_PATTERN_ID, CB_GETCOUNT, 0, 0), 4);
    dsgdlg_fill_pattern_combo(dlg_, &state_, "", 405);
    EXPECT_EQ(SendDlgItemMessageW(dlg_, DSGDLG_PATTERN_ID, CB_GETCOUNT, 0, 0), 15);

    // Pattern 405: two devices, no columns or rows.
    ASSERT_EQ(dsgdlg_read_pattern_counts(dlg_, &state_), 0);
    EXPECT_EQ(state_.pattern, 405);
    // The cast makes -1 compare equal whether the field holds it as a signed or as an unsigned
    // 16-bit number.
    EXPECT_EQ(static_cast<int16_t>(state_.columns), -1);
    EXPECT_EQ(static_cast<int16_t>(state_.rows), -1);
    int16_t devices = 0;
    EXPECT_EQ(layout_pattern_group(state_.pattern, &devices), 0);
    EXPECT_EQ(devices, 2);

    // With nothing selected both readers return -1, so a caller has to test for it before using a
    // pattern or its counts.
    SendDlgItemMessageW(dlg_, DSGDLG_PATTERN_ID, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(dsgdlg_get_pattern(dlg_, &state_), -1);
    EXPECT_EQ(dsgdlg_read_pattern_counts(dlg_, &state_), -1);
}

TEST_F(DsgDlgFields, ColumnsAndRowsFromThePattern)
{
    dsg_st.category = 60;
    // Room size and pattern must be in the state before the fill. With these values the combos
    // offer 1 to 4 columns and 1 to 3 rows.
    state_.room.rle = 6.0f;
    state_.room.rwi = 4.5f;
    state_.pattern = 301;
    ASSERT_EQ(dsgdlg_fill_rowcol_from_pattern(dlg_, &state_, 2, 2), 0);
    EXPECT_EQ(SendDlgItemMessageW(dlg_, DSGDLG_COLUMNS_ID, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendDlgItemMessageW(dlg_, DSGDLG_ROWS_ID, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(text(DSGDLG_COLUMNS_ID), L"2");
    EXPECT_TRUE(enabled(DSGDLG_COLUMNS_ID));
    int16_t columns = 0, rows = 0;
    EXPECT_EQ(dsgdlg_get_rowcol(dlg_, 301, &columns, &rows), 0);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 2);
    // A count outside the limits takes the lowest.
    ASSERT_EQ(dsgdlg_fill_rowcol_from_pattern(dlg_, &state_, 9, 3), 0);
    // 9 is over the limit of 4 and falls to 1, not to the nearest limit. The rows are judged on
    // their own, so 3 is kept.
    EXPECT_EQ(text(DSGDLG_COLUMNS_ID), L"1");
    EXPECT_EQ(state_.columns, 1);
    EXPECT_EQ(state_.rows, 3);
    // Pattern 307 has two fixed columns.
    state_.pattern = 307;
    ASSERT_EQ(dsgdlg_fill_rowcol_from_pattern(dlg_, &state_, 2, 1), 0);
    EXPECT_FALSE(enabled(DSGDLG_COLUMNS_ID));
    EXPECT_TRUE(enabled(DSGDLG_ROWS_ID));
    // The counts are read by way of the pattern combo, so it needs 307 selected first. The two
    // columns then come out although the columns combo is disabled.
    dsgdlg_fill_pattern_combo(dlg_, &state_, "", 307);
    EXPECT_EQ(dsgdlg_read_pattern_counts(dlg_, &state_), 0);
    EXPECT_EQ(state_.columns, 2);
    // Without a pattern or counting both are disabled.
    state_.pattern = 0;
    EXPECT_EQ(dsgdlg_fill_rowcol_from_pattern(dlg_, &state_, 1, 1), -1);
    EXPECT_FALSE(enabled(DSGDLG_COLUMNS_ID));
    EXPECT_FALSE(enabled(DSGDLG_ROWS_ID));
    // The failed fill left both combos disabled, and reading them now fails too, even with a valid
    // pattern number passed in.
    EXPECT_EQ(dsgdlg_get_rowcol(dlg_, 301, &columns, &rows), -1);
    dsg_st.category = 11;
    state_.pattern = 301;
    EXPECT_EQ(dsgdlg_fill_rowcol_from_pattern(dlg_, &state_, 1, 1), -1);
    // A single-device layout shows 1 and gives its two panels.
    dsg_dlgcore_hooks.is_layout_single = singleLayout;
    // The combos show a single 1, yet the read gives two panels, and the layout number decides
    // their direction: 121 gives 2 rows in 1 column, 120 gives 2 columns from the same combos.
    dsgdlg_fill_rowcol_combos_range(dlg_, &state_, 121, 1, 1, 5, 5, 3, 3);
    EXPECT_EQ(text(DSGDLG_ROWS_ID), L"1");
    EXPECT_FALSE(enabled(DSGDLG_ROWS_ID));
    EXPECT_EQ(dsgdlg_get_rowcol(dlg_, 121, &columns, &rows), 0);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(dsgdlg_get_rowcol(dlg_, 120, &columns, &rows), 0);
    EXPECT_EQ(columns, 2);
}

// The readers return 0 for an accepted number and something else for a refusal, and a refused text
// must leave the caller's value as it was.
TEST_F(DsgDlgFields, NumberFieldsRefuseTextWithTheirLabelAndRange)
{
    float value = 7.0f;
    type(DSGDLG_AIRFLOW_ID, L"abc");
    // The last argument chooses the reporting: with 0 the refusal is silent and the status stays
    // empty, with 2 the label and the range are written there in the error colour.
    EXPECT_NE(dsgdlg_get_float_range(dlg_, &state_, IDC_DSGTEST_AIRFLOW_LABEL, DSGDLG_AIRFLOW_ID, 1, &value, 1.0f,
                                     5.0f, 0),
              0);
    EXPECT_EQ(text(DSGDLG_STATUS_ID), L"");
    EXPECT_NE(dsgdlg_get_float_range(dlg_, &state_, IDC_DSGTEST_AIRFLOW_LABEL, DSGDLG_AIRFLOW_ID, 1, &value, 1.0f,
                                     5.0f, 2),
              0);
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(text(DSGDLG_STATUS_ID), L"Total airflow: 1.0 ... 5.0");
    EXPECT_EQ(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR);
    // A decimal comma is taken like a point, so "2,5" is read as 2.5.
    type(DSGDLG_AIRFLOW_ID, L"2,5");
    EXPECT_EQ(dsgdlg_get_float_range(dlg_, &state_, IDC_DSGTEST_AIRFLOW_LABEL, DSGDLG_AIRFLOW_ID, 1, &value, 1.0f,
                                     5.0f, 2),
              0);
    EXPECT_FLOAT_EQ(value, 2.5f);

    type(DSGDLG_AIRFLOW_ID, L"9x");
    EXPECT_NE(dsgdlg_get_unit_range(dlg_, &state_, IDC_DSGTEST_AIRFLOW_LABEL, DSGDLG_AIRFLOW_ID, 12, &value, 12.34f,
                                    56.78f, 2),
              0);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(text(DSGDLG_STATUS_ID), L"Total airflow: 13 ... 56 l/s");
    // The limits are passed in the kept unit, l/s, so the typed number has to be converted before
    // it is checked: 72 m3/h is 20 l/s and passes, while an unconverted 72 would be over 56.78.
    unit_set_system("EURO"); // m3/h shown, l/s kept
    type(DSGDLG_AIRFLOW_ID, L"72");
    EXPECT_EQ(dsgdlg_get_unit_range(dlg_, &state_, IDC_DSGTEST_AIRFLOW_LABEL, DSGDLG_AIRFLOW_ID, 12, &value, 12.34f,
                                    56.78f, 2),
              0);
    EXPECT_NEAR(value, 20.0f, 1e-4);

    unit_set_system("NORDIC");
    dsgdlg_status_airflow_range(dlg_, &state_, 12.34f, 56.78f);
    EXPECT_EQ(text(DSGDLG_STATUS_ID), L"#Airflow range for devices: 13 ... 56 l/s");
    // Limits that are whole steps are not moved inwards: 2.0 and 2.7 stay 2.00 and 2.70.
    dsgdlg_status_height_range(dlg_, &state_, 2.0f, 2.7f, 2);
    EXPECT_EQ(text(DSGDLG_STATUS_ID), L"Installation height: 2.00 ... 2.70 m");
}

TEST_F(DsgDlgFields, AdjustmentFieldsAndSliders)
{
    std::strcpy(dsg_st.code, "ABC-1");
    state_.values.outer_min = 0.0f;
    state_.values.outer_max = 10.0f;
    float value = -1.0f;
    // Accepted adjustments are rounded to one decimal, 3.46 to 3.5, and 12 is refused against
    // outer_min and outer_max without touching the 3.5. The damper works the same way with limits
    // of its own.
    type(IDC_DSGTEST_ADJUST, L"3.46");
    ASSERT_EQ(dsgdlg_get_adjustment(dlg_, &state_, IDC_DSGTEST_ADJUST_LABEL, IDC_DSGTEST_ADJUST, &value), 0);
    EXPECT_FLOAT_EQ(value, 3.5f);
    type(IDC_DSGTEST_ADJUST, L"12");
    EXPECT_NE(dsgdlg_get_adjustment(dlg_, &state_, IDC_DSGTEST_ADJUST_LABEL, IDC_DSGTEST_ADJUST, &value), 0);
    EXPECT_FLOAT_EQ(value, 3.5f);
    EXPECT_EQ(text(DSGDLG_STATUS_ID), L"Adjustment: 0.0 ... 10.0");
    state_.values.damper_min = 1.0f;
    state_.values.damper_max = 2.0f;
    type(IDC_DSGTEST_ADJUST, L"1.56");
    ASSERT_EQ(dsgdlg_get_damper(dlg_, &state_, IDC_DSGTEST_ADJUST_LABEL, IDC_DSGTEST_ADJUST, &value), 0);
    EXPECT_FLOAT_EQ(value, 1.6f);

    // A trackbar holds whole numbers only, so adjustments are stored in tenths: 10.0 is position
    // 100 and 3.5 is position 35.
    dsgdlg_set_adjustment_slider_range(dlg_, IDC_DSGTEST_SLIDER, 0.0f, 10.0f);
    EXPECT_EQ(SendDlgItemMessageW(dlg_, IDC_DSGTEST_SLIDER, TBM_GETRANGEMAX, 0, 0), 100);
    dsgdlg_set_adjustment_slider(dlg_, IDC_DSGTEST_SLIDER, 3.5f);
    EXPECT_EQ(SendDlgItemMessageW(dlg_, IDC_DSGTEST_SLIDER, TBM_GETPOS, 0, 0), 35);
    EXPECT_FLOAT_EQ(dsgdlg_get_adjustment_slider(dlg_, IDC_DSGTEST_SLIDER), 3.5f);
    // The range goes in before the position because a trackbar keeps its position within its
    // range. Only the way there and back is checked here, not the damper's scale.
    dsgdlg_set_damper_slider_range(dlg_, IDC_DSGTEST_SLIDER, 1.0f, 2.0f);
    dsgdlg_set_damper_slider(dlg_, IDC_DSGTEST_SLIDER, 1.3f);
    EXPECT_FLOAT_EQ(dsgdlg_get_damper_slider(dlg_, IDC_DSGTEST_SLIDER), 1.3f);
}

TEST_F(DsgDlgFields, AirflowsRoomValuesAndInstallationHeight)
{
    // Two by two devices share the 120 l/s, which gives 30 each.
    state_.layout.iln = 603;
    state_.layout.inr = 2;
    state_.layout.inc = 2;
    type(DSGDLG_AIRFLOW_ID, L"120");
    dsgdlg_show_airflows(dlg_, &state_);
    EXPECT_EQ(text(DSGDLG_AIRFLOW_SUM_ID), L"120");
    EXPECT_EQ(text(DSGDLG_AIRFLOW_PER_DEVICE_ID), L"30");
    EXPECT_EQ(text(DSGDLG_AIRFLOW_SUM_LABEL_ID), L"l/s");
    // With two chambers field 301 is added to the sum, 120 + 40 = 160. A 0 in it turns both
    // results into dashes instead of showing the 120 alone, but the unit labels stay.
    dsg_st.twochamber = 1;
    type(301, L"40");
    dsgdlg_show_airflows(dlg_, &state_);
    EXPECT_EQ(text(DSGDLG_AIRFLOW_SUM_ID), L"160");
    type(301, L"0");
    dsgdlg_show_airflows(dlg_, &state_);
    EXPECT_EQ(text(DSGDLG_AIRFLOW_SUM_ID), L"-");
    EXPECT_EQ(text(DSGDLG_AIRFLOW_PER_DEVICE_ID), L"-");
    EXPECT_EQ(text(DSGDLG_AIRFLOW_PER_DEVICE_LABEL_ID), L"l/s");

    dsg_roomdatatype room{};
    room.rts = 24.0f;
    room.rtw = 21.0f;
    room.rpc = 1500.0f;
    room.rph = 800.0f;
    dsgdlg_show_required_power(dlg_, &room);
    dsgdlg_show_room_temp(dlg_, &room);
    EXPECT_EQ(text(DSGDLG_POWER_ID), L"1500");
    EXPECT_EQ(text(DSGDLG_POWER_LABEL_ID), L"W");
    EXPECT_EQ(text(DSGDLG_ROOM_TEMP_ID), L"24.0");
    // Switches the shown power from rpc, 1500, to rph, 800.
    dsg_st.opcase = 2;
    dsgdlg_show_required_power(dlg_, &room);
    EXPECT_EQ(text(DSGDLG_POWER_ID), L"800");

    state_.layout.iih = 2.45f;
    state_.room.rhe = 2.7f;
    // Categories 60 and 41 can be edited with no flag set, 31 stays closed even with 0x12.
    // Category 10 is opened by either the bit 0x10 or a cfi of 1, each tried alone.
    struct Case {
        int16_t category, free, flags;
        bool enabled;
    } cases[] = {{60, 0, 0, true}, {31, 0, 0x12, false}, {41, 0, 0, true}, {10, 0, 0, false},
                 {10, 0, 0x10, true}, {10, 1, 0, true}};
    for (const auto& c : cases) {
        dsg_st.category = c.category;
        state_.layout.cfi = c.free;
        dsg_layoutinputs.sc_read = 1;
        dsg_layoutinputs.sc_flags = c.flags;
        dsgdlg_show_install_height(dlg_, &state_);
        EXPECT_EQ(enabled(DSGDLG_HEIGHT_ID), c.enabled) << c.category << " " << c.flags;
    }
    EXPECT_EQ(text(DSGDLG_HEIGHT_ID), L"2.45");
    EXPECT_EQ(text(DSGDLG_HEIGHT_UNIT_ID), L"m");
}

TEST_F(DsgDlgFields, PlumbingHelpers)
{
    dsgdlg_destroy_items(dlg_, IDC_DSGTEST_EXTRA, 0, 9999);
    EXPECT_EQ(GetDlgItem(dlg_, IDC_DSGTEST_EXTRA), nullptr);
    EXPECT_NE(GetDlgItem(dlg_, DSGDLG_STATUS_ID), nullptr);

    RECT before, after;
    // Window rectangles are in screen coordinates, so only differences are compared. Measured
    // after both calls, a shift of exactly 7 also shows that growing by 5 leaves the top edge
    // where it is.
    GetWindowRect(GetDlgItem(dlg_, IDC_DSGTEST_SOUND), &before);
    dsgdlg_move_item(dlg_, IDC_DSGTEST_SOUND, 7);
    dsgdlg_grow_item(dlg_, 5, IDC_DSGTEST_SOUND);
    GetWindowRect(GetDlgItem(dlg_, IDC_DSGTEST_SOUND), &after);
    EXPECT_EQ(after.top - before.top, 7);
    EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), 5);
    GetWindowRect(dlg_, &before);
    // An id of 0 stands for the dialog window itself.
    dsgdlg_grow_item(dlg_, 10, 0);
    GetWindowRect(dlg_, &after);
    EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), 10);

    // The tab and row helpers below take no state argument and work on the global dsgdlg_state,
    // not on the fixture's state_. It is cleared before the first append and released after the
    // last use.
    dsgdlg_state_clear(&dsgdlg_state);
    locwnd_picturetype picture{};
    std::wcscpy(picture.name, L"Front");
    gwarray_append(&dsgdlg_state.pictures, &picture);
    // The same variable is changed and appended again, which relies on the array holding its own
    // copy. The first tab is labelled with the name; this one, with the number 99998, comes out as
    // "Image" although its name is still "Front".
    picture.text_number = 99998;
    gwarray_append(&dsgdlg_state.pictures, &picture);
    HWND tabs = GetDlgItem(dlg_, IDC_DSGTEST_TABS);
    dsgdlg_insert_tab_text(tabs, 0, 20308, "LOCATION");
    dsgdlg_add_picture_tabs(tabs, 1);
    ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    wchar_t label[100];
    const wchar_t* expected[] = {L"LOCATION", L"Front", L"Image"};
    for (int i = 0; i < 3; ++i) {
        // The control copies the text into the buffer it is given, up to cchTextMax characters, so
        // that number must match the size of label.
        TCITEMW tc{};
        tc.mask = TCIF_TEXT;
        tc.pszText = label;
        tc.cchTextMax = 100;
        SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&tc));
        EXPECT_STREQ(label, expected[i]);
    }

    int16_t offsets[20];
    for (int i = 0; i < 20; ++i)
        offsets[i] = static_cast<int16_t>(10 * i);
    // The flag picks one of two arrays and the other is left alone. The last element, 10 x 19 =
    // 190, shows that all 20 values are copied.
    dsgdlg_copy_row_values(offsets, 1);
    EXPECT_EQ(copied(dsgdlg_state.layout.ir[19]), 190);
    EXPECT_EQ(copied(dsgdlg_state.layout.ic[19]), 0);
    dsgdlg_copy_row_values(offsets, 0);
    EXPECT_EQ(copied(dsgdlg_state.layout.ic[5]), 50);
    dsgdlg_clear_offsets(&dsgdlg_state);
    EXPECT_EQ(copied(dsgdlg_state.layout.ir[19]), 0);
    EXPECT_EQ(copied(dsgdlg_state.layout.ic[5]), 0);
    dsgdlg_state_release(&dsgdlg_state);

    // Property 0 has no unit: the field gets a dash and the label is emptied.
    dsgdlg_set_unit_label(dlg_, DSGDLG_POWER_ID, DSGDLG_POWER_LABEL_ID, 0);
    EXPECT_EQ(text(DSGDLG_POWER_ID), L"-");
    EXPECT_EQ(text(DSGDLG_POWER_LABEL_ID), L"");
}

TEST_F(DsgDlgFields, FilledDialogLooksRight)
{
    dsg_st.category = 60;
    state_.room.rle = 6.0f;
    state_.room.rwi = 4.5f;
    state_.room.rts = 24.0f;
    state_.room.rrs = 50.0f;
    state_.room.rtw = 20.0f;
    state_.room.rrw = 40.0f;
    state_.room.rpc = 1500.0f;
    state_.layout.iih = 2.5f;
    state_.layout.ivl = 1;
    state_.layout.iln = 301;
    state_.layout.inr = 2;
    state_.layout.inc = 3;
    dsgdlg_fill_pattern_combo(dlg_, &state_, "", 301);
    dsgdlg_fill_rowcol_from_pattern(dlg_, &state_, 3, 2);
    dsgdlg_fill_velocity_combo(dlg_, &state_, 0);
    // 120 l/s go to 2 x 3 devices, 20 each. Field 301 is emptied so that no second airflow appears
    // in the picture.
    type(DSGDLG_AIRFLOW_ID, L"120");
    type(301, L"");
    dsgdlg_show_airflows(dlg_, &state_);
    dsgdlg_show_install_height(dlg_, &state_);
    dsgdlg_show_room_temp(dlg_, &state_.room);
    dsgdlg_show_required_power(dlg_, &state_.room);
    dsgdlg_show_dew_points(dlg_, &state_.room, 1);
    dsgdlg_show_sound(dlg_, IDC_DSGTEST_SOUND, IDC_DSGTEST_SOUND_LABEL, 36.0f);
    dsgdlg_insert_tab_text(GetDlgItem(dlg_, IDC_DSGTEST_TABS), 0, 20308, "LOCATION");
    dsgdlg_status_ok(dlg_, &state_);
    // Written after the ok status, so the warning is what the picture shows.
    dsgdlg_status_warning(dlg_, L"#Airflow not optimal for cooling", &state_);

    SetWindowPos(dlg_, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // RDW_UPDATENOW paints the dialog and its children before the call returns, so the capture
    // needs no message loop to run first.
    RedrawWindow(dlg_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const tavtest::Image image = tavtest::captureClient(dlg_);
    ASSERT_FALSE(image.empty());
    // An empty string means the pictures match; otherwise it describes the difference and goes
    // into the failure message.
    const std::string difference =
        tavtest::compareWithGolden(image, L"design/tests/data/dsgdlg_fields_dialog.png", 48, 0.005);
    EXPECT_TRUE(difference.empty()) << difference;
}
