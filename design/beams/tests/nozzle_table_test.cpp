// The nozzle table: the fixed nozzle of each standard nozzle, the pair that
// brackets a target chamber pressure and the texts of the result.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "beams/nozzle_table.h"

namespace {

constexpr float kLength = 2250.0f;
constexpr float kFull = 2400.0f;
constexpr float kAirflow = 30.0f;

// Four standard nozzles A to D, two nozzle rows at 30 mm, pitch limits 20 to
// 60 mm; a larger nozzle gives a lower chamber pressure.
class NozzleRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        nozzle_table_release(0);
        const char* names[] = {"A", "B", "C", "D"};
        const float pressures[] = {120.0f, 80.0f, 50.0f, 30.0f};
        rows.assign(4, nozzle_rowtype());
        for (int i = 0; i < 4; ++i) {
            strcpy(rows[i].name, names[i]);
            rows[i].pressure = pressures[i];
            rows[i].data = {2, 100.0f, 6.0f, 30.0f};
            rows[i].pitch_min = 20.0f;
            rows[i].pitch_max = 60.0f;
        }
    }
    void TearDown() override { nozzle_table_release(0); }
    int choose(float target, float length = kLength)
    {
        nozzle_tabletype* t = nozzle_table();
        t->rows = rows.data();
        t->count = static_cast<int16_t>(rows.size());
        t->airflow = kAirflow;
        t->target = target;
        return nozzle_rows_choose(t, length, kFull, 0, &bad);
    }
    // The pitch of a row the long way: the nozzles per row that the target
    // needs, rounded, spread over the active length.
    static float expectedPitch(float pressure, float target)
    {
        const double per_row = kLength / 30.0 * sqrt(pressure / target);
        return static_cast<float>(floor(kLength / floor(per_row + 0.5) * 10.0) / 10.0);
    }
    std::vector<nozzle_rowtype> rows;
    int16_t bad = 0;
};

} // namespace

TEST_F(NozzleRows, SelectionTable)
{
    struct Case {
        float target;
        int result;
        int pair;           // -1 none
        const char* chosen; // "" none
        int second;
    };
    const Case cases[] = {
        {80.5f, 0, -1, "B", 0},   // within 1 Pa of B: a standard nozzle
        {200.0f, 0, 0, "A", 0},   // above every row, row 0 valid, D too wide
        {100.0f, 0, 2, "C", 0},   // A-B brackets, the valid last row takes over
        {2000.0f, -1, -1, "", 0}, // every pitch above 60.05 mm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(choose(c.target), c.result);
        const nozzle_tabletype* t = nozzle_table();
        EXPECT_EQ(t->pair, c.pair);
        EXPECT_STREQ(t->chosen ? t->chosen->name : "", c.chosen);
        EXPECT_EQ(t->second, c.second);
        EXPECT_EQ(nozzle_custom_is_active(6), c.pair >= 0 ? 1 : 0);
        EXPECT_EQ(nozzle_custom_is_active(5), 0);
    }
}

TEST_F(NozzleRows, PitchAndCountOfEachRow)
{
    ASSERT_EQ(choose(100.0f), 0);
    for (const nozzle_rowtype& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(row.pitch, expectedPitch(row.pressure, 100.0f));
        EXPECT_EQ(row.nozzles % 2, 0);
        EXPECT_NEAR(row.factor, kAirflow / (2.25 * sqrt(row.pressure)), 1e-5);
        EXPECT_NEAR(row.factor_target, kAirflow / (2.25 * 10.0), 1e-5);
    }
}

TEST_F(NozzleRows, SecondRowChosenWhenItsFactorsAreCloser)
{
    // 40 Pa lies between C (50) and D (30), nearer D's 30 Pa in the factor.
    rows[2].pressure = 60.0f;
    rows[3].pressure = 38.0f;
    ASSERT_EQ(choose(40.0f), 0);
    EXPECT_EQ(nozzle_table()->pair, 2);
    EXPECT_STREQ(nozzle_table()->chosen->name, "D");
    EXPECT_EQ(nozzle_table()->second, 1);
}

TEST_F(NozzleRows, ACountOfZeroLeavesTheRowWithoutAPitch)
{
    // 10 mm of active length holds no 30 mm nozzle.
    EXPECT_EQ(choose(100.0f, 10.0f), -1);
    EXPECT_EQ(bad, -1);
    for (const nozzle_rowtype& row : rows) {
        EXPECT_EQ(row.nozzles, 0);
        EXPECT_EQ(row.pitch, 0.0f);
    }
    EXPECT_EQ(nozzle_table()->chosen, nullptr);
}

TEST_F(NozzleRows, PitchLimitsUpsideDownMakeTheRowInvalid)
{
    for (nozzle_rowtype& row : rows) {
        row.pitch_min = 60.0f;
        row.pitch_max = 20.0f;
    }
    EXPECT_EQ(choose(100.0f), -1);
    EXPECT_EQ(nozzle_table()->pair, -1);
}

TEST_F(NozzleRows, StandardPitchOfZeroFailsTheFixedNozzle)
{
    rows[1].data.pitch = 0.0f;
    EXPECT_EQ(choose(100.0f), -1);
    EXPECT_EQ(bad, 1);
}

TEST_F(NozzleRows, WidenedLimitsAcceptAPitchJustOutside)
{
    // A target whose pitch on A lands 0.0x mm above 60: still valid.
    rows[0].pitch_max = expectedPitch(120.0f, 200.0f) - 0.04f;
    ASSERT_EQ(choose(200.0f), 0);
    EXPECT_STREQ(nozzle_table()->chosen->name, "A");
    // 0.2 mm over: row 0 no longer opens pair 0 and nothing else is valid.
    rows[0].pitch_max = expectedPitch(120.0f, 200.0f) - 0.2f;
    EXPECT_EQ(choose(200.0f), -1);
    EXPECT_EQ(nozzle_table()->pair, -1);
}

TEST_F(NozzleRows, CustomTextInBothForms)
{
    wchar_t text[200];
    ASSERT_EQ(choose(80.5f), 0);
    nozzle_custom_text(text, 200);
    EXPECT_STREQ(text, L"Standard nozzle: B");
    EXPECT_EQ(nozzle_count(), 0);

    ASSERT_EQ(choose(200.0f), 0);
    const nozzle_rowtype& a = rows[0];
    nozzle_custom_text(text, 200);
    wchar_t expected[200];
    swprintf(expected, 200, L"Custom nozzle: A (A-B) / %d pcs / %0.1f mm", static_cast<int>(a.nozzles),
             double(a.pitch));
    EXPECT_STREQ(text, expected);
    EXPECT_EQ(nozzle_count(), static_cast<uint16_t>(a.nozzles / 2 * 30));

    nozzle_datatype data;
    ASSERT_EQ(nozzle_data_copy(&data), 0);
    EXPECT_EQ(int(data.present), 1);
    EXPECT_STREQ(data.text, "A");
    EXPECT_STREQ(data.text + 5, "A-B");
    EXPECT_EQ(float(data.pitch), a.pitch);
    EXPECT_EQ(int(data.count), a.nozzles);

    nozzle_table_release(1);
    nozzle_custom_text(text, 200);
    EXPECT_STREQ(text, L"");
    EXPECT_EQ(nozzle_data_copy(&data), 0);
    EXPECT_EQ(int(data.present), 0);
}

TEST_F(NozzleRows, ScaledAirflowFollowsThePitch)
{
    EXPECT_EQ(nozzle_scale_airflow(30.0f), 30.0f);   // nothing chosen
    ASSERT_EQ(choose(200.0f), 0);
    const float pitch = rows[0].pitch;
    EXPECT_NEAR(nozzle_scale_airflow(30.0f), 30.0 * sqrt(pitch / 30.0), 1e-4);
}

TEST(NozzleTable, NonPositiveAirflowOrTargetFails)
{
    for (float q : {0.0f, -5.0f}) {
        EXPECT_EQ(nozzle_calc(q, 80.0f, 0.0f), -1);
        EXPECT_STREQ(nozzle_table_error_text(), L"Couldn't find custom nozzle with current parameters!");
    }
    EXPECT_EQ(nozzle_calc(30.0f, 0.0f, 0.0f), -1);
    EXPECT_FALSE(isnan(nozzle_result_airflow()));
    nozzle_table_release(0);
}
