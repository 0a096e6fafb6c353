// Product groups: the tree of the sample catalogue, the numbers and parents
// that are kept, filtering by user group and application letter, pruning
// pass after pass, and the look-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "groups/qpcg_group.h"
#include "groups/qpcga_read.h"
#include "modal_ui_harness.h"

namespace {

// Reads group trees from the sample catalogue and from a small one written as text, and compares
// them as short strings made by Groups::tree and Groups::products. Groups and Group free their
// contents in their destructors, so a failed ASSERT that leaves a test early still releases them.
// Expected strings follow the key order of the records, and positions such as products(1) count
// along that order.
constexpr short kEnglish = 1512;

// A group list released with the object.
class Groups {
public:
    Groups() { qpcga_init(&list); }
    ~Groups() { qpcga_release(&list); }
    // A copy would hold the same array, and both destructors would release it.
    Groups(const Groups&) = delete;
    Groups& operator=(const Groups&) = delete;

    // Does not check the index; i must be from 0 to count - 1.
    const qpcgtype& at(int i) const { return static_cast<const qpcgtype*>(list.items)[i]; }
    // "number:parent" of each group, in list order.
    std::string tree() const
    {
        std::string out;
        for (int i = 0; i < list.count; ++i)
            out += (out.empty() ? "" : " ") + std::to_string(at(i).number) + ":" + std::to_string(at(i).parent);
        return out;
    }
    // The product IDs of the group at i, joined by ",".
    std::string products(int i) const
    {
        std::string out;
        for (int k = 0; k < at(i).products.count; ++k) {
            char id[32];
            gwszarray_get(&at(i).products, k, id, sizeof id);
            out += (out.empty() ? "" : ",") + std::string(id);
        }
        return out;
    }

    gwarray list;
};

// A group record released with the object.
struct Group {
    Group() { qpcg_init(&g); }
    ~Group() { qpcg_release(&g); }
    qpcgtype g;
};

class SampleGroups : public duvtest::SampleCatalogue {};

TEST_F(SampleGroups, TheMainRangeTreeWithItsProducts)
{
    Groups groups;
    ASSERT_EQ(qpcga_read(&groups.list, kEnglish, 1, nullptr, 0), 0);
    // Keys sort as text and not by value, which puts 10000 between 1000 and 2000.
    EXPECT_EQ(groups.tree(),
              "1:0 1000:1 10000:0 2000:1 3000:0 5000:1 6:0 6000:6 6100:6 6200:6 6900:0 8000:0 8500:0 9000:0")
        << "groups with only sub-groups stay";
    Group found;
    const int i = qpcga_find(&groups.list, 6000, &found.g);
    ASSERT_GE(i, 0);
    EXPECT_EQ(groups.products(i), "JEN,JOK,QIK,QOK,QON,WIZ") << "in key order of the products";
    EXPECT_EQ(std::wstring(found.g.name), L"Active chilled beams");
    EXPECT_EQ(found.g.products.count, 6);

    int position = 0;
    // The same output group serves several look-ups in a row; each one resets it first, so the
    // products of the previous answer do not pile up.
    EXPECT_EQ(qpcga_find_product(&groups.list, "qik", &found.g, &position), i) << "without case";
    // JEN is at 0 and JOK at 1, so QIK is at 2.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(qpcga_find_product(&groups.list, "NONE", &found.g, &position), -1);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(found.g.number, 0) << "the output is emptied";
    EXPECT_EQ(qpcga_find(&groups.list, 4, &found.g), -1);

    EXPECT_EQ(qpcga_has_subgroups(&groups.list, 6), 1);
    EXPECT_EQ(qpcga_has_subgroups(&groups.list, 6000), 0);
}

// A new installation's profile is "0" (TAV.INI's UserProfile, named "All
// products"): the sample beam a new user looks for first is in it.
TEST_F(SampleGroups, TheDefaultProfileSeesTheSampleBeam)
{
    Groups groups;
    ASSERT_EQ(qpcga_read(&groups.list, kEnglish, 1, "0", 'D'), 0);
    Group g;
    EXPECT_GE(qpcga_find_product(&groups.list, "JEN", &g.g, nullptr), 0);
    EXPECT_EQ(g.g.number, 6000);
    // Reads into the list that is already filled; qpcga_read releases the old groups first, so JEN
    // cannot be found as a leftover.
    ASSERT_EQ(qpcga_read(&groups.list, kEnglish, 1, "NOPE", 'D'), 0);
    EXPECT_EQ(qpcga_find_product(&groups.list, "JEN", &g.g, nullptr), -1) << "still hidden from other profiles";
}

TEST_F(SampleGroups, UserGroupsOfTheSampleHideJenFromOthers)
{
    Groups groups;
    ASSERT_EQ(qpcga_read(&groups.list, kEnglish, 1, "OFFICE", 0), 0);
    Group g;
    ASSERT_GE(qpcga_find_product(&groups.list, "JEN", &g.g, nullptr), 0);
    ASSERT_EQ(qpcga_read(&groups.list, kEnglish, 1, "office", 0), 0);
    EXPECT_EQ(qpcga_find_product(&groups.list, "JEN", &g.g, nullptr), -1) << "user groups compare with case";
}

TEST_F(SampleGroups, TheSecondRange)
{
    Groups groups;
    ASSERT_EQ(qpcga_tolvix_read(&groups.list, kEnglish, 1), 0);
    EXPECT_EQ(groups.tree(), "90001:0 90002:90001");
    // Index 1 is group 90002, the sub-group.
    EXPECT_EQ(groups.products(1), "TOL-100");
}

class OwnGroups : public duvtest::OwnCatalogue {};

// Groups 1 > 10 > 11 hold nothing; 2 > 3, 4 (parent 0), 5 (parent beyond
// the range) and 7 (its own parent) hold what the products give them.
const char* const kTree = R"([B 0]
1512 = "zero"
[B 100000]
1512 = "too large"
[B 1]
1512 = "empty top"
[B 10]
1504 = "1"
[B 11]
1504 = "10"
[B 2]
1512 = "two"
[B 3]
1504 = "2"
[B 4]
1504 = "0"
[B 5]
1504 = "100000"
[B 7]
1504 = "7"
[C P1]
1504 = "2"
[C P2]
1504 = "4,999"
[C P3]
1504 = "5"
1505 = "A,B"
[C P4]
1504 = "3"
1509 = "S"
[C P5]
1504 = "x,2"
)";

TEST_F(OwnGroups, KeysAndParentsOutsideTheRange)
{
    ASSERT_TRUE(open(kTree));
    Groups groups;
    ASSERT_EQ(qpcga_read(&groups.list, kEnglish, 0, nullptr, 0), 0);
    // Keys 0 and 100000 are left out altogether, while groups 4 and 5, whose parents are 0 and
    // 100000, stay as top-level groups.
    EXPECT_EQ(groups.tree(), "1:0 10:1 11:10 2:0 3:2 4:0 5:0 7:7") << "without products nothing is pruned";
    EXPECT_EQ(groups.at(0).products.count, 0);
    EXPECT_EQ(qpcga_has_subgroups(&groups.list, 7), 0) << "a group is not its own sub-group";
}

TEST_F(OwnGroups, PruningFollowsTheProductsShown)
{
    ASSERT_TRUE(open(kTree));
    // P1 keeps group 2 and P2 keeps group 4 in each case; its other number, 999, is no group.
    // Group 5 depends on P3, whose user groups "A,B" refuse "a" and "C". Group 3 depends on P4,
    // whose application text "S" lets 'B' through but not 'X'.
    const struct {
        const char* usergroup;
        int letter;
        const char* tree;
    } cases[] = {
        // 1, 10 and 11 go in three passes; 7 has nothing; P5's list stops at "x".
        {nullptr, 0, "2:0 3:2 4:0 5:0"},
        {"A", 0, "2:0 3:2 4:0 5:0"},
        {"a", 0, "2:0 3:2 4:0"},
        {"C", 0, "2:0 3:2 4:0"},
        {nullptr, 'B', "2:0 3:2 4:0 5:0"},
        {nullptr, 'X', "2:0 4:0 5:0"},
    };
    for (const auto& c : cases) {
        Groups groups;
        ASSERT_EQ(qpcga_read(&groups.list, kEnglish, 1, c.usergroup, c.letter), 0);
        EXPECT_EQ(groups.tree(), c.tree) << (c.usergroup ? c.usergroup : "-") << " " << c.letter;
        // Index 0 is group 2, the first in each expected tree.
        EXPECT_EQ(groups.products(0), "P1") << "P5 names no group it can be read";
    }
}

TEST(GroupLists, WithoutCatalogueOrOfAnotherItemSize)
{
    Groups groups;
    // A single answer is enough, as only the first read below gets as far as beginning a read of
    // the catalogue.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(qpcga_read(&groups.list, kEnglish, 1, nullptr, 0), -1);
    EXPECT_EQ(harness.seen().size(), 1u) << "the warning of the catalogue";
    EXPECT_EQ(groups.list.count, 0);
    gwarray other;
    gwarray_init(&other, 4);
    // Refused for its item size before any read begins, so no second warning appears.
    EXPECT_EQ(qpcga_read(&other, kEnglish, 1, nullptr, 0), -1);
    EXPECT_EQ(qpcga_find(&other, 1, nullptr), -1);
    gwarray_release(&other);
}

TEST_F(SampleGroups, AFoundGroupIsACopyOfItsOwn)
{
    Groups groups;
    ASSERT_EQ(qpcga_read(&groups.list, kEnglish, 1, nullptr, 0), 0);
    {
        // The inner scope releases the copy before the list is looked at again. If the two shared
        // a product list, the IDs checked below would already be freed.
        Group found;
        ASSERT_GE(qpcga_find(&groups.list, 8000, &found.g), 0);
    }
    // Null is allowed for the output when only the index is wanted.
    const int i = qpcga_find(&groups.list, 8000, nullptr);
    EXPECT_EQ(groups.products(i), "KAW,NIQ,QAF,QAL,QAR,QAS,QEJ,QUM") << "releasing the copy left the list's products";
    Group g;
    qpcg_reset(&g.g);
    EXPECT_EQ(g.g.products.count, 0);
}

} // namespace
