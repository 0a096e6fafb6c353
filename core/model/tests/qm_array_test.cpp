// The engine's array appends and working list: a failed append keeps every item.
#include <gtest/gtest.h>

#include <vector>

#include "model/engine/qm_array.h"

namespace qm_array_test_detail {

std::vector<int> itemsOf(const qdarray& a)
{
    const int* p = static_cast<const int*>(a.items);
    return std::vector<int>(p, p + a.count);
}

class QmArray : public ::testing::Test {
protected:
    // The failure counter outlives a test. Resetting it here keeps a test that stops early at an
    // ASSERT from making appends fail in the next one.
    void TearDown() override { qm_array_test_fail_after(0); }
};

TEST_F(QmArray, FailedAppendKeepsTheItemsAndTheBlock)
{
    qdarray a;
    qdarray_init(&a, sizeof(int));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(qm_array_append(&a, &i), 0);
    void* block = a.items;
    // With 1 the very next append fails, and only that one: the append after it succeeds without a
    // reset.
    qm_array_test_fail_after(1);
    const int more = 99;
    EXPECT_EQ(qm_array_append(&a, &more), -2);
    // The same address shows that the failed append neither moved nor freed the block.
    EXPECT_EQ(a.items, block);
    EXPECT_EQ(itemsOf(a), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(qm_array_append(&a, &more), 0);
    EXPECT_EQ(itemsOf(a), (std::vector<int>{0, 1, 2, 99}));
    qdarray_free(&a);
}

TEST_F(QmArray, AppendArrayNeedsEqualItemSizesAndKeepsItemsOnFailure)
{
    qdarray a, b, c;
    qdarray_init(&a, sizeof(int));
    qdarray_init(&b, sizeof(int));
    qdarray_init(&c, sizeof(short));
    const int one = 1, two = 2;
    ASSERT_EQ(qm_array_append(&a, &one), 0);
    ASSERT_EQ(qm_array_append(&b, &two), 0);
    // The sizes of int and short differ, which gives -3 even though c holds no items.
    EXPECT_EQ(qm_array_append_array(&a, &c), -3);
    qm_array_test_fail_after(1);
    EXPECT_EQ(qm_array_append_array(&a, &b), -2);
    EXPECT_EQ(itemsOf(a), std::vector<int>{1});
    EXPECT_EQ(qm_array_append_array(&a, &b), 0);
    EXPECT_EQ(itemsOf(a), (std::vector<int>{1, 2}));
    qdarray_free(&a);
    qdarray_free(&b);
}

TEST_F(QmArray, WorkListRemovesAtAnIndexAndKeepsItemsWhenFull)
{
    QmWorkList list(sizeof(int));
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(list.append(&i), 0);
    EXPECT_EQ(list.removeAt(1), 0);
    // Removing index 1 left four items, so 5 - 1 = 4 is one past the last valid index, 3.
    EXPECT_EQ(list.removeAt(5 - 1), -1);
    EXPECT_EQ(list.removeAt(-1), -1);
    std::vector<int> seen;
    for (int i = 0; i < list.count(); ++i) {
        int v = -1;
        EXPECT_EQ(list.get(i, &v), 0);
        seen.push_back(v);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 3, 4}));
    int v = 7;
    EXPECT_EQ(list.get(4, &v), -1);
    // A failed get does not leave the target alone: the 7 set before is overwritten with 0.
    EXPECT_EQ(v, 0);
    qm_array_test_fail_after(1);
    // The failed append leaves the count at the four items from before.
    EXPECT_EQ(list.append(&v), -2);
    EXPECT_EQ(list.count(), 4);
}

} // namespace qm_array_test_detail
