/*
 * Checks and steps calendar dates held in gwdate records. date_is_valid is the base test:
 * date_weekday asks it first, and ord_check_delivery_date combines both. The stepping functions
 * change the caller's record in place.
 */
#include "app_dates.h"

#include "app_util.h"

int date_is_valid(const gwdate* date, int notPast)
{
    // The plain range test comes first so that gwdate_days_in_month is asked only about months 1
    // to 12.
    if (!date || date->day < 1 || date->day > 31 || date->month < 1 || date->month > 12)
        return 0;
    if (date->day > gwdate_days_in_month(date->year, date->month))
        return 0;
    if (notPast) {
        gwdate today;
        gwdate_today(&today);
        // Only a today later than the date fails, so today itself still passes.
        if (gwdate_cmp(&today, date) > 0)
            return 0;
    }
    return 1;
}

int date_weekday(const gwdate* date)
{
    if (!date_is_valid(date, 0) || date->year < 2000)
        return -1;
    // 1 January 2000 was a Saturday.
    const gwdate first = {1, 1, 2000};
    const int32_t days = gwdate_diff(date, &first);
    // Day 0 is a Saturday, so adding 6 makes Sunday 0: 1 January 2000 gives 6 % 7 = 6, the next
    // day 7 % 7 = 0.
    return (days + 6) % 7;
}

void date_next_day(gwdate* date)
{
    if (date->day < 1)
        date->day = 1;
    if (date->day > 31)
        date->day = 31;
    if (date->month < 1)
        date->month = 1;
    if (date->month > 12)
        date->month = 12;
    if (date->year < 2000)
        date->year = 2000;
    const int day = date->day + 1;
    if (day > gwdate_days_in_month(date->year, date->month)) {
        date->day = 1;
        if (date->month == 12) {
            date->month = 1;
            ++date->year;
        } else {
            ++date->month;
        }
    } else {
        date->day = static_cast<uint8_t>(day);
    }
}

void date_add_months(gwdate* date, int months)
{
    // Months counted from year 0 so that any step, also a negative one,
    // carries into the years.
    long total = static_cast<long>(date->year) * 12 + (date->month - 1) + months;
    if (total < 0)
        total = 0;
    date->year = static_cast<uint16_t>(total / 12);
    date->month = static_cast<uint8_t>(total % 12 + 1);
    // The day is kept over the month step and may not exist there; date_next_day turns 31 January
    // plus one month, now 31 February, into 1 March.
    date_next_day(date);
}

int ord_check_delivery_date(HWND owner, const gwdate* date)
{
    int text = 0;
    const char* fallback = nullptr;
    if (!date_is_valid(date, 1)) {
        text = 4006;
        fallback = "Invalid date";
    } else if (date_weekday(date) == 6) {
        text = 4008;
        fallback = "Date is saturday";
    } else if (date_weekday(date) == 0) {
        text = 4010;
        fallback = "Date is sunday";
    }
    if (!fallback)
        return 1;
    if (owner)
        app_msgbox(owner, text, fallback);
    return 0;
}
