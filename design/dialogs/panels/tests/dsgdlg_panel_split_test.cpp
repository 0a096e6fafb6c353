/*
 * Checks how a number of panels is divided into water groups: the permitted range of group counts
 * and the list of splits for one count. One test compares the lists with rows read from a data
 * file, the other with a few written examples. Both collect the splits through splitsOf, so the
 * order of the list counts as well as its content.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dialogs/panels/dsgdlg_panel_split.h"
#include "tav_test_support.h"

namespace {

std::vector<std::string> splitsOf(int panels, int groups)
{
    std::vector<std::string> out;
    const int count = dsgdlg_panel_splits(
        panels, groups, [](const char* text, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(text); },
        &out);
    EXPECT_EQ(count, static_cast<int>(out.size()));
    return out;
}

} // namespace

TEST(DsgDlgPanelSplit, EverySplitMatchesTheBruteForceList)
{
    // panel_splits.txt is written by panel_splits.py.
    std::istringstream in(
        tavtest::readFileBytes(tavtest::sourcePath(L"design/dialogs/panels/tests/data/panel_splits.txt")));
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        // A row holds the panels, the groups and then the expected splits, such as 7 2 5-2 4-3.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        int panels = 0, groups = 0;
        row >> panels >> groups;
        std::vector<std::string> expected;
        for (std::string s; row >> s;)
            expected.push_back(s);
        int lowest = 0, highest = 0;
        ASSERT_EQ(dsgdlg_panel_group_range(panels, &lowest, &highest), 0);
        EXPECT_GE(groups, lowest);
        EXPECT_LE(groups, highest);
        EXPECT_EQ(splitsOf(panels, groups), expected) << panels << " panels in " << groups;
        ++rows;
    }
    // Without this count a missing or shortened file would pass, since the loop would compare
    // little or nothing.
    EXPECT_EQ(rows, 230);
}

TEST(DsgDlgPanelSplit, GroupRangesAndTheExamples)
{
    // The lowest count is the panels divided by 5, rounded up, and the highest is the panels but
    // at most 10: 23 panels give 5 to 10.
    const struct {
        int panels, lowest, highest, result;
    } ranges[] = {{0, 0, 0, -1}, {1, 1, 1, 0}, {7, 2, 7, 0}, {10, 2, 10, 0}, {23, 5, 10, 0}, {50, 10, 10, 0}, {51, 0, 0, -1}};
    for (const auto& r : ranges) {
        // Values the function would not return, so a refusal must be seen to set both to 0.
        int lowest = -5, highest = -5;
        EXPECT_EQ(dsgdlg_panel_group_range(r.panels, &lowest, &highest), r.result) << r.panels;
        EXPECT_EQ(lowest, r.lowest) << r.panels;
        EXPECT_EQ(highest, r.highest) << r.panels;
    }
    EXPECT_EQ(splitsOf(7, 2), (std::vector<std::string>{"5-2", "4-3"}));
    EXPECT_EQ(splitsOf(6, 3), (std::vector<std::string>{"4-1-1", "3-2-1", "2-2-2"}));
    EXPECT_EQ(splitsOf(12, 3), (std::vector<std::string>{"5-5-2", "5-4-3", "4-4-4"}));
    // Two groups of at most five hold 10 panels, so 11 have no split.
    EXPECT_TRUE(splitsOf(11, 2).empty());
    EXPECT_TRUE(splitsOf(0, 1).empty());
}
