// The packed date and its text.
#include "gwpacked_date.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(PackedDate, NinthOfJanuary2018)
{
    // The year is held in two bytes: 7 * 256 + 226 = 2018. The text puts the day first and pads
    // day and month to two digits.
    const gwpacked_date date{7, 226, 1, 9};
    char text[16];
    EXPECT_STREQ(gwpacked_date_to_str(&date, text, sizeof text), "09.01.2018");
}

TEST(PackedDate, AllZeroReadsEmpty)
{
    const gwpacked_date date{0, 0, 0, 0};
    // The buffer starts as "x", so a call that left it untouched would fail the comparison.
    char text[16] = "x";
    EXPECT_STREQ(gwpacked_date_to_str(&date, text, sizeof text), "");
}

TEST(PackedDate, TodayPacksTheLocalDate)
{
    SYSTEMTIME before, after;
    gwpacked_date today;
    GetLocalTime(&before);
    gwpacked_date_today(&today);
    GetLocalTime(&after);
    // Around midnight the date may change between the calls.
    const SYSTEMTIME& t = before.wDay == after.wDay ? before : after;
    EXPECT_EQ(today.yearhigh * 256 + today.yearlow, t.wYear);
    EXPECT_EQ(today.month, t.wMonth);
    EXPECT_EQ(today.day, t.wDay);
    char text[16], expected[16];
    // The expected text comes from the packed fields and not from the clock, so this check tests
    // the formatting apart from the date itself.
    std::snprintf(expected, sizeof expected, "%02u.%02u.%04u", unsigned{today.day}, unsigned{today.month},
                  unsigned(today.yearhigh * 256 + today.yearlow));
    EXPECT_STREQ(gwpacked_date_to_str(&today, text, sizeof text), expected);
}

} // namespace
