// Image output of the drawing control: PNG and encoder files, the bitmap table, image bytes drawn
// into boxes, and damaged image bytes.
#include "qd_test_generators.h"
#include "qd_test_support.h"

#include "drawing/gdiplus/qd_gdip_image.h"
#include "drawing/gdiplus/qd_image_check.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/polygon/gm_pface.h"
#include "tav_test_support.h"
#include "window_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Checks that drawings are written to image files and that images held in memory are measured,
// fitted into boxes and drawn. Small helpers build valid BMP and PNG bytes, and MemoryPicture
// gives the drawing calls a bitmap whose pixels can be read directly. The same helpers supply the
// starting bytes for the damage tests, which patch, cut or randomly change them and expect a
// failure code or a usable size.
bool fileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

uint32_t rgbAt(const tavtest::Image& image, int x, int y)
{
    // Drops the alpha byte, so colours compare as plain RGB values.
    return image.at(x, y) & 0xFFFFFF;
}

// A 24-bit BMP of one colour.
std::vector<uint8_t> solidBmp(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    // BMP rows are padded to a multiple of 4 bytes. A width of 10 has 30 bytes of pixels and gives
    // (240 + 31) / 32 * 4 = 32.
    const int stride = ((width * 24 + 31) / 32) * 4;
    // The pixels follow a 14-byte file header and a 40-byte info header, 54 bytes together.
    const uint32_t size = 54 + stride * height;
    std::vector<uint8_t> bytes(size, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, size);
    // Where the pixels begin. The damage cases further down overwrite this field and others by
    // their byte offsets, so the layout here must stay as it is.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    // A positive height means the rows are stored from the bottom up, which makes no difference to
    // an image of one colour.
    put32(22, static_cast<uint32_t>(height));
    // One plane, then 24 bits per pixel. Both are 16-bit fields whose high bytes keep the zero
    // from the vector's fill.
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &bytes[54 + y * stride + x * 3];
            // BMP stores a pixel as blue, green, red.
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    return bytes;
}

// The same image encoded as a PNG by GDI+.
std::vector<uint8_t> solidPng(int width, int height)
{
    GpBitmap* bitmap = nullptr;
    // GDI+ allocates the pixels itself because no buffer is passed. The tests use this PNG for its
    // size and its byte structure, not for its colours.
    GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
    CByteBuffer buffer;
    // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that has a
    // result.
    EXPECT_EQ(qd_gdip_image_to_buffer(bitmap, L"image/png", &buffer), 0);
    GdipDisposeImage(bitmap);
    return std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.dataLen());
}

// A white memory picture with a 32-bit DIB selected.
struct MemoryPicture {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    int width, height;
    MemoryPicture(int w, int h) : width(w), height(h)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        // A negative height puts the top row first, so at can index with y * width + x.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
        // A new DIB section starts out black; the drawing test needs white around the image.
        std::fill(bits, bits + w * h, 0xFFFFFFu);
    }
    ~MemoryPicture()
    {
        // The original bitmap goes back in first, since a bitmap cannot be deleted while a device
        // context holds it.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    uint32_t at(int x, int y) const { return bits[y * width + x] & 0xFFFFFF; }
};

} // namespace

// A red square of pen 1 fitted into a 400 x 300 window-less view and written as a PNG: white
// background, red where the view maps the square's corners.
TEST(QdImageOutput, SquarePolyfaceToPng)
{
    qdtest::PolyfaceGenerators generators;
    auto h = qdtest::windowless(400, 300);
    // The result is the number of the pen made, here the 1 that was asked for.
    ASSERT_EQ(qd_create_pen(h.get(), 1, 0, -1, 255, 0, 0), 1);
    gm_model square;
    gm_model_init(&square);
    const gm_point c[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    ASSERT_EQ(gm_pface_4(&square, &c[0], 1, &c[1], 1, &c[2], 1, &c[3], 1), 0);
    const gm_point origin{0, 0, 0}, xAxis{1, 0, 0}, zAxis{0, 0, 1};
    ASSERT_GT(qd_obj_add(h.get(), 0, &origin, &xAxis, &zAxis, &square, 0), 0);
    gm_model_release(&square);
    ASSERT_EQ(qd_zoom_extents(h.get()), 0);
    // Left in bin/png-out with the corner pixels, for the independent reader run by ctest.
    const std::wstring dir = tavtest::binPath() + L"\\png-out";
    CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring path = dir + L"\\square.png";
    // Both files stay on disk after a run, so the old pair is removed first. Otherwise results
    // from an earlier run could pass for new ones.
    DeleteFileW(path.c_str());
    DeleteFileW((dir + L"\\square.expect").c_str());
    ASSERT_EQ(qd_draw_to_png(h.get(), path.c_str()), 0);
    const tavtest::Image image = tavtest::loadPng(path);
    ASSERT_EQ(image.width, 400);
    ASSERT_EQ(image.height, 300);
    EXPECT_EQ(rgbAt(image, 2, 2), 0xFFFFFFu);
    // The middle of the square is white: its edges are drawn and its face is not filled.
    EXPECT_EQ(rgbAt(image, 200, 150), 0xFFFFFFu);
    std::string expect = "size 400 300\n";
    for (const gm_point& corner : c) {
        const POINT px = qd_world_to_pixel(h.get(), &corner);
        expect += "red " + std::to_string(px.x) + " " + std::to_string(px.y) + "\n";
        bool red = false;
        // Searches the 3 x 3 pixels around the corner, which allows for rounding by one pixel. The
        // bounds check keeps the search inside the image when a corner falls on the edge of the
        // view.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (px.x + dx >= 0 && px.x + dx < 400 && px.y + dy >= 0 && px.y + dy < 300)
                    red = red || rgbAt(image, px.x + dx, px.y + dy) == 0xFF0000u;
        EXPECT_TRUE(red) << "corner pixel " << px.x << ", " << px.y;
    }
    EXPECT_TRUE(tavtest::writeFileBytes(dir + L"\\square.expect", expect));
}

TEST(QdImageOutput, RefusalsLeaveNoFileAndKeepAnOldOne)
{
    tavtest::TempDir dir;
    const std::wstring path = dir.file(L"out.png");
    // A view only 9 pixels wide is too narrow to be written.
    auto narrow = qdtest::windowless(9, 300);
    EXPECT_EQ(qd_draw_to_png(narrow.get(), path.c_str()), -1);
    EXPECT_FALSE(fileExists(path));
    auto h = qdtest::windowless(100, 100);
    EXPECT_EQ(qd_draw_to_image_gdiplus(h.get(), path.c_str(), L"image/x-none", PixelFormat32bppARGB), -1);
    // PNG output exists, but the encoder name is compared with its case, so capitals are refused
    // like an unknown name.
    EXPECT_EQ(qd_draw_to_image_gdiplus(h.get(), path.c_str(), L"IMAGE/PNG", PixelFormat32bppARGB), -1);
    EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(qd_draw_to_png(h.get(), nullptr), -1);
    EXPECT_EQ(qd_draw_to_png(h.get(), L""), -1);
    // A failing call keeps the file that was there.
    ASSERT_TRUE(tavtest::writeFileBytes(path, "old"));
    EXPECT_EQ(qd_draw_to_image_gdiplus(h.get(), path.c_str(), L"image/x-none", PixelFormat32bppARGB), -1);
    EXPECT_EQ(tavtest::readFileBytes(path), "old");
    // A call that succeeds does replace the old file, whose first bytes are now the BMP signature.
    EXPECT_EQ(qd_draw_to_image_gdiplus(h.get(), path.c_str(), L"image/bmp", PixelFormat24bppRGB), 0);
    EXPECT_EQ(tavtest::readFileBytes(path).substr(0, 2), "BM");
    // One entry means that neither the refusals nor the successful write left a second file in the
    // folder.
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 1);
}

TEST(QdImageOutput, InstanceWithWindowIsRefused)
{
    qdtest::HostWindow host;
    HWND window = nullptr;
    qd_handle_type* h = qd_create_wnd(host.get(), &window, 0, 0, 200, 200, nullptr);
    ASSERT_NE(h, nullptr);
    tavtest::TempDir dir;
    const std::wstring path = dir.file(L"w.png");
    // A control with a window has its own result, -3, apart from the -1 of bad arguments.
    EXPECT_EQ(qd_draw_to_png(h, path.c_str()), -3);
    EXPECT_FALSE(fileExists(path));
    DestroyWindow(window);
}

TEST(QdBitmapTable, IdsAreGivenAndReplaced)
{
    auto h = qdtest::windowless();
    // The arrays differ in length and first byte, so the lookup below can tell which of them is
    // stored.
    const uint8_t a[12] = {1}, b[20] = {2};
    // Id 0 asks for a free id: 1 in an empty table, later one above the highest in use, as 8 after
    // 7.
    EXPECT_EQ(qd_add_bmp(h.get(), 0, 0, a, 12), 1);
    EXPECT_EQ(qd_release_bmpdata(h.get()), 0);
    EXPECT_EQ(qd_add_bmp(h.get(), 3, 0, a, 12), 3);
    EXPECT_EQ(qd_add_bmp(h.get(), 7, 1, a, 12), 7);
    EXPECT_EQ(qd_add_bmp(h.get(), 0, 0, a, 12), 8);
    // Using id 3 again replaces its bytes, so the table holds 3, 7 and 8 and the count is 3.
    EXPECT_EQ(qd_add_bmp(h.get(), 3, 0, b, 20), 3);
    const qd_bmp_entry* entry = qd_bmp_find(h.get(), 3);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->byteCount, 20);
    EXPECT_EQ(entry->bytes[0], 2);
    EXPECT_EQ(h->bitmaps.count, 3);
    EXPECT_EQ(qd_add_bmp(h.get(), 0, 2, a, 12), -1);
    EXPECT_EQ(qd_add_bmp(h.get(), 0, 0, nullptr, 12), -1);
    EXPECT_EQ(qd_add_bmp(h.get(), 0, 0, a, 0), -1);
    EXPECT_EQ(qd_add_bmp(nullptr, 0, 0, a, 12), -1);
    {
        qdtest::FailingAllocations failing;
        // The old entry 7 is given up before the new one is stored. When memory runs out, the id
        // is therefore gone and the count drops from 3 to 2.
        EXPECT_EQ(qd_add_bmp(h.get(), 7, 0, a, 12), -2);
    }
    EXPECT_EQ(qd_bmp_find(h.get(), 7), nullptr);
    EXPECT_EQ(h->bitmaps.count, 2);
}

TEST(QdBitmapDraw, FitModesPlaceTheImage)
{
    struct Case {
        int imageW, imageH, fit, x, y, w, h;
        int ex, ey, ew, eh;
    };
    // Fit 0 fills the box, 1 scales into its top left, 2 scales and centres, 3 centres at the
    // image's own size, and 7 acts like 2. In the first row 200 x 100 is halved to 100 x 50, and y
    // becomes 20 + (100 - 50) / 2 = 45.
    const Case cases[] = {
        {200, 100, 2, 10, 20, 100, 100, 10, 45, 100, 50},
        {200, 100, 3, 0, 0, 400, 400, 100, 150, 200, 100},
        {200, 100, 0, 5, 5, 100, 100, 5, 5, 100, 100},
        {200, 100, 1, 0, 0, 100, 100, 0, 0, 100, 50},
        {100, 200, 2, 0, 0, 100, 100, 25, 0, 50, 100},
        {200, 100, 7, 0, 0, 100, 100, 0, 25, 100, 50},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y, w = c.w, hh = c.h;
        EXPECT_EQ(qd_bitmap_fit_rect(c.imageW, c.imageH, c.fit, &x, &y, &w, &hh), 0);
        EXPECT_EQ(x, c.ex) << c.fit;
        EXPECT_EQ(y, c.ey) << c.fit;
        EXPECT_EQ(w, c.ew) << c.fit;
        EXPECT_EQ(hh, c.eh) << c.fit;
    }
    int x = 0, y = 0, w = 10, hh = 10;
    // Scaling 1 x 100 into 10 x 10 takes a factor of 0.1, which leaves no whole pixel of width, so
    // the call is refused.
    EXPECT_EQ(qd_bitmap_fit_rect(1, 100, 2, &x, &y, &w, &hh), -1);
}

// A 200 x 100 red image into a white 100 x 100 box with fit 2: red rows 25 to 74 only.
TEST(QdBitmapDraw, DrawsIntoADeviceContext)
{
    const std::vector<uint8_t> bmp = solidBmp(200, 100, 255, 0, 0);
    MemoryPicture picture(100, 100);
    ASSERT_EQ(qd_bitmap_draw_plus(picture.dc, bmp.data(), static_cast<int>(bmp.size()), 0, 0, 100, 100, 2), 0);
    EXPECT_EQ(picture.at(50, 10), 0xFFFFFFu);
    // Rows 30 and 70 lie a few pixels inside the band, so smoothing at its edges cannot disturb
    // the check.
    EXPECT_EQ(picture.at(50, 30), 0xFF0000u);
    EXPECT_EQ(picture.at(50, 70), 0xFF0000u);
    EXPECT_EQ(picture.at(50, 90), 0xFFFFFFu);
    int width = -1, height = -1;
    EXPECT_EQ(qd_bitmap_get_size_pix(bmp.data(), static_cast<int>(bmp.size()), &width, &height), 0);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    const std::vector<uint8_t> png = solidPng(30, 20);
    EXPECT_EQ(qd_bitmap_get_size_pix(png.data(), static_cast<int>(png.size()), &width, &height), 0);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 20);
    // Nine bytes cannot hold the headers. The failure also sets both sizes to 0, so the 30 and 20
    // of the previous call do not linger.
    EXPECT_EQ(qd_bitmap_get_size_pix(bmp.data(), 9, &width, &height), -1);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(qd_bitmap_draw_plus(nullptr, bmp.data(), static_cast<int>(bmp.size()), 0, 0, 10, 10, 0), -1);
}

// Damaged image bytes give failure results and never a read past their end.
TEST(QdImageBytes, DamagedImagesAreRefused)
{
    const std::vector<uint8_t> bmp = solidBmp(8, 4, 0, 0, 255);
    const std::vector<uint8_t> png = solidPng(8, 4);
    // Both images must pass unchanged; otherwise the refusals below could have a cause other than
    // the damage.
    ASSERT_EQ(qd_image_bytes_check(bmp.data(), static_cast<int64_t>(bmp.size())), 0);
    ASSERT_EQ(qd_image_bytes_check(png.data(), static_cast<int64_t>(png.size())), 0);
    // Takes the bytes by value, so each case patches its own copy and bmp and png stay intact.
    auto with = [](std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> patch) {
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<long>(at));
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // BMP numbers are little-endian, so 0x2C, 0x01 is 300 colours, more than 8 bits can index. The
    // pixel offset 0xF0, 0xFF is 65520 in a file of 54 + 4 * 24 = 150 bytes. PNG numbers are
    // big-endian: the width stands at offset 16, and the bit depth at 24 may be 1, 2, 4, 8 or 16
    // but not 3.
    const std::vector<Case> cases = {
        {"bmp truncated in its pixels", std::vector<uint8_t>(bmp.begin(), bmp.end() - 10)},
        {"bmp truncated in its header", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 30)},
        {"bmp header size 41", with(bmp, 14, {41, 0, 0, 0})},
        {"bmp huge width", with(bmp, 18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"bmp huge height", with(bmp, 22, {0x00, 0x00, 0x00, 0x80})},
        {"bmp bit count 7", with(bmp, 28, {7, 0})},
        {"bmp 8 bits with 300 colours", with(with(bmp, 28, {8, 0}), 46, {0x2C, 0x01, 0, 0})},
        {"bmp 8 bits with 2^31 colours", with(with(bmp, 28, {8, 0}), 46, {0, 0, 0, 0x80})},
        {"bmp pixels beyond the end", with(bmp, 10, {0xF0, 0xFF, 0, 0})},
        {"bmp embedded png", with(bmp, 30, {5, 0, 0, 0})},
        {"png truncated", std::vector<uint8_t>(png.begin(), png.begin() + 20)},
        {"png cut short", std::vector<uint8_t>(png.begin(), png.end() - 12)},
        {"png huge size", with(png, 16, {0x7F, 0xFF, 0xFF, 0xFF})},
        {"png depth 3", with(png, 24, {3})},
        {"jpeg markers only", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1}},
        {"jpeg frame of 0 x 0", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 8, 0, 0, 0, 0, 1, 1, 0x11, 0}},
        {"jpeg length past the end", {0xFF, 0xD8, 0xFF, 0xC0, 0x7F, 0xFF, 8, 0, 1, 0, 1, 1}},
        {"unknown bytes", std::vector<uint8_t>(64, 0x41)},
    };
    MemoryPicture picture(20, 20);
    for (const Case& c : cases) {
        // Each case gets its own block, so reading past it is a fault.
        std::vector<uint8_t> block(c.bytes);
        // Starting at -1 shows that the refused call itself wrote the 0.
        int w = -1, h = -1;
        EXPECT_EQ(qd_bitmap_get_size_pix(block.data(), static_cast<int>(block.size()), &w, &h), -1) << c.name;
        EXPECT_EQ(w, 0) << c.name;
        EXPECT_EQ(qd_bitmap_draw_plus(picture.dc, block.data(), static_cast<int>(block.size()), 0, 0, 20, 20, 0), -1)
            << c.name;
    }
}

// Random damage to valid BMP and PNG bytes: every result is a size or a failure code.
TEST(QdImageBytes, FuzzedBytesGiveResultsOnly)
{
    const std::vector<uint8_t> seeds[2] = {solidBmp(16, 8, 10, 200, 30), solidPng(16, 8)};
    // A fixed seed gives the same damage in each run, so a failure can be repeated. Adding or
    // reordering calls to random changes the bytes of all later rounds.
    std::mt19937 random(28);
    for (const auto& seed : seeds) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes(seed);
            // Between 1 and 6 bytes are overwritten; a place may be hit twice or receive the value
            // it already had.
            const int edits = 1 + static_cast<int>(random() % 6);
            for (int k = 0; k < edits; ++k)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            // About one round in three is also cut to a random shorter length, which can be 0.
            if (random() % 3 == 0)
                bytes.resize(random() % bytes.size());
            int w = 0, h = 0;
            const int result = qd_bitmap_get_size_pix(bytes.data(), static_cast<int>(bytes.size()), &w, &h);
            // Damage may miss the fields that matter, so success is allowed, but only together
            // with a width and height above 0.
            EXPECT_TRUE(result == -1 || (result == 0 && w > 0 && h > 0));
        }
    }
}
