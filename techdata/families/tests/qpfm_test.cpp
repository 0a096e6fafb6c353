// Product family lists read from a small fixture database.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "families/qpfm.h"
#include "tavqtd_test_support.h"

namespace {

// Ids in key order around the prefix "NEJ-"; a record of the next class
// would pass the member test if the walk went on past its class.
const char* const kFixture = R"(
[MEZ NEI-9-A]
1505 = "BEFORE"
[MEZ NEJ-1-A]
1505 = "NEJ-1 CODE"
1513 = "CE,SU"
1650 = {20, 500, 200, 10, 100, 5, 50}
1110 = 181, 1, 100, 50
[MEZ NEJ-2-B]
1650 = {10, 125, 0, 10, 60, 5, 80}
[MEZ NEJ-3-XA]
1650 = {10, 160, 0, 10, 60, 5, 80}
[MEZ NEK-1-A]
1505 = "AFTER"
[QUN NEJ-4-A]
1505 = "OTHER CLASS"
)";

// The destructor releases the list even when a failed ASSERT leaves a test early. ids() has no
// count to go by: it raises the index until qpfm_get returns nonzero, so it relies on the -1 given
// past the last member.
struct FamilyList {
    FamilyList() { qpfm_init(&list); }
    ~FamilyList() { qpfm_release(&list); }
    std::vector<std::string> ids() const
    {
        std::vector<std::string> out;
        qpfmitemtype item;
        for (int32_t i = 0; qpfm_get(&list, i, &item) == 0; ++i)
            out.emplace_back(item.id);
        return out;
    }
    qpfmtype list;
};

class FamilyLists : public ::testing::Test {
protected:
    // Declared before family, so the database is opened first and closed only after the list has
    // been released.
    qtdtest::Database db{kFixture};
    FamilyList family;
};

} // namespace

TEST_F(FamilyLists, PrefixAndFilterChooseTheMembers)
{
    ASSERT_TRUE(db.ok()) << db.message();
    // The filter may stand anywhere in the id: "A" finds NEJ-1-A and NEJ-3-XA but not NEJ-2-B. An
    // empty or null filter takes each id with the prefix. An empty prefix takes in the class from
    // NEI to NEK, yet never the QUN record.
    struct Case {
        const char* prefix;
        const char* filter;
        std::vector<std::string> ids;
    } cases[] = {
        {"NEJ-", "A", {"NEJ-1-A", "NEJ-3-XA"}},
        {"NEJ-", "-B", {"NEJ-2-B"}},
        {"NEJ-", "", {"NEJ-1-A", "NEJ-2-B", "NEJ-3-XA"}},
        {"NEJ-2", nullptr, {"NEJ-2-B"}},
        {"NEJ-", "Z", {}},
        {"ZZZ", "", {}},
        {"", "A", {"NEI-9-A", "NEJ-1-A", "NEJ-3-XA", "NEK-1-A"}},
    };
    // The cases share one list, so each read has to replace the members, prefix and length of the
    // case before; leftovers would show up in the empty "Z" and "ZZZ" cases.
    for (const Case& c : cases) {
        const int32_t n = qpfm_read_arvela_family(&family.list, db.handle(), "MEZ", c.prefix, c.filter);
        EXPECT_EQ(n, static_cast<int32_t>(c.ids.size())) << c.prefix << " / " << (c.filter ? c.filter : "null");
        EXPECT_EQ(family.ids(), c.ids) << c.prefix << " / " << (c.filter ? c.filter : "null");
        EXPECT_STREQ(family.list.classid, "MEZ");
        EXPECT_STREQ(family.list.prefix, c.prefix);
        EXPECT_EQ(family.list.prefixlength, static_cast<int16_t>(strlen(c.prefix)));
    }
}

TEST_F(FamilyLists, MembersCarryWhatAChooserShows)
{
    ASSERT_TRUE(db.ok()) << db.message();
    // Set before the read because it is input to it: members without attribute 1513 take this
    // text, and the read must not clear it.
    strcpy(family.list.defaultinstall, "WA");
    ASSERT_EQ(qpfm_read_arvela_family(&family.list, db.handle(), "MEZ", "NEJ-", ""), 3);
    EXPECT_STREQ(family.list.defaultinstall, "WA");

    qpfmitemtype rect;
    ASSERT_EQ(qpfm_get(&family.list, 0, &rect), 0);
    EXPECT_STREQ(rect.code, "NEJ-1 CODE");
    EXPECT_STREQ(rect.desc, "");
    EXPECT_STREQ(rect.install, "CE,SU");
    // NEJ-1-A stores 1650 as {20, 500, 200, ...}: the 20 becomes duct kind 1, and the next two
    // values are the sizes.
    EXPECT_EQ(rect.ductkind, 1);
    EXPECT_EQ(rect.size1, 500);
    EXPECT_EQ(rect.size2, 200);
    // Shape data as stored: 181 is not merged into 180 here.
    ASSERT_EQ(rect.nshape, 4);
    EXPECT_EQ(std::vector<int16_t>(rect.shape, rect.shape + 4), (std::vector<int16_t>{181, 1, 100, 50}));

    qpfmitemtype round;
    ASSERT_EQ(qpfm_get(&family.list, 1, &round), 0);
    EXPECT_STREQ(round.code, "NEJ-2-B"); // no 1505: the record id
    EXPECT_STREQ(round.install, "WA");   // the list's default
    // NEJ-2-B stores {10, 125, 0, ...}: the 10 becomes kind 0, and the missing second size is
    // filled with the first, so both are 125.
    EXPECT_EQ(round.ductkind, 0);
    EXPECT_EQ(round.size1, 125);
    EXPECT_EQ(round.size2, 125);
    EXPECT_EQ(round.nshape, 0);
}

TEST_F(FamilyLists, WithoutDuctDataKindAndSizesStayZeroAndWithoutDefaultNoInstallation)
{
    ASSERT_TRUE(db.ok()) << db.message();
    // The prefix "NEK" is the whole selection here; the record has a 1505 but neither 1650 nor
    // 1513, and the list was given no default installation.
    ASSERT_EQ(qpfm_read_arvela_family(&family.list, db.handle(), "MEZ", "NEK", ""), 1);
    qpfmitemtype item;
    ASSERT_EQ(qpfm_get(&family.list, 0, &item), 0);
    EXPECT_STREQ(item.code, "AFTER");
    EXPECT_STREQ(item.install, "");
    EXPECT_EQ(item.ductkind, 0);
    EXPECT_EQ(item.size1, 0);
    EXPECT_EQ(item.size2, 0);
}

TEST_F(FamilyLists, GetOutOfRangeGivesAZeroFilledItem)
{
    ASSERT_TRUE(db.ok()) << db.message();
    ASSERT_EQ(qpfm_read_arvela_family(&family.list, db.handle(), "MEZ", "NEJ-1", ""), 1);
    qpfmitemtype item;
    // Filled with a nonzero pattern so that the empty id and zero size below can only come from
    // qpfm_get clearing the item on failure.
    memset(&item, 0x5a, sizeof item);
    EXPECT_EQ(qpfm_get(&family.list, 1, &item), -1);
    EXPECT_STREQ(item.id, "");
    EXPECT_EQ(item.size1, 0);
    EXPECT_EQ(qpfm_get(&family.list, -1, &item), -1);

    // A reset empties the list but keeps the item size.
    qpfm_reset(&family.list);
    EXPECT_EQ(family.list.members.count, 0);
    EXPECT_EQ(family.list.members.itemsize, static_cast<int32_t>(sizeof(qpfmitemtype)));
    EXPECT_EQ(qpfm_get(&family.list, 0, &item), -1);
}

TEST(FamilyMemberTest, ComparesThePrefixThenLooksForTheFilter)
{
    FamilyList family;
    // Prefix and length are set by hand because no read fills them here; the length has to match
    // the text.
    strcpy(family.list.prefix, "NEJ-");
    family.list.prefixlength = 4;
    // The sign tells where the id lies in key order: negative before the prefix, positive after
    // it. An id that ends inside the prefix, such as "NEJ", counts as before. A filter that is not
    // found also gives -1, so only a positive result means that the prefix range is over.
    EXPECT_LT(qpfm_is_arvela_member(&family.list, "NEI-1", ""), 0);
    EXPECT_GT(qpfm_is_arvela_member(&family.list, "NEK-1", "A"), 0);
    EXPECT_LT(qpfm_is_arvela_member(&family.list, "NEJ", ""), 0);
    EXPECT_EQ(qpfm_is_arvela_member(&family.list, "NEJ-1-A", ""), 0);
    EXPECT_EQ(qpfm_is_arvela_member(&family.list, "NEJ-1-A", "1-A"), 0);
    EXPECT_EQ(qpfm_is_arvela_member(&family.list, "NEJ-1-A", "B"), -1);
    // Trailing blanks of the id are no part of it.
    EXPECT_EQ(qpfm_is_arvela_member(&family.list, "NEJ-1-A   ", "A "), -1);
    // Only the first 30 characters of the id are searched.
    EXPECT_EQ(qpfm_is_arvela_member(&family.list, "NEJ-12345678901234567890123456XY", "XY"), -1);
}

TEST(FamilyCodeSeparators, AreBlankPlusMinusDotAndSlash)
{
    // Runs through all 256 byte values and expects exactly 1 or 0, not merely nonzero.
    for (int c = 0; c < 256; ++c) {
        const bool separator = c == ' ' || c == '+' || c == '-' || c == '.' || c == '/';
        EXPECT_EQ(qpfm_is_codeparam_separator(c), separator ? 1 : 0) << c;
    }
}
