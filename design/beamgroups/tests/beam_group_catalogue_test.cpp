// The group's catalogue reads over a catalogue of its own: the beam's
// nozzle types and lengths, and the infill unit that a new group starts with.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "beam_group_test_support.h"
#include "beamgroups/beam_group_edit.h"
#include "catalogue_fixture.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "units/qa_units.h"

namespace {

// Checks which lists and codes beam_group_init takes from a catalogue, and how choices in the
// group dialog change those codes, once with the infill unit present and once with it cut out.
// Each test initialises a zeroed work record from the product block. Dialog tests hand their
// script to the driver first, because beam_group_dialog is modal and does not return until the
// script has closed it.
class BeamGroupCatalogue : public beamgrouptest::GroupCatalogue {};

} // namespace

TEST_F(BeamGroupCatalogue, ListsAndTheInfillOfANewGroup)
{
    auto block = beamgrouptest::productBlock();
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    beam_group_init(block.get(), work.get());
    ASSERT_EQ(work->nozzles.count, 2);
    EXPECT_STREQ(work->nozzles.codes[1], "B");
    ASSERT_EQ(work->lengths.count, 3);
    EXPECT_STREQ(work->lengths.codes[2], "2400");
    ASSERT_EQ(work->infill_lengths.count, 2);
    EXPECT_STREQ(work->slots[0].coolcode, "WIZ/Q-200");
    EXPECT_EQ(beamgrouptest::pairOf(work->slots[0], "IT"), "A");
    EXPECT_EQ(beamgrouptest::pairOf(work->slots[0], "L"), "200");
    // The code ends in the beam's length and its coil length, 1200 and 800. With an infill unit
    // beside it the beam has E here; alone it has S, as the last test shows.
    EXPECT_STREQ(work->slots[1].coolcode, "MOJ/A-E2N-1200-800");
}

TEST_F(BeamGroupCatalogue, TheCombosOfferTheCatalogueAndALengthRebuildsTheCode)
{
    auto block = beamgrouptest::productBlock();
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        ASSERT_EQ(dd.comboCount(140), 3);
        EXPECT_EQ(dd.comboSelection(140), 0);
        ASSERT_EQ(dd.comboCount(141), 2);
        EXPECT_EQ(dd.comboText(141, 1), L"B");
        EXPECT_EQ(dd.comboCount(131), 2);
        // Index 1 is the second beam length, 1800, whose coil is 400 shorter: 1400. The next line
        // picks the second infill length, 600.
        dd.select(140, 1);
        dd.select(131, 1);
        EXPECT_EQ(dd.comboSelection(140), 1);
        EXPECT_EQ(dd.status(), L"Calculating...");
        dd.cancel();
    });
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    beam_group_init(block.get(), work.get());
    EXPECT_EQ(beam_group_dialog(nullptr, work.get()), IDCANCEL);
    // The new codes are there although the dialog was cancelled: it edits the caller's work record
    // directly.
    EXPECT_STREQ(work->slots[1].coolcode, "MOJ/A-E2N-1800-1400");
    // The unary plus hands the macro a temporary value instead of a reference to the field.
    EXPECT_EQ(+work->slots[1].blc, 1400);
    EXPECT_STREQ(work->slots[0].coolcode, "WIZ/Q-600");
}

namespace {

// The same catalogue without the infill unit WIZ.
class BeamGroupCatalogueWithoutInfill : public duvtest::OwnCatalogue {
protected:
    void SetUp() override
    {
        unit_set_system("SI");
        const std::string base = beamgrouptest::kInfillAndBaseParams;
        // Dropping all text before "[P S]" leaves out the infill's part and keeps the base
        // parameters. The marker must exist, since substr throws when find fails.
        ASSERT_TRUE(open(std::string(beamgrouptest::kGroupCatalogue) + base.substr(base.find("[P S]"))));
        // Makes the fake core read its lists from the catalogue opened above.
        core.table.read_catalogue = beam_group_read_catalogue;
    }
    beamgrouptest::FakeCore core;
};

} // namespace

TEST_F(BeamGroupCatalogueWithoutInfill, TheInfillRowsStayEmptyAndTheDialogStillOpens)
{
    auto block = beamgrouptest::productBlock();
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    beam_group_init(block.get(), work.get());
    EXPECT_EQ(work->infill_lengths.count, 0);
    EXPECT_STREQ(work->infill.coolcode, "");
    // Even slots hold the infill units, odd ones the beams.
    for (int s : {0, 2, 4})
        EXPECT_STREQ(work->slots[s].coolcode, "") << s;
    EXPECT_STREQ(work->slots[1].coolcode, "MOJ/A-S2N-1200-800") << "a beam alone, no infill before it";
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_EQ(dd.comboCount(140), 3);
        EXPECT_FALSE(dd.enabled(131)) << "no infill length to choose";
        EXPECT_EQ(dd.comboSelection(130), 0) << "infill 1 off";
        dd.cancel();
    });
    EXPECT_EQ(beam_group_dialog(nullptr, work.get()), IDCANCEL);
    // Proves that the script ran; otherwise its checks would be skipped unnoticed.
    EXPECT_EQ(d.scriptsRun(), 1);
}
