// Length-sized families: stored lengths read directly, others interpolated
// between the two stored lengths around them.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>

#include "finder/qpca_finder.h"
#include "sizes/qpca_lengthsized.h"
#include "tavqtd_test_support.h"

namespace {

// A silencer series stored at 1000 and 3000 mm (the catch-all record holds
// the series' shortest and longest length), and units stored at 1000 and
// 2000 mm whose option ED=Y adds 200 mm.
constexpr char kTable[] = R"(
[WUJ NAQ-200-*]
1327 = 300
1328 = 3000
[WUJ NAQ-200-1000]
1501 = "NAQ 1000"
1650 = {10, 200, 0, 20, 300, 1, 60}
1651 = {150, 10.0}
1653 = {100, 4.4, 30 28 25 22 19 15 10 5},
       {300, 40.0, 50 48 45 42 39 35 30 25}
1654 = {2, 4, 9, 17, 25, 22, 15, 10}
[WUJ NAQ-200-3000]
1501 = "NAQ 3000"
1650 = {10, 200, 0, 20, 300, 2, 120}
1651 = {150, 40.0}
1653 = {100, 17.8, 40 38 35 32 29 25 20 15},
       {300, 160.0, 60 58 55 52 49 45 40 35}
[QIW QIW-*-*]
1312 = 1, 0
3697 = {"ED=Y", 200}
[QIW QIW-1000-*]
1650 = {10, 200, 0, 60, 250, 10, 100}
1651 = {150, 40.0}
1653 = {100, 17.8, 22 21 20 19 17 14 10 5},
       {200, 71.1, 39 38 37 36 34 31 27 22}
[QIW QIW-2000-*]
1650 = {10, 250, 0, 120, 500, 10, 100}
1651 = {300, 40.0}
1653 = {200, 17.8, 34 33 32 31 29 26 22 17},
       {400, 71.1, 51 50 49 48 46 43 39 34}
)";

class LengthSized : public qtdtest::TableTest<kTable> {
protected:
    static int16_t find(const char* cls, const char* code, const char* partext, qpca_flowdatatype* out)
    {
        return qpca_find_flowdata(handle(), cls, code, nullptr, partext, "", 0, 0, out);
    }
};

// k at length c between k0 at 1000 and k1 at 3000 mm: linear in length,
// logarithmic in k.
double kAt(double c, double k0, double k1, double a = 1000, double b = 3000)
{
    return k0 * pow(k1 / k0, (c - a) / (b - a));
}

// A band of the stored curve at a pressure, logarithmic in pressure.
double band(double p0, double l0, double p1, double l1, double p)
{
    return l0 + (l1 - l0) * log10(p / p0) / log10(p1 / p0);
}

} // namespace

TEST_F(LengthSized, StoredLengthIsReadDirectly)
{
    qpca_flowdatatype fd;
    ASSERT_EQ(find("WUJ", "NAQ-200-1000", "", &fd), 0);
    EXPECT_STREQ(fd.name, "NAQ 1000");
    EXPECT_STREQ(fd.classid, "WUJ");
    EXPECT_FLOAT_EQ(+fd.adjpoint[1], 10.0f);
    EXPECT_EQ(+fd.nsoundcorr, 1);
}

TEST_F(LengthSized, SilencerInterpolatedBetweenStoredLengths)
{
    qpca_flowdatatype fd;
    ASSERT_EQ(find("WUJ", "NAQ-200-2000", "", &fd), 0);
    EXPECT_STREQ(fd.id, "NAQ-200-2000");
    EXPECT_STREQ(fd.name, "NAQ-200-2000");
    EXPECT_STREQ(fd.classid, "WOM");
    const double k = kAt(2000, 10.0 / 22500, 40.0 / 22500);
    EXPECT_FLOAT_EQ(+fd.adjpoint[1], 10.0f);
    EXPECT_NEAR(+fd.adjpoint[0], sqrt(10.0 / k), 1e-3);
    // The ranges: geometric means, rounded outwards to one digit.
    EXPECT_FLOAT_EQ(+fd.duct.dpmin, 1.0f);
    EXPECT_FLOAT_EQ(+fd.duct.dpmax, 90.0f); // sqrt(60 x 120) = 84.9
    ASSERT_EQ(+fd.npoints, 2);
    EXPECT_FLOAT_EQ(+fd.points[0].dp, 30.0f);
    EXPECT_FLOAT_EQ(+fd.points[1].dp, 200.0f);
    EXPECT_NEAR(+fd.points[0].qv, sqrt(30.0 / k), 1e-3);
    // Band 63 Hz at 30 Pa: 1000 mm and 3000 mm curves, then halfway between.
    const double l1000 = band(4.4, 30, 40, 50, 30), l3000 = band(17.8, 40, 160, 60, 30);
    EXPECT_FLOAT_EQ(+fd.points[0].lw[0], floorf(static_cast<float>((l1000 + l3000) / 2) + 0.5f));
}

TEST_F(LengthSized, OutsideTheStoredLengthsExtrapolatesOrFails)
{
    qpca_flowdatatype fd;
    ASSERT_EQ(find("WUJ", "NAQ-200-500", "", &fd), 0);
    EXPECT_NEAR(fd.adjpoint[1] / (fd.adjpoint[0] * fd.adjpoint[0]), kAt(500, 10.0 / 22500, 40.0 / 22500), 1e-7);
    EXPECT_EQ(find("WUJ", "NAQ-200-20000", "", &fd), QPCA_FIND_NOT_FOUND); // longer than 3000
    EXPECT_EQ(find("WUJ", "NAQ-200-200", "", &fd), QPCA_FIND_NOT_FOUND);   // shorter than 300
    EXPECT_EQ(find("WUJ", "NAQ-200-X", "", &fd), QPCA_FIND_NOT_FOUND);     // no length
}

TEST_F(LengthSized, UnitsByLengthAndOptionOffset)
{
    qpca_flowdatatype direct, offset, between;
    ASSERT_EQ(find("QIW", "QIW-2000-2", "", &direct), 0);
    EXPECT_STREQ(direct.id, "QIW-2000-2");
    EXPECT_FLOAT_EQ(+direct.adjpoint[0], 300.0f);
    // 1800 mm with the 200 mm option is read as 2000 mm and keeps its code.
    ASSERT_EQ(find("QIW", "QIW-1800-2", "ED=Y", &offset), 0);
    EXPECT_STREQ(offset.id, "QIW-1800-2");
    EXPECT_FLOAT_EQ(+offset.adjpoint[0], 300.0f);
    // Both sides double the airflows.
    ASSERT_EQ(find("QIW", "QIW-2000-2", "S=2", &offset), 0);
    EXPECT_FLOAT_EQ(+offset.adjpoint[0], 600.0f);
    EXPECT_FLOAT_EQ(+offset.duct.qvmax, 1000.0f);
    // 1500 mm lies between the stored 1000 and 2000 mm.
    ASSERT_EQ(find("QIW", "QIW-1500-2", "", &between), 0);
    EXPECT_STREQ(between.classid, "QIW");
    const double k = kAt(1500, 40.0 / 22500, 40.0 / 90000, 1000, 2000);
    EXPECT_NEAR(+between.adjpoint[0], sqrt(40.0 / k), 1e-2);
    EXPECT_EQ(find("QIW", "QIW-90-2", "", &between), QPCA_FIND_NOT_FOUND);
}

TEST(LengthSizedSample, SilencerBetweenTheStoredLengths)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    qpca_flowdatatype short_, long_, between;
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "WUJ", "NAQ-160-600", nullptr, "", "", 0, 0, &short_), 0);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "WUJ", "NAQ-160-1200", nullptr, "", "", 0, 0, &long_), 0);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "WUJ", "NAQ-160-900", nullptr, "", "", 0, 0, &between), 0);
    EXPECT_STREQ(between.id, "NAQ-160-900");
    const double k = between.adjpoint[1] / (between.adjpoint[0] * between.adjpoint[0]);
    EXPECT_NEAR(k, sqrt(12.0 / 22500 * 20.0 / 22500), 1e-8);
    EXPECT_EQ(qpca_find_flowdata(db.handle(), "WUJ", "NAQ-160-4000", nullptr, "", "", 0, 0, &between),
              QPCA_FIND_NOT_FOUND);
}

// The sample's supply unit QIW is stored at 1000 and 2000 mm: its catalogue
// offers 1000 to 3000 mm, so 1500 mm is interpolated between the two and
// 3000 mm extrapolated from them, worked out here from the stored records
// (1000 mm: 60 - 250 l/s, 150 l/s at 40 Pa, 63 Hz 22 dB at 17.8 Pa and
// 39 dB at 71.1 Pa; 2000 mm: 120 - 500 l/s, 300 l/s at 40 Pa, 34 and 51 dB
// at the same pressures).
TEST(LengthSizedSample, SupplyUnitBetweenAndBeyondItsStoredLengths)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    // Linear in length and logarithmic in value, through 1000 and 2000 mm.
    auto geometric = [](double c, double v1000, double v2000) { return v1000 * pow(v2000 / v1000, (c - 1000) / 1000); };
    // Logarithmic in pressure and linear in dB along one stored curve,
    // then linear in length.
    auto level = [](double c, double dp) {
        const double at1000 = band(17.8, 22, 71.1, 39, dp), at2000 = band(17.8, 34, 71.1, 51, dp);
        return floor(at1000 + (at2000 - at1000) * (c - 1000) / 1000 + 0.5);
    };
    const struct {
        int length;
        float qvmin, qvmax; // the interpolated range rounded outwards to one digit
    } cases[] = {{1500, 80, 400}, {3000, 200, 1000}}; // 84.9 - 353.6 and 240 - 1000
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string code = "QIW-" + std::to_string(c.length) + "-300";
        const std::string partext = "L=" + std::to_string(c.length) + "|W=300|GS=Y";
        qpca_flowdatatype fd;
        ASSERT_EQ(qpca_find_flowdata(db.handle(), "QIW", code.c_str(), nullptr, partext.c_str(), "", 0, 0, &fd), 0);
        EXPECT_STREQ(fd.id, code.c_str());
        EXPECT_STREQ(fd.classid, "QIW");
        EXPECT_FLOAT_EQ(+fd.duct.qvmin, c.qvmin);
        EXPECT_FLOAT_EQ(+fd.duct.qvmax, c.qvmax);
        EXPECT_FLOAT_EQ(+fd.duct.dpmin, 10.0f);
        EXPECT_FLOAT_EQ(+fd.duct.dpmax, 100.0f);
        const double k = geometric(c.length, 40.0 / (150 * 150), 40.0 / (300 * 300));
        EXPECT_FLOAT_EQ(+fd.adjpoint[1], 40.0f);
        EXPECT_NEAR(+fd.adjpoint[0], sqrt(40.0 / k), 0.01);
        ASSERT_EQ(+fd.npoints, 2);
        for (int i = 0; i < 2; ++i) {
            const double dp = i == 0 ? 30.0 : 200.0;
            EXPECT_FLOAT_EQ(+fd.points[i].dp, static_cast<float>(dp));
            EXPECT_NEAR(+fd.points[i].qv, sqrt(dp / k), 0.01);
            EXPECT_FLOAT_EQ(+fd.points[i].lw[0], static_cast<float>(level(c.length, dp))) << dp << " Pa";
        }
    }
}
