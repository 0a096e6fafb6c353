// Kitchen hoods: capture airflow, k factor and the scaled flow data.
#include <gtest/gtest.h>

#include <math.h>

#include "finder/qpca_finder.h"
#include "hoods/qpho.h"
#include "kfactor/qpca_kfactor.h"
#include "pressure/qpca_dprange.h"
#include "tavqtd_test_support.h"

namespace {

// A hood with a filter choice (JOZ: XF=A 330 mm, XF=B 500 mm) and one
// sized by its length (method 2).
constexpr char kTable[] = R"(
[JIZ JOZ-*]
1311 = 1, 500, 500, 0, 0
1301 = 10.0
1650 = {10, 200, 0, 50, 150, 25, 225}
1651 = {100, 100.0}
1653 = {80, 64.0, 31 29 28 27 25 22 17 11},
       {120, 144.0, 41 39 38 37 35 32 27 21}
[JIZ LEN-*]
1311 = 2
1301 = 20.0
1650 = {10, 200, 0, 50, 150, 25, 225}
1651 = {100, 25.0}
[JIZ BAD-*]
1311 = 3
1301 = 20.0
1650 = {10, 200, 0, 50, 150, 25, 225}
)";

class Hoods : public qtdtest::TableTest<kTable> {};

} // namespace

TEST(HoodCapture, LengthAndOpenEnds)
{
    EXPECT_NEAR(qpho_get_hood_qv_capture(2000, 500, 1, 1), 22.22f, 1e-4);
    EXPECT_NEAR(qpho_get_hood_qv_capture(2000, 500, 0, 0), 16.66f, 1e-4);
    EXPECT_NEAR(qpho_get_hood_qv_capture(2000, 500, 1, 0), 19.44f, 1e-4);
}

TEST_F(Hoods, KFactorByModulesOrLength)
{
    struct Case {
        const char* code;
        const char* partext;
        int16_t result;
        float k;
    } cases[] = {
        {"JOZ-1", "L=2000|S=1|NB=1", 0, 30.0f},       // floor(2000.01 / 500) - 1 = 3 modules
        {"JOZ-1", "L=2000|S=2", 0, 80.0f},            // both sides: 8 modules
        {"JOZ-1", "L=2000|$S=5", 0, 50.0f},           // 4 + 100 / 500 x 5
        {"JOZ-1", "L=2000|XF=A", 0, 40.0f * 330 / 500}, // a smaller filter than the reference
        {"JOZ-1", "L=2000|XF=b", 0, 40.0f},
        {"JOZ-1", "L=2000|XF=C|NB=1", -1, 0.0f},      // no such filter
        {"LEN-1", "L=2500", 0, 50.0f},                // 2.5 m x 20
        {"BAD-1", "L=2500", -1, 0.0f},                // no such method
        {"NONE-1", "L=2500", -1, 0.0f},
    };
    for (const Case& c : cases) {
        float k = -1.0f;
        ASSERT_EQ(qpho_get_hood_qvdpm(handle(), "JIZ", c.code, c.partext, &k), c.result) << c.partext;
        if (c.result == 0) {
            EXPECT_NEAR(k, c.k, 1e-4) << c.partext;
        }
    }
    // The k-factor functions take the hood's k.
    float dp = 0.0f;
    ASSERT_EQ(qpca_dp_m(handle(), "JIZ", "JOZ-1", "L=2000|S=1|NB=1", nullptr, 60.0f, 60.0f, &dp), 0);
    EXPECT_NEAR(dp, 4.0f, 1e-4);
    EXPECT_EQ(qpca_dp_m(handle(), "JIZ", "JOZ-1", "L=2000|XF=C", nullptr, 60.0f, 60.0f, &dp), -1);
}

TEST_F(Hoods, FlowDataScaledToTheModulesAndFilter)
{
    qpca_flowdatatype one, four, filter, length;
    ASSERT_EQ(qpca_find_flowdata(handle(), "JIZ", "JOZ-1", nullptr, "L=500", "", 0, 0, &one), 0);
    ASSERT_EQ(qpca_find_flowdata(handle(), "JIZ", "JOZ-1", nullptr, "L=2000", "", 0, 0, &four), 0);
    EXPECT_EQ(+four.direction, 1);
    EXPECT_FLOAT_EQ(+four.adjpoint[0], 400.0f);
    EXPECT_FLOAT_EQ(+four.adjpoint[1], 100.0f);
    EXPECT_FLOAT_EQ(+four.duct.qvmin, 200.0f);
    EXPECT_FLOAT_EQ(+four.duct.qvmax, 600.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(+four.points[i].qv, 4 * one.points[i].qv);
        EXPECT_NEAR(+four.points[i].lw[0], one.points[i].lw[0] + 10 * log10(4.0), 1e-4);
    }
    // A 330 mm filter: pressures x (500 / 330)², the bands read again at
    // the airflow the reference filter would give.
    ASSERT_EQ(qpca_find_flowdata(handle(), "JIZ", "JOZ-1", nullptr, "L=2000|XF=A", "", 0, 0, &filter), 0);
    const double h = 500.0 / 330.0;
    EXPECT_NEAR(+filter.adjpoint[1], 100.0 * h * h, 1e-3);
    EXPECT_NEAR(+filter.points[0].dp, four.points[0].dp * h * h, 1e-3);
    EXPECT_EQ(+filter.points[1].lw[0], floorf(filter.points[1].lw[0]));
    EXPECT_GT(+filter.points[1].lw[0], +four.points[1].lw[0]);
    EXPECT_EQ(qpca_find_flowdata(handle(), "JIZ", "JOZ-1", nullptr, "L=2000|XF=C", "", 0, 0, &filter),
              QPCA_FIND_NOT_FOUND);
    // Method 2: airflows by the length in metres.
    ASSERT_EQ(qpca_find_flowdata(handle(), "JIZ", "LEN-1", nullptr, "L=2000", "", 0, 0, &length), 0);
    EXPECT_FLOAT_EQ(+length.adjpoint[0], 200.0f);
    // No modules left.
    EXPECT_EQ(qpca_find_flowdata(handle(), "JIZ", "JOZ-1", nullptr, "L=400", "", 0, 0, &filter), QPCA_FIND_NOT_FOUND);
}

TEST(HoodSample, SampleHoodMIW)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    // A 2000 mm hood, 500 mm deep, open at both ends, one filter blocked.
    constexpr char kCode[] = "MIW/N-2000-500-400";
    constexpr char kParams[] = "WE=N|L=2000|W=500|H=400|HF=500|NB=1|S=1|ED=N";
    EXPECT_NEAR(qpho_get_hood_qv_capture(2000, 500, 1, 1), 22.22f, 1e-4);

    // The records are collected by the leading part "MIW/" of the module
    // code; a code with "-" first has no hood records to read.
    qtdtest::RecordSet rs;
    EXPECT_GT(qpdrecset_read_rec(&rs.set, db.handle(), "JIZ", kCode, kParams), 0);
    qtdtest::RecordSet dashed;
    EXPECT_EQ(qpdrecset_read_rec(&dashed.set, db.handle(), "JIZ", "MIW-2000-500", kParams), 0);

    // 10 l/s per √Pa and module: floor(2000.01 / 500) - 1 = 3 modules.
    struct Case {
        const char* partext;
        float k;
    } cases[] = {
        {kParams, 30.0f},
        {"WE=N|L=2000|W=500|H=400|HF=500|NB=0|S=1|ED=N", 40.0f},
        {"WE=N|L=1900|W=500|H=400|NB=0|ED=N", 30.0f},  // 3 modules
        {"WE=N|L=1900|W=500|H=400|NB=0|ED=Y", 40.0f},  // the damper adds 100 mm: 4 modules
        {"WE=N|L=2000|W=500|H=400|NB=0|S=2", 80.0f},   // both sides
        {"WE=N|L=2000|W=500|H=400|NB=1|HF=330", 30.0f * 330 / 500},
    };
    for (const Case& c : cases) {
        float k = 0.0f;
        ASSERT_EQ(qpho_get_hood_qvdpm(db.handle(), "JIZ", kCode, c.partext, &k), 0) << c.partext;
        EXPECT_NEAR(k, c.k, 1e-4) << c.partext;
    }
    float dp = 0.0f, qv = 0.0f;
    ASSERT_EQ(qpca_dp_m(db.handle(), "JIZ", kCode, kParams, nullptr, 60.0f, 60.0f, &dp), 0);
    EXPECT_NEAR(dp, 4.0f, 1e-4);
    ASSERT_EQ(qpca_qv_by_dp_m(db.handle(), "JIZ", kCode, kParams, nullptr, 16.0f, 60.0f, &qv), 0);
    EXPECT_NEAR(qv, 120.0f, 1e-4);

    // The stored data of one module, for three: airflows x 3, bands
    // + 10 log10 3, the range rounded out to one digit.
    qpca_flowdatatype fd;
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "JIZ", kCode, nullptr, kParams, "", 0, 0, &fd), 0);
    EXPECT_STREQ(fd.id, "MIW/400-N");
    EXPECT_STREQ(fd.name, kCode);
    EXPECT_EQ(+fd.direction, 1);
    EXPECT_FLOAT_EQ(+fd.adjpoint[0], 300.0f);
    EXPECT_FLOAT_EQ(+fd.adjpoint[1], 100.0f);
    EXPECT_FLOAT_EQ(+fd.duct.qvmin, 100.0f);
    EXPECT_FLOAT_EQ(+fd.duct.qvmax, 500.0f);
    ASSERT_EQ(+fd.npoints, 2);
    EXPECT_FLOAT_EQ(+fd.points[0].qv, 240.0f);
    EXPECT_FLOAT_EQ(+fd.points[1].qv, 360.0f);
    EXPECT_FLOAT_EQ(+fd.points[1].dp, 144.0f);
    EXPECT_NEAR(+fd.points[0].lw[0], 31.0 + 10 * log10(3.0), 1e-4);
    EXPECT_NEAR(+fd.points[1].lw[7], 21.0 + 10 * log10(3.0), 1e-4);
}

// The pressure drop of the sample hood is its k factor's, static and total
// alike: dp = (q / k)² with k = 10 l/s per √Pa for each 500 mm filter
// module of its length, as its data sheet gives it. The static pressure
// once turned into a total one by the dynamic pressure of the whole hood's
// airflow in one module's 200 mm collar: 3 Pa for the 2 m hood at 400 l/s.
TEST(HoodSample, PressureDropIsTheKFactorPressure)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    struct Case {
        const char* code;
        const char* params;
        int length;
        float airflow;
    } cases[] = {
        {"MIW/L-2000-1000-400", "WE=L|L=2000|W=1000|H=400|HF=500|NB=0|S=1|ED=N", 2000, 400.0f},
        {"MIW/L-2000-1000-400", "WE=L|L=2000|W=1000|H=400|HF=500|NB=0|S=1|ED=N", 2000, 250.0f},
        {"MIW/L-2000-1000-400", "WE=L|L=2000|W=1000|H=400|HF=500|NB=0|S=1|ED=N", 2000, 298.0f},
        {"MIW/N-1000-500-400", "WE=N|L=1000|W=500|H=400|HF=500|NB=0|S=1|ED=N", 1000, 250.0f},
    };
    for (const Case& c : cases) {
        const double k = 10.0 * (c.length / 500);
        const double expected = (c.airflow / k) * (c.airflow / k);
        qpca_flowdatatype fd;
        ASSERT_EQ(qpca_find_flowdata(db.handle(), "JIZ", c.code, nullptr, c.params, "", 0, 0, &fd), 0) << c.code;
        EXPECT_NEAR(qpca_dptotmin(&fd, c.airflow), expected, 1e-3 * expected) << c.code << " " << c.airflow;
        EXPECT_NEAR(qpca_dpstmin(&fd, c.airflow), expected, 1e-3 * expected) << c.code << " " << c.airflow;
    }
}
