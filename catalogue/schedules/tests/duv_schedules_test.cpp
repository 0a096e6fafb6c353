// Delivery and transport schedules: working days, erroneous records, the
// next free schedule key, calendars and the companies of a route.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "modal_ui_harness.h"
#include "schedules/duv_delivery.h"
#include "schedules/duv_transport.h"
#include "tables/duv_listrelease.h"

namespace {

// Tests reading and querying of delivery and transport schedules on three kinds of data: the
// shared sample catalogue, a small catalogue written by the test, and a copy of the sample with a
// damaged page. Deliveries and Transports pair a list with its init and release functions, so a
// test only has to read into the list and ask it. Expected messages are caught by a
// ModalUiHarness, which has to exist before the call that shows them.
struct Deliveries : duvtest::List<duv_deliveryscheduletype> {
    Deliveries() : List(duv_delivery_schedules_init, duv_delivery_schedules_release) {}
};

struct Transports : duvtest::List<duv_transportscheduletype> {
    Transports() : List(duv_transport_schedules_init, duv_transport_schedules_release) {}
};

// Takes day, month and year in the order of gwdate's members. The casts do not check ranges, so
// dates such as 32 January can be built on purpose.
gwdate day(int d, int m, int y)
{
    return gwdate{static_cast<uint8_t>(d), static_cast<uint8_t>(m), static_cast<uint16_t>(y)};
}

class SampleSchedules : public duvtest::SampleCatalogue {};

TEST_F(SampleSchedules, WorkingDaysOfAPlant)
{
    Deliveries d;
    ASSERT_EQ(duv_delivery_schedules_read(&d.list), 0);
    ASSERT_EQ(d.list.count, 1);
    const auto& s = d.at(0);
    EXPECT_STREQ(s.plant, "1110");
    EXPECT_EQ(s.year, 2025);
    // The last three rows lie just outside the accepted limits: day 0, month 13 and day 32.
    const struct {
        const char* plant;
        gwdate date;
        int answer;
    } cases[] = {
        {"1110", day(1, 3, 2025), 0},   // the first character of the third month
        {"1110", day(3, 3, 2025), 1},
        {"1110", day(2, 1, 2025), 1},
        {"1110", day(31, 12, 2025), 0},
        {"1110", day(1, 3, 2024), -1},  // no schedule of that year
        {"2110", day(3, 3, 2025), -1},  // nor of that plant
        {"1110", day(0, 3, 2025), -1},
        {"1110", day(3, 13, 2025), -1},
        {"1110", day(32, 1, 2025), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(duv_is_schedule_work_day(&d.list, c.plant, &c.date), c.answer)
            << c.plant << " " << int(c.date.day) << "." << int(c.date.month) << "." << c.date.year;
}

// Checks key numbering directly against the database, then the calendar and company queries on a
// list read from it.
TEST_F(SampleSchedules, TransportRoutesAndTheNextFreeKey)
{
    char key[DUV_TRANSPORT_KEY_SIZE];
    // R1_01 and R1_02 are taken, so 3 is the first free number.
    ASSERT_EQ(duv_get_transport_schedule_next_free_id("R1", key), 0);
    EXPECT_STREQ(key, "R1_03");
    ASSERT_EQ(duv_get_transport_schedule_next_free_id("R2", key), 0);
    EXPECT_STREQ(key, "R2_01") << "the first free number, not the one after the last";
    EXPECT_EQ(duv_get_transport_schedule_next_free_id("ROUTE-WITH-A-LONG-NAME", key), -1) << "the key would not fit";

    Transports t;
    ASSERT_EQ(duv_transport_schedules_read(&t.list), 0);
    ASSERT_EQ(t.list.count, 3);
    const auto& first = t.at(0);
    EXPECT_STREQ(first.route, "R1");
    EXPECT_STREQ(first.daynumbers, "1,3,5");
    ASSERT_EQ(first.nentries, 2);
    EXPECT_STREQ(first.entries[1].code, "TKU");

    // One character longer than the pattern and filled with zeros, because the function copies
    // seven characters without a terminator and the comparison below needs one.
    char week[DUV_WEEK_PATTERN_SIZE + 1] = {};
    ASSERT_EQ(duv_get_transport_calender(&t.list, "R1", "Sample Transport Ltd", "TKU", week), 0);
    EXPECT_STREQ(week, "0100100");
    // Codes are compared with case, so "tku" finds nothing.
    EXPECT_EQ(duv_get_transport_calender(&t.list, "R1", "Sample Transport Ltd", "tku", week), -1);
    // The only R2 schedule belongs to another company, so the code alone is not enough.
    EXPECT_EQ(duv_get_transport_calender(&t.list, "R2", "Sample Transport Ltd", "TKU", week), -1);

    gwszarray companies;
    // One array serves all the cases, since each call empties it first.
    gwptrarray_init(&companies);
    // The first R1 record serves days 1, 3 and 5, so HEL on day 2 is answered by the second one.
    // TKU on day 2 finds nothing, because the record that serves that day has no such entry.
    const struct {
        const char* route;
        const char* code;
        int day;
        int count;
    } cases[] = {
        {"R1", "HEL", 1, 1},  // served under two records, listed once
        {"R1", "HEL", 2, 1}, {"R1", "HEL", 6, 0}, {"R1", "TKU", 2, 0}, {"R2", "TKU", 1, 1}, {"R1", "OUL", 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(duv_get_transport_companies(&t.list, c.route, c.code, c.day, &companies), c.count)
            << c.route << " " << c.code << " " << c.day;
    char name[DUV_COMPANY_SIZE];
    // Asked again because the last case above left the array empty.
    ASSERT_EQ(duv_get_transport_companies(&t.list, "R1", "HEL", 1, &companies), 1);
    gwszarray_get(&companies, 0, name, sizeof name);
    EXPECT_STREQ(name, "Sample Transport Ltd");
    gwszarray_release(&companies);

    duv_transportscheduletype one;
    ASSERT_EQ(duv_transport_schedule_read("R2_05", &one), 0);
    EXPECT_STREQ(one.company, "Coastal Freight");
    EXPECT_EQ(duv_transport_schedule_read("R2_01", &one), -1);
}

class OwnSchedules : public duvtest::OwnCatalogue {};

// The text "1 0" covers three days: the first works, the second is blank and the third is off. The
// second record has a key without a readable year.
TEST_F(OwnSchedules, ErroneousKeysAndDays)
{
    ASSERT_TRUE(open(R"([D 2110_2026]
2602 = "1 0"
[D 2110_XXXX]
2602 = "1"
)"));
    Deliveries d;
    // The erroneous key brings up one message, which is answered here with OK and kept for the
    // check of its text.
    tavtest::ModalUiHarness harness({IDOK});
    ASSERT_EQ(duv_delivery_schedules_read(&d.list), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Warning: Erroneous schedule information");
    ASSERT_EQ(d.list.count, 2) << "the erroneous record is taken";
    // 2110_XXXX sorts after 2110_2026, so the erroneous record is the second in the list.
    EXPECT_EQ(d.at(1).year, 0);
    gwdate date = day(2, 1, 2026);
    EXPECT_EQ(duv_is_schedule_work_day(&d.list, "2110", &date), -1) << "a blank day";
    date = day(3, 1, 2026);
    EXPECT_EQ(duv_is_schedule_work_day(&d.list, "2110", &date), 0);
    date = day(4, 1, 2026);
    EXPECT_EQ(duv_is_schedule_work_day(&d.list, "2110", &date), -1) << "beyond the month's text";
}

// A damaged file must be reported as a failure, and not pass for a shorter list or an unused key.
TEST(DamagedSchedules, AWalkOrSearchOverADamagedPageFails)
{
    // The rest of the data page that holds the transport schedules, overwritten.
    const std::string sample = tavtest::readFileBytes(duvtest::sampleData());
    // The class letter stands directly before the key in the data, so "ER1_01" finds the record
    // R1_01 of class "E".
    const size_t at = sample.find("ER1_01");
    ASSERT_NE(at, std::string::npos);
    const size_t page = 4096;
    // Rounds up to the end of the page that holds the key: position 5000 would give 8192. The
    // minimum covers a file that ends earlier.
    const size_t end = std::min(sample.size(), (at / page + 1) * page);
    tavtest::TempDir folder;
    const std::wstring data = folder.file(L"DAMAGED.DUV");
    // The filler is exactly as long as the bytes it replaces, so everything behind the damaged
    // page keeps its offset.
    ASSERT_TRUE(tavtest::writeFileBytes(data, sample.substr(0, at) + std::string(end - at, '\x11') + sample.substr(end)));
    duvtest::OpenCatalogue catalogue(duvtest::sampleDictionary(), data);
    ASSERT_GE(catalogue.handle(), 0);
    Transports t;
    EXPECT_EQ(duv_transport_schedules_read(&t.list), -1);
    // Starts with a text so that the last check proves the failed call emptied it.
    char key[DUV_TRANSPORT_KEY_SIZE] = "x";
    EXPECT_EQ(duv_get_transport_schedule_next_free_id("R1", key), -1) << "a damaged page is no free key";
    EXPECT_STREQ(key, "");
}

// Every function that would treat the items as schedules must refuse a list of 16-byte items, the
// readers with a message.
TEST(ScheduleLists, ListsOfAnotherItemSizeAreRefused)
{
    gwarray other;
    gwarray_init(&other, 16);
    // Two answers, one for the message of each refused read.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    EXPECT_EQ(duv_delivery_schedules_read(&other), -1);
    EXPECT_EQ(duv_transport_schedules_read(&other), -1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Fatal error: Array itemsize is different than duv_deliveryscheduletype!");
    EXPECT_NE(harness.seen()[1].text.find(L"16"), std::wstring::npos) << "names the wrong item size";
    // The queries return -1 for such a list as well, even with arguments that are valid in
    // themselves.
    gwdate date = day(1, 1, 2025);
    EXPECT_EQ(duv_is_schedule_work_day(&other, "1110", &date), -1);
    char week[DUV_WEEK_PATTERN_SIZE];
    EXPECT_EQ(duv_get_transport_calender(&other, "R1", "X", "HEL", week), -1);
    gwarray_release(&other);
}

} // namespace
