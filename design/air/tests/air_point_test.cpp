/*
 * Tests the operating point, damper curve and sound calculations on a small table of invented
 * products. A test either fetches a record with find and passes it in directly, or sets dsg_st and
 * loads it into the air_fdb buffers, which the routines without a record argument read. Many
 * checks are round trips: mode 0 turns an airflow into pressures, and modes 3, 4 and 7 must get
 * the damper position or the airflow back from them.
 */
#include "air/air_damper_curve.h"
#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"

#include "modal_ui_harness.h"
#include "acoustics/qpca_soundbands.h"
#include "finder/qpca_finder.h"
#include "damper/qpca_damper.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_dprange.h"
#include "tavqtd_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Each product is there for what it has or lacks. SND and SNE carry a 1651 row, the damper curve's
// reference point, which PLN does without. SNE alone has a second point set in 1656, and DMP alone
// has damper rows in 1652, for positions 10, 50 and 90.
constexpr char kAirPointTable[] = R"(
[MEZ SND-*]
1650 = {10, 200, 0, 20, 100, 5, 80}
1651 = {50, 20.0}
1653 = {30, 7.2, 40 42 44 46 44 40 36 30},
       {60, 28.8, 50 52 54 56 54 50 46 40}
[MEZ SNE-*]
1650 = {10, 160, 100, 20, 100, 5, 80}
1651 = {40, 30.0}
1653 = {30, 7.2, 30 46 40 50 38 44 30 20},
       {60, 28.8, 40 56 50 60 48 54 40 30}
1656 = {30, 7.2, 20 22 24 26 24 20 16 10},
       {60, 28.8, 30 32 34 36 34 30 26 20}
[MEZ DMP-*]
1650 = {20, 200, 0, 20, 200, 5, 10000}
1652 = {10, 30, 6000}, {50, 60, 4000}, {90, 100, 2000}
1653 = {30, 7.2, 40 42 44 46 44 40 36 30},
       {60, 28.8, 50 52 54 56 54 50 46 40}
[MEZ PLN-*]
1650 = {20, 200, 0, 20, 100, 5, 80}
1653 = {30, 7.2, 40 42 44 46 44 40 36 30},
       {60, 28.8, 50 52 54 56 54 50 46 40}
)";

class AirPoint : public qtdtest::TableTest<kAirPointTable> {
protected:
    void SetUp() override
    {
        // The base class comes first because handle() is passed on to dsg_st just below.
        qtdtest::TableTest<kAirPointTable>::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = handle();
        std::strcpy(dsg_st.tdclass, "MEZ");
        // The buffers outlive a test, so a record loaded by an earlier one could otherwise be
        // served for the same code.
        air_flowdata_invalidate();
    }
    void TearDown() override
    {
        air_flowdata_invalidate();
        dsg_state_release(&dsg_st);
    }
    // Returns void because GoogleTest's ASSERT macros can be used only in such functions.
    void find(const char* code, qpca_flowdatatype* out)
    {
        ASSERT_EQ(qpca_find_flowdata(handle(), "MEZ", code, "", "", "", 0, 0, out), 0) << code;
    }
};

} // namespace

TEST_F(AirPoint, DamperCurveAirflowFollowsThePowerLaw)
{
    qpca_flowdatatype fd;
    find("SND-1", &fd);
    const double n = fd.dpexponent;
    ASSERT_GT(n, 0.0);
    // The curve passes through the table's 50 l/s at 20 Pa, where the ratio is 1. With an exponent
    // of 2, a quarter of that pressure, 5 Pa, would give half the airflow, 25 l/s.
    for (float p : {5.0f, 20.0f, 45.0f}) {
        EXPECT_NEAR(air_damper_qv_by_dpst(&fd, p), 50.0 * std::pow(p / 20.0, 1.0 / n), 1e-3) << p;
        // The total pressure at the same reference point; the power law then holds for total
        // pressures as well.
        const double p1 = qpca_dpst_to_dptot(&fd, 50.0f, 20.0f);
        EXPECT_NEAR(air_damper_qv_by_dptot(&fd, p), 50.0 * std::pow(p / p1, 1.0 / n), 1e-3) << p;
    }
    EXPECT_EQ(air_damper_qv_by_dpst(&fd, 0.0f), 0.0f);
}

TEST_F(AirPoint, NoDamperCurveGivesZeroAndTheMessage)
{
    qpca_flowdatatype fd;
    find("PLN-1", &fd);
    // Has to exist before the call, so that the message box is answered with IDOK and its text
    // kept instead of waiting for a user.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(air_damper_qv_by_dpst(&fd, 20.0f), 0.0f);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Damper curve isn't supported with current calculation mode!");
}

TEST_F(AirPoint, TwoChambersSumTheirSpectra)
{
    dsg_st.twochamber = 1;
    std::strcpy(dsg_st.code, "SND-1");
    // The -1 leaves the second chamber out of this load, so the test can copy a record of its own
    // choice into air_fdb.second.
    ASSERT_EQ(air_flowdata_load(0, -1, 0, "", nullptr, nullptr, -999.0f, nullptr), 0);
    qpca_flowdatatype second;
    find("SNE-1", &second);
    std::memcpy(&air_fdb.second, &second, sizeof second);
    qpca_lwspectrumtype a, b, sum;
    float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
    ASSERT_EQ(air_sound_calc(45.0f, 18.0f, nullptr, nullptr, nullptr, &a), 0);
    ASSERT_EQ(air_sound_of(&second, 35.0f, 12.0f, nullptr, nullptr, nullptr, &b), 0);
    ASSERT_EQ(air_sound_calc_two(45.0f, 18.0f, 35.0f, 12.0f, &lpa, &nr, &nc, &sum), 0);
    for (int i = 0; i < QPCA_BANDS; ++i) {
        // Levels add as energies: two equal bands of 40 dB give about 43 dB, not 80.
        const double expected = 10.0 * std::log10(std::pow(10.0, a.lw[i] / 10.0) + std::pow(10.0, b.lw[i] / 10.0));
        // Keeps the comparison clear of a lower limit on band levels, which would make the plain
        // sum wrong.
        ASSERT_GT(expected, 3.0);
        EXPECT_NEAR(sum.lw[i], expected, 1e-3) << i;
        EXPECT_GE(sum.lw[i], a.lw[i]);
    }
    // The single-number ratings are taken from the summed spectrum, not by adding the ratings of
    // the two chambers.
    EXPECT_FLOAT_EQ(lpa, qpca_LpA(&sum));
    EXPECT_FLOAT_EQ(nr, qpca_NR(&sum));
    EXPECT_FLOAT_EQ(nc, qpca_NC(&sum));
}

TEST_F(AirPoint, SecondPointSet)
{
    std::strcpy(dsg_st.code, "SND-1");
    ASSERT_EQ(air_flowdata_load(0, -1, 0, "", nullptr, nullptr, -999.0f, nullptr), 0);
    qpca_lwspectrumtype lw;
    float lpa = 0.0f;
    // SND-1 has no second point set, so this fails even though its first set is loaded.
    EXPECT_EQ(air_sound_second_set(45.0f, 18.0f, &lpa, nullptr, nullptr, &lw), -1);
    std::strcpy(dsg_st.code, "SNE-1");
    ASSERT_EQ(air_flowdata_load(0, -1, 0, "", nullptr, nullptr, -999.0f, nullptr), 0);
    qpca_lwspectrumtype first, second;
    ASSERT_EQ(air_sound_calc(45.0f, 18.0f, nullptr, nullptr, nullptr, &first), 0);
    ASSERT_EQ(air_sound_second_set(45.0f, 18.0f, &lpa, nullptr, nullptr, &second), 0);
    // The second set lies 10 to 24 dB under the first in every band.
    for (int i = 0; i < QPCA_BANDS; ++i)
        EXPECT_LT(second.lw[i], first.lw[i] - 5.0f) << i;
    EXPECT_FLOAT_EQ(lpa, qpca_LpA(&second));
    // The buffers keep their own first point set.
    qpca_lwspectrumtype again;
    ASSERT_EQ(air_sound_calc(45.0f, 18.0f, nullptr, nullptr, nullptr, &again), 0);
    // Compared byte for byte: a calculation on the second set must leave no trace in the first.
    EXPECT_EQ(std::memcmp(&again, &first, sizeof again), 0);
}

TEST_F(AirPoint, SoundWithoutFlowDataFails)
{
    qpca_lwspectrumtype lw;
    qpca_flowdatatype empty;
    // A zeroed record has no points and must be refused just like a null one.
    std::memset(&empty, 0, sizeof empty);
    EXPECT_EQ(air_sound_of(&empty, 45.0f, 18.0f, nullptr, nullptr, nullptr, &lw), -1);
    EXPECT_EQ(air_sound_of(nullptr, 45.0f, 18.0f, nullptr, nullptr, nullptr, &lw), -1);
}

namespace {

// Which fields are input and which are output depends on the mode. A position or setting of -999
// means that none is given.
struct AirPointValues {
    float qv = 0.0f, aqpos = -999.0f, setting = -999.0f, dp = 0.0f, dpst = 0.0f, dpm = 0.0f;
};

int airPointCore(const qpca_flowdatatype& fd, int16_t mode, AirPointValues& v, bool with_dpst = true)
{
    return air_point_core("DMP-1", &fd, mode, 0, 0, &v.qv, &v.aqpos, &v.setting, -999.0f, &v.dp,
                          with_dpst ? &v.dpst : nullptr, nullptr);
}

} // namespace

TEST_F(AirPoint, ModeZeroTakesTheMinimumCurveOrTheDamperPressure)
{
    qpca_flowdatatype fd;
    find("DMP-1", &fd);
    AirPointValues v;
    v.qv = 50.0f;
    ASSERT_EQ(airPointCore(fd, 0, v), 0);
    EXPECT_FLOAT_EQ(v.dp, qpca_dptotmin(&fd, 50.0f));
    EXPECT_FLOAT_EQ(v.dpst, qpca_dptot_to_dpst(&fd, 50.0f, v.dp));
    // With a damper setting the pressure comes from the damper table and no longer from the
    // minimum curve, which it must exceed.
    v.setting = 50.0f;
    ASSERT_EQ(airPointCore(fd, 0, v), 0);
    EXPECT_FLOAT_EQ(v.dp, qpca_dptot_damperpos(&fd, 50.0f, 50.0f));
    EXPECT_GT(v.dp, qpca_dptotmin(&fd, 50.0f));
}

TEST_F(AirPoint, PressureModesGiveTheAirflowBack)
{
    qpca_flowdatatype fd;
    find("DMP-1", &fd);
    for (float setting : {-999.0f, 50.0f}) {
        for (float qv : {50.0f, 80.0f, 120.0f}) {
            AirPointValues v;
            v.qv = qv;
            v.setting = setting;
            ASSERT_EQ(airPointCore(fd, 0, v), 0);
            // Copies the pressures and the setting but clears the airflow, so that a leftover
            // input cannot pass as the result.
            AirPointValues by_dp = v;
            by_dp.qv = 0.0f;
            ASSERT_EQ(airPointCore(fd, 4, by_dp), 0);
            EXPECT_NEAR(by_dp.qv, qv, 0.01) << setting;
            AirPointValues by_dpst = v;
            by_dpst.qv = 0.0f;
            // Cleared as well, because mode 7 has to work out the total pressure along with the
            // airflow.
            by_dpst.dp = 0.0f;
            ASSERT_EQ(airPointCore(fd, 7, by_dpst), 0);
            EXPECT_NEAR(by_dpst.qv, qv, 0.01) << setting;
            EXPECT_NEAR(by_dpst.dp, v.dp, 0.1);
        }
    }
}

TEST_F(AirPoint, ModeThreeClampsTheDamperPosition)
{
    qpca_flowdatatype fd;
    find("DMP-1", &fd);
    // Position 10 gives 24,000 Pa at 60 l/s; within the damper search's
    // margin above it the position extrapolates below the table.
    float raw = 0.0f;
    // The table gives 6000 Pa at 30 l/s for position 10, so twice the airflow gives four times the
    // pressure, 24,000 Pa. The raw position must fall below 10 here, or the clamp would have
    // nothing to do.
    ASSERT_EQ(qpca_damper_pos_ptot(&fd, 60.0f, 24150.0f, &raw), 0);
    ASSERT_LT(raw, 10.0f);
    AirPointValues v;
    v.qv = 60.0f;
    v.dp = 24150.0f;
    v.setting = 50.0f;
    ASSERT_EQ(airPointCore(fd, 3, v), 0);
    EXPECT_EQ(v.setting, 10.0f);
    // The table's own row for position 50 at 60 l/s. Starting from 20 shows that the setting is
    // replaced.
    v.dp = 4000.0f;
    v.setting = 20.0f;
    ASSERT_EQ(airPointCore(fd, 3, v), 0);
    EXPECT_NEAR(v.setting, 50.0f, 0.5f);
    // Far outside the table the search fails and so does the point.
    v.dp = 90000.0f;
    EXPECT_EQ(airPointCore(fd, 3, v), -1);
}

TEST_F(AirPoint, StaticModesWithoutAStaticPressureChangeNothing)
{
    qpca_flowdatatype fd;
    find("DMP-1", &fd);
    for (int16_t mode : {7, 8}) {
        AirPointValues v;
        v.qv = 42.0f;
        v.dp = 17.0f;
        // A null static pressure counts as nothing to do, not as an error: the result is 0 and the
        // values stay.
        EXPECT_EQ(airPointCore(fd, mode, v, false), 0);
        EXPECT_EQ(v.qv, 42.0f);
        EXPECT_EQ(v.dp, 17.0f);
    }
    AirPointValues v;
    v.dpst = 20.0f;
    // With a static pressure given, mode 8 fails for a product outside the series beams.
    EXPECT_EQ(airPointCore(fd, 8, v), -1);
}

TEST_F(AirPoint, OperatingPointOnTheBuffers)
{
    std::strcpy(dsg_st.code, "DMP-1");
    ASSERT_EQ(air_flowdata_load(0, -1, 0, "", nullptr, nullptr, -999.0f, nullptr), 0);
    AirPointValues v;
    v.qv = 50.0f;
    ASSERT_EQ(air_point_calc(&v.qv, &v.aqpos, &v.setting, &v.dp, &v.dpst, nullptr), 0);
    EXPECT_FLOAT_EQ(v.dp, qpca_dptotmin(&air_fdb.first, 50.0f));
    // A product without an adjustable opening has no AQ positions to search.
    int iterations = -1;
    EXPECT_EQ(air_aq_opening_search("DMP-1", 0, 0, &v.qv, 20.0f, -999.0f, &v.aqpos, -999.0f, &v.dp, &iterations),
              -1);
    EXPECT_EQ(iterations, 0);
}

TEST_F(AirPoint, SeriesRoutinesFailOutsideTheSeries)
{
    std::strcpy(dsg_st.code, "DMP-1");
    ASSERT_EQ(air_flowdata_load(0, -1, 0, "", nullptr, nullptr, -999.0f, nullptr), 0);
    // The sevens are markers: the failing routines below must leave their outputs as they were.
    float dp = 7.0f, dpst = 7.0f, qt = 40.0f, qn = 0.0f, qb = 0.0f;
    EXPECT_EQ(air_zunt_dpstmin(40.0f, &dpst), -1);
    EXPECT_EQ(air_zunt_dptotmin(40.0f, &dp), -1);
    EXPECT_EQ(air_zunt_dpstmin_by_boost(10.0f, &dpst), -1);
    EXPECT_EQ(air_zunt_divided_airflows(&qt, &dp, &dpst, &qn, &qb), -1);
    EXPECT_EQ(dp, 7.0f);
    EXPECT_EQ(dpst, 7.0f);
    // Without a k factor there is no measuring pressure; all three start at 0.
    float a = 1.0f, b = 1.0f, c = 1.0f;
    EXPECT_EQ(air_dpm_three(20.0f, 30.0f, 40.0f, &a, &b, &c), -1);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
}
