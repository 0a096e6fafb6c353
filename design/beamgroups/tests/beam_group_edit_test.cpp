/*
 * Tests how a method block becomes a working group and how the edited group goes back into the
 * block. beam_group_edit builds the working state, hands it to the function behind
 * beam_group_dialog and stores it on IDOK alone. Most tests use no window: the start of a new
 * group is checked on the working state directly, and BeamDialogFake answers for the dialog
 * elsewhere. The last test loads the built module and works its real dialog through DialogDriver.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "beam_group_test_support.h"
#include "beamgroups/beam_group_edit.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "dsg_host_harness.h"
#include "varbuf/qa_propar.h"

namespace {

// Answers the group dialog with a function of the test while it lives.
class BeamDialogFake {
public:
    // The hook is a plain function pointer, so the lambda put there can capture nothing and
    // fetches the answer through current(). That storage is shared by all fakes: two alive at once
    // would overwrite each other's answer, so a test makes one at a time.
    explicit BeamDialogFake(std::function<int(beam_group_worktype*)> answer)
    {
        current() = std::move(answer);
        saved_ = beam_group_dialog;
        beam_group_dialog = [](HWND, beam_group_worktype* work) { return current()(work); };
    }
    ~BeamDialogFake() { beam_group_dialog = saved_; }
    // A copy would put the saved pointer back when it dies, while the first fake is still in use.
    BeamDialogFake(const BeamDialogFake&) = delete;
    BeamDialogFake& operator=(const BeamDialogFake&) = delete;

private:
    static std::function<int(beam_group_worktype*)>& current()
    {
        static std::function<int(beam_group_worktype*)> f;
        return f;
    }
    beam_group_dialogfn saved_;
};

class BeamGroupEdit : public ::testing::Test {
protected:
    beamgrouptest::FakeCore core;
};

} // namespace

TEST_F(BeamGroupEdit, NewGroupStartsWithInfillBeforeBeamOne)
{
    auto block = beamgrouptest::productBlock();
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    beam_row_code_set(&work->infill, "WIZ/Q-200");
    // Copies the infill set above into slot 0, so it must be set first. The beam behind it gets
    // end letter E, where the second half, without an infill, expects S.
    beam_group_init_from_product(block.get(), work.get());
    EXPECT_STREQ(work->slots[0].coolcode, "WIZ/Q-200");
    EXPECT_EQ(beamgrouptest::pairOf(work->slots[0], "IT"), "A");
    EXPECT_STREQ(work->slots[1].coolcode, "MOJ/A-E2N-1200-800");
    // The coil is 400 shorter than the beam: 1200 gives 800.
    EXPECT_EQ(+work->slots[1].blc, 800);
    EXPECT_FLOAT_EQ(+work->slots[1].bt1, 18.0f);
    EXPECT_FLOAT_EQ(+work->slots[1].bt5, 25.0f);
    for (int s : {2, 3, 4, 5, 6})
        EXPECT_FALSE(beam_slot_present(work->slots, s)) << s;
    // Without the infill product the first slot stays empty: S2N.
    std::memset(work.get(), 0, sizeof *work);
    beam_group_init_from_product(block.get(), work.get());
    EXPECT_FALSE(beam_slot_present(work->slots, 0));
    EXPECT_STREQ(work->slots[1].coolcode, "MOJ/A-S2N-1200-800");
}

TEST_F(BeamGroupEdit, CancelLeavesTheBlockByteIdentical)
{
    auto block = beamgrouptest::productBlock();
    const auto before = std::make_unique<ombr_methoddatatype>(*block);
    int calls = 0;
    BeamDialogFake dialog([&calls](beam_group_worktype* work) {
        ++calls;
        // Changes both the slots and the working copy of the block, so either one leaking into the
        // caller's block would show in the comparison.
        beam_row_code_set(&work->slots[3], "MOJ/A-E2N");
        work->block.room.rts = 30.0f;
        return IDCANCEL;
    });
    EXPECT_EQ(beam_group_edit(block.get()), 999);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(std::memcmp(block.get(), before.get(), sizeof *block), 0);
    EXPECT_EQ(beam_group_edit(nullptr), -1);
}

TEST_F(BeamGroupEdit, OkStoresTheGroupAndReadsItBack)
{
    auto block = beamgrouptest::productBlock();
    BeamDialogFake dialog([](beam_group_worktype* work) {
        beam_row_code_set(&work->slots[3], "MOJ/A-F2D-1200-800");
        beam_row_set_pair(&work->slots[3], "TC", "I");
        beam_row_set_length(&work->slots[3], 1800);
        // Called after the length is set, as the code is rebuilt from the slot's state: the
        // F2D-1200-800 given to slot 3 comes out as E2N-1800-1400, the last beam with a coil of
        // 1800 - 400.
        beam_group_codes(work->block.productcode, work->slots);
        return IDOK;
    });
    ASSERT_EQ(beam_group_edit(block.get()), 0);
    EXPECT_EQ(+block->designstate, 1);
    EXPECT_EQ(+block->editpossible, 1);
    EXPECT_STREQ(block->layout.code, "MOJ/A-F2D-1200-800");
    ASSERT_EQ(+block->nmodulerows, 2);
    EXPECT_STREQ(block->beamrows[0].coolcode, "MOJ/A-F2N-1200-800");
    EXPECT_STREQ(block->beamrows[1].coolcode, "MOJ/A-E2N-1800-1400");
    // Places count from 1 over the stored rows, so the second beam is 2 although it came from slot
    // 3.
    EXPECT_EQ(+block->beamrows[1].bld, 2);
    // Opened again, the stored rows come back into their slots.
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    beam_group_init(block.get(), work.get());
    EXPECT_STREQ(work->slots[1].coolcode, "MOJ/A-F2N-1200-800");
    EXPECT_STREQ(work->slots[3].coolcode, "MOJ/A-E2N-1800-1400");
    EXPECT_EQ(work->heating_available, 1);
    // The third beam's slot is empty but keeps the product's pairs and
    // defaults, so a beam switched on there is the group's product.
    EXPECT_FALSE(beam_slot_present(work->slots, 5));
    EXPECT_EQ(beamgrouptest::pairOf(work->slots[5], "S"), "A");
    EXPECT_FLOAT_EQ(+work->slots[5].bt1, 18.0f);
}

TEST(BeamGroupModule, ExportedUnderItsDecoratedName)
{
    dsgtest::LoadedDesignModule module;
    ASSERT_NE(module.module(), nullptr);
    using Edit = int(WINAPI*)(ombr_methoddatatype*);
    // The decorated name of a 32-bit stdcall function: a leading underscore and, after the @, the
    // bytes of its parameters, here one pointer of 4.
    const Edit edit = module.find<Edit>("_beam_group_edit@4");
    ASSERT_NE(edit, nullptr);
    // The module opens its own group dialog; Cancel there leaves the block.
    // The product is unknown to the module's technical data, so the boxes
    // telling so come first and are confirmed.
    auto block = beamgrouptest::productBlock();
    const auto before = std::make_unique<ombr_methoddatatype>(*block);
    dsgdlgtest::DialogDriver driver;
    int groupDialogs = 0;
    // The number of boxes before the group dialog is left open, so more scripts are queued than
    // are needed. Each one tells by control 168 whether it has the group dialog, which it cancels,
    // or a box, which it confirms.
    for (int i = 0; i < 8; ++i) {
        driver.then([&groupDialogs](dsgdlgtest::DialogDriver& d) {
            if (!d.exists(168)) {
                d.ok();
                return;
            }
            ++groupDialogs;
            d.cancel();
        });
    }
    EXPECT_EQ(edit(block.get()), 999);
    // Shows that 999 came from Cancel in the group dialog and that it opened just once.
    EXPECT_EQ(groupDialogs, 1);
    EXPECT_EQ(std::memcmp(block.get(), before.get(), sizeof *block), 0);
}
