// Dates against Python's calendar (tests/data/calendar_2000_2099.txt: year,
// month, days, weekday of the 1st), and the month step and delivery check.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app_dates.h"
#include "modal_ui_harness.h"
#include "shell_test_support.h"
#include "tav_test_support.h"

namespace {

using shelltest::makeDate;

// The fields follow the order of the columns in the calendar file.
struct MonthLine {
    int year, month, days, firstWeekday;
};

std::vector<MonthLine> readCalendar()
{
    std::ifstream in(shelltest::narrow(tavtest::sourcePath(L"mainprogram/shell/tests/data/calendar_2000_2099.txt")));
    std::vector<MonthLine> lines;
    MonthLine m;
    // Stops at the end of the file or at the first number that can't be read. A file that won't
    // open gives an empty list, which the size check in the calendar test catches.
    while (in >> m.year >> m.month >> m.days >> m.firstWeekday)
        lines.push_back(m);
    return lines;
}

void expectDate(const gwdate& d, int day, int month, int year)
{
    EXPECT_EQ(d.day, day);
    EXPECT_EQ(d.month, month);
    EXPECT_EQ(d.year, year);
}

// The first Saturday of next year.
gwdate saturdayNextYear()
{
    gwdate today;
    gwdate_today(&today);
    // A date in next year is never past, whatever day the test runs. Weekday 6 is Saturday, at
    // most six steps from 1 January.
    gwdate d = makeDate(1, 1, today.year + 1);
    while (date_weekday(&d) != 6)
        date_next_day(&d);
    return d;
}

} // namespace

TEST(AppDatesTest, EveryDayOf2000To2099AgreesWithTheCalendar)
{
    const std::vector<MonthLine> lines = readCalendar();
    // 100 years of 12 months; a short or unreadable file would otherwise let the loop pass with
    // fewer checks.
    ASSERT_EQ(lines.size(), 1200u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const MonthLine& m = lines[i];
        // Runs to 31 in each month, so that the days beyond a shorter month's end are tested as
        // invalid too.
        for (int day = 1; day <= 31; ++day) {
            SCOPED_TRACE(testing::Message() << day << "." << m.month << "." << m.year);
            gwdate d = makeDate(day, m.month, m.year);
            const bool valid = day <= m.days;
            ASSERT_EQ(date_is_valid(&d, 0), valid ? 1 : 0);
            if (!valid) {
                ASSERT_EQ(date_weekday(&d), -1);
                continue;
            }
            // Weekdays count from 0 for Sunday. If the 1st is a Saturday, 6, the 3rd gives (6 + 3
            // - 1) % 7 = 1, a Monday.
            ASSERT_EQ(date_weekday(&d), (m.firstWeekday + day - 1) % 7);
            date_next_day(&d);
            if (day < m.days) {
                expectDate(d, day + 1, m.month, m.year);
            } else if (i + 1 < lines.size()) {
                expectDate(d, 1, lines[i + 1].month, lines[i + 1].year);
            } else {
                // After December 2099 the table has no next line, so the expected date is written
                // out.
                expectDate(d, 1, 1, 2100);
            }
        }
    }
}

TEST(AppDatesTest, EdgeCases)
{
    const struct {
        int day, month, year;
        int valid;
    } cases[] = {
        {29, 2, 2024, 1}, {29, 2, 2023, 0}, {31, 4, 2024, 0}, {0, 5, 2024, 0}, {1, 13, 2024, 0},
        {29, 2, 2100, 0}, // not a leap year under the Gregorian rule
    };
    for (const auto& c : cases) {
        gwdate d = makeDate(c.day, c.month, c.year);
        EXPECT_EQ(date_is_valid(&d, 0), c.valid) << c.day << "." << c.month << "." << c.year;
    }
    // A real calendar day, but before 2000, gets no weekday.
    gwdate d = makeDate(5, 5, 1999);
    EXPECT_EQ(date_weekday(&d), -1);

    // An invalid start is brought into range before the step: day 0 counts as 1 and becomes 2. In
    // the same way 40.0.1990 counts as 31.1.2000, and the next day is 1.2.2000.
    d = makeDate(0, 3, 2024);
    date_next_day(&d);
    expectDate(d, 2, 3, 2024);
    d = makeDate(40, 0, 1990);
    date_next_day(&d);
    expectDate(d, 1, 2, 2000);
}

TEST(AppDatesTest, NotPastRefusesYesterdayAndTakesToday)
{
    gwdate today;
    gwdate_today(&today);
    EXPECT_EQ(date_is_valid(&today, 1), 1);
    // Takes 1 January of last year, not the day before today. The same date passes with 0 as
    // second argument, so only the past check refuses it.
    gwdate yesterday = makeDate(1, 1, today.year - 1);
    EXPECT_EQ(date_is_valid(&yesterday, 1), 0);
    EXPECT_EQ(date_is_valid(&yesterday, 0), 1);
}

// The months are added first, then one day. 15.1.2024 with 27 months reaches month 28, which is
// April two years on, and the step makes it 16.4.2026. Going back, 10.6.2024 less 6 months reaches
// month 0, which is December 2023.
TEST(AppDatesTest, AddMonthsCarriesIntoTheYearsThenStepsADay)
{
    struct Case {
        int day, month, year, months;
        int eday, emonth, eyear;
    } cases[] = {
        {30, 11, 2023, 3, 1, 3, 2024},   // 30 February 2024 -> 1 March
        {30, 11, 2024, 3, 1, 3, 2025},
        {15, 1, 2024, 27, 16, 4, 2026},
        {31, 12, 2024, 12, 1, 1, 2026},  // 31 December 2025 + 1 day
        {10, 6, 2024, 0, 11, 6, 2024},
        {10, 6, 2024, 120, 11, 6, 2034},
        {10, 6, 2024, -6, 11, 12, 2023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year << " + " << c.months);
        gwdate d = makeDate(c.day, c.month, c.year);
        date_add_months(&d, c.months);
        expectDate(d, c.eday, c.emonth, c.eyear);
    }
}

// Steps through Saturday, Sunday and Monday, of which only the Monday is accepted. The harness has
// an answer ready, but with a null owner no box may appear, so its list must stay empty.
TEST(AppDatesTest, DeliveryCheckRefusesWeekendsAndPastDatesSilentlyWithoutOwner)
{
    tavtest::ModalUiHarness harness({IDOK});
    gwdate today;
    gwdate_today(&today);
    gwdate d = saturdayNextYear();
    EXPECT_EQ(ord_check_delivery_date(nullptr, &d), 0);
    date_next_day(&d);
    EXPECT_EQ(ord_check_delivery_date(nullptr, &d), 0);
    date_next_day(&d);
    EXPECT_EQ(ord_check_delivery_date(nullptr, &d), 1);
    gwdate past = makeDate(3, 1, today.year - 1);
    EXPECT_EQ(ord_check_delivery_date(nullptr, &past), 0);
    EXPECT_TRUE(harness.seen().empty());
}

TEST(AppDatesTest, DeliveryCheckTellsTheOwnerWhy)
{
    // A real window as owner is what makes the check show its message boxes.
    HWND owner = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // One answer for each of the three refusals expected below.
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    gwdate today;
    gwdate_today(&today);
    gwdate d = saturdayNextYear();
    EXPECT_EQ(ord_check_delivery_date(owner, &d), 0);
    date_next_day(&d);
    EXPECT_EQ(ord_check_delivery_date(owner, &d), 0);
    // 31 April exists in no year, so this reaches the invalid-date message whatever the current
    // year.
    gwdate bad = makeDate(31, 4, today.year + 1);
    EXPECT_EQ(ord_check_delivery_date(owner, &bad), 0);
    // Stops the test on a wrong count, before the entries are read by index. Their order is that
    // of the calls above.
    ASSERT_EQ(harness.seen().size(), 3u);
    EXPECT_NE(harness.seen()[0].text.find(L"saturday"), std::wstring::npos);
    EXPECT_NE(harness.seen()[1].text.find(L"sunday"), std::wstring::npos);
    EXPECT_NE(harness.seen()[2].text.find(L"Invalid date"), std::wstring::npos);
    DestroyWindow(owner);
}
