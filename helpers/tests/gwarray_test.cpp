// Tests of the global-memory blocks and the gw arrays.
#include "gwarray.h"
#include "gwmem.h"
#include "gwstate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Items of this type are compared byte for byte with memcmp. The members take 4 + 6 = 10 bytes,
// which alignment to 4 rounds up to 12, so this item size differs from the 4 bytes of the int32_t
// arrays used by most tests here.
struct Item {
    int32_t key;
    char tag[6];
};

// Shared by the whole file because the error hook is a plain function with no argument to carry a
// test's own state; SetUp empties it so that one test never sees another's reports.
std::vector<std::string> reports;

// Copies the text into a string, so the caller's buffer need not outlive the call. The number
// passed with the report is dropped; tests compare texts only.
void recordReport(int32_t, const char* text)
{
    reports.emplace_back(text);
}

// Installs a hook that records every report for the life of a test.
class GwArrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reports.clear();
        gwst.errorhook = recordReport;
    }
    void TearDown() override
    {
        // Disarms a planned allocation failure that the test did not use up, for instance after an
        // ASSERT left it early; otherwise it would strike an allocation in a later test.
        gwmem_fail_at(0);
        gwst.errorhook = nullptr;
    }
};

// Reads through gwarray_get rather than from a.items, so each use also checks that every index
// below count can be read. EXPECT is used since ASSERT cannot stand in a function that returns a
// value.
std::vector<int32_t> contents(const gwarray& a)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < a.count; ++i) {
        int32_t v = 0;
        EXPECT_EQ(gwarray_get(&a, i, &v), 0);
        out.push_back(v);
    }
    return out;
}

// Returns the array by value, so the caller takes over its block and must call gwarray_release.
// Each append gets the address of the loop variable, which works only because the array copies the
// item.
gwarray intArray(std::initializer_list<int32_t> values)
{
    gwarray a;
    gwarray_init(&a, sizeof(int32_t));
    for (int32_t v : values)
        EXPECT_EQ(gwarray_append(&a, &v), 0);
    return a;
}

TEST_F(GwArrayTest, RandomOperationsMatchAReferenceVector)
{
    // A fixed seed makes the same sequence of operations on every run, so a failing step can be
    // repeated.
    std::mt19937 random(20240611);
    gwarray a;
    gwarray_init(&a, sizeof(Item));
    std::vector<Item> reference;
    for (int step = 0; step < 10000; ++step) {
        Item item{};
        item.key = static_cast<int32_t>(random());
        // At most four digits and the terminating zero, 5 of the 6 bytes, since step stays below
        // 10000.
        std::snprintf(item.tag, sizeof item.tag, "%d", step % 10000);
        const int32_t size = static_cast<int32_t>(reference.size());
        switch (random() % 4) {
        case 0:
            ASSERT_EQ(gwarray_append(&a, &item), 0);
            reference.push_back(item);
            break;
        case 1: {
            // Indexes past the end append.
            const int32_t index = static_cast<int32_t>(random() % (size + 3));
            // With 5 items the index runs from 0 to 7; 6 and 7 lie beyond the end, and the
            // reference clamps them to 5, as a vector cannot insert there.
            ASSERT_EQ(gwarray_insert(&a, index, &item), 0);
            reference.insert(reference.begin() + std::min(index, size), item);
            break;
        }
        case 2: {
            // Runs from -1 to size, so both neighbours of the valid range are tried: with 5 items,
            // -1 and 5 must be refused and 0 to 4 accepted. The cast comes before the subtraction
            // so that 0 becomes -1 in signed arithmetic.
            const int32_t index = static_cast<int32_t>(random() % (size + 2)) - 1;
            const bool valid = index >= 0 && index < size;
            ASSERT_EQ(gwarray_delete(&a, index), valid ? 0 : -1);
            if (valid)
                reference.erase(reference.begin() + index);
            break;
        }
        default:
            // An empty array has no item to set, and the modulo below would divide by zero.
            if (size > 0) {
                const int32_t index = static_cast<int32_t>(random() % size);
                ASSERT_EQ(gwarray_set(&a, index, &item), 0);
                reference[index] = item;
            }
        }
        // Checking the count after each operation stops the test at the step that went wrong; the
        // contents are compared once, after the loop.
        ASSERT_EQ(a.count, static_cast<int32_t>(reference.size()));
    }
    for (int32_t i = 0; i < a.count; ++i) {
        Item got{};
        ASSERT_EQ(gwarray_get(&a, i, &got), 0);
        ASSERT_EQ(std::memcmp(&got, &reference[i], sizeof(Item)), 0) << "item " << i;
    }
    gwarray_release(&a);
    // The refused deletes above must not have raised a report either.
    EXPECT_TRUE(reports.empty());
}

TEST_F(GwArrayTest, GetOutOfRangeZeroFillsTheBuffer)
{
    gwarray empty;
    gwarray_init(&empty, sizeof(Item));
    Item out;
    // Fills the buffer with a non-zero pattern, so the zeros expected below can only come from the
    // failed get.
    std::memset(&out, 0x5A, sizeof out);
    EXPECT_EQ(gwarray_get(&empty, 0, &out), -1);
    const Item zero{};
    EXPECT_EQ(std::memcmp(&out, &zero, sizeof out), 0);

    gwarray a = intArray({1, 2});
    int32_t v = 99;
    EXPECT_EQ(gwarray_get(&a, -1, &v), -1);
    EXPECT_EQ(v, 0);
    // Index 2 is the first one past two items. Unlike insert, set and delete refuse it instead of
    // treating it as the end.
    EXPECT_EQ(gwarray_set(&a, 2, &v), -1);
    EXPECT_EQ(gwarray_delete(&a, 2), -1);
    EXPECT_TRUE(reports.empty()) << "bad indexes are told by the result only";
    gwarray_release(&a);
}

TEST_F(GwArrayTest, InsertAtFrontAndPastEnd)
{
    gwarray a = intArray({1, 2, 3});
    const int32_t front = 0, back = 9;
    ASSERT_EQ(gwarray_insert(&a, 0, &front), 0);
    // The array holds four items by now, so index 17 is taken as 4 and the item lands last.
    ASSERT_EQ(gwarray_insert(&a, 17, &back), 0);
    EXPECT_EQ(contents(a), (std::vector<int32_t>{0, 1, 2, 3, 9}));
    gwarray_release(&a);
}

TEST_F(GwArrayTest, ResetKeepsItemSizeReleaseClearsIt)
{
    gwarray a = intArray({1, 2, 3});
    // Deleting the last item frees its slot, and the next append must fill it: 1, 2, 3 becomes 1,
    // 2 and then 1, 2, 4.
    ASSERT_EQ(gwarray_delete(&a, 2), 0);
    const int32_t four = 4;
    ASSERT_EQ(gwarray_append(&a, &four), 0);
    EXPECT_EQ(contents(a), (std::vector<int32_t>{1, 2, 4}));
    // Reset gives up the block but keeps the item size, so the array takes appends at once.
    // Release also sets the item size to 0, after which an append is refused with -1 and the count
    // stays 0.
    gwarray_reset(&a);
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.itemsize, 4);
    ASSERT_EQ(gwarray_append(&a, &four), 0);
    gwarray_release(&a);
    EXPECT_EQ(a.itemsize, 0);
    EXPECT_EQ(gwarray_append(&a, &four), -1);
    EXPECT_EQ(a.count, 0);
}

TEST_F(GwArrayTest, FailedGrowthKeepsTheItems)
{
    gwarray a = intArray({1, 2, 3, 4});
    const int32_t v = 7;
    // Makes the next allocation fail, once. Four items fill the block, so the append has to grow
    // it and meets the failure; the insert needs its own arming because the first one is spent.
    gwmem_fail_at(1);
    EXPECT_EQ(gwarray_append(&a, &v), -2);
    gwmem_fail_at(1);
    EXPECT_EQ(gwarray_insert(&a, 0, &v), -2);
    EXPECT_EQ(contents(a), (std::vector<int32_t>{1, 2, 3, 4})) << "a full block of four";
    // Each failure leaves two reports, first from the allocator and then from the array function
    // that called it.
    EXPECT_EQ(reports, (std::vector<std::string>{"gwGrealloc() out of memory (0)", "gwarray_append() out of memory",
                                                 "gwGrealloc() out of memory (0)", "gwarray_insert() out of memory"}));
    // No failure is armed any more, so the same append now grows the block and succeeds, which
    // shows the array was left usable.
    ASSERT_EQ(gwarray_append(&a, &v), 0);
    EXPECT_EQ(contents(a), (std::vector<int32_t>{1, 2, 3, 4, 7}));
    gwarray_release(&a);
}

// Building an array item by item must not copy it on every append: the block
// doubles when full and appends into its free room allocate nothing.
TEST_F(GwArrayTest, AppendsFillTheBlockBeforeItGrows)
{
    // The fifth item doubled the block from 4 to 8 places, leaving room for the items 6, 7 and 8.
    gwarray a = intArray({1, 2, 3, 4, 5});
    const void* block = a.items;
    // Stays armed through the loop: an append that allocated anything would fail there. The insert
    // of the ninth item is what finally uses it up.
    gwmem_fail_at(1);
    for (int32_t v = 6; v <= 8; ++v)
        ASSERT_EQ(gwarray_append(&a, &v), 0) << v;
    EXPECT_EQ(a.items, block);
    const int32_t nine = 9;
    EXPECT_EQ(gwarray_insert(&a, 0, &nine), -2) << "the ninth item needs a bigger block";
    // Needed should the insert above not have allocated: the failure would then still be waiting
    // and would hit the rows below.
    gwmem_fail_at(0);

    // A thousand appends of a large item resize the block about ten times.
    struct Row {
        char bytes[18000];
    };
    gwarray rows;
    gwarray_init(&rows, sizeof(Row));
    Row row = {};
    int growths = 0;
    // Starting from 0 makes the first allocation count as a growth too. Doubling from 4 places to
    // 1024 gives nine block sizes, within the limit of 12, while growth by one item at a time
    // would give far more.
    SIZE_T size = 0;
    for (int i = 0; i < 1000; ++i) {
        row.bytes[0] = static_cast<char>(i);
        ASSERT_EQ(gwarray_append(&rows, &row), 0);
        // GlobalSize wants the handle, not the address, so GlobalHandle finds it from the item
        // pointer.
        const SIZE_T now = GlobalSize(GlobalHandle(rows.items));
        growths += now != size;
        size = now;
    }
    EXPECT_LE(growths, 12);
    EXPECT_GE(size, 1000u * sizeof(Row));
    EXPECT_EQ(static_cast<const Row*>(rows.items)[999].bytes[0], static_cast<char>(999));
    gwarray_release(&rows);
    gwarray_release(&a);
}

// A reserved block takes the announced items without moving; a smaller
// count changes nothing, and a failed reservation keeps the items.
TEST_F(GwArrayTest, ReserveHoldsTheCountWithoutMoving)
{
    gwarray a = intArray({1, 2, 3});
    ASSERT_EQ(gwarray_reserve(&a, 100), 0);
    const void* block = a.items;
    EXPECT_GE(GlobalSize(GlobalHandle(a.items)), 100 * sizeof(int32_t));
    // Any allocation during the 97 appends would fail, so the loop passes only if the reserved
    // block serves them all.
    gwmem_fail_at(1);
    for (int32_t v = 4; v <= 100; ++v)
        ASSERT_EQ(gwarray_append(&a, &v), 0) << v;
    gwmem_fail_at(0);
    EXPECT_EQ(a.items, block);
    EXPECT_EQ(a.count, 100);
    EXPECT_EQ(contents(a)[99], 100);
    EXPECT_EQ(gwarray_reserve(&a, 10), 0);
    EXPECT_EQ(a.items, block) << "a count below the capacity keeps the block";
    EXPECT_EQ(a.count, 100);

    // Asking for 1000 places exceeds the block and must allocate. The failure returns -2 and
    // leaves count and items as they were, whereas a negative count or a null array is a wrong
    // argument and returns -1.
    gwmem_fail_at(1);
    EXPECT_EQ(gwarray_reserve(&a, 1000), -2);
    EXPECT_EQ(a.count, 100);
    EXPECT_EQ(contents(a)[0], 1);
    EXPECT_EQ(reports.back(), "gwarray_reserve() out of memory");
    EXPECT_EQ(gwarray_reserve(&a, -1), -1);
    EXPECT_EQ(gwarray_reserve(nullptr, 5), -1);

    gwarray empty;
    gwarray_init(&empty, sizeof(int32_t));
    // Reserving nothing for an empty array succeeds without allocating, so items stays null.
    ASSERT_EQ(gwarray_reserve(&empty, 0), 0);
    EXPECT_EQ(empty.items, nullptr);
    // Reserving makes room but adds no items: count stays 0 and the first append goes to index 0.
    ASSERT_EQ(gwarray_reserve(&empty, 5), 0);
    EXPECT_EQ(empty.count, 0);
    const int32_t seven = 7;
    ASSERT_EQ(gwarray_append(&empty, &seven), 0);
    EXPECT_EQ(contents(empty), (std::vector<int32_t>{7}));
    gwarray_release(&empty);
    gwarray_release(&a);
}

TEST_F(GwArrayTest, AppendArray)
{
    gwarray a = intArray({1, 2});
    gwarray b = intArray({3, 4, 5});
    ASSERT_EQ(gwarray_append_array(&a, &b), 0);
    EXPECT_EQ(contents(a), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(contents(b), (std::vector<int32_t>{3, 4, 5})) << "the source stays";

    // Source and target are the same array, so its count changes during the call. The three items
    // it had before must be added exactly once, giving six.
    ASSERT_EQ(gwarray_append_array(&b, &b), 0) << "onto itself";
    EXPECT_EQ(contents(b), (std::vector<int32_t>{3, 4, 5, 3, 4, 5}));

    gwarray items;
    gwarray_init(&items, sizeof(Item));
    // The item sizes differ, 4 bytes against 12, but with nothing to copy that does not matter.
    // Once the source holds an item, the same call returns -3 and leaves the target alone.
    EXPECT_EQ(gwarray_append_array(&a, &items), 0) << "an empty source of another size appends nothing";
    const Item item = {9, "tag"};
    ASSERT_EQ(gwarray_append(&items, &item), 0);
    EXPECT_EQ(gwarray_append_array(&a, &items), -3);
    EXPECT_EQ(contents(a), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(gwarray_append_array(nullptr, &b), -1);
    EXPECT_TRUE(reports.empty());
    gwarray_release(&items);
    gwarray_release(&a);
    gwarray_release(&b);
}

TEST_F(GwArrayTest, AppendArrayOutOfMemoryKeepsTheTarget)
{
    gwarray a = intArray({1, 2, 3});
    gwarray b = intArray({4, 5});
    // Three and two items need five places, more than a block of four has, so this append cannot
    // avoid the allocation that fails.
    gwmem_fail_at(1);
    EXPECT_EQ(gwarray_append_array(&a, &b), -2);
    EXPECT_EQ(contents(a), (std::vector<int32_t>{1, 2, 3})) << "neither emptied nor half appended";
    EXPECT_EQ(reports, (std::vector<std::string>{"gwGrealloc() out of memory (0)", "gwarray_append_array() out of memory"}));
    ASSERT_EQ(gwarray_append_array(&a, &b), 0);
    EXPECT_EQ(contents(a), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    gwarray_release(&a);
    gwarray_release(&b);
}

TEST_F(GwArrayTest, MemoryBlocks)
{
    EXPECT_EQ(gwGfree(nullptr), nullptr);
    char* p = static_cast<char*>(gwGrealloc(nullptr, 4, 0));
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "abc", 4);
    p = static_cast<char*>(gwGrealloc(p, 4000, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "abc");
    gwmem_fail_at(1);
    // The result is not stored in p: it is null on failure, and p still points to the old block,
    // which has to be freed below.
    EXPECT_EQ(gwGrealloc(p, 8000, 0), nullptr);
    EXPECT_STREQ(p, "abc") << "the old block stays valid";
    EXPECT_EQ(gwGfree(p), nullptr);

    HGLOBAL h = nullptr;
    unsigned char* z = static_cast<unsigned char*>(gwGmallocH(64, &h));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(GlobalHandle(z), h);
    // The block must come zero-filled; nothing has written to it since the allocation.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(z[i], 0);
    gwGfree(z);

    gwmem_fail_at(1);
    EXPECT_EQ(gwGmalloc(16, 42), nullptr);
    gwmem_fail_at(1);
    // h still holds the handle of the block freed above, so the null expected next shows that a
    // failed call clears it.
    EXPECT_EQ(gwGmallocH(16, &h), nullptr);
    EXPECT_EQ(h, nullptr);
    int notGlobal = 0;
    // The address of a local variable belongs to no global block. The call returns null without a
    // report, as the list below holds only the three memory failures.
    EXPECT_EQ(gwGrealloc(&notGlobal, 8, 0), nullptr);
    EXPECT_EQ(reports, (std::vector<std::string>{"gwGrealloc() out of memory (0)", "gwGmalloc() out of memory (42)",
                                                 "Out of memory gwGmallocH() (1)"}));
}

TEST_F(GwArrayTest, StringArrayOwnsCopies)
{
    gwszarray a;
    gwptrarray_init(&a);
    char text[] = "QRSTUVW";
    ASSERT_EQ(gwszarray_append(&a, text), 0);
    // Changes the caller's text after the append. The stored string must still begin with Q, as
    // read back below.
    text[0] = 'X';
    ASSERT_EQ(gwszarray_append(&a, "ab"), 0);
    EXPECT_EQ(gwszarray_append(&a, nullptr), -1);

    char buf[5];
    // Five bytes hold four characters and the terminating zero, so the seven letters are cut to
    // QRST and the call still returns 0.
    ASSERT_EQ(gwszarray_get(&a, 0, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "QRST");
    // Puts text in the buffer so that the failed get can be seen to empty it.
    std::strcpy(buf, "zz");
    EXPECT_EQ(gwszarray_get(&a, 2, buf, sizeof buf), -1);
    EXPECT_STREQ(buf, "");

    // Appending the array to itself doubles it from two strings to four; index 3 is then the
    // second copy of "ab".
    ASSERT_EQ(gwszarray_append_array(&a, &a), 0);
    ASSERT_EQ(a.count, 4);
    ASSERT_EQ(gwszarray_get(&a, 3, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "ab");

    gwmem_fail_at(1);
    EXPECT_EQ(gwszarray_append(&a, "copy fails"), -2);
    EXPECT_EQ(reports.back(), "gwszarray_append() out of memory");
    // The copy is made, then growing the array fails: the copy is not kept.
    gwmem_fail_at(2);
    EXPECT_EQ(gwszarray_append(&a, "x"), -2);
    // The text names gwarray_append, since this failure comes from growing the array and not from
    // copying the string.
    EXPECT_EQ(reports.back(), "gwarray_append() out of memory");
    EXPECT_EQ(a.count, 4);
    gwszarray_release(&a);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.itemsize, 0);
}

TEST_F(GwArrayTest, WideStringArray)
{
    gwszarray a;
    gwptrarray_init(&a);
    ASSERT_EQ(gwwszarray_append(&a, L"\u00e4bcdef"), 0);
    wchar_t buf[4];
    // The size counts characters here, 4 and not the 8 bytes of buf: three letters and the
    // terminating zero.
    ASSERT_EQ(gwwszarray_get(&a, 0, buf, 4), 0);
    EXPECT_STREQ(buf, L"\u00e4bc");
    gwszarray_reset(&a);
    EXPECT_EQ(a.count, 0);
    gwszarray_release(&a);
}

TEST_F(GwArrayTest, PointerArrayKeepsValues)
{
    gwptrarray a;
    gwptrarray_init(&a);
    int x = 0, y = 0;
    // Only the address is stored. x and y live on the stack, so the release at the end must not
    // try to free what the pointers refer to.
    ASSERT_EQ(gwptrarray_append(&a, &x), 0);
    ASSERT_EQ(gwptrarray_append(&a, &y), 0);
    void* p = nullptr;
    ASSERT_EQ(gwptrarray_get(&a, 1, &p), 0);
    EXPECT_EQ(p, &y);
    // A failed get sets the pointer to null, so the value from the get before it does not linger.
    EXPECT_EQ(gwptrarray_get(&a, 2, &p), -1);
    EXPECT_EQ(p, nullptr);
    gwptrarray_release(&a);
}

} // namespace
