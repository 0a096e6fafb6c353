/*
 * Runs hood_group_edit with fake dialogs, whose callbacks change the record as a user would and
 * return 0 for OK or -1 for cancel. A type text starts a new group, while an empty or null one
 * modifies the record passed in. Records are compared byte for byte where the whole content
 * matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hood_test_support.h"
#include "hoods/hood_group.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

TEST(HoodEdit, NewGroupMatchesTheRecordFixture)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    hoodtest::DialogFake dialogs;
    bool preselected = false;
    dialogs.group = [&preselected](hood_grouptype* g) {
        // What the new flow set before the dialog opened.
        preselected = g->ends == '2' && g->length == 1100 && g->width == 1000 && g->exhaust_damper == 1 &&
                      g->supply_damper == 1 && g->exhaust_diameter == 315 && std::strcmp(g->family, "MIW") == 0;
        g->length = 3100;
        std::strcpy(g->height_code, "N");
        g->exhaust = 300.0f;
        g->supply = 200.0f;
        return 0;
    };
    // Anything but one module cancels the edit, so the group has to be divided before this dialog
    // opens: 3100 less 50 for each of the two closed ends is 3000, which fits one module.
    dialogs.modules = [](hood_grouptype* g) { return g->nmodules == 1 ? 0 : -1; };
    // The record starts with nonsense, so that no correct value in the result can be left over
    // from it.
    auto group = hoodtest::newGroup("XXX", "1", 'x', 1, 1);
    ASSERT_EQ(hood_group_edit(nullptr, "MIW/2-1000-1000-N", product.get(), group.get()), 0);
    EXPECT_TRUE(preselected);
    const std::string expected =
        tavtest::readFileBytes(tavtest::sourcePath(L"design\\hoods\\tests\\data\\hood_group_miw.bin"));
    // The fixture is a raw image of the struct, so a field added, resized or moved in
    // hood_grouptype makes the comparison fail until the file matches again.
    ASSERT_EQ(expected.size(), sizeof(hood_grouptype));
    const std::string got(reinterpret_cast<const char*>(group.get()), sizeof(hood_grouptype));
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(static_cast<int>(static_cast<unsigned char>(got[i])),
                  static_cast<int>(static_cast<unsigned char>(expected[i])))
            << "first difference at byte " << i;
    }
}

TEST(HoodEdit, CancelAndUnknownTypeLeaveTheRecord)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    hoodtest::DialogFake dialogs;
    // An unknown hood type: the message, -1, the record zeroed, no dialog.
    {
        // One IDOK answers the one expected message box. The harness lives only in this block, and
        // the edits below run without it.
        tavtest::ModalUiHarness harness({IDOK});
        auto group = hoodtest::newGroup("MIW", "1", '2', 3000, 1000);
        EXPECT_EQ(hood_group_edit(nullptr, "ABC-1", product.get(), group.get()), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_NE(harness.seen()[0].text.find(L"Unknown hood type!"), std::wstring::npos);
        const hood_grouptype zero{};
        EXPECT_EQ(std::memcmp(group.get(), &zero, sizeof zero), 0);
        EXPECT_EQ(dialogs.groupCalls, 0);
    }
    // Modifying: the modules dialog changes its copy, then is cancelled.
    auto group = hoodtest::newGroup("MIW", "0", '2', 3100, 1000);
    auto family = hoodtest::familyOf(*group, product.get());
    // The record needs its modules before it can be modified, as the callbacks below write to
    // front[0].
    hood_group_divide(product.get(), family.get(), group.get());
    const hood_grouptype before = *group;
    dialogs.modules = [](hood_grouptype* g) {
        g->front[0].length = 2000;
        return -1;
    };
    EXPECT_EQ(hood_group_edit(nullptr, "", product.get(), group.get()), -1);
    EXPECT_EQ(std::memcmp(group.get(), &before, sizeof before), 0);
    // With OK the change arrives, with the module texts built again.
    dialogs.modules = [](hood_grouptype* g) {
        g->front[0].nexhaust = 1;
        return 0;
    };
    EXPECT_EQ(hood_group_edit(nullptr, nullptr, product.get(), group.get()), 0);
    // EC=1 comes from the nexhaust the callback has just set, so text built before the dialog
    // would not do.
    EXPECT_STREQ(group->front[0].text1, "EC=1,SC=2,CE=2");
}
