// Duct areas, dynamic pressure and the static-total conversion.
#include <gtest/gtest.h>

#include <cmath>

#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_flowkind.h"
#include "tavqtd_flowdata_builder.h"

using qtdtest::flowData;

namespace {

// Checks the areas, the dynamic pressure and the conversions against figures worked out by hand.
// Most conversions use one supply record with 15 Pa dynamic pressure at 100 l/s, so static 5 Pa
// and total 20 Pa belong together. Copies of it with another direction, class, duct flag or duct
// type show what each of these fields changes.
constexpr double kAirDensity = 1.2; // kg/m3

// A supply record of a converting class whose connection has a dynamic
// pressure of 15 Pa at 100 l/s (5 m/s through 0.02 m2).
qpca_flowdatatype supplyRecord()
{
    qpca_flowdatatype fd = flowData(10, "NEJ");
    fd.connarea = 0.02f;
    return fd;
}

} // namespace

TEST(PressureConversion, DuctAreas)
{
    EXPECT_NEAR(qpca_ductarea_m2(100, 0), 0.007854f, 1e-7f);
    EXPECT_NEAR(qpca_ductarea_m2(100, 200), 0.02f, 1e-9f);
    // A second dimension below 1 means a round duct, so -1 acts like 0.
    EXPECT_NEAR(qpca_ductarea_m2(315, -1), 0.785398163397 * 0.315 * 0.315, 1e-7);
}

TEST(PressureConversion, DynamicPressureIsHalfRhoVSquared)
{
    const float areas[] = {0.007854f, 0.02f, 0.125f};
    for (const float area : areas) {
        // The airflow grows by a factor, which covers low and high values in few steps.
        for (float qv = 5.0f; qv < 2000.0f; qv *= 1.7f) {
            const double v = qv / 1000.0 / area;
            // The tolerance grows with v squared, as the rounding error of a float grows with the
            // result.
            EXPECT_NEAR(qpca_pdyn(qv, area, 0), 0.5 * kAirDensity * v * v, 1e-5 * v * v) << qv << " l/s, " << area;
        }
    }
    EXPECT_NEAR(qpca_pdyn(100, 0.02f, 0), 15.0f, 1e-4f);
    // Without a duct the flag makes the airflow itself the velocity term.
    EXPECT_NEAR(qpca_pdyn(3, 0, 1), 5.4f, 1e-5f);
    // With the flag clear, an area of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(qpca_pdyn(3, 0, 0), 0.0f);
    EXPECT_EQ(qpca_pdyn(3, 1e-9f, 0), 0.0f);
}

TEST(PressureConversion, SignByClassAndDirection)
{
    struct Case {
        const char* classid;
        uint8_t direction;
        int sign;
    };
    // NE and NEJX show that only the whole class matches NEJ. ZZZ converts when the direction is
    // 1, because exhaust does not depend on the list of converting classes.
    const Case cases[] = {
        {"MEZ", 0, 1}, {"NEJ", 0, 1}, {"QIW", 0, 1}, {"NEK", 0, 1}, {"QUX", 0, 1}, {"WOM", 0, 1}, {"WUN", 0, 1},
        {"QUN", 0, 0}, {"NE", 0, 0},  {"NEJX", 0, 0}, {"ZZZ", 1, -1}, {"NEJ", 1, -1},
        {"JIZ", 1, 0}, {"JIZ", 0, 0}, // a hood's pressure is one figure
    };
    for (const Case& c : cases) {
        qpca_flowdatatype fd = flowData(10, c.classid);
        fd.direction = c.direction;
        EXPECT_EQ(qpca_flowdata_dpsign(&fd), c.sign) << c.classid << ", direction " << int(c.direction);
    }
}

TEST(PressureConversion, StaticAndTotal)
{
    const qpca_flowdatatype supply = supplyRecord();
    EXPECT_NEAR(qpca_dpst_to_dptot(&supply, 100, 5), 20.0f, 1e-4f);
    EXPECT_NEAR(qpca_dptot_to_dpst(&supply, 100, 20), 5.0f, 1e-4f);
    // Never below 0.01 Pa.
    EXPECT_EQ(qpca_dptot_to_dpst(&supply, 100, 10), 0.01f);

    qpca_flowdatatype exhaust = supplyRecord();
    exhaust.direction = 1;
    // For exhaust the dynamic pressure is taken off on the way to total: 30 - 15 = 15.
    EXPECT_NEAR(qpca_dpst_to_dptot(&exhaust, 100, 30), 15.0f, 1e-4f);
    EXPECT_NEAR(qpca_dptot_to_dpst(&exhaust, 100, 15), 30.0f, 1e-4f);

    qpca_flowdatatype plain = supplyRecord();
    std::strcpy(plain.classid, "ABC");
    EXPECT_EQ(qpca_dpst_to_dptot(&plain, 100, 5), 5.0f);
    // The floor of 0.01 belongs to the conversion; a record that does not convert hands back even
    // -5 unchanged.
    EXPECT_EQ(qpca_dptot_to_dpst(&plain, 100, -5), -5.0f);

    // Without a duct the no-duct flag of the record decides.
    qpca_flowdatatype noduct = supplyRecord();
    noduct.noduct = 1;
    noduct.connarea = 0;
    // The airflow counts as the velocity: 1 + 0.6 x 3 x 3 = 6.4.
    EXPECT_NEAR(qpca_dpst_to_dptot(&noduct, 3, 1), 6.4f, 1e-5f);
}

TEST(PressureConversion, OwnKindFollowsTheDuctType)
{
    qpca_flowdatatype fd = supplyRecord();
    EXPECT_FALSE(qpca_flowdata_total(&fd));
    EXPECT_NEAR(qpca_dpown_to_dptot(&fd, 100, 5), 20.0f, 1e-4f);
    EXPECT_NEAR(qpca_dpst_to_dpown(&fd, 100, 5), 5.0f, 1e-4f);
    // Any type above 99 makes the record's own pressures total, so the same calls now convert
    // where they did not before, and the other way round.
    fd.duct.type = 110;
    EXPECT_TRUE(qpca_flowdata_total(&fd));
    EXPECT_NEAR(qpca_dpown_to_dptot(&fd, 100, 5), 5.0f, 1e-4f);
    EXPECT_NEAR(qpca_dpst_to_dpown(&fd, 100, 5), 20.0f, 1e-4f);
    EXPECT_NEAR(qpca_dptot_to_dpown(&fd, 100, 20), 20.0f, 1e-4f);
}
