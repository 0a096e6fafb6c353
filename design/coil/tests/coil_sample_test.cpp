// Coil calculations on the sample data's beams and panel: JEN (curve
// model), QOK (formula model with QEZ tables), NUW (passive: room geometry,
// skirt and water regime) and MUQ (panel). Every solved state is held to
// the water heat computed here.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include "coil/coil_panel.h"
#include "coil/coil_power.h"
#include "coil/coil_prepare.h"
#include "coil/coil_solve.h"
#include "coil/coil_techdata.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "tavqtd_test_support.h"

namespace {

double water_heat(const coil_calctype& r)
{
    return 4187.0 * r.massflow * fabs(r.outlet - r.inlet);
}

void set_pair(dsg_pairstype* pairs, const char* key, const char* value)
{
    qa_propar& p = pairs->pairs[pairs->count++];
    strcpy(p.key, key);
    strcpy(p.value, value);
}

int layout_fits(const dsg_layouttype*, double, double)
{
    return 0;
}

class CoilSample : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sample_ = new qtdtest::Database(); }
    static void TearDownTestSuite()
    {
        delete sample_;
        sample_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(sample_->ok());
        dsg_state_init(&dsg_st);
        dsg_st.dbh = sample_->handle();
        dsg_st.kind = DSG_KIND_BEAM;
        strcpy(dsg_st.tdclass, "NEJ");
        coil_techdata_cache_clear();
        // A design run before may have left its panels' coverage ratio,
        // which a panel's curves are read at; these start without one.
        coil_last_value_store(0.0);
        memset(&values, 0, sizeof values);
        values.boost = 1;
        values.chamber1 = 80.0f;
        values.qez1 = values.qez2 = 50;
        layout.devices = 1;
        layout.install_height = 2.4;
    }
    void TearDown() override
    {
        coil_layout_fit_check = coil_layout_fit_default;
        coil_techdata_cache_clear();
        dsg_state_release(&dsg_st);
    }
    void product(const char* code, const char* params)
    {
        strcpy(dsg_st.code, code);
        strcpy(dsg_st.params, params);
    }
    int prepare(int16_t opcase, coil_calctype* rec, double room_height = 2.7)
    {
        return coil_calc_prepare(sample_->handle(), 24.0, 25.0, 16.0, 50.0, 30.0, opcase, 0, &values, &layout, 6.0,
                                 4.0, room_height, 0.0, rec);
    }
    // Solves every case in both modes and holds each solved state to its
    // water heat; at least the given number of them solve.
    void expect_balanced(const char* what, const coil_calctype& prepared, double length, int least = 4)
    {
        struct Case {
            int16_t opcase, mode;
            double first, second;
        } cases[] = {{COIL_COOLING, 0, 0.05, 14.0},  {COIL_COOLING, 0, 0.12, 16.0}, {COIL_COOLING, 1, 14.0, 16.0},
                     {COIL_HEATING, 0, 0.02, 45.0},  {COIL_HEATING, 1, 45.0, 40.0}, {COIL_CHANGEOVER, 0, 0.03, 35.0}};
        int solved = 0;
        for (const Case& c : cases) {
            coil_calctype rec;
            if (prepare(c.opcase, &rec) != 0) {
                continue;
            }
            rec.flags = prepared.flags;
            const int code = coil_solve(c.opcase, c.mode, c.first, c.second, 0.012, 0.013, length, &rec);
            if (code == COIL_SOLVED) {
                ++solved;
                EXPECT_LT(fabs(rec.power - water_heat(rec)), 0.001) << what << " case " << c.opcase << " mode " << c.mode;
                EXPECT_GT(rec.power, 0.0) << what;
            } else {
                EXPECT_TRUE(code == COIL_NO_SOLUTION || code == COIL_AT_LOWER || code == COIL_AT_UPPER) << code;
            }
        }
        EXPECT_GE(solved, least) << what;
    }
    inline static qtdtest::Database* sample_ = nullptr;
    dsg_valuestype values;
    coil_layouttype layout = {};
};

} // namespace

TEST_F(CoilSample, JenCurveModel)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400");
    coil_calctype rec;
    ASSERT_EQ(prepare(COIL_COOLING, &rec), 0);
    EXPECT_TRUE(rec.block.valid);
    // Both QEZ positions at 50 %: a 15 mm slot, factor 1.0, induction 4.0.
    EXPECT_FLOAT_EQ(rec.block.qez_value, 15.0f);
    EXPECT_NEAR(rec.block.qez_ratio, 4.0, 1e-6);
    expect_balanced("JEN", rec, 2.25);
    // About 65 W per metre at 9 K, 80 Pa and 0.05 kg/s.
    ASSERT_EQ(coil_solve(COIL_COOLING, 0, 0.05, 14.0, 0.012, 0.013, 2.25, &rec), COIL_SOLVED);
    const double dt = 25.0 - (rec.inlet + rec.outlet) / 2.0;
    EXPECT_NEAR(rec.power / 2.25 / dt * 9.0, 65.0, 15.0);
}

TEST_F(CoilSample, QokFormulaModelWithQezTables)
{
    product("QOK/A-125-2400", "S=A|D=125|L=2400");
    coil_calctype rec;
    ASSERT_EQ(prepare(COIL_COOLING, &rec), 0);
    EXPECT_FALSE(rec.block.valid);
    // A 15 mm slot on both sides: between the rows 0 and 50 of the table.
    EXPECT_NEAR(rec.induction, 4.4 + (3.8 - 4.4) * 15.0 / 50.0, 1e-5);
    EXPECT_NEAR(rec.k, 5.4 + (5.0 - 5.4) * 15.0 / 50.0, 1e-5);
    expect_balanced("QOK", rec, 2.25);
}

TEST_F(CoilSample, NuwPassiveBeamCorrections)
{
    product("NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C");
    dsg_st.beam_w = 600;
    dsg_st.beam_h = 300;
    values.category40 = 1;
    // The passive beam's airflow limits: its reference lengths, and no
    // primary air of its own.
    const coil_techdatatype* entry = coil_techdata_lookup(sample_->handle(), "NUW-2400-600");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->has_airlimits, 1);
    EXPECT_EQ(entry->airlimits.reflen[0], 1200);
    EXPECT_EQ(entry->airlimits.qmax, 0.0f);
    coil_calctype rec;
    ASSERT_EQ(prepare(COIL_COOLING, &rec), 0);
    EXPECT_DOUBLE_EQ(rec.sk_factor, 1.2);
    EXPECT_DOUBLE_EQ(rec.regime_low, double(0.03f));
    EXPECT_DOUBLE_EQ(rec.regime_high, double(0.08f));
    EXPECT_DOUBLE_EQ(rec.regime_factor, double(1.1f));
    // x = (2.7 - 2.4) m less H over W = 0: the first row; the layout
    // cannot be placed here, so its second column.
    EXPECT_NEAR(rec.geometry_factor, 0.80, 1e-6);
    coil_layout_fit_check = layout_fits;
    dsg_layouttype placed = {};
    layout.layout = &placed;
    struct Case {
        double room_height, factor;
    } cases[] = {{2.7, 0.85}, {2.85, 0.925}, {3.0, 1.0}, {4.0, 1.0}, {2.5, 0.85}};
    for (const Case& c : cases) {
        ASSERT_EQ(prepare(COIL_COOLING, &rec, c.room_height), 0);
        EXPECT_NEAR(rec.geometry_factor, c.factor, 1e-6) << c.room_height;
    }
    coil_layout_fit_check = coil_layout_fit_default;
    // Passive beams have no heating data: the three cooling cases.
    expect_balanced("NUW", rec, 2.4, 3);
    // Above the regime's lower flow the heat grows by the regime.
    ASSERT_EQ(prepare(COIL_COOLING, &rec), 0);
    coil_calctype low = rec;
    low.regime_low = low.regime_high = 0.0;
    ASSERT_EQ(coil_solve(COIL_COOLING, 0, 0.03, 14.0, 0.0, 0.0, 2.4, &low), COIL_SOLVED);
    ASSERT_EQ(coil_solve(COIL_COOLING, 0, 0.1, 14.0, 0.0, 0.0, 2.4, &rec), COIL_SOLVED);
    EXPECT_NEAR(rec.water_heat, 1.1 * low.water_heat, 1e-3);
    EXPECT_NEAR(water_heat(rec), rec.water_heat, 1e-6);
}

TEST_F(CoilSample, MuqPanel)
{
    dsg_st.kind = DSG_KIND_PANEL;
    product("MUQ/S-600-2400", "S=S|W=600|L=2400");
    set_pair(&dsg_st.pairs, "W", "600");
    set_pair(&dsg_st.pairs, "L", "2400");
    coil_calctype rec;
    ASSERT_EQ(prepare(COIL_COOLING, &rec), 0);
    EXPECT_TRUE(rec.block.valid);
    EXPECT_EQ(rec.flags, COIL_PANEL | COIL_PANEL_ALTERNATIVE);
    expect_balanced("MUQ", rec, 2.4);
    // The panel's power: dT^1.12 x 10.5 x water factor x 1.0621 x A_eff
    // with A_eff = (600 - 50) x (2400 - 150) mm2.
    ASSERT_EQ(coil_solve(COIL_COOLING, 0, 0.03, 15.0, 0.0, 0.0, 2.4, &rec), COIL_SOLVED);
    const double dt = 25.0 - (rec.inlet + rec.outlet) / 2.0;
    const double kcw = double(0.05f) * log(0.03) + double(1.1753f);
    EXPECT_NEAR(rec.power, pow(dt, double(1.12f)) * 10.5 * kcw * 1.0621 * 0.55 * 2.25, 1e-6);
    // Without the parameters there is no area and no power.
    dsg_st.pairs.count = 0;
    coil_evaluate(COIL_COOLING, 0, &rec);
    EXPECT_EQ(rec.power, 0.0);
}
