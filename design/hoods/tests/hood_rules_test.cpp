/*
 * Checks the rules applied to a divided group: whether a light fits, whether exhaust dampers have
 * room between collars, how far a collar may move, and how module lengths and widths may change.
 * The check and range functions only report a result, while the set functions carry a change over
 * to the other modules or the other side. Some cases let hood_group_divide fill the modules;
 * others set lengths and collar positions by hand to hit a limit exactly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hood_test_support.h"
#include "hoods/hood_group.h"
#include "hoods/hood_rules.h"

// Either a long enough module or a width of 1200 is enough for code "H". With a CJ unit the length
// has to exceed 1350, without one 1050 will do. WOQ gives -2 even with a CJ unit, so the longer
// limit does not apply to it, and ZAN is exempt with "H". Z7 depends on the width alone, is
// matched in either case, and comes before the other objections: 1000 x 1000 with a CJ unit gives
// -3, not -1.
TEST(HoodRules, LightRule)
{
    struct Case {
        int e, w;
        bool cj;
        const char* family;
        const char* lf;
        int result;
    } const cases[] = {
        {1350, 1199, true, "MIW", "H", -1},  {1351, 1199, true, "MIW", "H", 1},   {1350, 1200, true, "MIW", "H", 1},
        {1049, 1199, false, "MIW", "H", -2}, {1050, 1199, false, "MIW", "H", 1},  {1049, 1199, false, "WOQ", "H", -2},
        {1049, 1000, true, "WOQ", "H", -2},  {900, 1000, false, "ZAN", "H", 1},   {2000, 1199, false, "ZAN", "z7", -3},
        {2000, 1200, false, "MIW", "Z7", 1}, {1000, 1000, true, "MIW", "Z7", -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hood_light_rule(c.e, c.w, c.cj, c.family, c.lf), c.result) << c.family << c.e << "x" << c.w;
    }
    // The default texts state the limits the rule tests.
    int32_t number = 0;
    // Position 0 means that the text begins with these words; in the next message 15 characters
    // come before them.
    EXPECT_EQ(std::string(hood_light_message(-2, &number)).find("Light requires 1050 mm module length or 1200 mm"), 0u);
    EXPECT_EQ(number, 21170);
    EXPECT_EQ(std::string(hood_light_message(-1, &number)).find("more than 1350 mm module length or 1200 mm"), 15u);
    EXPECT_EQ(number, 21168);
    hood_light_message(-3, &number);
    EXPECT_EQ(number, 21172);
}

TEST(HoodRules, LightCheckOverTheModules)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    auto g = hoodtest::newGroup("MIW", "0", 'N', 2000, 1000);
    auto f = hoodtest::familyOf(*g, product.get());
    g->nmodules = 2;
    g->front[0].length = 1000;
    g->front[0].width = 1000;
    g->front[1].length = 1000;
    g->front[1].width = 1000;
    std::strcpy(g->lf, "H");
    EXPECT_EQ(hood_light_check(g.get(), f.get()), -2);
    // Module 0 now passes with 1100, so the -1 can only come from module 1, which has the CJ unit
    // and is 1000 long.
    g->front[1].cj = 1;
    g->front[0].length = 1100;
    EXPECT_EQ(hood_light_check(g.get(), f.get()), -1);
    std::strcpy(g->lf, "n");   // no light: no objection
    EXPECT_EQ(hood_light_check(g.get(), f.get()), 1);
    std::strcpy(g->lf, "H");
    // Only the record changes here; f is still the one built for MIW, so the exemption has to
    // follow the family in the record.
    std::strcpy(g->family, "ZAN");
    EXPECT_EQ(hood_light_check(g.get(), f.get()), 1);
}

// A gap runs from edge to edge, with 157.5 taken off for each half collar of diameter 315. At
// {325, 875} the end gap is 325 - 157.5 = 167.5 and the middle one 550 - 315 = 235. A single
// narrow gap is accepted, and two make the check fail: 450, 700, 950 has two of -65.
TEST(HoodRules, CollarGapsWithExhaustDampers)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    struct Case {
        int16_t length;
        std::vector<int16_t> positions;
        int16_t damper;
        int result;
    } const cases[] = {
        {1200, {325, 875}, 1, 0},      // gaps 167.5 and 235
        {1200, {300, 600}, 1, -1},     // 142.5 and -15: both too small
        {1200, {300, 600}, 0, 0},      // no damper: no check
        {1200, {600, 900}, 1, -1},     // end gap 142.5 and -15
        {1200, {600}, 1, 0},
        {2000, {450, 700, 1550}, 1, 0},      // one narrow gap only
        {2000, {450, 700, 950}, 1, -1},
        {2000, {450, 1000, 1550}, 1, 0},
    };
    for (const Case& c : cases) {
        auto g = hoodtest::newGroup("MIW", "0", 'N', c.length, 1000);
        auto f = hoodtest::familyOf(*g, product.get());
        g->nmodules = 1;
        g->exhaust_damper = c.damper;
        hood_moduletype& m = g->front[0];
        m.length = c.length;
        m.nexhaust = static_cast<int16_t>(c.positions.size());
        for (size_t i = 0; i < c.positions.size(); ++i) {
            m.exhaust_pos[i] = c.positions[i];
        }
        EXPECT_EQ(hood_collar_check(g.get(), f.get()), c.result) << c.length << " " << c.positions[0];
    }
}

TEST(HoodRules, CollarListsAndDistanceLimits)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    auto g = hoodtest::newGroup("MIW", "1", 'N', 2000, 2000);
    auto f = hoodtest::familyOf(*g, product.get());
    g->nmodules = 1;
    // Both sides hold the same stored positions, so a difference between their lists comes from
    // the mirroring.
    for (int side = 0; side < 2; ++side) {
        hood_moduletype& m = hood_group_side(g.get(), side)[0];
        m.length = 2000;
        m.nsupply = 2;
        m.supply_pos[0] = 450;
        m.supply_pos[1] = 1000;
        m.cj = 1;
        m.cj_pos[0] = 1675;
        m.nexhaust = 1;
        m.exhaust_pos[0] = 1000;
    }
    hood_collarlist list;
    hood_collar_list(g.get(), f.get(), 0, 1, 's', &list);   // back side: mirrored and sorted
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(list.items[0].kind, 'c');
    EXPECT_EQ(list.items[0].position, 325);
    EXPECT_EQ(list.items[1].position, 1000);
    EXPECT_EQ(list.items[1].distance, 675);
    EXPECT_EQ(list.items[2].position, 1550);
    // index keeps the slot in the module's own array, which sorting would otherwise lose: the last
    // item in the list is supply_pos[0].
    EXPECT_EQ(list.items[2].index, 0);
    int16_t lower = 0, upper = 0;
    // The limits are distances from the previous collar, or from the module end for the first.
    // Neighbouring centres need a diameter plus 50, and the ends need half a diameter plus 70.
    hood_collar_limits(&list, 0, 250, &lower, &upper);
    EXPECT_EQ(lower, 195);                // 250 / 2 + 70
    EXPECT_EQ(upper, 1000 - 250 - 50);
    hood_collar_limits(&list, 1, 250, &lower, &upper);
    EXPECT_EQ(lower, 300);
    EXPECT_EQ(upper, 1550 - 325 - 250 - 50);
    hood_collar_limits(&list, 2, 250, &lower, &upper);
    EXPECT_EQ(upper, 2000 - 125 - 1000 - 70);
    // A new distance moves the collar and stores it mirrored back.
    hood_collar_set_distance(&list, 2, 500, &g->back[0]);
    // The previous collar is at 1000, so a distance of 500 gives 1500, stored on the back as 2000
    // - 1500 = 500.
    EXPECT_EQ(list.items[2].position, 1500);
    EXPECT_EQ(hoodtest::positions(g->back[0].supply_pos)[0], 500);

    // The CJ unit is set on this side too, yet the exhaust list has one entry: the unit counts
    // among the supply collars only.
    hood_collar_list(g.get(), f.get(), 0, 0, 'e', &list);
    ASSERT_EQ(list.count, 1);
    hood_collar_limits(&list, 0, 315, &lower, &upper);
    EXPECT_EQ(lower, 227);                // 315 / 2 + 70
    EXPECT_EQ(upper, 2000 - 157 - 70);
}

TEST(HoodRules, ModuleLengthAndWidthRanges)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    auto g = hoodtest::newGroup("MIW", "1", '2', 5100, 2400);
    auto f = hoodtest::familyOf(*g, product.get());
    hood_group_divide(product.get(), f.get(), g.get());
    ASSERT_EQ(+g->nmodules, 2);   // 2500 each, with its end panel
    ASSERT_EQ(+g->front[0].length, 2550);
    ASSERT_EQ(+g->front[1].length, 2550);
    // The group length stays fixed, so one module gains what the other loses. The neighbour can
    // grow by 500, from 2550 to 3050, and this one can therefore shrink to 2050.
    calc_rangetype r = hood_module_length_range(g.get(), f.get(), 0);
    EXPECT_EQ(r.from, 2550 - (3050 - 2550));   // the neighbour may grow to 3000 + its end panel
    EXPECT_EQ(r.to, 3050);                     // 3000 + its own end panel
    EXPECT_EQ(r.step, 50);
    r = hood_module_length_range(g.get(), f.get(), 1);
    EXPECT_EQ(r.to, 3050);
    EXPECT_EQ(r.from, 2050);

    g->front[0].width = 1100;
    g->back[0].width = 1300;
    // The two widths always add up to 2400 here, and each side may run from 1000 to 1700. The
    // range of one side is thus also bounded by what the other can take or give.
    r = hood_module_width_range(g.get(), f.get(), 0, 0);
    EXPECT_EQ(r.from, 1000);                    // max(1000, 1100 - (1700 - 1300))
    EXPECT_EQ(r.to, 1400);                      // min(1700, 1100 + (1300 - 1000))
    std::strcpy(g->installation, "2");
    EXPECT_EQ(hood_module_width_range(g.get(), f.get(), 0, 0).from, 1400);
}

TEST(HoodRules, WidthOfOneSideNarrowsTheOther)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    auto g = hoodtest::newGroup("MIW", "1", 'N', 4000, 2400);
    auto f = hoodtest::familyOf(*g, product.get());
    hood_group_divide(product.get(), f.get(), g.get());
    ASSERT_EQ(+g->nmodules, 2);
    // Setting one module changes the whole row: all front modules become 1300, and the back gets
    // the remaining 2400 - 1300 = 1100.
    hood_module_set_width(g.get(), 1, 0, 1300);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(+g->front[j].width, 1300);
        EXPECT_EQ(+g->back[j].width, 1100);
    }
    EXPECT_EQ(+g->width, 2400);
    // With installation "0" there is no second side to make up the difference, so the group width
    // itself follows the module.
    auto wall = hoodtest::newGroup("MIW", "0", 'N', 4000, 1200);
    hood_group_divide(product.get(), f.get(), wall.get());
    hood_module_set_width(wall.get(), 0, 0, 1000);
    EXPECT_EQ(+wall->front[1].width, 1000);
    EXPECT_EQ(+wall->width, 1000);
}

TEST(HoodRules, LastModuleLengthTakenFromModuleZero)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    auto g = hoodtest::newGroup("MIW", "1", 'N', 6000, 2000);
    g->exhaust = 600.0f;
    auto f = hoodtest::familyOf(*g, product.get());
    hood_group_divide(product.get(), f.get(), g.get());
    ASSERT_EQ(+g->nmodules, 2);
    ASSERT_EQ(+g->front[0].length, 3000);
    // Module 1 is the last and has no module after it, so the 500 it loses goes to module 0. The
    // 3500 reached there is above the usual 3000: setting a length does not apply the range.
    hood_module_set_length(product.get(), f.get(), g.get(), 1, 2500, true, true);
    EXPECT_EQ(+g->front[1].length, 2500);
    EXPECT_EQ(+g->back[1].length, 2500);
    EXPECT_EQ(+g->front[0].length, 3500);
    EXPECT_EQ(+g->back[0].length, 3500);
    // Collars placed again: two at 450 and 2050 on the shorter module.
    EXPECT_EQ(hoodtest::positions(g->front[1].exhaust_pos), (std::vector<int16_t>{450, 2050, 0, 0}));
    // The margin of 450 holds for the longer module as well: 3500 - 450 = 3050.
    EXPECT_EQ(hoodtest::positions(g->back[0].exhaust_pos), (std::vector<int16_t>{450, 3050, 0, 0}));
}
