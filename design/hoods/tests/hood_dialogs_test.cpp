/*
 * Runs the hood group dialogs as real modal windows and steers them with scripts queued on a
 * DialogDriver. A typical test builds a product from a parameter list, a group, and the family
 * worked out from the two, then queues one script for each dialog it expects. The queuing comes
 * first because the dialog call returns only when the dialog has closed. A script checks and edits
 * the controls and ends with OK or Cancel; the test then compares the return value, 0 for OK and
 * -1 for Cancel, and what the group record holds. Tests of the modules dialog need a group already
 * divided into modules, and observe its preview through a replaced drawing hook or a captured
 * picture.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/tests/dsgdlg_driver.h"
#include "hood_test_support.h"
#include "hoods/hood_dialogs.h"
#include "hoods/hood_group.h"
#include "hoods/hood_ids.h"
#include "drawing/control/qd_instance.h"
#include "hoods/hood_preview.h"
#include "tools/tests/m2d_test_models.h"
#include "units/qa_units.h"
#include "window_image.h"

namespace {

// Shared fixture: the unit system is set before each test so that a typed airflow of 300 is read
// back as the same 300.0f in the group.
class HoodDialogs : public ::testing::Test {
protected:
    void SetUp() override { unit_set_system("SI"); }
};

// Parameters for a product with a light choice, a CJ choice and general exhaust. Each value triple
// is a condition, a code and a text; an empty condition offers the value in all cases. The order
// matters: tests append further parameters behind these, and the light check test finds LF by
// counting three from the end.
std::vector<duvtest::ParamSpec> optionParams()
{
    auto params = hoodtest::basicParams();
    params.push_back({"LF", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "N", L"No light"}, {"", "H", L"Light"}}});
    params.push_back({"CJ", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "5", L"None"}, {"", "1", L"CJ"}}});
    // GE has a single value without text. It gets no option slot in the group properties, but it
    // makes the family offer general exhaust; without a matching GS entry the general supply boxes
    // stay disabled.
    params.push_back({"GE", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "N", L""}}});
    return params;
}

// True when one of the texts the driver has recorded contains the given text. A substring is
// enough, so a caller can pass just the telling part of a message.
bool sawText(const dsgdlgtest::DialogDriver& d, const wchar_t* text)
{
    for (const auto& seen : d.seen()) {
        if (seen.text.find(text) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

// A divided group of the product with airflows.
std::unique_ptr<hood_grouptype> dividedGroup(const qpcptype* product, const char* installation, char ends,
                                             int16_t length, int16_t width)
{
    auto g = hoodtest::newGroup("MIW", installation, ends, length, width);
    // The airflows are set before the division because it shares them among the modules; a group
    // exhaust of 400 in two modules gives 200 to each front module.
    g->exhaust = 600.0f;
    g->supply = 200.0f;
    // This family serves the division only and is freed on return, so a caller that opens a dialog
    // works out its own from the finished group.
    auto f = hoodtest::familyOf(*g, product);
    hood_group_divide(product, f.get(), g.get());
    return g;
}

// The preview drawing recorded while it lives.
struct PreviewRecorder {
    // Puts a recording function in place of the preview drawing. The lambda captures nothing and
    // reaches the live object through the static pointer, so just one recorder may exist at a
    // time: a second would take over the calls, and its destructor would clear the pointer for
    // both.
    PreviewRecorder()
    {
        recorder = this;
        hood_preview_calls.draw = [](qd_handle_type* h, const hood_grouptype*, int module, int side, int option) {
            recorder->calls.push_back({h != nullptr, module, side, option});
            return 0;
        };
    }
    // The default drawing is put back before the pointer is cleared, so the recording lambda is
    // out of the hook by the time there is no recorder to write to.
    ~PreviewRecorder()
    {
        hood_preview_calls = hood_preview_defaults();
        recorder = nullptr;
    }
    struct Call {
        // Only whether a drawing handle was passed is kept, so a test can examine the calls after
        // the dialog and its preview control are gone.
        bool handle;
        int module, side, option;
    };
    std::vector<Call> calls;
    static PreviewRecorder* recorder;
};
PreviewRecorder* PreviewRecorder::recorder = nullptr;

} // namespace

// Drives a new group through hood_group_edit with the real properties dialog, while the modules
// dialog is replaced by a function that reports OK at once. What the group holds afterwards
// therefore comes from the properties dialog and the division that follows it.
TEST_F(HoodDialogs, NewGroupThroughTheGroupProperties)
{
    hoodtest::Product product("HOOD", optionParams());
    hoodtest::DialogFake fakes;
    hood_dialog_calls.group = hood_props_dialog;
    fakes.modules = [](hood_grouptype*) { return 0; };
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_TRUE(dd.exists(IDC_HG_ENDS));
        EXPECT_EQ(dd.comboText(IDC_HG_LENGTH, 0), L"1100");   // 1000 and both end panels
        // The length list rises in steps of 50 mm from 1100, so entry 40 is 1100 + 40 * 50 = 3100.
        dd.select(IDC_HG_LENGTH, 40);                          // 3100
        dd.set(IDC_HG_EXHAUST, L"300");
        // Label n of the option slots has the id 50 + n and its combo 130 + n: 51 and 131 are the
        // first slot, 52 and 132 the second.
        dd.set(IDC_HG_SUPPLY, L"200");
        // Option slots in their order: LF first, then CJ; the others go.
        EXPECT_EQ(dd.text(51), L"Option1:");
        EXPECT_EQ(dd.comboCount(131), 2);
        EXPECT_EQ(dd.comboCount(132), 2);
        EXPECT_FALSE(dd.exists(133));
        EXPECT_FALSE(dd.exists(56));
        // Entry 1 of the second slot is the value with code 1, which the group must hold in cj
        // after OK. The light combo is left alone and ends up as its first value, N.
        dd.select(132, 1);   // CJ unit
        dd.ok();
    });
    auto group = std::make_unique<hood_grouptype>();
    ASSERT_EQ(hood_group_edit(nullptr, "MIW/2-1000-1000-N", product.get(), group.get()), 0);
    EXPECT_EQ(d.scriptsRun(), 1);
    // The unary plus hands gtest a copy of the field's value; its macros take their arguments by
    // reference, and the plus keeps them from binding to the field itself.
    EXPECT_EQ(+group->length, 3100);
    EXPECT_FLOAT_EQ(+group->exhaust, 300.0f);
    EXPECT_FLOAT_EQ(+group->supply, 200.0f);
    EXPECT_STREQ(group->installation, "0");
    EXPECT_STREQ(group->height_code, "N");
    EXPECT_STREQ(group->cj, "1");
    EXPECT_STREQ(group->lf, "N");
    EXPECT_EQ(+group->nmodules, 1);   // divided after the dialog: 3000 mm and two end panels
    // For 3100 mm this is 3.1 * 8.33 = 25.823 and 2 * 5.56 = 11.12 for the two ends, together
    // 36.943.
    EXPECT_NEAR(group->capture, 3.1 * 8.33 + 2 * 5.56, 1e-3);
}

// The dialog refuses OK when the notes hold a separator character, shows a message and selects the
// offending character. Both airflows are given valid values first, so the notes are the only thing
// left to refuse.
TEST_F(HoodDialogs, NotesWithSeparatorsAreRefused)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = hoodtest::newGroup("MIW", "0", '2', 3100, 1000);
    auto family = hoodtest::familyOf(*group, product.get());
    // The selection bounds start at 0, which differs from the expected 3 and 4, so the check
    // cannot pass if the edit control reports nothing.
    DWORD start = 0, end = 0;
    bool stayedOpen = false;
    dsgdlgtest::DialogDriver d;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        dd.set(IDC_HG_EXHAUST, L"300");
        dd.set(IDC_HG_SUPPLY, L"200");
        dd.set(IDC_HG_NOTESTEXT, L"abc|def");
        dd.ok();
        stayedOpen = dd.open();
        // EM_GETSEL writes the index of the first selected character and the index after the last
        // one. In abc|def the separator has index 3, so the selection runs from 3 to 4.
        SendDlgItemMessageW(dd.dlg(), IDC_HG_NOTESTEXT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        // After a refused OK the dialog is still running, so the script has to close it itself;
        // hence the -1 from the call below.
        dd.cancel();
    });
    EXPECT_EQ(hood_props_dialog(nullptr, product.get(), family.get(), group.get()), -1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 4u);
    EXPECT_TRUE(sawText(d, L"Comment field can't contain characters '=' or '|'"));
}

// A wall group has no use for the back boxes: they are unchecked and disabled when the dialog
// opens, and become available once the installation is changed to island.
TEST_F(HoodDialogs, WallGroupDisablesAndClearsTheBackBoxes)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = hoodtest::newGroup("MIW", "0", '2', 3100, 1000);
    // All four general exhaust bits are set, the back ones included, so that the clearing at
    // opening can be seen.
    group->general_exhaust = 0xF;
    group->exhaust = 300.0f;
    group->supply = 200.0f;
    auto family = hoodtest::familyOf(*group, product.get());
    // Without general exhaust in the family the front boxes would be disabled too, and the enable
    // checks below would say nothing about the wall rule.
    ASSERT_EQ(family->ge, 1);
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_FALSE(dd.enabled(IDC_HG_GE_LEFTBACK));
        EXPECT_FALSE(dd.checked(IDC_HG_GE_LEFTBACK));
        EXPECT_FALSE(dd.checked(IDC_HG_GE_RIGHTBACK));
        EXPECT_TRUE(dd.enabled(IDC_HG_GE_LEFTFRONT));
        EXPECT_TRUE(dd.checked(IDC_HG_GE_LEFTFRONT));
        EXPECT_FALSE(dd.enabled(IDC_HG_GS_LEFTFRONT));   // no general supply offered
        dd.select(IDC_HG_INSTALLATION, 1);                // island: the back boxes open
        EXPECT_TRUE(dd.enabled(IDC_HG_GE_LEFTBACK));
        // An island's width list starts at 2000. The group's 1000 is not in it, so the width moves
        // to the first entry and is stored on OK.
        EXPECT_EQ(dd.comboText(IDC_HG_WIDTH, 0), L"2000");
        dd.ok();
    });
    ASSERT_EQ(hood_props_dialog(nullptr, product.get(), family.get(), group.get()), 0);
    // 0xF less the two backs leaves 0xA, so the fronts are the bits 0x2 and 0x8 and the backs 0x1
    // and 0x4. Switching to island afterwards enables the back boxes but does not bring their
    // checks back.
    EXPECT_EQ(+group->general_exhaust, 0xA);   // the fronts kept, the backs cleared at opening
    EXPECT_STREQ(group->installation, "1");
    EXPECT_EQ(+group->width, 2000);
}

// The group properties dialog's removals and enable rules, one family and
// installation a row: a damper box only where the family offers that damper,
// the general exhaust and supply boxes by what the family offers (the back
// ones for an island only), the supply airflow only with a supply side.
TEST_F(HoodDialogs, PropertiesRemovalAndEnableRules)
{
    // What the product offers and what the family allows are separate columns because both must
    // agree. The last row shows it: the product has GE, yet WEM gets no exhaust boxes. NAJ on the
    // wall gets front boxes of both kinds but no back ones.
    const struct {
        const char* family;
        const char* installation;
        char ends;
        int16_t width;
        bool dampers, ge, gs;           // what the product offers
        bool exhaustBoxes, supplyBoxes; // the family's general exhaust and supply
        bool supplySide;
    } rows[] = {
        {"MIW", "0", '2', 1000, true, true, false, true, false, true},
        {"MIW", "1", '2', 2000, true, true, true, true, true, true},
        {"WOQ", "1", 'N', 2000, false, false, true, false, true, false},
        {"NAJ", "0", 'N', 1000, true, true, true, true, true, false},
        {"WEM", "1", 'N', 2000, false, true, false, false, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.family) + " installation " + r.installation);
        std::vector<duvtest::ParamSpec> params;
        // The dampers depend on the AC parameter, which the basic list contains, so a row without
        // dampers is made by leaving it out rather than by adding something.
        for (auto& p : hoodtest::basicParams())
            if (r.dampers || p.name != "AC")
                params.push_back(p);
        // GE and GS are added only when the row offers them. Their single value has no text, as in
        // optionParams.
        for (auto [name, offered] : {std::pair<const char*, bool>{"GE", r.ge}, {"GS", r.gs}})
            if (offered)
                params.push_back({name, QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "N", L""}}});
        hoodtest::Product product("HOOD", params);
        auto group = hoodtest::newGroup(r.family, r.installation, r.ends, 3000, r.width);
        group->exhaust = 300.0f;
        group->supply = 200.0f;
        auto family = hoodtest::familyOf(*group, product.get());
        const bool island = std::strcmp(r.installation, "1") == 0;
        dsgdlgtest::DialogDriver d;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            // Damper boxes are removed from the dialog altogether, whereas the airflow boxes below
            // stay in place and are only disabled; hence exists here and enabled there.
            EXPECT_EQ(dd.exists(IDC_HG_SUPPLY_DAMPER), r.dampers);
            EXPECT_EQ(dd.exists(IDC_HG_EXHAUST_DAMPER), r.dampers);
            for (int id : {IDC_HG_GE_LEFTFRONT, IDC_HG_GE_RIGHTFRONT})
                EXPECT_EQ(dd.enabled(id), r.exhaustBoxes) << id;
            for (int id : {IDC_HG_GE_LEFTBACK, IDC_HG_GE_RIGHTBACK})
                EXPECT_EQ(dd.enabled(id), r.exhaustBoxes && island) << id;
            for (int id : {IDC_HG_GS_LEFTFRONT, IDC_HG_GS_RIGHTFRONT})
                EXPECT_EQ(dd.enabled(id), r.supplyBoxes) << id;
            for (int id : {IDC_HG_GS_LEFTBACK, IDC_HG_GS_RIGHTBACK})
                EXPECT_EQ(dd.enabled(id), r.supplyBoxes && island) << id;
            EXPECT_TRUE(dd.enabled(IDC_HG_EXHAUST));
            EXPECT_EQ(dd.enabled(IDC_HG_SUPPLY), r.supplySide);
            dd.cancel();
        });
        // The script count matters here: the expectations sit inside the script, and if it did not
        // run, none of them would be checked.
        EXPECT_EQ(hood_props_dialog(nullptr, product.get(), family.get(), group.get()), -1);
        EXPECT_EQ(d.scriptsRun(), 1);
    }
}

// JOZ has no choice of ends, so that row is removed and the rows below close the gap. The same run
// shows that Cancel leaves the group as it was, even after edits.
TEST_F(HoodDialogs, CancelLeavesTheRecordAndJozHasNoEndsRow)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = hoodtest::newGroup("JOZ", "0", 'N', 3000, 1000);
    std::strcpy(group->notes, "kept");
    auto family = hoodtest::familyOf(*group, product.get());
    // A full copy taken before the dialog allows a byte comparison afterwards, which covers every
    // field and not just the two edited ones.
    const hood_grouptype before = *group;
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_FALSE(dd.exists(IDC_HG_ENDS));
        EXPECT_FALSE(dd.exists(IDC_HG_ENDS_LABEL));
        RECT length{}, installation{}, exhaustD{}, supplyD{};
        GetWindowRect(GetDlgItem(dd.dlg(), IDC_HG_LENGTH), &length);
        GetWindowRect(GetDlgItem(dd.dlg(), IDC_HG_INSTALLATION), &installation);
        GetWindowRect(GetDlgItem(dd.dlg(), IDC_HG_EXHAUSTD), &exhaustD);
        // The last two rectangles serve as a measure of one row. Comparing differences of screen
        // positions keeps the check independent of where the dialog stands and how large its font
        // is.
        GetWindowRect(GetDlgItem(dd.dlg(), IDC_HG_SUPPLYD), &supplyD);
        // The length row moved up into the place of the ends row.
        EXPECT_EQ(length.top - installation.top, supplyD.top - exhaustD.top);
        dd.set(IDC_HG_NAME, L"changed");
        // The value 5 would be refused on OK, so the test also shows that Cancel closes the dialog
        // without checking the fields.
        dd.set(IDC_HG_EXHAUST, L"5");   // out of range: would keep it open
        dd.cancel();
    });
    EXPECT_EQ(hood_props_dialog(nullptr, product.get(), family.get(), group.get()), -1);
    EXPECT_EQ(std::memcmp(group.get(), &before, sizeof before), 0);
}

// Three attempts in one dialog: a refused airflow, a refused date, then valid input. The airflow
// is corrected before the date is spoilt, so each refusal has a single cause.
TEST_F(HoodDialogs, OutOfRangeAirflowKeepsTheDialogOpen)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = hoodtest::newGroup("MIW", "0", '2', 3100, 1000);
    auto family = hoodtest::familyOf(*group, product.get());
    bool stayedOpen = false;
    dsgdlgtest::DialogDriver d;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        dd.set(IDC_HG_EXHAUST, L"5");
        dd.set(IDC_HG_SUPPLY, L"200");
        dd.ok();
        stayedOpen = dd.open();
        dd.set(IDC_HG_EXHAUST, L"20");
        dd.set(IDC_HG_DATE, L"31.02.x");
        dd.ok();
        // Combined with the first result, so the flag ends up true only if the dialog survived
        // both refusals.
        stayedOpen = stayedOpen && dd.open();
        dd.set(IDC_HG_DATE, L"01.02.2026");
        dd.ok();
    });
    ASSERT_EQ(hood_props_dialog(nullptr, product.get(), family.get(), group.get()), 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(sawText(d, L"Invalid date"));
    EXPECT_FLOAT_EQ(+group->exhaust, 20.0f);
    EXPECT_EQ(+group->date.year, 2026);
}

// Checks that the slider and the edit field follow each other and that a distance outside the
// limits is refused. The limits are passed in by the caller: 315 / 2 + 70 = 227.5, cut to 227, at
// the near end and 2000 - 227 = 1773 at the far end.
TEST_F(HoodDialogs, CollarDistanceWithinItsLimits)
{
    int16_t value = 400;
    bool refused = false;
    std::wstring fromSlider;
    dsgdlgtest::DialogDriver d;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        EXPECT_EQ(dd.text(IDC_HD_VALUE), L"400");
        SendDlgItemMessageW(dd.dlg(), IDC_HD_SLIDER, TBM_SETPOS, TRUE, 700);
        // TBM_SETPOS moves the thumb without telling the parent window, so the scroll message that
        // a user's drag would cause is sent by hand, with the slider's handle in lParam.
        SendMessageW(dd.dlg(), WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(GetDlgItem(dd.dlg(), IDC_HD_SLIDER)));
        fromSlider = dd.text(IDC_HD_VALUE);
        dd.set(IDC_HD_VALUE, L"200");   // below 315 / 2 + 70
        dd.ok();
        refused = dd.open();
        dd.set(IDC_HD_VALUE, L"300");
        // Typing in the field moves the slider at once, before OK; without that the two could show
        // different distances.
        EXPECT_EQ(SendDlgItemMessageW(dd.dlg(), IDC_HD_SLIDER, TBM_GETPOS, 0, 0), 300);
        dd.ok();
    });
    ASSERT_EQ(hood_collar_distance_dialog(nullptr, 227, 1773, &value), 0);
    EXPECT_EQ(fromSlider, L"700");
    EXPECT_TRUE(refused);
    EXPECT_EQ(value, 300);
    // A driver with no script queued cancels the dialog it meets. The value must keep the 300 from
    // the run before, since Cancel writes nothing back.
    dsgdlgtest::DialogDriver cancelled;
    EXPECT_EQ(hood_collar_distance_dialog(nullptr, 227, 1773, &value), -1);
    EXPECT_EQ(value, 300);
}

// The whole path for a new group with both real dialogs: the properties dialog first, then the
// division into modules, then the modules dialog. The two scripts are used in the order in which
// the dialogs open.
TEST_F(HoodDialogs, NewWallGroupThroughBothDialogs)
{
    hoodtest::Product product("HOOD", optionParams());
    PreviewRecorder preview;
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        // Entry 60 is 1100 + 60 * 50 = 4100, long enough to be divided into two modules of 2050.
        dd.select(IDC_HG_LENGTH, 60);   // 4100
        dd.set(IDC_HG_EXHAUST, L"400");
        dd.set(IDC_HG_SUPPLY, L"200");
        dd.ok();
    });
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_EQ(dd.text(IDC_HM_SIZE), L"4100x1000x555");
        EXPECT_FALSE(dd.enabled(IDC_HM_BACK));
        EXPECT_FALSE(dd.enabled(IDC_HM_BACK_EXHAUST));
        EXPECT_FALSE(dd.enabled(IDC_HM_BACK_SUPPLY));
        EXPECT_FALSE(dd.enabled(IDC_HM_PREVIOUS));
        EXPECT_TRUE(dd.enabled(IDC_HM_NEXT));
        EXPECT_TRUE(dd.exists(IDC_HM_SUPPLY_COUNT));
        EXPECT_FALSE(dd.exists(IDC_HM_BLIND));   // no blind filters
        EXPECT_FALSE(dd.exists(IDC_HM_DRAIN));   // no canopy drain
        // The first distance is measured from the module's start and the next one from the collar
        // before it: 450 puts the first collar at 450, and 1100 the second at 1550.
        EXPECT_EQ(dd.text(IDC_HM_EXHAUST_DIST0), L"450");
        EXPECT_EQ(dd.text(IDC_HM_EXHAUST_DIST0 + 1), L"1100");
        // The preview control must own a drawing handle even though the recorder draws nothing
        // into it.
        EXPECT_NE(qd_get_hqd(dd.dlg(), IDC_HM_PREVIEW), nullptr);
        dd.click(IDC_HM_NEXT);
        EXPECT_TRUE(dd.enabled(IDC_HM_PREVIOUS));
        dd.ok();
    });
    auto group = std::make_unique<hood_grouptype>();
    ASSERT_EQ(hood_group_edit(nullptr, "MIW/2-1000-1000-N", product.get(), group.get()), 0);
    EXPECT_EQ(d.scriptsRun(), 2);
    ASSERT_EQ(+group->nmodules, 2);
    EXPECT_EQ(+group->front[1].length, 2050);
    // The exhaust of 400 typed for the group, shared equally by two front modules.
    EXPECT_FLOAT_EQ(+group->front[0].exhaust, 200.0f);
    // The module's option text carries the collar counts together with the group's options; LF and
    // CJ hold their first values because the script chose none.
    EXPECT_STREQ(group->front[0].text1, "EC=2,SC=2,CE=L,LF=N,CJ=5,GE=N");
    ASSERT_FALSE(preview.calls.empty());
    EXPECT_TRUE(preview.calls.back().handle);
    // The Next click redraws the preview for the second module, so the last recorded call must
    // carry module 1.
    EXPECT_EQ(preview.calls.back().module, 1);
    EXPECT_EQ(preview.calls.back().option, 2);
}

// The two sides of an island share the group's width, so changing one side changes the other by
// the opposite amount: with 2400 in total, 1300 on the front leaves 1100 for the back.
TEST_F(HoodDialogs, IslandWidthNarrowsTheOtherSide)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = dividedGroup(product.get(), "1", '2', 4100, 2400);
    auto family = hoodtest::familyOf(*group, product.get());
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_TRUE(dd.enabled(IDC_HM_BACK));
        EXPECT_EQ(dd.comboText(IDC_HM_WIDTH, 0), L"1000");
        // The step is 50 mm: from 1000 to 1400 makes nine entries, and entry 6 is 1000 + 6 * 50 =
        // 1300.
        EXPECT_EQ(dd.comboCount(IDC_HM_WIDTH), 9);   // 1000 to 1400
        dd.select(IDC_HM_WIDTH, 6);                  // 1300
        dd.check(IDC_HM_BACK);
        EXPECT_EQ(dd.comboText(IDC_HM_WIDTH, dd.comboSelection(IDC_HM_WIDTH)), L"1100");
        dd.ok();
    });
    ASSERT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), 0);
    // The width belongs to the side, not to a single module: it was chosen with module 0 current,
    // yet both modules must have it.
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(+group->front[j].width, 1300);
        EXPECT_EQ(+group->back[j].width, 1100);
    }
    EXPECT_EQ(+group->width, 2400);
}

// The module lengths must add up to the group length. When the last module is changed, module 0
// takes the difference: 5000 - 2200 = 2800.
TEST_F(HoodDialogs, LastModuleLengthTakenFromModuleZero)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = dividedGroup(product.get(), "0", 'N', 5000, 1000);
    auto family = hoodtest::familyOf(*group, product.get());
    ASSERT_EQ(+group->front[0].length, 2500);
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        dd.click(IDC_HM_NEXT);
        EXPECT_EQ(dd.comboText(IDC_HM_LENGTH, 0), L"2000");
        // Entry 4 of a list that starts at 2000 in steps of 50 mm is 2200.
        dd.select(IDC_HM_LENGTH, 4);   // 2200
        dd.ok();
    });
    ASSERT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), 0);
    EXPECT_EQ(+group->front[1].length, 2200);
    EXPECT_EQ(+group->front[0].length, 2800);
}

// With exhaust dampers the collars need extra space between them, which is checked when OK is
// pressed. The positions made by the division, 325 and 875, are 550 mm apart and pass; 300 and 600
// are only 300 mm apart and are refused.
TEST_F(HoodDialogs, CollarGapsWithDampersAreCheckedOnOk)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = dividedGroup(product.get(), "0", 'N', 1200, 1000);
    group->exhaust_damper = 1;
    auto family = hoodtest::familyOf(*group, product.get());
    ASSERT_EQ(hoodtest::positions(group->front[0].exhaust_pos), (std::vector<int16_t>{325, 875, 0, 0}));
    {
        // The inner braces end this driver's life before the second one is created, so the second
        // dialog meets only its own script.
        dsgdlgtest::DialogDriver d;
        d.then([](dsgdlgtest::DialogDriver& dd) { dd.ok(); });
        EXPECT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), 0);
    }
    // Written straight into the group, since these positions have to be in place before the dialog
    // opens. The copy for the later comparison is taken after them.
    group->front[0].exhaust_pos[0] = 300;
    group->front[0].exhaust_pos[1] = 600;
    const hood_grouptype before = *group;
    bool stayedOpen = false;
    dsgdlgtest::DialogDriver d;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        dd.ok();
        stayedOpen = dd.open();
        // The dialog works on its own copy of the group, so an edit followed by Cancel must not
        // reach the record.
        dd.select(IDC_HM_EXHAUST_COUNT, 0);   // edits on the copy
        dd.cancel();
    });
    EXPECT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), -1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(sawText(d, L"Exhaust collars requires 160 mm space with the exhaust dampers."));
    EXPECT_EQ(std::memcmp(group.get(), &before, sizeof before), 0);
}

// The distance button opens a second modal dialog on top of the modules dialog. The click returns
// only after the second script has closed it, so the text read on the next line is already the new
// distance.
TEST_F(HoodDialogs, CollarDistanceFromTheModulesDialog)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = dividedGroup(product.get(), "0", 'N', 2000, 1000);
    auto family = hoodtest::familyOf(*group, product.get());
    std::wstring shown;
    dsgdlgtest::DialogDriver d;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        // Button 1 belongs to the second exhaust collar, whose distance is counted from the first.
        dd.click(IDC_HM_EXHAUST_EDIT0 + 1);
        shown = dd.text(IDC_HM_EXHAUST_DIST0 + 1);
        dd.ok();
    });
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_EQ(dd.text(IDC_HD_VALUE), L"1100");
        dd.set(IDC_HD_VALUE, L"1000");
        dd.ok();
    });
    ASSERT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), 0);
    EXPECT_EQ(shown, L"1000");
    // The stored position is absolute: the first collar at 450 plus the new distance of 1000 gives
    // 1450, where it was 450 + 1100 = 1550.
    EXPECT_EQ(hoodtest::positions(group->front[0].exhaust_pos)[1], 1450);
}

// Compares the whole modules dialog with a stored picture. A change in the layout, or in the group
// used here, needs a new picture, and the preview test below uses the same one as its baseline.
TEST_F(HoodDialogs, ModulesDialogPicture)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = dividedGroup(product.get(), "1", '2', 4100, 2400);
    auto family = hoodtest::familyOf(*group, product.get());
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        SetWindowPos(dd.dlg(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        // Painting is forced now, children included, because the script captures the window
        // straight away and cannot wait for ordinary paint messages.
        RedrawWindow(dd.dlg(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const tavtest::Image image = tavtest::captureClient(dd.dlg());
        ASSERT_FALSE(image.empty());
        const std::string difference =
            tavtest::compareWithGolden(image, L"design/hoods/tests/data/hood_modules_401.png", 48, 0.005);
        EXPECT_TRUE(difference.empty()) << difference;
        dd.cancel();
    });
    EXPECT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), -1);
}

// The same group as in the picture test, but with drawing models available, so the preview has
// something to show. The model folder is created before the dialog opens and lives until the test
// ends, because the drawing reads from it.
TEST_F(HoodDialogs, ModulesDialogPreviewDrawsTheGroup)
{
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(m2dtest::addGroupModels(models));
    hoodtest::Product product("HOOD", optionParams());
    auto group = dividedGroup(product.get(), "1", '2', 4100, 2400);
    auto family = hoodtest::familyOf(*group, product.get());
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        dd.click(IDC_HM_NEXT);
        SetWindowPos(dd.dlg(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        RedrawWindow(dd.dlg(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const tavtest::Image image = tavtest::captureClient(dd.dlg());
        ASSERT_FALSE(image.empty());
        const tavtest::Image empty =
            tavtest::loadPng(tavtest::sourcePath(L"design/hoods/tests/data/hood_modules_401.png"));
        // Checked before the stored picture: a preview that stayed blank is then reported as such,
        // and a stored picture that was itself blank could not hide it.
        EXPECT_GT(tavtest::differingPixels(image, empty, 48), 500) << "the preview shows the group";
        const std::string difference =
            tavtest::compareWithGolden(image, L"design/hoods/tests/data/hood_modules_401_drawn.png", 48, 0.005);
        EXPECT_TRUE(difference.empty()) << difference;
        dd.cancel();
    });
    EXPECT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), -1);
}

// JOZ has no supply side, so the supply collar rows are removed and the blind filter and drain
// rows move up. The product gets NB and CD here because those two rows exist only where it offers
// them.
TEST_F(HoodDialogs, RowsOfAFamilyWithoutSupplyMoveUp)
{
    auto params = optionParams();
    params.push_back({"NB", QPC_CLASS_EXTENDED, QPC_TYPE_NUMBER, 0, {{"", "0,1,2,3", L""}}});
    params.push_back({"CD", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "Y", L""}}});
    hoodtest::Product product("HOOD", params);
    hoodtest::FlowFake flow;   // the division's blind filter search
    // The pressure drop is a constant, so the division's result does not depend on a real flow
    // calculation. It must be in place before the group is divided.
    flow.dp = [](const std::string&, const std::string&, float) { return 50.0f; };
    auto group = hoodtest::newGroup("JOZ", "0", 'N', 3000, 1000);
    group->exhaust = 300.0f;
    auto family = hoodtest::familyOf(*group, product.get());
    hood_group_divide(product.get(), family.get(), group.get());
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_FALSE(dd.exists(IDC_HM_SUPPLY_COUNT));
        // Accepts either outcome, the field gone or still there but disabled.
        EXPECT_FALSE(dd.exists(IDC_HM_FRONT_SUPPLY) && dd.enabled(IDC_HM_FRONT_SUPPLY));
        auto top = [&dd](int id) {
            RECT r{};
            GetWindowRect(GetDlgItem(dd.dlg(), id), &r);
            return static_cast<int>(r.top);
        };
        // One row in pixels, measured on two neighbouring exhaust rows instead of being written as
        // a number, so the checks hold for other font sizes.
        const int row = top(IDC_HM_EXHAUST_COUNT_LABEL) - top(IDC_HM_EXHAUST_LABEL);
        // 6.5 rows up, the blind filter row comes one row below the last exhaust distance.
        EXPECT_NEAR(top(IDC_HM_BLIND_LABEL), top(90) + row, 2);
        // The factor 22 / 12 scales the measured row: at 24 pixels a row the drain label lies 44
        // pixels lower. The tolerance of 2 pixels takes up rounding between dialog units and
        // pixels.
        EXPECT_NEAR(top(IDC_HM_DRAIN_LABEL), top(IDC_HM_BLIND_LABEL) + 22 * row / 12, 2);
        // The list runs from 0 to 3000 / 500 - 1 = 5, which makes six entries. It follows the
        // module length, not the four values in the NB parameter.
        EXPECT_EQ(dd.comboCount(IDC_HM_BLIND), 6);   // 0 to 3000 / 500 - 1
        EXPECT_EQ(dd.comboCount(IDC_HM_DRAIN), 2);
        dd.cancel();
    });
    EXPECT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), -1);
}

// The group asks for a light that its size does not allow. The dialog switches the choice to no
// light and disables the combo at opening, then enables it again when the length allows a light.
TEST_F(HoodDialogs, LightRuleOnTheGroupSwitchesTheLightOff)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = hoodtest::newGroup("MIW", "0", '2', 1100, 1000);
    std::strcpy(group->lf, "H");
    group->exhaust = 300.0f;
    group->supply = 200.0f;
    auto family = hoodtest::familyOf(*group, product.get());
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        // 1000 mm effective and 1000 mm wide: no light; the LF combo is the first slot.
        EXPECT_EQ(dd.comboText(131, dd.comboSelection(131)), L"No light");
        EXPECT_FALSE(dd.enabled(131));
        // 2100 less the two end panels of 50 mm leaves 2000, enough for a light. The script then
        // chooses the light itself before OK.
        dd.select(IDC_HG_LENGTH, 20);   // 2100
        EXPECT_TRUE(dd.enabled(131));
        dd.select(131, 1);
        dd.ok();
    });
    ASSERT_EQ(hood_props_dialog(nullptr, product.get(), family.get(), group.get()), 0);
    EXPECT_STREQ(group->lf, "H");
    EXPECT_EQ(+group->length, 2100);
}

// Opening the ends shortens the group to the first length of the new range,
// and the light rule is applied to that length at once.
TEST_F(HoodDialogs, EndsChangeRefreshesTheLight)
{
    hoodtest::Product product("HOOD", optionParams());
    // 2100 with two end panels is 2000 mm effective, so the light starts out allowed and its loss
    // can only come from the change of ends.
    auto group = hoodtest::newGroup("MIW", "0", '2', 2100, 1000);
    std::strcpy(group->lf, "H");
    group->exhaust = 300.0f;
    group->supply = 200.0f;
    auto family = hoodtest::familyOf(*group, product.get());
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_TRUE(dd.enabled(131));
        EXPECT_EQ(dd.comboText(131, dd.comboSelection(131)), L"Light");
        int open = -1;
        for (int i = 0; i < dd.comboCount(IDC_HG_ENDS); ++i)
            if (dd.comboText(IDC_HG_ENDS, i).rfind(L"N", 0) == 0)
                open = i;
        ASSERT_GE(open, 0);
        dd.select(IDC_HG_ENDS, open);
        EXPECT_EQ(dd.comboText(IDC_HG_LENGTH, dd.comboSelection(IDC_HG_LENGTH)), L"1000");
        // 1000 mm long and 1000 mm wide: no light.
        EXPECT_EQ(dd.comboText(131, dd.comboSelection(131)), L"No light");
        EXPECT_FALSE(dd.enabled(131));
        dd.ok();
    });
    ASSERT_EQ(hood_props_dialog(nullptr, product.get(), family.get(), group.get()), 0);
    EXPECT_EQ(+group->length, 1000);
    // The ends, the shortened length and the light that was switched off must all reach the
    // record, not just the controls.
    EXPECT_EQ(group->ends, 'N');
    EXPECT_STREQ(group->lf, "N");
}

// The lamp list depends on the chosen light through the conditions of its values: LF=H offers two
// lamps, LF=N only one. The combo is enabled only while a light is chosen.
TEST_F(HoodDialogs, LightTypeListFollowsTheChosenLight)
{
    auto params = optionParams();
    params.push_back({"LY", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0,
                      {{"LF=\"H\"", "A", L"Lamp A"}, {"LF=\"H\"", "B", L"Lamp B"}, {"LF=\"N\"", "0", L"No lamp"}}});
    hoodtest::Product product("HOOD", params);
    auto group = hoodtest::newGroup("MIW", "0", '2', 2100, 1000);
    std::strcpy(group->lf, "H");
    std::strcpy(group->ly, "B");
    group->exhaust = 300.0f;
    group->supply = 200.0f;
    auto family = hoodtest::familyOf(*group, product.get());
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        // Slots: LF 131, LY 132, CJ 133.
        EXPECT_EQ(dd.text(52), L"Option2:");
        EXPECT_TRUE(dd.enabled(132));
        EXPECT_EQ(dd.comboCount(132), 2);
        EXPECT_EQ(dd.comboText(132, dd.comboSelection(132)), L"Lamp B");
        // A new length refreshes the option lists. The chosen lamp is still offered and must be
        // kept, not reset to the first entry.
        dd.select(IDC_HG_LENGTH, 30);   // a refresh keeps the choice
        EXPECT_EQ(dd.comboText(132, dd.comboSelection(132)), L"Lamp B");
        dd.select(131, 0);   // no light
        EXPECT_FALSE(dd.enabled(132));
        EXPECT_EQ(dd.comboCount(132), 1);
        EXPECT_EQ(dd.comboText(132, dd.comboSelection(132)), L"No lamp");
        dd.select(131, 1);   // light again: the earlier lamp is gone, the first one offered
        EXPECT_TRUE(dd.enabled(132));
        EXPECT_EQ(dd.comboCount(132), 2);
        EXPECT_EQ(dd.comboText(132, dd.comboSelection(132)), L"Lamp A");
        dd.ok();
    });
    ASSERT_EQ(hood_props_dialog(nullptr, product.get(), family.get(), group.get()), 0);
    EXPECT_STREQ(group->lf, "H");
    EXPECT_STREQ(group->ly, "A");
}

// On OK the modules dialog checks the light against the module size and names what is too small.
// The script makes the module wider, presses OK again and expects that to be enough.
TEST_F(HoodDialogs, LightCheckOnOkNamesTheShortfall)
{
    auto params = optionParams();
    // LF is third from the end of optionParams, before CJ and GE. The index is right only while
    // nothing else has been appended.
    params[params.size() - 3].values.push_back({"", "Z7", L"Light 7"});
    hoodtest::Product product("HOOD", params);
    const struct {
        const char* lf;
        int16_t length;
        const wchar_t* message;
    } cases[] = {
        {"H", 1100, L"Light requires 1050 mm module length"},
        {"Z7", 3100, L"ZUW7 light requires at minumum 1200 mm module width.\r\nCheck modules spacing!"},
        {"n", 1100, nullptr},   // no light: nothing to check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lf);
        auto group = dividedGroup(product.get(), "0", '2', c.length, 1000);
        std::strcpy(group->lf, c.lf);
        auto family = hoodtest::familyOf(*group, product.get());
        bool stayedOpen = false;
        dsgdlgtest::DialogDriver d;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            // OK comes first, without any edit; whether the dialog is still open afterwards tells
            // if the light was refused.
            dd.ok();
            stayedOpen = dd.open();
            if (stayedOpen) {
                // Entry 4 is 1000 + 4 * 50 = 1200. The length of the first case stays at 1100, so
                // the width alone is enough to make its light acceptable.
                EXPECT_EQ(dd.comboText(IDC_HM_WIDTH, 4), L"1200");
                dd.select(IDC_HM_WIDTH, 4);   // wide enough for any light
                dd.ok();
            }
        });
        ASSERT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), 0);
        EXPECT_EQ(stayedOpen, c.message != nullptr);
        // The null test must come first: sawText passes the pointer to a string search, which
        // needs a real text.
        EXPECT_TRUE(c.message == nullptr || sawText(d, c.message));
        EXPECT_EQ(+group->front[0].width, c.message ? 1200 : 1000);
    }
}

// Editing the group from inside the modules dialog throws the module edits away only when
// something the division depends on has changed. A new name keeps the modules and the current
// position; a new length divides the group again and returns to module 0.
TEST_F(HoodDialogs, EditGroupDividesAgainOnlyWhenTheBasicsChange)
{
    hoodtest::Product product("HOOD", optionParams());
    // The codes as the group properties dialog leaves them.
    auto group = hoodtest::newGroup("MIW", "0", '2', 4100, 1000);
    // These are the codes the properties dialog stores when nothing is chosen. With them already
    // set, its first run changes the name alone and gives no cause for a new division.
    std::strcpy(group->lf, "N");
    std::strcpy(group->cj, "5");
    group->exhaust = 600.0f;
    group->supply = 200.0f;
    auto family = hoodtest::familyOf(*group, product.get());
    hood_group_divide(product.get(), family.get(), group.get());
    ASSERT_EQ(+group->nmodules, 2);
    std::wstring chosen;
    dsgdlgtest::DialogDriver d;
    // One script for the modules dialog spans two visits to the properties dialog. Each click on
    // the edit button runs the next queued script to its end before this one goes on.
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        dd.click(IDC_HM_NEXT);
        chosen = dd.comboText(IDC_HM_LENGTH, 1);
        dd.select(IDC_HM_LENGTH, 1);   // module 0 gives the difference
        dd.click(IDC_HM_EDIT_GROUP);
        // Only the name changed: the modules stay as edited, module 1 current.
        EXPECT_TRUE(dd.enabled(IDC_HM_PREVIOUS));
        // The edited length must still be selected. A new division would have brought back the
        // equal module lengths.
        EXPECT_EQ(dd.comboText(IDC_HM_LENGTH, dd.comboSelection(IDC_HM_LENGTH)), chosen);
        dd.click(IDC_HM_EDIT_GROUP);
        // A new length: divided again into one module, module 0 current.
        EXPECT_EQ(dd.text(IDC_HM_SIZE), L"3100x1000x555");
        EXPECT_FALSE(dd.enabled(IDC_HM_PREVIOUS));
        EXPECT_FALSE(dd.enabled(IDC_HM_NEXT));
        dd.ok();
    });
    d.then([](dsgdlgtest::DialogDriver& dd) {
        dd.set(IDC_HG_NAME, L"Kitchen 1");
        dd.ok();
    });
    d.then([](dsgdlgtest::DialogDriver& dd) {
        // The name from the first visit must be shown again, which proves that it was taken into
        // the dialog's copy of the group.
        EXPECT_EQ(dd.text(IDC_HG_NAME), L"Kitchen 1");
        dd.select(IDC_HG_LENGTH, 40);   // 3100
        dd.ok();
    });
    ASSERT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), 0);
    EXPECT_EQ(d.scriptsRun(), 3);
    EXPECT_STREQ(group->name, "Kitchen 1");
    EXPECT_EQ(+group->length, 3100);
    ASSERT_EQ(+group->nmodules, 1);
    // One module now takes the full 3100, and nothing is left of the length chosen earlier.
    EXPECT_EQ(+group->front[0].length, 3100);
}

namespace {

// The product of the modules dialog's table rows: the option parameters,
// with blind filters ("NB") and a canopy drain ("CD") when asked for.
std::vector<duvtest::ParamSpec> moduleParams(bool blind, bool drain)
{
    // NB and CD go behind the option parameters, so they leave the order of LF, CJ and GE as it
    // was.
    auto params = optionParams();
    if (blind)
        params.push_back({"NB", QPC_CLASS_EXTENDED, QPC_TYPE_NUMBER, 0, {{"", "0,1,2,3", L""}}});
    if (drain)
        params.push_back({"CD", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "Y", L""}}});
    return params;
}

// Picks the combo entry with the text, as a user does.
void pick(const dsgdlgtest::DialogDriver& d, int id, const wchar_t* text)
{
    // Chooses the first entry whose whole text matches and stops. An unknown text marks the test
    // as failed but lets the script go on, so the dialog still gets closed.
    for (int i = 0; i < d.comboCount(id); ++i) {
        if (d.comboText(id, i) == text) {
            d.select(id, i);
            return;
        }
    }
    // The wide text is narrowed character by character for the message, which is enough for the
    // plain digits passed here.
    ADD_FAILURE() << "no entry " << std::string(text, text + std::wcslen(text)) << " in " << id;
}

} // namespace

// The modules dialog's removals and enable states, one group a row: the
// supply collar rows only with a supply side, the blind filter and canopy
// drain rows only where the product has them, the side radios and the back
// airflows for an island, the module length with two modules or more, the
// supply airflows with a supply side, the module buttons by the module, and
// each distance button by the module's collar count.
TEST_F(HoodDialogs, ModulesRemovalAndEnableRules)
{
    // The last three columns are the expected outcome, not input. A supply airflow of 200 is set
    // in each group, so for JOZ and WOQ the supply rows go because of the family and not because
    // the airflow is zero.
    const struct {
        const char* family;
        const char* installation;
        char ends;
        int16_t length, width;
        bool blind, drain;   // what the product offers
        bool island, supply, several;
    } rows[] = {
        {"MIW", "0", 'N', 1200, 1000, false, false, false, true, false},
        {"MIW", "1", '2', 4100, 2400, true, true, true, true, true},
        {"JOZ", "0", 'N', 3000, 1000, true, true, false, false, false},
        {"JOZ", "0", 'N', 3000, 1000, false, true, false, false, false},
        {"WOQ", "1", '2', 4100, 2400, false, false, true, false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.family) + " installation " + r.installation + (r.blind ? " NB" : "") +
                     (r.drain ? " CD" : ""));
        hoodtest::Product product("HOOD", moduleParams(r.blind, r.drain));
        hoodtest::FlowFake flow;   // the division's blind filter search
        // Must be set before the division below, which searches for blind filters where the
        // product offers them.
        flow.dp = [](const std::string&, const std::string&, float) { return 50.0f; };
        auto group = hoodtest::newGroup(r.family, r.installation, r.ends, r.length, r.width);
        group->exhaust = 600.0f;
        group->supply = 200.0f;
        auto family = hoodtest::familyOf(*group, product.get());
        hood_group_divide(product.get(), family.get(), group.get());
        // The row's claim about the module count is checked first, since the length list and the
        // Next button are judged by it.
        ASSERT_EQ(group->nmodules > 1, r.several);
        // A copy of the module the dialog shows at opening, so the expected button states come
        // from the division's own collar counts.
        const hood_moduletype first = group->front[0];
        dsgdlgtest::DialogDriver d;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            EXPECT_EQ(dd.exists(IDC_HM_SUPPLY_COUNT), r.supply);
            EXPECT_EQ(dd.exists(IDC_HM_SUPPLY_EDIT0), r.supply);
            EXPECT_EQ(dd.exists(IDC_HM_SUPPLY_LABEL), r.supply);
            EXPECT_EQ(dd.exists(IDC_HM_BLIND), r.blind);
            EXPECT_EQ(dd.exists(IDC_HM_DRAIN), r.drain);
            EXPECT_EQ(dd.enabled(IDC_HM_FRONT), r.island);
            EXPECT_EQ(dd.enabled(IDC_HM_BACK), r.island);
            EXPECT_TRUE(dd.checked(IDC_HM_FRONT));
            EXPECT_EQ(dd.enabled(IDC_HM_LENGTH), r.several);
            EXPECT_FALSE(dd.enabled(IDC_HM_PREVIOUS));
            EXPECT_EQ(dd.enabled(IDC_HM_NEXT), r.several);
            EXPECT_TRUE(dd.enabled(IDC_HM_FRONT_EXHAUST));
            EXPECT_EQ(dd.enabled(IDC_HM_FRONT_SUPPLY), r.supply);
            EXPECT_EQ(dd.enabled(IDC_HM_BACK_EXHAUST), r.island);
            EXPECT_EQ(dd.enabled(IDC_HM_BACK_SUPPLY), r.island && r.supply);
            // Button i serves collar i, so it is enabled only when there are more than i collars:
            // with two collars buttons 0 and 1 are on and button 2 is off.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(dd.enabled(IDC_HM_EXHAUST_EDIT0 + i), first.nexhaust > i) << i;
            // The supply test is part of the loop condition because without a supply side these
            // buttons have been removed and there is nothing to check.
            for (int i = 0; r.supply && i < 4; ++i)
                EXPECT_EQ(dd.enabled(IDC_HM_SUPPLY_EDIT0 + i), first.nsupply > i) << i;
            dd.cancel();
        });
        EXPECT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), -1);
        EXPECT_EQ(d.scriptsRun(), 1);
    }
}

// The modules dialog's commands, one a row, each on an island group of two
// modules with blind filters and a canopy drain: what the dialog shows and
// draws after it, and what the group holds after OK.
TEST_F(HoodDialogs, ModulesCommands)
{
    using Driver = dsgdlgtest::DialogDriver;
    // Static so that the captureless lambdas in the table can share it: the nested distance script
    // writes it and the check that runs later reads it.
    static int supplyDistance = 0;
    const struct {
        const char* name;
        std::function<void(Driver&)> command;
        int module, side;   // of the last drawing
        // An empty function here or in the next column means the row has nothing to check at that
        // point; the loop below tests for it before calling.
        std::function<void(Driver&)> shown;
        std::function<void(const hood_grouptype&)> kept;
    } rows[] = {
        {"next module", [](Driver& d) { d.click(IDC_HM_NEXT); }, 1, 0,
         [](Driver& d) {
             EXPECT_TRUE(d.enabled(IDC_HM_PREVIOUS));
             EXPECT_FALSE(d.enabled(IDC_HM_NEXT));
         },
         {}},
        {"next and previous", [](Driver& d) {
             d.click(IDC_HM_NEXT);
             d.click(IDC_HM_PREVIOUS);
         },
         0, 0, [](Driver& d) { EXPECT_FALSE(d.enabled(IDC_HM_PREVIOUS)); }, {}},
        {"back side", [](Driver& d) { d.click(IDC_HM_BACK); }, 0, 1,
         [](Driver& d) {
             EXPECT_TRUE(d.checked(IDC_HM_BACK));
             EXPECT_FALSE(d.checked(IDC_HM_FRONT));
         },
         {}},
        {"one exhaust collar on the front", [](Driver& d) { pick(d, IDC_HM_EXHAUST_COUNT, L"1"); }, 0, 0,
         [](Driver& d) {
             EXPECT_TRUE(d.enabled(IDC_HM_EXHAUST_EDIT0));
             EXPECT_FALSE(d.enabled(IDC_HM_EXHAUST_EDIT0 + 1));
             // The second collar is gone, so its distance is shown as 0 and its stored position is
             // cleared as well.
             EXPECT_EQ(d.text(IDC_HM_EXHAUST_DIST0 + 1), L"0");
         },
         [](const hood_grouptype& g) {
             EXPECT_EQ(+g.front[0].nexhaust, 1);
             EXPECT_EQ(hoodtest::positions(g.front[0].exhaust_pos)[1], 0);
             // Collar counts belong to one side of a module, so the back keeps the two it had.
             EXPECT_EQ(+g.back[0].nexhaust, 2);
         }},
        {"one supply collar on the back",
         [](Driver& d) {
             // The side is switched first because the count combo acts on the current side; the
             // front must keep its two supply collars.
             d.click(IDC_HM_BACK);
             pick(d, IDC_HM_SUPPLY_COUNT, L"1");
         },
         0, 1,
         [](Driver& d) {
             EXPECT_TRUE(d.enabled(IDC_HM_SUPPLY_EDIT0));
             EXPECT_FALSE(d.enabled(IDC_HM_SUPPLY_EDIT0 + 1));
         },
         [](const hood_grouptype& g) {
             EXPECT_EQ(+g.back[0].nsupply, 1);
             EXPECT_EQ(+g.front[0].nsupply, 2);
         }},
        {"blind filters", [](Driver& d) { pick(d, IDC_HM_BLIND, L"1"); }, 0, 0, {},
         [](const hood_grouptype& g) { EXPECT_EQ(+g.front[0].nb, 1); }},
        {"canopy drain", [](Driver& d) { d.select(IDC_HM_DRAIN, 1); }, 0, 0, {},
         [](const hood_grouptype& g) { EXPECT_EQ(+g.front[0].drain, 2); }},
        // The second supply collar 50 mm nearer the first one.
        {"second supply distance",
         [](Driver& d) {
             // Queued before the click, because the click opens the distance dialog and does not
             // return until that dialog has closed.
             d.then([](Driver& distance) {
                 supplyDistance = std::stoi(distance.text(IDC_HD_VALUE)) - 50;
                 distance.set(IDC_HD_VALUE, std::to_wstring(supplyDistance).c_str());
                 distance.ok();
                 // If the distance were refused, the nested dialog would stay open and hold up the
                 // outer script. Cancelling it lets the test go on and fail on the comparison
                 // instead.
                 if (distance.open())
                     distance.cancel();
             });
             d.click(IDC_HM_SUPPLY_EDIT0 + 1);
         },
         0, 0,
         [](Driver& d) {
             EXPECT_EQ(d.scriptsRun(), 2);
             EXPECT_EQ(d.text(IDC_HM_SUPPLY_DIST0 + 1), std::to_wstring(supplyDistance));
         },
         {}},
        // Edited into a wall group while the back side is current: the front
        // side becomes current, and the back is off.
        {"edit group into a wall group",
         [](Driver& d) {
             // The back side is made current first, so the edit takes away the very side that is
             // being shown.
             d.click(IDC_HM_BACK);
             d.then([](Driver& props) {
                 props.select(IDC_HG_INSTALLATION, 0);
                 props.ok();
             });
             d.click(IDC_HM_EDIT_GROUP);
         },
         0, 0,
         [](Driver& d) {
             EXPECT_TRUE(d.checked(IDC_HM_FRONT));
             EXPECT_FALSE(d.enabled(IDC_HM_BACK));
             EXPECT_FALSE(d.enabled(IDC_HM_BACK_EXHAUST));
             // One script for the modules dialog and one for the properties dialog opened from it.
             EXPECT_EQ(d.scriptsRun(), 2);
         },
         [](const hood_grouptype& g) { EXPECT_STREQ(g.installation, "0"); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        hoodtest::Product product("HOOD", moduleParams(true, true));
        hoodtest::FlowFake flow;
        flow.dp = [](const std::string&, const std::string&, float) { return 50.0f; };
        // Product, group and fakes are built anew for each row, so no command sees what an earlier
        // one left behind.
        auto group = dividedGroup(product.get(), "1", '2', 4100, 2400);
        // The rows rely on this start: two modules for Next and Previous, and two collars of each
        // kind so that choosing one is a real change.
        ASSERT_EQ(+group->nmodules, 2);
        ASSERT_EQ(+group->front[0].nexhaust, 2);
        ASSERT_EQ(+group->front[0].nsupply, 2);
        auto family = hoodtest::familyOf(*group, product.get());
        PreviewRecorder preview;
        Driver d;
        d.then([&r, &preview](Driver& dd) {
            // Counted before the command because drawings may already have been recorded while the
            // dialog opened. Only a higher count afterwards shows that the command itself caused a
            // redraw.
            const size_t drawn = preview.calls.size();
            r.command(dd);
            ASSERT_GT(preview.calls.size(), drawn);
            // Only the last drawing is compared, since a command may draw more than once; next and
            // previous, for instance, must end at module 0.
            EXPECT_EQ(preview.calls.back().module, r.module);
            EXPECT_EQ(preview.calls.back().side, r.side);
            if (r.shown)
                r.shown(dd);
            dd.ok();
        });
        ASSERT_EQ(hood_modules_dialog(nullptr, product.get(), family.get(), group.get()), 0);
        // Runs after the dialog has returned 0, so it looks at what OK wrote back to the group and
        // not at the dialog's working copy.
        if (r.kept)
            r.kept(*group);
    }
}
