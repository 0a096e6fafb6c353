/*
 * Tests the calculations on hood groups: heights, filter counts, weights, blind filters, ends
 * codes and static pressures. Most tests run a table of cases, building a fresh group for each and
 * comparing the result with a value worked out by hand. Where pressures are needed, a FlowFake
 * answers in place of the flow data and keeps a list of the readings, so the tests can also check
 * what was asked and how often. The last test loads the built module and looks up its exported
 * names.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dsg_host_harness.h"
#include "hood_test_support.h"
#include "hoods/hood_group.h"
#include "hoods/hood_texts.h"

// Named codes work in either case, a number is taken as the height itself, and an unknown, empty
// or null code gives 0.
TEST(HoodCalcs, HeightCodes)
{
    struct Case {
        const char* code;
        int16_t height;
    } const cases[] = {{"N", 555}, {"5/5", 555}, {"n", 555}, {"S", 400}, {"5/4", 400}, {"s", 400},
                       {"620", 620}, {"x", 0}, {"", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(hood_group_get_height(c.code), c.height) << c.code;
    }
    EXPECT_EQ(hood_group_get_height(nullptr), 0);
}

// Filters are 500 mm long here: 2050 mm holds four and leaves 50 mm, which counts as one partial
// place, while 2000 mm leaves none. An island group doubles both figures, but the double model
// doubles only the whole filters. With two closed ends, 2150 - 2 x 50 leaves the same 2050 mm.
TEST(HoodCalcs, NumberOfFilters)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    struct Case {
        const char* family;
        const char* installation;
        char ends;
        int16_t length;
        int16_t filters, partial;
    } const cases[] = {
        {"MIW", "0", 'N', 2050, 4, 1}, {"MIW", "1", 'N', 2050, 8, 2}, {"MIW", "0", 'N', 2000, 4, 0},
        {"MIW", "0", '2', 2150, 4, 1},   // the end panels do not hold filters
        {"JOZ", "0", 'N', 2050, 4, 1},   // JOZ: no end allowance
        {"JOZ", "2", 'N', 2050, 8, 1},   // the double model: twice the filters
    };
    for (const Case& c : cases) {
        auto g = hoodtest::newGroup(c.family, c.installation, c.ends, c.length, 1000);
        // Starting from -1 shows that the function really writes the partial count, also when it
        // is 0.
        int16_t partial = -1;
        EXPECT_EQ(hood_group_calc_nfilter(g.get(), product.get(), 500, 12345, &partial), c.filters)
            << c.family << c.installation << c.length;
        EXPECT_EQ(partial, c.partial) << c.family << c.installation << c.length;
    }
    auto g = hoodtest::newGroup("MIW", "0", 'N', 2050, 1000);
    int16_t partial = -1;
    // A filter length of 0 must give zero counts and not a division by zero.
    EXPECT_EQ(hood_group_calc_nfilter(g.get(), product.get(), 0, 0, &partial), 0);
    EXPECT_EQ(partial, 0);
}

// The height code changes the weight: MIW drops from 95 to 89 with "5/4", and the JOZ double model
// from 102 to 86 with "S". A family without weight data gives 0.
TEST(HoodCalcs, WeightPerFamily)
{
    struct Module {
        const char* code;
        int16_t length, width;
    };
    struct Case {
        const char* family;
        const char* installation;
        char ends;
        const char* height;
        std::vector<Module> modules;
        float weight;
    } const cases[] = {
        {"MIW", "0", 'L', "N", {{"MIW/L-1500-1000-N", 1500, 1000}}, 95.0f},      // 18 + 72 + 5
        {"MIW", "0", 'L', "5/4", {{"MIW/L-1500-1000-N", 1500, 1000}}, 89.0f},
        {"ZAN", "0", '2', "N", {{"ZAN/N-1500-1200", 1500, 1200}, {"ZAN/N-2000-1200", 2000, 1200}}, 219.6f},
        {"NEZ", "0", '2', "N", {{"NEZ-2000-1200-N", 2000, 1200}}, 78.6f},         // no end weight
        {"JOZ", "2", 'N', "N", {{"JOZ/M-2000-1400-N", 2000, 1400}}, 102.0f},
        {"JOZ", "2", 'N', "S", {{"JOZ/M-2000-1400-N", 2000, 1400}}, 86.0f},
        {"JOZ", "0", 'N', "N", {{"JOZ/1-2000-1000-N", 2000, 1000}}, 67.0f},
        {"JOZ", "0", 'N', "400", {{"JOZ/1-2000-1000-N", 2000, 1000}}, 61.0f},
        {"XYZ", "0", 'N', "N", {{"XYZ-2000", 2000, 1000}}, 0.0f},
        {"MIW", "1", 'N', "N", {{"MIW/N-1500-1000-N", 1520, 1000}}, 180.0f},     // both sides; q(1520) = 10
    };
    for (const Case& c : cases) {
        auto g = hoodtest::newGroup(c.family, c.installation, c.ends, 3000, 1000);
        std::strcpy(g->height_code, c.height);
        g->nmodules = static_cast<int16_t>(c.modules.size());
        // Both sides are filled in every case, so a wall group that counted its back would come
        // out too heavy. The island case does count both: 2 x (18 + 72) = 180, with no end weight
        // for 'N'.
        for (int side = 0; side < 2; ++side) {
            for (size_t j = 0; j < c.modules.size(); ++j) {
                hood_moduletype& m = hood_group_side(g.get(), side)[j];
                std::strcpy(m.code, c.modules[j].code);
                m.length = c.modules[j].length;
                m.width = c.modules[j].width;
            }
        }
        EXPECT_NEAR(hood_group_weight(g.get(), nullptr), c.weight, 1e-3) << c.family << " " << c.height;
    }
}

namespace {

// Gives -1 when the text has no NB item; atoi stops at the bar that follows the number.
int nbOf(const std::string& text)
{
    const size_t at = text.find("NB=");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 3);
}

} // namespace

// The fake pressure is NB times a fixed amount, so the stopping point can be worked out by hand.
// The cases cover passing 45 Pa, meeting it exactly, and running into the maximum of both models.
TEST(HoodCalcs, BlindFilterSearch)
{
    auto params = hoodtest::basicParams();
    // This parameter is what makes the family blind, which the ASSERT on f->blind confirms; the
    // search then adds NB to each text it tries.
    params.push_back({"NB", QPC_CLASS_EXTENDED, QPC_TYPE_NUMBER, 0, {{"", "0,1,2,3,4,5", L""}}});
    hoodtest::Product product("HOOD", params);
    struct Case {
        const char* installation;
        int16_t length;
        float perFilter;   // Pa of minimum static pressure per blind filter
        int16_t nb;
    } const cases[] = {
        {"0", 3000, 20.0f, 3},   // 60 Pa at NB 3: the first to reach 45
        {"0", 3000, 15.0f, 3},   // exactly 45 Pa
        {"0", 3000, 1.0f, 5},    // never 45: the maximum 3000 / 500 - 1
        {"2", 3000, 1.0f, 10},   // the double model: 3000 / 500 x 2 - 2
        {"0", 1000, 1.0f, 1},
    };
    for (const Case& c : cases) {
        hoodtest::FlowFake flow;
        flow.dp = [&c](const std::string&, const std::string& text, float) { return nbOf(text) * c.perFilter; };
        auto g = hoodtest::newGroup("JOZ", c.installation, 'N', c.length, 1000);
        g->nmodules = 1;
        auto f = hoodtest::familyOf(*g, product.get());
        ASSERT_EQ(f->blind, 1);
        hood_moduletype& m = g->front[0];
        m.length = c.length;
        m.width = 1000;
        m.exhaust = 250.0f;
        m.nexhaust = 2;
        // The code must be written before the search, because the lookup sends it along and the
        // check on the last reading compares it.
        hood_module_code(g.get(), f.get(), 0, 0, &m);
        EXPECT_EQ(hood_module_blind_filters(f.get(), g->ends, 0, 1, 0, g.get(), &m), c.nb)
            << c.installation << " " << c.length << " " << c.perFilter;
        ASSERT_FALSE(flow.reads.empty());
        EXPECT_EQ(flow.reads.back().cls, "JIZ");
        EXPECT_EQ(flow.reads.back().code, m.code);
        EXPECT_FLOAT_EQ(flow.reads.back().airflow, 250.0f);
        // No parameter texts are built in this test, so the EC item comes from the collar count
        // set above.
        EXPECT_NE(flow.reads.back().text.find("|EC=2"), std::string::npos) << flow.reads.back().text;
        // The search returns the number it has just read, so the last reading must carry the
        // result.
        EXPECT_EQ(nbOf(flow.reads.back().text), c.nb);
    }
}

// Both ways of having no flow data give -1: first the reading itself fails, then the data cannot
// be opened.
TEST(HoodCalcs, BlindFilterSearchWithoutFlowData)
{
    auto params = hoodtest::basicParams();
    params.push_back({"NB", QPC_CLASS_EXTENDED, QPC_TYPE_NUMBER, 0, {{"", "0,1,2", L""}}});
    hoodtest::Product product("HOOD", params);
    auto g = hoodtest::newGroup("JOZ", "0", 'N', 3000, 1000);
    auto f = hoodtest::familyOf(*g, product.get());
    hoodtest::FlowFake flow;
    flow.failingClass = "JIZ";
    g->nmodules = 1;
    g->front[0].length = 3000;
    EXPECT_EQ(hood_module_blind_filters(f.get(), 'N', 0, 1, 0, g.get(), &g->front[0]), -1);
    flow.failingClass.clear();
    flow.handle = -1;
    EXPECT_EQ(hood_module_blind_filters(f.get(), 'N', 0, 1, 0, g.get(), &g->front[0]), -1);
    // The single entry is the failed reading of the first call; the second call stops before it
    // reads.
    EXPECT_EQ(flow.reads.size(), 1u);   // nothing read without a database
}

// The ends code is worked out again from the first and last module, either from the letter in the
// product code or from the CE item in the texts. For JOZ the letters have the reversed meaning, so
// R and L together give 'N', while 2 and L give 'L'. With neither source the NEZ group keeps its
// stored code, and an unknown family ends with 0.
TEST(HoodCalcs, CheckDataRestoresTheEndsCode)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    struct Case {
        const char* family;
        char stored;
        const char* first;   // code of module 0, "CE" value of module 0
        const char* last;
        const char* firstCe;
        const char* lastCe;
        char ends;
        const char* installation;
    } const cases[] = {
        {"MIW", 0, "MIW/L-1500-1000-N", "MIW/R-1500-1000-N", "", "", '2', "0"},
        {"MIW", 0, "MIW/N-1500-1000-N", "MIW/R-1500-1000-N", "", "", 'R', "0"},
        {"WOQ", 'R', "WOQ/L-1500-1000-N", "WOQ/N-1500-1000-N", "", "", 'L', "0"},
        {"NEZ", 'R', "NEZ-1500-1000-N", "NEZ-1500-1000-N", "", "", 'R', "0"},       // nothing to read: kept
        {"NEZ", 'R', "NEZ-1500-1000-N", "NEZ-1500-1000-N", "L", "R", '2', "0"},
        {"WEM", 'L', "WEM-1500-1000-N", "WEM-1500-1000-N", "N", "N", 'N', "0"},
        {"ZAN", 'L', "ZAN/N-1500-1000", "ZAN/N-1500-1000", "", "", 'N', "0"},
        {"JOZ", 'N', "joz/m-1500-1000-N", "JOZ/M-1500-1000-N", "R", "L", 'N', "2"},
        {"JOZ", 'N', "JOZ/1-1500-1000-N", "JOZ/1-1500-1000-N", "2", "L", 'L', "0"},
        {"ABC", 'L', "ABC-1", "ABC-1", "L", "R", 0, "0"},
    };
    for (const Case& c : cases) {
        hoodtest::FlowFake flow;
        auto g = hoodtest::newGroup(c.family, "0", c.stored, 3000, 1000);
        g->nmodules = 2;
        std::strcpy(g->front[0].code, c.first);
        std::strcpy(g->front[1].code, c.last);
        // An empty value in the table means that the module gets no CE item at all, which is
        // different from "CE=" with nothing after it.
        if (c.firstCe[0]) {
            std::snprintf(g->front[0].text1, HOOD_CODE_SIZE, "EC=1,CE=%s", c.firstCe);
        }
        // The last module carries its item in text2 and the first in text1 behind another item, so
        // both fields and places are searched.
        if (c.lastCe[0]) {
            std::snprintf(g->front[1].text2, HOOD_CODE_SIZE, "CE=%s", c.lastCe);
        }
        EXPECT_EQ(hood_group_check_data(g.get(), product.get()), 0) << c.family << c.first;
        // The plus sign turns the char into an int, so a failure prints a number even when the
        // code is 0.
        EXPECT_EQ(+g->ends, c.ends) << c.family << " " << c.first << " " << c.firstCe;
        EXPECT_STREQ(g->installation, c.installation) << c.first;
    }
}

// The family data, the division and the texts must be made in this order, since each step uses the
// one before. The exhaust of 600 l/s is 300 per side, and the fake returns a tenth of it, 30 Pa.
TEST(HoodCalcs, CheckDataReadsThePressures)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    auto g = hoodtest::newGroup("MIW", "1", '2', 3100, 2000);
    g->exhaust = 600.0f;
    g->supply = 200.0f;
    auto f = hoodtest::familyOf(*g, product.get());
    hood_group_divide(product.get(), f.get(), g.get());
    hood_group_texts_build(product.get(), g.get(), f.get());
    // Without a collar there is no airflow to look up, so the back's supply is not read and its
    // pressure is 0. That leaves three readings instead of four.
    g->back[0].nsupply = 0;   // a supply side without a collar
    hoodtest::FlowFake flow;
    flow.dp = [](const std::string& cls, const std::string&, float airflow) {
        return cls == "JIZ" ? airflow / 10.0f : airflow;
    };
    ASSERT_EQ(hood_group_check_data(g.get(), product.get()), 0);
    // The plus sign makes a copy, because the record is packed and a reference to its float could
    // be misaligned.
    EXPECT_FLOAT_EQ(+g->front[0].dpst_exhaust, 30.0f);
    EXPECT_FLOAT_EQ(+g->front[0].dpst_supply, 50.0f);   // 100 l/s per side over two collars
    EXPECT_FLOAT_EQ(+g->back[0].dpst_supply, 0.0f);
    EXPECT_EQ(flow.reads.size(), 3u);
    EXPECT_EQ(flow.reads[0].text, "WE=2|L=3100|W=1000|H=N|EC=2|SC=2|CE=2");

    // Without flow data: -1, and the modules not reached keep 0.
    flow.failingClass = "QIW";
    // A marker value: the check stops at the front's failed supply reading, so the back must still
    // hold 7 afterwards.
    g->back[0].dpst_exhaust = 7.0f;
    EXPECT_EQ(hood_group_check_data(g.get(), product.get()), -1);
    // The 50 Pa of the earlier run must not survive a failed reading.
    EXPECT_FLOAT_EQ(+g->front[0].dpst_supply, 0.0f);
    EXPECT_FLOAT_EQ(+g->back[0].dpst_exhaust, 7.0f);
    flow.failingClass = "JIZ";
    EXPECT_EQ(hood_group_check_data(g.get(), product.get()), -1);
    EXPECT_FLOAT_EQ(+g->front[0].dpst_exhaust, 0.0f);
    flow.handle = -1;
    EXPECT_EQ(hood_group_check_data(g.get(), product.get()), -1);
}

// The number after @ is the size of the arguments in bytes under the 32-bit stdcall convention, so
// a changed parameter list changes the name and breaks callers that look it up.
TEST(HoodExports, DecoratedNamesOfTheModule)
{
    dsgtest::LoadedDesignModule module;
    ASSERT_NE(module.module(), nullptr);
    for (const char* name : {"_hood_group_edit@16", "_hood_group_calc_nfilter@20", "_hood_group_check_data@8",
                             "_hood_group_get_height@4", "_hood_group_weight@8", "_hoodgrp_ends_reversed@4",
                             "_hoodgrp_has_left_end@8", "_hoodgrp_has_right_end@8"}) {
        EXPECT_NE(GetProcAddress(module.module(), name), nullptr) << name;
    }
    // The three callback names are one function.
    const FARPROC cb = GetProcAddress(module.module(), "_hood_brenno_cb@16");
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(GetProcAddress(module.module(), "_bac_brenno_cb@16"), cb);
    EXPECT_EQ(GetProcAddress(module.module(), "_bm_brenno_cb@16"), cb);
    using Height = int16_t(WINAPI*)(const char*);
    // The function type must carry WINAPI, because a stdcall function removes its own arguments
    // from the stack and a mismatch would corrupt it.
    const Height height = module.find<Height>("_hood_group_get_height@4");
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height("5/4"), 400);
}
