// The induction ratio of the older nozzle-beam model by outer adjustment
// position and QEZ position.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>

#include "beams/nozzle_beam.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "readers/dsg_recset.h"
#include "tav_test_support.h"
#include "tavqtd_test_support.h"
#include "units/qa_units.h"

TEST(NozzleBeamInduction, QuadraticAndLinearLawsByQezHalves)
{
    nozzle_beam_datatype quad = {};
    quad.quadratic[0] = 0.001f;
    quad.quadratic[1] = 0.02f;
    quad.quadratic[2] = 3.0f;
    quad.k1 = 0.25f;
    quad.k2 = 0.5f;
    // The copy keeps the quadratic coefficients, so only the linear flag can make the function
    // take the other law: 0.1 * 10 + 2 = 3 instead of 3.3.
    nozzle_beam_datatype lin = quad;
    lin.linear = 1;
    lin.linear_law[0] = 0.1f;
    lin.linear_law[1] = 2.0f;
    struct Case {
        const nozzle_beam_datatype* data;
        double x, qez, law;
        int n;   // QEZ position in halves
    };
    const double q10 = 0.001 * 100 + 0.02 * 10 + 3.0;
    // The positions sit at the edges of the steps: 24 still counts as 0 halves, 25 as 1, and 74 as
    // 1 again.
    const Case cases[] = {
        {&quad, 10, 0, q10, 0},   {&quad, 10, 24, q10, 0}, {&quad, 10, 25, q10, 1},
        {&quad, 10, 100, q10, 2}, {&lin, 10, 50, 3.0, 1},  {&lin, 0, 74, 2.0, 1},
    };
    for (const Case& c : cases) {
        const double expected = c.law * ((3 - c.n) * 0.25 + 0.5);
        EXPECT_NEAR(nozzle_beam_induction(c.data, c.x, c.qez), expected, 1e-5) << c.x << " " << c.qez;
    }
}

namespace {

// NB1: the current form in both cases. NB2: too few entries of 3687, so the
// older 3685; cooling limits only. NB3: no coil data. NB4: cooling limits
// running backwards.
const char kNozzleBeams[] = R"([MEZ NB1-*]
3687 = {0.001, 0.02, 3.0, 0, 0.25},
       {0.5, 0, 0.02, 0.5, 0},
       {1.2, 0.1, 0, 0, 0}
3689 = {0, 0.01, 2.0, 0, 0.3},
       {0.4, 0, 0.03, 0.6, 0},
       {0, 0, 0, 0, 0}
3613 = {0.02, 0.15, 12.0, 18.0}
3629 = {0.01, 0.04, 30.0, 55.0, 0, 0}
[MEZ NB2-*]
3687 = {0.001, 0.02, 3.0, 0, 0.25},
       {0.5, 0, 0.02, 0.5, 0}
3685 = {0.1, 2.0}, {0.7, 0}, {1.5, 0.2}
3613 = {0.03, 0.12, 12.0, 18.0}
[MEZ NB3-*]
3613 = {0.02, 0.15, 12.0, 18.0}
[MEZ NB4-*]
3687 = {0.001, 0.02, 3.0, 0, 0.25},
       {0.5, 0, 0.02, 0.5, 0},
       {1.2, 0.1, 0, 0, 0}
3613 = {0.15, 0.02, 12.0, 18.0}
)";

// Each test reads its product through the global design state. The cache outlives a single test,
// so it is emptied on both sides; otherwise the read counts and data here would depend on which
// test ran before.
class NozzleBeamData : public qtdtest::TableTest<kNozzleBeams> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kNozzleBeams>::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = handle();
        dsg_st.kind = DSG_KIND_DIFFUSER_COIL;
        strcpy(dsg_st.tdclass, "MEZ");
        nozzle_beam_cache_clear();
    }
    void TearDown() override
    {
        nozzle_beam_cache_clear();
        dsg_state_release(&dsg_st);
    }
    // nozzle_beam_coil_data takes no product argument, so the code has to be in dsg_st before the
    // call.
    int read(const char* code, int16_t opcase, nozzle_beam_datatype* d)
    {
        strcpy(dsg_st.code, code);
        return nozzle_beam_coil_data(opcase, d);
    }
};

} // namespace

// Cooling (0) takes 3687 with the limits of 3613, heating (1) takes 3689 with those of 3629, and
// case 2 takes the cooling coefficients with the heating limits. For NB1 the fifth and sixth
// values, 0.25 and 0.5, become k1 and k2, and the eleventh and twelfth, 1.2 and 0.1, become a and
// b. NB2 has ten values in 3687, so 3685 supplies the linear law, k2, a and b, while k1, k and e
// stay 0.
TEST_F(NozzleBeamData, CurrentOlderAndMissingDataByCase)
{
    struct Case {
        const char* code;
        int16_t opcase;
        int result;
        int16_t linear;
        float law0, law1, k1, k2, k, e, a, b, mmin, mmax;
    };
    // Values of 3687 and 3689 are numbered across their entries of five.
    const Case cases[] = {
        {"NB1-1", 0, 3, 0, 0.001f, 0.02f, 0.25f, 0.5f, 0.02f, 0.5f, 1.2f, 0.1f, 0.02f, 0.15f},
        {"NB1-1", 1, 3, 0, 0.0f, 0.01f, 0.3f, 0.4f, 0.03f, 0.6f, 0.0f, 0.0f, 0.01f, 0.04f},
        {"NB1-1", 2, 3, 0, 0.001f, 0.02f, 0.25f, 0.5f, 0.02f, 0.5f, 1.2f, 0.1f, 0.01f, 0.04f},
        {"NB2-1", 0, 3, 1, 0.1f, 2.0f, 0.0f, 0.7f, 0.0f, 0.0f, 1.5f, 0.2f, 0.03f, 0.12f},
    };
    // Missing data of the case: no heating limits (changeover needs them
    // too), no coil data, limits running backwards, no product.
    const struct {
        const char* code;
        int16_t opcase;
    } missing[] = {{"NB2-1", 1}, {"NB2-1", 2}, {"NB3-1", 0}, {"NB4-1", 0}, {"NONE-1", 0}};
    for (const auto& c : missing) {
        nozzle_beam_datatype d;
        EXPECT_EQ(read(c.code, c.opcase, &d), -1) << c.code << " " << c.opcase;
    }
    for (const Case& c : cases) {
        nozzle_beam_datatype d;
        // An assertion, because d starts uninitialised and its fields mean nothing unless the read
        // succeeded.
        ASSERT_EQ(read(c.code, c.opcase, &d), c.result) << c.code << " " << c.opcase;
        EXPECT_EQ(d.linear, c.linear) << c.code;
        // The flag decides which array holds the law, so the two leading coefficients are taken
        // from the one in use.
        const float law0 = c.linear ? d.linear_law[0] : d.quadratic[0];
        const float law1 = c.linear ? d.linear_law[1] : d.quadratic[1];
        const float got[] = {law0, law1, d.k1, d.k2, d.k, d.e, d.a, d.b, d.massflow_min, d.massflow_max};
        const float want[] = {c.law0, c.law1, c.k1, c.k2, c.k, c.e, c.a, c.b, c.mmin, c.mmax};
        for (size_t i = 0; i < sizeof got / sizeof got[0]; ++i)
            EXPECT_FLOAT_EQ(got[i], want[i]) << c.code << " " << c.opcase << " value " << i;
    }
}

TEST_F(NozzleBeamData, OneCacheEntryReadsOnce)
{
    nozzle_beam_datatype d;
    ASSERT_EQ(read("NB1-1", 0, &d), 3);
    // The counter runs on across tests, so only its change since this point is compared, not its
    // value.
    const int32_t reads = dsg_recset_read_count();
    ASSERT_EQ(read("NB1-1", 0, &d), 3);
    EXPECT_EQ(dsg_recset_read_count(), reads);
    ASSERT_EQ(read("NB1-1", 1, &d), 3);   // another case reads again
    EXPECT_EQ(dsg_recset_read_count(), reads + 1);
}

namespace {

// The coil's heat at outlet t and flow m, computed here from the model's
// definition: conductance times air minus mean water (cooling) or mean
// water minus air (heating), times a m^b.
double modelPower(bool heating, double s, double air, double inlet, double t, double m, double a, double b)
{
    const double mean = (inlet + t) / 2.0;
    return (heating ? mean - air : air - mean) * s * a * pow(m, b);
}

} // namespace

// With the flag 1 the flow is an input and the outlet and power are solved for. In the first case
// a * m^b is about 0.889, so the balance 35.6 * (11 - dt/2) = 0.05 * 4187 * dt gives dt of about
// 1.72: an outlet near 15.7 and a power near 361.
TEST(NozzleBeamWater, MassFlowGivenBracketsAndBalances)
{
    nozzle_beam_datatype d = {};
    d.a = 1.2f;
    d.b = 0.1f;
    d.massflow_min = 0.01f;
    d.massflow_max = 0.15f;
    struct Case {
        int16_t opcase;
        double t_device, inlet, m;
    };
    const Case cases[] = {{0, 25.0, 14.0, 0.05}, {0, 26.0, 16.0, 0.02}, {1, 22.0, 45.0, 0.03}, {2, 22.0, 45.0, 0.1}};
    for (const Case& c : cases) {
        const bool heating = c.opcase != 0;
        double m = c.m, outlet = -1.0, p = -1.0;
        ASSERT_EQ(nozzle_beam_water(c.opcase, &d, 40.0, c.t_device, c.t_device, c.inlet, 1, &m, &outlet, &p), 0);
        EXPECT_DOUBLE_EQ(m, c.m);
        if (heating) {
            EXPECT_GE(outlet, c.t_device);
            EXPECT_LE(outlet, c.inlet);
        } else {
            EXPECT_GE(outlet, c.inlet);
            // At an outlet of 2 * t_device - inlet the mean water temperature equals the air and
            // no heat is left, so cooling can't pass it: 36 for a device at 25 and an inlet of 14.
            EXPECT_LE(outlet, 2.0 * c.t_device - c.inlet);
        }
        EXPECT_NEAR(p, modelPower(heating, 40.0, c.t_device, c.inlet, outlet, c.m, d.a, d.b), 1e-9);
        // The balance by brute force: the outlet whose implied flow meets m.
        double best = c.inlet, miss = 1e9;
        // k starts at 1 because at the inlet temperature itself the implied flow would divide by
        // zero. The 0.001 steps reach 20 degrees from the inlet.
        for (int k = 1; k <= 20000; ++k) {
            const double t = c.inlet + (heating ? -1.0 : 1.0) * k * 0.001;
            const double implied =
                modelPower(heating, 40.0, c.t_device, c.inlet, t, c.m, d.a, d.b) / (fabs(t - c.inlet) * 4187.0);
            if (fabs(implied - c.m) < miss) {
                miss = fabs(implied - c.m);
                best = t;
            }
        }
        EXPECT_NEAR(outlet, best, 0.1) << c.opcase << " " << c.inlet;
    }
}

// Heating with water no warmer than the device, or cooling with water warmer than it, is not an
// error: the call returns 0 with the outlet at the inlet and no power. Equal temperatures, as in
// the second case, count as the wrong side too. The outputs start at -1 to show that they are
// written.
TEST(NozzleBeamWater, DeviceOnTheWrongSideKeepsTheInlet)
{
    nozzle_beam_datatype d = {};
    struct Case {
        int16_t opcase;
        double t_device, inlet;
    };
    const Case cases[] = {{1, 22.0, 20.0}, {2, 22.0, 22.0}, {0, 14.0, 16.0}};
    for (const Case& c : cases) {
        double m = 0.05, outlet = -1.0, p = -1.0;
        ASSERT_EQ(nozzle_beam_water(c.opcase, &d, 40.0, c.t_device, c.t_device, c.inlet, 1, &m, &outlet, &p), 0);
        EXPECT_DOUBLE_EQ(outlet, c.inlet);
        EXPECT_DOUBLE_EQ(p, 0.0);
    }
}

// With the flag 0 the outlet is given and the flow is solved for. Without the law the mean water
// is 15.5, the power 40 * 9.5 = 380 and the flow 380 / (3 * 4187), about 0.030. With the law the
// factor 1.2 * m^0.1 depends on the flow itself, which settles near 0.025.
TEST(NozzleBeamWater, TemperaturesGivenFindTheFlowInTheRange)
{
    nozzle_beam_datatype d = {};
    d.massflow_min = 0.01f;
    d.massflow_max = 0.15f;
    // Without the water-flow law, and with a = 1.2, b = 0.1.
    for (double law : {0.0, 1.0}) {
        d.a = static_cast<float>(1.2 * law);
        d.b = static_cast<float>(0.1 * law);
        // Coefficients of zero stand for no law, so the expected power uses a factor of 1; a plain
        // a = 0 would wipe out all heat.
        const double a = law > 0.0 ? d.a : 1.0, b = law > 0.0 ? d.b : 0.0;
        double m = -1.0, outlet = 17.0, p = -1.0;
        ASSERT_EQ(nozzle_beam_water(0, &d, 40.0, 25.0, 25.0, 14.0, 0, &m, &outlet, &p), 0);
        EXPECT_DOUBLE_EQ(outlet, 17.0);
        EXPECT_GE(m, 0.01);
        EXPECT_LE(m, 0.15);
        const double power = modelPower(false, 40.0, 25.0, 14.0, 17.0, m, a, b);
        EXPECT_NEAR(p, power, 1e-6);
        EXPECT_NEAR(power / (3.0 * 4187.0), m, 0.0005) << law;
    }
    // No heat to carry (mean water 27 degC above the air): the middle of the range.
    double m = -1.0, outlet = 40.0, p = -1.0;
    ASSERT_EQ(nozzle_beam_water(0, &d, 40.0, 25.0, 25.0, 14.0, 0, &m, &outlet, &p), 0);
    // The middle of 0.01 and 0.15. The tolerance allows for the limits being stored as floats.
    EXPECT_NEAR(m, 0.08, 1e-7);
    EXPECT_EQ(p, 0.0);
}

// A given flow must be above zero, a given outlet must differ from the inlet, the numbers must be
// finite and the case must be 0, 1 or 2.
TEST(NozzleBeamWater, UnusableInputFails)
{
    nozzle_beam_datatype d = {};
    d.massflow_min = 0.01f;
    d.massflow_max = 0.15f;
    double m = 0.0, outlet = 17.0, p = 0.0;
    EXPECT_EQ(nozzle_beam_water(0, &d, 40.0, 25.0, 25.0, 14.0, 1, &m, &outlet, &p), -1);   // no flow
    // A usable flow from here on, so that the zero flow of the first call can't be what the next
    // call rejects.
    m = 0.05;
    outlet = 14.0;
    EXPECT_EQ(nozzle_beam_water(0, &d, 40.0, 25.0, 25.0, 14.0, 0, &m, &outlet, &p), -1);   // no rise
    EXPECT_EQ(nozzle_beam_water(0, &d, NAN, 25.0, 25.0, 14.0, 1, &m, &outlet, &p), -1);
    EXPECT_EQ(nozzle_beam_water(3, &d, 40.0, 25.0, 25.0, 14.0, 1, &m, &outlet, &p), -1);
}

TEST(NozzleBeamMessage, NozzleAirflowBelowItsLeast)
{
    dsg_state_init(&dsg_st);
    unit_set_system("NORDIC");
    char text[120] = "unchanged";
    struct Case {
        int16_t kind;
        int flag;
        float airflow;
        int result;
    };
    // 14.4 fails and 14.5 passes although the text says 15, so the limit acts as if on the airflow
    // rounded to whole l/s. A set flag or another kind skips the check and leaves the buffer
    // untouched.
    const Case cases[] = {{DSG_KIND_DIFFUSER_COIL, 0, 14.4f, -1}, {DSG_KIND_DIFFUSER_COIL, 0, 14.5f, 0},
                          {DSG_KIND_DIFFUSER_COIL, 1, 5.0f, 0},    {DSG_KIND_BEAM, 0, 5.0f, 0}};
    for (const Case& c : cases) {
        dsg_st.kind = c.kind;
        strcpy(text, "unchanged");
        EXPECT_EQ(beam_nozzle_min_airflow_msg(c.flag, c.airflow, text, sizeof text), c.result) << c.airflow;
        EXPECT_STREQ(text, c.result ? "Nozzle airflow must be at least 15 l/s" : "unchanged");
    }
    // In the user's unit: 15 l/s are 54 m3/h.
    unit_set_system("EURO");
    dsg_st.kind = DSG_KIND_DIFFUSER_COIL;
    EXPECT_EQ(beam_nozzle_min_airflow_msg(0, 3.0f, text, sizeof text), -1);
    // 15 * 3.6 = 54. A hex escape takes in every hex digit after it, so the character following
    // \xB3 must not be one; the slash ends it.
    EXPECT_STREQ(text, "Nozzle airflow must be at least 54 m\xB3/h");
    // The unit system is global; the Finnish text below expects l/s again.
    unit_set_system("NORDIC");
    // In the user's language.
    const std::wstring bin = tavtest::binPath();
    // The path is narrowed character by character, so it has to be plain ASCII.
    const std::string data = std::string(bin.begin(), bin.end()) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    qlg_set_language("SUOMI");
    EXPECT_EQ(beam_nozzle_min_airflow_msg(0, 3.0f, text, sizeof text), -1);
    qlg_release();
    EXPECT_STREQ(text, "Suutinilmavirran on oltava v\xE4hint\xE4\xE4n 15 l/s");
    dsg_state_release(&dsg_st);
}
