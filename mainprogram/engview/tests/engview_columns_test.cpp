// The engineer view's column sets: their counts per list and, as a table,
// the texts, widths, edit keys and units of columns of both sets.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engview_columns.h"

namespace {

// One expected column, found by list kind, side and position within that side.
struct ColumnCase {
    int kind;
    int right;
    int index;
    const wchar_t* shorttext;
    const wchar_t* longtext;
    // Group numbers start again at 1 on the right side. The beam set has two left groups, so right
    // group 6, the comments, is entry 7 of the group array: 2 + 6 - 1.
    int group;
    int width;
    // The edit key for each sub-row kind, from 0 for a main row to 2. An empty key means the
    // column has none for that kind of row.
    const char* keys[3];
    int unit;
};

// The rows cover both ends of the right lists, columns whose key changes with the sub-row kind,
// and the two octave band groups, where 63 Hz appears twice with different widths.
const ColumnCase kColumns[] = {
    {ENGVIEW_BEAMS, 0, 0, L"Code", L"Chilled Beam Reference No", 1, 10, {"RCD", "", ""}, 0},
    {ENGVIEW_BEAMS, 0, 4, L"Type", L"Cooling (C), Heating (H) and Lights (L)", 2, 6, {"", "", ""}, 0},
    {ENGVIEW_BEAMS, 1, 3, L"Qv-req", L"Required Supply air Volume", 1, 10, {"RQR", "RQ2", "RQ3"}, 12},
    {ENGVIEW_BEAMS, 1, 5, L"Qv", L"Total Primary Air Volume", 2, 10, {"BQ1", "", ""}, 12},
    {ENGVIEW_BEAMS, 1, 13, L"dPwater", L"Chilled Water Pressure Drop", 2, 10, {"", "", ""}, 11},
    {ENGVIEW_BEAMS, 1, 17, L"Tr", L"Room Temp Winter DB", 3, 10, {"RTW", "", ""}, 20},
    {ENGVIEW_BEAMS, 1, 33, L"Adj", L"Nozzle/Damper adjustment", 4, 10, {"BAP", "BOOST", "MIN"}, 0},
    {ENGVIEW_BEAMS, 1, 41, L"Qv2", L"Qv2, Cooling", 5, 10, {"BC6", "", ""}, 12},
    {ENGVIEW_BEAMS, 1, 42, L"VOJ2", L"VOJ2 position, Cooling", 5, 10, {"BC8", "", ""}, 0},
    {ENGVIEW_BEAMS, 1, 43, L"", L"Comments", 6, 40, {"RNT", "", ""}, 0},
    {ENGVIEW_DAMPERS, 0, 4, L"Custom silencer", L"Custom silencer", 1, 20, {"SILEN", "", ""}, 0},
    {ENGVIEW_DAMPERS, 1, 0, L"dPA_unit", L"Design pressure loss", 1, 10, {"ODP", "EDP", ""}, 10},
    {ENGVIEW_DAMPERS, 1, 6, L"63", L"63 Hz", 2, 2, {"", "", ""}, 0},
    {ENGVIEW_DAMPERS, 1, 13, L"8k", L"8k Hz", 2, 2, {"", "", ""}, 0},
    {ENGVIEW_DAMPERS, 1, 14, L"dB(A)_unit", L"Sound pressure level", 3, 5, {"", "", ""}, 26},
    {ENGVIEW_DAMPERS, 1, 17, L"63", L"63 Hz", 3, 3, {"", "", ""}, 0},
    {ENGVIEW_DAMPERS, 1, 25, L"", L"Comments", 4, 40, {"RNT", "", ""}, 0},
};

TEST(EngviewColumns, ListsHoldTheirColumns)
{
    auto set = std::make_unique<engview_columnsettype>();
    ASSERT_EQ(engview_build_columns(set.get(), ENGVIEW_BEAMS), 0);
    EXPECT_EQ(set->leftgroups, 2);
    EXPECT_EQ(set->groups, 8);
    EXPECT_EQ(engview_list_columns(set.get(), 0), 5);
    EXPECT_EQ(engview_list_columns(set.get(), 1), 44);
    EXPECT_STREQ(set->group[0].shorttext, L"Room");
    // A group heading belongs to no group itself and carries -1.
    EXPECT_EQ(set->group[0].group, -1);
    EXPECT_EQ(set->group[0].width, 30);
    EXPECT_STREQ(set->group[7].shorttext, L"Comments");
    EXPECT_EQ(set->group[7].width, 20);
    // The list has 44 columns, so index 44 is one past the end. Positions outside the list give
    // null instead of a column of the other list.
    EXPECT_EQ(engview_list_column(set.get(), 1, 44), nullptr);
    EXPECT_EQ(engview_list_column(set.get(), 0, -1), nullptr);

    // The same set is filled again without being cleared here, so the builder must replace the
    // beam columns and not add to them.
    ASSERT_EQ(engview_build_columns(set.get(), ENGVIEW_DAMPERS), 0);
    EXPECT_EQ(set->leftgroups, 1);
    EXPECT_EQ(set->groups, 5);
    EXPECT_EQ(engview_list_columns(set.get(), 0), 5);
    EXPECT_EQ(engview_list_columns(set.get(), 1), 26);
    EXPECT_STREQ(set->group[0].shorttext, L"General information");
    EXPECT_STREQ(set->group[1].shorttext, L"Design information");

    // An unknown kind is refused and also empties the set, so no columns of the earlier kind
    // remain.
    EXPECT_EQ(engview_build_columns(set.get(), 2), -1);
    EXPECT_EQ(set->columns, 0);
}

TEST(EngviewColumns, TextsWidthsKeysAndUnits)
{
    auto set = std::make_unique<engview_columnsettype>();
    for (const ColumnCase& c : kColumns) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.right ? " right " : " left ") << c.index);
        ASSERT_EQ(engview_build_columns(set.get(), c.kind), 0);
        const engview_columntype* col = engview_list_column(set.get(), c.right, c.index);
        // The pointer is used on the next lines, so a missing column has to end the test here.
        ASSERT_NE(col, nullptr);
        EXPECT_STREQ(col->shorttext, c.shorttext);
        EXPECT_STREQ(col->longtext, c.longtext);
        EXPECT_EQ(col->group, c.group);
        EXPECT_EQ(col->width, c.width);
        for (int k = 0; k < 3; ++k)
            EXPECT_STREQ(engview_column_key(col, k), c.keys[k]) << "sub-row kind " << k;
        // Kind 3 lies one past the three keys and must give an empty text, not read beyond the
        // array.
        EXPECT_STREQ(engview_column_key(col, 3), "");
        EXPECT_EQ(col->unit, c.unit);
    }
}

} // namespace
