// The options and accessories dialog of one beam, opened from the group
// dialog's Accessories button, over a catalogue of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "beam_group_test_support.h"
#include "beamgroups/beam_group_edit.h"
#include "beamgroups/beam_options_dlg.h"
#include "catalogue_fixture.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "units/qa_units.h"

namespace {

// MOJ with three extended parameters (colour, connection, opening) and two
// accessories, the hook only on beams longer than 5 m.
const char kOptionsCatalogue[] = R"([C MOJ]
1512 = "Active beam"
2601 = {"S", "/", ""}, {"E", "-", ""}, {"L", "-", ""}, {"C", "-", ""}, {"CO", "", ""}, {"TC", "", ""}, {"AQ", "", ""}, {"AC", "", ""}
2501 = ":A;:B"
2502 = ":F2D;:S2N;:E2N"
2503 = ":1200;:1800;:2400"
2504 = ":800;:1400;:2000"
2505 = ":N;:X"
2506 = ":C;:G;:H;:I"
2507 = ":N;:R"
2508 = ":SL;L>5000:HK"
[P CO]
1503 = "_ES"
1512 = "Colour"
[P TC]
1503 = "_ES"
1512 = "Connection"
[P AQ]
1503 = "_ES"
1512 = "Opening"
[P AC]
1503 = "_AS"
1512 = "Accessories"
[V AC_SL]
1512 = "Suspension"
[V AC_HK]
1512 = "Hook"
[X RAL9005]
1512 = "Jet black"
[X RAL9010]
1512 = "Pure white"
)";

// MOJ again with a diameter given in inches and a system parameter ("ZS"),
// which the catalogue library takes only after the other extended ones.
const char kSystemAndInchCatalogue[] = R"([C MOJ]
1512 = "Active beam"
2601 = {"S", "/", ""}, {"E", "-", ""}, {"L", "-", ""}, {"C", "-", ""}, {"CO", "", ""}, {"TC", "", ""}, {"DI", "", ""}, {"ZS", "", ""}
2501 = ":A;:B"
2502 = ":F2D;:S2N;:E2N"
2503 = ":1200;:1800;:2400"
2504 = ":800;:1400;:2000"
2505 = ":N;:X"
2506 = ":C;:G;:H;:I"
2507 = ":12;:18"
2508 = ":1;:2"
[P CO]
1503 = "_ES"
1512 = "Colour"
[P TC]
1503 = "_ES"
1512 = "Connection"
[P DI]
1503 = "_ES1"
1512 = "Diameter"
[P ZS]
1503 = "_ES"
1512 = "System"
)";

constexpr int kAccessoriesOfBeam1 = 156;

// Opens a catalogue, binds a FakeCore and prepares a group whose beam 1 (slots[1]) the tests edit.
// The core is declared first among the members, so it is bound before the others are built and
// outlives them.
class BeamOptionsDialog : public duvtest::OwnCatalogue {
protected:
    // SetUp calls this on the finished object, so a derived fixture changes the catalogue by
    // overriding this alone.
    virtual const char* catalogue() const { return kOptionsCatalogue; }
    void SetUp() override
    {
        unit_set_system("SI");
        ASSERT_TRUE(open(std::string(catalogue()) + beamgrouptest::kInfillAndBaseParams));
        // Replaces the empty reader of FakeCore, so the group code reads the catalogue opened
        // above.
        core.table.read_catalogue = beam_group_read_catalogue;
        block = beamgrouptest::productBlock();
        work = std::make_unique<beam_group_worktype>();
        std::memset(work.get(), 0, sizeof *work);
        beam_group_init(block.get(), work.get());
        // Each text is a two-letter name, "=" and the value: "CO=N" splits into "CO" and, from the
        // fourth character on, "N". A longer name would be cut wrongly.
        for (const char* pair : {"CO=N", "TC=C", "AQ=N"})
            beam_row_set_pair(&work->slots[1], std::string(pair, 2).c_str(), pair + 3);
        // Only the tests that open the options dialog directly use this record, through product;
        // the group dialog is given work alone.
        ASSERT_EQ(qpcp_read("MOJ", &record.p, 1512), 0);
    }
    beamgrouptest::FakeCore core;
    std::unique_ptr<ombr_methoddatatype> block;
    std::unique_ptr<beam_group_worktype> work;
    duvtest::ProductRecord record;
    const qpcptype* product = &record.p;
};

int listCount(const dsgdlgtest::DialogDriver& d)
{
    return static_cast<int>(SendDlgItemMessageW(d.dlg(), 250, LB_GETCOUNT, 0, 0));
}

bool listSelected(const dsgdlgtest::DialogDriver& d, int index)
{
    // LB_GETSEL answers above 0 for a selected line, 0 for an unselected one and LB_ERR (-1) for a
    // bad index, which therefore counts as not selected.
    return SendDlgItemMessageW(d.dlg(), 250, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

// A click on a line of the list as the list would report it.
void toggleAccessory(const dsgdlgtest::DialogDriver& d, int index)
{
    // LB_SETSEL changes the line without notifying the parent, which is why the LBN_SELCHANGE
    // command is sent separately below.
    SendDlgItemMessageW(d.dlg(), 250, LB_SETSEL, listSelected(d, index) ? FALSE : TRUE, index);
    // SendMessageW returns after the dialog has handled the command, so a caller can check at once
    // whether the dialog took the selection back.
    SendMessageW(d.dlg(), WM_COMMAND, MAKEWPARAM(250, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d.dlg(), 250)));
}

} // namespace

// Runs two nested dialogs. The first script belongs to the group dialog; its click opens the
// options dialog, where the second script runs. After that closes, the first script goes on, finds
// the group calculating and cancels.
TEST_F(BeamOptionsDialog, AColourOnDemandAndAnAccessoryReachTheBeamsRow)
{
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        dd.click(kAccessoriesOfBeam1);
        EXPECT_EQ(dd.status(), L"Calculating...");
        dd.cancel();
    });
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_EQ(dd.text(151), L"Colour");
        EXPECT_EQ(dd.text(153), L"Opening");
        EXPECT_EQ(dd.text(154), L"");
        EXPECT_FALSE(dd.enabled(204));
        ASSERT_EQ(listCount(dd), 2);
        ASSERT_EQ(dd.comboCount(101), 2);
        EXPECT_EQ(dd.comboText(101, 1), L"RAL9010 Pure white");
        // Without "CO" = "X" there is no colour to choose.
        EXPECT_FALSE(dd.enabled(101));
        // -1 is the combo's answer when no entry is selected.
        EXPECT_EQ(dd.comboSelection(101), -1);
        EXPECT_FALSE(dd.enabled(202)) << "the connection is the group's";
        ASSERT_EQ(dd.comboCount(201), 2);
        // Entry 1 of ":N;:X" is X, the value that makes a colour selectable.
        dd.select(201, 1);
        EXPECT_TRUE(dd.enabled(101));
        // The hook does not fit a 1.2 m beam: a click leaves it off.
        toggleAccessory(dd, 1);
        EXPECT_FALSE(listSelected(dd, 1));
        toggleAccessory(dd, 0);
        EXPECT_TRUE(listSelected(dd, 0));
        // X is set but no colour is chosen yet, so this OK must be refused: the dialog stays open
        // and the focus moves to the colour combo. The second OK, after a choice, closes it.
        dd.ok();
        EXPECT_TRUE(dd.open()) << "a selectable colour must be chosen";
        EXPECT_EQ(dd.focus(), GetDlgItem(dd.dlg(), 101));
        dd.select(101, 1);
        dd.ok();
    });
    // The group dialog itself is cancelled, yet the checks below find the new options in the row:
    // cancelling the group does not take back what the options dialog stored.
    EXPECT_EQ(beam_group_dialog(nullptr, work.get()), IDCANCEL);
    EXPECT_EQ(d.scriptsRun(), 2);
    // Exactly one box shows that the refused OK gave its message and the later one did not.
    int boxes = 0;
    for (const tavtest::ModalSeen& seen : d.seen())
        boxes += seen.text.find(L"Select color") != std::wstring::npos;
    EXPECT_EQ(boxes, 1);
    const dsg_devicetype& row = work->slots[1];
    EXPECT_EQ(beamgrouptest::pairOf(row, "CO"), "X");
    EXPECT_EQ(beamgrouptest::pairOf(row, "TC"), "C");
    EXPECT_STREQ(row.accessories, "SL");
    // The row gets the bare code, without the name that the combo shows beside it.
    EXPECT_STREQ(row.catcode, "RAL9010");
}

// The row starts with a colour code although CO is N. Cancel must leave even that code alone,
// while OK clears it along with the accessory that was switched off.
TEST_F(BeamOptionsDialog, CancelKeepsTheRowAndWithoutColourChoiceTheCodeIsEmpty)
{
    std::strcpy(work->slots[1].catcode, "RAL9005");
    std::strcpy(work->slots[1].accessories, "SL");
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_TRUE(listSelected(dd, 0)) << "the row's accessory text is read";
        toggleAccessory(dd, 0);
        dd.cancel();
    });
    // The cancelled run left "SL" in the row, so the line is selected again at the start and one
    // toggle switches it off.
    d.then([](dsgdlgtest::DialogDriver& dd) {
        toggleAccessory(dd, 0);
        dd.ok();
    });
    EXPECT_EQ(beam_options_dialog(nullptr, product, work.get(), 1), -1);
    EXPECT_STREQ(work->slots[1].accessories, "SL");
    EXPECT_STREQ(work->slots[1].catcode, "RAL9005");
    EXPECT_EQ(beam_options_dialog(nullptr, product, work.get(), 1), 0);
    EXPECT_STREQ(work->slots[1].accessories, "");
    EXPECT_STREQ(work->slots[1].catcode, "") << "CO is not X";
}

// Beams 3 and 5 get an opening while beam 1 keeps AQ = N. Seen from beam 1 two others have one, so
// its combo is locked; seen from beam 3 only beam 5 does, so the combo is free.
TEST_F(BeamOptionsDialog, TheOpeningIsLockedWhileTwoOtherBeamsHaveOne)
{
    for (int s : {3, 5}) {
        work->slots[s] = work->slots[1];
        beam_row_set_pair(&work->slots[s], "AQ", "A");
    }
    dsgdlgtest::DialogDriver d;
    // Both scripts are queued before a dialog opens, so run is captured by value: the loop
    // variable is gone when they execute.
    for (int run = 0; run < 2; ++run)
        d.then([run](dsgdlgtest::DialogDriver& dd) {
            EXPECT_EQ(dd.enabled(203), run == 1) << run;
            dd.cancel();
        });
    beam_options_dialog(nullptr, product, work.get(), 1);
    beam_options_dialog(nullptr, product, work.get(), 3);
    EXPECT_EQ(d.scriptsRun(), 2);
}

TEST_F(BeamOptionsDialog, Picture)
{
    // The selected accessory makes the picture cover a marked line of the list as well.
    std::strcpy(work->slots[1].accessories, "SL");
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        dsgdlgtest::expectPicture(dd, L"design/beamgroups/tests/data/beam_options_502.png");
        dd.cancel();
    });
    EXPECT_EQ(beam_options_dialog(nullptr, product, work.get(), 1), -1);
}

// Each label stands over its parameter's combo and the system parameter's
// line is cleared and off; the connection's combo is the one locked; a
// diameter chosen in inches reaches the row in millimetres.
class BeamOptionsSystemAndInches : public BeamOptionsDialog {
protected:
    const char* catalogue() const override { return kSystemAndInchCatalogue; }
};

TEST_F(BeamOptionsSystemAndInches, LabelsFollowTheCombosAndInchesAreStoredInMillimetres)
{
    for (const char* pair : {"DI=12", "ZS=1"})
        beam_row_set_pair(&work->slots[1], std::string(pair, 2).c_str(), pair + 3);
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_EQ(dd.text(151), L"Colour");
        EXPECT_TRUE(dd.enabled(201));
        EXPECT_EQ(dd.text(152), L"Connection");
        EXPECT_FALSE(dd.enabled(202)) << "the connection is the group's";
        // A locked combo is still filled with all four values, C, G, H and I.
        EXPECT_EQ(dd.comboCount(202), 4);
        EXPECT_EQ(dd.text(153), L"Diameter");
        EXPECT_TRUE(dd.enabled(203));
        EXPECT_EQ(dd.text(154), L"") << "the system parameter's line";
        EXPECT_FALSE(dd.enabled(154));
        EXPECT_FALSE(dd.enabled(204));
        // The entry is found by its text, so the test does not depend on the order of the list; -1
        // remains when no line reads 18.
        int inches18 = -1;
        for (int i = 0; i < dd.comboCount(203); ++i)
            if (dd.comboText(203, i) == L"18")
                inches18 = i;
        ASSERT_GE(inches18, 0);
        dd.select(203, inches18);
        dd.ok();
    });
    ASSERT_EQ(beam_options_dialog(nullptr, product, work.get(), 1), 0);
    EXPECT_EQ(d.scriptsRun(), 1);
    // 18 * 25.4 = 457.2, stored as whole millimetres. The row started with 12, so the value must
    // come from the choice in the dialog.
    EXPECT_EQ(beamgrouptest::pairOf(work->slots[1], "DI"), "457") << "18 in";
    EXPECT_EQ(beamgrouptest::pairOf(work->slots[1], "TC"), "C");
    // OK must keep the pairs whose controls are locked or off, here TC and ZS.
    EXPECT_EQ(beamgrouptest::pairOf(work->slots[1], "ZS"), "1");
}
