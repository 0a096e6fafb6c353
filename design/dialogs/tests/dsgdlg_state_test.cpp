/*
 * Checks how dsgdlg_open picks a dialog, hands it a working state and settles the result, without
 * showing the real dialogs. The opener table is filled with functions that record their id in
 * opened and then run dialogAction, which plays the user by changing the state or dsg_st. Its
 * return value decides the rest: 0 writes the copies back to the caller's records, -1 puts the
 * earlier design back. The table, the action and dsg_st are global, so the fixture sets them
 * before a test and clears them after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "dsg_test_packed.h"
#include "dsgdlg_driver.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsgdlg_state.h"
#include "entry/dsg_state.h"
#include "hint/qa_tooltip.h"
#include "readers/dsg_tdcache.h"

namespace {

using dsgdlgtest::copied;

// What the dialog under test does with the state before it answers.
std::function<int16_t(dsgdlg_statetype*)> dialogAction;
// Ids of the dialogs opened, in the order of the calls. A test that opens several must clear it in
// between.
std::vector<int> opened;

// Each id makes a function of its own with the signature of an opener, so the slot that was called
// can be told from the number recorded. Without an action the dialog answers 0, as if OK was
// pressed.
template <int Id>
int16_t recordingOpener(dsgdlg_statetype* state, HWND)
{
    opened.push_back(Id);
    return dialogAction ? dialogAction(state) : 0;
}

void installRecordingOpeners()
{
    // The ids are matched to the table's members by position. If the members change order, this
    // list must change with them, or the wrong dialog is recorded.
    dsgdlg_openers = {recordingOpener<201>, recordingOpener<204>, recordingOpener<207>, recordingOpener<202>,
                      recordingOpener<206>, recordingOpener<203>, recordingOpener<209>, recordingOpener<210>};
}

class DsgDlgOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsg_state_init(&dsg_st);
        dsg_tdcache_clear();
        dsg_dlgcore_hooks_reset();
        installRecordingOpeners();
        opened.clear();
        dialogAction = nullptr;
        block_ = std::make_unique<ombr_methoddatatype>();
        // Every byte of the block has a value of its own.
        auto* bytes = reinterpret_cast<uint8_t*>(block_.get());
        // The pattern starts 3, 10, 17 and repeats only after 256 bytes, so a part copied from a
        // wrong place or left unrestored shows up in a memcmp.
        for (size_t i = 0; i < sizeof *block_; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + 3);
        // The pattern would leave a wild pointer here, and the temperatures must be real numbers
        // because the supply ranges are worked out from them.
        block_->parent = nullptr;
        block_->room.rts = 24.0f;
        block_->room.rtw = 21.0f;
        // Filled with something other than zero, so values that were cleared instead of copied
        // would be noticed.
        std::memset(&values_, 0x11, sizeof values_);
        std::memset(&layout_, 0, sizeof layout_);
        layout_.iln = 603;
        layout_.ivp = 1;
        std::strcpy(dsg_st.code, "ABC-1");
        std::strcpy(dsg_st.params, "L=1200");
        dsg_st.kind = 1;
    }
    void TearDown() override
    {
        // An action may refer to locals of the test that has just ended, so it is dropped before
        // anything can call it again.
        dialogAction = nullptr;
        // Puts the real openers back for tests outside this fixture.
        dsgdlg_openers_reset();
        dsg_dlgcore_hooks_reset();
        dsg_state_release(&dsg_st);
    }
    // The caller's side of dsgdlg_open: block, values and layout are read when the dialog opens
    // and written when it answers 0.
    std::unique_ptr<ombr_methoddatatype> block_;
    dsg_valuestype values_;
    dsg_layouttype layout_;
};

} // namespace

// The kind is looked at first. Kind 6 takes 210 from a panel value of 0.05 up and 209 below it,
// whatever the flags; kind 2 takes 203; kind 3 takes 206 or 202 by gen2. The other kinds look at
// the nozzle flag before twochamber, so a row with both set gives 207, and they ignore gen2.
TEST_F(DsgDlgOpen, TheDeviceClassAndFlagsPickTheDialog)
{
    struct Case {
        int16_t kind;
        float panel;
        int16_t gen2, nozzle, twochamber;
        int dialog;
    } cases[] = {
        {6, 0.05f, 0, 0, 0, 210}, {6, 0.049f, 0, 0, 0, 209}, {6, 0.0f, 1, 1, 1, 209},  {2, 0.0f, 0, 0, 0, 203},
        {3, 0.0f, 1, 0, 0, 206},  {3, 0.0f, 0, 0, 0, 202},   {1, 0.0f, 0, 1, 1, 207},  {1, 0.0f, 0, 0, 1, 204},
        {1, 0.0f, 0, 0, 0, 201},  {0, 0.0f, 0, 0, 0, 201},   {4, 0.0f, 0, 1, 0, 207},  {4, 0.0f, 1, 0, 1, 204},
    };
    for (const auto& c : cases) {
        dsg_st.kind = c.kind;
        dsg_st.panel_value = c.panel;
        dsg_st.gen2 = c.gen2;
        dsg_st.zunt_series = c.nozzle;
        dsg_st.twochamber = c.twochamber;
        opened.clear();
        EXPECT_EQ(dsgdlg_open(&values_, &layout_, block_.get()), 0);
        // Must stop the test on failure, since opened[0] below would read past the end of an empty
        // vector.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.dialog) << c.kind << " " << c.panel;
    }
}

TEST_F(DsgDlgOpen, DialogsNotBuiltAnswerCancelled)
{
    dsgdlg_openers_reset();
    // Panels have no dialog in the module yet; once they have, the harness
    // cancels the dialog that opens.
    dsgdlgtest::DialogDriver driver;
    dsg_st.kind = 6;
    dsg_st.category = 60;
    EXPECT_NE(dsgdlg_open(&values_, &layout_, block_.get()), 0);
    // An answer other than 0 leaves the category as it was.
    EXPECT_EQ(dsg_st.category, 60);
}

// The block is passed by address while room, casedata, person, userlimits, values and layout are
// copies. The expectations stand inside the action because the state is filled only during the
// call.
TEST_F(DsgDlgOpen, TheDialogWorksOnCopies)
{
    dialogAction = [&](dsgdlg_statetype* s) -> int16_t {
        EXPECT_EQ(s->block, block_.get());
        EXPECT_EQ(std::memcmp(&s->values, &values_, sizeof values_), 0);
        EXPECT_EQ(copied(s->layout.iln), 603);
        EXPECT_EQ(std::memcmp(&s->room, &block_->room, sizeof s->room), 0);
        EXPECT_EQ(std::memcmp(&s->casedata, &block_->casedata, sizeof s->casedata), 0);
        EXPECT_EQ(std::memcmp(&s->person, &block_->person, sizeof s->person), 0);
        EXPECT_EQ(std::memcmp(&s->userlimits, &block_->userlimits, sizeof s->userlimits), 0);
        EXPECT_STREQ(s->code, "ABC-1");
        EXPECT_EQ(s->selected_panel, -1);
        EXPECT_STREQ(s->optimum_text, L"Optimal value not found");
        EXPECT_EQ(s->pictures.itemsize, DSGDLG_PICTURE_ITEM_SIZE);
        // No attributes: cooling from 8 degC up to 10 K over the room (a beam).
        EXPECT_FLOAT_EQ(s->supply_range[0], 8.0f);
        // The room's rts of 24 plus 10 K gives 34.
        EXPECT_FLOAT_EQ(s->supply_range[1], 34.0f);
        // The second range stays zero here; it is filled in the next test, where twochamber is
        // set.
        EXPECT_EQ(s->supply_range2[0], 0.0f);
        return -1;
    };
    EXPECT_EQ(dsgdlg_open(&values_, &layout_, block_.get()), -1);
    ASSERT_EQ(opened.size(), 1u);
    // Nothing of the shared record survives the call.
    EXPECT_EQ(dsgdlg_state.block, nullptr);
    EXPECT_EQ(dsgdlg_state.pictures.items, nullptr);
}

TEST_F(DsgDlgOpen, SupplyRangesOfTheCase)
{
    dsg_st.twochamber = 1;
    dsg_st.opcase = 1;
    dialogAction = [](dsgdlg_statetype* s) -> int16_t {
        // The heating case starts from rtw instead of rts: 21 - 10 = 11.
        EXPECT_FLOAT_EQ(s->supply_range[0], 11.0f); // heating: room - 10 for a beam
        EXPECT_FLOAT_EQ(s->supply_range[1], 50.0f);
        EXPECT_FLOAT_EQ(s->supply_range2[1], 50.0f);
        return 0;
    };
    dsgdlg_open(&values_, &layout_, block_.get());
    // Single-type panels read nothing.
    dsg_st.kind = 6;
    dsg_st.panel_value = 0.0f;
    dialogAction = [](dsgdlg_statetype* s) -> int16_t {
        EXPECT_EQ(s->supply_range[0], 0.0f);
        EXPECT_EQ(s->supply_range[1], 0.0f);
        return 0;
    };
    dsgdlg_open(&values_, &layout_, block_.get());
}

// A changed category is kept when it stays within the pair 82 and 84 or the pair 60 and 61. Other
// changes fall back to the one before: 10 to 11 ends as 10, and 84 to 30 ends as 84.
TEST_F(DsgDlgOpen, OkWritesBackAndSettlesTheCategory)
{
    struct Case {
        int16_t before, during, after;
    } cases[] = {{82, 84, 84}, {60, 61, 61}, {61, 60, 60}, {10, 11, 10}, {84, 30, 84}};
    for (const auto& c : cases) {
        dsg_st.category = c.before;
        dialogAction = [&](dsgdlg_statetype* s) -> int16_t {
            dsg_st.category = c.during;
            s->room.rle = 9.5f;
            s->values.qv1 = 123.0f;
            s->layout.ivp = 2;
            s->casedata.sin = 7;
            s->person.hiu = 1;
            s->userlimits.uq2 = 88.0f;
            return 0;
        };
        ASSERT_EQ(dsgdlg_open(&values_, &layout_, block_.get()), 0);
        EXPECT_EQ(dsg_st.category, c.after) << c.before << " -> " << c.during;
        EXPECT_EQ(copied(block_->room.rle), 9.5f);
        EXPECT_EQ(copied(values_.qv1), 123.0f);
        EXPECT_EQ(copied(layout_.ivp), 2);
        // The view mode of the design follows the layout's ivp when the state is stored.
        EXPECT_EQ(dsg_st.viewmode, 2);
        EXPECT_EQ(copied(block_->casedata.sin), 7);
        EXPECT_EQ(copied(block_->person.hiu), 1);
        EXPECT_EQ(copied(block_->userlimits.uq2), 88.0f);
    }
}

// The action writes straight into the caller's block, which is not a copy. With eto_beam set,
// Cancel must therefore bring back the whole block from what was saved before the dialog opened.
TEST_F(DsgDlgOpen, CancelWithEtoLeavesTheBlockByteForByte)
{
    dsg_st.eto_beam = 1;
    dsg_st.category = 60;
    const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(block_.get()),
                                      reinterpret_cast<uint8_t*>(block_.get()) + sizeof *block_);
    const dsg_valuestype valuesBefore = values_;
    dialogAction = [](dsgdlg_statetype* s) -> int16_t {
        dsg_st.category = 61;
        // A recalculation wrote into the block and the design record.
        std::memset(&s->block->beamrows[2], 0, sizeof s->block->beamrows[2]);
        std::strcpy(s->block->productcode, "ABC-2");
        return -1;
    };
    EXPECT_EQ(dsgdlg_open(&values_, &layout_, block_.get()), -1);
    EXPECT_EQ(dsg_st.category, 60);
    EXPECT_EQ(std::memcmp(before.data(), block_.get(), before.size()), 0);
    EXPECT_EQ(std::memcmp(&valuesBefore, &values_, sizeof values_), 0);
}

TEST_F(DsgDlgOpen, CancelRestoresTheLayoutCodeAndParametersOfTheDesign)
{
    // Runs with and without eto_beam, as the design in dsg_st must come back either way. Code and
    // parameters are set only in SetUp, so the second round also relies on the first having
    // restored them.
    for (int16_t eto : {0, 1}) {
        dsg_st.eto_beam = eto;
        dsg_st.category = 82;
        dsg_st.layout.iln = 603;
        dsg_st.layout.inc = 2;
        dsg_st.pairs.count = 1;
        std::strcpy(dsg_st.pairs.pairs[0].key, "L");
        dialogAction = [](dsgdlg_statetype*) -> int16_t {
            dsg_st.category = 84;
            dsg_st.layout.iln = 604;
            dsg_st.layout.inc = 5;
            std::strcpy(dsg_st.code, "ABC-9");
            std::strcpy(dsg_st.params, "L=3000|DT=1");
            dsg_st.pairs.count = 2;
            return -1;
        };
        EXPECT_EQ(dsgdlg_open(&values_, &layout_, block_.get()), -1);
        EXPECT_EQ(dsg_st.category, 82) << eto;
        EXPECT_EQ(copied(dsg_st.layout.iln), 603) << eto;
        EXPECT_EQ(copied(dsg_st.layout.inc), 2) << eto;
        EXPECT_STREQ(dsg_st.code, "ABC-1") << eto;
        EXPECT_STREQ(dsg_st.params, "L=1200") << eto;
        EXPECT_EQ(dsg_st.pairs.count, 1) << eto;
    }
    // OK keeps what the dialog chose.
    dialogAction = [](dsgdlg_statetype*) -> int16_t {
        std::strcpy(dsg_st.code, "ABC-9");
        return 0;
    };
    EXPECT_EQ(dsgdlg_open(&values_, &layout_, block_.get()), 0);
    EXPECT_STREQ(dsg_st.code, "ABC-9");
}

// Calls the store step directly on a state filled by hand. The target is the block passed in, not
// the state's own, which is null after clearing. Categories 40 and 41 are no pair, so the saved 40
// returns.
TEST_F(DsgDlgOpen, StoreOnACopyOfTheBlock)
{
    dsgdlg_state_clear(&dsgdlg_state);
    dsgdlg_state.saved_category = 40;
    dsgdlg_state.room.rhe = 3.1f;
    dsgdlg_state.layout.ivp = 2;
    dsg_st.category = 41;
    auto copy = std::make_unique<ombr_methoddatatype>(*block_);
    dsg_valuestype values{};
    dsg_layouttype layout{};
    dsgdlg_state_store(&values, &layout, copy.get());
    EXPECT_EQ(copied(copy->room.rhe), 3.1f);
    EXPECT_EQ(copied(layout.ivp), 2);
    EXPECT_EQ(dsg_st.category, 40);
    EXPECT_EQ(dsg_st.viewmode, 2);
    dsgdlg_state_release(&dsgdlg_state);
}

TEST_F(DsgDlgOpen, ReleaseDestroysTheTooltip)
{
    dsgdlg_statetype state;
    dsgdlg_state_clear(&state);
    state.tooltip = qa_create_control_tooltip_window();
    ASSERT_NE(state.tooltip, nullptr);
    // Release sets the field to null, so the handle is kept aside to ask whether the window itself
    // is gone.
    const HWND tooltip = state.tooltip;
    dsgdlg_state_release(&state);
    EXPECT_FALSE(IsWindow(tooltip));
    EXPECT_EQ(state.tooltip, nullptr);
    EXPECT_EQ(state.selected_panel, 0);
}
