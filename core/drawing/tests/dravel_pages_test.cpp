// Pages of a preview document: the paper table, page breaks, damaged bytes
// and playing one page with the objects the other pages made.
#include "drawing/preview/dravel.h"
#include "drawing/preview/dravel_pages.h"

#include "dravel_test_doc.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Tests the paper sizes, page breaks, validation and playback of preview documents held as
// enhanced metafiles. Comment records are built by hand to check what counts as a page break, and
// whole documents come from a shared maker. A good document is turned into bytes and damaged in
// one place at a time, in memory and on disk, to see it refused. Playback is judged by counting
// pixels of each page's colour in a bitmap. The deleter here frees the metafile handles that the
// tests own.
struct EmfDeleter {
    void operator()(HENHMETAFILE__* emf) const { DeleteEnhMetaFile(emf); }
};
using Emf = std::unique_ptr<HENHMETAFILE__, EmfDeleter>;

TEST(DravelPaper, CodesGiveTheirSizesAndAnyOtherA4)
{
    struct Case {
        int code, width, height, result;
    };
    // The refused codes lie just outside the two accepted ranges, 1 to 4 and 11 to 14, with a
    // negative one added.
    const Case cases[] = {{1, 594, 841, 0},  {2, 420, 594, 0},  {3, 297, 420, 0},  {4, 210, 297, 0},
                          {11, 216, 279, 0}, {12, 279, 432, 0}, {13, 432, 559, 0}, {14, 559, 864, 0},
                          {5, 210, 297, -1}, {0, 210, 297, -1}, {-4, 210, 297, -1}, {15, 210, 297, -1}};
    for (const Case& c : cases) {
        // Starting from 0 shows that the function itself fills in the A4 size for an unknown code,
        // although it returns -1.
        int w = 0, h = 0;
        EXPECT_EQ(dravelEmf_get_papersize_mm(c.code, &w, &h), c.result) << c.code;
        EXPECT_EQ(w, c.width) << c.code;
        EXPECT_EQ(h, c.height) << c.code;
    }
}

// A GDI comment record holding `data`, padded with `pad` bytes.
std::vector<uint8_t> commentRecord(const std::string& data, uint8_t pad = 0)
{
    // Twelve bytes of type, size and data length precede the data, and the total is rounded up to
    // a multiple of 4: "F" gives 13, so 16, and "FAX page" gives exactly 20. Empty data would give
    // 12 and is raised to 16 below, which leaves 4 bytes of padding.
    const size_t size = (12 + data.size() + 3) / 4 * 4;
    std::vector<uint8_t> rec(std::max<size_t>(size, 16), pad);
    // The third field is the true data length, which lets a reader tell the data from the padding
    // after it.
    const DWORD head[3] = {EMR_GDICOMMENT, static_cast<DWORD>(rec.size()), static_cast<DWORD>(data.size())};
    std::memcpy(rec.data(), head, sizeof head);
    std::memcpy(rec.data() + 12, data.data(), data.size());
    return rec;
}

TEST(DravelPages, PageBreakIsACommentOfTheOneByteF)
{
    struct Case {
        std::string data;
        uint8_t pad;
        bool isBreak;
    };
    // The case with zeros passes its length because a string made from the bare literal would stop
    // at the first zero and repeat the first case.
    const Case cases[] = {
        {"F", 0, true},
        {"F", 0xCD, true}, // padding a writer left unset does not count
        {std::string("F\0\0\0", 4), 0, true},
        {"FF", 0, false},
        {"f", 0, false},
        {"G", 0, false},
        {"", 0, false},
        {"FAX page", 0, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> rec = commentRecord(c.data, c.pad);
        EXPECT_EQ(dravel_is_page_break(reinterpret_cast<const ENHMETARECORD*>(rec.data()), rec.size()), c.isBreak)
            << c.data;
    }
    // Another record type with the same data is no break.
    std::vector<uint8_t> rec = commentRecord("F");
    // Overwriting one byte is enough: both record types are below 256 and the type is stored low
    // byte first, so the other three bytes are already 0.
    rec[0] = EMR_EXTTEXTOUTW;
    EXPECT_FALSE(dravel_is_page_break(reinterpret_cast<const ENHMETARECORD*>(rec.data()), rec.size()));
}

TEST(DravelPages, BreaksAreCountedInTheRecordChain)
{
    // The temporary owner lives to the end of the full expression, so the metafile is still valid
    // while its breaks are counted.
    EXPECT_EQ(dravel_emf_page_breaks(Emf(dravtest::makeDocument(3)).get()), 4);
    EXPECT_EQ(dravel_emf_page_breaks(Emf(dravtest::makeDocument(3, false)).get()), 3);
    EXPECT_EQ(dravel_emf_page_breaks(Emf(dravtest::makeDocument(0, false)).get()), 0);
    // A null handle gives -1, which keeps it apart from a document with 0 breaks.
    EXPECT_EQ(dravel_emf_page_breaks(nullptr), -1);
}

// Offset of the last record (EMR_EOF) of metafile bytes.
size_t lastRecord(const std::vector<uint8_t>& b)
{
    // Follows the chain by each record's size field, 4 bytes into the record, until a record
    // reaches the end of the bytes. The bytes must be well formed: a size of 0 would keep the loop
    // in place forever.
    size_t at = 0;
    for (;;) {
        DWORD size;
        std::memcpy(&size, &b[at + 4], 4);
        if (at + size >= b.size())
            return at;
        at += size;
    }
}

void put32(std::vector<uint8_t>& b, size_t at, DWORD v)
{
    // Copied bytewise, so the offset needs no alignment.
    std::memcpy(&b[at], &v, 4);
}

TEST(DravelPages, DamagedBytesAreRefused)
{
    const std::vector<uint8_t> good = dravtest::bytesOf(Emf(dravtest::makeDocument(3)).get());
    // The intact bytes must pass first; otherwise the refusals below would prove nothing, and
    // lastRecord could not rely on the chain.
    ASSERT_EQ(dravel_emf_check(good.data(), good.size()), 4);
    DWORD headerSize;
    std::memcpy(&headerSize, &good[4], 4);
    // The header record may be longer than its structure, as a description can follow it, so its
    // length is read from the bytes.
    const size_t second = headerSize; // the first record after the header
    const size_t eof = lastRecord(good);

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each case breaks one rule while keeping others intact where it can: cutting 4 bytes leaves
    // the length a multiple of 4, and 0x7FFFFFF0 is itself a multiple of 4, so only its reach is
    // wrong. The size 14 is the opposite case, small but not a multiple of 4.
    const Case cases[] = {
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 4); }},
        {"only a header", [](std::vector<uint8_t>& b) { b.resize(sizeof(ENHMETAHEADER) - 1); }},
        {"wrong signature", [](std::vector<uint8_t>& b) { put32(b, offsetof(ENHMETAHEADER, dSignature), 0x12345678); }},
        {"not a header first", [](std::vector<uint8_t>& b) { put32(b, 0, EMR_EOF); }},
        {"declared longer than the file",
         [](std::vector<uint8_t>& b) { put32(b, offsetof(ENHMETAHEADER, nBytes), static_cast<DWORD>(b.size() + 4)); }},
        {"a record of size 0", [=](std::vector<uint8_t>& b) { put32(b, second + 4, 0); }},
        {"a record size not a multiple of 4", [=](std::vector<uint8_t>& b) { put32(b, second + 4, 14); }},
        {"a record running past the end", [=](std::vector<uint8_t>& b) { put32(b, second + 4, 0x7FFFFFF0); }},
        {"a second header", [=](std::vector<uint8_t>& b) { put32(b, second, EMR_HEADER); }},
        {"no end record", [=](std::vector<uint8_t>& b) { put32(b, eof, EMR_SETMAPMODE); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage from adding up.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_EQ(dravel_emf_check(bytes.data(), bytes.size()), -1) << c.what;
    }
    EXPECT_EQ(dravel_emf_check(nullptr, 0), -1);
}

TEST(DravelPages, FilesAreCheckedBeforeTheyAreRead)
{
    tavtest::TempDir dir;
    const std::vector<uint8_t> good = dravtest::bytesOf(Emf(dravtest::makeDocument(3)).get());
    const std::string goodBytes(good.begin(), good.end());
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"good.emf"), goodBytes));
    // Reading the good file first shows that the null results below come from the contents, not
    // from the folder or the way the files are written.
    Emf read(dravel_emf_read_file(dir.file(L"good.emf").c_str()));
    ASSERT_TRUE(read);
    EXPECT_EQ(dravel_emf_page_breaks(read.get()), 4);

    // Half the file still begins like a real metafile, unlike the text file, so the first bytes
    // alone cannot decide.
    std::string cut = goodBytes.substr(0, goodBytes.size() / 2);
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"cut.emf"), cut));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"text.emf"), "not a metafile at all, only words"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"empty.emf"), ""));
    for (const wchar_t* name : {L"cut.emf", L"text.emf", L"empty.emf", L"missing.emf"})
        EXPECT_EQ(dravel_emf_read_file(dir.file(name).c_str()), nullptr) << name;
}

// Pixels of one colour after playing a page into a white bitmap of A4 at 2 pixels a millimetre.
int pixelsOfColour(HENHMETAFILE emf, int page, COLORREF colour)
{
    const int w = 420, h = 594;
    BITMAPINFO bi{};
    // The negative height stores the top row first, and at 32 bits a pixel the rows have no
    // padding, so the bitmap can be read as one array of w * h values.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all{0, 0, w, h};
    // A new bitmap section starts as zeros, which is black, so the white ground has to be painted.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(dravel_play_page(dc, emf, page, all));
    // GDI may hold drawing calls back in a batch; they must be finished before the bitmap's memory
    // is read directly.
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    // A COLORREF keeps red in its low byte, while the bitmap's pixels keep blue there, so the
    // channels are swapped: red is 0x0000FF as a COLORREF and 0xFF0000 in the bitmap.
    const uint32_t want = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    int n = 0;
    // The top byte of a pixel carries no colour and is masked off before comparing.
    for (int i = 0; i < w * h; ++i)
        n += (px[i] & 0xFFFFFF) == want;
    // The bitmap has to leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    return n;
}

TEST(DravelPages, APageIsPlayedWithTheObjectsTheOtherPagesMade)
{
    Emf doc(dravtest::makeDocument(3));
    struct Case {
        int page;
        bool blue, red, green;
    };
    // Page 2's line is red only when page 1's pen records were played before it.
    const Case cases[] = {{1, true, false, false}, {2, false, true, false}, {3, false, false, true}};
    // All three colours are counted on each page, so a page that also draws a neighbour's line
    // fails as surely as one that misses its own. The limit of 100 pixels separates a drawn line
    // from a few stray pixels.
    for (const Case& c : cases) {
        EXPECT_EQ(pixelsOfColour(doc.get(), c.page, dravtest::kBlue) > 100, c.blue) << c.page;
        EXPECT_EQ(pixelsOfColour(doc.get(), c.page, dravtest::kRed) > 100, c.red) << c.page;
        EXPECT_EQ(pixelsOfColour(doc.get(), c.page, dravtest::kGreen) > 100, c.green) << c.page;
    }
}

} // namespace
