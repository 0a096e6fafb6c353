// Tests of the library state: the pen and brush caches, the lock, the GDI
// helpers and the shaded panels.
#include "gwstate.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Exercises the library's shared state in gwst and its drawing helpers against real GDI objects.
// Each test runs between gwinit and gwlib_release, so handles cached by one test do not carry over
// to the next. Line, frame and text tests paint on a Canvas and read single pixels back, while the
// panel test does the same with real windows. System colours are compared with GetSysColor, so the
// expectations follow the colours set on the machine.
class GwState : public ::testing::Test {
protected:
    void SetUp() override { gwinit(GetModuleHandleW(nullptr)); }
    void TearDown() override { gwlib_release(); }
};

// A memory device context with a small white bitmap selected.
class Canvas {
public:
    // The bitmap is given 32 bits per pixel because one made compatible with a new memory device
    // context would be monochrome. Its first contents are undefined, hence the white fill.
    Canvas(int w, int h) : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap(w, h, 1, 32, nullptr))
    {
        old_ = SelectObject(dc_, bitmap_);
        RECT r{0, 0, w, h};
        FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // A bitmap cannot be deleted properly while it is selected, so the old one goes back first.
    ~Canvas()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

TEST_F(GwState, EveryColourKeepsItsOwnPenAndBrush)
{
    std::set<HPEN> pens;
    for (int index = 0; index <= 30; ++index) {
        HPEN pen = gwsyspen(index);
        ASSERT_NE(pen, nullptr) << index;
        pens.insert(pen);
        LOGPEN lp{};
        ASSERT_EQ(GetObjectW(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
        EXPECT_EQ(lp.lopnColor, GetSysColor(index)) << index;
        EXPECT_EQ(lp.lopnWidth.x, 1);
    }
    // Two system colours may have the same value, so distinct handles are counted, not colours:
    // indexes 0 to 30 must give 31.
    EXPECT_EQ(pens.size(), 31u) << "past 20 colours each still gets its own pen";
    EXPECT_EQ(gwsyspen(25), gwsyspen(25));
    // Indexes just outside the cache on either side give null.
    EXPECT_EQ(gwsyspen(-1), nullptr);
    EXPECT_EQ(gwsyspen(GW_SYSCOLOR_CACHE), nullptr);

    HBRUSH brush = gwsysbrush(COLOR_BTNFACE);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectW(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(gwsysbrush(COLOR_BTNFACE), brush);
}

TEST_F(GwState, ReleaseEmptiesCachesAndLock)
{
    gwsyspen(COLOR_WINDOW);
    gwsysbrush(COLOR_WINDOW);
    gwlib_release();
    EXPECT_EQ(gwst.npens, 0);
    EXPECT_EQ(gwst.nbrushes, 0);
    EXPECT_EQ(gwst.lockready, 0);
    gwlock_enter(); // does nothing without the lock
    gwlock_leave();
    // TearDown releases once more after this test, so the state is set up again here, which also
    // shows that the lock can be recreated after a release.
    gwinit(GetModuleHandleW(nullptr));
    EXPECT_EQ(gwst.lockready, 1);
    EXPECT_EQ(gwst.caption, nullptr);
}

TEST_F(GwState, SelectAndDeleteIgnoreNull)
{
    Canvas canvas(4, 4);
    HGDIOBJ before = GetCurrentObject(canvas.dc(), OBJ_PEN);
    EXPECT_EQ(gwselectobject(canvas.dc(), nullptr), nullptr);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), before);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    EXPECT_EQ(gwselectobject(canvas.dc(), pen), before);
    // Getting the pen back proves it was the selected one, and deselects it before it is deleted.
    EXPECT_EQ(gwselectobject(canvas.dc(), before), pen);
    gwdeleteobject(pen);
    gwdeleteobject(nullptr);
}

TEST_F(GwState, DrawsLinesRectanglesAndFrames)
{
    Canvas canvas(20, 20);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = gwselectobject(canvas.dc(), red);
    // The last two numbers are the far corner, and it is drawn: the edges at x = 8 and y = 8 are
    // red, whereas GDI's own Rectangle leaves out its right and bottom coordinates.
    gwdraw_rect(canvas.dc(), 2, 2, 8, 8);
    gwdraw_line(canvas.dc(), 10, 10, 15, 10);
    gwselectobject(canvas.dc(), old);
    DeleteObject(red);
    EXPECT_EQ(canvas.at(2, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(8, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(5, 8), RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(canvas.at(12, 10), RGB(255, 0, 0));

    Canvas frame(20, 20);
    const RECT r{2, 2, 10, 10};
    // Sunken means shadow on the left and top, highlight on the right and bottom. Here too the far
    // edges lie on coordinate 10 itself.
    gwdraw_sunken_frame(frame.dc(), &r);
    EXPECT_EQ(frame.at(2, 6), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(frame.at(6, 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(frame.at(6, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(frame.at(10, 6), GetSysColor(COLOR_BTNHIGHLIGHT));
    // A new device context starts with the stock black pen, so finding it again shows that the
    // frame's pens were deselected.
    EXPECT_EQ(GetCurrentObject(frame.dc(), OBJ_PEN), GetStockObject(BLACK_PEN)) << "device context restored";
}

TEST_F(GwState, TextOutFormatsWithinItsBuffer)
{
    Canvas canvas(600, 40);
    EXPECT_EQ(gwtextoutf(canvas.dc(), 0, 0, "%s", ""), 0);
    EXPECT_EQ(canvas.at(1, 1), RGB(255, 255, 255));
    EXPECT_NE(gwtextoutf(canvas.dc(), 0, 0, "%d %s", 42, "x"), 0);
    const std::string longText(1000, 'W');
    EXPECT_NE(gwtextoutf(canvas.dc(), 0, 0, "%s", longText.c_str()), 0) << "cut to the buffer, not past it";
}

TEST_F(GwState, ShadedPanelsPaintTheirFrames)
{
    ASSERT_EQ(gwshade_registerclass(), 0);
    ASSERT_EQ(gwshade_registerclass(), 0) << "registering again is harmless";
    // The parent must be visible, or its child panels would have no visible area to paint or read.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    for (const wchar_t* cls : {L"QSHADEA", L"QSHADEB"}) {
        HWND panel = CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE, 10, 10, 40, 30, parent, nullptr,
                                     gwst.instance, nullptr);
        ASSERT_NE(panel, nullptr);
        // No message loop runs here, so the paint message has to be sent at once, before the
        // pixels are read.
        UpdateWindow(panel);
        HDC dc = GetDC(panel);
        // The seventh letter of the class name tells the two panels apart: A is sunken, B raised
        // with the colours swapped.
        const bool sunken = cls[6] == L'A';
        // The panel is 30 pixels high, so rows 0 and 29 are its outermost ones.
        const COLORREF bottom = GetPixel(dc, 20, 29), top = GetPixel(dc, 20, 0);
        ReleaseDC(panel, dc);
        EXPECT_EQ(bottom, GetSysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW)) << cls;
        EXPECT_EQ(top, GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT)) << cls;
        DestroyWindow(panel);
    }
    DestroyWindow(parent);
}

} // namespace
