// Pens and fonts set by the host: slot rules, the dimension arrow length, colours and heights.
#include "qd_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using qdtest::windowless;

// User pens take slots 1 to 90 and are stored at index slot minus 1, so slot 1 is read back from
// userPens[0]. Slots 1001 to 1005 address the fixed pens. A slot outside both ranges answers -1.
// All cases share one handle and the same arguments, so the checks after the loop read the state
// it left behind.
TEST(PenSlots, SlotsTheirResultsAndWhatTheySet)
{
    auto h = windowless();
    struct Case {
        int slot;
        int result;
    };
    // Accepted slots answer their own number. The refused ones sit next to the ends of the ranges,
    // such as 91 after 90 and 1006 after 1005.
    for (const Case& c : {Case{1, 1}, Case{90, 90}, Case{1001, 1001}, Case{1002, 1002}, Case{1003, 1003},
                          Case{1004, 1004}, Case{1005, 1005}, Case{91, -1}, Case{1006, -1}, Case{1011, -1},
                          Case{1099, -1}, Case{1100, -1}, Case{1101, -1}, Case{-1, -1}})
        EXPECT_EQ(qd_create_pen_ex(h.get(), c.slot, 1, 2.5f, 4.0f, 10, 20, 30), c.result) << c.slot;

    const qd_pen& user = h->userPens[0];
    EXPECT_EQ(user.red, 10);
    EXPECT_EQ(user.style, 1);
    EXPECT_EQ(user.width, 2.5f);
    EXPECT_EQ(user.markLength, 4.0f);
    EXPECT_NE(user.gdiPen, nullptr);
    // The call passed a mark length of 4.0 for this pen as well, but the hidden pen takes only the
    // colour from the checks here and keeps a mark length of 0.
    const qd_pen& hidden = h->fixedPens[QD_PEN_HIDDEN];
    EXPECT_EQ(hidden.blue, 30);
    EXPECT_EQ(hidden.markLength, 0.0f);
    EXPECT_EQ(h->fixedPens[QD_PEN_DRAG].green, 20);
}

// Slot 0 asks for the lowest free user pen. With slot 2 taken first, the next two requests give 1
// and then 3, so the search fills gaps instead of continuing after the last pen made.
TEST(PenSlots, SlotZeroTakesTheLowestFreeUserPen)
{
    auto h = windowless();
    EXPECT_EQ(qd_create_pen(h.get(), 2, 0, 1, 0, 0, 0), 2);
    EXPECT_EQ(qd_create_pen(h.get(), 0, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(qd_create_pen(h.get(), 0, 0, 1, 0, 0, 0), 3);
    // Slots 1 to 3 are in use by now. The assertion ends the test at the first wrong slot, because
    // each later answer would be shifted too.
    for (int slot = 4; slot <= 90; ++slot)
        ASSERT_EQ(qd_create_pen(h.get(), 0, 0, 1, 0, 0, 0), slot);
    // A full table answers 0, which callers must tell apart from the -1 of an invalid slot.
    EXPECT_EQ(qd_create_pen(h.get(), 0, 0, 1, 0, 0, 0), 0);
}

// For slot 1001 the mark length argument goes to dimArrowLength on the handle. A tiny value such
// as 0.005 leaves the old length of -8 in place although the pen is still made, while -12 is taken
// over with its sign.
TEST(PenSlots, DimensionPenMarkLengthBecomesTheArrowLength)
{
    auto h = windowless();
    EXPECT_EQ(h->dimArrowLength, -8.0);
    EXPECT_EQ(qd_create_pen_ex(h.get(), 1001, 0, -1.0f, 0.005f, 0, 0, 0), 1001);
    EXPECT_EQ(h->dimArrowLength, -8.0);
    EXPECT_EQ(qd_create_pen_ex(h.get(), 1001, 0, -1.0f, 5.0f, 0, 0, 0), 1001);
    EXPECT_EQ(h->dimArrowLength, 5.0);
    // The length is kept on the handle only; the dimension pen's own mark length stays 0.
    EXPECT_EQ(h->fixedPens[QD_PEN_DIMENSION].markLength, 0.0f);
    EXPECT_EQ(qd_create_pen_ex(h.get(), 1001, 0, -1.0f, -12.0f, 0, 0, 0), 1001);
    EXPECT_EQ(h->dimArrowLength, -12.0);
    // The setter writes the same field as the pen call, so whichever of the two ran last decides
    // the length.
    EXPECT_EQ(qd_set_dimline_arrow_length(h.get(), 3.5), 0);
    EXPECT_EQ(h->dimArrowLength, 3.5);
}

TEST(PenSlots, SelectionPenRemakesItsBrushAndGivesEveryColourButTheDimensionPens)
{
    auto h = windowless();
    const HBRUSH before = h->brushes[QD_BRUSH_SELECTION];
    EXPECT_EQ(qd_create_pen_ex(h.get(), 1003, 0, -1.0f, 0.0f, 200, 100, 50), 1003);
    EXPECT_NE(h->brushes[QD_BRUSH_SELECTION], before);
    LOGBRUSH lb{};
    ASSERT_NE(GetObjectW(h->brushes[QD_BRUSH_SELECTION], sizeof lb, &lb), 0);
    EXPECT_EQ(lb.lbColor, RGB(200, 100, 50));
    // Pen 7 gets a colour of its own so that reading back 200, 100, 50 below proves the answer
    // comes from the selection pen 1003.
    qd_create_pen_ex(h.get(), 7, 0, 1.0f, 0.0f, 1, 2, 3);
    qd_create_pen_ex(h.get(), 1001, 0, 1.0f, 0.0f, 9, 8, 7);
    // The start values match neither pen, so an output left unwritten would fail the checks.
    uint32_t r = 99, g = 99, b = 99;
    EXPECT_EQ(qd_pen_getcolor(h.get(), 7, &r, &g, &b), 0);
    EXPECT_EQ(r, 200u);
    EXPECT_EQ(g, 100u);
    EXPECT_EQ(b, 50u);
    EXPECT_EQ(qd_pen_getcolor(h.get(), 1001, &r, &g, &b), 0);
    EXPECT_EQ(r, 9u);
    EXPECT_EQ(b, 7u);
}

// A handle that was never created must be refused with -1 by each of the four calls, and each call
// reports one warning. The warning collector has to exist before the first call for the count of 4
// to come out.
TEST(PenSlots, BadHandleChangesNothing)
{
    qdtest::Warnings warnings;
    auto* forged = reinterpret_cast<qd_handle_type*>(0x1234);
    EXPECT_EQ(qd_create_pen_ex(forged, 1, 0, 1.0f, 0.0f, 0, 0, 0), -1);
    EXPECT_EQ(qd_create_fontf(forged, 1, 10.0f, 0, 0, 0), -1);
    EXPECT_EQ(qd_set_dimline_arrow_length(forged, 1.0), -1);
    uint32_t r = 5, g = 5, b = 5;
    EXPECT_EQ(qd_pen_getcolor(forged, 1, &r, &g, &b), -1);
    // The colour outputs are cleared even on failure: 5 + 5 + 5 becomes 0.
    EXPECT_EQ(r + g + b, 0u);
    EXPECT_EQ(warnings.texts().size(), 4u);
}

// User fonts take slots 1 to 100, stored at index slot minus 1. A height close to zero is refused
// and leaves the slot undefined, while a negative height is valid and keeps its sign.
TEST(FontSlots, SlotsAndHeights)
{
    auto h = windowless();
    EXPECT_EQ(qd_create_fontf(h.get(), 3, 0.0005f, 1, 2, 3), -1);
    EXPECT_EQ(h->userFonts[2].defined, 0);
    EXPECT_EQ(qd_create_fontf(h.get(), 3, -12.0f, 1, 2, 3), 3);
    EXPECT_EQ(h->userFonts[2].defined, 1);
    EXPECT_EQ(h->userFonts[2].height, -12.0f);
    EXPECT_EQ(h->userFonts[2].green, 2);
    EXPECT_EQ(qd_create_fontf(h.get(), 101, 10.0f, 0, 0, 0), -1);
    EXPECT_EQ(qd_create_fontf(h.get(), -1, 10.0f, 0, 0, 0), -1);

    EXPECT_EQ(qd_create_font(h.get(), 5, 12, 0, 0, 0), 5);
    EXPECT_EQ(h->userFonts[4].height, 12.0f);
    EXPECT_EQ(qd_create_font(h.get(), 6, -7, 0, 0, 0), 6);
    EXPECT_EQ(h->userFonts[5].height, -7.0f);
    // Only the low 16 bits of the integer height count, read as a signed number: 70000 - 65536 =
    // 4464, so the font gets height 4464.
    EXPECT_EQ(qd_create_font(h.get(), 7, 70000, 0, 0, 0), 7);
    EXPECT_EQ(h->userFonts[6].height, static_cast<float>(static_cast<int16_t>(70000 & 0xFFFF)));
}

// The dimension font treats a tiny height differently from user fonts: the call succeeds with 1001
// but switches shown off, and a later usable height switches it on again.
TEST(FontSlots, DimensionFontAndSlotZero)
{
    auto h = windowless();
    EXPECT_EQ(h->dimensionFont.shown, 1);
    EXPECT_EQ(h->dimensionFont.height, 100.0f);
    EXPECT_EQ(qd_create_fontf(h.get(), 1001, 0.0005f, 4, 5, 6), 1001);
    EXPECT_EQ(h->dimensionFont.shown, 0);
    EXPECT_EQ(qd_create_fontf(h.get(), 1001, -9.0f, 4, 5, 6), 1001);
    EXPECT_EQ(h->dimensionFont.shown, 1);
    EXPECT_EQ(h->dimensionFont.blue, 6);

    EXPECT_EQ(qd_create_fontf(h.get(), 1, 10.0f, 0, 0, 0), 1);
    EXPECT_EQ(qd_create_fontf(h.get(), 0, 10.0f, 0, 0, 0), 2);
    // A refused height uses up no slot, which is why the loop below starts at 3.
    EXPECT_EQ(qd_create_fontf(h.get(), 0, 0.0f, 0, 0, 0), -1);
    for (int slot = 3; slot <= 100; ++slot)
        ASSERT_EQ(qd_create_fontf(h.get(), 0, 10.0f, 0, 0, 0), slot);
    EXPECT_EQ(qd_create_fontf(h.get(), 0, 10.0f, 0, 0, 0), 0);
}
