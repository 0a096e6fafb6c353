/*
 * Checks the placement and the pattern, count and range helpers of the layout header with small
 * rooms whose results can be worked out by hand. Placement tests set up a list with the item size
 * of layout_placetype, call layout_place and read the items back. Some results depend on the
 * global design state and search-code record, so those tests change the globals and put the old
 * values back at the end. Output variables are often filled with marker values first, to show that
 * a function writes them even when it fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "dialogs/dsg_dlgcore.h"
#include "entry/dsg_state.h"
#include "readers/dsg_searchcode.h"
#include "varbuf/qa_propar.h"
#include "views/layout_place.h"

TEST(LayoutPlace, CategoryAndPatternGroups)
{
    EXPECT_EQ(layout_category_group(40), 0);
    EXPECT_EQ(layout_category_group(82), 10);
    EXPECT_EQ(layout_category_group(84), 20);
    EXPECT_EQ(layout_category_group(11), -1);
    struct Case {
        int16_t pattern, result, count;
    } cases[] = {{401, 0, 1}, {404, 0, 1}, {405, 0, 2}, {410, 0, 2}, {411, 0, 3}, {413, 0, 3}, {415, 0, 4},
                 {416, -1, 0}, {400, -1, 0}, {611, -1, 0}};
    for (const auto& c : cases) {
        // The marker 99 shows that the count is written as 0 for patterns outside the group too.
        int16_t count = 99;
        EXPECT_EQ(layout_pattern_group(c.pattern, &count), c.result) << c.pattern;
        EXPECT_EQ(count, c.count) << c.pattern;
    }
}

TEST(LayoutPlace, PatternListsInOfferOrder)
{
    const int16_t n3650 = dsg_searchcode.n3650;
    // A count left in the record would change the offer of category 10, as the last part of this
    // test shows.
    dsg_searchcode.n3650 = 0;
    layout_patternlisttype list;
    ASSERT_EQ(layout_patterns_for(90, 0, 0, &list), 3);
    EXPECT_EQ(list.ids[0], 201);
    EXPECT_EQ(list.ids[1], 611);
    EXPECT_EQ(list.ids[2], 612);
    EXPECT_EQ(list.numbers[2], 3);
    // For category 10 the search-code kind picks the list, for category 70 the device form: 3
    // gives the corner units, 4 the wall rows and 2 the grid.
    const struct {
        int16_t category, form, sc, count, first, last;
    } cases[] = {
        {10, 0, 1, 8, 107, 118}, {10, 0, 3, 8, 107, 118}, {10, 0, 2, 2, 105, 106}, {10, 0, 5, 1, 113, 113},
        {10, 0, 0, 0, 0, 0},     {20, 0, 0, 6, 1, 6},     {30, 0, 1, 8, 603, 610}, {40, 0, 4, 2, 601, 602},
        {40, 0, 3, 0, 0, 0},     {31, 0, 0, 6, 603, 608}, {32, 0, 0, 4, 603, 606}, {50, 0, 0, 1, 201, 201},
        {60, 0, 0, 8, 301, 308}, {70, 3, 0, 15, 401, 415}, {70, 4, 0, 6, 416, 421}, {70, 2, 0, 1, 422, 422},
        {71, 0, 0, 2, 501, 502}, {81, 0, 0, 1, 703, 703}, {82, 0, 0, 4, 704, 707}, {84, 0, 0, 2, 701, 702},
        {102, 0, 0, 2, 120, 121}, {12, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so that entries of the case before cannot satisfy the
        // checks.
        list = layout_patternlisttype{};
        ASSERT_EQ(layout_patterns_for(c.category, c.form, c.sc, &list), c.count) << c.category << " " << c.sc;
        // With a count of 0 the index c.count - 1 would lie before the array.
        if (c.count > 0) {
            EXPECT_EQ(list.ids[0], c.first) << c.category;
            EXPECT_EQ(list.ids[c.count - 1], c.last) << c.category;
            EXPECT_EQ(list.numbers[c.count - 1], c.count) << c.category;
        }
    }
    // No pattern: the list stays as it was.
    list.ids[0] = 77;
    EXPECT_EQ(layout_patterns_for(70, 0, 0, &list), 0);
    EXPECT_EQ(list.ids[0], 77);
    // Slot outlets of category 10 offer 115 and 116 only.
    dsg_searchcode.n3650 = 1;
    const int16_t slot = 5;
    std::memcpy(dsg_searchcode.a3650, &slot, sizeof slot);
    ASSERT_EQ(layout_patterns_for(10, 0, 1, &list), 2);
    EXPECT_EQ(list.ids[0], 115);
    dsg_searchcode.n3650 = n3650;
}

TEST(LayoutPlace, WallRowsStandOffTheWallByHalfTheDeviceWidth)
{
    const dsg_layoutinputstype inputs = dsg_layoutinputs;
    // An odd width makes the rounding visible: half of it rounds up to 151 mm, an offset of 0.151
    // m.
    dsg_layoutinputs.dim_a = 301; // ceil(150.5) mm
    gwarray list;
    gwarray_init(&list, sizeof(layout_placetype));
    ASSERT_EQ(layout_place(&list, 40, 603, 6.0, 3.0, 3, 2), 0);
    ASSERT_EQ(list.count, 6);
    layout_placetype p;
    // The cells are 2 m by 1.5 m, and index 3 = 1 * 2 + 1. The far edge of column 1 is at 4.0 and
    // the centre of row 1 at 1.5 * 1.5 = 2.25.
    gwarray_get(&list, 3, &p); // column 1, row 1
    EXPECT_DOUBLE_EQ(p.x, 4.0 - 0.151);
    EXPECT_DOUBLE_EQ(p.y, 2.25);
    EXPECT_EQ(p.direction_count, 1);
    EXPECT_EQ(p.directions[0], 9);
    EXPECT_EQ(p.device_kind, 5);
    gwarray_release(&list);
    dsg_layoutinputs = inputs;

    gwarray wrong;
    // An item size of 4 does not match the placement type, so the call must fail before it
    // appends.
    gwarray_init(&wrong, 4);
    EXPECT_EQ(layout_place(&wrong, 40, 603, 6.0, 3.0, 1, 1), -1);
    gwarray_release(&wrong);

    // A pattern outside the category's family, and a category without
    // rules, append nothing.
    gwarray none;
    gwarray_init(&none, sizeof(layout_placetype));
    // The sizes and counts are valid here, so the result is 0 and not -1: having no rules is no
    // error.
    EXPECT_EQ(layout_place(&none, 20, 603, 6.0, 3.0, 1, 1), 0);
    EXPECT_EQ(layout_place(&none, 12, 201, 6.0, 3.0, 1, 1), 0);
    EXPECT_EQ(none.count, 0);
    gwarray_release(&none);
}

TEST(LayoutPlace, CountFamilies)
{
    int16_t lx, ly, cx, cy;
    EXPECT_EQ(layout_counts_pattern_c(115, 6.0, 4.5, &lx, &ly, &cx, &cy), 0);
    EXPECT_EQ(cx, 2);
    EXPECT_EQ(cy, 3);
    // The width of 2.9 passes the lower limit for a side, yet gives a count of 0. Passed on to
    // layout_place, such a count would be refused.
    EXPECT_EQ(layout_counts_pattern_a(999, 6.0, 2.9, &lx, &ly, &cx, &cy), 0);
    EXPECT_EQ(cy, 0); // family a does not raise counts
    // 1.6 lies just above the smallest side of 1.5 and 1.49 just below, where the call fails and
    // the outputs become -1.
    EXPECT_EQ(layout_counts_pattern_e(703, 1.6, 1.6, &lx, &ly, &cx, &cy), 0);
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(layout_counts_pattern_e(703, 1.49, 4.0, &lx, &ly, &cx, &cy), -1);
    EXPECT_EQ(lx, -1);
    EXPECT_EQ(cy, -1);
    // The spacing of 0 along the length stands for the default of 1.5.
    EXPECT_EQ(layout_counts_pattern_b(420, 6.0, 4.0, 0.0f, 2.0f, &lx, &ly, &cx, &cy), 0);
    EXPECT_EQ(lx, 2);
    EXPECT_EQ(cy, 2);
    // A corner pattern succeeds but reports -1 as its count, so a result of 0 alone does not
    // promise a usable count.
    EXPECT_EQ(layout_counts_pattern_b(405, 6.0, 4.0, 0.0f, 2.0f, &lx, &ly, &cx, &cy), 0);
    EXPECT_EQ(cx, -1);
    EXPECT_EQ(layout_counts_pattern_b(600, 6.0, 4.0, 0.0f, 2.0f, &lx, &ly, &cx, &cy), -1);
    const dsg_pairstype pairs = dsg_st.pairs;
    // Starts without parameter pairs, so the first panel call shows the single device. The tiny
    // room shows that the size plays no part.
    dsg_st.pairs = dsg_pairstype{};
    EXPECT_EQ(layout_counts_panels(121, 0.1, 0.1, &lx, &ly, &cx, &cy), 0);
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(cy, 1);
    // With this pair set the count doubles along one axis: across the width for 121, along the
    // length for 120. These are the axes on which the placement sets its two panels.
    qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "S", "B");
    EXPECT_EQ(layout_counts_panels(121, 0.1, 0.1, &lx, &ly, &cx, &cy), 0);
    EXPECT_EQ(lx, 1);
    EXPECT_EQ(ly, 2);
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(cy, 2);
    EXPECT_EQ(layout_counts_panels(120, 0.1, 0.1, &lx, &ly, &cx, &cy), 0);
    EXPECT_EQ(lx, 2);
    EXPECT_EQ(cx, 2);
    EXPECT_EQ(cy, 1);
    dsg_st.pairs = pairs;
}

TEST(LayoutPlace, EveryCountFunctionButPanelsRefusesASideOf149)
{
    using Counts = int16_t (*)(int16_t, double, double, int16_t*, int16_t*, int16_t*, int16_t*);
    const Counts functions[] = {layout_counts_pattern_a, layout_counts_pattern_c, layout_counts_pattern_d,
                                layout_counts_pattern_e, layout_counts_pattern_f};
    // NaN is tried as well because it is not less than any limit; a plain check for a side below
    // the limit would let it through.
    for (double side : {1.49, std::nan("")}) {
        for (Counts f : functions) {
            int16_t v[4] = {7, 7, 7, 7};
            EXPECT_EQ(f(1, side, 4.0, &v[0], &v[1], &v[2], &v[3]), -1);
            EXPECT_EQ(f(1, 4.0, side, &v[0], &v[1], &v[2], &v[3]), -1);
            for (int16_t x : v)
                EXPECT_EQ(x, -1);
        }
        int16_t v[4] = {7, 7, 7, 7};
        // Family b is called apart from the loop since its two spacing arguments give it another
        // signature.
        EXPECT_EQ(layout_counts_pattern_b(416, side, 4.0, 1.5f, 1.5f, &v[0], &v[1], &v[2], &v[3]), -1);
        for (int16_t x : v)
            EXPECT_EQ(x, -1);
    }
    int16_t lx, ly, cx, cy;
    // The count for a side of 1,000,000 m would not fit into int16_t, so it has to stop at the
    // largest value instead of wrapping.
    EXPECT_EQ(layout_counts_pattern_e(703, 1.0e6, 1.0e6, &lx, &ly, &cx, &cy), 0);
    EXPECT_EQ(cx, 32767) << "a huge room keeps the count within 16 bits";
}

TEST(LayoutPlace, CountsThatGiveNoSoundPlacementAppendNothing)
{
    // All cases run with category 10. Patterns 5 and 6 have no rules there, so their valid counts
    // give 0 with nothing appended, while a third row on the two-wall axis is still refused.
    // Pattern 6 with 3 by 2 passes because its limit applies to the width alone.
    struct Case {
        int16_t pattern;
        double length, width;
        int16_t count_x, count_y;
        int16_t result;
    } cases[] = {
        {5, 6.0, 4.0, 2, 2, 0},   {5, 6.0, 4.0, 0, 2, -1},  {5, 6.0, 4.0, 3, 2, -1}, {6, 6.0, 4.0, 2, 3, -1},
        {6, 6.0, 4.0, 3, 2, 0},   {307, 6.0, 4.0, 3, 1, -1}, {308, 6.0, 4.0, 1, 3, -1}, {420, 6.0, 4.0, 3, 1, -1},
        {421, 6.0, 4.0, 1, 3, -1}, {607, 6.0, 4.0, 3, 1, -1}, {608, 6.0, 4.0, 1, 3, -1}, {105, 6.0, 4.0, 1, 0, -1},
        {105, 0.0, 4.0, 1, 1, -1}, {105, 6.0, -4.0, 1, 1, -1}, {105, HUGE_VAL, 4.0, 1, 1, -1},
        {105, 6.0, 4.0, 3, 3, 0},
    };
    for (const Case& c : cases) {
        gwarray list;
        gwarray_init(&list, sizeof(layout_placetype));
        EXPECT_EQ(layout_place(&list, 10, c.pattern, c.length, c.width, c.count_x, c.count_y), c.result)
            << c.pattern << " " << c.count_x << " " << c.count_y;
        // Successful cases are not checked for items, since some of them rightly append none.
        if (c.result != 0) {
            EXPECT_EQ(list.count, 0) << c.pattern;
        }
        gwarray_release(&list);
    }
}

TEST(LayoutPlace, GroupEightyRangesAndCornerThrows)
{
    // Runs two codes past each end of the group, to catch a limit that is off by one.
    for (int16_t c = 79; c <= 86; ++c)
        EXPECT_EQ(dsg_is_group_80(c), c >= 81 && c <= 84 ? 1 : 0) << c;
    dsg_rangetype target = {7, 7, 7};
    const dsg_rangetype both = {0, 3, 9};
    dsg_range_copy(&both, &target);
    EXPECT_EQ(target.flag, 1);
    EXPECT_EQ(target.first, 3);
    EXPECT_EQ(target.second, 9);
    // The source has flag 1 but no second value: the target's flag follows from the second value
    // and is not copied.
    const dsg_rangetype one = {1, 4, 0};
    dsg_range_copy(&one, &target);
    EXPECT_EQ(target.flag, 0);
    EXPECT_EQ(target.second, 4) << "the second value repeats the first";
    // For the room of 6 m by 4 m: 401 gives min(6, 4) = 4, 405 gives min(4, 3) = 3, 406 gives
    // min(6, 2) = 2 and 409 gives min(3, 2) = 2.
    struct Case {
        int16_t pattern;
        double expected;
    } cases[] = {{401, 4.0}, {404, 4.0}, {405, 3.0}, {407, 3.0}, {406, 2.0}, {408, 2.0},
                 {409, 2.0}, {415, 2.0}, {416, 0.0}, {400, 0.0}};
    for (const Case& c : cases) {
        // Starting from -1 shows that patterns outside the range write 0 to both outputs.
        double a = -1.0, b = -1.0;
        layout_corner_throw(c.pattern, 6.0, 4.0, &a, &b);
        EXPECT_EQ(a, c.expected) << c.pattern;
        EXPECT_EQ(b, c.expected) << c.pattern;
    }
}
