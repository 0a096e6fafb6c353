// The flow-data finder over fixture records and the sample database.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include "finder/finder_internal.h"
#include "finder/qpca_finder.h"
#include "tavqtd_flowdata_builder.h"
#include "tavqtd_test_support.h"

namespace {

// Dynamic pressure (Pa) of an airflow (l/s) in a round duct (mm), worked
// out here from 0.6 v².
double pdynRound(double qv, double diameter)
{
    const double area = 3.14159265358979 / 4.0 * (diameter / 1000.0) * (diameter / 1000.0);
    const double v = qv / 1000.0 / area;
    return 0.6 * v * v;
}

bool allZero(const qpca_flowdatatype& fd)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&fd);
    for (size_t i = 0; i < sizeof fd; ++i)
        if (bytes[i])
            return false;
    return true;
}

class Finder : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new qtdtest::Database(qtdtest::sourceText(L"techdata/finder/tests/data/finder.txt"));
    }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(db_->ok()) << db_->message(); }

    int16_t find(const char* cls, const char* code, const char* partext, int16_t total, qpca_flowdatatype* out,
                 const char* plenum = nullptr, int16_t direction = 0)
    {
        return qpca_find_flowdata(db_->handle(), cls, code, plenum, partext, "", total, direction, out);
    }

    static qtdtest::Database* db_;
};

qtdtest::Database* Finder::db_ = nullptr;

} // namespace

TEST_F(Finder, ConnectionTypesInStaticAndTotalPressure)
{
    struct Case {
        const char* code;
        int16_t conntype;
        int16_t nadjust; // pairs of the adjustment data
    } cases[] = {{"PTA-1", 10, 1}, {"PTC-1", 12, 2}, {"PTD-1", 20, 2}, {"PTR-1", 30, 0}};
    for (const Case& c : cases) {
        qpca_flowdatatype st, tot;
        ASSERT_EQ(find("MEZ", c.code, "", 0, &st), 0) << c.code;
        ASSERT_EQ(find("MEZ", c.code, "", 1, &tot), 0) << c.code;
        EXPECT_EQ(+st.conntype, c.conntype) << c.code;
        EXPECT_EQ(+tot.conntype, c.conntype) << c.code;
        EXPECT_EQ(+st.duct.type, c.conntype) << c.code;
        EXPECT_EQ(+tot.duct.type, c.conntype + 100) << c.code;
        EXPECT_STREQ(st.classid, "MEZ");
        EXPECT_EQ(+st.direction, 0);
        EXPECT_FLOAT_EQ(+st.connarea, static_cast<float>(3.14159265358979 / 4.0 * 0.04)) << c.code;
        EXPECT_FLOAT_EQ(+st.dpexponent, 2.0f);
        EXPECT_EQ(+st.nduct, 1);
        ASSERT_EQ(+st.npoints, 2) << c.code;
        ASSERT_EQ(+tot.npoints, 2) << c.code;
        for (int i = 0; i < st.npoints; ++i)
            EXPECT_NEAR(+tot.points[i].dp - +st.points[i].dp, pdynRound(+st.points[i].qv, 200), 1e-3) << c.code;
        for (int i = 0; i < c.nadjust; ++i) {
            float qv = 0, dpst = 0, dptot = 0;
            if (c.conntype == 10) {
                qv = st.adjpoint[0], dpst = st.adjpoint[1], dptot = tot.adjpoint[1];
            } else if (c.conntype == 12) {
                qv = st.adjcurve[i][0], dpst = st.adjcurve[i][1], dptot = tot.adjcurve[i][1];
            } else {
                qv = st.dampertable[i][1], dpst = st.dampertable[i][2], dptot = tot.dampertable[i][2];
            }
            EXPECT_NEAR(dptot - dpst, pdynRound(qv, 200), 1e-3) << c.code << " pair " << i;
        }
    }
    qpca_flowdatatype st;
    ASSERT_EQ(find("MEZ", "PTA-1", "", 0, &st), 0);
    EXPECT_FLOAT_EQ(+st.adjpoint[1], 20.0f);
    EXPECT_FLOAT_EQ(+st.points[1].dp, 28.8f);
    EXPECT_STREQ(st.name, "adjustment point");
    EXPECT_STREQ(st.id, "PTA-1");
    // The second point list keeps its stored pressures.
    qpca_flowdatatype tot;
    ASSERT_EQ(find("MEZ", "PTA-1", "", 1, &tot), 0);
    ASSERT_EQ(+tot.npoints2, 1);
    EXPECT_FLOAT_EQ(+tot.points2[0].dp, 7.2f);
    EXPECT_FLOAT_EQ(+tot.points2[0].lw[0], 10.0f);
}

TEST_F(Finder, StoredTotalPressures)
{
    qpca_flowdatatype fd;
    ASSERT_EQ(find("MEZ", "TOT-1", "", 1, &fd), 0);
    EXPECT_EQ(+fd.duct.type, 110);
    EXPECT_EQ(+fd.conntype, 10);
    EXPECT_FLOAT_EQ(+fd.adjpoint[1], 20.0f);

    ASSERT_EQ(find("MEZ", "TOT-1", "", 0, &fd), 0);
    EXPECT_EQ(+fd.duct.type, 10);
    EXPECT_NEAR(+fd.adjpoint[1], 20.0 - pdynRound(50, 200), 1e-4);
    EXPECT_NEAR(+fd.points[0].dp, 7.2 - pdynRound(30, 200), 1e-4);

    // Exhaust data: static pressure is the total pressure plus the dynamic one.
    ASSERT_EQ(find("MEZ", "TEX-1", "", 0, &fd), 0);
    EXPECT_EQ(+fd.direction, 1);
    EXPECT_NEAR(+fd.adjpoint[1], 20.0 + pdynRound(50, 200), 1e-4);
}

TEST_F(Finder, ClassesThatKeepTheirNumbersAndRecordDefaults)
{
    qpca_flowdatatype fd;
    ASSERT_EQ(find("WUJ", "KEE-1", "", 1, &fd), 0);
    EXPECT_EQ(+fd.duct.type, 110);
    EXPECT_FLOAT_EQ(+fd.adjpoint[1], 20.0f);
    EXPECT_FLOAT_EQ(+fd.points[0].dp, 7.2f);
    EXPECT_FLOAT_EQ(+fd.connarea, 0.04f); // 200 x 100 mm, two connections
    EXPECT_FLOAT_EQ(+fd.dpexponent, 1.8f);
    EXPECT_FLOAT_EQ(+fd.soundslope, 2.5f);
    EXPECT_STREQ(fd.name, "KEE-1");
    EXPECT_FLOAT_EQ(+fd.extra.value0, 5.0f);
    EXPECT_EQ(+fd.extra.textnumber, 1234);
    EXPECT_FLOAT_EQ(+fd.extra.value2, 7.5f);
    EXPECT_EQ(+fd.extra.value3, 0);
    ASSERT_EQ(+fd.nsoundcorr, 1);
    EXPECT_EQ(+fd.soundcorr[7], 8);
    EXPECT_EQ(+fd.ncorrbyvalue, 0);
}

TEST_F(Finder, NoFlowDataLeavesTheRecordEmpty)
{
    qpca_flowdatatype fd;
    struct Case {
        const char* cls;
        const char* code;
    } cases[] = {
        {"WUJ", "NOD-1"},   // no duct data
        {"WUJ", "XYZ-1"},   // no record
        {"MEZ", "PTA"},     // a code without a separator
    };
    for (const Case& c : cases) {
        memset(&fd, 0x5a, sizeof fd);
        EXPECT_EQ(find(c.cls, c.code, "", 0, &fd), QPCA_FIND_NOT_FOUND) << c.code;
        EXPECT_TRUE(allZero(fd)) << c.code;
    }
    memset(&fd, 0x5a, sizeof fd);
    EXPECT_EQ(qpca_find_flowdata(db_->handle(), nullptr, "PTA-1", nullptr, nullptr, nullptr, 0, 0, &fd), -1);
    EXPECT_TRUE(allZero(fd));
}

TEST_F(Finder, LengthFamiliesAreSearchedAtTheStoredLength)
{
    qpca_flowdatatype fd;
    ASSERT_EQ(find("MEZ", "NUZ-1250-2", "", 0, &fd), 0);
    EXPECT_STREQ(fd.id, "NUZ-1000-2");
    EXPECT_STREQ(fd.name, "NUZ-1250-2");
    EXPECT_FLOAT_EQ(+fd.adjpoint[1], 20.0f);
    ASSERT_EQ(find("MEZ", "NUZ-1500-2", "", 0, &fd), 0);
    EXPECT_FLOAT_EQ(+fd.adjpoint[1], 25.0f);
}

TEST_F(Finder, ConditionalCorrections)
{
    const double boosted = 10.0 * log10(pow(10.0, 2.0) + pow(10.0, 0.3)); // 20 dB and 3 dB together
    struct Case {
        const char* partext;
        double lw0;      // first band of the point at 30 l/s
        float dp0;       // its pressure
        uint8_t corr0;   // first band of the sound correction
        int16_t ncorr;
    } cases[] = {
        {"TY=A|PM=2", 24.0, 15.0f, 4, 1},    // bands added, pressures x 1.5, attenuation
        {"TY=B", 20.0, 10.0f, 0, 0},         // no condition holds
        {"TY=A|BO=Y|$C=0", 20.0, 10.0f, 4, 1}, // boost off: no point bands
        {"TY=A|BO=Y|$C=1", boosted, 10.0f, 4, 1},
        {"TY=A|BO=N", 23.0, 10.0f, 4, 1},
    };
    for (const Case& c : cases) {
        qpca_flowdatatype fd;
        ASSERT_EQ(find("WUJ", "COR-1", c.partext, 0, &fd), 0) << c.partext;
        int at = -1;
        for (int i = 0; i < fd.npoints; ++i)
            if (fd.points[i].qv == 30.0f)
                at = i;
        ASSERT_GE(at, 0) << c.partext;
        EXPECT_NEAR(+fd.points[at].lw[0], c.lw0, 1e-3) << c.partext;
        EXPECT_FLOAT_EQ(+fd.points[at].dp, c.dp0) << c.partext;
        EXPECT_FLOAT_EQ(+fd.adjpoint[1], c.dp0 * 2.0f) << c.partext;
        EXPECT_EQ(+fd.soundcorr[0], c.corr0) << c.partext;
        EXPECT_EQ(+fd.nsoundcorr, c.ncorr) << c.partext;
    }
}

TEST_F(Finder, PressureDifferenceCorrection)
{
    qpca_flowdatatype fd;
    // One point: 30 Pa above the minimum at 50 l/s, square law.
    ASSERT_EQ(find("WUJ", "DPA-1", "", 0, &fd), 0);
    EXPECT_NEAR(+fd.adjpoint[1], 50.0, 1e-3);
    EXPECT_NEAR(+fd.points[0].dp, 50.0 * 0.25, 1e-3);
    EXPECT_NEAR(+fd.points[1].dp, 200.0, 1e-3);
    // Two points: 60 Pa at 50 l/s and 200 Pa at 100 l/s give their own exponent.
    ASSERT_EQ(find("WUJ", "DPB-1", "", 0, &fd), 0);
    const double n = log10(60.0 / 200.0) / log10(50.0 / 100.0);
    EXPECT_NEAR(+fd.dpexponent, n, 1e-4);
    EXPECT_NEAR(+fd.adjpoint[1], 60.0, 1e-3);
    EXPECT_NEAR(+fd.points[0].dp, 60.0 * pow(0.5, n), 1e-3);
    EXPECT_NEAR(+fd.points[1].dp, 200.0, 1e-2);
}

TEST_F(Finder, FailedPressureDifferenceCorrectionKeepsTheRecordAndFails)
{
    qpca_flowdatatype fd;
    EXPECT_EQ(find("WUJ", "DPX-1", "", 0, &fd), QPCA_FIND_NOT_FOUND); // a point below 0.5 Pa
    EXPECT_TRUE(allZero(fd));
    EXPECT_EQ(find("WUJ", "DPD-1", "", 0, &fd), QPCA_FIND_NOT_FOUND); // not a constant-k product
    EXPECT_TRUE(allZero(fd));
    EXPECT_EQ(find("WUJ", "DPQ-1", "", 0, &fd), QPCA_FIND_NOT_FOUND); // two points at one airflow
    EXPECT_TRUE(allZero(fd));

    // The corrections work on a copy: a failure leaves the caller's record as it was.
    qtdtest::RecordSet rs;
    ASSERT_GT(qpdrecset_read_rec(&rs.set, db_->handle(), "WUJ", "DPX-1", ""), 0);
    ASSERT_EQ(qpdrecset_adjust(&rs.set, db_->handle(), "DPX-1", ""), 0);
    // The adjustment point would take its new pressure before the point
    // at 1 l/s fails.
    qpca_flowdatatype before = qtdtest::flowData(10, "WUJ");
    qtdtest::setAdjPoint(before, 50.0f, 20.0f);
    qtdtest::setPoints(before, {{1.0f, 0.1f, qtdtest::flat(20.0f)}});
    qpca_flowdatatype after = before;
    EXPECT_EQ(qpca_flowdata_conditional_corr(&rs.set, db_->handle(), "", 0, &after), -1);
    EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
}

TEST_F(Finder, PerAreaDataScaledToTheOpening)
{
    qpca_flowdatatype fd;
    // 500 x 200 mm: 0.1 m², airflows x 100.
    ASSERT_EQ(find("QEJ", "PAR-1", "W=500|H=200", 1, &fd), 0);
    EXPECT_EQ(+fd.conntype, 20);
    EXPECT_EQ(+fd.duct.type, 120);
    EXPECT_EQ(+fd.noduct, 0);
    EXPECT_EQ(+fd.duct.size1, 500);
    EXPECT_EQ(+fd.duct.size2, 200);
    EXPECT_NEAR(+fd.connarea, 0.1, 1e-6);
    EXPECT_NEAR(+fd.dampertable[0][1], 100.0, 1e-3);
    EXPECT_NEAR(+fd.dampertable[1][1], 500.0, 1e-3);
    EXPECT_NEAR(+fd.points[1].qv, 500.0, 1e-3);
    EXPECT_FLOAT_EQ(+fd.duct.qvmin, 50.0f);
    EXPECT_FLOAT_EQ(+fd.duct.qvmax, 800.0f);
    EXPECT_FLOAT_EQ(+fd.points[1].dp, 7.5f);
    // Slope 3: 10 log10(0.1) = -10 dB; 63 Hz and 8 kHz bands of 0 stay.
    EXPECT_FLOAT_EQ(+fd.points[0].lw[0], 0.0f);
    EXPECT_FLOAT_EQ(+fd.points[0].lw[1], 30.0f);
    EXPECT_FLOAT_EQ(+fd.points[0].lw[7], 0.0f);
    EXPECT_FLOAT_EQ(+fd.points[1].lw[7], 40.0f);
    EXPECT_FLOAT_EQ(+fd.soundslope, 0.0f);

    // The width allowance of TY=A: 480 x 200 mm.
    ASSERT_EQ(find("QEJ", "PAR-1", "W=500|H=200|TY=A", 0, &fd), 0);
    EXPECT_EQ(+fd.duct.size1, 480);
    EXPECT_NEAR(+fd.dampertable[0][1], 96.0, 1e-3);
    // A round opening of the frame-reduced family: 400 - 100 mm.
    ASSERT_EQ(find("QEJ", "PAF-1", "L=500|H=200|D=400", 0, &fd), 0);
    EXPECT_EQ(+fd.conntype, 10);
    EXPECT_EQ(+fd.duct.size1, 300);
    EXPECT_EQ(+fd.duct.size2, 0);
    EXPECT_NEAR(+fd.adjpoint[0], 2000.0 * 3.14159265358979 / 4.0 * 0.09, 1e-2);

    EXPECT_EQ(find("QEJ", "PAR-1", "H=200", 0, &fd), QPCA_FIND_NOT_FOUND);
    EXPECT_EQ(find("QEJ", "PAR-1", "W=10|H=200|TY=A", 0, &fd), QPCA_FIND_NOT_FOUND); // no area left
}

TEST_F(Finder, DiffuserOnAPlenum)
{
    qpca_flowdatatype fd;
    EXPECT_EQ(find("MEZ", "DIF-1", "", 0, &fd, "PLE-1"), QPCA_FIND_DIRECTIONS_DIFFER);
    EXPECT_TRUE(allZero(fd));
    // The plenum's pressure with the diffuser's (its own corrections on a
    // plenum doubling it) added; the diffuser's dynamic pressure is taken
    // off again, as both are read in static pressure.
    ASSERT_EQ(find("MEZ", "DIF-1", "", 0, &fd, "PLS-1"), 0);
    EXPECT_STREQ(fd.name, "DIF-1 + PLS-1");
    EXPECT_EQ(+fd.duct.type, 10);
    EXPECT_NEAR(+fd.adjpoint[1], 20.0 + 40.0, 1e-3);
    qpca_flowdatatype tot;
    ASSERT_EQ(find("MEZ", "DIF-1", "", 1, &tot, "PLS-1"), 0);
    EXPECT_EQ(+tot.duct.type, 110);
    EXPECT_NEAR(+tot.adjpoint[1], 60.0 + pdynRound(50, 200), 1e-3);
    EXPECT_EQ(find("MEZ", "DIF-1", "", 0, &fd, "NONE-1"), QPCA_FIND_NOT_FOUND);

    // The diffuser's own corrections on a plenum: pressures x 1313, bands + 1660.
    qtdtest::RecordSet rs;
    ASSERT_GT(qpdrecset_read_rec(&rs.set, db_->handle(), "MEZ", "DIF-1", ""), 0);
    ASSERT_EQ(qpca_find_flowdata_rs(db_->handle(), &rs.set, "DIF-1", "", "", "", 0, 0, &fd), 0);
    qpca_flowdata_combination_corr(&rs.set, db_->handle(), &fd);
    EXPECT_FLOAT_EQ(+fd.adjpoint[1], 40.0f);
    EXPECT_FLOAT_EQ(+fd.points[0].dp, 14.4f);
    EXPECT_FLOAT_EQ(+fd.points[0].lw[3], 25.0f);
}

TEST(FinderSample, SampleProducts)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    qpca_flowdatatype st, tot;
    // The slot diffuser: total pressure at the connection, and the slot
    // correction when the name carries +LC.
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "ZOM-1200-2", nullptr, "SA=NA|OP=2", "", 0, 1, &st), 0);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "ZOM-1200-2", nullptr, "SA=NA|OP=2", "", 1, 1, &tot), 0);
    EXPECT_STREQ(st.id, "ZOM-1200-2+NA+2");
    EXPECT_EQ(+st.conntype, 20);
    EXPECT_EQ(+tot.duct.type, 120);
    EXPECT_NEAR(+tot.dampertable[2][2] - +st.dampertable[2][2], pdynRound(60, 125), 1e-3);
    qpca_flowdatatype lc;
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "ZOM-1200-2", nullptr, "HC=LC", "", 0, 1, &lc), 0);
    const double d = 0.35 * st.dampertable[2][2] / (60.0 * 60.0);
    EXPECT_NEAR(+lc.dampertable[0][2], floor((+st.dampertable[0][2] + d * 35 * 35) * 10 + 0.5) / 10, 1e-4);
    EXPECT_NEAR(+lc.points[8].dp, floor((+st.points[8].dp + d * 90 * 90) * 10 + 0.5) / 10, 1e-4);

    // The per-area damper with no silencer chosen: 600 x 300 less 10 mm each.
    qpca_flowdatatype qum;
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "QEW", "QUM-600-300", nullptr, "W=600|H=300", "", 0, 0, &qum), 0);
    EXPECT_EQ(+qum.duct.size1, 590);
    EXPECT_NEAR(+qum.dampertable[0][1], 1.0 * 590 * 290 / 1000.0, 1e-2);
    EXPECT_EQ(qpca_find_flowdata(db.handle(), "QEW", "QUM-600-300", nullptr, "W=600|H=300|SL=na", "", 0, 0, &qum), 0);

    // Beams are built from their model, units of a stored length read.
    EXPECT_EQ(qpca_find_flowdata(db.handle(), "NEJ", "JEN/A-125-2400", nullptr, "L=2400", "", 0, 0, &qum), 0);
    EXPECT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "JOK-2400", nullptr, "", "", 0, 0, &qum), 0);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "QIW", "QIW-1000-2", nullptr, "", "", 0, 0, &qum), 0);
    EXPECT_STREQ(qum.id, "QIW-1000-2");
    EXPECT_FLOAT_EQ(+qum.adjpoint[0], 150.0f);
}
