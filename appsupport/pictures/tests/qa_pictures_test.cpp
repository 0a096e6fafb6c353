// Tests of the DIB and GIF readers on fixtures that make_pictures.py wrote
// with the pixels Pillow decodes from them, of drawing into memory DIBs, of
// the clipboard, and of damaged picture files.
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "pictures/qa_dib.h"
#include "pictures/qa_gif.h"
#include "pictures/qa_picture_texts.h"
#include "pictures/qa_wmf.h"
#include "pictures/qa_wmf_records.h"

#include "modal_ui_harness.h"
#include "qa_picture_canvas.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qa_picture_test::Canvas;
using qa_picture_test::fileBytes;
using qa_picture_test::fixture;

// A picture as 0xRRGGBB values, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    // Row by row without padding: pixel (x, y) is at y * width + x.
    std::vector<uint32_t> rgb;
};

// The file holds width and height in decimal, then one hexadecimal word for each pixel. A file
// that cannot be opened gives a 0 x 0 picture without pixels, which then fails the comparison.
Pixels expected(const std::string& name)
{
    std::ifstream in(fixture(name) + ".expected");
    Pixels p;
    in >> p.width >> p.height;
    std::string value;
    while (in >> value)
        p.rgb.push_back(static_cast<uint32_t>(std::stoul(value, nullptr, 16)));
    return p;
}

// The DIB's pixels through its own colour table.
Pixels pixelsOf(const void* dib)
{
    qa_dib_layout layout{};
    Pixels p;
    // A block whose layout cannot be read gives an empty picture rather than a failure here.
    if (!qa_dib_layout_of(dib, &layout))
        return p;
    p.width = layout.width;
    p.height = layout.height;
    const uint8_t* bytes = static_cast<const uint8_t*>(dib);
    const uint8_t* table = bytes + layout.headerSize;
    // The rows are taken to follow the colour table directly. Colour masks are not stepped over,
    // so callers pass only DIBs without them.
    const uint8_t* rows = table + layout.colours * layout.entrySize;
    // Rows are padded to whole 32-bit units: 3 pixels of 8 bits give (24 + 31) / 32 * 4 = 4 bytes,
    // 5 pixels of 24 bits give (120 + 31) / 32 * 4 = 16.
    const size_t stride = (static_cast<size_t>(p.width) * layout.bitCount + 31) / 32 * 4;
    for (int y = 0; y < p.height; ++y) {
        // The rows are stored bottom-up, so y = 0 reads the last one. A negative height must not
        // get this far.
        const uint8_t* row = rows + stride * static_cast<size_t>(p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            if (layout.bitCount == 24) {
                const uint8_t* c = row + 3 * x;
                // Colours are stored blue, green, red; the shifts turn them into 0xRRGGBB.
                p.rgb.push_back(static_cast<uint32_t>(c[2] << 16 | c[1] << 8 | c[0]));
                continue;
            }
            const int bits = layout.bitCount;
            const int bit = x * bits;
            // The leftmost pixel sits in the highest bits of its byte. With 4 bits, x = 0 shifts
            // by 4 and x = 1 by 0; with 1 bit, x = 10 is in byte 1 and shifts by 8 - 1 - 2 = 5.
            const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
            // Three-byte and four-byte entries both begin with blue, green, red, so one read
            // serves both sizes.
            const uint8_t* c = table + static_cast<size_t>(index) * layout.entrySize;
            p.rgb.push_back(static_cast<uint32_t>(c[2] << 16 | c[1] << 8 | c[0]));
        }
    }
    return p;
}

TEST(QaPicturesTest, FixturesDecodeToPillowsPixels)
{
    struct Case {
        const char* name;
        uint32_t colours;
        uint32_t entrySize;
    };
    // The core header's table has entries of three bytes, the others four. The 24-bit picture has
    // no table, as its pixels hold their colours.
    const Case cases[] = {
        {"bits1.bmp", 2, 4},       {"bits4.bmp", 16, 4},      {"bits8.bmp", 256, 4},
        {"used0.bmp", 256, 4},     {"core8.bmp", 256, 3},     {"bits24.bmp", 0, 4},
        {"small.gif", 2, 4},       {"pillow2.gif", 4, 4},     {"colours.gif", 256, 4},
        {"interlaced.gif", 16, 4}, {"encoded.gif", 64, 4},
    };
    // No answer is scripted, because a readable fixture must not raise a message box; the check
    // after the loop confirms that none was seen.
    tavtest::ModalUiHarness harness;
    for (const Case& c : cases) {
        void* dib = qa_dib_read(fixture(c.name).c_str());
        ASSERT_NE(dib, nullptr) << c.name;
        qa_dib_layout layout{};
        ASSERT_TRUE(qa_dib_layout_of(dib, &layout));
        EXPECT_EQ(layout.colours, c.colours) << c.name;
        EXPECT_EQ(layout.entrySize, c.entrySize) << c.name;
        const Pixels want = expected(c.name);
        const Pixels got = pixelsOf(dib);
        EXPECT_EQ(got.width, want.width) << c.name;
        EXPECT_EQ(got.height, want.height) << c.name;
        EXPECT_EQ(got.rgb, want.rgb) << c.name;
        int16_t width = 0;
        int16_t height = 0;
        // The size comes back in 16-bit values, apart from the wider fields of the layout.
        qa_dib_get_size(dib, &width, &height);
        EXPECT_EQ(width, want.width);
        EXPECT_EQ(height, want.height);
        qa_dib_release(dib);
    }
    EXPECT_TRUE(harness.seen().empty());
}

TEST(QaPicturesTest, SmallGifRowsAndTable)
{
    void* dib = qa_gif_read_dib(fixture("small.gif").c_str());
    ASSERT_NE(dib, nullptr);
    // The header is copied out instead of being read through a cast pointer.
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib, sizeof header);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biSizeImage, 8u); // rows of 4 bytes
    EXPECT_EQ(header.biClrUsed, 2u);
    EXPECT_EQ(header.biXPelsPerMeter, 1000);
    // The rows begin after the 40-byte header and two table entries of 4 bytes, at offset 48.
    const uint8_t* rows = static_cast<const uint8_t*>(dib) + 40 + 2 * 4;
    // The file's first row (0 1 1) is the DIB's last row.
    EXPECT_EQ(std::vector<uint8_t>(rows + 4, rows + 8), (std::vector<uint8_t>{0, 1, 1, 0}));
    // The file's second row comes first in memory: three pixels and one byte of padding.
    EXPECT_EQ(std::vector<uint8_t>(rows, rows + 4), (std::vector<uint8_t>{1, 0, 0, 0}));
    qa_dib_release(dib);
}

TEST(QaPicturesTest, RefusedFilesSayWhy)
{
    struct Case {
        const char* name;
        const char* message;
    };
    // The texts are compared letter for letter as the readers spell them, so a change of wording
    // there has to be made here too.
    const Case cases[] = {
        {"control.gif", "Error in GIF-image separator"},
        {"local.gif", "Local color-table not supported!"},
        {"gip.gif", "Uknown GIF-file-format!"},
    };
    for (const Case& c : cases) {
        // One IDOK answers the one message box that each refusal is expected to raise.
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(qa_dib_read(fixture(c.name).c_str()), nullptr) << c.name;
        ASSERT_EQ(harness.seen().size(), 1u) << c.name;
        EXPECT_EQ(harness.seen()[0].text, std::wstring(c.message, c.message + std::strlen(c.message)));
    }
    tavtest::TempDir dir;
    const std::wstring wide = dir.file(L"NOTBM.BMP");
    const std::string name(wide.begin(), wide.end());
    // A bitmap file starts with the letters BM, so XM is refused at the signature.
    std::ofstream(name, std::ios::binary) << "XM not a bitmap at all";
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    EXPECT_EQ(qa_dib_read(name.c_str()), nullptr);
    // Unlike a missing GIF further down, a missing bitmap does raise a box, which makes two in
    // all.
    EXPECT_EQ(qa_dib_read((name + ".missing").c_str()), nullptr);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Non compatible bitmap\r\n" + wide);
    // A missing GIF gives null silently.
    EXPECT_EQ(qa_gif_read_dib((name + ".GIF").c_str()), nullptr);
    EXPECT_EQ(harness.seen().size(), 2u);
}

// In Finnish the readers' refusals read as the language has them; a reader's
// message without a number stays as written.
TEST(QaPicturesTest, RefusedFilesSayWhyInTheChosenLanguage)
{
    const std::wstring data = tavtest::binPath() + L"\\data\\";
    // Both language files have to load first, as the translated texts cannot be looked up without
    // them.
    ASSERT_EQ(qlg_init(std::string(data.begin(), data.end()).append("TAVQLG.DDQ").c_str(),
                       std::string(data.begin(), data.end()).append("TAVQLG.QLG").c_str()),
              0);
    ASSERT_EQ(qlg_set_language("Suomi"), 1513);
    struct Case {
        const char* name;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"control.gif", L"Virhe GIF-kuvan erottimessa"},
        {"local.gif", L"Paikallista v\u00e4ritaulukkoa ei tueta!"},
        {"gip.gif", L"Tuntematon GIF-tiedostomuoto!"},
    };
    for (const Case& c : cases) {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(qa_dib_read(fixture(c.name).c_str()), nullptr) << c.name;
        ASSERT_EQ(harness.seen().size(), 1u) << c.name;
        EXPECT_EQ(harness.seen()[0].text, c.message) << c.name;
    }
    tavtest::TempDir dir;
    const std::wstring wide = dir.file(L"NOTBM.BMP");
    const std::string name(wide.begin(), wide.end());
    std::ofstream(name, std::ios::binary) << "XM not a bitmap at all";
    {
        // The inner block ends this harness before the message lookup below, which shows no box.
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(qa_dib_read(name.c_str()), nullptr);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, L"Yhteensopimaton bittikarttakuva\r\n" + wide);
    }
    char text[100];
    EXPECT_STREQ(qa_picture_message(text, sizeof text, "Not a reader's message"), "Not a reader's message");
    // The language is put back and the database released at the end, because later tests in this
    // process compare with the English texts.
    qlg_set_language("english_br");
    qlg_release();
}

TEST(QaPicturesTest, HeadersThatDoNotFitTheFileAreRefused)
{
    std::vector<uint8_t> bytes = fileBytes(fixture("bits8.bmp"));
    const char* message = nullptr;
    // A file shorter than its pixel rows.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 10);
    EXPECT_EQ(qa_bmp_decode(cut.data(), cut.size(), &message), nullptr);
    EXPECT_STREQ(message, "Non compatible bitmapheader");
    // A stated file size beyond the file is cut to it; one far below it too.
    std::vector<uint8_t> large = bytes;
    // Bytes 2 to 5 of the file header state the file's size, here 0xffffffff.
    large[2] = large[3] = large[4] = large[5] = 0xff;
    void* dib = qa_bmp_decode(large.data(), large.size(), &message);
    EXPECT_NE(dib, nullptr);
    // The refusal above left a text in message, so null here also shows that a successful decode
    // resets it.
    EXPECT_EQ(message, nullptr);
    qa_dib_release(dib);
    // A header size between 12 and 16.
    std::vector<uint8_t> odd = bytes;
    // The info header starts at offset 14 with its own size, so this turns 40 into 14.
    odd[14] = 14;
    EXPECT_EQ(qa_bmp_decode(odd.data(), odd.size(), &message), nullptr);
    EXPECT_STREQ(message, "Non compatible bitmapheader");
}

// Headers whose values the system reads otherwise than the layout does:
// the system would read rows past the picture's block.
TEST(QaPicturesTest, HeadersTheSystemReadsOtherwiseAreRefused)
{
    // Overwrites four bytes at an offset counted from the start of the file, where the info header
    // begins at 14.
    const auto put32 = [](std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
        std::memcpy(bytes.data() + at, &value, sizeof value);
    };
    const std::vector<uint8_t> bits8 = fileBytes(fixture("bits8.bmp"));
    const std::vector<uint8_t> core8 = fileBytes(fixture("core8.bmp"));
    const std::vector<uint8_t> masked = fileBytes(fixture("bitfields16.bmp"));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"width beyond 16 bits", bits8});
    // Offset 18 is the width, 14 + 4. Cut to 16 bits, 0x10009 would read as 9.
    put32(cases.back().bytes, 18, 0x10009);
    cases.push_back({"height beyond 16 bits", bits8});
    // Offset 22 is the height, 14 + 8. Cut to 16 bits, 0x10004 would read as 4.
    put32(cases.back().bytes, 22, 0x10004);
    cases.push_back({"negative height beyond 16 bits", bits8});
    // As a signed value this is -65540, whose low 16 bits read as -4.
    put32(cases.back().bytes, 22, 0xfffefffcu);
    cases.push_back({"core height read unsigned", core8});
    // The core header keeps its height in two bytes at offset 20: 0xfffd is 65533 unsigned but -3
    // signed.
    cases.back().bytes[20] = 0xfd;
    cases.back().bytes[21] = 0xff;
    // Masked rows are as long as plain ones, whatever size the header states.
    cases.push_back({"masked rows cut off", std::vector<uint8_t>(masked.begin(), masked.begin() + 14 + 40 + 12 + 8)});
    // Offset 14 + 20 is the stated image size. With 0 there, the need for more bytes has to be
    // found from width, height and depth.
    put32(cases.back().bytes, 14 + 20, 0);
    cases.push_back({"masks of 8-bit rows", masked});
    // Offset 14 + 14 is the bit count. The compression field still says that masks apply, which
    // does not go with 8-bit pixels.
    cases.back().bytes[14 + 14] = 8;
    for (const Case& c : cases) {
        const char* message = nullptr;
        EXPECT_EQ(qa_bmp_decode(c.bytes.data(), c.bytes.size(), &message), nullptr) << c.what;
        EXPECT_STREQ(message, "Non compatible bitmapheader") << c.what;
    }
}

TEST(QaPicturesTest, ColourMasksComeBeforeTheRows)
{
    void* dib = qa_dib_read(fixture("bitfields16.bmp").c_str());
    ASSERT_NE(dib, nullptr);
    qa_dib_layout layout{};
    ASSERT_TRUE(qa_dib_layout_of(dib, &layout));
    // Three masks of 4 bytes lie between the 40-byte header and the rows, hence the pixel offset
    // of 52.
    EXPECT_EQ(layout.maskBytes, 12u);
    EXPECT_EQ(layout.colours, 0u);
    EXPECT_EQ(layout.pixelOffset, 52u);
    // Five 16-bit pixels are 80 bits, padded to 12 bytes, and there are three rows: 52 + 36 = 88
    // bytes in all.
    EXPECT_EQ(layout.totalSize, 52u + 3 * 12);
    // Without a colour table there is nothing to build a palette from.
    EXPECT_EQ(qa_dib_create_palette(dib), nullptr);
    Canvas canvas;
    // Width and height 0 draw at the natural size, and the result is the height drawn.
    EXPECT_EQ(qa_dib_draw(canvas.dc(), dib, 10, 20, 0, 0, 0), 3);
    const Pixels want = expected("bitfields16.bmp");
    // Checked before the loop, which indexes 5 x 3 values.
    ASSERT_EQ(want.rgb.size(), 15u);
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            EXPECT_EQ(canvas.pixel(10 + x, 20 + y), want.rgb[static_cast<size_t>(y * want.width + x)]) << x << " " << y;
    qa_dib_release(dib);
}

TEST(QaPicturesTest, CoreHeaderHasNoPaletteAndStaysOffTheClipboard)
{
    void* core = qa_dib_read(fixture("core8.bmp").c_str());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(qa_dib_create_palette(core), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // A text is placed first as a marker: if it is still there after the core DIB is offered, the
    // clipboard was not even emptied. Its 6 bytes are five letters and the terminating zero.
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(text), "marks", 6);
    GlobalUnlock(text);
    // From here on the system owns the memory, so it is not freed by the test.
    SetClipboardData(CF_TEXT, text);
    CloseClipboard();
    qa_dib_to_clipboard(nullptr, core);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    qa_dib_release(core);

    void* dib = qa_dib_read(fixture("bits8.bmp").c_str());
    ASSERT_NE(dib, nullptr);
    qa_dib_layout layout{};
    ASSERT_TRUE(qa_dib_layout_of(dib, &layout));
    qa_dib_to_clipboard(nullptr, dib);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL placed = GetClipboardData(CF_DIB);
    ASSERT_NE(placed, nullptr);
    // GlobalSize may be rounded up above the size asked for, so it is only compared from below.
    ASSERT_GE(GlobalSize(placed), layout.totalSize);
    EXPECT_EQ(std::memcmp(GlobalLock(placed), dib, layout.totalSize), 0);
    // The handle still belongs to the clipboard: it is unlocked but not freed.
    GlobalUnlock(placed);
    EXPECT_NE(GetClipboardData(CF_PALETTE), nullptr);
    CloseClipboard();
    HPALETTE palette = qa_dib_create_palette(dib);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[256];
    EXPECT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
    // The table follows the header directly, as this DIB has no masks.
    const uint8_t* table = static_cast<const uint8_t*>(dib) + layout.headerSize;
    // Entry 7 starts at byte 28 with blue, so its red is at byte 30. A palette entry names its
    // parts, and swapped colours would show here.
    EXPECT_EQ(entries[7].peRed, table[4 * 7 + 2]);
    EXPECT_EQ(entries[7].peBlue, table[4 * 7]);
    DeleteObject(palette);
    qa_dib_release(dib);
}

// A 24-bit DIB of 100 x 50 red pixels.
std::vector<uint8_t> redPicture()
{
    // A row of 100 * 3 = 300 bytes is already a multiple of 4 and needs no padding, so the loop
    // below can step through all rows in one run of triples.
    const int width = 100, height = 50, stride = 300;
    std::vector<uint8_t> dib(40 + stride * height);
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(dib.data(), &header, sizeof header);
    // Only the third byte of each triple is set, which is red; blue and green stay 0.
    for (size_t i = 40; i < dib.size(); i += 3)
        dib[i + 2] = 0xff;
    return dib;
}

TEST(QaPicturesTest, DrawingSizesAndTheLimitRule)
{
    const std::vector<uint8_t> red = redPicture();
    struct Case {
        int width, height, limit, scale;
        int result;
        std::vector<int> box; // in device pixels
    };
    // A height of 0 follows from the width: 300 * 50 / 100 = 150. With the limit the picture is
    // not enlarged but centred in that rectangle: left 10 + (300 - 100) / 2 = 110, top 20 + (150 -
    // 50) / 2 = 70. The result then reaches from y to the picture's lower edge, 50 + 50 = 100. At
    // scale 2 the picture is 50 x 25 logical units: the gap above is (150 - 25) / 2 = 62, the
    // result 62 + 25 = 87, and the top in pixels 2 * (20 + 62) = 164.
    const Case cases[] = {
        {0, 0, 0, 1, 50, {10, 20, 100, 50}},
        {200, 30, 0, 1, 30, {10, 20, 200, 30}},
        {300, 0, 0, 1, 150, {10, 20, 300, 150}},
        {300, 0, 1, 1, 100, {110, 70, 100, 50}},
        {300, 0, 1, 2, 87, {270, 164, 100, 50}},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        if (c.scale != 1) {
            // The mode has to be set before the extents, which the fixed mapping modes ignore. One
            // logical unit then covers scale pixels.
            SetMapMode(canvas.dc(), MM_ANISOTROPIC);
            SetWindowExtEx(canvas.dc(), 1, 1, nullptr);
            SetViewportExtEx(canvas.dc(), c.scale, c.scale, nullptr);
        }
        const int x = c.scale == 1 ? 10 : 10;
        const int y = c.scale == 1 ? 20 : 20;
        EXPECT_EQ(qa_dib_draw(canvas.dc(), red.data(), x, y, c.width, c.height, c.limit), c.result)
            << c.width << " " << c.scale;
        EXPECT_EQ(canvas.box(), c.box) << c.width << " " << c.scale;
    }
    Canvas canvas;
    EXPECT_EQ(qa_dib_draw(canvas.dc(), nullptr, 0, 0, 10, 10, 0), 0);
    // The file variant returns 0 here although the box below shows that it drew, so its result is
    // not read as a height.
    EXPECT_EQ(qa_dib_draw_file(canvas.dc(), fixture("bits24.bmp").c_str(), 5, 5, 50, 30, 0), 0);
    EXPECT_EQ(canvas.box(), (std::vector<int>{5, 5, 50, 30}));
}

TEST(QaPicturesTest, PlaceableMetafilePlaysIntoItsRectangle)
{
    float aspect = 0;
    HMETAFILE metafile = qa_wmf_read(fixture("halves.wmf").c_str(), &aspect);
    ASSERT_NE(metafile, nullptr);
    // The aspect is height over width, 1000 / 2000.
    EXPECT_FLOAT_EQ(aspect, 0.5f);
    Canvas canvas;
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    // Uneven values that differ from each other, so that a mapping which is not restored, or is
    // restored in the wrong field, shows in the checks after the drawing.
    SetWindowOrgEx(canvas.dc(), 3, 4, nullptr);
    SetWindowExtEx(canvas.dc(), 7, 9, nullptr);
    SetViewportOrgEx(canvas.dc(), 5, 6, nullptr);
    SetViewportExtEx(canvas.dc(), 8, 10, nullptr);
    // The last four values are left, top, right and bottom in device pixels, untouched by the
    // mapping set above: the rectangle is 200 x 100.
    EXPECT_EQ(qa_wmf_draw(canvas.dc(), metafile, 100, 50, 300, 150), 1);
    // The left half of the 2000 x 1000 window over the 200 x 100 rectangle.
    const std::vector<int> box = canvas.box();
    ASSERT_EQ(box.size(), 4u);
    EXPECT_NEAR(box[0], 100, 1);
    EXPECT_NEAR(box[1], 50, 1);
    EXPECT_NEAR(box[2], 100, 2);
    EXPECT_NEAR(box[3], 100, 2);
    POINT origin{};
    SIZE extent{};
    // The drawing must hand the device context back with the caller's mapping.
    EXPECT_EQ(GetMapMode(canvas.dc()), MM_ANISOTROPIC);
    GetWindowOrgEx(canvas.dc(), &origin);
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 4);
    GetWindowExtEx(canvas.dc(), &extent);
    EXPECT_EQ(extent.cx, 7);
    EXPECT_EQ(extent.cy, 9);
    GetViewportOrgEx(canvas.dc(), &origin);
    EXPECT_EQ(origin.x, 5);
    GetViewportExtEx(canvas.dc(), &extent);
    EXPECT_EQ(extent.cx, 8);
    EXPECT_EQ(extent.cy, 10);
    EXPECT_EQ(qa_wmf_draw(canvas.dc(), nullptr, 0, 0, 10, 10), 0);

    qa_wmf_to_clipboard(metafile, 200, 100);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL placed = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(placed, nullptr);
    // The clipboard owns this block and the metafile in it, so hMF is used only until the
    // clipboard is closed and is not deleted here.
    const METAFILEPICT* picture = static_cast<const METAFILEPICT*>(GlobalLock(placed));
    EXPECT_EQ(picture->mm, MM_ANISOTROPIC);
    EXPECT_EQ(picture->xExt, 2000);
    EXPECT_EQ(picture->yExt, 1000);
    // The copy passes the record check and draws what the metafile draws.
    std::vector<uint8_t> copied(GetMetaFileBitsEx(picture->hMF, 0, nullptr));
    GetMetaFileBitsEx(picture->hMF, static_cast<UINT>(copied.size()), copied.data());
    const char* fault = qa_wmf_fault(copied.data(), copied.size());
    // The fault is compared as a string, with null as the empty one, so that a failure prints the
    // reason.
    EXPECT_EQ(std::string(fault ? fault : ""), "");
    Canvas fromCopy;
    EXPECT_EQ(qa_wmf_draw(fromCopy.dc(), picture->hMF, 100, 50, 300, 150), 1);
    // Each metafile gets a canvas of its own, as pixels left by the first would hide what the
    // second fails to draw.
    Canvas fromOriginal;
    qa_wmf_draw(fromOriginal.dc(), metafile, 100, 50, 300, 150);
    EXPECT_EQ(fromCopy.box(), fromOriginal.box());
    EXPECT_NEAR(fromCopy.box()[2], 100, 2);
    GlobalUnlock(placed);
    CloseClipboard();
    // Only a copy went to the clipboard; the original is still the caller's to delete.
    DeleteMetaFile(metafile);
}

TEST(QaPicturesTest, MetafileWithoutThePlaceableHeaderIsRefused)
{
    tavtest::ModalUiHarness harness({IDOK});
    float aspect = 0;
    EXPECT_EQ(qa_wmf_read(fixture("plain.wmf").c_str(), &aspect), nullptr);
    // The refusal sets the aspect to 1, replacing the 0 given.
    EXPECT_FLOAT_EQ(aspect, 1.0f);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Metafileformat not compatible!");
    // A missing file gives null without a message box, so the count stays at 1.
    EXPECT_EQ(qa_wmf_read(fixture("missing.wmf").c_str(), &aspect), nullptr);
    EXPECT_EQ(harness.seen().size(), 1u);
    const std::vector<uint8_t> bytes = fileBytes(fixture("halves.wmf"));
    const char* message = nullptr;
    // The placeable header takes 22 bytes, so 21 end one byte inside it.
    EXPECT_EQ(qa_wmf_decode(bytes.data(), 21, &aspect, &message), nullptr);
    EXPECT_NE(message, nullptr);
}

// Cuts and byte mutations of every fixture: the decoders give null or a
// DIB whose size matches its header, and never read or write out of bounds.
TEST(QaPicturesTest, DamagedFilesGiveNullOrAConsistentDib)
{
    const char* names[] = {"bits1.bmp", "bits4.bmp",   "bits8.bmp",      "used0.bmp",   "core8.bmp",
                           "bits24.bmp", "small.gif",  "pillow2.gif",    "colours.gif", "interlaced.gif",
                           "encoded.gif"};
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 random(68);
    // An ASSERT inside the lambda leaves only the lambda; the loops below go on with the next
    // input.
    const auto check = [](const std::vector<uint8_t>& bytes, bool gif) {
        const char* message = nullptr;
        void* dib = gif ? qa_gif_decode(bytes.data(), bytes.size(), &message)
                        : qa_bmp_decode(bytes.data(), bytes.size(), &message);
        if (!dib)
            return;
        qa_dib_layout layout{};
        ASSERT_TRUE(qa_dib_layout_of(dib, &layout));
        // The GIF reader writes this header itself, so the stated size has to match. In a bitmap
        // the field comes from the file and may hold anything.
        if (gif) {
            BITMAPINFOHEADER header;
            std::memcpy(&header, dib, sizeof header);
            ASSERT_EQ(header.biSizeImage, layout.pixelBytes);
        }
        // Uncompressed bottom-up rows of the fixtures' depths can be
        // unpacked and counted.
        const bool known = layout.bitCount == 1 || layout.bitCount == 4 || layout.bitCount == 8 || layout.bitCount == 24;
        // These are the conditions pixelsOf relies on: no masks, a positive height and a depth it
        // can unpack.
        if (known && layout.compression == 0 && layout.height > 0) {
            // Unpacking reads each row, so a block smaller than its header claims would be read
            // past its end.
            const Pixels pixels = pixelsOf(dib);
            ASSERT_EQ(pixels.rgb.size(), static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height));
        }
        qa_dib_release(dib);
    };
    std::vector<uint8_t> metafile = fileBytes(fixture("halves.wmf"));
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> mutated = metafile;
        // The first 16 rounds cut the file to i / 16 of its length, starting with no bytes at all.
        // The others change one to four bytes; the limit is drawn anew at each turn of the loop.
        if (i < 16)
            mutated.resize(metafile.size() * static_cast<size_t>(i) / 16);
        else
            for (int m = 0; m < 1 + static_cast<int>(random() % 4); ++m)
                mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
        const char* message = nullptr;
        float aspect = 0;
        // An accepted metafile is not played here; its aspect is checked and it is deleted.
        if (HMETAFILE played = qa_wmf_decode(mutated.data(), mutated.size(), &aspect, &message)) {
            EXPECT_GE(aspect, 0.0f);
            DeleteMetaFile(played);
        }
    }
    for (const char* name : names) {
        // The extension chooses the decoder, because the bytes are passed on without a name.
        const bool gif = std::strstr(name, ".gif") != nullptr;
        const std::vector<uint8_t> bytes = fileBytes(fixture(name));
        // Cuts at sixteenths of the length, from the empty file up to 15/16; the whole file is not
        // among them.
        for (int k = 0; k < 16; ++k)
            check(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * k / 16)), gif);
        for (int i = 0; i < 1000; ++i) {
            std::vector<uint8_t> mutated = bytes;
            // The number of changes, one to six, is drawn once before the loop, and the same byte
            // may be hit twice.
            const int changes = 1 + static_cast<int>(random() % 6);
            for (int m = 0; m < changes; ++m)
                mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
            check(mutated, gif);
        }
    }
}

} // namespace
