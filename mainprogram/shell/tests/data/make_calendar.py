# Writes calendar_2000_2099.txt: one line per month of 2000-2099 with the
# year, the month, its number of days and the weekday of its first day
# (0 Sunday .. 6 Saturday), from Python's calendar module.
import calendar
import os

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "calendar_2000_2099.txt"), "w", newline="\n") as out:
    for year in range(2000, 2100):
        for month in range(1, 13):
            first, days = calendar.monthrange(year, month)
            out.write(f"{year} {month} {days} {(first + 1) % 7}\n")
