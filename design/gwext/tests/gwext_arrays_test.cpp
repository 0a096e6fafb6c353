/*
 * Checks inserting texts into a string array and deleting items of a pointer array, with attention
 * to who owns the memory blocks. The tests build small arrays, read them back and compare contents
 * and counts. Failing allocations are forced through gwmem_fail_at, and the messages are caught by
 * a hook in the global gwst, so both must be reset before a test ends.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gwext/gwext_arrays.h"
#include "gwmem.h"
#include "gwstate.h"

namespace {

std::vector<std::string> texts(const gwszarray& a)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < a.count; ++i) {
        char buf[32];
        gwszarray_get(&a, i, buf, sizeof buf);
        out.emplace_back(buf);
    }
    return out;
}

struct ErrorLog {
    // The hook is a plain function pointer and can capture nothing, so the log is a static shared
    // by the whole program; clear it before use.
    static std::vector<std::pair<int32_t, std::string>>& seen()
    {
        static std::vector<std::pair<int32_t, std::string>> s;
        return s;
    }
    static void hook(int32_t code, const char* text) { seen().emplace_back(code, text); }
};

} // namespace

TEST(GwszarrayInsert, InsertsAtIndexAndAppendsPastTheEnd)
{
    gwszarray a;
    gwptrarray_init(&a);
    ASSERT_EQ(gwszarray_insert(&a, 0, "b"), 0);
    ASSERT_EQ(gwszarray_insert(&a, 0, "a"), 0);
    ASSERT_EQ(gwszarray_insert(&a, 99, "d"), 0);
    // The array is a, b, d by now, so index 2 puts "c" before "d".
    ASSERT_EQ(gwszarray_insert(&a, 2, "c"), 0);
    EXPECT_EQ(texts(a), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(gwszarray_insert(&a, 0, nullptr), -1);
    EXPECT_EQ(a.count, 4);
    gwszarray_release(&a);
}

TEST(GwszarrayInsert, OutOfMemoryIsReportedAndLeavesTheArray)
{
    gwszarray a;
    gwptrarray_init(&a);
    // Four items fill the array's first block, so the next insert must grow it.
    for (const char* text : {"keep", "c", "b", "a"})
        ASSERT_EQ(gwszarray_insert(&a, 0, text), 0);
    ErrorLog::seen().clear();
    gwst.errorhook = ErrorLog::hook;
    // The text's copy fails first, then (second case) the array's growth.
    for (int32_t failing : {1, 2}) {
        // The argument picks which coming allocation fails: 1 is the text's copy, 2 the array's
        // larger block.
        gwmem_fail_at(failing);
        EXPECT_EQ(gwszarray_insert(&a, 0, "lost"), -2) << failing;
        // Switched off before the array is read back and before the next round.
        gwmem_fail_at(0);
        EXPECT_EQ(texts(a), (std::vector<std::string>{"a", "b", "c", "keep"})) << failing;
    }
    gwst.errorhook = nullptr;
    // The failed copy is reported by the allocator and by the insert.
    const auto& seen = ErrorLog::seen();
    // One message for two failures: a failed growth returns -2 from gwarray_insert without this
    // text.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::make_pair(-2, std::string("gwszarray_insert() out of memory"))),
              1);
    gwszarray_release(&a);
}

TEST(GwarrayDeletePtr, FreesTheItemsBlockAndSkipsANullItem)
{
    gwptrarray a;
    gwptrarray_init(&a);
    void* block = gwGmalloc(16, 0);
    ASSERT_NE(block, nullptr);
    std::strcpy(static_cast<char*>(block), "alive");
    void* none = nullptr;
    // The null item goes to index 0 and the block to index 1.
    ASSERT_EQ(gwarray_append(&a, &none), 0);
    ASSERT_EQ(gwarray_append(&a, &block), 0);

    // The range is checked before anything is freed, so both bad indexes leave the block alone.
    EXPECT_EQ(gwarray_delete_ptr(&a, 5), -1);
    EXPECT_EQ(gwarray_delete_ptr(&a, -1), -1);
    EXPECT_EQ(a.count, 2);

    ASSERT_EQ(gwarray_delete_ptr(&a, 0), 0);
    ASSERT_EQ(a.count, 1);
    void* left = nullptr;
    ASSERT_EQ(gwarray_get(&a, 0, &left), 0);
    EXPECT_EQ(left, block);
    // The remaining block was not touched by the removal of the null item.
    EXPECT_NE(GlobalHandle(block), nullptr);
    EXPECT_STREQ(static_cast<char*>(block), "alive");

    // This removal frees the block, so the pointer must not be used after it.
    EXPECT_EQ(gwarray_delete_ptr(&a, 0), 0);
    EXPECT_EQ(a.count, 0);
    gwarray_release(&a);
}
