// The public model records, the item arrays of copies and the owned formula parameter set.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "model/classes/qfnc_paramset_class.h"
#include "model/classes/qmd_records.h"
#include "model/tests_common/qm_test_model.h"

namespace qmd_records_test_detail {

using qmdtest::val;

// Looks at the raw bytes, padding included, so a record passes only if its whole memory is cleared
// and not just its named fields.
template <typename T>
bool allZero(const T& record)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        if (bytes[i])
            return false;
    return true;
}

TEST(QmdRecords, ConstructAndResetToZero)
{
    CQmdMaterial m;
    CQmdLamp l;
    CQmdPen p;
    CQmd2dBitmap b;
    EXPECT_TRUE(allZero(m));
    EXPECT_TRUE(allZero(l));
    EXPECT_TRUE(allZero(p));
    EXPECT_EQ(val(b.data), nullptr);
    m.red = 4;
    m.name[3] = L'x';
    CQmdMaterial copy;
    copy = m;
    EXPECT_EQ(memcmp(&copy, &m, sizeof m), 0);
    m.reset();
    EXPECT_TRUE(allZero(m));
    b.length = 8;
    b.reset();
    EXPECT_EQ(val(b.length), 0);
}

TEST(QmdRecords, ItemsOutOfRangeAreSharedZeros)
{
    CQmdMaterialArray a;
    EXPECT_TRUE(allZero(a.materialAt(0)));
    CQmdMaterial m;
    m.materialId = 7;
    ASSERT_TRUE(a.appendMaterial(m));
    EXPECT_EQ(val(a.materialAt(0).materialId), 7);
    // Positions past the end and below zero give the same address, and the next check finds that
    // address for another array type too. The item is shared, so nothing may be written through
    // it.
    EXPECT_EQ(a.itemAt(1), a.itemAt(-1));
    EXPECT_EQ(&CQmd2dBitmapArray().bitmapAt(3), static_cast<const void*>(a.itemAt(1)));
    EXPECT_TRUE(allZero(a.materialAt(1)));
    // A null item is refused and the length stays 1.
    EXPECT_FALSE(a.appendItem(nullptr));
    EXPECT_EQ(a.length(), 1);
}

TEST(QmdRecords, CopiesAreDeepAndKeepTheItemSize)
{
    CQmd2dBitmapArray a;
    for (long n = 1; n <= 3; ++n) {
        CQmd2dBitmap b;
        b.bitmapNumber = n;
        ASSERT_TRUE(a.appendBitmap(b));
    }
    CQmd2dBitmapArray b(a);
    EXPECT_EQ(b.length(), 3);
    // Different addresses show that the copy has storage of its own, so resetting the source later
    // leaves its items readable.
    EXPECT_NE(b.itemAt(0), a.itemAt(0));
    EXPECT_EQ(val(b.bitmapAt(2).bitmapNumber), 3);
    CQmd2dBitmapArray c;
    c = b;
    // Self-assignment must not free the items before copying them.
    c = c;
    EXPECT_EQ(c.length(), 3);
    // Arrays of other items are not copied into each other.
    CQmArray other(4);
    // copyFrom refuses a source whose item size differs, here 4 against the size of a bitmap
    // record, and the target stays empty. The copy constructor below takes over the item size
    // instead.
    EXPECT_FALSE(other.copyFrom(a));
    EXPECT_EQ(other.length(), 0);
    CQmArray plain(a);
    EXPECT_EQ(plain.itemSize(), static_cast<short>(sizeof(CQmd2dBitmap)));
    a.reset();
    EXPECT_EQ(a.length(), 0);
    EXPECT_EQ(val(b.bitmapAt(0).bitmapNumber), 1);
}

// Out of memory an append used to empty the array; its items stay now.
TEST(QmdRecords, AFailedAppendKeepsTheItems)
{
    CQmdTagArray tags;
    ASSERT_TRUE(tags.appendTag("ROOM"));
    ASSERT_TRUE(tags.appendTag("LEVEL"));
    // The count names the allocation that fails: 1 hits the next one, 2 lets one succeed first.
    // Setting 0 switches the failure off again, which later appends and copies rely on.
    qmd_array_test_fail_after(1);
    EXPECT_FALSE(tags.appendTag("ZONE"));
    qmd_array_test_fail_after(0);
    ASSERT_EQ(tags.nmbOfTags(), 2);
    EXPECT_STREQ(tags.tagAt(1), "LEVEL");
    // A copy that runs out of memory half-way is empty.
    CQmdTagArray copy;
    ASSERT_TRUE(copy.appendTag("OLD"));
    qmd_array_test_fail_after(2);
    EXPECT_FALSE(copy.copyFrom(tags));
    qmd_array_test_fail_after(0);
    // The old tag is gone as well, so a failed copy leaves neither the earlier contents nor a
    // partial list.
    EXPECT_EQ(copy.nmbOfTags(), 0);
}

TEST(QmdRecords, TagsAreTenCharactersZeroFilled)
{
    CQmdTagArray tags;
    ASSERT_TRUE(tags.appendTag("ABCDEFGHIJKL"));
    ASSERT_TRUE(tags.appendTag("AB"));
    EXPECT_FALSE(tags.appendTag(nullptr));
    // Both reads give the length 10 explicitly, so they do not depend on a closing zero and also
    // compare the fill: "AB" is followed by eight zeros.
    EXPECT_EQ(std::string(tags.tagAt(0), 10), "ABCDEFGHIJ");
    EXPECT_EQ(std::string(tags.tagAt(1), 10), std::string("AB\0\0\0\0\0\0\0\0", 10));
}

// A set with two entries, each named and valued.
void fill(Cqfnc_paramstype& set, double base)
{
    ASSERT_EQ(qfncparams_add_nmbv(set, "A", base), 0);
    ASSERT_EQ(qfncparams_add_nmbv(set, "B", base + 1), 0);
}

double valueOf(const Cqfnc_paramstype& set, const char* name)
{
    // The lookup reports success as 1, unlike adding and setting, which return 0. If it fails, the
    // -1 matches none of the values expected below.
    double v = -1;
    EXPECT_EQ(qfncparams_get_nmbv(set, name, &v), 1);
    return v;
}

// Copies own their entries: assigned, copied and destroyed in every order, each object reads its
// own values and the checked tree sees no double free.
TEST(QmdRecords, FormulaParameterSetsCopyDeeply)
{
    // Orders 0 to 2 each destroy one of the three objects before the others are read; order 3
    // destroys none.
    for (int order = 0; order < 4; ++order) {
        SCOPED_TRACE(order);
        auto source = std::make_unique<Cqfnc_paramstype>();
        fill(*source, 10);
        auto copied = std::make_unique<Cqfnc_paramstype>(*source);
        auto assigned = std::make_unique<Cqfnc_paramstype>();
        // The target already owns entries, so the assignment has to release them as well as copy
        // the new ones.
        fill(*assigned, 50);
        *assigned = *source;
        *assigned = *assigned;
        EXPECT_NE((*copied)->entries, (*source)->entries);
        EXPECT_NE((*assigned)->entries, (*source)->entries);
        // Changing the source after copying exposes shared entries: the copy must still read 10
        // for A, and the assigned set 10 + 1 = 11 for B.
        EXPECT_EQ(qfncparams_set_nmbv(*source, "A", 1, 99), 0);
        switch (order) {
        case 0: source.reset(); break;
        case 1: copied.reset(); break;
        case 2: assigned.reset(); break;
        default: break;
        }
        if (copied) {
            EXPECT_EQ(valueOf(*copied, "A"), 10.0);
            EXPECT_EQ((*copied)->count, 2);
        }
        if (assigned) {
            EXPECT_EQ(valueOf(*assigned, "B"), 11.0);
        }
        if (source) {
            EXPECT_EQ(valueOf(*source, "A"), 99.0);
        }
    }
    Cqfnc_paramstype empty, target;
    fill(target, 1);
    // Assigning an empty set drops the target's two entries and leaves a null pointer, not an
    // allocated empty block.
    target = empty;
    EXPECT_EQ(target->count, 0);
    EXPECT_EQ(target->entries, nullptr);
}

} // namespace qmd_records_test_detail
