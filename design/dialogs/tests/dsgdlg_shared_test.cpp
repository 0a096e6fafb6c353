/*
 * Exercises the helpers that the design dialogs share, from dividing the room among the devices to
 * value ranges, status texts and the default room. Tests fill state_ and the global dsg_st, call
 * one helper directly and read the result from the state, from a control's text or from messages
 * posted to a parent. Calls that would leave the helpers are caught by replacements: a function
 * put into dsgdlg_calls, page callbacks that count into a global, and a harness that answers
 * message boxes. Those replacements and the stored default room outlive a single call, so they are
 * reset or put back around their use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_calls.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_status.h"
#include "dsg_test_packed.h"
#include "dsg_test_placements.h"
#include "dsgdlg_dialog_fixture.h"
#include "gwstate.h"
#include "modal_ui_harness.h"
#include "room/qa_default_room.h"
#include "location/locwnd.h"

namespace {

using dsgdlgtest::at;
using dsgdlgtest::copied;
using dsgdlgtest::Placements;

// The call table is global, so it is reset on both sides of a test: a recalculation function
// installed by one test must not be found by the next.
class DsgDlgShared : public dsgdlgtest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dsgdlg_calls_reset();
    }
    void TearDown() override
    {
        dsgdlg_calls_reset();
        DialogTest::TearDown();
    }
    // Sets the counts in state_.layout and the room size only. The separate pattern, columns and
    // rows of state_ stay as they were, so a test whose helper reads those must set them as well.
    void layout(int16_t pattern, int16_t columns, int16_t rows, float length, float width)
    {
        state_.layout.iln = pattern;
        state_.layout.inc = columns;
        state_.layout.inr = rows;
        state_.room.rle = length;
        state_.room.rwi = width;
    }
};

// A top-level window that records the WM_COMMAND ids posted to it.
class SpyParent {
public:
    // Registering the class a second time fails, which does no harm because the first registration
    // still serves. The id list is static and may hold ids from an earlier spy, so it is emptied
    // here.
    SpyParent()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DsgDlgSpyParent";
        RegisterClassW(&wc);
        wnd_ = CreateWindowW(L"DsgDlgSpyParent", L"spy", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
        commands().clear();
    }
    ~SpyParent() { DestroyWindow(wnd_); }
    SpyParent(const SpyParent&) = delete;
    SpyParent& operator=(const SpyParent&) = delete;
    HWND get() const { return wnd_; }
    // Delivers what was posted, then the ids seen.
    const std::vector<WPARAM>& received() const
    {
        // Posted messages reach the window procedure only when they are dispatched, so the queue
        // is drained before the list is read. This dispatches messages for every window of the
        // thread, not just the spy's.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        return commands();
    }

private:
    // Static because the window procedure gets no object pointer. All spies therefore share one
    // list, and the reference handed out by received() shows ids that arrive later too.
    static std::vector<WPARAM>& commands()
    {
        static std::vector<WPARAM> seen;
        return seen;
    }
    static LRESULT CALLBACK proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        // The whole wParam is kept, so comparing it with a bare command id also requires a
        // notification code of zero in the high word.
        if (msg == WM_COMMAND)
            commands().push_back(wp);
        return DefWindowProcW(wnd, msg, wp, lp);
    }
    HWND wnd_ = nullptr;
};

// Takes the place of the design core's recalculation and reports success with 0, which lets the
// notification that follows a completed run be tested.
int recalcDone(const dsg_valuestype*, const ombr_methoddatatype*)
{
    return 0;
}

} // namespace

TEST_F(DsgDlgShared, TwoRowPatternDividesTheLengthInQuarterCells)
{
    layout(611, 3, 2, 9.0f, 6.0f);
    dsgdlg_compute_dividers(&state_, nullptr, 0.5f, 0.5f);
    // The cells are 9.0 / 3 = 3 m long and a quarter is 0.75 m: the dividers lie at 3, 5, 7 and 9
    // quarters. No placements are needed for this pattern, and entry 5 must stay 0 as the end of
    // the list.
    const float expected[] = {0.0f, 2.25f, 3.75f, 5.25f, 6.75f, 0.0f};
    for (int i = 1; i < 6; ++i)
        EXPECT_FLOAT_EQ(state_.column_dividers[i], expected[i]) << i;
}

TEST_F(DsgDlgShared, EvenlySpreadDevicesAreDividedHalfWay)
{
    layout(1, 4, 3, 10.0f, 6.0f);
    // Listed column by column, with the row position changing fastest. Fraction 0.5 puts a divider
    // midway between neighbours: (1.25 + 3.75) / 2 = 2.5 along the length and (1 + 3) / 2 = 2
    // across the width. Four columns have three dividers, so the fourth entry stays 0.
    Placements list({at(1.25, 1, 6), at(1.25, 3, 6), at(1.25, 5, 6), at(3.75, 1, 6), at(3.75, 3, 6), at(3.75, 5, 6),
                     at(6.25, 1, 6), at(6.25, 3, 6), at(6.25, 5, 6), at(8.75, 1, 6), at(8.75, 3, 6), at(8.75, 5, 6)});
    dsgdlg_compute_dividers(&state_, list.get(), 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(state_.column_dividers[1], 2.5f);
    EXPECT_FLOAT_EQ(state_.column_dividers[2], 5.0f);
    EXPECT_FLOAT_EQ(state_.column_dividers[3], 7.5f);
    EXPECT_FLOAT_EQ(state_.column_dividers[4], 0.0f);
    EXPECT_FLOAT_EQ(state_.row_dividers[1], 2.0f);
    EXPECT_FLOAT_EQ(state_.row_dividers[2], 4.0f);
}

TEST_F(DsgDlgShared, TwoRowsWithFractionOneSplitTheWidth)
{
    layout(1, 1, 2, 10.0f, 7.0f);
    // Both rows lie near one wall so that the two rules give different answers: fraction 1 yields
    // half the width, 7 / 2 = 3.5, while 0.5 yields the midpoint of the rows, (0.5 + 1.5) / 2 = 1.
    Placements list({at(5, 0.5, 6), at(5, 1.5, 6)});
    dsgdlg_compute_dividers(&state_, list.get(), 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(state_.row_dividers[1], 3.5f);
    dsgdlg_compute_dividers(&state_, list.get(), 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(state_.row_dividers[1], 1.0f);
}

TEST_F(DsgDlgShared, EmptyPlacementsWriteNoDividers)
{
    layout(1, 3, 3, 9.0f, 9.0f);
    Placements list({});
    dsgdlg_compute_dividers(&state_, list.get(), 0.5f, 0.5f);
    for (int i = 0; i < DSGDLG_DIVIDERS; ++i) {
        EXPECT_EQ(state_.column_dividers[i], 0.0f) << i;
        EXPECT_EQ(state_.row_dividers[i], 0.0f) << i;
    }
}

TEST_F(DsgDlgShared, CapacityWarningAboveTheMaximumPerMetre)
{
    dsg_st.beam_len = 2400;
    dsgdlg_status_ok(dlg_, &state_);
    // The beam is 2.4 m long: (600 + 240) / 2.4 is exactly 350 W/m, which is still allowed. One
    // watt more gives 350.4, which warns although the text shows it rounded to 350.
    dsgdlg_capacity_warning(dlg_, &state_, 350.0f, 600.0f, 240.0f);
    EXPECT_EQ(state_.warn_state, 0);
    dsgdlg_capacity_warning(dlg_, &state_, 350.0f, 600.0f, 241.0f);
    EXPECT_EQ(state_.warn_state, 1);
    EXPECT_EQ(text(DSGDLG_STATUS_ID), L"#Total capacity is 350 W/m. #Check air velocities.");
    EXPECT_EQ(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_WARNING);

    // Passive beams count the water power alone.
    dsgdlg_status_ok(dlg_, &state_);
    // With the water power alone, 840 W is again exactly at the limit and the other 500 W must not
    // count. The next call exceeds it by 1 W, and the text then speaks of the coil instead of the
    // total.
    state_.values.category40 = 1;
    dsgdlg_capacity_warning(dlg_, &state_, 350.0f, 840.0f, 500.0f);
    EXPECT_EQ(state_.warn_state, 0);
    dsgdlg_capacity_warning(dlg_, &state_, 350.0f, 841.0f, 0.0f);
    EXPECT_EQ(text(DSGDLG_STATUS_ID), L"#Coil capacity is 350 W/m. #Check air velocities.");

    dsgdlg_status_ok(dlg_, &state_);
    // In this operating case even 10,000 W on 2.4 m gives no warning, and the OK text stays.
    dsg_st.opcase = 1;
    dsgdlg_capacity_warning(dlg_, &state_, 350.0f, 5000.0f, 5000.0f);
    EXPECT_EQ(state_.warn_state, 0);
    EXPECT_EQ(text(DSGDLG_STATUS_ID), L"*OK*");
}

// The two adjustments are named as the jets are computed and the method
// page names them: side and middle once a beam stands beside another (a
// second column in pattern 601, a second row in 602), else left and right.
TEST_F(DsgDlgShared, InductionLabelsFollowPatternAndRows)
{
    HWND parent = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    for (int id : {115, 116})
        CreateWindowW(L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                      nullptr, nullptr);
    const auto label = [&](int id) {
        wchar_t t[40] = L"";
        GetDlgItemTextW(parent, id, t, 40);
        return std::wstring(t);
    };
    // The last case shows that left and right belong to patterns 601 and 602: pattern 1 gets side
    // and middle even for a single beam.
    const struct {
        int16_t pattern, columns, rows;
        const wchar_t *first, *second;
    } cases[] = {{601, 1, 3, L"Left", L"Right"},  {601, 2, 1, L"Side", L"Middle"}, {601, 3, 2, L"Side", L"Middle"},
                 {602, 3, 1, L"Left", L"Right"},  {602, 1, 2, L"Side", L"Middle"}, {1, 1, 1, L"Side", L"Middle"}};
    for (const auto& c : cases) {
        state_.pattern = c.pattern;
        state_.columns = c.columns;
        state_.rows = c.rows;
        dsgdlg_induction_labels(parent, &state_);
        EXPECT_EQ(label(115), c.first) << c.pattern << " " << c.columns << "x" << c.rows;
        EXPECT_EQ(label(116), c.second) << c.pattern << " " << c.columns << "x" << c.rows;
    }
    // With this flag there is one adjustment, so the first label gets a general name and the
    // second is not written. The text "kept" would reveal a write.
    state_.values.qez_sides = 1;
    SetDlgItemTextW(parent, 116, L"kept");
    dsgdlg_induction_labels(parent, &state_);
    EXPECT_EQ(label(115), L"Adjustment:");
    EXPECT_EQ(label(116), L"kept");
    DestroyWindow(parent);
}

TEST_F(DsgDlgShared, RecalculationNotifiesTheParentOnlyWhenItRan)
{
    SpyParent spy;
    // A popup's owner is what GetParent returns for it, so the spy receives what the helper posts
    // to the dialog's parent.
    HWND dialog = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, spy.get(), nullptr, nullptr, nullptr);
    // The design core's recalculation is not in the module yet: nothing is
    // posted.
    EXPECT_EQ(dsgdlg_recalc_design(dialog, &state_), -1);
    EXPECT_TRUE(spy.received().empty());
    dsgdlg_calls.design_recalc = recalcDone;
    // The beam variant must also carry the supply's code, position and distance into the accessory
    // fields of dsg_st, which are checked below.
    std::strcpy(state_.supply.code, "TLD-125");
    state_.supply.position = 1;
    state_.supply.distance = 750.0f;
    EXPECT_EQ(dsgdlg_recalc_beam_design(dialog, &state_), 0);
    ASSERT_EQ(spy.received().size(), 1u);
    EXPECT_EQ(spy.received()[0], static_cast<WPARAM>(DSGDLG_RECALC_COMMAND));
    EXPECT_STREQ(dsg_st.accessory_code, "TLD-125");
    EXPECT_EQ(dsg_st.accessory_a, 1);
    EXPECT_EQ(dsg_st.accessory_value, 750.0f);
    DestroyWindow(dialog);
}

TEST_F(DsgDlgShared, TotalAirflowWithinTheDeviceRange)
{
    state_.layout.nsupply = 3;
    float q = -1.0f;
    type(DSGDLG_AIRFLOW_ID, L"100");
    // Three devices allow 30.6 to 99.3 l/s, rounded outwards to 30 and 100, so 100 passes while
    // 101 and 29.5 do not. A refused value leaves q at the last accepted one. With a last argument
    // of 0 the refusal is silent; with 2 it is written to the status line.
    EXPECT_EQ(dsgdlg_get_total_airflow(dlg_, &state_, DSGDLG_AIRFLOW_ID, 10.2f, 33.1f, &q, 2), 0);
    EXPECT_EQ(q, 100.0f);
    type(DSGDLG_AIRFLOW_ID, L"101");
    EXPECT_NE(dsgdlg_get_total_airflow(dlg_, &state_, DSGDLG_AIRFLOW_ID, 10.2f, 33.1f, &q, 0), 0);
    EXPECT_EQ(state_.warn_state, 0);
    type(DSGDLG_AIRFLOW_ID, L"29.5");
    EXPECT_NE(dsgdlg_get_total_airflow(dlg_, &state_, DSGDLG_AIRFLOW_ID, 10.2f, 33.1f, &q, 2), 0);
    EXPECT_EQ(q, 100.0f);
    EXPECT_EQ(text(DSGDLG_STATUS_ID), L"#Airflow range for devices: 30 ... 100 l/s");
    EXPECT_EQ(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR);
}

TEST_F(DsgDlgShared, DisplacementPreviewHandsTheStateToTheWindow)
{
    HWND preview = CreateWindowA("QLOCWND", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, gwst.instance, nullptr);
    ASSERT_NE(preview, nullptr);
    dsg_st.category = 10;
    layout(105, 2, 2, 8.0f, 6.0f);
    state_.pattern = 105;
    state_.columns = 2;
    state_.rows = 2;
    // -1 marks both flags as not yet written, so the checks below prove that the update sets them.
    state_.rows_movable = state_.columns_movable = -1;
    dsgdlg_displ_update_preview(preview, &state_);
    // The window holds the address of the state, not a copy, so the state must outlive the window.
    EXPECT_EQ(locwnd_get_data(preview), &state_);
    EXPECT_NE(state_.rows_movable, -1);
    EXPECT_NE(state_.columns_movable, -1);
    EXPECT_GT(state_.column_dividers[1], 0.0f);
    EXPECT_LT(state_.column_dividers[1], 8.0f);
    EXPECT_GT(state_.row_dividers[1], 0.0f);
    EXPECT_LT(state_.row_dividers[1], 6.0f);
    DestroyWindow(preview);
}

namespace {

struct PageCalls {
    int fills = 0, updates = 0, refused = 0, level = -1;
};
// Global because the page callbacks are plain functions without a context argument. The test
// clears it before use.
PageCalls g_page;

void pageFill(HWND)
{
    ++g_page.fills;
}
int pageRead(HWND, int level)
{
    g_page.level = level;
    // Zero accepts the page; any other value is the id of the refused field.
    return g_page.refused;
}
int pageUpdate(HWND, int level)
{
    ++g_page.updates;
    g_page.level = level;
    // An arbitrary result, recognisable when the restore helper passes it on to its caller.
    return 7;
}

} // namespace

TEST_F(DsgDlgShared, DefaultRoomRestoredAndSaved)
{
    // Kept for comparison and to put the stored default back at the end, since saving changes it
    // outside the fixture.
    dsg_roomdatatype before{};
    qa_get_default_room(&before);
    g_page = {};
    const dsgdlg_roompagetype page = {pageFill, pageRead, pageUpdate};
    // Row and column offsets that are not zero, to show that restoring the default room clears
    // them along with taking its dimensions.
    state_.layout.ir[3] = 250;
    state_.layout.ic[0] = -40;
    state_.room.rle = 33.0f;
    std::strcpy(state_.room.rcd, "B-204");
    std::strcpy(state_.room.rnm, "Meeting room");
    EXPECT_EQ(dsgdlg_restore_default_room(dlg_, &state_, &page), 7);
    EXPECT_EQ(copied(state_.room.rle), copied(before.rle));
    EXPECT_STREQ(state_.room.rcd, "B-204") << "the room stays the room it was";
    EXPECT_STREQ(state_.room.rnm, "Meeting room");
    EXPECT_EQ(copied(state_.layout.ir[3]), 0);
    EXPECT_EQ(copied(state_.layout.ic[0]), 0);
    EXPECT_EQ(g_page.fills, 1);
    EXPECT_EQ(g_page.level, 2);

    // A refused page stores nothing and shows no box.
    g_page.refused = DSGDLG_AIRFLOW_ID;
    // Differs from the stored length, so a save that went through despite the refusal would show.
    state_.room.rle = 12.5f;
    {
        tavtest::ModalUiHarness harness({IDOK});
        dsgdlg_save_default_room(dlg_, &state_, &page);
        EXPECT_TRUE(harness.seen().empty());
    }
    EXPECT_EQ(g_page.level, 1);
    dsg_roomdatatype now{};
    qa_get_default_room(&now);
    EXPECT_EQ(copied(now.rle), copied(before.rle));

    g_page.refused = 0;
    {
        tavtest::ModalUiHarness harness({IDOK});
        dsgdlg_save_default_room(dlg_, &state_, &page);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, L"* Ok * ");
    }
    qa_get_default_room(&now);
    EXPECT_EQ(copied(now.rle), 12.5f);
    qa_set_default_room(&before);
}

TEST_F(DsgDlgShared, RangesOfTheInstallationHeightAndTheSupplyTemperature)
{
    dsg_st.category = 10;
    layout(1, 1, 1, 8.0f, 5.0f);
    state_.room.rhe = 3.0f;
    dsg_layoutinputs.dim_a = 600;
    dsg_layoutinputs.dim_b = 300;
    float lo = -1.0f, hi = -1.0f;
    dsgdlg_install_height_range(&state_, 1, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_FLOAT_EQ(hi, 3.0f);
    // A passive beam under a perforated ceiling: H - (A / 4 + B) / 1000.
    state_.values.category40 = 1;
    // 3.0 - (600 / 4 + 300) / 1000 = 2.55 m. With the second argument 0 the same beam may go up to
    // the full room height.
    dsgdlg_install_height_range(&state_, 1, &lo, &hi);
    EXPECT_FLOAT_EQ(hi, 2.55f);
    dsgdlg_install_height_range(&state_, 0, &lo, &hi);
    EXPECT_FLOAT_EQ(hi, 3.0f);

    state_.supply_range[0] = 14.0f;
    state_.supply_range[1] = 22.0f;
    state_.userlimits.ut5 = 16.0f;
    state_.userlimits.ut6 = 18.0f;
    state_.userlimits.uv5 = 30.0f;
    state_.userlimits.uv6 = 40.0f;
    dsgdlg_supply_temp_range(&state_, 0x02, &lo, &hi);
    EXPECT_EQ(lo, 14.0f);
    EXPECT_EQ(hi, 22.0f);
    // Bit 0x40 selects the user's limits and wins over 0x02, which is set as well. In operating
    // case 2 the same bit takes uv5 and uv6 instead of ut5 and ut6.
    dsgdlg_supply_temp_range(&state_, 0x42, &lo, &hi);
    EXPECT_EQ(lo, 16.0f);
    EXPECT_EQ(hi, 18.0f);
    dsg_st.opcase = 2;
    dsgdlg_supply_temp_range(&state_, 0x40, &lo, &hi);
    EXPECT_EQ(lo, 30.0f);
    EXPECT_EQ(hi, 40.0f);
}

TEST_F(DsgDlgShared, GridCombosKeepTheCountsOrProposeDefaults)
{
    dsg_st.kind = 1;
    dsg_st.category = 10;
    state_.search_check = 1; // one-way outlets: the patterns 107 to 118
    layout(1, 5, 3, 7.2f, 3.6f);
    // No pattern selected: both combos disabled.
    EXPECT_EQ(dsgdlg_fill_rowcol_combos(dlg_, &state_, 1), -1);
    EXPECT_FALSE(enabled(DSGDLG_COLUMNS_ID));
    EXPECT_FALSE(enabled(DSGDLG_ROWS_ID));

    // The grid combos depend on a selected pattern, so the pattern combo has to be filled before
    // they can be.
    dsgdlg_fill_pattern_combo(dlg_, &state_, "", 1);
    ASSERT_GT(dsgdlg_get_pattern(dlg_, &state_), 0);
    EXPECT_EQ(dsgdlg_fill_rowcol_combos(dlg_, &state_, 1), 0);
    EXPECT_EQ(text(DSGDLG_COLUMNS_ID), L"5");
    EXPECT_EQ(text(DSGDLG_ROWS_ID), L"3");
    // 1.2 m spacing: at most 6 columns and 3 rows; the defaults are half of
    // that less one, at least one.
    EXPECT_EQ(dsgdlg_fill_rowcol_combos(dlg_, &state_, 0), 0);
    EXPECT_EQ(text(DSGDLG_COLUMNS_ID), L"2");
    EXPECT_EQ(text(DSGDLG_ROWS_ID), L"1");
    EXPECT_EQ(SendDlgItemMessageW(dlg_, DSGDLG_COLUMNS_ID, CB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(state_.columns, 2);
    EXPECT_EQ(state_.rows, 1);
}
