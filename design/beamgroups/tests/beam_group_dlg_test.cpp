/*
 * Runs the beam group dialog as a real window and checks what it shows, enables, refuses and
 * stores. A test queues a script with DialogDriver::then before it opens the modal dialog; the
 * script reads and sets controls by id and has to close the dialog, or the opening call would not
 * return. Tests through beam_group_edit see the method block and the results 0 and 999; those that
 * call beam_group_dialog hand in a working state from threeBeams and see it changed in place.
 * FakeCore stands in for the design core, and the unit system is global, so the fixture sets it
 * before each test.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "beam_group_test_support.h"
#include "beamgroups/beam_group_calc.h"
#include "beamgroups/beam_group_edit.h"
#include "beamgroups/beam_group_ids.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "units/qa_units.h"
#include "varbuf/qa_propar.h"

namespace {

// A working state of three beams, each behind an infill.
std::unique_ptr<beam_group_worktype> threeBeams(const ombr_methoddatatype& block)
{
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    // The infill has to be in work before beam_group_init_from_product, which places it in slot 0,
    // before beam 1.
    beam_row_code_set(&work->infill, "WIZ/Q-200");
    beam_row_set_length(&work->infill, 600);
    work->block = block;
    beam_group_read_beam_data(work.get());
    beam_group_init_from_product(&block, work.get());
    for (int s : {2, 4})
        work->slots[s] = work->infill;
    // Beams 2 and 3 get their code from the product's template and beam 1's airflows for both
    // cases, cooling (0) and heating (1).
    for (int s : {3, 5}) {
        beam_row_code(block.productcode, &work->slots[s]);
        for (int c = 0; c < 2; ++c)
            beam_row_put(&work->slots[s], c, BEAM_AIRFLOW, beam_row_get(&work->slots[1], c, BEAM_AIRFLOW));
    }
    // The codes wait until the slots are filled, since a beam's end letter depends on its place in
    // the group. Limits and cooling values are then worked out on the finished rows.
    beam_group_codes(block.productcode, work->slots);
    beam_group_limits(work.get());
    beam_group_design_values(work.get(), 0);
    return work;
}

class BeamGroupDialog : public ::testing::Test {
protected:
    void SetUp() override { unit_set_system("SI"); }
    beamgrouptest::FakeCore core;
};

} // namespace

TEST_F(BeamGroupDialog, OpensWithTheGroupAndOkStoresASerialPair)
{
    auto block = beamgrouptest::productBlock();
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_EQ(dd.text(72), L"BEAM 1");
        EXPECT_EQ(dd.text(73), L"INFIL 2");
        EXPECT_EQ(dd.comboText(140, 0), L"1200");
        EXPECT_EQ(dd.comboText(141, 0), L"A");
        EXPECT_EQ(dd.comboSelection(170), 0);
        // 178 is beam 2's water connection, closed while combo 170 leaves that beam off.
        EXPECT_FALSE(dd.enabled(178));
        EXPECT_TRUE(dd.checked(BGD_COOLING));
        EXPECT_TRUE(dd.checked(110));
        // Radio 110 goes with field 115, the total airflow; 116 belongs to another way of giving
        // the air and stays closed.
        EXPECT_TRUE(dd.enabled(115));
        EXPECT_FALSE(dd.enabled(116));
        // The recalculation started at opening has run.
        EXPECT_EQ(dd.status(), L"*OK*");
        EXPECT_TRUE(dd.enabled(IDOK));
        // Beam 2 on, both beams serial: the second takes the first's water
        // mass flow and its field is off.
        dd.select(170, 1);
        EXPECT_TRUE(dd.enabled(178));
        EXPECT_EQ(dd.comboText(171, 0), L"1200");
        // Entry 1 is the serial connection; it comes back as TC=G in the stored rows.
        dd.select(147, 1);
        dd.select(178, 1);
        EXPECT_TRUE(dd.enabled(148));
        EXPECT_FALSE(dd.enabled(179));
        dd.select(150, 2);
        dd.set(BGD_NAME, L"Meeting room 2");
        // A change waits for the timer, with OK off.
        EXPECT_EQ(dd.status(), L"Calculating...");
        EXPECT_FALSE(dd.enabled(IDOK));
        // Two beams of 800 mm coil take 16 to 64 l/s; the 8 l/s typed for
        // one stays as typed and is refused.
        dd.timer();
        // The hex escape ends at the slash, which is no hex digit, so \xB3 is one character, the
        // superscript three.
        EXPECT_EQ(dd.status(), L"Total airflow: 16.0 ... 64.0 dm\xB3/s");
        dd.set(115, L"40");
        dd.timer();
        EXPECT_EQ(dd.status(), L"*OK*");
        // 40 l/s over the two equal beams: 20 l/s each at (40 / 1.6)^2 Pa.
        EXPECT_EQ(dd.text(142), L"20");
        EXPECT_EQ(dd.text(173), L"20");
        EXPECT_EQ(dd.text(117), L"625");
        // 145 is the air through the opening. This product has no adjustable one, so a dash stands
        // there and not a number.
        EXPECT_EQ(dd.text(145), L"-");
        EXPECT_NE(dd.text(BGD_TOTAL_VALUES + 1), L"0");
        dd.ok();
    });
    ASSERT_EQ(beam_group_edit(block.get()), 0);
    // The expectations inside the script count for something only if it ran.
    EXPECT_EQ(d.scriptsRun(), 1);
    EXPECT_FLOAT_EQ(beam_row_get(&block->beamrows[0], 0, BEAM_AIRFLOW), 20.0f);
    // The unary plus hands gtest a copy of the value, so that no reference is bound to the
    // struct's field itself.
    ASSERT_EQ(+block->nmodulerows, 2);
    // With no infill before it, the first of two beams gets the end letter F and the last one E.
    EXPECT_STREQ(block->beamrows[0].coolcode, "MOJ/A-F2N-1200-800");
    EXPECT_STREQ(block->beamrows[1].coolcode, "MOJ/A-E2N-1200-800");
    EXPECT_EQ(beamgrouptest::pairOf(block->beamrows[0], "TC"), "G");
    EXPECT_EQ(beamgrouptest::pairOf(block->beamrows[1], "TC"), "G");
    EXPECT_EQ(+block->beamrows[0].bir, 100);
    EXPECT_FLOAT_EQ(+block->room.rts, 24.0f);
}

TEST_F(BeamGroupDialog, RangeAndSerialErrorsKeepTheDialogOpen)
{
    auto block = beamgrouptest::productBlock();
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_EQ(dd.text(BGD_ROOM_TEMP), L"24.0");
        dd.set(BGD_ROOM_TEMP, L"60");
        dd.timer();
        // rfind from position 0 can match at the start alone, so this asks whether the status
        // begins with the field's name. The 50 looked for next is the limit that 60 breaks.
        EXPECT_EQ(dd.status().rfind(L"Room temperature: ", 0), 0u) << dd.status();
        EXPECT_NE(dd.status().find(L"50"), std::wstring::npos) << dd.status();
        dd.ok();
        EXPECT_TRUE(dd.open());
        dd.set(BGD_ROOM_TEMP, L"22");
        // A single beam set to serial has no neighbour to share its water with, which the serial
        // check refuses.
        dd.select(147, 1);
        dd.timer();
        EXPECT_EQ(dd.color(DSGDLG_STATUS_ID), RGB(255, 0, 0));
        EXPECT_NE(dd.status(), L"*OK*");
        dd.ok();
        EXPECT_TRUE(dd.open());
        dd.select(147, 0);
        dd.timer();
        EXPECT_EQ(dd.status(), L"*OK*");
        dd.cancel();
    });
    // The script is queued but runs inside beam_group_edit, so this copy still holds the block as
    // it was before the dialog.
    const auto before = std::make_unique<ombr_methoddatatype>(*block);
    EXPECT_EQ(beam_group_edit(block.get()), 999);
    EXPECT_EQ(std::memcmp(block.get(), before.get(), sizeof *block), 0);
}

TEST_F(BeamGroupDialog, BeamTwoOffTakesBeamThreeAndBothInfills)
{
    auto block = beamgrouptest::productBlock();
    auto work = threeBeams(*block);
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        // Combos 160 and 190 switch the infills before beams 2 and 3, 170 and 210 the beams
        // themselves; entry 1 is on, 0 is off.
        EXPECT_EQ(dd.comboSelection(160), 1);
        EXPECT_EQ(dd.comboSelection(210), 1);
        dd.select(170, 0);
        EXPECT_EQ(dd.comboSelection(210), 0);
        EXPECT_FALSE(dd.enabled(210));
        EXPECT_EQ(dd.comboSelection(190), 0);
        dd.timer();
        dd.ok();
    });
    // Called directly, so that the prepared group goes in and the dialog's own IDOK comes back
    // instead of the 0 of beam_group_edit.
    ASSERT_EQ(beam_group_dialog(nullptr, work.get()), IDOK);
    EXPECT_TRUE(beam_slot_present(work->slots, 0));
    EXPECT_TRUE(beam_slot_is_beam(work->slots, 1));
    for (int s : {2, 3, 4, 5})
        EXPECT_FALSE(beam_slot_present(work->slots, s)) << s;
    // Beam 1 is alone now but keeps the infill in slot 0, which makes its end letter E; without
    // that infill it would be S.
    EXPECT_STREQ(work->slots[1].coolcode, "MOJ/A-E2N-1200-800");
}

TEST_F(BeamGroupDialog, OkInCoolingSettlesHeatingFirst)
{
    auto block = beamgrouptest::productBlock();
    block->room.rtw = 60.0f;
    auto work = threeBeams(*block);
    work->block.room.rtw = 60.0f;
    // Gives the dialog a heating case to settle. Its room temperature rtw stands at 60, out of
    // range, so OK in cooling cannot end the dialog at once.
    work->heating_available = 1;
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        dd.timer();
        dd.set(BGD_NAME, L"Office 3");
        dd.ok();
        // Heating's room temperature is out of range: a box, open in heating.
        EXPECT_TRUE(dd.open());
        EXPECT_TRUE(dd.checked(BGD_HEATING));
        EXPECT_EQ(dd.text(BGD_ROOM_TEMP), L"60.0");
        dd.set(BGD_ROOM_TEMP, L"21");
        dd.timer();
        EXPECT_EQ(dd.status(), L"*OK*");
        // From heating OK returns to cooling and ends there.
        dd.ok();
    });
    ASSERT_EQ(beam_group_dialog(nullptr, work.get()), IDOK);
    bool sawBox = false;
    // The driver keeps the texts that came up while the script ran, so the box can be looked for
    // after the dialog has closed.
    for (const auto& seen : d.seen())
        sawBox = sawBox || seen.text.find(L"Heating calculation is not complete") != std::wstring::npos;
    EXPECT_TRUE(sawBox);
    EXPECT_EQ(work->opcase, 0);
    EXPECT_FLOAT_EQ(work->block.room.rtw, 21.0f);
    EXPECT_STREQ(work->name, "Office 3");
}

TEST_F(BeamGroupDialog, Picture)
{
    auto block = beamgrouptest::productBlock();
    auto work = threeBeams(*block);
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        // The recalculation has to run first, or the picture would show the waiting status and not
        // the results.
        dd.timer();
        dsgdlgtest::expectPicture(dd, L"design/beamgroups/tests/data/beam_group_504.png");
        dd.cancel();
    });
    EXPECT_EQ(beam_group_dialog(nullptr, work.get()), IDCANCEL);
}

namespace {

// Rows the preview was last asked to draw, and how often it was asked.
struct PreviewSeen {
    int draws = 0;
    int rows = 0;
};
// Global because beam_group_preview_draw is a plain function pointer and can carry no state of the
// test. It keeps its counts between tests, so it is cleared before the dialog opens.
PreviewSeen previewSeen;

void recordPreview(qd_handle_type*, const ombr_methoddatatype* block)
{
    ++previewSeen.draws;
    previewSeen.rows = block->nmodulerows;
}

} // namespace

TEST_F(BeamGroupDialog, OpeningSliderThirdBeamOpeningAndHeatingDefaults)
{
    auto block = beamgrouptest::productBlock();
    // Done before threeBeams copies the block, so that the beams' rows take over AQ=V. Adding a
    // pair can raise the count, which is why the local is written back to nparams.
    int16_t count = block->nparams;
    qa_set_propar(block->params, &count, "AQ", "V");
    block->nparams = count;
    auto work = threeBeams(*block);
    // An empty code switches a slot off and leaves its pairs in place. Beams 1 and 2 remain, the
    // two rows the preview is expected to get.
    for (int s : {0, 2, 4})
        beam_row_code_set(&work->slots[s], "");
    beam_row_code_set(&work->slots[5], "");
    beam_row_put(&work->slots[1], 0, BEAM_OPENING, 5.0f);
    const beam_group_previewfn saved = beam_group_preview_draw;
    beam_group_preview_draw = recordPreview;
    previewSeen = {};
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_GE(previewSeen.draws, 1);
        EXPECT_EQ(previewSeen.rows, 2);
        // Opening positions 2 to 8.5 shown as tenths on the slider.
        EXPECT_TRUE(dd.enabled(133));
        EXPECT_EQ(SendDlgItemMessageW(dd.dlg(), 133, TBM_GETRANGEMIN, 0, 0), 20);
        EXPECT_EQ(SendDlgItemMessageW(dd.dlg(), 133, TBM_GETRANGEMAX, 0, 0), 85);
        EXPECT_EQ(SendDlgItemMessageW(dd.dlg(), 133, TBM_GETPOS, 0, 0), 50);
        EXPECT_EQ(dd.text(144), L"5.0");
        EXPECT_FALSE(dd.enabled(193));
        SendDlgItemMessageW(dd.dlg(), 133, TBM_SETPOS, TRUE, 70);
        // TBM_SETPOS moves the thumb without telling the parent window, so the WM_HSCROLL a drag
        // would cause is sent by hand: the position in the high word, the trackbar's handle in
        // lParam.
        SendMessageW(dd.dlg(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 70),
                     reinterpret_cast<LPARAM>(GetDlgItem(dd.dlg(), 133)));
        EXPECT_EQ(dd.text(144), L"7.0");
        EXPECT_EQ(dd.status(), L"Calculating...");
        // Beam 3 joins two beams with an opening: its own is fixed ("R").
        dd.select(210, 1);
        EXPECT_EQ(previewSeen.rows, 4); // with the infill before it
        EXPECT_FALSE(dd.enabled(193));
        EXPECT_EQ(dd.text(215), L"-");
        // The heating pipe brings heating and the beams' heating defaults.
        dd.select(BGD_HEATING_PIPE, 1);
        dd.set(115, L"30");
        dd.timer();
        EXPECT_EQ(dd.status(), L"*OK*") << dd.status();
        EXPECT_TRUE(dd.enabled(BGD_HEATING));
        dd.cancel();
    });
    EXPECT_EQ(beam_group_dialog(nullptr, work.get()), IDCANCEL);
    // The hook is global too; left in place it would take the drawing away from later tests.
    beam_group_preview_draw = saved;
    // Cancel does not undo the working state, which the dialog edits in place. It is
    // beam_group_edit that keeps the caller's block untouched, by giving the dialog a copy.
    EXPECT_FLOAT_EQ(beam_row_get(&work->slots[1], 0, BEAM_OPENING), 7.0f);
    EXPECT_EQ(beamgrouptest::pairOf(work->slots[5], "AQ"), "R");
    EXPECT_EQ(beamgrouptest::pairOf(work->slots[3], "AQ"), "V");
    for (int s : {1, 3, 5}) {
        EXPECT_EQ(beamgrouptest::pairOf(work->slots[s], "TC"), "H") << s;
        EXPECT_FLOAT_EQ(beam_row_get(&work->slots[s], 1, BEAM_INLET_TEMP), 30.0f) << s;
    }
}

TEST_F(BeamGroupDialog, UnitLabelsFollowTheBeamColumnsRowsInTheUsersUnits)
{
    // Rows of a beam column from the airflow on, with their unit quantity.
    const struct {
        // One offset serves the value columns from 142 and 173 and the label columns from 300, 320
        // and 340: offset 3 is control 145 for beam 1 and 303 for its unit.
        int offset, property;
    } rows[] = {{0, 12}, {1, 12}, {3, 12}, {4, 22}, {6, 13}, {9, 22}, {10, 22}, {11, 11}, {12, 20}, {13, 29}};
    std::vector<float> airflow;
    for (const char* system : {"SI", "US"}) {
        unit_set_system(system);
        auto block = beamgrouptest::productBlock();
        dsgdlgtest::DialogDriver d;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            for (const auto& r : rows) {
                wchar_t unit[UNIT_LABEL_SIZE] = L"";
                unit_get_label_wsz(r.property, unit, sizeof unit);
                // An empty label would match an empty control, so the unit must have a text before
                // the two are compared.
                ASSERT_NE(unit[0], 0) << system << " " << r.property;
                // Beam 1 is shown with its values, beam 2 is off ("-"),
                // beam 3 off as well: each keeps its unit label.
                EXPECT_EQ(dd.text(300 + r.offset), unit) << system << " row " << r.offset;
                // Without an adjustable opening no air goes through one.
                EXPECT_EQ(dd.text(142 + r.offset) == L"-", r.offset == 3) << system << " row " << r.offset;
                EXPECT_EQ(dd.text(320 + r.offset), unit) << system << " row " << r.offset;
                EXPECT_EQ(dd.text(173 + r.offset), L"-") << system << " row " << r.offset;
                EXPECT_EQ(dd.text(340 + r.offset), unit) << system << " row " << r.offset;
            }
            airflow.push_back(std::stof(dd.text(142)));
            dd.cancel();
        });
        EXPECT_EQ(beam_group_edit(block.get()), 999);
    }
    // Set back before the ASSERT below, which would leave the test and let US units through to
    // later ones.
    unit_set_system("SI");
    ASSERT_EQ(airflow.size(), 2u);
    // The airflows are read as displayed, that is rounded, so the conversion can hold only
    // roughly: 8 l/s, for example, make 16.95 cfm.
    EXPECT_NEAR(airflow[1], airflow[0] * 2.1189f, 0.6f) << "beam 1's airflow in l/s, then in cfm";
}

namespace {

// Runs the dialog's messages (its timer among them) for ms milliseconds,
// or until the status no longer reads "Calculating...". How long it took.
DWORD pumpWhileCalculating(const dsgdlgtest::DialogDriver& d, DWORD ms, bool untilDone)
{
    // The tick count is unsigned, so the subtraction gives the right time even when the count
    // wraps past zero.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        // The queue is emptied before the status is looked at. The dialog's own timer messages
        // pass through here, so its real delay is measured, unlike with the driver's timer().
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (untilDone && d.status() != L"Calculating...")
            break;
        // Keeps the loop from taking a whole processor while it waits for the timer; it blurs the
        // measured time by a few milliseconds.
        Sleep(5);
    }
    return GetTickCount() - start;
}

} // namespace

TEST_F(BeamGroupDialog, TypingWaitsASecondAfterTheLastKeyWhileModeAndWaterRecalculateAtOnce)
{
    auto block = beamgrouptest::productBlock();
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        dd.select(170, 1);
        dd.set(115, L"40");
        dd.timer();
        ASSERT_EQ(dd.status(), L"*OK*");
        // "3" and half a second later "30", as somebody typing would enter it. At the next check
        // about a second has passed since the first key but half a second since the last, so a
        // delay that was not restarted would have run out.
        dd.set(115, L"3");
        pumpWhileCalculating(dd, 500, false);
        dd.set(115, L"30");
        // Half a second after the last key the timer has not run yet.
        pumpWhileCalculating(dd, 500, false);
        EXPECT_EQ(dd.status(), L"Calculating...");
        EXPECT_FALSE(dd.enabled(IDOK));
        const DWORD waited = pumpWhileCalculating(dd, 10000, true);
        EXPECT_EQ(dd.status(), L"*OK*");
        // Half a second was already spent after the last key, so the full wait is waited + 500.
        // Asking for 950 and not 1000 leaves room for the coarse tick count.
        EXPECT_GE(waited + 500, 950u) << "a second after the last key";
        EXPECT_EQ(dd.text(142), L"15") << "30 l/s over two equal beams";
        // A mode and a water connection recalculate without waiting for
        // the typing delay.
        dd.click(112);
        EXPECT_EQ(dd.status(), L"Calculating...");
        // Less than 900 ms cannot contain the typing delay of a second. The 10000 is a cap that
        // keeps a calculation that does not finish from hanging the test.
        EXPECT_LT(pumpWhileCalculating(dd, 10000, true), 900u);
        EXPECT_EQ(dd.status(), L"*OK*");
        EXPECT_TRUE(dd.enabled(117));
        // Both beams are set before messages are pumped, since a serial beam without a serial
        // neighbour is refused.
        dd.select(147, 1);
        dd.select(178, 1);
        EXPECT_EQ(dd.status(), L"Calculating...");
        EXPECT_LT(pumpWhileCalculating(dd, 10000, true), 900u);
        EXPECT_EQ(dd.status(), L"*OK*");
        EXPECT_FALSE(dd.enabled(179)) << "the second serial beam takes the first one's water";
        dd.cancel();
    });
    EXPECT_EQ(beam_group_edit(block.get()), 999);
    EXPECT_EQ(d.scriptsRun(), 1);
}

// The combo enabling and the column fill, one group a row: in cooling an
// infill's length and a module combo are open when their beam is there
// (beam 3's module only behind beam 2), a present beam's length, nozzle,
// water connection and velocity controls are open; in heating they close and
// only the present beams' "Accessories..." stay open.
TEST_F(BeamGroupDialog, EnablingByPresenceAndCase)
{
    // The control ids of a beam's column, which let one loop check the three beams alike.
    struct Column {
        int slot, length, nozzle, water, left, right, accessories;
    };
    const Column beams[] = {{1, 140, 141, 147, 149, 150, 156},
                            {3, 171, 172, 178, 180, 181, 187},
                            {5, 211, 212, 218, 220, 221, 227}};
    const struct {
        bool beam2, beam3, heating;
    } rows[] = {{true, true, false}, {true, false, false}, {false, false, false}, {true, true, true}};
    for (const auto& r : rows) {
        // Names the failing row by its three flags: "110" is beams 2 and 3 present in cooling.
        SCOPED_TRACE(std::to_string(r.beam2) + std::to_string(r.beam3) + std::to_string(r.heating));
        auto block = beamgrouptest::productBlock();
        auto work = threeBeams(*block);
        work->heating_available = 1;
        // A beam goes together with the infill before it, the state the dialog itself leaves when
        // a beam is switched off.
        if (!r.beam3)
            work->slots[4].coolcode[0] = work->slots[5].coolcode[0] = '\0';
        if (!r.beam2)
            work->slots[2].coolcode[0] = work->slots[3].coolcode[0] = '\0';
        const bool present[] = {true, r.beam2, r.beam3};
        dsgdlgtest::DialogDriver d;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            dd.timer();
            if (r.heating) {
                dd.check(BGD_HEATING);
                dd.timer();
                // The expectations below follow r.heating and not the dialog, so the case must
                // really have changed.
                ASSERT_TRUE(dd.checked(BGD_HEATING));
            }
            const bool cooling = !r.heating;
            EXPECT_EQ(dd.enabled(131), cooling);
            EXPECT_EQ(dd.enabled(161), r.beam2 && cooling);
            EXPECT_EQ(dd.enabled(191), r.beam3 && cooling);
            EXPECT_EQ(dd.enabled(160), r.beam2 && cooling);
            EXPECT_EQ(dd.enabled(190), r.beam3 && cooling);
            // Beam 2 can be switched on and off whatever the group holds, beam 3 only while beam 2
            // is there, which keeps the group without a gap.
            EXPECT_EQ(dd.enabled(170), cooling);
            EXPECT_EQ(dd.enabled(210), r.beam2 && cooling);
            for (int b = 0; b < 3; ++b) {
                const Column& c = beams[b];
                for (int id : {c.length, c.nozzle, c.water, c.left, c.right})
                    EXPECT_EQ(dd.enabled(id), present[b] && cooling) << id;
                EXPECT_EQ(dd.enabled(c.accessories), present[b]) << c.accessories;
            }
            dd.cancel();
        });
        EXPECT_EQ(beam_group_dialog(nullptr, work.get()), IDCANCEL);
        EXPECT_EQ(d.scriptsRun(), 1);
    }
}
