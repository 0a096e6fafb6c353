// Delivery schedules (record class "D", keyed "plant_year"): the working
// days of one plant in one year.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "gwdate.h"
#include "tavduv_api.h"
#include "trading/duv_plantbasket.h"

enum { DUV_MONTHS = 12, DUV_MONTH_SIZE = 32 };

// One delivery schedule.
typedef struct duv_deliveryscheduletype {
    char plant[DUV_PLANT_SIZE];                  // the first 4 characters of the key
    int32_t year;                                // the key from its sixth character on
    char months[DUV_MONTHS][DUV_MONTH_SIZE];     // 2602: per day "1" working, "0" off
} duv_deliveryscheduletype;
TAVDUV_LAYOUT(duv_deliveryscheduletype, 400);

// Makes an empty gwarray of duv_deliveryscheduletype.
TAVDUV_CAPI void duv_delivery_schedules_init(gwarray* list);
// Empties the list and appends every delivery schedule in key order. A key
// whose year does not read draws "Warning: Erroneous schedule information"
// and is taken with year 0. 0; -1 when no read can begin or the file is
// damaged, and for a list of another item size ("Fatal error: Array itemsize
// is different than duv_deliveryscheduletype!"); -2 out of memory.
TAVDUV_CAPI int duv_delivery_schedules_read(gwarray* list);
// The day in the first schedule of that plant and year (compared with
// case): 1 a working day, 0 a day off; -1 when there is no such schedule,
// the date lies outside its months, or the day's character is neither "1"
// nor "0".
TAVDUV_CAPI int duv_is_schedule_work_day(const gwarray* list, const char* plant, const gwdate* date);
