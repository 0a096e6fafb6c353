// Calendar checks of the program: valid dates, weekdays, the next day and
// the month step, and whether a date may be a delivery date.
#pragma once

#include <windows.h>

#include "gwdate.h"

// 1 when day, month and year form a date (29 February only in a leap year);
// with notPast set, also today must not be after it. Else 0.
int date_is_valid(const gwdate* date, int notPast);
// 0 Sunday to 6 Saturday; -1 for an invalid date or one before 2000.
int date_weekday(const gwdate* date);
// Forces the date into range (day 1..31, month 1..12, year from 2000) and
// moves it on by one day.
void date_next_day(gwdate* date);
// Adds the months (any number, carried into the years), then one day.
void date_add_months(gwdate* date, int months);
// 1 when the date may be a delivery date: valid, not past, not on a
// Saturday or Sunday. Else 0, with a message when there is an owner.
int ord_check_delivery_date(HWND owner, const gwdate* date);
