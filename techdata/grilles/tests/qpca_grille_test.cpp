// Formula grilles and the built-in silencer of diffusers.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>

#include "finder/qpca_finder.h"
#include "grilles/qpca_grille.h"
#include "pressure/qpca_dprange.h"
#include "tavqtd_test_support.h"

namespace {

// The sample grille's formulas under a code without "VEQ", and a free-area
// grille of kind 1.
const char* const kTable = R"(
[WUN GRL-*]
3658 = {20, 20, 20, 2, 20, 0, ""}
3640 = {1.43, 1.8}
3641 = {1.43, 2.0}
3642 = {2, 26, 4.34, 23.3, 0, 6, 4, 2, 0, -2, -6, -12, -19}
3643 = {2, 26, 4.34, 20.3, 0, 6, 4, 2, 0, -2, -6, -12, -19}
[QUX FRE-*]
1650 = {10, 400, 200, 20, 200, 5, 100}
1651 = {100, 20.0}
3658 = {20, 20, 0, 2, 20, 0, ""}
)";

// Pressure and sound power of the sample grille's supply formulas, kind 2.
double pressure(double qv, double area)
{
    const double v = 1.43 * qv / 1000.0 / area;
    return 1.8 * v * v;
}

} // namespace

TEST(GrilleArea, KindsOfFreeArea)
{
    qpca_grillegeometrytype g = {20, 20, 0, 2, 20, 0, {}};
    EXPECT_NEAR(qpca_grille_area(2, &g, 620, 220), 0.12, 1e-9);
    // Kind 1, blades along the length: floor(200 / 20) = 10 blades of 2 x 600 mm.
    EXPECT_NEAR(qpca_grille_area(1, &g, 620, 220), (600.0 * 200 - 10 * 600 * 2) / 1e6, 1e-9);
    g.blades = 1; // along the height: 30 blades of 2 x 200 mm
    EXPECT_NEAR(qpca_grille_area(1, &g, 620, 220), (600.0 * 200 - 30 * 200 * 2) / 1e6, 1e-9);
    EXPECT_EQ(qpca_grille_area(3, &g, 620, 220), 0.0);
}

TEST(GrilleSample, FlowDataFromTheFormulas)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    qpca_flowdatatype fd, exhaust, total;
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "WUN", "VEQ-400-150", nullptr, "L=400|H=150", "", 0, 1, &fd), 0);
    const double area = 380.0 * 130.0 / 1e6;
    EXPECT_STREQ(fd.classid, "MEZ");
    EXPECT_EQ(+fd.direction, 0);
    EXPECT_EQ(+fd.conntype, 10);
    EXPECT_EQ(+fd.duct.size1, 400);
    EXPECT_EQ(+fd.duct.size2, 150);
    EXPECT_FLOAT_EQ(+fd.duct.dpmin, 1.0f);
    EXPECT_FLOAT_EQ(+fd.duct.dpmax, 100.0f);
    ASSERT_EQ(+fd.npoints, 2);
    ASSERT_EQ(+fd.nadjpoint, 1);
    EXPECT_FLOAT_EQ(+fd.points[1].qv, 2 * fd.points[0].qv);
    EXPECT_NEAR(+fd.points[0].dp, pressure(fd.points[0].qv, area), 1e-3);
    EXPECT_NEAR(+fd.adjpoint[1], pressure(fd.adjpoint[0], area), 1e-3);
    // 100 l/s give 15 Pa.
    EXPECT_NEAR(pressure(100, area), 15.1, 0.1);
    for (int b = 0; b < 8; ++b) {
        EXPECT_GE(+fd.points[0].lw[b], 1.0f);
        EXPECT_GT(+fd.points[1].lw[b], +fd.points[0].lw[b]);
    }
    // Exhaust reads the exhaust formulas as class QUN; total pressures add
    // the dynamic pressure in the duct.
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "WUN", "VEQ-400-150", nullptr, "L=400|H=150", "", 0, 2, &exhaust), 0);
    EXPECT_STREQ(exhaust.classid, "QUN");
    EXPECT_EQ(+exhaust.direction, 1);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "WUN", "VEQ-400-150", nullptr, "L=400|H=150", "", 1, 1, &total), 0);
    EXPECT_EQ(+total.duct.type, 110);
    EXPECT_GT(+total.adjpoint[1], +fd.adjpoint[1]);
    // Without a length, or with a height that is not a number, no data.
    EXPECT_EQ(qpca_find_flowdata(db.handle(), "WUN", "VEQ-400-150", nullptr, "H=150", "", 0, 1, &fd), -1);
    EXPECT_EQ(qpca_find_flowdata(db.handle(), "WUN", "VEQ-400-150", nullptr, "L=400|H=x", "", 0, 1, &fd), -1);
}

TEST(GrilleFixture, PressureMinOfTheVeqRange)
{
    qtdtest::Database db(kTable);
    ASSERT_TRUE(db.ok()) << db.message();
    qtdtest::Database sample;
    qpca_flowdatatype veq, other;
    ASSERT_EQ(qpca_find_flowdata(sample.handle(), "WUN", "VEQ-400-150", nullptr, "L=400|H=150", "", 0, 1, &veq), 0);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "WUN", "GRL-400-150", nullptr, "L=400|H=150", "", 0, 1, &other), 0);
    EXPECT_FLOAT_EQ(+other.duct.dpmin, 5.0f);
    EXPECT_LT(+veq.duct.qvmin, +other.duct.qvmin);
    EXPECT_FLOAT_EQ(+veq.duct.qvmax, +other.duct.qvmax);

    // The free area of class QUX is its connection area.
    qpca_flowdatatype qux;
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "QUX", "FRE-1", nullptr, "W=620|H=220", "", 0, 0, &qux), 0);
    EXPECT_NEAR(+qux.connarea, (600.0 * 200 - 10 * 600 * 2) / 1e6, 1e-6);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "QUX", "FRE-1", nullptr, "W=620", "", 0, 0, &qux), 0);
    EXPECT_FLOAT_EQ(+qux.connarea, 0.0f);
}

TEST(SilencerOption, ChosenSilencerMergedIntoTheDamper)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    qpca_flowdatatype plain, with, silencer;
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "QEW", "QUM-600-300", nullptr, "W=600|H=300", "", 0, 0, &plain), 0);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "WUJ", "NAQ-160-600", nullptr, "", "", 0, 0, &silencer), 0);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "QEW", "QUM-600-300", nullptr, "W=600|H=300|SL=6", "", 0, 0, &with), 0);
    EXPECT_EQ(std::string(with.name), std::string(plain.name) + ", SL=6");
    ASSERT_EQ(+with.ndamper, +plain.ndamper);
    for (int i = 0; i < with.ndamper; ++i) {
        const float qv = +plain.dampertable[i][1];
        EXPECT_NEAR(+with.dampertable[i][2],
                    plain.dampertable[i][2] + floorf(qpca_dptotmin(&silencer, qv) * 10) / 10, 1e-3)
            << i;
    }
    // Two points per damper row, the second above the first.
    ASSERT_EQ(+with.npoints, 2 * plain.ndamper);
    for (int i = 0; i < with.ndamper; ++i)
        EXPECT_GT(+with.points[2 * i + 1].dp, +with.points[2 * i].dp) << i;
    // The silencer's attenuation joins the damper's corrections.
    EXPECT_EQ(+with.corrbyvalue[0].db[3], plain.corrbyvalue[0].db[3] + silencer.soundcorr[3]);
    EXPECT_FLOAT_EQ(+with.duct.dpmax, ceilf((plain.duct.dpmax + silencer.duct.dpmax) / 100) * 100);

    // A value no option has; "NA" in any case chooses none.
    EXPECT_EQ(qpca_find_flowdata(db.handle(), "QEW", "QUM-600-300", nullptr, "W=600|H=300|SL=9", "", 0, 0, &with),
              QPCA_FIND_NOT_FOUND);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "QEW", "QUM-600-300", nullptr, "W=600|H=300|SL=NA", "", 0, 0, &with),
              0);
    EXPECT_STREQ(with.name, plain.name);
}
