// Every layout pattern family for counts 1 to 3 in rooms of 6 x 4 and 10 x 5
// m, against the placements layout_table_cases.py computed and checked with
// shapely (inside the room, no two devices at one point).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/dsg_dlgcore.h"
#include "entry/dsg_state.h"
#include "readers/dsg_searchcode.h"
#include "tav_test_support.h"
#include "varbuf/qa_propar.h"
#include "views/layout_place.h"

namespace {

// One placement as the table states it. The four measures are compared within 1e-9, kind and skip
// exactly, and the size of dirs is itself the expected direction_count.
struct Expected {
    double x, y, throw_space, side_space;
    int kind, skip;
    std::vector<int> dirs;
};

// One "case" row with the "p" rows that follow it. The values sc, form, dim_a, aspect and
// arrangement reach the code through global state set by use(); category, pattern, length, width,
// m and n are passed to layout_place as arguments, and result is the return code it must give.
struct TableCase {
    int category, pattern;
    double length, width;
    int m, n, sc, form, dim_a;
    double aspect;
    int arrangement, result;
    std::vector<Expected> items;
};

// Picks the row type by the first word of each line; a line with another tag, or a blank one, is
// skipped. An empty table gives an empty vector, which the size assertion in the test turns into a
// failure.
std::vector<TableCase> readTable()
{
    std::istringstream in(
        tavtest::readFileBytes(tavtest::sourcePath(L"design/views/tests/data/layout_table_cases.txt")));
    std::vector<TableCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string tag;
        row >> tag;
        if (tag == "case") {
            TableCase c{};
            int count = 0;
            row >> c.category >> c.pattern >> c.length >> c.width >> c.m >> c.n >> c.sc >> c.form >> c.dim_a >>
                c.aspect >> c.arrangement >> c.result >> count;
            cases.push_back(c);
        } else if (tag == "p" && !cases.empty()) {
            // A placement belongs to the case read last, so the order of rows in the table
            // matters.
            Expected e{};
            int ndirs = 0;
            // The row's order is not the struct's: kind and skip stand before the two spaces. The
            // last number, ndirs, says how many directions follow, so with 2 the loop below reads
            // two more.
            row >> e.x >> e.y >> e.kind >> e.skip >> e.throw_space >> e.side_space >> ndirs;
            e.dirs.resize(static_cast<size_t>(ndirs));
            for (int& d : e.dirs)
                row >> d;
            cases.back().items.push_back(e);
        }
    }
    return cases;
}

// The design state the placement reads, set per case and put back after.
class LayoutTableTest : public ::testing::Test {
protected:
    // Saves what use() overwrites. n3650 is zeroed here and not in use(), so it holds the same
    // value for the whole test.
    void SetUp() override
    {
        sc_ = dsg_st.searchcode_state;
        aspect_ = dsg_st.symbol_size[2];
        pairs_ = dsg_st.pairs;
        inputs_ = dsg_layoutinputs;
        n3650_ = dsg_searchcode.n3650;
        dsg_searchcode.n3650 = 0;
    }
    // GoogleTest runs this after a failed ASSERT or an early return too, so later tests in the
    // same process find the state as it was.
    void TearDown() override
    {
        dsg_st.searchcode_state = sc_;
        dsg_st.symbol_size[2] = aspect_;
        dsg_st.pairs = pairs_;
        dsg_layoutinputs = inputs_;
        dsg_searchcode.n3650 = n3650_;
    }
    // Sets these inputs afresh for each case, so the result does not depend on which case ran
    // before.
    static void use(const TableCase& c)
    {
        dsg_st.searchcode_state = static_cast<int16_t>(c.sc);
        dsg_st.symbol_size[2] = static_cast<float>(c.aspect);
        dsg_layoutinputs.panel_layout_kind = static_cast<int16_t>(c.form);
        dsg_layoutinputs.dim_a = static_cast<int16_t>(c.dim_a);
        // Emptied first, so no pair from the preceding case stays beside the "S" entry set next.
        dsg_st.pairs = dsg_pairstype{};
        qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "S", c.arrangement == 1 ? "B" : "A");
    }

private:
    int16_t sc_ = 0, n3650_ = 0;
    float aspect_ = 0.0f;
    dsg_pairstype pairs_{};
    dsg_layoutinputstype inputs_{};
};

} // namespace

TEST_F(LayoutTableTest, EveryPatternFamilyAgreesWithTheCheckedTable)
{
    const std::vector<TableCase> cases = readTable();
    // Without this a missing or cut table would let the loop pass with little or nothing compared.
    ASSERT_GT(cases.size(), 2000u);
    for (const TableCase& c : cases) {
        use(c);
        const std::string where = std::to_string(c.category) + "/" + std::to_string(c.pattern) + " " +
                                  std::to_string(c.length) + "x" + std::to_string(c.width) + " " +
                                  std::to_string(c.m) + "x" + std::to_string(c.n) + " sc " + std::to_string(c.sc);
        gwarray list;
        gwarray_init(&list, sizeof(layout_placetype));
        ASSERT_EQ(layout_place(&list, static_cast<int16_t>(c.category), static_cast<int16_t>(c.pattern), c.length,
                               c.width, static_cast<int16_t>(c.m), static_cast<int16_t>(c.n)),
                  c.result)
            << where;
        // Must hold before the loop, which uses the index of each expected item to read the list.
        ASSERT_EQ(list.count, static_cast<int32_t>(c.items.size())) << where;
        for (size_t i = 0; i < c.items.size(); ++i) {
            const Expected& e = c.items[i];
            layout_placetype p;
            gwarray_get(&list, static_cast<int32_t>(i), &p);
            EXPECT_NEAR(p.x, e.x, 1e-9) << where << " #" << i;
            EXPECT_NEAR(p.y, e.y, 1e-9) << where << " #" << i;
            EXPECT_NEAR(p.throw_space, e.throw_space, 1e-9) << where << " #" << i;
            EXPECT_NEAR(p.side_space, e.side_space, 1e-9) << where << " #" << i;
            EXPECT_EQ(p.device_kind, e.kind) << where << " #" << i;
            EXPECT_EQ(p.skip, e.skip) << where << " #" << i;
            EXPECT_EQ(p.label[0], 0);
            EXPECT_EQ(p.panel_kind, 0);
            // An ASSERT, because the next loop reads as many directions as the table expects.
            ASSERT_EQ(p.direction_count, static_cast<int16_t>(e.dirs.size())) << where << " #" << i;
            for (size_t d = 0; d < e.dirs.size(); ++d)
                EXPECT_EQ(p.directions[d], e.dirs[d]) << where << " #" << i;
            // Slots past the expected directions must be zero: with 2 directions, slot 2 up to the
            // last one is checked.
            for (size_t d = e.dirs.size(); d < LAYOUT_DIRECTIONS; ++d)
                EXPECT_EQ(p.directions[d], 0) << where << " #" << i;
            // The arrangement given through the "S" pair is expected back just for patterns 120
            // and 121; other patterns must leave it 0.
            const bool panel = c.pattern == 120 || c.pattern == 121;
            EXPECT_EQ(p.panel_info.arrangement, panel ? c.arrangement : 0) << where;
        }
        gwarray_release(&list);
        // The EXPECT checks let a failing case report its differences together; stopping here
        // keeps thousands of later cases from flooding the output.
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST_F(LayoutTableTest, PanelPairStandsApartWhateverTheRoom)
{
    TableCase c{};
    c.arrangement = 1;
    use(c);
    gwarray list;
    gwarray_init(&list, sizeof(layout_placetype));
    ASSERT_EQ(layout_place(&list, 101, 120, 2.0, 2.0, 1, 1), 0);
    ASSERT_EQ(list.count, 2);
    layout_placetype a, b;
    gwarray_get(&list, 0, &a);
    gwarray_get(&list, 1, &b);
    // The spacing of 3.6 is more than the room's 2.0, so the two devices cannot both lie inside
    // it.
    EXPECT_DOUBLE_EQ(b.x - a.x, 3.6);
    EXPECT_LT(a.x, 0.0) << "outside the small room, as the pattern places it";
    EXPECT_EQ(a.panel_info.arrangement, 1);
    gwarray_release(&list);
}
