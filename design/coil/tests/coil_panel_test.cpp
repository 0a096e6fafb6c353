// Panel data of the coil models: the frame cache by code and parameter
// text, the effective area and pipe length, the panel family factor; and
// the small air formulas.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include "coil/coil_air.h"
#include "coil/coil_panel.h"
#include "coil/coil_power.h"
#include "entry/dsg_state.h"
#include "readers/dsg_recset.h"
#include "tavqtd_test_support.h"

namespace {

// FRA: cooling and heating frames. FRC: a cooling frame only. NOF: none.
constexpr char kPanels[] = R"(
[NEJ FRA-*]
3723 = {150, 50, 11000}
3724 = {100, 40, 9000}
[NEJ FRC-*]
3723 = {120, 30, 8000}
[NEJ NOF-*]
1501 = "no frame"
)";

// Loads the table above into a test database and starts each test from a freshly initialised
// dsg_st with no stored coverage ratio. The area and pipe functions are handed the database, a
// code and the params list directly, while coil_panel_power gets only a case and a record and
// takes code and parameter pairs from dsg_st, so the power tests fill those themselves.
class CoilPanel : public qtdtest::TableTest<kPanels> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kPanels>::SetUp();
        dsg_state_init(&dsg_st);
        strcpy(dsg_st.tdclass, "NEJ");
        // No coverage ratio from a design run before.
        coil_last_value_store(0.0);
        // Sizes are texts in millimetres; with no frame taken off they make 0.6 x 2.4 = 1.44 m2.
        add(params, count, "W", "600");
        add(params, count, "L", "2400");
    }
    void TearDown() override { dsg_state_release(&dsg_st); }
    // Appends at index n and advances the caller's counter, so list and count stay in step.
    // Nothing checks the bounds: the caller must leave room, and params holds four.
    static void add(qa_propar* list, int16_t& n, const char* key, const char* value)
    {
        strcpy(list[n].key, key);
        strcpy(list[n].value, value);
        ++n;
    }
    qa_propar params[4] = {};
    int16_t count = 0;
};

// Fills slot 0 only; the number of segments in use is left to the caller.
void set_segment(coil_curvetype* curve, int16_t kind, float c0, float c1 = 0)
{
    curve->seg[0] = coil_curvesegtype{0, 100, kind, {c0, c1, 0, 0, 0, 0}};
}

// Kind 1 makes each curve a constant, so the power can be worked out by hand: mean water (15 + 17)
// / 2 = 16, difference 25 - 16 = 9 K, then 9^1.1 x 8 x area, or 9^1.2 x 10 x area with the two
// panel_ curves.
coil_calctype panel_record()
{
    coil_calctype r = {};
    r.flags = COIL_PANEL;
    r.block.valid = 1;
    set_segment(&r.block.water, 1, 1.0f);
    set_segment(&r.block.reference, 1, 8.0f);
    set_segment(&r.block.exponent, 1, 1.1f);
    set_segment(&r.block.panel_reference, 1, 10.0f);
    set_segment(&r.block.panel_exponent, 1, 1.2f);
    r.block.nwater = r.block.nreference = r.block.nexponent = r.block.npanel_reference = r.block.npanel_exponent = 1;
    r.t_device = 25.0;
    r.inlet = 15.0;
    r.outlet = 17.0;
    r.massflow = 0.03;
    return r;
}

} // namespace

// The frame comes off the panel size: FRA-1 in case 0 leaves (600 - 50) x (2400 - 150) mm. Case 1
// takes item 3724, but FRC lacks it and falls back on 3723. Without a frame the whole area counts
// and the pipe length is 0.
TEST_F(CoilPanel, AreaAndPipeLengthByCase)
{
    struct Case {
        const char* code;
        int16_t opcase;
        double area, pipe;
    } cases[] = {
        {"FRA-1", 0, 0.55 * 2.25, 11.0}, {"FRA-1", 1, 0.56 * 2.3, 9.0}, {"FRA-1", 2, 0.55 * 2.25, 11.0},
        {"FRC-1", 1, 0.57 * 2.28, 8.0},  {"NOF-1", 0, 0.6 * 2.4, 0.0},  {"NOSEPARATOR", 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(coil_panel_kind_area(handle(), c.code, "", params, count, c.opcase), c.area, 1e-9) << c.code;
        EXPECT_NEAR(coil_panel_pipe_length(handle(), c.code, "", c.opcase), c.pipe, 1e-9) << c.code;
    }
    // A count of 1 hides L from the lookup, and one missing dimension makes the area 0.
    EXPECT_EQ(coil_panel_kind_area(handle(), "FRA-1", "", params, 1, 0), 0.0);
}

TEST_F(CoilPanel, FramesAreCachedInThreeSlots)
{
    // Three other frames first push out whatever an earlier test left in
    // the cache.
    for (const char* code : {"FRA-5", "FRA-6", "FRA-7"})
        coil_panel_pipe_length(handle(), code, "X=1", 0);
    const char* sequence[] = {"FRA-1", "FRA-2", "FRA-3", "FRA-1", "FRA-4", "FRA-1"};
    // FRA-4 replaces FRA-1 although FRA-1 was used just before, so a hit does not renew a slot. If
    // it did, FRA-2 would go instead and the last entry here would be 0.
    const int reads[] = {1, 1, 1, 0, 1, 1};
    for (int i = 0; i < 6; ++i) {
        const int32_t before = dsg_recset_read_count();
        coil_panel_pipe_length(handle(), sequence[i], "X=1", 0);
        EXPECT_EQ(dsg_recset_read_count() - before, reads[i]) << i;
    }
}

TEST_F(CoilPanel, PowerOfTheFamiliesAndCurves)
{
    // Emptied first because add appends. L comes before W here, the reverse of params: pairs are
    // found by key, not by position.
    dsg_st.pairs.count = 0;
    add(dsg_st.pairs.pairs, dsg_st.pairs.count, "L", "2400");
    add(dsg_st.pairs.pairs, dsg_st.pairs.count, "W", "600");
    const double area = 0.6 * 2.4;
    const double dt = 25.0 - 16.0;
    // The coefficients are stored as float, so the expected exponents are widened from 1.1f and
    // 1.2f; a plain 1.1 would miss the 1e-9 tolerance.
    struct Case {
        const char* code;
        int16_t flags;
        double expected;
    } cases[] = {
        {"ABC-600-2400", COIL_PANEL, pow(dt, double(1.1f)) * 8.0 * area},
        {"muq/s-600-2400", COIL_PANEL, pow(dt, double(1.1f)) * 8.0 * area * 1.0621},
        {"Zek-1", COIL_PANEL, pow(dt, double(1.1f)) * 8.0 * area * 1.0621},
        {"ZOK-1", COIL_PANEL | COIL_PANEL_ALTERNATIVE, pow(dt, double(1.2f)) * 10.0 * area * 1.0621},
    };
    // The family is recognised by the start of the code whatever its letter case: muq, Zek and ZOK
    // get the factor 1.0621, ABC does not.
    for (const Case& c : cases) {
        strcpy(dsg_st.code, c.code);
        coil_calctype r = panel_record();
        r.flags = c.flags;
        EXPECT_NEAR(coil_panel_power(COIL_COOLING, &r), c.expected, 1e-9) << c.code;
    }
    // Water as warm as the air, or warmer: no power (and no NaN).
    for (double water : {25.0, 30.0}) {
        // The difference is 0 or -5 K here, and pow of a negative base with the exponent 1.1 would
        // be NaN.
        coil_calctype r = panel_record();
        r.inlet = r.outlet = water;
        EXPECT_EQ(coil_panel_power(COIL_COOLING, &r), 0.0) << water;
    }
}

TEST_F(CoilPanel, CoverageRatioChoosesTheSegmentByRange)
{
    dsg_st.pairs.count = 0;
    add(dsg_st.pairs.pairs, dsg_st.pairs.count, "L", "1000");
    add(dsg_st.pairs.pairs, dsg_st.pairs.count, "W", "1000");
    coil_calctype r = panel_record();
    // With 1 m2 and an exponent of 1 the power is 9 x reference. The ratio 0.8 lies in the second
    // segment, yet without COIL_BY_RANGE the first one is used: 72 against 54.
    r.block.reference.seg[0] = coil_curvesegtype{0, 0.5f, 1, {8, 0, 0, 0, 0, 0}};
    r.block.reference.seg[1] = coil_curvesegtype{0.5f, 1, 1, {6, 0, 0, 0, 0, 0}};
    r.block.nreference = 2;
    r.block.exponent.seg[0] = coil_curvesegtype{0, 1, 1, {1, 0, 0, 0, 0, 0}};
    coil_last_value_store(0.8);
    EXPECT_NEAR(coil_panel_power(COIL_COOLING, &r), 9.0 * 8.0, 1e-9);
    r.flags |= COIL_BY_RANGE;
    EXPECT_NEAR(coil_panel_power(COIL_COOLING, &r), 9.0 * 6.0, 1e-9);
    coil_last_value_store(0.0);
    EXPECT_EQ(coil_last_value(), 0.0);
}

TEST(CoilAir, DewPointOutletAndMixing)
{
    // Magnus form; published tables give 9.3 degC at 20 degC and 50 %.
    EXPECT_NEAR(calc_dew_point(20.0, 50.0), 9.25, 0.05);
    EXPECT_NEAR(calc_dew_point(25.0, 100.0), 25.0, 1e-9);
    // The logarithm of zero humidity has no finite value, so absolute zero is returned instead.
    EXPECT_EQ(calc_dew_point(20.0, 0.0), -273.15);
    // 1000 W into 0.1 m3/s at 1.2 kg/m3 and 1005 J/(kg K).
    const double rise = 1000.0 / (0.1 * 1.2 * 1005.0);
    // The rise is 1000 / 120.6 = 8.29 K: case 0 subtracts it, cases 1 and 2 add it.
    EXPECT_NEAR(air_outlet_temperature(0, 0.1, 1.2, 1000.0, 1005.0, 24.0), 24.0 - rise, 1e-12);
    EXPECT_NEAR(air_outlet_temperature(1, 0.1, 1.2, 1000.0, 1005.0, 24.0), 24.0 + rise, 1e-12);
    EXPECT_NEAR(air_outlet_temperature(2, 0.1, 1.2, 1000.0, 1005.0, 24.0), 24.0 + rise, 1e-12);
    // An unknown case, like the zero airflow below that would divide by zero, returns the inlet
    // temperature unchanged.
    EXPECT_EQ(air_outlet_temperature(5, 0.1, 1.2, 1000.0, 1005.0, 24.0), 24.0);
    EXPECT_EQ(air_outlet_temperature(0, 0.0, 1.2, 1000.0, 1005.0, 24.0), 24.0);
    EXPECT_DOUBLE_EQ(air_mix_temperature(1.0, 20.0, 3.0, 24.0), 23.0);
    // Without any flow there are no weights, so the plain mean of both temperatures is taken.
    EXPECT_DOUBLE_EQ(air_mix_temperature(0.0, 20.0, 0.0, 24.0), 22.0);
}
