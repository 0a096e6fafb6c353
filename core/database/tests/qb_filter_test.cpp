// Record filters: the operator texts, comparisons on numbers, texts, points
// and object IDs, and the walks that honour them.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "database/velda_access.h"
#include "velda_db_fixture.h"

namespace {

// The fixture stores an int16_t under this id, text under kText, triples of floats under kPoints
// and a double under kDouble. A filter value has to be given in the same type as the stored one.
constexpr qb_attribute_id kShort = 1150;
constexpr qb_attribute_id kText = 1550;
constexpr qb_attribute_id kPoints = 1450;
constexpr qb_attribute_id kDouble = 1400;

class VeldaFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The points are flat x, y, z triples: record 1 holds (1,1,1) and (2,3,4). Missing texts
        // and points are deliberate, as they let the filters tell an absent attribute from one
        // that fails a comparison.
        struct Row {
            const char* id;
            int16_t number;
            const char* text;
            std::vector<float> points;
            double value;
        } rows[] = {{"1", 5, "Hello World", {1, 1, 1, 2, 3, 4}, 1.5},
                    {"2", -3, "abc", {}, 2.5},
                    {"3", 12, nullptr, {0, 0, 0}, 3.5},
                    {"LONGNAME", 7, "Zebra", {}, 4.5}};
        for (const Row& row : rows) {
            // The inserts below take the address of r and may change the pointer, so the save and
            // the release must use r as the last insert left it.
            qb_record* r = qbcreaterec(h(), "A", row.id);
            qbinsertatt(h(), &r, kShort, &row.number, 1);
            if (row.text)
                qbinsertatt(h(), &r, kText, row.text, static_cast<uint16_t>(strlen(row.text)));
            // The count is in points, not floats: record 1 passes 6 / 3 = 2.
            if (!row.points.empty())
                qbinsertatt(h(), &r, kPoints, row.points.data(), static_cast<uint16_t>(row.points.size() / 3));
            qbinsertatt(h(), &r, kDouble, &row.value, 1);
            ASSERT_EQ(qbsaverec(h(), r), 0);
            qbreleaseatt(r);
        }
    }
    qb_file_handle h() const { return db.handle(); }

    // Object IDs of the records a forward (or backward) walk passes.
    std::string walk(bool backward = false)
    {
        std::string ids;
        qb_record* r = backward ? qblastrec(h()) : qbfirstrec(h());
        // The guard ends a walk that loops; four records need only four rounds, so a longer list
        // fails the comparison instead of hanging the test.
        for (int guard = 0; r && guard < 10; ++guard) {
            char obj[11] = {}, text[16];
            qbgetID(h(), r, nullptr, obj);
            qbobjIDtosz(h(), obj, text);
            ids += std::string(ids.empty() ? "" : " ") + text;
            // The step takes r as its starting point, so r is released only after the next record
            // is fetched.
            qb_record* next = backward ? qbprevrec(h(), r) : qbnextrec(h(), r);
            qbreleaseatt(r);
            r = next;
        }
        return ids;
    }

    veldatest::TestDb db;
};

// Raw bytes of a number in a string, so that one table column can carry values of different types
// and widths; bytes<int16_t>(5) has size 2.
template <typename T>
std::string bytes(T value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

TEST_F(VeldaFilter, OperatorsCompareEachType)
{
    struct Case {
        qb_attribute_id id;
        const char* op;
        std::string value;
        short rc;
        // A filter refused with a syntax error adds no item, so these cases expect the four
        // records to pass.
        const char* passes;
    };
    // Character order counts: "=<" with 5 passes only -3, while "<=" with 2.5 takes in the equal
    // value. A null operator asks for the attribute's presence, "!" for its absence. On texts an
    // empty operator finds "wor" inside "Hello World" whatever the case, "=" disregards trailing
    // blanks, and ">=" goes by character code, so "abc" follows "Zebra". One matching point is
    // enough: "y>" 2.5 passes record 1 through its second point. Id 0 compares the object ID.
    const Case cases[] = {
        {kShort, ">=", bytes<int16_t>(5), 0, "1 3 LONGNAME"},
        {kShort, " > = ", bytes<int16_t>(5), 0, "1 3 LONGNAME"},
        {kShort, "<", bytes<int16_t>(0), 0, "2"},
        {kShort, "=<", bytes<int16_t>(5), 0, "2"},
        {kShort, "!=", bytes<int16_t>(5), 0, "2 3 LONGNAME"},
        {kShort, "<>", bytes<int16_t>(5), 0, "2 3 LONGNAME"},
        {kShort, "=", bytes<int16_t>(12), 0, "3"},
        {kDouble, "<=", bytes<double>(2.5), 0, "1 2"},
        {kText, nullptr, "", 0, "1 2 LONGNAME"},
        {kText, "!", "", 0, "3"},
        {kText, "", "wor", 0, "1"},
        {kText, "=", "abc  ", 0, "2"},
        {kText, ">=", "Zebra", 0, "2 LONGNAME"},
        {kPoints, "y>", bytes<float>(2.5f), 0, "1"},
        {kPoints, "X=", bytes<float>(0.0f), 0, "3"},
        {kPoints, "Z<", bytes<float>(2.0f), 0, "1 3"},
        {0, "=", "LONGNAME", 0, "LONGNAME"},
        {0, "<", "2", 0, "1"},
        {0, "!", "", 0, ""},
        {kShort, "Y>", bytes<int16_t>(1), QB_E_FILTER_SYNTAX, "1 2 3 LONGNAME"},
        {kShort, "??", bytes<int16_t>(1), QB_E_FILTER_SYNTAX, "1 2 3 LONGNAME"},
    };
    for (const Case& c : cases) {
        // Items add up until a reset, so without this the previous case would still narrow the
        // walk.
        ASSERT_EQ(qbresetfilter(h()), 0);
        EXPECT_EQ(qbsetfilter(h(), c.id, c.op, c.value.data(), static_cast<int>(c.value.size())), c.rc)
            << c.id << " " << (c.op ? c.op : "(none)");
        EXPECT_EQ(walk(), c.passes) << c.id << " " << (c.op ? c.op : "(none)");
    }
}

TEST_F(VeldaFilter, ItemsCombineAndEveryWalkHonoursThem)
{
    const int16_t zero = 0;
    ASSERT_EQ(qbsetfilter(h(), kShort, ">", &zero, sizeof zero), 0);
    // Both items must hold: the first leaves 1, 3 and LONGNAME, and the second drops 3, which has
    // no text.
    ASSERT_EQ(qbsetfilter(h(), kText, nullptr, nullptr, 0), 0);
    EXPECT_EQ(walk(), "1 LONGNAME");
    EXPECT_EQ(walk(true), "LONGNAME 1");
    // Takes over the record and releases it; a null record gives an empty text.
    auto keyOf = [&](qb_record* r) {
        char obj[11] = {}, text[16] = {};
        if (r) {
            qbgetID(h(), r, nullptr, obj);
            qbobjIDtosz(h(), obj, text);
            qbreleaseatt(r);
        }
        return std::string(text);
    };
    // With 1 as the last argument the search goes on to the next record the filter passes: 2 fails
    // on its number and 3 on its text. With 0 the exact record comes back even though the filter
    // excludes it.
    EXPECT_EQ(keyOf(qbfindrec(h(), "A", "2", 1)), "LONGNAME");
    EXPECT_EQ(keyOf(qbfindrec(h(), "A", "2", 0)), "2");
    EXPECT_EQ(keyOf(qbfirstmember(h(), "A")), "1");
    EXPECT_EQ(keyOf(qblastmember(h(), "A")), "LONGNAME");

    ASSERT_EQ(qbresetfilter(h()), 0);
    ASSERT_EQ(qbsetfilterw(h(), kText, "", L"WORLD", 1), 0);
    EXPECT_EQ(walk(), "1");
}

TEST_F(VeldaFilter, TheHundredAndFirstItemIsRefused)
{
    const int16_t low = -100;
    // The smallest number is -3, so each item passes every record and the walk below shows that
    // the refused item left the others working.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(qbsetfilter(h(), kShort, ">", &low, sizeof low), 0) << i;
    EXPECT_EQ(qbsetfilter(h(), kShort, ">", &low, sizeof low), QB_E_FILTER_ITEMS);
    EXPECT_EQ(walk(), "1 2 3 LONGNAME");
    EXPECT_EQ(qbsetfilter(-3, kShort, ">", &low, sizeof low), QB_E_FILE_HANDLE);
}

} // namespace
