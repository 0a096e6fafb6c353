// Transport schedules (record class "E", keyed by a route prefix, "_" and a
// two-digit number): the transport company of a route, its day numbers and
// its weekly calendar per entry code.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "tavduv_api.h"

enum {
    DUV_TRANSPORT_KEY_SIZE = 21,
    DUV_ROUTE_SIZE = 9,              // route prefix, at most 8 characters
    DUV_COMPANY_SIZE = 31,
    DUV_DAY_NUMBERS_SIZE = 9,
    DUV_MAX_CALENDAR = 100,
    DUV_WEEK_PATTERN_SIZE = 7,       // one character a weekday, not terminated
};

// One calendar entry (attribute 2603).
typedef struct duv_transportentrytype {
    char code[4];                        // at most 3 characters, trailing blanks cut
    char week[DUV_WEEK_PATTERN_SIZE];    // weekly pattern, not terminated
} duv_transportentrytype;
TAVDUV_LAYOUT(duv_transportentrytype, 11);

// One transport schedule.
typedef struct duv_transportscheduletype {
    char key[DUV_TRANSPORT_KEY_SIZE];
    char route[DUV_ROUTE_SIZE];              // the key up to its first "_"
    char company[DUV_COMPANY_SIZE];          // 2531
    char daynumbers[DUV_DAY_NUMBERS_SIZE];   // 2532: one-digit numbers joined by ","
    duv_transportentrytype entries[DUV_MAX_CALENDAR];
    int16_t nentries;
} duv_transportscheduletype;
TAVDUV_LAYOUT(duv_transportscheduletype, 1172);

// All texts of these operations are compared with case.

// Makes an empty gwarray of duv_transportscheduletype.
TAVDUV_CAPI void duv_transport_schedules_init(gwarray* list);
// Empties the list and appends every transport schedule in key order. 0;
// -1 when no read can begin or the file is damaged, and for a list of
// another item size (after a message that names it); -2 out of memory.
TAVDUV_CAPI int duv_transport_schedules_read(gwarray* list);
// Reads the schedule of that key into out. 0; -1 when there is none or no
// read can begin.
TAVDUV_CAPI int duv_transport_schedule_read(const char* key, duv_transportscheduletype* out);
// Writes into key (DUV_TRANSPORT_KEY_SIZE bytes) the first key "%s_%2.2d",
// numbering from 1, that no transport schedule uses. 0; -1 when no read can
// begin, the file is damaged or the key would not fit.
TAVDUV_CAPI int duv_get_transport_schedule_next_free_id(const char* route, char* key);
// Copies into week (DUV_WEEK_PATTERN_SIZE characters, not terminated) the
// weekly pattern of the entry of that code in the first schedule of the
// route and company that has one. 0; -1 when there is none.
TAVDUV_CAPI int duv_get_transport_calender(const gwarray* list, const char* route, const char* company,
                                           const char* code, char* week);
// Empties the string array and appends, each once, the companies of the
// schedules of the route that have an entry of the code and whose day
// numbers hold the day. Their number; -1 for a list that does not hold
// transport schedules; -2 out of memory.
TAVDUV_CAPI int duv_get_transport_companies(const gwarray* list, const char* route, const char* code, int day,
                                            gwszarray* companies);
