// k factors of products and plenum boxes, and the chamber-pressure test.
#include <gtest/gtest.h>

#include <math.h>

#include "kfactor/qpca_kfactor.h"
#include "tavqtd_test_support.h"

namespace {

constexpr char kTable[] = R"(
[MEZ KF-*]
1650 = {10, 200, 0, 10, 100, 5, 80}
1301 = 10.0
[MEZ KA-*]
3619 = {10, 2.0}, {40, 4.0}, {100, 5.0}
[MEZ KD-*]
3619 = {100, 5.0}, {40, 4.0}, {10, 2.0}
[MEZ KZ-*]
3619 = {10, 0.0}, {40, 4.0}
[MEZ KN-*]
1111 = 1
[WOM PLB-*]
1301 = 20.0
[NEJ BEA/*]
3625 = {0.0125, 0, 0}
[NEJ BEK/*]
3625 = {0.0125, 0, 0}
1301 = 2.0
[NEJ PAN/*]
1301 = 6.71
)";

// k of a {airflow, k} pair at x: linear in airflow, logarithmic in k.
double linlog(double x0, double k0, double x1, double k1, double x)
{
    return k0 * pow(k1 / k0, (x - x0) / (x1 - x0));
}

class KFactor : public qtdtest::TableTest<kTable> {};

} // namespace

TEST_F(KFactor, SingleFactorGivesPressureAndAirflow)
{
    float dp = 0.0f, qv = 0.0f;
    ASSERT_EQ(qpca_dp_m(db_->handle(), "MEZ", "KF-1", "", nullptr, 100.0f, 100.0f, &dp), 0);
    EXPECT_FLOAT_EQ(dp, 100.0f);
    ASSERT_EQ(qpca_qv_by_dp_m(db_->handle(), "MEZ", "KF-1", "", nullptr, 16.0f, 0.0f, &qv), 0);
    EXPECT_FLOAT_EQ(qv, 40.0f);
    // On a plenum box the box's own factor counts.
    ASSERT_EQ(qpca_dp_m(db_->handle(), "MEZ", "KF-1", "", "PLB-1", 100.0f, 100.0f, &dp), 0);
    EXPECT_FLOAT_EQ(dp, 25.0f);
}

TEST_F(KFactor, TablesAscendingOrDescending)
{
    struct Case {
        float lookup;
        double k;
    } cases[] = {
        {25.0f, linlog(10, 2.0, 40, 4.0, 25.0)},
        {70.0f, linlog(40, 4.0, 100, 5.0, 70.0)},
        {40.0f, 4.0},
        {5.0f, 2.0},   // below the first airflow: the first k
        {500.0f, 5.0}, // beyond the last airflow: the last k
    };
    for (const char* code : {"KA-1", "KD-1"}) {
        for (const Case& c : cases) {
            float qv = 0.0f;
            ASSERT_EQ(qpca_qv_by_dp_m(db_->handle(), "MEZ", code, "", nullptr, 1.0f, c.lookup, &qv), 0) << code;
            EXPECT_NEAR(qv, c.k, 1e-4) << code << " at " << c.lookup;
        }
    }
}

TEST_F(KFactor, MissingOrZeroFactors)
{
    float out = -5.0f;
    EXPECT_EQ(qpca_dp_m(db_->handle(), "MEZ", "KN-1", "", nullptr, 10.0f, 10.0f, &out), -1);
    EXPECT_EQ(qpca_dp_m(db_->handle(), "MEZ", "XX-1", "", nullptr, 10.0f, 10.0f, &out), -1);
    // A k of 0 at the segment's end gives no pressure rather than a division by zero.
    EXPECT_EQ(qpca_dp_m(db_->handle(), "MEZ", "KZ-1", "", nullptr, 10.0f, 20.0f, &out), -1);
    EXPECT_FLOAT_EQ(out, -5.0f);
    ASSERT_EQ(qpca_qv_by_dp_m(db_->handle(), "MEZ", "KZ-1", "", nullptr, 100.0f, 20.0f, &out), 0);
    EXPECT_FLOAT_EQ(out, 0.0f);
}

TEST_F(KFactor, BeamsUseTheirNozzles)
{
    // a = 1/80 per metre: K = sqrt(80) x 1.0 m of active length.
    float dp = 0.0f;
    ASSERT_EQ(qpca_dp_m(db_->handle(), "NEJ", "BEA/A-1200", "L=1200|C=1000", nullptr, 20.0f, 0.0f, &dp), 0);
    EXPECT_NEAR(dp, 5.0, 1e-4);
    EXPECT_EQ(qpca_dp_m(db_->handle(), "NEJ", "BEB/A-1200", "L=1200|C=1000", nullptr, 20.0f, 0.0f, &dp), -1);
    // A beam's nozzles count before a k factor of its record.
    ASSERT_EQ(qpca_dp_m(db_->handle(), "NEJ", "BEK/A-1200", "L=1200|C=1000", nullptr, 20.0f, 0.0f, &dp), 0);
    EXPECT_NEAR(dp, 5.0, 1e-4);
}

// In the beams' class only the nozzle coefficient gives k: a product there
// without one has no k, even with a k factor in its record.
TEST_F(KFactor, BeamClassWithoutNozzlesHasNoFactor)
{
    float dp = -5.0f, qv = -5.0f;
    EXPECT_EQ(qpca_dp_m(db_->handle(), "NEJ", "PAN/S-600-2400", "W=600|L=2400", nullptr, 30.0f, 30.0f, &dp), -1);
    EXPECT_EQ(qpca_qv_by_dp_m(db_->handle(), "NEJ", "PAN/S-600-2400", "W=600|L=2400", nullptr, 4.0f, 0.0f, &qv),
              -1);
    EXPECT_FLOAT_EQ(dp, -5.0f);
    EXPECT_FLOAT_EQ(qv, -5.0f);
}

TEST(KFactorSample, ChamberPressure)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    struct Case {
        const char* code;
        const char* partext;
        int16_t expected;
    } cases[] = {
        {"JEN/A-125-2400", "S=A|D=125|L=2400", 1},
        {"JEN/A-125-40", "S=A|D=125|L=40", 0},
        {"QIK/A-2400", "S=A|P=A|L=2400|D=1200", 1},
        {"JOK-2400", "$B=5", 1},
        {"XYZ/A-1", "L=2400", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qpca_has_chamber_pressure(db.handle(), c.code, c.partext), c.expected) << c.code;
}

// The sample panels with air: their nozzle factor a is per metre of active
// length, and a panel code has no length of its own there (no C, no fixed
// allowance), so La is the parsing's 1000 mm at any panel length and
// K = sqrt(1/a). The supply panel's 20 Pa at 30 l/s is K = 6.71, the
// exhaust panel's 24 Pa there K = 6.12: (30 / 6.12)^2 = 24.03.
TEST(KFactorSample, PanelsWithAir)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    struct Case {
        const char* code;
        const char* partext;
        double k;
    } cases[] = {
        {"MUQ/S-600-2400", "W=600|L=2400|TY=AC", 6.71},
        {"MUQ/S-600-1200", "W=600|L=1200|TY=AC", 6.71},
        {"MUQ/E-600-2400", "W=600|L=2400|TY=AC", 6.12},
    };
    for (const Case& c : cases) {
        float dp = 0.0f, qv = 0.0f;
        ASSERT_EQ(qpca_dp_m(db.handle(), "NEJ", c.code, c.partext, nullptr, 30.0f, 30.0f, &dp), 0) << c.code;
        EXPECT_NEAR(dp, 30.0 * 30.0 / (c.k * c.k), 1e-3) << c.code;
        ASSERT_EQ(qpca_qv_by_dp_m(db.handle(), "NEJ", c.code, c.partext, nullptr, 4.0f, 0.0f, &qv), 0) << c.code;
        EXPECT_NEAR(qv, 2.0 * c.k, 1e-4) << c.code;
    }
}
