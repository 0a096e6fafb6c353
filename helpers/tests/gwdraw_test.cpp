// Fonts and circles drawn into a memory bitmap.
#include "gwdraw.h"

#include <gtest/gtest.h>

#include <string>

// Reads the created font back with GetObjectA, so the checks are made on the fields GDI keeps and
// not on how text comes out.
TEST(GwFont, TakesTheCharacterHeightAsANegativeHeightAndCutsTheFaceName)
{
    // LOGFONTA has room for 32 characters of face name with the terminator, so 31 of the 40
    // letters are left, as the second case spells out.
    const std::string longFace(40, 'F');
    struct Case {
        int height, weight, italic, underline;
        const char* face;
        const char* storedFace;
    } cases[] = {
        {25, FW_BOLD, 1, 0, "Arial", "Arial"},
        {400, FW_NORMAL, 0, 1, longFace.c_str(), "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
    };
    for (const Case& c : cases) {
        HFONT font = gwfont_create(c.height, c.weight, c.italic, c.underline, c.face);
        ASSERT_NE(font, nullptr);
        LOGFONTA lf = {};
        ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
        EXPECT_EQ(lf.lfHeight, -c.height);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic != 0, c.italic != 0);
        EXPECT_EQ(lf.lfUnderline != 0, c.underline != 0);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
        EXPECT_STREQ(lf.lfFaceName, c.storedFace);
        DeleteObject(font);
    }
}

TEST(GwCircle, IsTheEllipseInTheSquareAroundThePoint)
{
    // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
    // one made to match that could not store the red.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 64);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all = {0, 0, 64, 64};
    // A new bitmap has no defined contents; the white fill is what the checks outside the circle
    // compare with.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));

    // Centre (32, 30) and radius 10 give the square from (22, 20) to (42, 40).
    gwdraw_circle(dc, 32, 30, 10);

    EXPECT_EQ(GetPixel(dc, 32, 30), RGB(255, 0, 0));   // inside: the brush
    EXPECT_EQ(GetPixel(dc, 22, 30), RGB(0, 0, 0));     // left edge
    EXPECT_EQ(GetPixel(dc, 32, 20), RGB(0, 0, 0));     // top edge
    EXPECT_EQ(GetPixel(dc, 20, 30), RGB(255, 255, 255)); // outside
    EXPECT_EQ(GetPixel(dc, 23, 21), RGB(255, 255, 255)); // the square's corner is not drawn
    EXPECT_EQ(GetPixel(dc, 32, 42), RGB(255, 255, 255));

    // GDI objects must not be deleted while selected into a DC, so the old ones go back first.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldBitmap);
    DeleteObject(red);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
