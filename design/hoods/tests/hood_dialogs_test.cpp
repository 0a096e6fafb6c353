#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>

#include "dialogs/tests/dsgdlg_driver.h"
#include "hood_test_support.h"
#include "hoods/hood_dialogs.h"
#include "hoods/hood_group.h"
#include "hoods/hood_ids.h"
#include "units/qa_units.h"

namespace {

class HoodDialogs : public ::testing::Test {
protected:
    void SetUp() override { unit_set_system("SI"); }
};

std::vector<duvtest::ParamSpec> optionParams()
{
    auto params = hoodtest::basicParams();
    params.push_back({"LF", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "N", L"No light"}, {"", "H", L"Light"}}});
    params.push_back({"CJ", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "5", L"None"}, {"", "1", L"CJ"}}});
    params.push_back({"GE", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "N", L""}}});
    return params;
}

bool sawText(const dsgdlgtest::DialogDriver& d, const wchar_t* text)
{
    for (const auto& seen : d.seen()) {
        if (seen.text.find(text) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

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
        dd.select(IDC_HG_LENGTH, 40);                          // 3100
        dd.set(IDC_HG_EXHAUST, L"300");
        dd.set(IDC_HG_SUPPLY, L"200");
        // Option slots in their order: LF first, then CJ; the others go.
        EXPECT_EQ(dd.text(51), L"Option1:");
        EXPECT_EQ(dd.comboCount(131), 2);
        EXPECT_EQ(dd.comboCount(132), 2);
        EXPECT_FALSE(dd.exists(133));
        EXPECT_FALSE(dd.exists(56));
        dd.select(132, 1);   // CJ unit
        dd.ok();
    });
    auto group = std::make_unique<hood_grouptype>();
    ASSERT_EQ(hood_group_edit(nullptr, "MIW/2-1000-1000-N", product.get(), group.get()), 0);
    EXPECT_EQ(d.scriptsRun(), 1);
    EXPECT_EQ(+group->length, 3100);
    EXPECT_FLOAT_EQ(+group->exhaust, 300.0f);
    EXPECT_FLOAT_EQ(+group->supply, 200.0f);
    EXPECT_STREQ(group->installation, "0");
    EXPECT_STREQ(group->height_code, "N");
    EXPECT_STREQ(group->cj, "1");
    EXPECT_STREQ(group->lf, "N");
    EXPECT_EQ(+group->nmodules, 1);   // divided after the dialog: 3000 mm and two end panels
    EXPECT_NEAR(group->capture, 3.1 * 8.33 + 2 * 5.56, 1e-3);
}

TEST_F(HoodDialogs, NotesWithSeparatorsAreRefused)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = hoodtest::newGroup("MIW", "0", '2', 3100, 1000);
    auto family = hoodtest::familyOf(*group, product.get());
    DWORD start = 0, end = 0;
    bool stayedOpen = false;
    dsgdlgtest::DialogDriver d;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        dd.set(IDC_HG_EXHAUST, L"300");
        dd.set(IDC_HG_SUPPLY, L"200");
        dd.set(IDC_HG_NOTESTEXT, L"abc|def");
        dd.ok();
        stayedOpen = dd.open();
        SendDlgItemMessageW(dd.dlg(), IDC_HG_NOTESTEXT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        dd.cancel();
    });
    EXPECT_EQ(hood_props_dialog(nullptr, product.get(), family.get(), group.get()), -1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 4u);
    EXPECT_TRUE(sawText(d, L"Comment field can't contain characters '=' or '|'"));
}

TEST_F(HoodDialogs, WallGroupDisablesAndClearsTheBackBoxes)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = hoodtest::newGroup("MIW", "0", '2', 3100, 1000);
    group->general_exhaust = 0xF;
    group->exhaust = 300.0f;
    group->supply = 200.0f;
    auto family = hoodtest::familyOf(*group, product.get());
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
        EXPECT_EQ(dd.comboText(IDC_HG_WIDTH, 0), L"2000");
        dd.ok();
    });
    ASSERT_EQ(hood_props_dialog(nullptr, product.get(), family.get(), group.get()), 0);
    EXPECT_EQ(+group->general_exhaust, 0xA);   // the fronts kept, the backs cleared at opening
    EXPECT_STREQ(group->installation, "1");
    EXPECT_EQ(+group->width, 2000);
}

TEST_F(HoodDialogs, CancelLeavesTheRecordAndJozHasNoEndsRow)
{
    hoodtest::Product product("HOOD", optionParams());
    auto group = hoodtest::newGroup("JOZ", "0", 'N', 3000, 1000);
    std::strcpy(group->notes, "kept");
    auto family = hoodtest::familyOf(*group, product.get());
    const hood_grouptype before = *group;
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_FALSE(dd.exists(IDC_HG_ENDS));
        EXPECT_FALSE(dd.exists(IDC_HG_ENDS_LABEL));
        RECT length{}, installation{}, exhaustD{}, supplyD{};
        GetWindowRect(GetDlgItem(dd.dlg(), IDC_HG_LENGTH), &length);
        GetWindowRect(GetDlgItem(dd.dlg(), IDC_HG_INSTALLATION), &installation);
        GetWindowRect(GetDlgItem(dd.dlg(), IDC_HG_EXHAUSTD), &exhaustD);
        GetWindowRect(GetDlgItem(dd.dlg(), IDC_HG_SUPPLYD), &supplyD);
        // The length row moved up into the place of the ends row.
        EXPECT_EQ(length.top - installation.top, supplyD.top - exhaustD.top);
        dd.set(IDC_HG_NAME, L"changed");
        dd.set(IDC_HG_EXHAUST, L"5");   // out of range: would keep it open
        dd.cancel();
    });
    EXPECT_EQ(hood_props_dialog(nullptr, product.get(), family.get(), group.get()), -1);
    EXPECT_EQ(std::memcmp(group.get(), &before, sizeof before), 0);
}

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

TEST_F(HoodDialogs, CollarDistanceWithinItsLimits)
{
    int16_t value = 400;
    bool refused = false;
    std::wstring fromSlider;
    dsgdlgtest::DialogDriver d;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        EXPECT_EQ(dd.text(IDC_HD_VALUE), L"400");
        SendDlgItemMessageW(dd.dlg(), IDC_HD_SLIDER, TBM_SETPOS, TRUE, 700);
        SendMessageW(dd.dlg(), WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(GetDlgItem(dd.dlg(), IDC_HD_SLIDER)));
        fromSlider = dd.text(IDC_HD_VALUE);
        dd.set(IDC_HD_VALUE, L"200");   // below 315 / 2 + 70
        dd.ok();
        refused = dd.open();
        dd.set(IDC_HD_VALUE, L"300");
        EXPECT_EQ(SendDlgItemMessageW(dd.dlg(), IDC_HD_SLIDER, TBM_GETPOS, 0, 0), 300);
        dd.ok();
    });
    ASSERT_EQ(hood_collar_distance_dialog(nullptr, 227, 1773, &value), 0);
    EXPECT_EQ(fromSlider, L"700");
    EXPECT_TRUE(refused);
    EXPECT_EQ(value, 300);
    dsgdlgtest::DialogDriver cancelled;
    EXPECT_EQ(hood_collar_distance_dialog(nullptr, 227, 1773, &value), -1);
    EXPECT_EQ(value, 300);
}
