// End reflection of open outlets.
#include <gtest/gtest.h>

#include <cmath>

#include "acoustics/qpca_endref.h"
#include "tavqtd_flowdata_builder.h"

using qtdtest::flat;
using qtdtest::flowData;

// Checks the end reflection by band and outlet area, and the routine that subtracts it from a
// record's points. The value is compared with a table that includes range edges and invalid input,
// then stepped through each range to show that it does not rise. The record tests cover the exact
// levels left after subtraction and the records that must stay unchanged.
TEST(EndReflection, ByBandAndArea)
{
    struct Case {
        int32_t band;
        float s;
        float db;
    };
    const Case cases[] = {
        {0, 0.01f, 24.246f}, {1, 0.01f, 18.213f}, {2, 0.01f, 11.655f}, {3, 0.01f, 5.952f}, {4, 0.01f, 1.732f},
        {0, 2.0f, 2.404f},   // the 63 Hz range includes 2 m2
        {1, 2.0f, 0},        // the 125 Hz range stops short of it
        {2, 0.55f, 0},       // the fit dips below 0 there: raised to 0
        {3, 0.25f, 0},       // outside the 500 Hz range
        {4, 0.05f, 0},
        {5, 0.01f, 0},       {7, 0.01f, 0},  {-1, 0.01f, 0}, {8, 0.01f, 0},
        {0, 0.0f, 0},        {0, -0.5f, 0},  {0, 2.5f, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(qpca_endref_A(c.band, c.s), c.db, 1e-3f) << "band " << c.band << ", " << c.s << " m2";
}

TEST(EndReflection, FallsAsTheOutletGrows)
{
    // Upper area of each band's range, walked from 1/1000 to 999/1000 so that the limit itself is
    // not touched. For band 4 the steps are 0.00005 m2.
    const float limits[] = {2.0f, 1.75f, 0.6f, 0.2f, 0.05f};
    for (int band = 0; band < 5; ++band) {
        float previous = qpca_endref_A(band, limits[band] / 1000);
        for (int k = 2; k < 1000; ++k) {
            const float value = qpca_endref_A(band, limits[band] * k / 1000);
            ASSERT_LE(value, previous) << "band " << band << ", step " << k;
            previous = value;
        }
    }
}

TEST(EndReflection, SubtractedFromEveryPoint)
{
    qpca_flowdatatype fd = flowData(10);
    fd.connarea = 0.01f; // whole-dB reflections 24, 18, 12, 6, 2, 0, 0, 0
    qpca_lwspectrumtype second = flat(60);
    second.lw[0] = 5;    // below its reflection: 0, never negative
    second.lw[4] = 2;    // equal to it: 0
    qtdtest::setPoints(fd, {{10, 20, flat(50)}, {20, 80, second}});
    qpca_check_end_reflection(&fd);
    // The reflection is rounded before it is subtracted: at 250 Hz 11.655 counts as 12, so 50
    // becomes 38. Whole numbers allow exact comparison.
    const float first[QPCA_BANDS] = {26, 32, 38, 44, 48, 50, 50, 50};
    const float other[QPCA_BANDS] = {0, 42, 48, 54, 0, 60, 60, 60};
    const qpca_lwspectrumtype p0 = qtdtest::pointLw(fd, 0);
    const qpca_lwspectrumtype p1 = qtdtest::pointLw(fd, 1);
    for (int b = 0; b < QPCA_BANDS; ++b) {
        EXPECT_EQ(p0.lw[b], first[b]) << "band " << b;
        EXPECT_EQ(p1.lw[b], other[b]) << "band " << b;
    }
}

// Each copy differs from base in one field. The same area and level lose 24 dB at 63 Hz in the
// test above, so an unchanged 50 shows that the record was skipped.
TEST(EndReflection, RecordsItLeavesAlone)
{
    qpca_flowdatatype base = flowData(10);
    base.connarea = 0.01f;
    qtdtest::setPoints(base, {{10, 20, flat(50)}});
    qpca_flowdatatype mez = base;
    std::strcpy(mez.classid, "MEZ");
    qpca_flowdatatype qun = base;
    std::strcpy(qun.classid, "QUN");
    qpca_flowdatatype tiny = base;
    tiny.connarea = 5e-7f;
    qpca_flowdatatype empty = base;
    // The point itself stays in the table behind the zero count, so a write to it would still
    // show.
    empty.npoints = 0;
    qpca_flowdatatype* records[] = {&mez, &qun, &tiny, &empty};
    for (qpca_flowdatatype* fd : records) {
        qpca_check_end_reflection(fd);
        EXPECT_EQ(qtdtest::pointLw(*fd, 0).lw[0], 50.0f) << fd->classid;
    }
}
