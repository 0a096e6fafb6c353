// Instance services: item arrays, object lists and ids, pens, the bitmap and texture tables, thin
// GDI operations, lighting and the callback.
#include "qd_test_support.h"

#include "drawing/control/qd_gdi.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/control/qd_pens.h"
#include "geometry/kernel/gm_element.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using qdtest::Warnings;

namespace {

// Its size differs from sizeof(int), which the mismatch check in AppendArray depends on.
struct Item {
    int a;
    double b;
};

// Each test starts with an empty array that already knows its item size, since qdarray_init runs
// in SetUp. TearDown frees whatever the test left in it, so tests free only the further arrays
// they set up themselves.
class ItemArray : public ::testing::Test {
protected:
    qdarray a{};
    void SetUp() override { qdarray_init(&a, sizeof(Item)); }
    void TearDown() override { qdarray_free(&a); }
    // Item i carries a == i and b == i / 2, so a test can tell from the value which position it
    // read: item 2 is {2, 1.0}. A failing ASSERT here returns from fill only; the calling test
    // goes on.
    void fill(int n)
    {
        for (int i = 0; i < n; ++i) {
            const Item item{i, i * 0.5};
            ASSERT_EQ(qdarray_append(&a, &item), 0);
        }
    }
};

TEST_F(ItemArray, AppendGetSet)
{
    fill(3);
    EXPECT_EQ(a.count, 3);
    Item out{};
    EXPECT_EQ(qdarray_get(&a, 2, &out), 0);
    EXPECT_EQ(out.a, 2);
    const Item changed{7, 7.5};
    EXPECT_EQ(qdarray_set(&a, 1, &changed), 0);
    EXPECT_EQ(qdarray_get(&a, 1, &out), 0);
    EXPECT_EQ(out.b, 7.5);
    // With 3 items, index 3 is one past the end: set replaces existing items and does not extend
    // the array.
    EXPECT_EQ(qdarray_set(&a, 3, &changed), -1);
    EXPECT_EQ(qdarray_set(&a, -1, &changed), -1);
}

TEST_F(ItemArray, GetOutsideTheRangeGivesZeros)
{
    fill(2);
    for (int index : {2, -1, 100}) {
        // Starts with values other than zero, so the zeros below can only have been written by the
        // failing get.
        Item out{5, 5.0};
        EXPECT_EQ(qdarray_get(&a, index, &out), -1);
        EXPECT_EQ(out.a, 0);
        EXPECT_EQ(out.b, 0.0);
    }
}

TEST_F(ItemArray, AppendArray)
{
    fill(2);
    qdarray other{};
    qdarray_init(&other, sizeof(Item));
    const Item x{9, 9.0};
    qdarray_append(&other, &x);
    qdarray_append(&other, &x);
    EXPECT_EQ(qdarray_append_array(&a, &other), 0);
    EXPECT_EQ(a.count, 4);
    Item out{};
    qdarray_get(&a, 3, &out);
    EXPECT_EQ(out.a, 9);

    qdarray empty{};
    // The item size 3 fits nothing here on purpose: an empty source is accepted with 0 even though
    // its item size differs from that of the target.
    qdarray_init(&empty, 3);
    EXPECT_EQ(qdarray_append_array(&a, &empty), 0);
    qdarray ints{};
    qdarray_init(&ints, sizeof(int));
    const int one = 1;
    qdarray_append(&ints, &one);
    // A source with items must have the same item size. The refusal changes neither the target,
    // still 4 items, nor the source, still 1.
    EXPECT_EQ(qdarray_append_array(&a, &ints), -3);
    EXPECT_EQ(a.count, 4);
    EXPECT_EQ(ints.count, 1);
    qdarray_free(&ints);
    qdarray_free(&other);
}

// Out of memory leaves the array as it was (its items still there).
TEST_F(ItemArray, OutOfMemoryKeepsTheItems)
{
    fill(3);
    qdarray other{};
    qdarray_init(&other, sizeof(Item));
    const Item x{9, 9.0};
    qdarray_append(&other, &x);
    Warnings warnings;
    {
        // Limited to this block, so that allocations work again for the checks and the get below.
        qdtest::FailingAllocations failing;
        EXPECT_EQ(qdarray_append(&a, &x), -2);
        EXPECT_EQ(qdarray_append_array(&a, &other), -2);
    }
    EXPECT_EQ(warnings.texts(), (std::vector<std::string>{"qdarray out of memory (1)", "qdarray out of memory (2)"}));
    ASSERT_EQ(a.count, 3);
    Item out{};
    EXPECT_EQ(qdarray_get(&a, 2, &out), 0);
    EXPECT_EQ(out.a, 2);
    qdarray_free(&other);
}

// A block that would pass 2 GB is refused before anything is allocated.
TEST_F(ItemArray, SizesBeyondTheLimitAreRefused)
{
    // Built by hand around the borrowed pointer of the fixture's array, so it must not be freed.
    // Two items of 2^30 bytes already make 2^31 bytes, and a third would bring the block to
    // 3221225472, beyond the largest int, 2147483647. The refusal must also come before any
    // copying, because x is far smaller than the item size claimed here.
    qdarray huge{a.items, 2, 1 << 30};
    Warnings warnings;
    const Item x{};
    EXPECT_EQ(qdarray_append(&huge, &x), -2);
    EXPECT_EQ(huge.count, 2);
    EXPECT_EQ(huge.items, a.items);
}

TEST_F(ItemArray, ReleaseKeepsTheItemSize)
{
    fill(2);
    qdarray_release(&a);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.items, nullptr);
    // The kept item size is what lets fill append again without another qdarray_init.
    EXPECT_EQ(a.itemSize, static_cast<int>(sizeof(Item)));
    fill(1);
    EXPECT_EQ(a.count, 1);
}

// One line adds two nodes to the model, hence the counts of 2 in the tests below.
void addLine(gm_model* m, double length)
{
    const gm_point p1{0, 0, 0}, p2{length, 0, 0};
    gm_line(m, 1, &p1, &p2);
}

// The arguments after the handle are the first list, the last list, the id and whether to create a
// missing object. Id 0, a first list below 0 and a last list of 4 are refused even when creation
// is asked for; without creation an unknown id just gives null.
TEST(QdObjects, LookupSearchesInOrderAndCreates)
{
    qdtest::Instance h = qdtest::windowless();
    EXPECT_EQ(qd_object_lookup(h.get(), 0, 1, 0, 1), nullptr);
    EXPECT_EQ(qd_object_lookup(h.get(), -1, 1, 5, 1), nullptr);
    EXPECT_EQ(qd_object_lookup(h.get(), 0, 4, 5, 1), nullptr);
    EXPECT_EQ(qd_object_lookup(h.get(), 0, 1, 5, 0), nullptr);
    qd_object* made = qd_object_lookup(h.get(), 1, 1, 5, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->id, 5u);
    EXPECT_EQ(h->objectLists[1].count, 1);
    // The range covers list 0 only, so the id 5 already in list 1 is not found and a second object
    // with the same id is made. Ids are therefore not kept unique across lists.
    qd_object* inList0 = qd_object_lookup(h.get(), 0, 0, 5, 1);
    ASSERT_NE(inList0, nullptr);
    // Both lists hold id 5 now: the search takes the first list first.
    EXPECT_EQ(qd_object_lookup(h.get(), 0, 1, 5, 0), &static_cast<qd_object*>(h->objectLists[0].items)[0]);
    // Comparing addresses shows that the lookup returns a pointer into the list's own item block,
    // not a copy.
    EXPECT_EQ(qd_object_lookup(h.get(), 1, 1, 5, 0), &static_cast<qd_object*>(h->objectLists[1].items)[0]);
}

TEST(QdObjects, DeleteEmptiesTheModels)
{
    qdtest::Instance h = qdtest::windowless();
    for (uint32_t id : {1u, 2u, 3u})
        addLine(&qd_object_lookup(h.get(), 1, 1, id, 1)->model, id * 10.0);
    // The second number is a position, not an id: position 1 holds id 2. Afterwards id 3 has moved
    // down from position 2 to position 1, so positions noted before a deletion no longer hold.
    EXPECT_EQ(qd_objlist_delete(h.get(), 1, 1), 0);
    // A position past the end counts as success and changes nothing, while a list number out of
    // range gives -1.
    EXPECT_EQ(qd_objlist_delete(h.get(), 1, 7), 0);
    EXPECT_EQ(qd_objlist_delete(h.get(), 4, 0), -1);
    ASSERT_EQ(h->objectLists[1].count, 2);
    qd_object out{};
    EXPECT_EQ(qd_objlist_get(h.get(), 1, 1, &out), 0);
    EXPECT_EQ(out.id, 3u);
    EXPECT_EQ(out.model.count, 2);
    EXPECT_EQ(qd_objlist_get(h.get(), 5, 0, &out), -1);
    // The change is made in the local copy and reaches the list only through qd_objlist_set, as
    // the lookup then confirms.
    out.flags = 0x0800;
    EXPECT_EQ(qd_objlist_set(h.get(), 1, 1, &out), 0);
    EXPECT_EQ(qd_object_lookup(h.get(), 1, 1, 3, 0)->flags, 0x0800);
}

TEST(QdObjects, CopyReplacesTheModels)
{
    qd_object a, b;
    qd_object_init(&a);
    qd_object_init(&b);
    a.id = 4;
    a.flags = 0x11;
    a.selected = 1;
    addLine(&a.model, 5);
    addLine(&a.picture, 6);
    // Gives the target a model that the source lacks, to show that the copy empties it instead of
    // leaving old nodes behind.
    addLine(&b.shadow, 7);
    EXPECT_EQ(qd_object_copy(&b, &a), 0);
    EXPECT_EQ(b.id, 4u);
    EXPECT_EQ(b.flags, 0x11);
    EXPECT_EQ(b.selected, 1);
    EXPECT_EQ(b.model.count, 2);
    // Different node blocks mean the copy has nodes of its own. That is why b still has its
    // picture after a is reset, and why b's models are freed separately at the end.
    EXPECT_NE(b.model.nodes, a.model.nodes);
    EXPECT_EQ(b.shadow.count, 0);
    qd_object_reset(&a);
    EXPECT_EQ(a.id, 0u);
    EXPECT_EQ(a.model.count, 0);
    EXPECT_EQ(b.picture.count, 2);
    qd_object_free_models(&b);
}

TEST(QdObjects, IdsCountUpThenFillGaps)
{
    qdtest::Instance h = qdtest::windowless();
    EXPECT_EQ(qd_new_object_id(h.get()), 1);
    EXPECT_EQ(qd_new_object_id(h.get()), 2);
    qd_object_id_note(h.get(), 50); // the host gave id 50 itself
    EXPECT_EQ(qd_new_object_id(h.get()), 51);
    // An id below the counter does not move it back: the next one is 52, not 21.
    qd_object_id_note(h.get(), 20);
    EXPECT_EQ(qd_new_object_id(h.get()), 52);

    // Once the counter is spent, the smallest id that lists 0 and 1 do not carry.
    qd_object_id_note(h.get(), 0x7FFFFFFF);
    // Puts id 2 into list 0 and ids 1 and 4 into list 1, so the search for a gap has to look at
    // both lists to arrive at 3.
    for (uint32_t id : {1u, 2u, 4u})
        qd_object_lookup(h.get(), id == 2 ? 0 : 1, id == 2 ? 0 : 1, id, 1);
    qd_object_lookup(h.get(), 2, 2, 3, 1); // internal objects do not count
    EXPECT_EQ(qd_new_object_id(h.get()), 3);
    // The same answer again, because handing out an id does not reserve it: 3 stays free until an
    // object with that id is in list 0 or 1.
    EXPECT_EQ(qd_new_object_id(h.get()), 3);
    // Noting 0x7FFFFFFF moved the counter one further, past what a signed 32-bit id can hold. The
    // gap search leaves it there.
    EXPECT_EQ(h->nextObjectId, 0x80000000u);
}

TEST(QdPens, PixelWidths)
{
    qdtest::Instance h = qdtest::windowless();
    struct Case {
        float width;
        double scale;
        int pixels;
    };
    // A negative width is in pixels, ignores the scale and drops its fraction: -3.7 gives 3 at
    // either scale. Other widths are multiplied by the scale and rounded: 2.6 at 1.0 gives 3. The
    // result stays between 1 and 32767, so -0.5 gives 1 and 1e30 at 1e30 hits the upper limit.
    const Case cases[] = {
        {-3.7f, 0.4, 3}, {-3.7f, 25.0, 3}, {2.0f, 0.4, 1}, {2.0f, 2.0, 4},
        {0.0f, 3.0, 1},  {-0.5f, 1.0, 1},  {2.6f, 1.0, 3}, {1e30f, 1e30, 32767},
    };
    for (const Case& c : cases) {
        h->scale[0] = h->scale[1] = c.scale;
        qd_pen pen{10, 20, 30, 0, c.width, 0.0f, nullptr};
        EXPECT_EQ(qd_pen_pixel_width(h.get(), &pen), c.pixels) << c.width << " at " << c.scale;
        qd_pen_make(h.get(), &pen);
        LOGPEN made{};
        // Reads the finished pen back from GDI, which checks what was really created and not just
        // the computed width.
        ASSERT_NE(GetObjectW(pen.gdiPen, sizeof made, &made), 0);
        EXPECT_EQ(made.lopnWidth.x, c.pixels);
        EXPECT_EQ(made.lopnColor, RGB(10, 20, 30));
        DeleteObject(pen.gdiPen);
    }
}

TEST(QdPens, NegativeStylesBecomeSolidOrDotted)
{
    qdtest::Instance h = qdtest::windowless();
    struct Case {
        int32_t style;
        UINT gdi;
    };
    // The cases sit on the borders: -1 and -8 are solid, -9 and -18 dotted, while 0 and 3 pass
    // through as GDI styles.
    const Case cases[] = {{0, PS_SOLID}, {3, PS_DASHDOT}, {-1, PS_SOLID}, {-8, PS_SOLID}, {-9, PS_DOT}, {-18, PS_DOT}};
    for (const Case& c : cases) {
        // The width -1 makes a pen of one pixel. CreatePen keeps dashed and dotted styles only up
        // to that width, so a wider pen would hide the style under test.
        qd_pen pen{0, 0, 0, c.style, -1.0f, 0.0f, nullptr};
        qd_pen_make(h.get(), &pen);
        LOGPEN made{};
        GetObjectW(pen.gdiPen, sizeof made, &made);
        EXPECT_EQ(made.lopnStyle, c.gdi) << c.style;
        DeleteObject(pen.gdiPen);
    }
}

// A handle that GDI can't read leaves the structure zeroed and gives 0, a width that no check
// below expects.
int penWidth(HPEN pen)
{
    LOGPEN made{};
    GetObjectW(pen, sizeof made, &made);
    return made.lopnWidth.x;
}

// A zoom remakes the pens of world width; pixel pens keep their size.
TEST(QdPens, ZoomRescalesWorldWidths)
{
    qdtest::Instance h = qdtest::windowless();
    h->userPens[0] = qd_pen{0, 0, 0, 0, 100.0f, 0.0f, nullptr};
    h->userPens[1] = qd_pen{0, 0, 0, 0, -2.0f, 0.0f, nullptr};
    qd_pen_make(h.get(), &h->userPens[0]);
    qd_pen_make(h.get(), &h->userPens[1]);
    const int extra = qd_extra_pen(h.get(), 50.0, 1, 2, 3);
    // At scale 0.05 the width 100 becomes 5 pixels and the extra pen's 50 becomes 2.5, rounded up
    // to 3.
    ASSERT_EQ(qd_zoom_set(h.get(), 0.05), 0);
    EXPECT_EQ(penWidth(h->userPens[0].gdiPen), 5);
    EXPECT_EQ(penWidth(h->userPens[1].gdiPen), 2);
    EXPECT_EQ(penWidth(h->extraPens[extra - QD_EXTRA_PEN_BASE].gdiPen), 3);
}

TEST(QdPens, ExtraPensAreSharedByColourAndWidth)
{
    qdtest::Instance h = qdtest::windowless();
    EXPECT_EQ(qd_extra_pen(h.get(), 1.0, 255, 0, 0), 1100);
    // Widths 0.0005 apart share a pen and widths 0.002 apart do not, so the tolerance lies between
    // the two.
    EXPECT_EQ(qd_extra_pen(h.get(), 1.0005, 255, 0, 0), 1100);
    EXPECT_EQ(qd_extra_pen(h.get(), 1.002, 255, 0, 0), 1101);
    EXPECT_EQ(qd_extra_pen(h.get(), 1.0, 0, 0, 255), 1102);
    EXPECT_EQ(h->extraPenCount, 3);
    Warnings warnings;
    {
        qdtest::FailingAllocations failing;
        EXPECT_EQ(qd_extra_pen(h.get(), 9.0, 1, 1, 1), -2);
        // A pen already in the table is found without any allocation, so this succeeds even while
        // memory is refused.
        EXPECT_EQ(qd_extra_pen(h.get(), 1.0, 0, 0, 255), 1102);
    }
    EXPECT_EQ(warnings.texts(), std::vector<std::string>{"Out of memory (2)"});
    EXPECT_EQ(h->extraPenCount, 3);
    EXPECT_NE(h->extraPens[2].gdiPen, nullptr);
    qd_extra_pens_free(h.get());
    EXPECT_EQ(h->extraPenCount, 0);
    // Numbering starts again at the base after the table is freed, so pen numbers kept from before
    // would now mean other pens.
    EXPECT_EQ(qd_extra_pen(h.get(), 1.0, 0, 0, 255), 1100);
}

TEST(QdPens, DimensionArrowLength)
{
    qdtest::Instance h = qdtest::windowless();
    h->scale[0] = 0.5;
    // With no length set, the arrow is 8 pixels, which is 8 / 0.5 = 16 units. A set length is in
    // units instead: 30 units at 0.5 are 15 pixels.
    EXPECT_EQ(qd_dimarrow_pixels(h.get()), 8.0);
    EXPECT_EQ(qd_dimarrow_units(h.get()), 16.0);
    h->dimArrowLength = 30;
    EXPECT_EQ(qd_dimarrow_pixels(h.get()), 15.0);
    EXPECT_EQ(qd_dimarrow_units(h.get()), 30.0);
}

TEST(QdTables, BitmapAndTextureIndexAndFree)
{
    qdtest::Instance h = qdtest::windowless();
    for (int id : {3, 7}) {
        // The malloc block passes to the table with its entry; the test does not free it.
        qd_bmp_entry bmp{id, 0, 4, static_cast<uint8_t*>(std::malloc(14))};
        qdarray_append(&h->bitmaps, &bmp);
        qd_texture texture{static_cast<uint32_t>(id) * 10, 4, 4, 1.0, 1.0, 1, static_cast<uint8_t*>(std::malloc(64))};
        qdarray_append(&h->textures, &texture);
    }
    EXPECT_EQ(qd_bitmap_index(h.get(), 7), 1);
    // Bitmaps 3 and 7 stand beside textures 30 and 70, so an id from one table must not be found
    // in the other.
    EXPECT_EQ(qd_bitmap_index(h.get(), 70), -1);
    EXPECT_EQ(qd_texture_index(h.get(), 30), 0);
    EXPECT_EQ(qd_texture_index(h.get(), 3), -1);
    qd_bitmaps_free(h.get());
    EXPECT_EQ(h->bitmaps.count, 0);
    EXPECT_EQ(qd_bitmap_index(h.get(), 7), -1);
    // The textures are left to the release of the instance.
}

TEST(QdGdi, OutlinesAndSelection)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes the rows run from the top down, so px[y * 20 + x] below is the
    // pixel at (x, y).
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 20, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    std::memset(bits, 0xFF, 20 * 20 * 4);
    EXPECT_EQ(qd_gdi_select(dc, nullptr), nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = qd_gdi_select(dc, pen);
    EXPECT_NE(oldPen, nullptr);
    qd_gdi_rect(dc, 2, 3, 12, 9);
    qd_gdi_line(dc, 15, 0, 15, 19);
    // GDI may hold drawing calls back in a batch; without the flush the bits could be read before
    // the lines are in them.
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    auto dark = [&](int x, int y) { return (px[y * 20 + x] & 0xFFFFFF) == 0; };
    EXPECT_TRUE(dark(2, 3));
    EXPECT_TRUE(dark(12, 3));
    // The rectangle includes its right and bottom edges, and the white pixel at (7, 6) shows that
    // it is not filled.
    EXPECT_TRUE(dark(12, 9));
    EXPECT_TRUE(dark(2, 9));
    EXPECT_TRUE(dark(7, 9));
    EXPECT_FALSE(dark(7, 6));
    EXPECT_TRUE(dark(15, 10));
    EXPECT_FALSE(dark(15, 19)); // GDI leaves out a line's last pixel
    // The old pen goes back first, because a pen should not be deleted while it is selected into a
    // device context.
    qd_gdi_select(dc, oldPen);
    qd_gdi_delete(pen);
    qd_gdi_delete(nullptr);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(QdLighting, OldEntryPointsOnlyRefuse)
{
    qdtest::Instance h = qdtest::windowless();
    const qd_lampdata before = h->lamps[0];
    EXPECT_EQ(qd_set_ambient_light(h.get(), 1, 1, 1), -1);
    EXPECT_EQ(qd_set_lamp(h.get(), 1, 0, 0, 1, 1, 1, 1, 0, 0, 0), -1);
    EXPECT_EQ(qd_set_nmb_of_lamps(h.get(), 3), -1);
    // A refused call must leave the lamp data as it was, byte for byte.
    EXPECT_EQ(std::memcmp(&before, &h->lamps[0], sizeof before), 0);
    EXPECT_FLOAT_EQ(h->globalAmbient[3], 1.0f);
}

TEST(QdCallback, SendReachesTheHost)
{
    qdtest::Instance h = qdtest::windowless();
    // Without a callback, sending does nothing and returns 0; the last lines check the same after
    // the callback is taken away.
    EXPECT_EQ(qd_send(h.get(), 161), 0);
    h->callback = qdtest::recordingCallback;
    // The record is reached through a function outside this test, so earlier entries are dropped
    // before counting.
    qdtest::calls().clear();
    qd_send_ex(h.get(), 109, 42, 0);
    ASSERT_EQ(qdtest::calls().size(), 1u);
    EXPECT_EQ(qdtest::calls()[0].code, 109);
    EXPECT_EQ(qdtest::calls()[0].p1, 42);
    h->callback = nullptr;
    EXPECT_EQ(qd_send(h.get(), 161), 0);
    EXPECT_EQ(qdtest::calls().size(), 1u);
}

} // namespace
