// Calendar dates in the text form "dd.mm.yyyy" and their arithmetic.
#pragma once

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// A calendar date; all fields 0 is the empty date.
typedef struct gwdate {
    uint8_t day;   // 1 to 31
    uint8_t month; // 1 to 12
    uint16_t year; // full year, e.g. 2024
} gwdate;

// Size of a text buffer that holds any date text.
enum { GW_DATE_TEXT_SIZE = 16 };

// Today's local date.
void gwdate_today(gwdate* out);
// "dd.mm.yyyy" (year blank-padded to four characters), or an empty text for
// the empty date, cut to fit size bytes. Returns out.
char* gwdate_to_str(const gwdate* date, char* out, int32_t size);
// Reads "d.m.yyyy" or "dd.mm.yyyy" (at most 43 characters). 0, or -1 when the
// text lacks the form or the day, month or year is out of range (year 1 to
// 9999, day within its month); out is then unchanged.
int gwdate_from_str(const char* text, gwdate* out);
// Negative, 0 or positive as a is earlier than, equal to or later than b.
int gwdate_cmp(const gwdate* a, const gwdate* b);
// Days of the month (0 for a month outside 1..12).
int gwdate_days_in_month(int32_t year, int32_t month);
// 366 in a Gregorian leap year, else 365.
int gwdate_days_in_year(int32_t year);
// Signed number of days from b to a (positive when a is later).
int32_t gwdate_diff(const gwdate* a, const gwdate* b);
// Moves the date forward by n days; n of 0 or less changes nothing. 0, or -1
// (date unchanged) for an invalid date or a result past the year 65535.
int gwdate_add_days(gwdate* date, int32_t n);

#ifdef __cplusplus
}
#endif
