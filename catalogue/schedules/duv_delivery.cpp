// Reading delivery schedules and asking them for working days.
#include "schedules/duv_delivery.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/duv_text.h"
#include "database/duv_walk.h"
#include "gwmsg.h"

namespace {

// Turns class "D" records into fixed-size schedules and answers from the resulting list whether a
// plant works on a date. The list must be initialised and read before it can be asked. The answer
// is found by position, one character for each day of a month's text.
constexpr short kMonths = 2602;
constexpr int kMonthItem = 31;
constexpr size_t kPlantLength = 4;
// In the key 2110_2026 the year begins at position 5, after the plant and the underscore.
constexpr size_t kYearAt = 5;

void readSchedule(qb_file_handle db, const qb_record* rec, duv_deliveryscheduletype& s)
{
    const std::string key = duv::keyOf(db, rec);
    duv::copyBounded(s.plant, DUV_PLANT_SIZE, key.substr(0, kPlantLength));
    int year = 0;
    // The length is tested first so that the scan cannot start beyond the key. 2110_XXXX is long
    // enough but yields no number.
    if (key.size() <= kYearAt || std::sscanf(key.c_str() + kYearAt, "%d", &year) != 1) {
        gwmsg_info(nullptr, "Warning: Erroneous schedule information");
        year = 0;
    }
    s.year = year;
    char items[DUV_MONTHS][kMonthItem];
    const int n = duv::copyItems(db, rec, kMonths, items, kMonthItem, DUV_MONTHS);
    for (int m = 0; m < n; ++m)
        std::memcpy(s.months[m], items[m], kMonthItem);
}

} // namespace

void duv_delivery_schedules_init(gwarray* list)
{
    duv::initList<duv_deliveryscheduletype>(list);
}

int duv_delivery_schedules_read(gwarray* list)
{
    if (list && !duv::hasItemSize(list, sizeof(duv_deliveryscheduletype))) {
        gwmsg_info(nullptr, "Fatal error: Array itemsize is different than duv_deliveryscheduletype!");
        return -1;
    }
    return duv::readClass<duv_deliveryscheduletype>(list, "D", [](qb_file_handle db, const qb_record* rec,
                                                                   duv_deliveryscheduletype& s) {
        readSchedule(db, rec, s);
        return true;
    });
}

int duv_is_schedule_work_day(const gwarray* list, const char* plant, const gwdate* date)
{
    // These limits protect the indexing below; day 31 is the last one accepted.
    if (!plant || !date || date->month < 1 || date->month > DUV_MONTHS || date->day < 1 ||
        date->day >= DUV_MONTH_SIZE)
        return -1;
    duv_deliveryscheduletype s;
    if (duv::findItem<duv_deliveryscheduletype>(list, &s, [&](const duv_deliveryscheduletype& item) {
            return std::strcmp(item.plant, plant) == 0 && item.year == date->year;
        }) < 0)
        return -1;
    // Dates count from 1 and the arrays from 0: 3 January is months[0][2].
    switch (s.months[date->month - 1][date->day - 1]) {
    case '1': return 1;
    case '0': return 0;
    default: return -1;
    }
}
