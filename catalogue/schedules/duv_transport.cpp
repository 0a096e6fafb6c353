// Reading transport schedules, numbering new ones, and asking them for
// calendars and companies.
#include "schedules/duv_transport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "common/duv_text.h"
#include "database/duv_walk.h"
#include "gwmsg.h"

namespace {

// Loads class "E" records into schedules, either all of them into a list or one by its key, and
// both ways fill the struct through readSchedule. Questions about calendars and companies are
// answered from a list read earlier, without going back to the database. The search for a free key
// does the opposite and looks in the database itself.
enum : short { kCompany = 2531, kDayNumbers = 2532, kCalendar = 2603 };

constexpr size_t kMaxRoute = DUV_ROUTE_SIZE - 1;
constexpr int kMaxNumber = 99999;

void readSchedule(qb_file_handle db, const qb_record* rec, duv_transportscheduletype& s)
{
    const std::string key = duv::keyOf(db, rec);
    duv::copyBounded(s.key, DUV_TRANSPORT_KEY_SIZE, key);
    // Without an underscore find returns the largest size_t, and the minimum then limits the route
    // to eight characters. The key R1_03 gives R1.
    duv::copyBounded(s.route, DUV_ROUTE_SIZE, key.substr(0, std::min(key.find('_'), kMaxRoute)));
    duv::copyText(db, rec, kCompany, s.company, DUV_COMPANY_SIZE);
    duv::copyText(db, rec, kDayNumbers, s.daynumbers, DUV_DAY_NUMBERS_SIZE);
    // Each item is copied straight over an entry of 11 bytes: three for the code, one that becomes
    // its terminator, and seven for the week.
    s.nentries = static_cast<int16_t>(
        duv::copyItems(db, rec, kCalendar, s.entries, sizeof(duv_transportentrytype), DUV_MAX_CALENDAR));
    // Byte 3 is overwritten with the terminator, whatever the item held there. Blanks are then cut
    // from the end, so "AB " compares equal to "AB".
    for (int i = 0; i < s.nentries; ++i) {
        char* code = s.entries[i].code;
        code[3] = 0;
        for (int k = 2; k >= 0 && (code[k] == ' ' || code[k] == 0); --k)
            code[k] = 0;
    }
}

// The result points into the schedule passed in and is valid only as long as that is. The second
// limit in the loop keeps a count that is too large from reading past the array.
const duv_transportentrytype* entryOf(const duv_transportscheduletype& s, const char* code)
{
    for (int i = 0; i < s.nentries && i < DUV_MAX_CALENDAR; ++i)
        if (std::strcmp(s.entries[i].code, code) == 0)
            return &s.entries[i];
    return nullptr;
}

// Compares numbers and not text, so " 3" matches day 3. Empty day numbers serve no day.
bool servesDay(const duv_transportscheduletype& s, int day)
{
    for (const std::string& item : duv::splitFields(s.daynumbers, ',')) {
        int number = 0;
        if (std::sscanf(item.c_str(), "%d", &number) == 1 && number == day)
            return true;
    }
    return false;
}

} // namespace

void duv_transport_schedules_init(gwarray* list)
{
    duv::initList<duv_transportscheduletype>(list);
}

int duv_transport_schedules_read(gwarray* list)
{
    // Only an existing list has an item size to compare and to print.
    if (list && !duv::hasItemSize(list, sizeof(duv_transportscheduletype))) {
        gwmsg_infof(nullptr, "Fatal error: Array itemsize %d is different than transport schedule (%d)!",
                    static_cast<int>(list->itemsize), static_cast<int>(sizeof(duv_transportscheduletype)));
        return -1;
    }
    return duv::readClass<duv_transportscheduletype>(list, "E", [](qb_file_handle db, const qb_record* rec,
                                                                    duv_transportscheduletype& s) {
        readSchedule(db, rec, s);
        return true;
    });
}

int duv_transport_schedule_read(const char* key, duv_transportscheduletype* out)
{
    if (!out)
        return -1;
    // Cleared before the key is looked at, so a failed read leaves empty fields.
    std::memset(out, 0, sizeof *out);
    if (!key || !key[0])
        return -1;
    duv::ReadBracket read;
    if (!read.ok())
        return -1;
    const duv::Record rec = duv::findRecord(read.handle(), "E", key);
    if (!rec)
        return -1;
    readSchedule(read.handle(), rec.get(), *out);
    return 0;
}

int duv_get_transport_schedule_next_free_id(const char* route, char* key)
{
    if (!key)
        return -1;
    // Emptied before the remaining checks, so the caller finds an empty key after a failure.
    key[0] = 0;
    if (!route)
        return -1;
    duv::ReadBracket read;
    if (!read.ok())
        return -1;
    // Counting from 1 fills gaps: with only R2_05 in use, the result is R2_01.
    for (int n = 1; n <= kMaxNumber; ++n) {
        char candidate[64];
        // snprintf returns the full length even when it had to cut the text, so a long route is
        // caught as well. The limit leaves 20 characters and the terminator. Numbers from 100 on
        // take a third digit and lengthen the key.
        if (std::snprintf(candidate, sizeof candidate, "%s_%2.2d", route, n) >= DUV_TRANSPORT_KEY_SIZE)
            return -1;
        if (duv::findRecord(read.handle(), "E", candidate))
            continue;
        // Free only when the search did not stop on a damaged file.
        if (!duv::walkEndedCleanly(read.handle()))
            return -1;
        std::strcpy(key, candidate);
        return 0;
    }
    return -1;
}

int duv_get_transport_calender(const gwarray* list, const char* route, const char* company, const char* code,
                               char* week)
{
    if (!route || !company || !code || !week)
        return -1;
    const duv_transportscheduletype* items = duv::itemsOf<duv_transportscheduletype>(list);
    for (int32_t i = 0; items && i < list->count; ++i) {
        if (std::strcmp(items[i].route, route) != 0 || std::strcmp(items[i].company, company) != 0)
            continue;
        // A schedule that matches but lacks the code does not end the search; a later one of the
        // same route and company may have it.
        if (const duv_transportentrytype* entry = entryOf(items[i], code)) {
            std::memcpy(week, entry->week, DUV_WEEK_PATTERN_SIZE);
            return 0;
        }
    }
    return -1;
}

int duv_get_transport_companies(const gwarray* list, const char* route, const char* code, int day,
                                gwszarray* companies)
{
    if (!companies)
        return -1;
    // Emptied before the list is checked, so a refused list leaves no earlier companies behind.
    gwszarray_reset(companies);
    if (!duv::hasItemSize(list, sizeof(duv_transportscheduletype)))
        return -1;
    const duv_transportscheduletype* items = duv::itemsOf<duv_transportscheduletype>(list);
    std::set<std::string> listed;
    for (int32_t i = 0; items && route && code && i < list->count; ++i) {
        const duv_transportscheduletype& s = items[i];
        // The insertion must stay last. Placed earlier, it would record a company from a schedule
        // that fails another test, and a later schedule that fits would then be skipped as a
        // duplicate.
        if (std::strcmp(s.route, route) != 0 || !entryOf(s, code) || !servesDay(s, day) ||
            !listed.insert(s.company).second)
            continue;
        if (gwszarray_append(companies, s.company) != 0)
            return -2;
    }
    return companies->count;
}
