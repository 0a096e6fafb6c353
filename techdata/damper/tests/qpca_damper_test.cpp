// Damper positions from pressures and pressures from positions, the
// damper's attenuation and the opening coefficient.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "damper/qpca_damper.h"
#include "pressure/qpca_dpconv.h"
#include "tavqtd_flowdata_builder.h"

using qtdtest::flowData;

namespace {

// Position 0: 10 l/s at 100 Pa; position 100: 10 l/s at 10 Pa; n = 2.
qpca_flowdatatype twoEntryDamper(const char* classid = "ZZZ")
{
    qpca_flowdatatype fd = flowData(20, classid);
    qtdtest::setDamperTable(fd, {{0, 10, 100}, {100, 10, 10}});
    return fd;
}

// Holds the code and the position of one call, so that a test can check both.
struct Position {
    int16_t code;
    float pos;
};

// The position starts uninitialised, so the checks rely on qpca_damper_pos writing it for failure
// codes too.
Position positionAt(const qpca_flowdatatype& fd, float qv, float dp)
{
    Position p;
    p.code = qpca_damper_pos(&fd, qv, dp, &p.pos);
    return p;
}

} // namespace

// Runs at the table's own airflow of 10 l/s, so the entry pressures of 100 and 10 Pa apply without
// conversion.
TEST(DamperPosition, FromPressure)
{
    const qpca_flowdatatype fd = twoEntryDamper();
    struct Case {
        float dp;
        int16_t code;
        float pos;
    };
    // Positions are linear in the logarithm of the pressure: sqrt(100 x 10) = 31.6228 Pa lies at
    // 50, and 100.5 Pa at 100 x ln(100 / 100.5) / ln(10) = -0.2166. The two ends differ within the
    // margin: 9.95 Pa would extrapolate to about 100.22, but 100 is expected.
    const Case cases[] = {
        {31.6228f, 0, 50},
        {100.5f, 0, -0.2166f}, // within the 1 % margin: extrapolated
        {200, 1, 0},           // above the most closed position
        {9.95f, 0, 100},       // within the margin below the most open one
        {5, -1, 100},          // below the most open position
        {100, 0, 0},
        {10, 0, 100},
    };
    for (const Case& c : cases) {
        const Position p = positionAt(fd, 10, c.dp);
        EXPECT_EQ(p.code, c.code) << c.dp << " Pa";
        EXPECT_NEAR(p.pos, c.pos, 2e-3f) << c.dp << " Pa";
    }
}

// Each record differs from the working fixture in the one property that should produce its code.
TEST(DamperPosition, Codes)
{
    qpca_flowdatatype noData = twoEntryDamper();
    // A duct count of 0 is what makes a record count as having no flow data.
    noData.nduct = 0;
    qpca_flowdatatype notDamper = twoEntryDamper();
    notDamper.conntype = 10;
    qpca_flowdatatype empty = twoEntryDamper();
    empty.ndamper = 0;
    qpca_flowdatatype badFirst = twoEntryDamper();
    badFirst.dampertable[0][1] = 0;
    qpca_flowdatatype badMiddle = flowData(22);
    // The bad entry sits between two good ones, so a check of the end entries alone would miss it.
    // This record also covers connection type 22.
    qtdtest::setDamperTable(badMiddle, {{0, 10, 100}, {50, -1, 30}, {100, 10, 10}});
    qpca_flowdatatype pastRoom = twoEntryDamper();
    // A count larger than the table must give the same code as an empty table, before any row past
    // the end is read.
    pastRoom.ndamper = QPCA_MAX_DAMPER_ROWS + 1;

    struct Case {
        const char* name;
        const qpca_flowdatatype* fd;
        float qv, dp;
        int16_t code;
    };
    const qpca_flowdatatype fd = twoEntryDamper();
    // The limit for airflow and pressure is 1e-5, so 5e-6 lies below it while the other value
    // stays usable.
    const Case cases[] = {
        {"tiny airflow", &fd, 5e-6f, 30, -4},
        {"tiny pressure", &fd, 10, 5e-6f, -4},
        {"no flow data", &noData, 10, 30, -3},
        {"not a damper", &notDamper, 10, 30, 2},
        {"empty table", &empty, 10, 30, -3},
        {"first airflow 0", &badFirst, 10, 30, -5},
        {"middle airflow below 0", &badMiddle, 10, 30, -5},
        {"table count past its room", &pastRoom, 10, 30, -3},
    };
    for (const Case& c : cases) {
        const Position p = positionAt(*c.fd, c.qv, c.dp);
        EXPECT_EQ(p.code, c.code) << c.name;
        // Exact comparison, since a failure must store 0 itself and not a calculated value near
        // it.
        EXPECT_EQ(p.pos, 0.0f) << c.name;
    }
}

// The opposite direction: a pressure from an airflow and a position, including positions outside
// the table and records without a usable one.
TEST(DamperPosition, PressureAtAPosition)
{
    const qpca_flowdatatype fd = twoEntryDamper();
    qpca_flowdatatype descending = flowData(20);
    // Entry 0 is still the most closed one, but has the highest position. Clamping 150 must
    // therefore end at position 100 with 100 Pa, where the ascending table gives 10 Pa.
    qtdtest::setDamperTable(descending, {{100, 10, 100}, {0, 10, 10}});
    qpca_flowdatatype single = flowData(20);
    // With one entry the position has no influence: 25 x (20 / 10)² = 100 Pa.
    qtdtest::setDamperTable(single, {{40, 10, 25}});
    qpca_flowdatatype notDamper = flowData(10);
    // Other connection types ignore the position and scale the adjustment point: 50 x (40 / 20)² =
    // 200 Pa.
    qtdtest::setAdjPoint(notDamper, 20, 50);
    qpca_flowdatatype zeroAirflow = twoEntryDamper();
    zeroAirflow.dampertable[0][1] = 0;
    qpca_flowdatatype empty = twoEntryDamper();
    empty.ndamper = 0;

    struct Case {
        const char* name;
        const qpca_flowdatatype* fd;
        float qv, pos, dp;
    };
    // Doubling the airflow multiplies the pressure by four, from 31.6228 to 126.491 Pa.
    const Case cases[] = {
        {"halfway", &fd, 10, 50, 31.6228f},
        {"twice the airflow", &fd, 20, 50, 126.491f},
        {"clamped to the open end", &fd, 10, 150, 10},
        {"clamped to the closed end", &fd, 10, -20, 100},
        {"descending positions", &descending, 10, 50, 31.6228f},
        {"descending, clamped", &descending, 10, 150, 100},
        {"one entry", &single, 20, 0, 100},
        {"not a damper: minimum pressure", &notDamper, 40, 75, 200},
        {"first airflow 0", &zeroAirflow, 10, 50, 0},
        {"empty table", &empty, 10, 50, 0},
    };
    // The tolerance is relative, with a small fixed part so that the cases expecting 0 have some
    // room.
    for (const Case& c : cases)
        EXPECT_NEAR(qpca_dptot_damperpos(c.fd, c.qv, c.pos), c.dp, 1e-4f * c.dp + 1e-6f) << c.name;
}

// Checks that the three functions agree on one table, first read as static pressures and then as
// total ones.
TEST(DamperPosition, PressureKindsAtAPosition)
{
    qpca_flowdatatype fd = twoEntryDamper("NEJ");
    fd.connarea = 0.002f; // 5 m/s at 10 l/s: 15 Pa dynamic
    // The table holds static pressures, converted to total.
    EXPECT_NEAR(qpca_dptot_damperpos(&fd, 10, 50), 46.6228f, 1e-3f);
    EXPECT_NEAR(qpca_dpst_damperpos(&fd, 10, 50), 31.6228f, 1e-3f);
    EXPECT_NEAR(qpca_dp_damperpos(&fd, 10, 50), 31.6228f, 1e-3f);
    // Duct type 120 makes the same table hold total pressures, so the static pressure is now
    // 31.6228 - 15 = 16.6228 Pa, and the record's own kind follows the table in both cases.
    fd.duct.type = 120;
    EXPECT_NEAR(qpca_dptot_damperpos(&fd, 10, 50), 31.6228f, 1e-3f);
    EXPECT_NEAR(qpca_dpst_damperpos(&fd, 10, 50), 16.6228f, 1e-3f);
    EXPECT_NEAR(qpca_dp_damperpos(&fd, 10, 50), 31.6228f, 1e-3f);
}

TEST(DamperPosition, WithoutFlowDataThePressureIsAFailureValue)
{
    // -2.0 from all three, never turned into a plausible static pressure.
    qpca_flowdatatype fd = twoEntryDamper("NEJ");
    // The area gives 15 Pa of dynamic pressure, so a failure value that went through the
    // conversion would show up as -17 and not -2.
    fd.connarea = 0.002f;
    fd.nduct = 0;
    EXPECT_EQ(qpca_dptot_damperpos(&fd, 10, 50), -2.0f);
    EXPECT_EQ(qpca_dpst_damperpos(&fd, 10, 50), -2.0f);
    EXPECT_EQ(qpca_dp_damperpos(&fd, 10, 50), -2.0f);
    // Starts at a value other than 0 to show that the function writes the output on failure.
    float dptot = -1.0f;
    EXPECT_EQ(qpca_damperpos_dptot(&fd, 10, 50, &dptot), -2);
    EXPECT_EQ(dptot, 0.0f);
}

// Builds random tables and checks that the position found from a calculated pressure is the one
// the pressure came from.
TEST(DamperPosition, PositionAndPressureAreInverse)
{
    // The fixed seed gives the same tables on each run, so a failing round can be repeated.
    std::mt19937 random(3804);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 40; ++round) {
        // Positions ascending, coefficients falling from closed to open.
        qpca_flowdatatype fd = flowData(20);
        // Gives tables of 2 to 7 entries.
        const int n = 2 + round % 6;
        float pos = 0.0f;
        // This is the entry's pressure at 10 l/s, which the loop converts to the entry's own
        // airflow: 500 Pa at 10 l/s is stored as 2000 Pa at 20 l/s.
        float dp = 500.0f;
        for (int j = 0; j < n; ++j) {
            fd.dampertable[j][0] = pos;
            fd.dampertable[j][1] = 10.0f + 40.0f * unit(random);
            fd.dampertable[j][2] = dp * fd.dampertable[j][1] * fd.dampertable[j][1] / 100.0f;
            pos += 5.0f + 20.0f * unit(random);
            // The factor stays below 1, so the pressure at a common airflow falls from entry to
            // entry and each pressure belongs to one position only.
            dp *= 0.2f + 0.6f * unit(random);
        }
        fd.ndamper = static_cast<int16_t>(n);
        const float first = fd.dampertable[0][0];
        const float last = fd.dampertable[n - 1][0];
        for (int k = 0; k <= 50; ++k) {
            const float at = first + (last - first) * k / 50.0f;
            // Just past an entry the pressure still comes from the segment
            // before it.
            bool pastEntry = false;
            // Leaves out positions less than 0.05 above an entry; the entries themselves are still
            // tested.
            for (int j = 0; j < n; ++j)
                pastEntry = pastEntry || (at > fd.dampertable[j][0] && at < fd.dampertable[j][0] + 0.05f);
            if (pastEntry)
                continue;
            // The airflow is unrelated to those of the table, so both directions have to convert
            // the entries to it.
            const float qv = 5.0f + 100.0f * unit(random);
            const float p = qpca_dp_damperpos(&fd, qv, at);
            const Position back = positionAt(fd, qv, p);
            ASSERT_EQ(back.code, 0) << "round " << round << ", position " << at;
            // The tolerance grows with the position, from 0.01 at 0 to 0.02 at 100.
            ASSERT_NEAR(back.pos, at, 0.01f + 1e-4f * std::fabs(at)) << "round " << round;
        }
    }
}

// The static and total variants must convert to the record's own kind before the search.
TEST(DamperPosition, StaticAndTotalInput)
{
    qpca_flowdatatype fd = twoEntryDamper("NEJ");
    fd.connarea = 0.002f; // 15 Pa dynamic at 10 l/s
    float pos = 0.0f;
    // The table is static here: 46.6228 - 15 = 31.6228 Pa, which lies at position 50.
    EXPECT_EQ(qpca_damper_pos_ptot(&fd, 10, 46.6228f, &pos), 0);
    EXPECT_NEAR(pos, 50.0f, 2e-3f);
    EXPECT_EQ(qpca_damper_pos_pst(&fd, 10, 31.6228f, &pos), 0);
    EXPECT_NEAR(pos, 50.0f, 2e-3f);
    // Now the table is total, so the static input is the one to convert: 16.6228 + 15 = 31.6228
    // Pa.
    fd.duct.type = 120;
    EXPECT_EQ(qpca_damper_pos_pst(&fd, 10, 16.6228f, &pos), 0);
    EXPECT_NEAR(pos, 50.0f, 2e-3f);
}

// Covers where the attenuation comes from: interpolation by position or airflow, the behaviour
// outside the keys, and the priority of the single correction.
TEST(DamperAttenuation, FromTheCorrections)
{
    qpca_flowdatatype byPosition = twoEntryDamper();
    byPosition.corrbyvalue[0].key = 0;
    byPosition.corrbyvalue[1].key = 100;
    // The two spectra differ by another amount in each band, so a mixed-up band shows. Halfway,
    // band 0 is (10 + 20) / 2 = 15 and band 7 is (17 + 41) / 2 = 29.
    for (int b = 0; b < QPCA_BANDS; ++b) {
        byPosition.corrbyvalue[0].db[b] = static_cast<uint8_t>(10 + b);
        byPosition.corrbyvalue[1].db[b] = static_cast<uint8_t>(20 + 3 * b);
    }
    byPosition.ncorrbyvalue = 2;

    qpca_flowdatatype byAirflow = byPosition;
    // For this type the keys are airflows, and 150 l/s lies halfway between 100 and 200. The
    // pressure passed is 0 because it plays no part.
    byAirflow.conntype = 30;
    byAirflow.corrbyvalue[0].key = 100;
    byAirflow.corrbyvalue[1].key = 200;

    qpca_lwspectrumtype dlw;
    EXPECT_EQ(qpca_dlw(&byPosition, 10, 31.6228f, &dlw), 0); // position 50
    for (int b = 0; b < QPCA_BANDS; ++b)
        EXPECT_NEAR(dlw.lw[b], (10 + b + 20 + 3 * b) / 2.0f, 1e-3f) << "band " << b;
    EXPECT_EQ(qpca_dlw(&byAirflow, 150, 0, &dlw), 0);
    for (int b = 0; b < QPCA_BANDS; ++b)
        EXPECT_NEAR(dlw.lw[b], (10 + b + 20 + 3 * b) / 2.0f, 1e-4f) << "band " << b;
    // Outside the keys the line goes on.
    EXPECT_EQ(qpca_dlw(&byAirflow, 300, 0, &dlw), 0);
    // At 300 l/s the line gives 10 + (300 - 100) / 100 x 10 = 30.
    EXPECT_NEAR(dlw.lw[0], 30.0f, 1e-4f);
    // A failed position (pressure too small) takes the first entry.
    EXPECT_EQ(qpca_dlw(&byPosition, 10, 0, &dlw), 0);
    // The failed search leaves position 0, which is the first key, so band 7 is 10 + 7.
    EXPECT_NEAR(dlw.lw[7], 17.0f, 1e-4f);
    // A position above the most closed one (code 1) is still used.
    EXPECT_EQ(qpca_dlw(&byPosition, 10, 500, &dlw), 0);
    // Here the position is 0 as well, but as the nearest end of the table.
    EXPECT_NEAR(dlw.lw[7], 17.0f, 1e-4f);

    // The single sound correction wins over the corrections by value.
    qpca_flowdatatype single = byPosition;
    for (int b = 0; b < QPCA_BANDS; ++b)
        single.soundcorr[b] = static_cast<uint8_t>(b);
    single.nsoundcorr = 1;
    EXPECT_EQ(qpca_dlw(&single, 10, 31.6228f, &dlw), 0);
    for (int b = 0; b < QPCA_BANDS; ++b)
        EXPECT_EQ(dlw.lw[b], static_cast<float>(b));
}

// Each record breaks one condition for interpolating; the unchanged record at the end shows that
// the zeros come from those changes.
TEST(DamperAttenuation, ZerosWithoutUsableCorrections)
{
    qpca_flowdatatype base = twoEntryDamper();
    base.corrbyvalue[0].key = 0;
    base.corrbyvalue[1].key = 100;
    // Equal values at both keys make the result 9 at any position, so a nonzero band reveals a
    // correction that should not apply.
    base.corrbyvalue[0].db[3] = 9;
    base.corrbyvalue[1].db[3] = 9;
    base.ncorrbyvalue = 2;

    qpca_flowdatatype noData = base;
    noData.nduct = 0;
    qpca_flowdatatype pointType = base;
    pointType.conntype = 12;
    qpca_flowdatatype oneEntry = base;
    oneEntry.ncorrbyvalue = 1;
    qpca_flowdatatype keysFalling = base;
    // Equal keys leave no interval to interpolate over, and the slope would divide by 0.
    keysFalling.corrbyvalue[1].key = 0;
    const qpca_flowdatatype* records[] = {&noData, &pointType, &oneEntry, &keysFalling};
    for (const qpca_flowdatatype* fd : records) {
        // Filled with -1 so that the zeros must have been written by the call.
        qpca_lwspectrumtype dlw = qtdtest::flat(-1);
        EXPECT_EQ(qpca_dlw(fd, 10, 31.6228f, &dlw), 0);
        for (int b = 0; b < QPCA_BANDS; ++b)
            EXPECT_EQ(dlw.lw[b], 0.0f);
    }
    qpca_lwspectrumtype dlw;
    EXPECT_EQ(qpca_dlw(&base, 10, 31.6228f, &dlw), 0);
    EXPECT_NEAR(dlw.lw[3], 9.0f, 1e-5f);
}

TEST(DamperAttenuation, StaticAndTotalInput)
{
    qpca_flowdatatype fd = twoEntryDamper("NEJ");
    fd.connarea = 0.002f;
    fd.corrbyvalue[0].key = 0;
    fd.corrbyvalue[1].key = 100;
    // Band 0 rises from 0 to 40 between the keys, so position 50 gives 20; both pressure inputs
    // below stand for that position.
    fd.corrbyvalue[1].db[0] = 40;
    fd.ncorrbyvalue = 2;
    qpca_lwspectrumtype dlw;
    EXPECT_EQ(qpca_dlw_ptot(&fd, 10, 46.6228f, &dlw), 0);
    EXPECT_NEAR(dlw.lw[0], 20.0f, 1e-2f);
    EXPECT_EQ(qpca_dlw_pst(&fd, 10, 31.6228f, &dlw), 0);
    EXPECT_NEAR(dlw.lw[0], 20.0f, 1e-2f);
}

// Checks k = dp / qv² for an adjustment point, a curve and a damper table, then the records that
// give none.
TEST(OpeningCoefficient, ByConnectionType)
{
    qpca_flowdatatype point = flowData(10);
    qtdtest::setAdjPoint(point, 20, 50);
    qpca_flowdatatype curve = flowData(12);
    // The first two points share k = 0.05 (5 / 100 and 20 / 400), while the last gives 0.0375.
    qtdtest::setAdjCurve(curve, {{10, 5}, {20, 20}, {40, 60}});
    qpca_flowdatatype damper = flowData(20);
    qtdtest::setDamperTable(damper, {{0, 10, 100}, {100, 30, 10}});

    double k = 0.0;
    EXPECT_EQ(qpca_opening_coefficient(&point, 0, &k), 0);
    EXPECT_NEAR(k, 50.0 / 400.0, 1e-7);
    EXPECT_EQ(qpca_opening_coefficient(&curve, 0, &k), 0);
    EXPECT_NEAR(k, 0.05, 1e-7);
    // The mean airflow 20 l/s; position 50 lies halfway in log pressure.
    EXPECT_EQ(qpca_opening_coefficient(&damper, 50, &k), 0);
    // At 20 l/s the entries give 100 x 4 = 400 Pa and 10 x 400 / 900 = 4.44 Pa. Their geometric
    // mean is 42.16 Pa, and divided by 20² this makes k about 0.105.
    EXPECT_NEAR(k, std::sqrt(400.0 * (10.0 * 400.0 / 900.0)) / 400.0, 1e-6);

    qpca_flowdatatype range = flowData(30);
    qpca_flowdatatype noData = point;
    noData.nduct = 0;
    // A point type whose adjustment point was never set.
    qpca_flowdatatype noPoint = flowData(11);
    qpca_flowdatatype tinyAirflow = point;
    tinyAirflow.adjpoint[0] = 5e-5f;
    const qpca_flowdatatype* failing[] = {&range, &noData, &noPoint, &tinyAirflow};
    for (const qpca_flowdatatype* fd : failing) {
        // Reset for each record, so that a value written despite the failure is noticed.
        k = -7.0;
        EXPECT_EQ(qpca_opening_coefficient(fd, 0, &k), -1);
        EXPECT_EQ(k, -7.0);
    }
}
