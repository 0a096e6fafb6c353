/*
 * Plays the user in the module's small modal dialogs: optimisation variable, perforated ceiling,
 * moving rows, location and swapping panels. A dialog call returns only when its window closes, so
 * a script is queued on a DialogDriver before the call; it then reads and sets controls by id in
 * the open window and ends with OK or Cancel. Afterwards the return value, 0 for OK and -1 for
 * Cancel, and the caller's record are compared with what was entered. The global dsg_st, the hooks
 * and the remembered choice are shared between tests, so the fixture sets them afresh.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/dsg_accessory.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsgdlg_small.h"
#include "dsg_test_packed.h"
#include "dsgdlg_driver.h"
#include "entry/dsg_state.h"
#include "units/qa_units.h"
#include "location/locwnd.h"
#include "window_image.h"

namespace {

using dsgdlgtest::copied;
using dsgdlgtest::DialogDriver;

class DsgDlgSmall : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Expected texts and typed numbers, such as "2000" for 2.0 m, depend on the unit system,
        // so it is fixed before a dialog opens.
        unit_set_system("NORDIC");
        dsg_state_init(&dsg_st);
        dsg_dlgcore_hooks_reset();
        // The chosen variable outlives the dialog call. Without this, a choice made in one test
        // would be preselected in the next and the results would depend on the order of the tests.
        dsgdlg_optimize_forget();
    }
    void TearDown() override
    {
        // The hooks are global and the move rows test replaces one of them, so they are put back
        // even when a test stops early.
        dsg_dlgcore_hooks_reset();
        dsg_state_release(&dsg_st);
    }
    // Whether a box with the text was answered.
    static bool sawBox(const DialogDriver& driver, const std::wstring& text)
    {
        // A part of the text is enough, so a caller can look for a number such as 25 without
        // repeating the message.
        for (const auto& s : driver.seen())
            if (s.text.find(text) != std::wstring::npos)
                return true;
        return false;
    }
};

// Installed as the is_layout_single hook. Its answer of 1 makes the move rows dialog ask for 1,800
// mm between rows where it otherwise accepts 600 mm.
int singleLayout()
{
    return 1;
}

} // namespace

// The script presses OK without touching a button, so the variable returned is the one the dialog
// preselected among those the flags allow.
TEST_F(DsgDlgSmall, OptimizeOffersOnlyTheAllowedVariables)
{
    const struct {
        int flags;
        int expected;
        std::vector<int> enabled;
        std::vector<int> disabled;
    } cases[] = {
        {DSGDLG_OPT_SUPPLY_TEMP, 2, {163}, {162}},
        {DSGDLG_OPT_FOUR | DSGDLG_OPT_MASSFLOW, 4, {165}, {162, 163, 164}},
        {DSGDLG_OPT_FOUR | DSGDLG_OPT_INLET_TEMP | DSGDLG_OPT_MASSFLOW, 3, {164, 165}, {162, 163}},
    };
    for (const auto& c : cases) {
        // Airflow chosen last time.
        dsgdlg_optimize_forget();
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            for (int id : c.enabled)
                EXPECT_TRUE(d.enabled(id)) << c.flags << " " << id;
            for (int id : c.disabled)
                EXPECT_FALSE(d.enabled(id)) << c.flags << " " << id;
            // Button ids follow the variable number: variable 1 is 162 and variable 4 is 165. With
            // variables 3 and 4 allowed and airflow not, the first allowed one is taken, so 160 +
            // 3 + 1 = 164 must be checked.
            EXPECT_TRUE(d.checked(160 + c.expected + 1)) << c.flags;
            d.ok();
        });
        int variable = 0;
        EXPECT_EQ(dsgdlg_optimize_dlg(nullptr, c.flags, &variable), 0) << c.flags;
        EXPECT_EQ(variable, c.expected) << c.flags;
    }
}

// Opens the dialog three times without forgetting in between. The 2 confirmed with OK is
// preselected from then on, while the 162 picked before Cancel is neither returned nor remembered.
TEST_F(DsgDlgSmall, OptimizeRemembersTheChoiceAndCancelReturnsMinusOne)
{
    const int both = DSGDLG_OPT_AIRFLOW | DSGDLG_OPT_SUPPLY_TEMP;
    int variable = 0;
    {
        DialogDriver driver;
        driver.then([](DialogDriver& d) {
            EXPECT_TRUE(d.checked(162));
            // Without DSGDLG_OPT_FOUR button 164 is absent, not just disabled.
            EXPECT_FALSE(d.exists(164));
            d.check(163);
            d.ok();
        });
        EXPECT_EQ(dsgdlg_optimize_dlg(nullptr, both, &variable), 0);
        EXPECT_EQ(variable, 2);
    }
    {
        DialogDriver driver;
        driver.then([](DialogDriver& d) {
            EXPECT_TRUE(d.checked(163));
            d.check(162);
            d.cancel();
        });
        // Zero is the number of no button here, so a write to the variable in spite of Cancel
        // would show whichever button it came from.
        variable = 0;
        EXPECT_EQ(dsgdlg_optimize_dlg(nullptr, both, &variable), -1);
        EXPECT_EQ(variable, 0);
    }
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_TRUE(d.checked(163));
        d.ok();
    });
    EXPECT_EQ(dsgdlg_optimize_dlg(nullptr, both, &variable), 0);
    EXPECT_EQ(variable, 2);
}

// The record holds numbers although in_use is 0. OK must then clear height, hole and free_area
// instead of handing back stale values, while highest is kept and raised from 0.8 to 1.0.
TEST_F(DsgDlgSmall, PerforatedCeilingNotInUseComesBackEmpty)
{
    dsgdlg_ceilingtype ceiling{};
    ceiling.highest = 0.8f;
    ceiling.height = 2.0f;
    ceiling.hole = 4.0f;
    ceiling.free_area = 0.3f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_FALSE(d.checked(121));
        EXPECT_FALSE(d.enabled(101));
        // Not in use: the height starts at the highest (raised to 1 m).
        EXPECT_EQ(d.text(101), L"1.00");
        EXPECT_EQ(d.text(91), L"m");
        // The stored 0.3 is not shown while the ceiling is not in use: the field has 50 per cent,
        // not 30.
        EXPECT_EQ(d.text(103), L"50");
        d.ok();
    });
    EXPECT_EQ(dsgdlg_perforated_ceiling_dlg(nullptr, &ceiling), 0);
    EXPECT_EQ(copied(ceiling.in_use), 0);
    EXPECT_EQ(copied(ceiling.height), 0.0f);
    EXPECT_EQ(copied(ceiling.hole), 0.0f);
    EXPECT_EQ(copied(ceiling.free_area), 0.0f);
    EXPECT_EQ(copied(ceiling.highest), 1.0f);
}

TEST_F(DsgDlgSmall, PerforatedCeilingFreeAreaInPerCent)
{
    dsgdlg_ceilingtype ceiling{};
    ceiling.highest = 3.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.check(121);
        EXPECT_TRUE(d.enabled(103));
        d.set(101, L"2.5");
        d.set(102, L"8");
        d.set(103, L"60");
        d.ok();
        // The 60 was refused with a box and the dialog stayed open, so the script can correct the
        // field and press OK again. The accepted 25 per cent is stored as the fraction 0.25.
        EXPECT_TRUE(d.open());
        d.set(103, L"25");
        d.ok();
    });
    EXPECT_EQ(dsgdlg_perforated_ceiling_dlg(nullptr, &ceiling), 0);
    EXPECT_TRUE(sawBox(driver, L"25"));
    EXPECT_EQ(copied(ceiling.in_use), 1);
    EXPECT_FLOAT_EQ(copied(ceiling.height), 2.5f);
    EXPECT_FLOAT_EQ(copied(ceiling.hole), 8.0f);
    EXPECT_FLOAT_EQ(copied(ceiling.free_area), 0.25f);
}

// The record asks for position 0, the side, but its options allow the end only. The dialog must
// open on position 1 with a distance that fits there, and keep both when the device is dropped
// later.
TEST_F(DsgDlgSmall, PerforatedCeilingMovesAPositionNotAllowed)
{
    auto* list = reinterpret_cast<dsg_accessoryentrytype*>(dsg_st.accessory_list);
    std::strcpy(list[0].code, "TLD-100");
    std::strcpy(list[1].code, "TLD-125");
    // The combo offers the codes of the global accessory list, so entries and count must both be
    // in place before the dialog opens.
    dsg_st.accessory_count = 2;
    dsgdlg_ceilingtype ceiling{};
    ceiling.in_use = 1;
    ceiling.highest = 3.0f;
    ceiling.height = 2.6f;
    ceiling.hole = 6.0f;
    ceiling.free_area = 0.4f;
    ceiling.with_supply = 1;
    std::strcpy(ceiling.supply_code, "TLD-125");
    ceiling.options = DSGDLG_CEILING_DISTANCE | DSGDLG_CEILING_END;
    ceiling.side_range[0] = 500.0f;
    ceiling.side_range[1] = 1500.0f;
    ceiling.end_range[0] = 200.0f;
    ceiling.end_range[1] = 601.0f;
    ceiling.position = 0;
    ceiling.distance = 900.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // Item 0 is the empty choice, so list entry i becomes item i + 1: TLD-125 at index 1 is
        // item 2.
        EXPECT_EQ(d.comboSelection(131), 2);
        EXPECT_EQ(d.comboText(131, 0), L" - ");
        EXPECT_TRUE(d.checked(113));
        EXPECT_FALSE(d.enabled(112));
        EXPECT_TRUE(d.enabled(113));
        // The stored 900 lies outside the end range of 200 to 601. The dialog takes the middle
        // instead, (200 + 601) / 2 = 400.5, rounded to 401.
        EXPECT_EQ(d.text(100), L"401");
        // Leaving the ceiling drops the supply device.
        SendDlgItemMessageW(d.dlg(), 121, BM_SETCHECK, BST_UNCHECKED, 0);
        // BM_SETCHECK changes the box without notifying the dialog. The click is what makes it
        // read the new state and update the other controls.
        d.click(121);
        EXPECT_EQ(d.comboSelection(131), 0);
        EXPECT_FALSE(d.enabled(113));
        EXPECT_FALSE(d.enabled(100));
        d.ok();
    });
    EXPECT_EQ(dsgdlg_perforated_ceiling_dlg(nullptr, &ceiling), 0);
    // The corrected position and distance are handed back although the device is gone; the code
    // itself comes back empty.
    EXPECT_EQ(copied(ceiling.position), 1);
    EXPECT_EQ(copied(ceiling.distance), 401.0f);
    EXPECT_STREQ(ceiling.supply_code, "");
}

// The perforated ceiling's enable rules, one row a case: the ceiling's
// fields and the device combo with the ceiling in use; each position radio
// with a device chosen and that position allowed; the distance with a device
// chosen and a distance that applies. A click on an enabled position radio
// takes the middle of that position's range.
TEST_F(DsgDlgSmall, PerforatedCeilingEnableRulesAndPositionCommands)
{
    auto* list = reinterpret_cast<dsg_accessoryentrytype*>(dsg_st.accessory_list);
    std::strcpy(list[0].code, "TLD-100");
    dsg_st.accessory_count = 1;
    const struct {
        bool inUse;
        const char* device;
        uint8_t options;
        bool side, end, distance;   // 112, 113 and 100 enabled
    } rows[] = {
        {false, "", DSGDLG_CEILING_DISTANCE | DSGDLG_CEILING_SIDE | DSGDLG_CEILING_END, false, false, false},
        {true, "", DSGDLG_CEILING_DISTANCE | DSGDLG_CEILING_SIDE | DSGDLG_CEILING_END, false, false, false},
        {true, "TLD-100", DSGDLG_CEILING_DISTANCE | DSGDLG_CEILING_SIDE | DSGDLG_CEILING_END, true, true, true},
        {true, "TLD-100", DSGDLG_CEILING_SIDE, true, false, false},
        {true, "TLD-100", DSGDLG_CEILING_DISTANCE | DSGDLG_CEILING_END, false, true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.inUse) + " '" + r.device + "' " + std::to_string(r.options));
        dsgdlg_ceilingtype ceiling{};
        ceiling.in_use = r.inUse ? 1 : 0;
        ceiling.highest = 3.0f;
        ceiling.height = 2.6f;
        ceiling.hole = 6.0f;
        ceiling.free_area = 0.4f;
        ceiling.with_supply = 1;
        std::strcpy(ceiling.supply_code, r.device);
        ceiling.options = r.options;
        ceiling.side_range[0] = 500.0f;
        ceiling.side_range[1] = 1500.0f;
        ceiling.end_range[0] = 200.0f;
        ceiling.end_range[1] = 601.0f;
        // Starts on a position the options allow, with a distance inside its range. The dialog
        // then has nothing to correct, and the enabled controls depend on the row alone.
        ceiling.position = (r.options & DSGDLG_CEILING_SIDE) ? 0 : 1;
        ceiling.distance = (r.options & DSGDLG_CEILING_SIDE) ? 1000.0f : 400.0f;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            for (int id : {101, 102, 103, 131})
                EXPECT_EQ(d.enabled(id), r.inUse) << id;
            EXPECT_EQ(d.enabled(112), r.side);
            EXPECT_EQ(d.enabled(113), r.end);
            EXPECT_EQ(d.enabled(100), r.distance);
            // Switching needs both positions enabled and a distance field to read. The end gives
            // 400.5, shown as 401, and the side gives (500 + 1500) / 2 = 1000.
            if (r.distance && r.side && r.end) {
                d.check(113);
                EXPECT_EQ(d.text(100), L"401");
                d.check(112);
                EXPECT_EQ(d.text(100), L"1000");
            }
            d.cancel();
        });
        EXPECT_EQ(dsgdlg_perforated_ceiling_dlg(nullptr, &ceiling), -1);
        // The count proves that the expectations inside the script were reached; the return value
        // alone would not tell.
        EXPECT_EQ(driver.scriptsRun(), 1);
    }
}

// The typed distance changes the offset by its difference from the one shown, added when forward
// is 0 and subtracted when it is 1. From 2000 mm, 300 gives 300 - 2000 = -1700, and 600 forward
// gives 2000 - 600 = 1400. The last two rows start at 31000 either way, so 1000 mm more ends at
// the limit of 32000, while 3004 would pass it by more than the reader's tolerance.
TEST_F(DsgDlgSmall, MoveRowsKeepsClearancesAndChangesTheOffset)
{
    const struct {
        int16_t count, index;
        int forward;
        int16_t offset;
        float following;   // m
        bool single;
        const wchar_t *refused, *accepted;
        int16_t result;
        const wchar_t* label;
    } cases[] = {
        // First row of three at the wall: the clearance itself.
        {3, 0, 0, 0, 4.0f, false, L"299", L"300", -1700, L"Distance between Wall - Row:"},
        // Between rows: twice the clearance; forward moves the other way.
        {3, 0, 1, 0, 4.0f, false, L"599", L"600", 1400, L"Distance between Row - Row:"},
        // Single layouts between rows: 1,800 to 4,200 mm.
        {3, 1, 0, 0, 6.0f, true, L"1700", L"1800", -200, L"Distance between Row - Row:"},
        // The offset stays a 16-bit value (the unit reader allows 0.1 %).
        {3, 0, 1, -31000, 100.0f, false, L"3004", L"3000", -32000, L"Distance between Row - Row:"},
        {3, 0, 0, 31000, 100.0f, false, L"3004", L"3000", 32000, L"Distance between Wall - Row:"},
    };
    for (const auto& c : cases) {
        // Chosen anew for each row, because a hook left from the single layout row would raise the
        // least distance for the rows after it.
        if (c.single)
            dsg_dlgcore_hooks.is_layout_single = singleLayout;
        else
            dsg_dlgcore_hooks_reset();
        int16_t offsets[20] = {};
        offsets[c.index] = c.offset;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            EXPECT_EQ(d.text(71), c.label) << c.refused;
            EXPECT_EQ(d.text(100), L"2000") << c.refused;
            d.set(100, c.refused);
            d.ok();
            // A refused distance must leave the dialog open, otherwise the accepted value below
            // could not be entered.
            EXPECT_TRUE(d.open()) << c.refused;
            d.set(100, c.accepted);
            d.ok();
        });
        // The 2.0 is the present distance in metres, shown as 2000, and the 300 is the clearance
        // in millimetres.
        EXPECT_EQ(dsgdlg_move_rows_dlg(nullptr, c.count, c.index, offsets, 1, c.forward, 2.0f, c.following, 300.0f), 0)
            << c.refused;
        EXPECT_EQ(offsets[c.index], c.result) << c.refused;
    }
    int16_t offsets[20] = {};
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.text(71), L"Distance between Column - Wall:");
        d.set(100, L"1000");
        d.cancel();
    });
    // A 0 in place of the 1 before the direction words the label for columns. Index 2 of 3 moved
    // forward is the last one, so its neighbour is the wall. Cancel leaves the offset at 0
    // although 1000 was typed.
    EXPECT_EQ(dsgdlg_move_rows_dlg(nullptr, 3, 2, offsets, 0, 1, 2.0f, 1.0f, 300.0f), -1);
    EXPECT_EQ(offsets[2], 0);
}

TEST_F(DsgDlgSmall, MoveRowsLooksAsDrawn)
{
    // Under Wine this dialog was now and then captured without the controls
    // below its field (drawn a moment later): up to three openings, the
    // first that matches the golden picture passes.
    int16_t offsets[20] = {};
    // An empty text means a match and ends the loop. Starting with a text makes the first attempt
    // run, and the test fails if no script gets as far as the capture.
    std::string differs = "not captured";
    for (int attempt = 0; attempt < 3 && !differs.empty(); ++attempt) {
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            // The client area: the 32-bit Wine leaves this dialog's frame and
            // caption unpainted in a screen capture.
            const tavtest::Image image = tavtest::captureClient(d.dlg());
            differs = tavtest::compareWithGolden(image, L"design/dialogs/tests/data/move_rows.png", 48, 0.02);
            d.cancel();
        });
        dsgdlg_move_rows_dlg(nullptr, 3, 0, offsets, 1, 1, 2.0f, 4.0f, 300.0f);
        EXPECT_EQ(driver.scriptsRun(), 1);
    }
    EXPECT_EQ(differs, "");
}

// While the dialog is open the state's view_mode is 7, and the caller's 1 is back after OK. The
// second opening checks that the window size outlives the first.
TEST_F(DsgDlgSmall, LocationDialogShowsTheStateInLocationMode)
{
    dsgdlg_statetype state;
    dsgdlg_state_clear(&state);
    state.view_mode = 1;
    RECT first{};
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_EQ(state.view_mode, 7);
        // The preview holds the address of the caller's state, not a copy, so the state must live
        // until the dialog has closed.
        EXPECT_EQ(locwnd_get_data(GetDlgItem(d.dlg(), 202)), &state);
        SetWindowPos(d.dlg(), nullptr, 40, 30, 700, 520, SWP_NOZORDER);
        // Read back instead of assuming 700 by 520, so the second opening is compared with the
        // size the window really took.
        GetWindowRect(d.dlg(), &first);
        d.ok();
    });
    EXPECT_EQ(dsgdlg_location_dlg(nullptr, &state), 0);
    EXPECT_EQ(state.view_mode, 1);
    DialogDriver again;
    again.then([&](DialogDriver& d) {
        RECT now{};
        GetWindowRect(d.dlg(), &now);
        EXPECT_EQ(now.right - now.left, first.right - first.left);
        EXPECT_EQ(now.bottom - now.top, first.bottom - first.top);
        // The preview grows with the dialog.
        RECT preview{};
        GetWindowRect(GetDlgItem(d.dlg(), 202), &preview);
        EXPECT_GT(preview.right - preview.left, 500);
        d.ok();
    });
    EXPECT_EQ(dsgdlg_location_dlg(nullptr, &state), 0);
    EXPECT_EQ(again.scriptsRun(), 1);
    dsgdlg_state_release(&state);
}

// The dialog counts from 1 and the layout from 0: group 0, index 1 appears as 1 in field 101 and 2
// in field 103. Fields 102 and 104 name the panel to swap with.
TEST_F(DsgDlgSmall, SwapPanelsRefusesAnIndexNoPanelHas)
{
    dsg_layouttype layout{};
    layout.nsupply = 3;
    const int16_t groups[] = {0, 0, 1};
    const int16_t indexes[] = {0, 1, 0};
    std::memcpy(layout.ig, groups, sizeof groups);
    std::memcpy(layout.ij, indexes, sizeof indexes);
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.text(101), L"1");
        EXPECT_EQ(d.text(103), L"2");
        d.set(104, L"9");
        d.ok();
        EXPECT_TRUE(d.open());
        // Group 2, index 1 is group 1, index 0 in the layout, which is panel 2.
        d.set(102, L"2");
        d.set(104, L"1");
        d.ok();
    });
    EXPECT_EQ(layout_swap_panels_dlg(nullptr, 0, 1, &layout), 0);
    EXPECT_TRUE(sawBox(driver, L"Illegal group number or index!"));
    // Panels 1 and 2 have traded places, (0, 1) against (1, 0), and panel 0 keeps its own.
    EXPECT_EQ(copied(layout.ig[1]), 1);
    EXPECT_EQ(copied(layout.ij[1]), 0);
    EXPECT_EQ(copied(layout.ig[2]), 0);
    EXPECT_EQ(copied(layout.ij[2]), 1);
    EXPECT_EQ(copied(layout.ig[0]), 0);

    // Taken after the swap, so the comparison shows that Cancel changes no byte of the layout.
    dsg_layouttype kept = layout;
    DialogDriver cancelled;
    cancelled.then([](DialogDriver& d) {
        d.set(104, L"1");
        d.cancel();
    });
    EXPECT_EQ(layout_swap_panels_dlg(nullptr, 0, 0, &layout), -1);
    EXPECT_EQ(std::memcmp(&kept, &layout, sizeof layout), 0);
}
