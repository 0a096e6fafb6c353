// The BMP writer: headers, padded rows and the pixels read back, for widths
// that need every amount of row padding. The files stay in bin/html-out,
// where a host-side check reads them again with an independent decoder.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdint.h>

#include <string>

#include "html_bitmap.h"
#include "tav_test_support.h"
#include "web_test_support.h"

namespace {

// The colour the tests draw at (x, y); the host-side check computes the same.
COLORREF patternAt(int x, int y)
{
    // The mask keeps each channel within a byte: at (10, 3) red is 403 & 255 = 147, green 263 &
    // 255 = 7 and blue 19.
    return RGB((x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x + y * 3) & 255);
}

uint32_t le32(const std::string& b, size_t at)
{
    // Each char goes through uint8_t first, since a signed char of 0x80 or more would spread its
    // sign bits over the higher bytes. The top byte is widened to 32 unsigned bits before its
    // shift by 24.
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t le16(const std::string& b, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// A picture as the method page keeps it: a bitmap compatible with the screen
// selected into a memory device context.
struct DrawnPicture {
    // Members are initialised in this order, and each one uses those before it: the context needs
    // the screen, the bitmap the screen, and old both the context and the bitmap.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap;
    HGDIOBJ old;
    // The bitmap is made compatible with the screen and not with dc, because a new memory context
    // holds a monochrome bitmap and would yield another one.
    DrawnPicture(int width, int height)
        : bitmap(CreateCompatibleBitmap(screen, width, height)), old(SelectObject(dc, bitmap))
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetPixel(dc, x, y, patternAt(x, y));
    }
    ~DrawnPicture()
    {
        // Selecting the old bitmap back frees ours from the context, so that it can be deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
};

class HtmlBitmapTest : public ::testing::TestWithParam<int> {};

TEST_P(HtmlBitmapTest, WritesBottomUp24BitRowsPaddedToFourBytes)
{
    const int width = GetParam();
    const int height = 3;
    DrawnPicture picture(width, height);
    const std::wstring path = webtest::outputFolder() + L"\\bitmap_w" + std::to_wstring(width) + L".bmp";
    // An existing file shows that the writer replaces the contents: appended bytes would break the
    // size and the "BM" check.
    tavtest::writeFileBytes(path, "old contents that must go");
    ASSERT_EQ(html_save_bitmap(webtest::narrow(path).c_str(), picture.bitmap, picture.dc, width, height), 0);

    const std::string b = tavtest::readFileBytes(path);
    // Rounds the row up to a multiple of four bytes: width 3 needs 9 bytes and takes 12, width 4
    // needs 12 and takes 12.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    ASSERT_EQ(b.size(), 54 + stride * height);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(le32(b, 2), b.size());
    EXPECT_EQ(le32(b, 6), 0u);
    EXPECT_EQ(le32(b, 10), 54u);
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), static_cast<uint32_t>(width));
    EXPECT_EQ(le32(b, 22), static_cast<uint32_t>(height));
    EXPECT_EQ(le16(b, 26), 1);
    EXPECT_EQ(le16(b, 28), 24);
    for (size_t at = 30; at < 54; at += 4)
        EXPECT_EQ(le32(b, at), 0u) << at;
    for (int y = 0; y < height; ++y) {
        // Rows are stored from the bottom up: at width 2 and height 3 the stride is 8, so y = 0
        // starts at 54 + 16 = 70.
        const size_t row = 54 + stride * static_cast<uint32_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const COLORREF c = patternAt(x, y);
            const size_t at = row + static_cast<size_t>(x) * 3;
            // The file stores a pixel as blue, green, red.
            ASSERT_EQ(static_cast<uint8_t>(b[at]), GetBValue(c)) << x << "," << y;
            ASSERT_EQ(static_cast<uint8_t>(b[at + 1]), GetGValue(c)) << x << "," << y;
            ASSERT_EQ(static_cast<uint8_t>(b[at + 2]), GetRValue(c)) << x << "," << y;
        }
    }
}

// Widths 1, 2, 3 and 4 need 1, 2, 3 and 0 bytes of padding.
INSTANTIATE_TEST_SUITE_P(Widths, HtmlBitmapTest, ::testing::Values(1, 2, 3, 4, 5, 1000));

TEST(HtmlBitmap, SizeAboveTheBitmapIsCutToIt)
{
    DrawnPicture picture(7, 5);
    tavtest::TempDir dir;
    const std::string path = webtest::narrow(dir.file(L"big.bmp"));
    ASSERT_EQ(html_save_bitmap(path.c_str(), picture.bitmap, picture.dc, 3000, 2500), 0);
    const std::string b = tavtest::readFileBytes(dir.file(L"big.bmp"));
    // A row of 7 pixels takes 21 bytes, padded to 24, and there are 5 rows.
    ASSERT_EQ(b.size(), 54u + 24u * 5u);
    EXPECT_EQ(le32(b, 18), 7u);
    EXPECT_EQ(le32(b, 22), 5u);
}

TEST(HtmlBitmap, NullBitmapDeletesTheOldFileAndWritesNothing)
{
    tavtest::TempDir dir;
    tavtest::writeFileBytes(dir.file(L"old.bmp"), "old");
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(html_save_bitmap(webtest::narrow(dir.file(L"old.bmp")).c_str(), nullptr, screen, 10, 10), -1);
    ReleaseDC(nullptr, screen);
    // The folder held only old.bmp, so no entries means that it was deleted and not written anew.
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 0);
}

} // namespace
