// Numeric arrays: growth, editing, search, sorting and the unsigned readings.
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "base/num_arrays.h"

namespace {

// T appears only in the return type, so callers have to name both template arguments.
template <typename A, typename T>
std::vector<T> valuesOf(const A& a)
{
    return std::vector<T>(a.arrayPtr(), a.arrayPtr() + a.length());
}

// The fixture holds no state; it lets each typed test run once for each of the four array classes.
template <typename A>
class NumArray : public testing::Test {};

using AllArrays = testing::Types<CDoubleArray, CFloatArray, CInt16Array, CInt32Array>;
TYPED_TEST_SUITE(NumArray, AllArrays);

} // namespace

TYPED_TEST(NumArray, GrowsByFifty)
{
    TypeParam a;
    using T = std::remove_pointer_t<decltype(a.arrayPtr())>;
    // Fills the first 50 places, so the next append has to grow the array to 100.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(a.append(T(i)));
    const T* before = a.arrayPtr();
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(a.append(T(50)));
    EXPECT_EQ(a.length(), 51);
    EXPECT_TRUE(a.preAlloc(100)) << "capacity is already 100";
    for (int i = 51; i < 100; ++i)
        a.append(T(i));
    // Index 99 is the last element. Outside the range valueAt returns 0, which a caller cannot
    // tell from a stored 0; getAt reports the difference.
    EXPECT_EQ(a.valueAt(99), T(99));
    EXPECT_EQ(a.valueAt(100), T(0));
    EXPECT_EQ(a.valueAt(-1), T(0));
}

TYPED_TEST(NumArray, InsertUpdateDelete)
{
    TypeParam a;
    using T = std::remove_pointer_t<decltype(a.arrayPtr())>;
    EXPECT_TRUE(a.insertAt(0, T(5)));
    // A negative index, or one past the end such as 99 below, adds at the end. The steps give 5; 5
    // 7; 5 7 9; 5 6 7 9; 5 6 7 9 10.
    EXPECT_TRUE(a.insertAt(-1, T(7)));
    EXPECT_TRUE(a.insertAt(a.length(), T(9)));
    EXPECT_TRUE(a.insertAt(1, T(6)));
    EXPECT_TRUE(a.insertAt(99, T(10)));
    EXPECT_EQ((valuesOf<TypeParam, T>(a)), (std::vector<T>{5, 6, 7, 9, 10}));
    EXPECT_TRUE(a.updateAt(4, T(1)));
    EXPECT_FALSE(a.updateAt(5, T(1)));
    EXPECT_TRUE(a.deleteAt(0));
    // Four elements are left, so index 4 is now out of range.
    EXPECT_FALSE(a.deleteAt(4));
    EXPECT_FALSE(a.deleteAt(-1));
    EXPECT_EQ((valuesOf<TypeParam, T>(a)), (std::vector<T>{6, 7, 9, 1}));
    T v = T(3);
    EXPECT_TRUE(a.getAt(1, v));
    EXPECT_EQ(v, T(7));
    // A failed getAt sets the output to 0, so the 7 read before does not stay in it.
    EXPECT_FALSE(a.getAt(4, v));
    EXPECT_EQ(v, T(0));

    TypeParam copy(a);
    EXPECT_EQ((valuesOf<TypeParam, T>(copy)), (valuesOf<TypeParam, T>(a)));
    // Self-append must take the length and the elements safely across its own growth: 4 become 8,
    // and the last is again 1.
    copy.append(copy);
    EXPECT_EQ(copy.length(), 8);
    EXPECT_EQ(copy.valueAt(7), T(1));
    TypeParam assigned;
    assigned.append(T(42));
    assigned = a;
    EXPECT_EQ((valuesOf<TypeParam, T>(assigned)), (valuesOf<TypeParam, T>(a)));
    // Appending an empty array is a success that changes nothing.
    EXPECT_TRUE(assigned.append(TypeParam()));
    EXPECT_EQ(assigned.length(), 4);
    assigned.reset();
    EXPECT_EQ(assigned.length(), 0);
    EXPECT_EQ(assigned.arrayPtr(), nullptr);
}

TYPED_TEST(NumArray, FailedGrowthKeepsTheElements)
{
    TypeParam a;
    using T = std::remove_pointer_t<decltype(a.arrayPtr())>;
    a.append(T(1));
    a.append(T(2));
    // Even at two bytes an element, INT_MAX elements need 4294967294 bytes, so the request must
    // fail and leave the old storage in place.
    EXPECT_FALSE(a.preAlloc(INT_MAX)) << "more bytes than a 32-bit length holds";
    EXPECT_EQ((valuesOf<TypeParam, T>(a)), (std::vector<T>{1, 2}));
}

TEST(IntArray, FindDeleteAndSort)
{
    CInt32Array a;
    for (long v : {5L, -3L, 9L, -3L, 0L, 7L, 5L})
        a.append(v);
    // The second argument is the index where the search starts, itself included: -3 stands at 1
    // and 3, so a start at 2 finds 3 and a start at 4 finds nothing.
    EXPECT_EQ(a.findValue(-3L, 0), 1);
    EXPECT_EQ(a.findValue(-3L, 2), 3);
    EXPECT_EQ(a.findValue(-3L, 4), -1);
    EXPECT_EQ(a.findValue(5L, a.length()), -1);
    EXPECT_TRUE(a.deleteValue(9L));
    // The only 9 is already gone, and a value that is not found returns false.
    EXPECT_FALSE(a.deleteValue(9L));
    a.sort();
    EXPECT_EQ((valuesOf<CInt32Array, long>(a)), (std::vector<long>{-3, -3, 0, 5, 5, 7}));

    CInt16Array s;
    // 300 and -32768 differ by 33068, more than a short holds, so a comparison by a difference
    // kept in a short would sort them wrongly.
    for (short v : {short(300), short(-2), short(-32768), short(300), short(1)})
        s.append(v);
    s.sort();
    EXPECT_EQ((valuesOf<CInt16Array, short>(s)), (std::vector<short>{-32768, -2, 1, 300, 300}));
}

TEST(IntArray, UnsignedOverloadsStoreTheSameBits)
{
    CInt16Array s;
    EXPECT_TRUE(s.append(static_cast<unsigned short>(0xFFFF)));
    // Inserted in front, so the 0xFFFF from before moves to index 1, where it reads as -1 when
    // signed.
    EXPECT_TRUE(s.insertAt(0, static_cast<unsigned short>(0x8000)));
    EXPECT_EQ(s.valueAt(1), -1);
    EXPECT_EQ(s.uvalueAt(0), 0x8000);
    // The unsigned search value matches the stored -1 because both have the same 16 bits.
    EXPECT_EQ(s.findValue(static_cast<unsigned short>(0xFFFF), 0), 1);
    EXPECT_TRUE(s.updateAt(0, static_cast<unsigned short>(2)));
    unsigned short u = 0;
    EXPECT_TRUE(s.getAt(1, u));
    EXPECT_EQ(u, 0xFFFF);

    CInt32Array l;
    EXPECT_TRUE(l.append(0xFFFFFFFEUL));
    // With a 32-bit long, 0xFFFFFFFE is -2; uvalueAt gives the unsigned value back.
    EXPECT_EQ(l.valueAt(0), -2L);
    EXPECT_EQ(l.uvalueAt(0), 0xFFFFFFFEUL);
    EXPECT_EQ(l.uvalueAt(5), 0UL);
    unsigned long ul = 1;
    // The unsigned getAt also sets its output to 0 when the index is out of range.
    EXPECT_FALSE(l.getAt(3, ul));
    EXPECT_EQ(ul, 0UL);
}
