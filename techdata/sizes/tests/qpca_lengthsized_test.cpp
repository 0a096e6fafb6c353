// Length-sized families: stored lengths read directly, others interpolated
// between the two stored lengths around them.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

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
