/*
 * Checks two readers of outlet data. The SearchCode tests put a small table text behind the
 * database handle and pass one record through successive reads, so a repeated key, a change of
 * class and a failed read all meet what the call before left. Whether a call went to the table is
 * judged by the difference in dsg_recset_read_count. The condition test needs no table: it builds
 * the entry list and the outlet as raw bytes and looks at the two values replaced.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "entry/dsg_state.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_searchcode.h"
#include "tavqtd_test_support.h"

namespace {

// MEZ leaves out 3697 and 1113 so that their absence can be tested, and NEJ has 3650 alone, so its
// flow summary must come out as not found.
constexpr char kOutlets[] = R"(
[MEZ OUT-*]
1650 = {10, 200, 0, 20, 100, 5, 80}
1651 = {50, 20.0}
1653 = {30, 7.2, 20 20 20 20 20 20 20 20},
       {60, 28.8, 30 30 30 30 30 30 30 30}
3650 = {3, 2, 7, 125.0, 0.5, 0.25, 10.0, 1.2, 0.8, 2.5, 0.15, 1}
3654 = {-10, 30, 5}
1112 = 2500
[NEJ BEA-*]
3650 = {1, 1, 1, 50.0, 0, 0, 0, 0, 0, 0, 0, 0}
)";

class SearchCode : public qtdtest::TableTest<kOutlets> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kOutlets>::SetUp();
        dsg_state_init(&dsg_st);
        record_ = new dsg_searchcodetype{};
    }
    void TearDown() override
    {
        delete record_;
        dsg_state_release(&dsg_st);
    }
    dsg_searchcodetype* record_ = nullptr;
};

} // namespace

TEST_F(SearchCode, ReadsOnceAndKeepsTheFlowSummary)
{
    ASSERT_EQ(dsg_searchcode_read(handle(), "MEZ", "OUT-1", "", record_), 0);
    EXPECT_EQ(record_->n3650, 1);
    int16_t kind = 0;
    std::memcpy(&kind, record_->a3650, sizeof kind);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(record_->n3654, 1);
    EXPECT_EQ(record_->n3697, 0);
    EXPECT_EQ(record_->found1112, 1);
    // The table's 2500 arrives divided by 1000.
    EXPECT_FLOAT_EQ(record_->len1112, 2.5f);
    EXPECT_EQ(record_->found1113, 0);
    EXPECT_EQ(record_->flow_found, 1);
    float qvmax = 0;
    // Byte 10 of the summary holds the fifth value of the 1650 row, 100; memcpy avoids a
    // misaligned float access.
    std::memcpy(&qvmax, record_->flowsum + 10, sizeof qvmax);
    EXPECT_FLOAT_EQ(qvmax, 100.0f);
    EXPECT_STREQ(record_->cls, "MEZ");

    // Taken after the first read, so the comparison covers the repeated call alone.
    int32_t reads = dsg_recset_read_count();
    ASSERT_EQ(dsg_searchcode_read(handle(), "MEZ", "OUT-1", "", record_), 0);
    EXPECT_EQ(dsg_recset_read_count(), reads);

    // The class NEJ has no flow data summary.
    ASSERT_EQ(dsg_searchcode_read(handle(), "NEJ", "BEA-1", "", record_), 0);
    EXPECT_EQ(record_->flow_found, 0);
    EXPECT_EQ(record_->n3650, 1);

    // The failed call must also empty the record, or the code and the 3650 count of BEA-1 would
    // pass for data of NONE.
    EXPECT_EQ(dsg_searchcode_read(handle(), "NEJ", "NONE", "", record_), -1);   // no separator: no set
    EXPECT_STREQ(record_->code, "");
    EXPECT_EQ(record_->n3650, 0);
}

TEST(OutletConditions, FirstTrueConditionReplacesTwoValues)
{
    uint8_t list[3 * DSG_SC_3683_ENTRY] = {};
    const char* conditions[] = {"TY=A", "TY=B", ""};
    for (int i = 0; i < 3; ++i) {
        uint8_t* e = list + i * DSG_SC_3683_ENTRY;
        std::strcpy(reinterpret_cast<char*>(e), conditions[i]);
        // Each entry gets its own pair of numbers, so the result tells which one was chosen: entry
        // 1 gives 101 and 1001.
        int16_t word = static_cast<int16_t>(100 + i);
        int32_t value = 1000 + i;
        std::memcpy(e + 30, &word, sizeof word);
        std::memcpy(e + 32, &value, sizeof value);
    }
    struct Case {
        const char* partext;
        int16_t count;
        int result;
        int16_t word;
        int32_t value;
    } cases[] = {
        {"TY=B", 3, 1, 101, 1001},
        {"TY=C", 3, 1, 102, 1002},   // the empty condition holds
        {"TY=C", 2, 0, 7, 9},        // nothing holds: unchanged
        {"TY=A", 30, 1, 100, 1000},  // a count beyond the buffer is cut to it
    };
    for (const Case& c : cases) {
        uint8_t outlet[DSG_SC_3650_SIZE] = {};
        // 7 and 9 occur in no entry, so finding them afterwards proves that the outlet was left
        // alone.
        int16_t word = 7;
        int32_t value = 9;
        std::memcpy(outlet + 4, &word, sizeof word);
        std::memcpy(outlet + 34, &value, sizeof value);
        std::vector<uint8_t> buffer(DSG_SC_3683_MAX, 0);
        std::memcpy(buffer.data(), list, sizeof list);
        EXPECT_EQ(dsg_outlet_conditions(buffer.data(), c.count, c.partext, outlet), c.result) << c.partext;
        std::memcpy(&word, outlet + 4, sizeof word);
        std::memcpy(&value, outlet + 34, sizeof value);
        EXPECT_EQ(word, c.word) << c.partext;
        EXPECT_EQ(value, c.value) << c.partext;
    }
}
