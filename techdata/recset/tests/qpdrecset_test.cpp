// Technical record sets on the record-set fixture and the sample database.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/velda_access.h"
#include "records/qpca_points.h"
#include "records/qpdf_records.h"
#include "recset/qpdrecset.h"
#include "tavqtd_test_support.h"

using qtdtest::RecordSet;
using Ids = std::vector<std::string>;

namespace {

// GoogleTest builds a new fixture object for each test, so every test using it gets its own
// database and no test sees what another did to it.
class RecordSets : public ::testing::Test {
protected:
    // Reads and adjusts a set; the read result, or -100 - the adjust result
    // when adjusting fails.
    int readAndAdjust(qpdrecsettype* set, const char* cls, const char* code, const char* partext)
    {
        // This is the number of records read by the leading part, whether or not they match the
        // full code; the tests check the matched ones separately through matchedIds.
        const int n = qpdrecset_read_rec(set, db.handle(), cls, code, partext);
        if (n < 0)
            return n;
        const int adjusted = qpdrecset_adjust(set, db.handle(), code, partext);
        // Keeps the two failures apart: a failed read gives -1, while an adjust answering -3 gives
        // -100 + 3 = -97.
        return adjusted == 0 ? n : -100 - adjusted;
    }

    std::string text(qpdrecsettype* set, int16_t attribute)
    {
        // Filled beforehand so that a call reporting success without writing the buffer shows up
        // as "junk".
        char buffer[100] = "junk";
        uint16_t length = 99;
        const int16_t r = qpdrecset_findatt(set, db.handle(), attribute, &length, buffer, sizeof buffer);
        // Codes are put in brackets, so "(0)" for a missing attribute cannot be taken for a stored
        // text.
        return r == 1 ? std::string(buffer) : "(" + std::to_string(r) + ")";
    }

    qtdtest::Database db{qtdtest::sourceText(L"techdata/recset/tests/data/recsets.txt")};
};

} // namespace

TEST_F(RecordSets, PrecedenceFromTheMostSpecificRecord)
{
    ASSERT_TRUE(db.ok()) << db.message();
    // The cases show that the order of the parameters does not matter, that lower-case keys are
    // found but values keep their case ("ty=a" gives "NEJ-1200-a", which misses the record ending
    // in "A"), and that a missing parameter puts "NA" in its place.
    struct Case {
        const char* partext;
        const char* fullcode;
        Ids order;
        const char* name;     // 1501 of the first record
        const char* install;  // 1513, only on NEJ-*-A
        const char* note;     // 1504, only on NEJ-*-*
    } cases[] = {
        {"L=1200|TY=A", "NEJ-1200-A", {"NEJ-1200-A", "NEJ-1200-*", "NEJ-*-A", "NEJ-*-*"}, "NEJ-1200-A",
         "from NEJ-*-A", "from NEJ-*-*"},
        {"TY=A|L=1200", "NEJ-1200-A", {"NEJ-1200-A", "NEJ-1200-*", "NEJ-*-A", "NEJ-*-*"}, "NEJ-1200-A",
         "from NEJ-*-A", "from NEJ-*-*"},
        {"L=1200|TY=B", "NEJ-1200-B", {"NEJ-1200-*", "NEJ-*-*"}, "NEJ-1200-*", "(0)", "from NEJ-*-*"},
        {"L=2400|TY=A", "NEJ-2400-A", {"NEJ-*-A", "NEJ-*-*"}, "NEJ-*-A", "from NEJ-*-A", "from NEJ-*-*"},
        {"L=2400|TY=B", "NEJ-2400-B", {"NEJ-*-*"}, "NEJ-*-*", "(0)", "from NEJ-*-*"},
        {"L=1200", "NEJ-1200-NA", {"NEJ-1200-*", "NEJ-*-*"}, "NEJ-1200-*", "(0)", "from NEJ-*-*"},
        {"l=1200|ty=a", "NEJ-1200-a", {"NEJ-1200-*", "NEJ-*-*"}, "NEJ-1200-*", "(0)", "from NEJ-*-*"},
        {"", "NEJ-NA-NA", {"NEJ-*-*"}, "NEJ-*-*", "(0)", "from NEJ-*-*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partext);
        RecordSet rs;
        // The four NEJ- records, in key order, whatever the parameters.
        ASSERT_EQ(readAndAdjust(&rs.set, "NEJ", "NEJ-1200", c.partext), 4);
        EXPECT_STREQ(rs.set.leading, "NEJ-");
        EXPECT_STREQ(rs.set.fullcode, c.fullcode);
        // Four records are read in each case, but only those matching the full code are listed
        // here. For "NEJ-2400-B" just "NEJ-*-*" is left.
        EXPECT_EQ(qtdtest::matchedIds(rs.set), c.order);
        EXPECT_EQ(text(&rs.set, QTD_ATT_NAME), c.name);
        // The installation text is missing from the records ahead of "NEJ-*-A", so finding it
        // proves that the lookup moves on from record to record. Where "NEJ-*-A" does not match,
        // the answer is 0 even though the set holds that record.
        EXPECT_EQ(text(&rs.set, QTD_ATT_INSTALLATION), c.install);
        EXPECT_EQ(text(&rs.set, 1504), c.note);
        EXPECT_STREQ(rs.set.nameformat, "\"NEJ \"L-TY");
    }
}

// "EQU-*" and "EQU-*-A" each have one wildcard after one separator and agree over their common
// length, so qpdrecset_compare gives 0. Their order here comes from the sorting and not from the
// comparison; another way of sorting may swap them.
TEST_F(RecordSets, TiesKeepTheOrderTheExchangesLeave)
{
    ASSERT_TRUE(db.ok()) << db.message();
    RecordSet rs;
    ASSERT_EQ(readAndAdjust(&rs.set, "NEJ", "EQU-1200-A", ""), 5);
    EXPECT_EQ(qtdtest::matchedIds(rs.set), (Ids{"EQU-1200-A", "EQU-1200-*", "EQU-*", "EQU-*-A", "EQU-*-*"}));
}

// In exact mode an id must use up the whole code. "NAQ-*" stops before "-600" in "NAQ-160-600" and
// drops out, while "NAS-*" may leave that rest over. For "NAQ-160" both ids match, because the
// second separator of "NAQ-*-*" is accepted at the end of the code.
TEST_F(RecordSets, ExactFamiliesMatchTheWholeCode)
{
    ASSERT_TRUE(db.ok()) << db.message();
    struct Case {
        const char* code;
        Ids order;
    } cases[] = {
        {"NAQ-160-600", {"NAQ-*-*"}},
        {"NAS-160-600", {"NAS-*", "NAS-*-*"}}, // fewer wildcards first
        {"NAQ-160", {"NAQ-*", "NAQ-*-*"}},
    };
    for (const Case& c : cases) {
        RecordSet rs;
        ASSERT_EQ(readAndAdjust(&rs.set, "WUJ", c.code, ""), 2) << c.code;
        EXPECT_EQ(qtdtest::matchedIds(rs.set), c.order) << c.code;
    }
}

TEST_F(RecordSets, AnAliasAnswersForTheRecordThatNamesIt)
{
    ASSERT_TRUE(db.ok()) << db.message();
    RecordSet rs;
    // Both ALI- records are listed under their own ids: stepping went on
    // after the alias.
    ASSERT_EQ(readAndAdjust(&rs.set, "NEJ", "ALI-Z", ""), 2);
    // "ALI-Z" comes first because it equals the full code, ahead of any count of wildcards.
    EXPECT_EQ(qtdtest::matchedIds(rs.set), (Ids{"ALI-Z", "ALI-*"}));
    // ALI-Z names a missing record, so it answers itself.
    EXPECT_EQ(text(&rs.set, QTD_ATT_NAME), "ALI-Z itself");
    EXPECT_EQ(text(&rs.set, 1504), "ALT-1");

    RecordSet other;
    // Both records are read again since they share the leading "ALI-", but "ALI-Z" does not match
    // "ALI-5".
    ASSERT_EQ(readAndAdjust(&other.set, "NEJ", "ALI-5", ""), 2);
    // The id is taken before the alias is followed, so the item keeps "ALI-*" while its record,
    // and so the name below, is that of the target.
    EXPECT_EQ(qtdtest::matchedIds(other.set), (Ids{"ALI-*"}));
    EXPECT_EQ(text(&other.set, QTD_ATT_NAME), "the alias target");
}

TEST_F(RecordSets, FamiliesExtendTheSearchCode)
{
    ASSERT_TRUE(db.ok()) << db.message();
    // The leading part picks the records to read, the suffix holds what the family appends, and
    // the full code decides the matches. With "TY=A" alone the suffix is "+A", as a missing
    // parameter adds no text, not even its "+"; "ZOK-*+2+A" then fails at the "2". The "AQ/" code
    // leads up to its second separator and leaves that one out.
    struct Case {
        const char* cls;
        const char* code;
        const char* partext;
        const char* leading;
        const char* suffix;
        const char* fullcode;
        Ids order;
    } cases[] = {
        {"NEJ", "NUW-1200", "LV=Y", "NUWL-", "", "NUWL-1200", {"NUWL-*"}},
        {"NEJ", "NUW-1200", "LV=N", "NUW-", "", "NUW-1200", {"NUW-*"}},
        {"NEJ", "NUWL-1200", "", "NUWL-", "", "NUWL-1200", {"NUWL-*"}},
        // A tie: both have one wildcard after one separator, so key order stays.
        {"NEJ", "ZOK-600", "PM=2|TY=A", "ZOK-", "+2+A", "ZOK-600+2+A", {"ZOK-*", "ZOK-*+2+A"}},
        {"NEJ", "ZOK-600", "TY=A", "ZOK-", "+A", "ZOK-600+A", {"ZOK-*"}},
        {"MEZ", "QOV-100", "OM=B", "QOV-", ",OM=B", "QOV-100,OM=B", {"QOV-*,OM=B"}},
        {"MEZ", "AQ/JEN/A-125-2400", "", "AQ/JEN", "", "AQ/JEN/A-125-2400", {"AQ/JEN/*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.partext);
        RecordSet rs;
        // Only a lower bound, because the number read also counts records that share the leading
        // part without matching.
        ASSERT_GE(readAndAdjust(&rs.set, c.cls, c.code, c.partext), 1);
        EXPECT_STREQ(rs.set.leading, c.leading);
        // The stored length has to agree with the text, as it is also what marks a set as read.
        EXPECT_EQ(rs.set.leadinglen, static_cast<int16_t>(strlen(c.leading)));
        EXPECT_STREQ(rs.set.suffix, c.suffix);
        EXPECT_STREQ(rs.set.fullcode, c.fullcode);
        EXPECT_EQ(qtdtest::matchedIds(rs.set), c.order);
    }
}

TEST_F(RecordSets, RefusedReadsLeaveAnEmptySet)
{
    ASSERT_TRUE(db.ok()) << db.message();
    // Nineteen characters and the "+" in front make a suffix of 20, one more than is accepted.
    const std::string longCe = "CE=" + std::string(19, 'C');
    struct Case {
        int16_t handle;
        const char* code;
        std::string partext;
    } cases[] = {
        {db.handle(), "EQU1200", ""},                       // no separator
        {db.handle(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-1", ""}, // none within 30 characters
        {db.handle(), "AQ/JEN", ""},                         // an AQ code needs a second one
        {db.handle(), "ZUK-1", longCe},                      // a suffix over 19 characters
        {-1, "NEJ-1200", "L=1200"},                          // no database
        {static_cast<int16_t>(db.handle() + 20), "NEJ-1200", "L=1200"},
    };
    for (const Case& c : cases) {
        RecordSet rs;
        // Whatever the reason for the refusal, the answer is the same -1. The leading part is
        // stored only after the code has been accepted and the file opened, so the set stays as
        // the reset at the start of the read left it.
        EXPECT_EQ(qpdrecset_read_rec(&rs.set, c.handle, "NEJ", c.code, c.partext.c_str()), -1) << c.code;
        EXPECT_EQ(rs.set.records.count, 0);
        EXPECT_EQ(rs.set.leadinglen, 0);
        // Adjusting must refuse as well, or a caller who overlooks the failed read would go on
        // with an empty set.
        EXPECT_EQ(qpdrecset_adjust(&rs.set, c.handle, c.code, ""), QPDRECSET_NOT_READ);
        EXPECT_EQ(text(&rs.set, QTD_ATT_NAME), "(-1)");
    }
}

TEST_F(RecordSets, ReadingFollowsTheCallingOrder)
{
    ASSERT_TRUE(db.ok()) << db.message();
    RecordSet rs;
    // The codes follow the state of the set: -1 before any read, -3 after a read without an
    // adjust, and the attribute only after both.
    EXPECT_EQ(text(&rs.set, QTD_ATT_NAME), "(-1)");
    ASSERT_EQ(qpdrecset_read_rec(&rs.set, db.handle(), "NEJ", "NEJ-1200", "L=1200|TY=A"), 4);
    EXPECT_EQ(text(&rs.set, QTD_ATT_NAME), "(-3)");
    wchar_t wide[40];
    // The size is given in bytes, not characters, for the wide form too.
    EXPECT_EQ(qpdrecset_findatt_wsz(&rs.set, db.handle(), QTD_ATT_NAME, wide, sizeof wide), -3);
    ASSERT_EQ(qpdrecset_adjust(&rs.set, db.handle(), "NEJ-1200", "L=1200|TY=A"), 0);
    EXPECT_EQ(qpdrecset_findatt_wsz(&rs.set, db.handle(), QTD_ATT_NAME, wide, sizeof wide), 1);
    EXPECT_STREQ(wide, L"NEJ-1200-A");

    // A full code outside the leading part: -3 and an empty full code.
    RecordSet plain;
    ASSERT_EQ(qpdrecset_read_rec(&plain.set, db.handle(), "NEJ", "EQU-1200-A", ""), 5);
    EXPECT_EQ(qpdrecset_adjust(&plain.set, db.handle(), "EQV-1200-A", ""), QPDRECSET_NO_CODE);
    // The failed adjust leaves no full code behind, and the set answers as one that was not
    // adjusted.
    EXPECT_STREQ(plain.set.fullcode, "");
    EXPECT_EQ(text(&plain.set, QTD_ATT_NAME), "(-3)");

    // A set read again drops its old records; reset keeps the character sets.
    ASSERT_EQ(readAndAdjust(&plain.set, "WUJ", "NAQ-160-600", ""), 2);
    // Differs from the default on purpose: if the reset put the defaults back, the check below
    // would see them.
    EXPECT_EQ(qpdrecset_set_separators(&plain.set, "-"), 0);
    qpdrecset_reset(&plain.set);
    EXPECT_EQ(plain.set.records.count, 0);
    EXPECT_STREQ(plain.set.separators, "-");
    EXPECT_STREQ(plain.set.wildchars, "*");
}

TEST_F(RecordSets, ReadsInsideAQuickReadOfTheCaller)
{
    ASSERT_TRUE(db.ok()) << db.message();
    // With the file open already, the read neither begins nor ends a quick read of its own.
    ASSERT_EQ(qbbeginquickread(db.handle()), 0);
    RecordSet rs;
    // EXPECT rather than ASSERT, so that after a failure the test still goes on to end the quick
    // read it began.
    EXPECT_EQ(readAndAdjust(&rs.set, "NEJ", "NEJ-1200", "L=1200|TY=A"), 4);
    EXPECT_TRUE(qbfileisopen(db.handle())); // the caller's read stays open
    qbendquick(db.handle());

    RecordSet own;
    EXPECT_EQ(readAndAdjust(&own.set, "NEJ", "NEJ-1200", "L=1200|TY=A"), 4);
    // Here the read found the file closed, opened it itself and had to close it again on return.
    EXPECT_FALSE(qbfileisopen(db.handle())); // its own read is ended
}

TEST_F(RecordSets, StoredPointsAreExpanded)
{
    ASSERT_TRUE(db.ok()) << db.message();
    RecordSet rs;
    ASSERT_EQ(readAndAdjust(&rs.set, "NEJ", "NEJ-1200", "L=1200|TY=A"), 4);
    qpca_qvdplwpointtype points[QPCA_MAX_POINTS] = {};
    uint16_t n = 0;
    ASSERT_EQ(qpdrecset_findatt(&rs.set, db.handle(), QTD_ATT_POINTS, &n, points, sizeof points), 1);
    // The length counts points, not bytes.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(points[0].qv, 15.0f);
    EXPECT_EQ(points[0].dp, 5.0f);
    EXPECT_EQ(points[0].lw[0], 10.0f);
    EXPECT_EQ(points[0].lw[7], 255.0f); // the "no level" byte
    EXPECT_EQ(points[2].lw[7], 26.0f);

    // Two points' room for three stored points: refused, buffer unchanged.
    qpca_qvdplwpointtype two[2] = {};
    // A mark that no stored point has, to show that a refused call writes nothing, not even the
    // two points that would fit.
    two[0].qv = -1;
    // Set to a wrong value first, so that the 0 below proves the length is cleared on refusal.
    n = 7;
    EXPECT_EQ(qpdrecset_findatt(&rs.set, db.handle(), QTD_ATT_POINTS, &n, two, sizeof two), QPDRECSET_NOT_FITTING);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(two[0].qv, -1);

    // A missing list gives 0, which callers can tell from the -4 of a list that is too long.
    EXPECT_EQ(qpdrecset_findatt(&rs.set, db.handle(), QTD_ATT_POINTS2, &n, points, sizeof points), 0);
}

TEST(RecordSetPoints, PointListsRoundTripThroughTheDatabase)
{
    // Thirty points, the most a flow-data record holds, written in the
    // stored form and read back through a record set.
    tavtest::TempDir dir;
    const int16_t handle =
        qbopendatabasew(qtdtest::samplePath(L"TAVQTD.DDQ").c_str(), dir.file(L"POINTS.QTD").c_str(), 1);
    ASSERT_GE(handle, 0);
    qpca_storedpointtype stored[QPCA_MAX_POINTS];
    for (int i = 0; i < QPCA_MAX_POINTS; ++i) {
        // The fractions are there to be lost: the stored form keeps whole levels, so 63.9 comes
        // back as 63, 0.5 as 0 and 44.99 as 44. The flow and pressure steps of 10 and 2.5 must
        // return exactly.
        const qpca_qvdplwpointtype point = {10.0f * (i + 1), 2.5f * i, {63.9f, 255, 0.5f, 40, 41, 42, 43, 44.99f}};
        qpca_point_pack(&point, &stored[i]);
    }
    // The record is created, filled and saved within one quick update, which ends before the set
    // reads the file.
    ASSERT_EQ(qbbeginquickupdate(handle), 0);
    qb_record* record = qbcreaterec(handle, "NEJ", "RT-*");
    ASSERT_NE(record, nullptr);
    // Takes the address of the record pointer, so the calls after it must use the pointer as this
    // call leaves it and no earlier copy.
    ASSERT_EQ(qbinsertatt(handle, &record, QTD_ATT_POINTS, stored, QPCA_MAX_POINTS), 0);
    ASSERT_EQ(qbsaverec(handle, record), 0);
    qbreleaserec(record);
    qbendquick(handle);

    RecordSet rs;
    // "RT-1" leads with "RT-", which finds the one record "RT-*"; its wildcard then matches the
    // "1".
    ASSERT_EQ(qpdrecset_read_rec(&rs.set, handle, "NEJ", "RT-1", ""), 1);
    ASSERT_EQ(qpdrecset_adjust(&rs.set, handle, "RT-1", ""), 0);
    qpca_flowdatatype flow = {};
    uint16_t n = 0;
    // The size is that of the first list alone, so a point too many is refused instead of running
    // into the second list.
    ASSERT_EQ(qpdrecset_findatt(&rs.set, handle, QTD_ATT_POINTS, &n, flow.points, sizeof flow.points), 1);
    ASSERT_EQ(n, QPCA_MAX_POINTS);
    flow.npoints = static_cast<int16_t>(n);
    // The levels expected after packing, with fractions cut off and not rounded.
    const float bands[QPCA_BANDS] = {63, 255, 0, 40, 41, 42, 43, 44};
    // The record is packed: its floats are read by value, never by reference.
    for (int i = 0; i < QPCA_MAX_POINTS; ++i) {
        const float qv = flow.points[i].qv;
        const float dp = flow.points[i].dp;
        EXPECT_EQ(qv, 10.0f * (i + 1)) << i;
        EXPECT_EQ(dp, 2.5f * i) << i;
        for (int b = 0; b < QPCA_BANDS; ++b) {
            const float level = flow.points[i].lw[b];
            EXPECT_EQ(level, bands[b]) << i << " band " << b;
        }
    }
    // The second point list lies right after the first: it is untouched.
    const float next = flow.points2[0].qv;
    // flow starts out as zeros, so any other value here means the expansion wrote past its list.
    EXPECT_EQ(next, 0.0f);
    qbclosedatabase(handle);
}

TEST(RecordSetDamage, DamagedPagesGiveClearCodes)
{
    // The sample file with one page after the header overwritten at a time:
    // the file is refused, or each read either fails with -1 or gives
    // records that can be read; reads that meet the damage fail.
    const std::string sample = tavtest::readFileBytes(qtdtest::samplePath(L"TAVQTD.QTD"));
    const size_t page = 4096;
    // Leaves something to damage behind the header page, so the loop runs more than once.
    ASSERT_GT(sample.size(), 2 * page);
    int failed = 0;
    for (size_t at = page; at < sample.size(); at += page) {
        SCOPED_TRACE(at / page);
        std::string bytes = sample;
        // The last page may be shorter than 4096 bytes, so the end is limited to the file size.
        for (size_t i = at; i < std::min(at + page, bytes.size()); ++i)
            bytes[i] = static_cast<char>(i * 7);
        tavtest::TempDir dir;
        const std::wstring damaged = dir.file(L"DAMAGED.QTD");
        ASSERT_TRUE(tavtest::writeFileBytes(damaged, bytes));
        const int16_t handle = qbopendatabasew(qtdtest::samplePath(L"TAVQTD.DDQ").c_str(), damaged.c_str(), 0);
        // A refused file is a valid outcome, but it does not count as a failed read below.
        if (handle < 0)
            continue;
        // Different leading parts send the search to different places in the file, which raises
        // the chance that some read meets the damaged page.
        for (const char* code : {"MUQ/S-600-1200", "JEN/A-125-2400", "ZOK-600", "QOK/A-125-2400", "NUW-1200"}) {
            RecordSet rs;
            const int16_t n = qpdrecset_read_rec(&rs.set, handle, "NEJ", code, "");
            if (n < 0) {
                EXPECT_EQ(n, -1);
                // Records collected before the walk met the damage must be gone too: a partial set
                // could hide a more specific record.
                EXPECT_EQ(rs.set.records.count, 0);
                ++failed;
                continue;
            }
            // A read that did not fail must give a set that can be used, even when it found no
            // record.
            ASSERT_EQ(qpdrecset_adjust(&rs.set, handle, code, ""), 0);
            char name[100];
            // The result is left unchecked, since the attribute may be absent; what counts is that
            // the call returns on whatever was read.
            qpdrecset_findatt(&rs.set, handle, QTD_ATT_NAME, nullptr, name, sizeof name);
        }
        // Each set lives inside the inner loop, so its records are released before the database
        // closes.
        qbclosedatabase(handle);
    }
    // Without this the test would also pass if no read ever met a damaged page.
    EXPECT_GT(failed, 0);
}

TEST_F(RecordSets, SeparatorsAndWildcardsAreRestricted)
{
    RecordSet rs;
    EXPECT_EQ(qpdrecset_set_wildchars(&rs.set, "*?"), -1); // "?" is above "/"
    // "x" lies above "/" and is refused here, though it is one of the default separators;
    // qpdrecset_init copies those without this check.
    EXPECT_EQ(qpdrecset_set_separators(&rs.set, "-x"), -1);
    EXPECT_EQ(qpdrecset_set_separators(&rs.set, "-+/(),.!#"), 0);
    EXPECT_STREQ(rs.set.separators, "-+/(),.!#");
    // Twenty allowed characters, so only the length can be the reason for the refusal.
    EXPECT_EQ(qpdrecset_set_separators(&rs.set, std::string(20, '-').c_str()), -1);
    // A tab lies below the blank, the lower end of the allowed range.
    EXPECT_EQ(qpdrecset_set_separators(&rs.set, "\t"), -1);
    // The text is checked in full before it is copied, so the refused calls leave the last
    // accepted set in place.
    EXPECT_STREQ(rs.set.separators, "-+/(),.!#");
    EXPECT_EQ(qpdrecset_set_wildchars(&rs.set, "%"), 0);
    EXPECT_STREQ(rs.set.wildchars, "%");
}

TEST(RecordSetsOnTheSample, PanelsAndBeamsOfTheSampleSet)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    struct Case {
        const char* code;
        const char* partext;
        const char* fullcode;
        Ids order;
        const char* name;
    } cases[] = {
        {"MUQ/S-600-1200", "PM=2|TY=A", "MUQ/S-600-1200+2+A", {"MUQ/S-*", "MUQ/*"}, "MUQ supply panel"},
        {"MUQ/E-600-1200", "", "MUQ/E-600-1200", {"MUQ/E-*", "MUQ/*"}, "MUQ exhaust panel"},
        {"QOK/B-100-1200", "S=A|D=125|L=2400", "QOK/A-125-2400", {"QOK/*"}, "QOK two-chamber beam"},
        {"JEN/A-125-2400", "", "JEN/A-125-2400", {"JEN/*"}, "JEN active chilled beam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        RecordSet rs;
        // The leading part ends at the "/", so both "MUQ" cases read the supply and the exhaust
        // records; the full code then drops the wrong one.
        ASSERT_GE(qpdrecset_read_rec(&rs.set, db.handle(), "NEJ", c.code, c.partext), 1);
        ASSERT_EQ(qpdrecset_adjust(&rs.set, db.handle(), c.code, c.partext), 0);
        EXPECT_STREQ(rs.set.fullcode, c.fullcode);
        EXPECT_EQ(qtdtest::matchedIds(rs.set), c.order);
        char name[100];
        // The length pointer may be null when the caller needs only the text.
        EXPECT_EQ(qpdrecset_findatt(&rs.set, db.handle(), QTD_ATT_NAME, nullptr, name, sizeof name), 1);
        EXPECT_STREQ(name, c.name);
    }
}
