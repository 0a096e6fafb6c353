/*
 * Checks how a hood group is turned into modules: which ends count as closed, what a family and a
 * product's parameters allow, how the length is cut, and where collars, CJ units and drains land.
 * The division and collar cases build a group, derive a family description from it and the
 * product, and pass these to the function under test. Some run the whole of hood_group_divide;
 * others fill in one module by hand, so that a collar function is tested apart from the division.
 * Lengths are in millimetres.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hood_test_support.h"
#include "hoods/hood_group.h"

// Reversal swaps closed and open for the known end codes, so 'N' then closes both ends and '2'
// closes none. An unknown code such as 'x' gives 0 for both ends in either state, which simply
// negating the result would get wrong.
TEST(HoodEnds, ClosedEndsByCodeAndReversal)
{
    struct Case {
        char ends;
        int reversed;
        int left, right;
    } const cases[] = {
        {'L', 0, 1, 0}, {'R', 0, 0, 1}, {'2', 0, 1, 1}, {'N', 0, 0, 0}, {'x', 0, 0, 0},
        {'N', 1, 1, 1}, {'2', 1, 0, 0}, {'L', 1, 0, 1}, {'R', 1, 1, 0}, {'x', 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hoodgrp_has_left_end(c.ends, c.reversed), c.left) << c.ends << c.reversed;
        EXPECT_EQ(hoodgrp_has_right_end(c.ends, c.reversed), c.right) << c.ends << c.reversed;
    }
    // Reversal goes by the whole family code: the prefix "JO" does not pass for "JOZ".
    EXPECT_EQ(hoodgrp_ends_reversed("JOZ"), 1);
    EXPECT_EQ(hoodgrp_ends_reversed("JO"), 0);
    EXPECT_EQ(hoodgrp_ends_reversed("MIW"), 0);
}

TEST(HoodFamily, CodesAndFamilyParts)
{
    char family[HOOD_FAMILY_SIZE];
    // The code is taken from the front of the type text. On failure the buffer has to be emptied,
    // or a caller that ignores the -1 would go on with the "NEZ" of the call before.
    EXPECT_EQ(hood_family_code("NEZ-1", family), 0);
    EXPECT_STREQ(family, "NEZ");
    EXPECT_EQ(hood_family_code("miw/L", family), -1);   // case-sensitive
    EXPECT_STREQ(family, "");
    EXPECT_EQ(hood_family_code("MI", family), -1);

    auto params = hoodtest::basicParams();
    params.push_back({"LF", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "N", L""}, {"", "h", L""}, {"", "Z7", L""}}});
    // One parameter value can hold several codes: "250,315" has to come out as two list entries.
    params.push_back({"DE", QPC_CLASS_EXTENDED, QPC_TYPE_NUMBER, 0, {{"", "250,315", L""}}});
    params.push_back({"CD", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "Y", L""}}});
    hoodtest::Product product("HOOD", params);
    hood_familytype f;
    hood_family_build("NEZ", product.get(), &f);
    EXPECT_EQ(f.collar_rule, 2);
    EXPECT_EQ(f.capture, 0);
    EXPECT_EQ(f.supply, 1);
    EXPECT_EQ(f.supply_diameter.from, 250);
    // The count is asserted before an entry is read, because entries past the count mean nothing.
    ASSERT_EQ(f.exhaust_diameters.count, 2);   // from "DE"
    EXPECT_STREQ(f.exhaust_diameters.codes[1], "315");
    ASSERT_EQ(f.lf.count, 2);                   // "h" taken out
    EXPECT_STREQ(f.lf.codes[1], "Z7");
    EXPECT_EQ(f.ends.count, 4);                 // from "CE"
    EXPECT_EQ(f.heights.count, 2);              // from "H"
    EXPECT_EQ(f.drain.count, 2);
    EXPECT_EQ(f.ed, 1);
    EXPECT_EQ(f.sd, 1);
    EXPECT_EQ(f.ge, 0);
    EXPECT_EQ(f.blind, 0);

    // The same product gives NAJ other lists: one exhaust diameter instead of the two from "DE",
    // and three LF codes, since "h" is dropped for NEZ but not here. f is reused, so each build
    // has to overwrite what the previous family left in it.
    hood_family_build("NAJ", product.get(), &f);
    ASSERT_EQ(f.exhaust_diameters.count, 1);
    EXPECT_STREQ(f.exhaust_diameters.codes[0], "315");
    EXPECT_EQ(f.lf.count, 3);
    EXPECT_EQ(f.supply_diameter.from, 160);
    EXPECT_EQ(f.supply, 0);
    EXPECT_EQ(f.collar_rule, 1);

    hood_family_build("JOZ", product.get(), &f);
    EXPECT_EQ(f.reversed, 1);
    EXPECT_EQ(f.no_end_allowance, 1);
    EXPECT_EQ(f.supply_diameter.from, 0);
    EXPECT_EQ(f.installations.count, 2);

    // An unknown family and an empty product: no family part, empty lists.
    hoodtest::Product empty("NONE", {});
    // The ranges do not go empty with the lists: the length still starts at 1000 and a module
    // still ends at 3000, with no product parameter to say so.
    hood_family_build("XYZ", empty.get(), &f);
    EXPECT_EQ(f.exhaust_diameters.count, 0);
    EXPECT_EQ(f.collar_rule, 0);
    EXPECT_EQ(f.length.from, 1000);
    EXPECT_EQ(f.module_length.to, 3000);
}

// A closed end costs 50 for its panel, and 3000 is the longest module before panels are added. The
// panels come off first, the rest is divided, and each panel goes back onto its end module: 4050
// with 'L' leaves 4000, cut into 2000 and 2000, which become 2050 and 2000. At 3001 one module no
// longer does, and the second takes the odd millimetre.
TEST(HoodDivision, LengthsAndEndAllowances)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    struct Case {
        const char* family;
        char ends;
        int16_t length;
        // Lengths from the first module to the last; the size of this list is also the expected
        // module count.
        std::vector<int16_t> modules;
    } const cases[] = {
        {"MIW", 'N', 3000, {3000}},
        {"MIW", 'N', 3001, {1500, 1501}},
        {"MIW", 'N', 15000, {3000, 3000, 3000, 3000, 3000}},
        {"MIW", '2', 3100, {3100}},                 // 3000 effective, a panel at both ends
        {"MIW", 'L', 4050, {2050, 2000}},           // only the left end closed
        {"MIW", 'N', 4800, {2500, 2300}},           // S' = 3000 leaves R' = 1800, further from S'
        {"MIW", 'N', 13700, {3000, 3000, 1700, 3000, 3000}},   // R = 3700 is too long: S' = 3000
        {"MIW", 'N', 7000, {2500, 2000, 2500}},     // the odd module in the middle
        {"JOZ", 'N', 3100, {1500, 1600}},           // JOZ: no allowance although both ends are closed
        {"JOZ", '2', 3000, {3000}},
    };
    // For 13700, four modules of 2500 would leave 3700, above the limit of 3000, while four of
    // 3000 leave 1700. The two 3100 cases show the allowance: MIW with '2' deducts 100 and stays
    // in one piece, JOZ deducts nothing and has to be cut.
    for (const Case& c : cases) {
        auto g = hoodtest::newGroup(c.family, "1", c.ends, c.length, 2000);
        auto f = hoodtest::familyOf(*g, product.get());
        hood_group_divide(product.get(), f.get(), g.get());
        // ASSERT leaves the whole test on a wrong count, so modules are not indexed beyond it, and
        // the remaining cases do not run.
        ASSERT_EQ(+g->nmodules, static_cast<int16_t>(c.modules.size())) << c.family << c.length;
        for (size_t j = 0; j < c.modules.size(); ++j) {
            // The unary plus yields a plain value; without it EXPECT_EQ would bind a reference to
            // the field inside the record.
            EXPECT_EQ(+g->front[j].length, c.modules[j]) << c.family << c.length << " module " << j;
            EXPECT_EQ(+g->back[j].length, c.modules[j]) << c.family << c.length << " module " << j;
            // Installation "1" has two sides, which share the group width of 2000 and get the same
            // module lengths.
            EXPECT_EQ(+g->back[j].width, 1000);
            EXPECT_EQ(+g->front[j].height, 555);
        }
    }
}

TEST(HoodDivision, AirflowsAndCapture)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    // One closed end takes 50 off 3050 and leaves exactly 3000, so there is a single module, and
    // its share of both airflows is the whole.
    auto g = hoodtest::newGroup("MIW", "0", 'L', 3050, 1000);
    g->exhaust = 400.0f;
    g->supply = 200.0f;
    auto f = hoodtest::familyOf(*g, product.get());
    hood_group_divide(product.get(), f.get(), g.get());
    ASSERT_EQ(+g->nmodules, 1);
    EXPECT_FLOAT_EQ(+g->front[0].exhaust, 400.0f);
    EXPECT_FLOAT_EQ(+g->front[0].supply, 200.0f);
    // 3.05 x 8.33 + one closed end x 1.0 x 5.56
    EXPECT_NEAR(g->front[0].capture, 3.05 * 8.33 + 5.56, 1e-4);

    // JOZ has no capture; its airflows split by module length.
    auto j = hoodtest::newGroup("JOZ", "0", 'N', 4000, 1000);
    // 4000 is cut into two modules of 2000, so each draws 400 x 2000 / 4000 = 200.
    j->exhaust = 400.0f;
    auto fj = hoodtest::familyOf(*j, product.get());
    hood_group_divide(product.get(), fj.get(), j.get());
    ASSERT_EQ(+j->nmodules, 2);
    EXPECT_FLOAT_EQ(+j->front[0].exhaust, 200.0f);
    EXPECT_EQ(+j->front[0].capture, 0.0f);
}

TEST(HoodCollars, ExhaustCountsAndPositions)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    auto capped = hoodtest::basicParams();
    // The cap is set by index, so entry 3 of basicParams() has to stay the parameter that limits
    // the exhaust collars.
    capped[3].values[0].text = "1";
    hoodtest::Product oneCollar("HOOD", capped);
    struct Case {
        const char* family;
        const hoodtest::Product* product;
        int16_t length;
        float exhaust;
        int16_t diameter;
        std::vector<int16_t> positions;
    } const cases[] = {
        {"MIW", &product, 1500, 389.0f, 315, {750}},                 // 4.99 m/s through one collar
        {"MIW", &product, 1500, 390.0f, 315, {450, 1050}},           // 5.004 m/s: a second one
        {"MIW", &product, 2000, 1100.0f, 315, {450, 1000, 1550}},    // 4.7 m/s through three
        {"MIW", &product, 2000, 1200.0f, 315, {450, 1550}},          // still 5.1 m/s through three: two
        {"MIW", &oneCollar, 2000, 1200.0f, 315, {1000}},             // capped at the EC maximum
        {"MIW", &product, 1000, 500.0f, 315, {325, 675}},            // 350 apart: kept
        {"MIW", &product, 1000, 500.0f, 400, {333, 666}},            // closer than D: spread
        {"JOZ", &product, 2000, 100.0f, 315, {500, 1500}},           // rule 2, wider margin
        {"JOZ", &product, 1999, 900.0f, 315, {999}},                 // rule 2 ignores the airflow
        {"NEZ", &product, 1400, 100.0f, 315, {700}},
    };
    // Two MIW collars sit 450 from the ends on modules of 1500 and 2000, but 325 on one of 1000.
    // There 350 lies between their centres, enough for diameter 315 but not for 400, which falls
    // back to even thirds: 333 and 666 after integer division.
    for (const Case& c : cases) {
        auto g = hoodtest::newGroup(c.family, "0", 'N', 3 * c.length, 1000);
        // Module 1 of three is neither first nor last. It is filled in by hand, because
        // hood_group_divide would choose its own lengths and airflows.
        g->nmodules = 3;
        g->exhaust_diameter = c.diameter;
        auto f = hoodtest::familyOf(*g, c.product->get());
        hood_moduletype& m = g->front[1];
        m.length = c.length;
        m.width = 1000;
        m.exhaust = c.exhaust;
        // The counts have to come first, since the positions are laid out for the number in
        // nexhaust.
        hood_module_collar_counts(c.product->get(), f.get(), g.get(), 1, 0, &m);
        hood_module_exhaust_positions(f.get(), g.get(), 1, &m);
        ASSERT_EQ(+m.nexhaust, static_cast<int16_t>(c.positions.size())) << c.family << c.length << " " << c.exhaust;
        std::vector<int16_t> expected = c.positions;
        // Padding with zeros makes the comparison also require that unused slots hold 0.
        expected.resize(HOOD_MAX_COLLARS);
        EXPECT_EQ(hoodtest::positions(m.exhaust_pos), expected) << c.length << " " << c.exhaust;
    }
}

TEST(HoodCollars, FourCollarsAlwaysSpread)
{
    auto g = hoodtest::newGroup("MIW", "0", 'N', 3000, 1000);
    g->nmodules = 1;
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    auto f = hoodtest::familyOf(*g, product.get());
    hood_moduletype& m = g->front[0];
    m.length = 3000;
    // With the count given, only the placing is tested: four collars cut the module into five
    // equal parts of 3000 / 5 = 600, and the end margin of 450 plays no part.
    m.nexhaust = 4;
    hood_module_exhaust_positions(f.get(), g.get(), 0, &m);
    EXPECT_EQ(hoodtest::positions(m.exhaust_pos), (std::vector<int16_t>{600, 1200, 1800, 2400}));
}

// Mirroring turns a position p into length - p: on a module of 2000, 450 becomes 1550 and the CJ
// unit moves from 1675 to 325. For j = 1 this happens on the back when there are three modules,
// but on the front when there are two, where it is the last one.
TEST(HoodCollars, SupplyAndCjPositions)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    struct Case {
        const char* family;
        const char* lf;
        int n, j, side;
        int16_t length, width, nsupply, cj;
        std::vector<int16_t> supply;
        int16_t cjpos;
    } const cases[] = {
        {"MIW", "N", 3, 1, 0, 2000, 1000, 2, 0, {450, 1550}, 0},         // light off: d and e - d
        {"MIW", "N", 3, 1, 1, 2000, 1000, 2, 0, {450, 1550}, 0},         // stored as it is on the back
        {"MIW", "H", 3, 1, 0, 2000, 1000, 2, 1, {450, 1000}, 1675},      // light on, narrow, CJ
        {"MIW", "H", 3, 1, 1, 2000, 1000, 2, 1, {1000, 1550}, 325},      // mirrored on the back
        {"MIW", "H", 2, 1, 0, 2000, 1000, 2, 1, {1000, 1550}, 325},      // module 2 of two: mirrored on the front
        {"MIW", "H", 2, 1, 1, 2000, 1000, 2, 1, {450, 1000}, 1675},
        {"MIW", "H", 3, 1, 0, 2000, 1200, 2, 1, {450, 1550}, 1000},      // wide module: light does not count
        {"MIW", "N", 3, 1, 0, 1400, 1000, 1, 1, {325}, 1075},            // one collar beside the CJ unit
        {"MIW", "N", 3, 1, 1, 1400, 1000, 1, 1, {1075}, 325},
        {"MIW", "H", 2, 1, 0, 1400, 1000, 1, 1, {1075}, 325},
        {"MIW", "N", 3, 1, 0, 1400, 1000, 1, 0, {700}, 0},
        {"MIW", "N", 3, 1, 0, 1400, 1000, 2, 1, {325, 700}, 1075},       // short module with CJ: not replaced
        {"MIW", "N", 3, 1, 1, 1400, 1000, 2, 1, {700, 1075}, 325},
        {"MIW", "N", 3, 1, 0, 2000, 1000, 3, 0, {500, 1000, 1500}, 0},
        {"MIW", "N", 3, 1, 0, 2400, 1000, 3, 1, {400, 800, 1800}, 1200},
        {"MIW", "N", 3, 1, 0, 2000, 1000, 4, 0, {400, 800, 1200, 1600}, 0},
        {"MIW", "N", 3, 1, 0, 2400, 1000, 4, 1, {400, 800, 1600, 2000}, 1200},
        {"MIW", "H", 3, 1, 0, 2000, 1000, 3, 1, {450, 858, 1266}, 1675}, // t = (2000 - 450 - 325) / 3
        {"WOQ", "H", 3, 1, 0, 1400, 1000, 0, 1, {}, 700},
        {"MIW", "H", 3, 1, 0, 1400, 1000, 0, 0, {}, 0},
    };
    // With the CJ unit in the middle, the two halves are divided separately. On 2400, collars at
    // 400 and 800 cut the first half in three; a third collar goes to the middle of the second
    // half, 1800, while four collars use 1600 and 2000. With the unit at the end, the step is 1225
    // / 3 = 408, which gives 450, 858 and 1266.
    for (const Case& c : cases) {
        // The group is twice as wide as the module, because installation "1" has two sides.
        auto g = hoodtest::newGroup(c.family, "1", 'N', 6000, 2 * c.width);
        std::strcpy(g->lf, c.lf);
        g->nmodules = static_cast<int16_t>(c.n);
        auto f = hoodtest::familyOf(*g, product.get());
        // Side 0 is the front and side 1 the back.
        hood_moduletype& m = hood_group_side(g.get(), c.side)[c.j];
        m.length = c.length;
        m.width = c.width;
        m.nsupply = c.nsupply;
        m.cj = c.cj;
        hood_module_supply_positions(f.get(), g.get(), c.j, c.side, &m);
        std::vector<int16_t> expected = c.supply;
        expected.resize(HOOD_MAX_COLLARS);
        EXPECT_EQ(hoodtest::positions(m.supply_pos), expected) << c.lf << " " << c.length << "x" << c.width << " side " << c.side << " j " << c.j
                                 << "/" << c.n << " n " << c.nsupply << " cj " << c.cj;
        EXPECT_EQ(hoodtest::positions(m.cj_pos)[0], c.cjpos) << c.lf << " " << c.length << " side " << c.side;
    }
}

TEST(HoodCollars, CjUnitOnTheLongerModuleOrTheEnds)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    struct Case {
        int16_t length;
        std::vector<int16_t> cj;
    } const cases[] = {
        {4000, {0, 1}},        // 2000 and 2000: module 2 on a tie
        {3600, {1, 0}},        // 2000 and 1600: the longer one
        {3900, {1, 0}},        // 2000 and 1900
        {7000, {1, 0, 1}},     // above 6000 with the width: first and last
    };
    for (const Case& c : cases) {
        auto g = hoodtest::newGroup("MIW", "0", 'N', c.length, 1000);
        // The CJ code has to be in the record before the division, which is the step that places
        // the units.
        std::strcpy(g->cj, "1");
        auto f = hoodtest::familyOf(*g, product.get());
        hood_group_divide(product.get(), f.get(), g.get());
        ASSERT_EQ(+g->nmodules, static_cast<int16_t>(c.cj.size())) << c.length;
        for (size_t j = 0; j < c.cj.size(); ++j) {
            EXPECT_EQ(+g->front[j].cj, c.cj[j]) << c.length << " module " << j;
        }
    }
    // The code "5" means no CJ unit.
    auto g = hoodtest::newGroup("MIW", "0", 'N', 4000, 1000);
    std::strcpy(g->cj, "5");
    auto f = hoodtest::familyOf(*g, product.get());
    hood_group_divide(product.get(), f.get(), g.get());
    EXPECT_EQ(+g->front[0].cj + g->front[1].cj, 0);
}

// Along the front the drain places run 1, 2 and along the back 2, 1. A single module does not
// count as the first of such a row: its front gets 2, where the first of two gets 1.
TEST(HoodDivision, CanopyDrainPlaces)
{
    auto params = hoodtest::basicParams();
    params.push_back({"CD", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "Y", L""}}});
    hoodtest::Product product("HOOD", params);
    auto g = hoodtest::newGroup("MIW", "1", 'N', 4000, 2000);
    auto f = hoodtest::familyOf(*g, product.get());
    hood_group_divide(product.get(), f.get(), g.get());
    ASSERT_EQ(+g->nmodules, 2);
    EXPECT_EQ(+g->front[0].drain, 1);
    EXPECT_EQ(+g->front[1].drain, 2);
    EXPECT_EQ(+g->back[0].drain, 2);
    EXPECT_EQ(+g->back[1].drain, 1);
    auto single = hoodtest::newGroup("MIW", "1", 'N', 2000, 2000);
    // The family description can be used again, because this group has the same family and
    // product.
    hood_group_divide(product.get(), f.get(), single.get());
    EXPECT_EQ(+single->front[0].drain, 2);
    EXPECT_EQ(+single->back[0].drain, 1);
}
