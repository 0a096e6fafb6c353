// Sectioned panels on the sample panel MUQ: equal flow, equal pressure
// drop, the total flow for an outlet temperature, sparse and broken
// section texts, and more sections than the result has rows. Each
// section's heat is held to 4187 x m x dt of its water.
#include <math.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "capacity/panel_sections.h"
#include "capacity_sample_fixture.h"
#include "coil/coil_panel.h"

namespace {

class PanelSample : public CapacitySample {
protected:
    void SetUp() override
    {
        CapacitySample::SetUp();
        dsg_st.kind = DSG_KIND_PANEL;
        product("MUQ/S-600-2400", "S=S|W=600|L=2400", 0);
        setPair("W", "600");
        setPair("L", "2400");
        dsg_st.panel_pipe_d = 10.0f;
        dsg_st.panel_all_counts = 1;
        values.qv1 = 0.0f;
        values.chamber1 = 0.0f;
        values.massflow = 0.09f;
        values.inlet = 15.0f;
        values.outlet = 17.0f;
        values.panel_connection = 2;
    }
    // The coverage ratio stays for later panel calculations; other tests
    // start without one.
    void TearDown() override
    {
        coil_last_value_store(0.0);
        CapacitySample::TearDown();
    }
    void setPair(const char* key, const char* value)
    {
        qa_propar& p = dsg_st.pairs.pairs[dsg_st.pairs.count++];
        strcpy(p.key, key);
        strcpy(p.value, value);
    }
    // counts[i] panels of the main kind in section i, in order.
    void sections(const std::vector<int>& counts, int16_t section_count = -1)
    {
        std::string text;
        int slot = 0;
        for (size_t s = 0; s < counts.size(); ++s) {
            text += (s ? "-" : "") + std::to_string(counts[s]);
            for (int p = 0; p < counts[s]; ++p, ++slot) {
                layout.it[slot] = 0;
                layout.ig[slot] = static_cast<int16_t>(s);
                layout.ij[slot] = static_cast<int16_t>(p);
            }
        }
        layout.nsupply = static_cast<int16_t>(slot);
        strcpy(values.section_text, text.c_str());
        values.section_count = section_count >= 0 ? section_count : static_cast<int16_t>(counts.size());
    }
    int16_t run(dsg_capacitytype* r, int16_t opcase = COIL_COOLING)
    {
        return beam_capacity_calc(opcase, &values, &layout, 24.0, 25.0, 50.0, 6.0, 4.0, 2.7, r);
    }
};

} // namespace

TEST_F(PanelSample, EqualFlowSharesTheTotal)
{
    sections({2, 2, 2});
    dsg_capacitytype r;
    ASSERT_EQ(run(&r), 0);
    ASSERT_EQ(r.nrows, 3);
    EXPECT_NEAR(r.massflow, 0.03, 1e-7);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(r.rows[i].massflow, 0.03, 1e-7);
        EXPECT_EQ(r.rows[i].panels, 2);
        EXPECT_EQ(r.rows[i].one, 1);
        EXPECT_STREQ(r.rows[i].kinds, "MUQ/S - MUQ/S");
        EXPECT_GT(r.rows[i].dp, 0.0f);
    }
    // Two panels in series: their heat is that of the section's water.
    EXPECT_NEAR(r.group[1].water * 2.0, 4187.0 * 0.03 * (r.t_water_out[1] - 15.0), 0.01);
    // The coverage: three panels of 0.55 x 2.25 m2 ... six on 24 m2.
    EXPECT_NEAR(coil_last_value(), 6 * 0.55 * 2.25 / 24.0, 1e-6);
}

TEST_F(PanelSample, EqualDropBalancesTheSections)
{
    sections({3, 2, 1});
    values.panel_connection = 1;
    dsg_capacitytype r;
    ASSERT_EQ(run(&r), 0);
    ASSERT_EQ(r.nrows, 3);
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        sum += r.rows[i].massflow;
    EXPECT_NEAR(sum, 0.09, 0.0005);
    // Each section's flow is found to 0.0005 kg/s: its drop agrees with
    // the common drop as far as that step allows.
    auto step = [&](int i) {
        const double m = r.rows[i].massflow;
        return r.rows[i].dp * (pow((m + 0.0005) / m, 1.75) - 1.0);
    };
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(r.rows[i].dp, r.rows[2].dp, std::max(0.05, step(i) + step(2))) << i;
    // The longest section takes the least water.
    EXPECT_LT(r.rows[0].massflow, r.rows[2].massflow);
}

TEST_F(PanelSample, TemperaturesGivenFindTheTotalFlow)
{
    sections({2, 2});
    values.massflow_given = 0;
    values.outlet = 16.0f;
    dsg_capacitytype r;
    ASSERT_EQ(run(&r), 0);
    EXPECT_NEAR(r.t_water_out[1], 16.0, 0.05);
    EXPECT_NEAR(r.group[1].water * 2.0, 4187.0 * r.rows[0].massflow * (r.t_water_out[1] - 15.0), 0.01);
    // An outlet the smallest flow cannot reach warm enough: the minimum.
    values.outlet = 24.9f;
    EXPECT_EQ(run(&r), -3);
}

TEST_F(PanelSample, SparseSectionTextDividesByTheCount)
{
    sections({2, 2, 0}, 3);
    strcpy(values.section_text, "2-2");
    dsg_capacitytype r;
    ASSERT_EQ(run(&r), 0);
    ASSERT_EQ(r.nrows, 3);
    EXPECT_EQ(r.rows[2].panels, 0);
    EXPECT_EQ(r.rows[2].water, 0.0f);
    EXPECT_NEAR(r.group[1].water, (r.rows[0].water + r.rows[1].water) / 3.0, 1e-3);
}

TEST_F(PanelSample, MissingLayoutKind)
{
    sections({2, 2});
    layout.ij[3] = 7;  // the second section's second panel has no place
    dsg_capacitytype r;
    memset(&r, 0x55, sizeof r);
    EXPECT_EQ(run(&r), -1);
    EXPECT_EQ(r.group[1].water, 0.0f);
    sections({2, 2});
    values.panel_connection = 3;
    EXPECT_EQ(run(&r), -1);
}

TEST_F(PanelSample, MoreSectionsThanRows)
{
    sections(std::vector<int>(25, 1));
    values.massflow = 25 * 0.02f;
    dsg_capacitytype r;
    ASSERT_EQ(run(&r), 0);
    EXPECT_EQ(r.nrows, DSG_CAPACITY_ROWS);
    // The means are formed over all 25 equal sections.
    EXPECT_NEAR(r.group[1].water, r.rows[0].water, 1e-3);
    EXPECT_GT(r.group[1].water, 0.0f);
    EXPECT_NEAR(r.t_water_out[1], 15.0 + r.rows[0].water / (4187.0 * 0.02), 1e-3);
    // Sections beyond the layout's lists are refused.
    values.section_count = PANEL_LAYOUT_SLOTS + 1;
    EXPECT_EQ(run(&r), -1);
}

TEST(PanelSectionText, Counts)
{
    const struct {
        const char* text;
        int16_t index, count;
    } cases[] = {{"3-2-1", 0, 3}, {"3-2-1", 2, 1}, {"3-2-1", 3, 0}, {"12-4", 0, 12}, {"a-2", 0, 0},
                 {"a-2", 1, 2},   {"2--1", 1, 0},  {"2--1", 2, 1},  {"", 0, 0},      {"4-", 1, 0},
                 {"3-x1", 1, 0},  {"99999999", 0, 9999}, {nullptr, 0, 0}, {"3-2", -1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(panel_section_count(c.text, c.index), c.count) << (c.text ? c.text : "null") << " " << c.index;
    // Only the field's 80 characters count.
    std::string longText(79, '1');
    longText += "-5-5";
    EXPECT_EQ(panel_section_count(longText.c_str(), 1), 0);
}

TEST_F(PanelSample, WordsInTheSectionTextLeaveSectionsEmpty)
{
    sections({1, 1});
    strcpy(values.section_text, "one-two");
    dsg_capacitytype r;
    ASSERT_EQ(run(&r), 0);
    EXPECT_EQ(r.rows[0].panels, 0);
    EXPECT_EQ(r.rows[1].panels, 0);
    EXPECT_EQ(r.group[1].water, 0.0f);
}

// Sections of mixed kinds sharing the water by equal drop: each row is
// what that section alone gives at the row's flow, calculated afresh in a
// layout of the same panels (the coverage and the air per panel come from
// all of them), so sections built alike share their evaluations and
// sections that differ only in the kinds or order of their panels do not.
TEST_F(PanelSample, EachSectionIsItsOwnCalculationAtItsFlow)
{
    // Kind 0 panels carry the supply air (5 l/s each), kind 2 none.
    const std::vector<std::vector<int16_t>> kinds = {{0, 0}, {2, 2}, {0, 0}, {0, 2}, {2, 0}, {0, 0, 2}};
    // All sections (only < 0) or only the one given, as section 0.
    auto lay = [&](int only) {
        std::string text;
        int slot = 0;
        layout.nsupply = layout.nplain = 0;
        for (size_t s = 0; s < kinds.size(); ++s) {
            if (only < 0 || int(s) == only)
                text += (text.empty() ? "" : "-") + std::to_string(kinds[s].size());
            for (size_t p = 0; p < kinds[s].size(); ++p) {
                ++(kinds[s][p] == 0 ? layout.nsupply : layout.nplain);
                if (only >= 0 && int(s) != only)
                    continue;
                layout.it[slot] = kinds[s][p];
                layout.ig[slot] = static_cast<int16_t>(only < 0 ? s : 0);
                layout.ij[slot] = static_cast<int16_t>(p);
                ++slot;
            }
        }
        for (; slot < layout.nsupply + layout.nplain; ++slot)
            layout.ig[slot] = -1;
        strcpy(values.section_text, text.c_str());
        values.section_count = static_cast<int16_t>(only < 0 ? kinds.size() : 1);
        values.qv1 = 5.0f * layout.nsupply;
    };
    lay(-1);
    values.panel_connection = 1;
    values.massflow = 0.15f;
    dsg_capacitytype all;
    ASSERT_EQ(run(&all), 0);
    ASSERT_EQ(all.nrows, 6);
    for (size_t i = 0; i < kinds.size(); ++i) {
        lay(static_cast<int>(i));
        values.panel_connection = 2;
        values.massflow = all.rows[i].massflow;
        dsg_capacitytype alone;
        ASSERT_EQ(run(&alone), 0) << i;
        EXPECT_EQ(alone.rows[0].massflow, all.rows[i].massflow) << i;
        EXPECT_EQ(alone.rows[0].water, all.rows[i].water) << i;
        EXPECT_EQ(alone.rows[0].primary, all.rows[i].primary) << i;
        EXPECT_EQ(alone.rows[0].dp, all.rows[i].dp) << i;
        EXPECT_EQ(alone.rows[0].panels, all.rows[i].panels) << i;
    }
    EXPECT_EQ(all.rows[0].primary, all.rows[2].primary);
    EXPECT_NE(all.rows[0].primary, all.rows[1].primary) << "the kinds differ";
    EXPECT_NE(all.rows[3].primary, all.rows[0].primary);
    EXPECT_NE(all.rows[3].primary, 0.0f);
}
