/*
 * Checks the table text that ida_table_build makes, and the calculations ida_fit and
 * ida_log_difference. The builder gets airflows and capacities through two callbacks, which a fake
 * answers from fixed points, so the text can be compared with a stored file. The fake counts calls
 * to know which point is wanted, so a table needs a fresh fake. The other table tests change the
 * decimal sign, the airflow setting, a callback's result or the points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "exports/ida_table.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace {

// The points of data/ida_three_points.py: airflow per pressure point, and
// per room temperature the power and water temperatures.
struct IdaFake {
    struct Row {
        float power, tin, tout;
    };
    std::vector<float> qv = {30.0f, 48.0f, 60.0f};
    std::vector<std::vector<Row>> rows = {
        {{420.0f, 14.0f, 15.0f}, {560.0f, 14.0f, 15.34f}, {705.0f, 14.0f, 15.68f}},
        {{510.0f, 14.0f, 15.22f}, {675.0f, 14.0f, 15.61f}, {850.0f, 14.0f, 16.03f}},
        {{580.0f, 14.0f, 15.39f}, {770.0f, 14.0f, 15.84f}, {965.0f, 14.0f, 16.31f}},
    };
    // Position of the next answer. It starts before the first point, so airflow must be called
    // before capacity. failCapacityAt counts capacity calls from 0 over the whole table, and -1
    // matches none.
    int point = -1, temp = 0, failCapacityAt = -1;
    bool fixed = false;

    ida_calcstype calcs()
    {
        ida_calcstype c{};
        // The callbacks reach the fake through this pointer, so it must outlive the returned
        // struct and stay where it is.
        c.ctx = this;
        c.airflow = [](void* ctx, int fixedAirflow, float) {
            auto* f = static_cast<IdaFake*>(ctx);
            f->fixed = fixedAirflow != 0;
            ++f->point;
            f->temp = 0;
            return 0;
        };
        c.capacity = [](void* ctx, float, ida_pointtype* p) {
            auto* f = static_cast<IdaFake*>(ctx);
            // With failCapacityAt = 4 the match is point 1, temp 1: the second temperature of the
            // second pressure point.
            if (f->point * 3 + f->temp == f->failCapacityAt)
                return -1;
            // Rows are handed out in call order and the temperature passed in is ignored. A fourth
            // call without a new airflow call would run past the row.
            const Row& r = f->rows[f->point][f->temp++];
            *p = {f->fixed ? 0.0f : f->qv[f->point], r.power, r.tin, r.tout};
            return 0;
        };
        return c;
    }
};

std::wstring fixtureText()
{
    const std::string bytes =
        tavtest::readFileBytes(tavtest::sourcePath(L"design\\exports\\tests\\data\\ida_three_points.txt"));
    // Widens byte by byte without decoding, which suits ASCII content.
    return std::wstring(bytes.begin(), bytes.end());
}

// Text after the last line end is dropped, so "a\r\nb\r\n" gives two lines and an unterminated
// last line would be missed in the counts.
std::vector<std::wstring> linesOf(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

} // namespace

TEST(IdaTable, DefaultsGiveNineLinesWithTheFitOnEveryThird)
{
    ida_settingstype s;
    ida_settings_defaults(&s);
    IdaFake fake;
    const ida_calcstype calcs = fake.calcs();
    std::wstring text;
    ASSERT_EQ(ida_table_build(nullptr, &s, &calcs, L'.', &text), 0);
    EXPECT_EQ(text, fixtureText());
    const auto lines = linesOf(text);
    // One header and 3 pressure points times 3 temperatures.
    ASSERT_EQ(lines.size(), 10u);
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto columns = std::count(lines[i].begin(), lines[i].end(), L'\t') + 1;
        EXPECT_EQ(columns, i % 3 == 0 ? 10 : 8) << i;
    }
}

TEST(IdaTable, DecimalCommaInDataLinesOnly)
{
    ida_settingstype s;
    ida_settings_defaults(&s);
    IdaFake fake;
    const ida_calcstype calcs = fake.calcs();
    std::wstring text;
    ASSERT_EQ(ida_table_build(nullptr, &s, &calcs, L',', &text), 0);
    std::wstring expected = fixtureText();
    // Length of the header with its line end; points before this offset must stay points.
    const size_t header = expected.find(L"\r\n") + 2;
    for (size_t i = header; i < expected.size(); ++i)
        if (expected[i] == L'.')
            expected[i] = L',';
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.substr(0, header), ida_header());
}

TEST(IdaTable, FixedAirflowGivesOneBlockAtZero)
{
    ida_settingstype s;
    ida_settings_defaults(&s);
    s.fixed_airflow = 1;
    IdaFake fake;
    const ida_calcstype calcs = fake.calcs();
    std::wstring text;
    ASSERT_EQ(ida_table_build(nullptr, &s, &calcs, L'.', &text), 0);
    const auto lines = linesOf(text);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, 2), L"0\t") << i;
}

TEST(IdaTable, FailuresEndTheTable)
{
    ida_settingstype s;
    ida_settings_defaults(&s);
    {
        IdaFake fake;
        fake.failCapacityAt = 4;
        const ida_calcstype calcs = fake.calcs();
        std::wstring text;
        EXPECT_EQ(ida_table_build(nullptr, &s, &calcs, L'.', &text), -1);
    }
    // Equal first and third differences: no K and n, a message.
    IdaFake fake;
    // With the room temperatures made equal below, the first and third water differences agree, so
    // the logarithm of their ratio is 0 and cannot be divided by.
    fake.rows[0][2] = fake.rows[0][0];
    const ida_calcstype calcs = fake.calcs();
    s.troom[2] = s.troom[0];
    std::wstring text;
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(ida_table_build(nullptr, &s, &calcs, L'.', &text), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"50 Pa"), std::wstring::npos);
}

TEST(IdaTable, FitRefusesPointsWithoutALaw)
{
    struct Case {
        double p[3], d[3];
        int expected;
    } const cases[] = {
        {{420, 560, 705}, {7.5, 10.3, 13.1}, 0},
        {{420, 560, 705}, {7.5, 10.3, 7.5}, -1}, // first and third difference equal
        {{0, 560, 705}, {7.5, 10.3, 13.1}, -1},
        {{420, 560, 705}, {7.5, 0, 13.1}, -1},
        {{420, -560, 705}, {7.5, 10.3, 13.1}, -1},
    };
    for (const Case& c : cases) {
        // Start values other than 0 show that a refused fit really writes its zeros.
        double k = -1.0, n = -1.0;
        EXPECT_EQ(ida_fit(c.p, c.d, &k, &n), c.expected);
        EXPECT_TRUE(std::isfinite(k) && std::isfinite(n));
        if (c.expected == 0) {
            // The law goes through the first and third point.
            EXPECT_NEAR(std::log(c.p[2] / c.p[0]) / std::log(c.d[2] / c.d[0]), n, 1e-12);
            EXPECT_GT(k, 0.0);
        } else {
            EXPECT_EQ(k, 0.0);
            EXPECT_EQ(n, 0.0);
        }
    }
}

TEST(IdaTable, LogDifference)
{
    double d = 0.0;
    EXPECT_EQ(ida_log_difference(22.0f, 14.0f, 15.0f, &d), 0);
    // The room is 8 above the inlet and 7 above the outlet: -1 / ln(8/7), about -7.49. The sign is
    // negative when the water is colder than the room.
    EXPECT_NEAR(d, (14.0 - 15.0) / std::log(8.0 / 7.0), 1e-9);
    EXPECT_EQ(ida_log_difference(22.0f, 14.0f, 14.0f, &d), 0);
    // Equal water temperatures would give 0/0; the limit is the plain difference, 14 - 22.
    EXPECT_DOUBLE_EQ(d, -8.0);
    EXPECT_EQ(ida_log_difference(22.0f, 20.0f, 23.0f, &d), -1); // crosses the room
    // d still held -8 from the call before, so this shows that a failure resets it.
    EXPECT_EQ(d, 0.0);
}
