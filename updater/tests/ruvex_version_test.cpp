// version.dat and version numbers.
#include "ruvex_version.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gwpacked_date.h"
#include "ruvex_test_files.h"

namespace {

TEST(RuvexVersion, MissingFileMeansNotInstalled)
{
    // With no Program folder or version.dat in the installation, the read has to fall back to its
    // defaults.
    ruvextest::Installation inst;
    ruvex_appsection app{};
    std::strcpy(app.Path[0], "Program");
    // Both buffers start as "x", so the checks below show that a failed read still overwrites them
    // with zero texts.
    char version[RUVEX_NAME_SIZE] = "x", date[RUVEX_DATE_SIZE] = "x";
    EXPECT_EQ(ruvex_read_version(&app, version, date), -1);
    EXPECT_STREQ(version, "0000.00.00");
    EXPECT_STREQ(date, "00.00.0000");
}

TEST(RuvexVersion, WriteThenReadRoundTrip)
{
    ruvextest::Installation inst;
    ruvex_appsection app{};
    std::strcpy(app.Path[0], "Program");
    std::strcpy(app.serverversion, "2017.12.01");
    // The folder must exist: a version file is never written elsewhere.
    EXPECT_EQ(ruvex_write_version(&app), -1);
    // The same write that just failed now succeeds; the only thing that changed is that the folder
    // exists.
    CreateDirectoryA(inst.path("Program").c_str(), nullptr);
    ASSERT_EQ(ruvex_write_version(&app), 0);
    char version[RUVEX_NAME_SIZE], date[RUVEX_DATE_SIZE], today[RUVEX_DATE_SIZE];
    ASSERT_EQ(ruvex_read_version(&app, version, date), 0);
    EXPECT_STREQ(version, "2017.12.01");
    gwpacked_date packed;
    // The section was given no date, so the write itself stamps the current day into version.dat.
    gwpacked_date_today(&packed);
    EXPECT_STREQ(date, gwpacked_date_to_str(&packed, today, sizeof today));
    // A missing key reads as an empty text.
    ASSERT_TRUE(ruvextest::writeText(inst.path("Program\\version.dat"), "[VERSION]\r\nupdateDate=01.02.2017\r\n"));
    // A file without currentVersion still reads as 0 and gives "", while a missing file gives -1
    // and "0000.00.00".
    ASSERT_EQ(ruvex_read_version(&app, version, date), 0);
    EXPECT_STREQ(version, "");
    EXPECT_STREQ(date, "01.02.2017");
}

TEST(RuvexVersion, NumberIsTheDigits)
{
    // Blanks, commas and points are skipped, another character ends the number, and overflow stops
    // at UINT32_MAX. Parts are not padded: "2017.1.3" gives 201713, which is below the 20171103 of
    // "2017.11.03".
    const struct {
        const char* text;
        uint32_t number;
    } cases[] = {
        {"2017.11.03", 20171103u}, {"2017.1.3", 201713u}, {" 2017, 12 .01", 20171201u}, {"", 0u},
        {"abc", 0u},               {"2017a.1", 2017u},    {"99999999999", UINT32_MAX},  {"0000.00.00", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ruvex_version_number(c.text), c.number) << c.text;
}

} // namespace
