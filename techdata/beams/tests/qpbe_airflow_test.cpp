// Beam airflows through nozzles, AQ opening and boost path, their limits and
// the AQ position searches.
#include <math.h>
#include <stdio.h>

#include "beams/qpbe_airflow.h"
#include "beams/qpbe_zunt.h"
#include "beams_fixture.h"
#include "damper/qpca_damper.h"
#include "finder/qpca_finder.h"

namespace {

using BeamAirflow = BeamFixture;

// The fixture beam with nozzle coefficient 1/80 Pa per (l/s)², so 20 l/s take 400 / 80 = 5 Pa.
constexpr const char* kBea = "BEA/A-1200";

// K of the sample Zunt beam's nozzles and of its boost path.
const double kZuntNozzles = sqrt(1 / 0.444) * 2.1;
const double kZuntBoost = 1.2;

} // namespace

// The coefficients are pressure per airflow squared: ct for the whole beam, cn for the nozzles
// alone. With the opening shut or absent the two must agree.
TEST_F(BeamAirflow, CoefficientsOfNozzlesAndAqOpening)
{
    double ct = 0.0, cn = 0.0;
    // Position 0.04 is not exactly 0, yet it counts as closed: ct stays at 1/80 although the text
    // has AQ=Y.
    ASSERT_EQ(qpbe_get_airflow_coeffs(fixture(), kBea, "L=1200|C=1000|AQ=Y", 0.04f, &ct, &cn), 0);
    EXPECT_NEAR(cn, 1 / 80.0, 1e-9);
    EXPECT_DOUBLE_EQ(ct, cn);
    // Equal paths: a quarter of the coefficient.
    ASSERT_EQ(qpbe_get_airflow_coeffs(fixture(), kBea, "L=1200|C=1000|AQ=Y", 50.0f, &ct, &cn), 0);
    // With two equal paths each carries half the airflow, and half the airflow needs a quarter of
    // the pressure: 1/80 becomes 1/320.
    EXPECT_NEAR(ct, cn / 4, 1e-9);
    ASSERT_EQ(qpbe_get_airflow_coeffs(fixture(), kBea, "L=1200|C=1000|AQ=N", 50.0f, &ct, &cn), 0);
    EXPECT_DOUBLE_EQ(ct, cn);
    EXPECT_EQ(qpbe_get_airflow_coeffs(fixture(), "NONE/A-1", "L=1200|C=1000", 0.0f, &ct, &cn), -1);
}

// Runs the split both ways on each row: from the nozzle airflow up to the total, then from a total
// down to the nozzles. The opening's airflow must be the remainder in both directions.
TEST_F(BeamAirflow, SplitOfEqualPaths)
{
    struct Case {
        const char* partext;
        float pos;
        float total;  // of 20 l/s through the nozzles
        float nozzle; // of 40 l/s in all
    } cases[] = {
        {"L=1200|C=1000|AQ=Y", 50.0f, 40.0f, 20.0f},
        {"L=1200|C=1000|AQ=Y", 0.04f, 20.0f, 40.0f}, // closed: all through the nozzles
        {"L=1200|C=1000|AQ=N", 50.0f, 20.0f, 40.0f}, // no AQ opening
    };
    for (const Case& c : cases) {
        // aq starts at -1, so the 0 expected for a closed or missing opening has to be written by
        // the call.
        float total = 0.0f, aq = -1.0f;
        ASSERT_EQ(qpbe_get_aq_airflows(fixture(), kBea, c.partext, c.pos, 20.0f, &total, &aq), 0) << c.partext;
        EXPECT_NEAR(total, c.total, 1e-4) << c.partext;
        EXPECT_NEAR(aq, c.total - 20.0f, 1e-4) << c.partext;
        float nozzle = 0.0f;
        ASSERT_EQ(qpbe_get_devided_airflows(fixture(), kBea, c.partext, c.pos, 40.0f, &nozzle, &aq), 0);
        EXPECT_NEAR(nozzle, c.nozzle, 1e-4) << c.partext;
        EXPECT_NEAR(aq, 40.0f - c.nozzle, 1e-4) << c.partext;
    }
    float total = -1.0f, aq = -1.0f;
    // An unknown code fails, but the outputs are set before the coefficients are looked up: all 20
    // l/s through the nozzles and none through the opening.
    EXPECT_EQ(qpbe_get_aq_airflows(fixture(), "NONE/A-1", "L=1200|C=1000|AQ=Y", 50.0f, 20.0f, &total, &aq), -1);
    EXPECT_FLOAT_EQ(total, 20.0f); // the preset outputs stay
    EXPECT_FLOAT_EQ(aq, 0.0f);
}

TEST_F(BeamAirflow, PositionLimits)
{
    float min = -1.0f, max = -1.0f;
    EXPECT_EQ(qpbe_get_aqpos_limits(sample(), JEN_CODE, JEN_TEXT "|AQ=Y", &min, &max), 0);
    EXPECT_FLOAT_EQ(min, 5.0f);
    EXPECT_FLOAT_EQ(max, 100.0f);
    // The previous call left 5 in min. The 0 expected next shows that a failing call resets the
    // limits instead of keeping old ones.
    EXPECT_EQ(qpbe_get_aqpos_limits(sample(), JEN_CODE, JEN_TEXT "|AQ=N", &min, &max), -1);
    EXPECT_FLOAT_EQ(min, 0.0f);
    // The Zunt beam: AQ 5 .. 100 widened by the boost range 0 .. 100.
    EXPECT_EQ(qpbe_get_aqpos_limits(sample(), QIK_CODE, QIK_TEXT, &min, &max), 0);
    EXPECT_FLOAT_EQ(min, 0.0f);
    EXPECT_FLOAT_EQ(max, 100.0f);
    EXPECT_EQ(qpbe_get_boost_limits(sample(), QIK_CODE, QIK_TEXT, &min, &max), 0);
    EXPECT_FLOAT_EQ(min, 0.0f);
    // A beam without a boost path has no boost limits, which is reported as -1 rather than as an
    // empty range.
    EXPECT_EQ(qpbe_get_boost_limits(sample(), JEN_CODE, JEN_TEXT, &min, &max), -1);

    // The flag tells the two kinds of range apart: 0 for the Zunt beam with its range up to 100, 1
    // for the active beam, whose minimum is the 5 of its AQ range. The boost form QIK2 has no such
    // limits.
    int16_t flag = -1;
    EXPECT_EQ(qpbe_get_minpos_limits(sample(), QIK_CODE, QIK_TEXT, &flag, &min, &max), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_FLOAT_EQ(max, 100.0f);
    EXPECT_EQ(qpbe_get_minpos_limits(sample(), "QIK2/A-2400", QIK_TEXT, &flag, &min, &max), -1);
    EXPECT_EQ(qpbe_get_minpos_limits(sample(), JEN_CODE, JEN_TEXT, &flag, &min, &max), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_FLOAT_EQ(min, 5.0f);
}

// The limit depends on the diameter in the parameter text. A diameter without a limit (200) and an
// unknown code both come back as 0, so callers cannot tell these two apart by the result.
TEST_F(BeamAirflow, AirflowLimitOfTheAqOpening)
{
    struct Case {
        const char* partext;
        float limit;
    } cases[] = {{"S=A|D=125|L=2400", 80.0f}, {"S=A|D=100|L=2400", 50.0f}, {"S=A|D=200|L=2400", 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(qpbe_get_voj_qv_limit(sample(), JEN_CODE, c.partext, 20.0f), c.limit) << c.partext;
    EXPECT_FLOAT_EQ(qpbe_get_voj_qv_limit(sample(), "NONE/A-1", JEN_TEXT, 20.0f), 0.0f);
}

// A round trip: the total at position 37 is computed first, the search then has to find that
// position from the total, and the split at the found position has to give the 30 l/s back.
TEST_F(BeamAirflow, AqAdjustmentFindsThePosition)
{
    const char* text = JEN_TEXT "|AQ=Y";
    float total = 0.0f, aq = 0.0f;
    ASSERT_EQ(qpbe_get_aq_airflows(sample(), JEN_CODE, text, 37.0f, 30.0f, &total, &aq), 0);
    // The opening must carry a clear share here; with a total as near to 30 as the 30.05 used
    // further down, the search would end at position 0.
    ASSERT_GT(total, 30.5f);
    float pos = -1.0f, found = -1.0f;
    ASSERT_EQ(qpbe_get_aq_adjustment(sample(), JEN_CODE, text, total, 30.0f, &pos, &found), 0);
    float nozzle = 0.0f;
    ASSERT_EQ(qpbe_get_devided_airflows(sample(), JEN_CODE, text, pos, total, &nozzle, &aq), 0);
    EXPECT_NEAR(nozzle, 30.0f, 0.5f) << pos;
    EXPECT_NEAR(pos, 37.0f, 1.0f);
    // Rounding to tenths must leave the position unchanged: 37.0 stays 37.0, whereas 37.04 would
    // become floor(370.9) / 10 = 37.0 and fail.
    EXPECT_FLOAT_EQ(pos, floorf(pos * 10 + 0.5f) / 10); // one decimal
    // The reported AQ airflow belongs to the rounded position that is returned, hence the much
    // tighter tolerance than for the nozzle airflow.
    EXPECT_NEAR(found, total - nozzle, 1e-3);

    // The wanted total through the nozzles alone: position 0, AQ airflow untouched.
    found = -7.0f;
    ASSERT_EQ(qpbe_get_aq_adjustment(sample(), JEN_CODE, text, 30.05f, 30.0f, &pos, &found), 0);
    EXPECT_FLOAT_EQ(pos, 0.0f);
    EXPECT_FLOAT_EQ(found, -7.0f);
    // More than the open AQ opening carries.
    EXPECT_EQ(qpbe_get_aq_adjustment(sample(), JEN_CODE, text, 500.0f, 30.0f, &pos, &found), -1);
}

TEST_F(BeamAirflow, AqPositionByPressure)
{
    const char* text = JEN_TEXT "|AQ=Y";
    // Pressure of the beam at 40 l/s with the AQ opening at pos. The position goes into the text
    // with one decimal, so finer differences between positions are lost.
    auto pressure = [&](float pos) {
        qpca_flowdatatype fd;
        char partext[200];
        snprintf(partext, sizeof partext, "%s|$A=%0.1f", text, pos);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a lambda
        // returning a float does not allow.
        EXPECT_EQ(qpca_find_flowdata(sample(), "NEJ", JEN_CODE, nullptr, partext, "", 0, 0, &fd), 0);
        return qpca_dptot_damperpos(&fd, 40.0f, 0.0f);
    };
    const float target = pressure(60.0f);
    ASSERT_LT(target, pressure(20.0f)); // opening the AQ lowers the pressure
    float pos = -1.0f;
    ASSERT_EQ(qpbe_get_aq_by_qvdp(sample(), JEN_CODE, text, 40.0f, target, 0.0f, &pos), 0);
    // The pressures are compared instead of the positions, as it is the pressure that the search
    // has to meet.
    EXPECT_NEAR(pressure(pos), target, 1.5f) << pos;
    // Out of reach: the nozzles alone take about (40 / 3.38)² = 140 Pa at this airflow.
    EXPECT_EQ(qpbe_get_aq_by_qvdp(sample(), JEN_CODE, text, 40.0f, 5000.0f, 0.0f, &pos), -1);
}

TEST(ZuntConversions, BoostAndWukSettings)
{
    // With limits 0 .. 100, boost 40 becomes 50 + 40 / 2 = 70, and 70 goes back to 2 (70 - 50) =
    // 40. With a minimum of 10 both settings are the same number.
    EXPECT_FLOAT_EQ(qpbe_zunt_pelmo_boost_to_wuk_adj(0, 100, 40), 70.0f);
    EXPECT_FLOAT_EQ(qpbe_zunt_pelmo_wuk_to_boost_adj(0, 100, 70), 40.0f);
    EXPECT_FLOAT_EQ(qpbe_zunt_pelmo_boost_to_wuk_adj(10, 100, 40), 40.0f);
    EXPECT_FLOAT_EQ(qpbe_zunt_pelmo_wuk_to_boost_adj(10, 100, 70), 70.0f);
    // 100 lies above the maximum of 80 and still has to come back, so neither conversion may cut
    // its result to the limits.
    for (float x : {0.0f, 12.5f, 40.0f, 100.0f})
        EXPECT_FLOAT_EQ(qpbe_zunt_pelmo_wuk_to_boost_adj(0, 80, qpbe_zunt_pelmo_boost_to_wuk_adj(0, 80, x)), x);
    EXPECT_FLOAT_EQ(qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(0, 33), 0.0f);
    EXPECT_FLOAT_EQ(qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(1, 33), 50.0f);
    EXPECT_FLOAT_EQ(qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(2, 33), 33.0f);
    // The results fit 2 x value, or 2 (value - 50) when the last argument is true, held within the
    // limits: 30 gives 60 and 70 gives 40, while 160 is cut to 100 and -60 raised to 0.
    EXPECT_FLOAT_EQ(qpbe_boost_within_limits(30, 0, 100, false), 60.0f);
    EXPECT_FLOAT_EQ(qpbe_boost_within_limits(70, 0, 100, true), 40.0f);
    EXPECT_FLOAT_EQ(qpbe_boost_within_limits(80, 0, 100, false), 100.0f);
    EXPECT_FLOAT_EQ(qpbe_boost_within_limits(20, 0, 100, true), 0.0f);
}

TEST_F(BeamAirflow, ZuntAirflowsThroughNozzlesAndBoost)
{
    // Both paths see one chamber pressure: the boost path carries K2 / K1 of
    // the nozzle airflow.
    const double ratio = kZuntBoost / kZuntNozzles;
    float total = 0.0f, boost = 0.0f, nozzle = 0.0f;
    ASSERT_EQ(qpbe_get_zunt_airflows(sample(), QIK_CODE, QIK_TEXT, 30.0f, &total, &boost), 0);
    EXPECT_NEAR(total, 30 * (1 + ratio), 1e-2);
    EXPECT_NEAR(boost, 30 * ratio, 1e-2);
    // The calls are chained: the total of the first one is split here, and the boost airflow of
    // this split feeds the next call. Each must lead back to 30 l/s.
    ASSERT_EQ(qpbe_get_zunt_devided_airflows(sample(), QIK_CODE, QIK_TEXT, total, &nozzle, &boost), 0);
    EXPECT_NEAR(nozzle, 30.0, 1e-2);
    ASSERT_EQ(qpbe_get_zunt_airflows_by_boost(sample(), QIK_CODE, QIK_TEXT, boost, &nozzle, &total), 0);
    EXPECT_NEAR(nozzle, 30.0, 1e-2);
    EXPECT_EQ(qpbe_get_zunt_airflows(sample(), "QIK2/A-2400", QIK_TEXT, 30.0f, &total, &boost), -1);
    EXPECT_FLOAT_EQ(total, 30.0f);
}

TEST_F(BeamAirflow, ZuntBeamWithoutABoostPath)
{
    // A measured point far below the nozzles' pressure leaves the boost path
    // with no pressure: no boost path, so no airflow can be told from it.
    const char* text = QIK_TEXT "|$Q=1000|$P=0.5";
    float nozzle = -1.0f, total = -1.0f, boost = -1.0f;
    EXPECT_EQ(qpbe_get_zunt_airflows_by_boost(sample(), QIK_CODE, text, 10.0f, &nozzle, &total), -1);
    EXPECT_FLOAT_EQ(nozzle, 0.0f);
    EXPECT_FLOAT_EQ(total, 10.0f);
    // The other direction still succeeds, since the nozzles can carry the whole airflow without a
    // boost path.
    ASSERT_EQ(qpbe_get_zunt_airflows(sample(), QIK_CODE, text, 30.0f, &total, &boost), 0);
    EXPECT_FLOAT_EQ(total, 30.0f);
    EXPECT_FLOAT_EQ(boost, 0.0f);
}
