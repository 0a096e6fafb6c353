/*
 * Checks the calculations behind the CADS rows: number texts, conversion of velocities to
 * airflows, k values, attenuation, spectrum correction and the search for the airflow at a sound
 * level. Apart from the bisection test, which reads real products, the tests fill a zeroed flow
 * record by hand and compare with values worked out beside them. The bisection test shows the
 * order the calculations are used in: read the flow data, convert it to airflows, take the k
 * values, then search at their positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/cadexp_lookup.h"
#include "base/cadexp_techdb.h"
#include "cads/cads_calc.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace {

// The exponent 2 goes with k = qv / sqrt(dp), the relation behind the expected k values below.
// Everything else is zero, so a test sets only the counts and arrays it uses.
std::unique_ptr<qpca_flowdatatype> emptyFlow()
{
    auto fd = std::make_unique<qpca_flowdatatype>();
    std::memset(fd.get(), 0, sizeof *fd);
    fd->dpexponent = 2;
    return fd;
}

} // namespace

TEST(CadsCalc, NumbersTakeADecimalComma)
{
    // The cases cover rounding (12.34 to 12,3 and -1.26 to -1,3), zeros kept to the full number of
    // decimals, and no comma at all when no decimals are asked for.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{0.12345, 5, "0,12345"}, {12.34, 1, "12,3"}, {0, 5, "0,00000"}, {-1.26, 1, "-1,3"},
                 {100, 0, "100"},         {7.25, 2, "7,25"}};
    for (const auto& c : cases)
        EXPECT_EQ(cads_number(c.value, c.decimals), c.text) << c.value;
}

// Types 22 and 11 must come back as 20 and 10 with their values multiplied by area times 1000, in
// the damper rows, the reference point and the measured points alike. Type 20 already holds
// airflows and must pass through unchanged.
TEST(CadsCalc, VelocitiesBecomeAirflowsOfTheConnection)
{
    // Round 200 mm: area 0.0314159 m2; rectangular 600 x 300: 0.18 m2.
    const struct {
        int16_t type, d1, d2;
        double area;
        int16_t expectedType;
    } cases[] = {{22, 200, 0, 0.2 * 0.2 * 0.785398163375, 20},
                 {11, 600, 300, 0.18, 10},
                 {20, 600, 300, 0.001, 20}};
    for (const auto& c : cases) {
        auto fd = emptyFlow();
        fd->conntype = c.type;
        // The limits 0.5 and 8 are velocities for the first two cases: 0.5 x 0.0314159 x 1000
        // gives 15.7 l/s.
        fd->duct = {c.type, c.d1, c.d2, 0.5f, 8.0f, 5, 400};
        fd->ndamper = 1;
        fd->dampertable[0][0] = 100;
        fd->dampertable[0][1] = 2.0f;
        fd->dampertable[0][2] = 10;
        fd->nadjpoint = 1;
        fd->adjpoint[0] = 3.0f;
        fd->npoints = 1;
        fd->points[0].qv = 4.0f;
        cads_to_airflows(fd.get());
        const int16_t type = fd->conntype, ducttype = fd->duct.type;
        EXPECT_EQ(type, c.expectedType);
        EXPECT_EQ(ducttype, c.expectedType);
        // The factor is 1 for type 20, so the area given in that case has no influence on the
        // result.
        const double f = c.type == 20 ? 1.0 : c.area * 1000;
        const float row = fd->dampertable[0][1], adj = fd->adjpoint[0], point = fd->points[0].qv;
        // The tolerance grows with the factor, which keeps the relative precision equal for all
        // three cases.
        EXPECT_NEAR(row, 2.0 * f, 1e-3 * f) << c.type;
        EXPECT_NEAR(adj, 3.0 * f, 1e-3 * f);
        EXPECT_NEAR(point, 4.0 * f, 1e-3 * f);
        const float qvmin = fd->duct.qvmin, qvmax = fd->duct.qvmax;
        if (c.type == 22) {  // 15.7 .. 251.3 l/s rounded outwards
            EXPECT_FLOAT_EQ(qvmin, 10.0f);
            EXPECT_FLOAT_EQ(qvmax, 300.0f);
        } else if (c.type == 11) {  // 90 .. 1440 l/s
            // A lower limit that already lies on a rounding step, 90, stays there, while 1440 goes
            // up to 1500.
            EXPECT_FLOAT_EQ(qvmin, 90.0f);
            EXPECT_FLOAT_EQ(qvmax, 1500.0f);
        } else {
            EXPECT_FLOAT_EQ(qvmin, 0.5f);
            EXPECT_FLOAT_EQ(qvmax, 8.0f);
        }
    }
}

TEST(CadsCalc, KCoefficientsOfDamperRowsAndOfAReferencePoint)
{
    auto fd = emptyFlow();
    cads_k k{};
    // Without a connection type, damper rows or a reference point there is nothing to compute
    // from.
    EXPECT_EQ(cads_k_values(fd.get(), &k), -1);

    // A reference point only: the maximum k alone.
    fd->conntype = 10;
    fd->nadjpoint = 1;
    // The reference point holds the airflow first and the pressure second: 40 / sqrt(100) = 4.
    fd->adjpoint[0] = 40;
    fd->adjpoint[1] = 100;
    ASSERT_EQ(cads_k_values(fd.get(), &k), 0);
    EXPECT_EQ(k.kmin, 0.0f);
    EXPECT_EQ(k.kmid, 0.0f);
    EXPECT_FLOAT_EQ(k.kmax, 4.0f);

    // Rows: closed 10 l/s at 100 Pa (k 1), open 40 l/s at 25 Pa (k 8). The
    // middle target lies between log(100) and log(dp/qv^2 g) of the open row:
    // the point with k 2.83 (half way in the logarithm) is nearest.
    fd->conntype = 20;
    fd->ndamper = 2;
    // Each row is position, airflow, pressure: 10 / sqrt(100) = 1 at position 10 and 40 / sqrt(25)
    // = 8 at position 100.
    const float rows[2][3] = {{10, 10, 100}, {100, 40, 25}};
    std::memcpy(fd->dampertable, rows, sizeof rows);
    // The points have k 1, 2.83, 8 and 4. The half-way value is sqrt(1 x 8) = 2.83, so the second
    // point must win.
    const float points[][2] = {{10, 100}, {20, 50}, {40, 25}, {20, 25}};
    for (const auto& p : points) {
        fd->points[fd->npoints].qv = p[0];
        fd->points[fd->npoints].dp = p[1];
        ++fd->npoints;
    }
    // The reference point with k 4 is still set from the first part; a kmax of 8 shows that damper
    // rows take precedence over it.
    ASSERT_EQ(cads_k_values(fd.get(), &k), 0);
    EXPECT_FLOAT_EQ(k.kmin, 1.0f);
    EXPECT_FLOAT_EQ(k.posmin, 10.0f);
    EXPECT_FLOAT_EQ(k.kmax, 8.0f);
    EXPECT_FLOAT_EQ(k.posmax, 100.0f);
    EXPECT_NEAR(k.kmid, 20 / std::sqrt(50.0f), 1e-4);

    // Velocity types fail.
    fd->conntype = 22;
    // The rows are still valid here, so only the type causes the refusal: velocities must go
    // through cads_to_airflows first.
    EXPECT_EQ(cads_k_values(fd.get(), &k), -1);
}

TEST(CadsCalc, AttenuationFromTheSpectrumOrTheLastPositionedRow)
{
    auto fd = emptyFlow();
    // With no data the result is still eight values, which keeps the field's format constant.
    EXPECT_EQ(cads_attenuation(fd.get()), "0;0;0;0;0;0;0;0");
    fd->ncorrbyvalue = 2;
    fd->corrbyvalue[0] = {10, {15, 12, 10, 9, 8, 8, 8, 8}};
    fd->corrbyvalue[1] = {100, {2, 1, 1, 1, 1, 1, 1, 3}};
    // Of the two positioned rows the last one counts, here the row of position 100.
    EXPECT_EQ(cads_attenuation(fd.get()), "2;1;1;1;1;1;1;3");
    fd->nsoundcorr = 1;
    const uint8_t spectrum[8] = {20, 18, 14, 9, 4, 3, 3, 255};
    std::memcpy(fd->soundcorr, spectrum, sizeof spectrum);
    // A spectrum outranks the positioned rows, which are still present. The 255 at the end must
    // print as 255, so the bytes are taken as unsigned.
    EXPECT_EQ(cads_attenuation(fd.get()), "20;18;14;9;4;3;3;255");
}

// The data file has one line beginning with "expected " and otherwise one point per line: airflow,
// pressure and eight band levels. Any other line, even an empty one, would be counted as a point.
TEST(CadsCalc, SpectrumCorrectionAgreesWithThePythonComputation)
{
    std::ifstream in(tavtest::sourcePath(L"cadexport/cads/tests/data/band_correction.txt").c_str());
    ASSERT_TRUE(in.good());
    auto fd = emptyFlow();
    EXPECT_EQ(cads_spectrum_correction(fd.get()), "0;0;0;0;0;0;0;0");
    std::string line, expected;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        if (line.rfind("expected ", 0) == 0) {
            // 9 is the length of "expected " with its blank.
            expected = line.substr(9);
            continue;
        }
        qpca_qvdplwpointtype p{};
        float qv = 0, dp = 0;
        words >> qv >> dp;
        p.qv = qv;
        p.dp = dp;
        float bands[8] = {};
        for (float& band : bands)
            words >> band;
        std::memcpy(p.lw, bands, sizeof bands);
        fd->points[fd->npoints++] = p;
    }
    const int16_t npoints = fd->npoints;
    // The exact count stops the test when the data file was read wrongly, before a comparison that
    // would mislead.
    ASSERT_EQ(npoints, 4);
    EXPECT_EQ(cads_spectrum_correction(fd.get()), expected);
}

// Each bisection stops within 60 evaluations or when its bounds are closer
// than 0.1, and its last interval holds the level asked for.
TEST(CadsCalc, SoundAirflowBisectionEndsAtTheLevel)
{
    cadexptest::ProcessDatabase db;
    ASSERT_TRUE(db.ok());
    ASSERT_GE(cadexp_techdb_handle(), 0);  // the room attenuation of 4 dB
    const struct {
        const char* cls;
        const char* code;
        float levels[4];
    } products[] = {{"MEZ", "MIJ/S-100-300(R4)", {20, 25, 30, 35}}, {"QEW", "QAS-200", {30, 40, 50, 60}}};
    // Counts the cases where the level really lies inside the search range, since the interval
    // checks below run only for those.
    int bracketed = 0;
    for (const auto& p : products) {
        auto m = cadexptest::member(p.code);
        auto fd = emptyFlow();
        ASSERT_EQ(cadexp_member_flowdata(p.cls, p.cls, m.get(), fd.get(), 0), 0) << p.code;
        // The conversion must come before the k values, which refuse velocity types.
        cads_to_airflows(fd.get());
        cads_k k{};
        ASSERT_EQ(cads_k_values(fd.get(), &k), 0) << p.code;
        for (float position : {k.posmin, k.posmax}) {
            for (float level : p.levels) {
                int evaluations = 0;
                float lo = 0, hi = 0;
                const float q = cads_sound_airflow(fd.get(), position, level, &evaluations, &lo, &hi);
                EXPECT_LE(evaluations, 60);
                EXPECT_TRUE(evaluations == 60 || hi - lo < 0.1f) << p.code << " " << level;
                EXPECT_GE(q, lo);
                EXPECT_LE(q, hi);
                // The search range runs from a tenth of the duct's minimum to ten times its
                // maximum.
                const float qmin = fd->duct.qvmin / 10, qmax = fd->duct.qvmax * 10;
                const float lpaLow = cads_lpa_at(fd.get(), position, qmin);
                const float lpaHigh = cads_lpa_at(fd.get(), position, qmax);
                // Outside this bracket no airflow in the range gives the level, so only the
                // stopping rule and the order of the bounds can be checked.
                if (lpaLow < level && level < lpaHigh) {
                    ++bracketed;
                    EXPECT_LE(cads_lpa_at(fd.get(), position, lo), level + 0.01f) << p.code << " " << level;
                    EXPECT_GE(cads_lpa_at(fd.get(), position, hi), level - 0.01f) << p.code << " " << level;
                }
            }
        }
    }
    // Two products, two positions and four levels make 16 cases; at least half must be bracketed,
    // or the test would pass without having checked any interval.
    EXPECT_GE(bracketed, 8);
    auto none = emptyFlow();
    // Starting at -1 proves that the count is written as 0 even when there is no data to search.
    int evaluations = -1;
    EXPECT_EQ(cads_sound_airflow(none.get(), 0, 30, &evaluations), 0.0f);
    EXPECT_EQ(evaluations, 0);
}
