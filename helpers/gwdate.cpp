// Calendar dates: text form, comparison, day counts and day arithmetic on
// the proleptic Gregorian calendar.
#include "gwdate.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

// Checks, prints, reads and compares dates held in three plain fields, and does day arithmetic by
// way of a serial day count. dayNumber turns a date into that count and fromDayNumber turns it
// back, so differences and additions across month ends and leap days are plain integer sums.
// Reading text and adding days both measure the day against gwdate_days_in_month before they write
// anything. Nothing is kept between calls.
static_assert(sizeof(gwdate) == 4, "gwdate is a packed 4-byte record");

namespace {

bool isLeap(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days since 1 March of year 0 of the date, counted in 400-year eras so that
// the leap day is the last day of each counting year.
int64_t dayNumber(int64_t year, int64_t month, int64_t day)
{
    // January and February become months 10 and 11 (March being 0) of the year before, which puts
    // 29 February last.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so a negative year is shifted first to round down: year -1
    // gives era -1 and yearOfEra 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // The month term is the days before the month: 0 for March, 31 for April, 337 for February, so
    // 29 February gives 365.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

void fromDayNumber(int64_t z, int64_t* year, int64_t* month, int64_t* day)
{
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    // Leap days are taken out before dividing by 365; day 1460, a 29 February, gives 1459 / 365 =
    // 3 and stays in its year.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    *day = dayOfYear - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

int64_t dayNumber(const gwdate* d)
{
    return dayNumber(d->year, d->month, d->day);
}

// Reads optional blanks and at least one digit from [p, end); false when no
// digit is there or the number passes the limit.
bool readNumber(const char* p, const char* end, int32_t limit, int32_t* value)
{
    while (p < end && *p == ' ')
        ++p;
    if (p >= end || *p < '0' || *p > '9')
        return false;
    int32_t v = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        // Testing after each digit keeps v small enough that the next multiplication by 10 cannot
        // overflow.
        if (v > limit)
            return false;
        ++p;
    }
    *value = v;
    return true;
}

} // namespace

void gwdate_today(gwdate* out)
{
    if (!out)
        return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    out->day = static_cast<uint8_t>(now.wDay);
    out->month = static_cast<uint8_t>(now.wMonth);
    out->year = now.wYear;
}

char* gwdate_to_str(const gwdate* date, char* out, int32_t size)
{
    if (!out || size < 1)
        return out;
    out[0] = 0;
    if (!date || (date->day == 0 && date->month == 0 && date->year == 0))
        return out;
    // Cuts at size - 1 characters and still ends the text with a zero.
    std::snprintf(out, static_cast<size_t>(size), "%02u.%02u.%4u", static_cast<unsigned>(date->day),
                  static_cast<unsigned>(date->month), static_cast<unsigned>(date->year));
    return out;
}

int gwdate_from_str(const char* text, gwdate* out)
{
    if (!text || !out)
        return -1;
    // Looks at no more than 44 bytes, so a result of 44 means too long.
    const size_t length = strnlen(text, 44);
    if (length > 43)
        return -1;
    const char* end = text + length;
    const char* first = static_cast<const char*>(std::memchr(text, '.', length));
    if (!first || first - text < 1 || first - text > 2)
        return -1;
    const char* second = static_cast<const char*>(std::memchr(first + 1, '.', static_cast<size_t>(end - first - 1)));
    if (!second || second - first - 1 < 1 || second - first - 1 > 2)
        return -1;
    int32_t day = 0, month = 0, year = 0;
    if (!readNumber(text, first, 99, &day) || !readNumber(first + 1, second, 99, &month)
        || !readNumber(second + 1, end, 9999, &year))
        return -1;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > gwdate_days_in_month(year, month))
        return -1;
    out->day = static_cast<uint8_t>(day);
    out->month = static_cast<uint8_t>(month);
    out->year = static_cast<uint16_t>(year);
    return 0;
}

int gwdate_cmp(const gwdate* a, const gwdate* b)
{
    if (a->year != b->year)
        return a->year - b->year;
    if (a->month != b->month)
        return a->month - b->month;
    return a->day - b->day;
}

int gwdate_days_in_month(int32_t year, int32_t month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

int gwdate_days_in_year(int32_t year)
{
    return isLeap(year) ? 366 : 365;
}

int32_t gwdate_diff(const gwdate* a, const gwdate* b)
{
    return static_cast<int32_t>(dayNumber(a) - dayNumber(b));
}

int gwdate_add_days(gwdate* date, int32_t n)
{
    // The date is tested before n, so an invalid one gives -1 even when n is 0.
    if (!date || date->month < 1 || date->month > 12 || date->day < 1
        || date->day > gwdate_days_in_month(date->year, date->month))
        return -1;
    if (n <= 0)
        return 0;
    int64_t year = 0, month = 0, day = 0;
    // The sum is 64-bit, and the locals leave the date untouched if the year turns out too large.
    fromDayNumber(dayNumber(date) + n, &year, &month, &day);
    if (year > 65535)
        return -1;
    date->day = static_cast<uint8_t>(day);
    date->month = static_cast<uint8_t>(month);
    date->year = static_cast<uint16_t>(year);
    return 0;
}
