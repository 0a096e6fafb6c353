// Tests of calendar dates: text form, validation and day arithmetic checked
// against the platform's own calendar.
#include "gwdate.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Day number by the platform's file time, independent of the code under test.
int64_t platformDay(const gwdate& d)
{
    // The time fields stay zero, so the file time is exactly midnight and divides into whole days
    // without a remainder.
    SYSTEMTIME st = {};
    st.wYear = d.year;
    st.wMonth = d.month;
    st.wDay = d.day;
    FILETIME ft;
    EXPECT_TRUE(SystemTimeToFileTime(&st, &ft));
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    // File time counts 100-nanosecond ticks from 1 January 1601; a day has 24 * 60 * 60 *
    // 10,000,000 = 864,000,000,000 of them.
    return static_cast<int64_t>(u.QuadPart / 864000000000ULL);
}

// The reverse of platformDay: it builds midnight of the given day and lets the platform split it
// into day, month and year. The day number must not be negative, because it is cast to an unsigned
// type.
gwdate platformDate(int64_t dayNumber)
{
    ULARGE_INTEGER u;
    u.QuadPart = static_cast<ULONGLONG>(dayNumber) * 864000000000ULL;
    FILETIME ft{u.LowPart, u.HighPart};
    SYSTEMTIME st;
    EXPECT_TRUE(FileTimeToSystemTime(&ft, &st));
    return gwdate{static_cast<uint8_t>(st.wDay), static_cast<uint8_t>(st.wMonth), st.wYear};
}

// Nothing is validated here, so tests can also build impossible dates such as 31.13.2024 or the
// all-zero date.
gwdate D(int day, int month, int year)
{
    return gwdate{static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year)};
}

std::string text(const gwdate& d)
{
    char buf[GW_DATE_TEXT_SIZE];
    return gwdate_to_str(&d, buf, sizeof buf);
}

// The date d is carried forward by gwdate_add_days one day at a time, while the expected date is
// computed afresh from the day number, so a wrong step shows at the day it happens. The range
// covers about 109,000 days with a leap century year (2000) and a common one (2100). ASSERT stops
// at the first mismatch instead of repeating it for the days after it.
TEST(GwDate, EveryDayFrom1901To2199AgreesWithThePlatformCalendar)
{
    const gwdate first = D(1, 1, 1901);
    const int64_t firstDay = platformDay(first);
    const int64_t lastDay = platformDay(D(31, 12, 2199));
    // The fixed seed gives the same jumps on each run, so a failure can be repeated.
    std::mt19937 random(7);
    gwdate d = first;
    for (int64_t day = firstDay; day <= lastDay; ++day) {
        const gwdate expected = platformDate(day);
        ASSERT_EQ(text(d), text(expected));
        ASSERT_EQ(gwdate_diff(&d, &first), day - firstDay);
        ASSERT_EQ(gwdate_diff(&first, &d), firstDay - day);
        // On the first of a month its length is the distance to the first of the next one;
        // December rolls over to January of the following year.
        if (d.day == 1) {
            const gwdate next = d.month == 12 ? D(1, 1, d.year + 1) : D(1, d.month + 1, d.year);
            ASSERT_EQ(gwdate_days_in_month(d.year, d.month), platformDay(next) - day);
        }
        gwdate parsed{};
        ASSERT_EQ(gwdate_from_str(text(d).c_str(), &parsed), 0);
        ASSERT_EQ(gwdate_cmp(&parsed, &d), 0);

        // Jumps run from 0 to 4999 days, more than 13 years, so late ones land beyond 2199. A jump
        // of 0 makes the dates equal, and then both comparisons below must be false.
        const int32_t jump = static_cast<int32_t>(random() % 5000);
        gwdate later = d;
        ASSERT_EQ(gwdate_add_days(&later, jump), 0);
        ASSERT_EQ(text(later), text(platformDate(day + jump)));
        ASSERT_EQ(gwdate_cmp(&later, &d) > 0, jump > 0);
        ASSERT_EQ(gwdate_cmp(&d, &later) < 0, jump > 0);

        ASSERT_EQ(gwdate_add_days(&d, 1), 0);
    }
}

TEST(GwDate, Text)
{
    EXPECT_EQ(text(D(5, 3, 2024)), "05.03.2024");
    // The all-zero date stands for no date and gives an empty text rather than zeros.
    EXPECT_EQ(text(D(0, 0, 0)), "");
    // Day and month are padded with zeros, a short year with blanks to four places.
    EXPECT_EQ(text(D(1, 1, 999)), "01.01. 999");
    // Six bytes hold five characters and the terminator, so the text is cut after the month.
    char small[6];
    gwdate d = D(5, 3, 2024);
    EXPECT_STREQ(gwdate_to_str(&d, small, sizeof small), "05.03");
}

TEST(GwDate, Parsing)
{
    struct Case {
        const char* text;
        int result;
        gwdate date;
    };
    const Case cases[] = {
        {"5.3.2024", 0, D(5, 3, 2024)},
        {"05.03.2024", 0, D(5, 3, 2024)},
        {"29.02.2024", 0, D(29, 2, 2024)},
        {"2024-03-05", -1, {}},
        {"123.1.2024", -1, {}},
        {"1..2024", -1, {}},
        {".1.2024", -1, {}},
        {"1.123.2024", -1, {}},
        {"x.1.2024", -1, {}},
        {"1.1.", -1, {}},
        {"31.13.2024", -1, {}},
        {"0.1.2024", -1, {}},
        {"1.0.2024", -1, {}},
        {"29.02.2023", -1, {}},
        {"31.04.2024", -1, {}},
        {"1.1.0", -1, {}},
        {"1.1.99999", -1, {}},
        {"", -1, {}},
    };
    for (const Case& c : cases) {
        // A valid date is put in first, so a refused text can be seen to leave the output
        // untouched.
        gwdate out = D(9, 9, 1999);
        EXPECT_EQ(gwdate_from_str(c.text, &out), c.result) << c.text;
        const gwdate expected = c.result == 0 ? c.date : D(9, 9, 1999);
        EXPECT_EQ(gwdate_cmp(&out, &expected), 0) << c.text;
    }
    gwdate out{};
    EXPECT_EQ(gwdate_from_str("01.01.2024                                  x", &out), -1) << "longer than 43 characters";
}

// Years divisible by 100 are leap years only if 400 divides them too: 2000 is one, 1900 and 2100
// are not. A month outside 1 to 12 has 0 days.
TEST(GwDate, DaysInMonthAndYear)
{
    EXPECT_EQ(gwdate_days_in_month(2000, 2), 29);
    EXPECT_EQ(gwdate_days_in_month(1900, 2), 28);
    EXPECT_EQ(gwdate_days_in_month(2024, 2), 29);
    EXPECT_EQ(gwdate_days_in_month(2100, 2), 28);
    EXPECT_EQ(gwdate_days_in_month(2023, 13), 0);
    EXPECT_EQ(gwdate_days_in_month(2023, 0), 0);
    EXPECT_EQ(gwdate_days_in_year(2000), 366);
    EXPECT_EQ(gwdate_days_in_year(2100), 365);
}

TEST(GwDate, DiffAndAddAcrossBoundaries)
{
    gwdate a = D(1, 1, 2024), b = D(31, 12, 2023);
    EXPECT_EQ(gwdate_diff(&a, &b), 1);
    // The difference is first minus second. In 2024 the 29th lies between these dates, giving -2;
    // in 2100 the same span below is one day.
    a = D(28, 2, 2024);
    b = D(1, 3, 2024);
    EXPECT_EQ(gwdate_diff(&a, &b), -2);
    a = D(1, 3, 2100);
    b = D(28, 2, 2100);
    EXPECT_EQ(gwdate_diff(&a, &b), 1);

    gwdate d = D(30, 12, 2023);
    ASSERT_EQ(gwdate_add_days(&d, 3), 0);
    EXPECT_EQ(text(d), "02.01.2024");
    d = D(31, 1, 2024);
    ASSERT_EQ(gwdate_add_days(&d, 1), 0);
    EXPECT_EQ(text(d), "01.02.2024");
    // Zero and negative counts are accepted with result 0 but leave the date as it is; -5 does not
    // step back into January.
    ASSERT_EQ(gwdate_add_days(&d, 0), 0);
    ASSERT_EQ(gwdate_add_days(&d, -5), 0);
    EXPECT_EQ(text(d), "01.02.2024");

    gwdate bad = D(31, 13, 2024);
    EXPECT_EQ(gwdate_add_days(&bad, 1), -1);
    // The year is a 16-bit number, so the day after this one has no representation. The call
    // refuses and keeps the old date.
    gwdate last = D(31, 12, 65535);
    EXPECT_EQ(gwdate_add_days(&last, 1), -1);
    EXPECT_EQ(text(last), "31.12.65535");
}

TEST(GwDate, TodayIsAValidDate)
{
    gwdate today{};
    gwdate_today(&today);
    gwdate parsed{};
    EXPECT_EQ(gwdate_from_str(text(today).c_str(), &parsed), 0);
}

} // namespace
