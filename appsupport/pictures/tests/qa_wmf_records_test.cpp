// Tests of the metafile record check: a metafile with a record of every kind
// the player is given plays each in its place, the metafiles that made the
// system's player fail are refused and never played, and a table of damaged
// records of each kind.
#include "pictures/qa_wmf.h"
#include "pictures/qa_wmf_records.h"

#include "modal_ui_harness.h"
#include "qa_picture_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using qa_picture_test::Canvas;
using qa_picture_test::fileBytes;
using qa_picture_test::fixture;

using Bytes = std::vector<uint8_t>;

// Builds metafiles in memory or loads fixtures, then runs them through the checker qa_wmf_fault,
// the reader qa_wmf_decode and the player qa_wmf_draw. The byte helpers nest: words makes 16-bit
// values, record wraps a payload, metafile adds the end record and header, and placeable puts the
// file header in front. qa_wmf_fault takes the bare metafile and answers null when it is playable,
// while qa_wmf_decode takes the whole file, so a fixture's first 22 bytes are skipped for the one
// and kept for the other. Drawn results are judged by pixels and by the box of what was touched.
constexpr size_t kPlaceable = 22;

// Writes each value as 16 bits, low byte first, and drops the higher bits. Negative values come
// out in two's complement, so -20 becomes the bytes EC FF, and 0xffff and -1 give the same word.
Bytes words(std::initializer_list<int> values)
{
    Bytes out;
    for (int value : values) {
        out.push_back(static_cast<uint8_t>(value & 0xff));
        out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
    }
    return out;
}

// The left side is taken by value and grown, so chains of records read in file order and no
// operand is changed.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A record of the payload (padded to a word).
Bytes record(int function, Bytes payload = {})
{
    if (payload.size() % 2)
        payload.push_back(0);
    // The size of a record is counted in 16-bit words and includes itself (2 words) and the
    // function number (1 word). A rectangle with 4 parameters is 3 + 4 = 7 words, or 14 bytes.
    const uint32_t size = static_cast<uint32_t>(3 + payload.size() / 2);
    Bytes out(4);
    std::memcpy(out.data(), &size, sizeof size);
    return out + words({function}) + payload;
}

// Red comes first and the fourth byte is 0. The same four bytes serve as the colour of a pen or
// brush and as a palette entry with no flags.
Bytes colour(int r, int g, int b)
{
    return Bytes{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 0};
}

// A packed 24-bit DIB of one colour.
Bytes dib24(int width, int height)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    Bytes out(sizeof header);
    std::memcpy(out.data(), &header, sizeof header);
    // Rows are padded to a multiple of 4 bytes: at width 2 the 6 bytes of colour take 8. A 2 x 2
    // bitmap is therefore 40 + 2 * 8 = 56 bytes, the number the cut cases below subtract from.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // A negative height means rows stored top-down; it needs as many bytes as the positive height,
    // so the sign is dropped here and kept in the header.
    out.resize(out.size() + stride * static_cast<size_t>(height < 0 ? -height : height), 0x80);
    return out;
}

// The metafile of the records and an end record, with the object count.
Bytes metafile(const Bytes& records, int objects)
{
    const Bytes all = records + record(0);
    uint32_t largest = 0;
    // Steps from record to record by the stored sizes, which are in words, hence the doubling. It
    // relies on sizes that are right and not zero, as record makes them; tests that need a wrong
    // size patch the finished bytes.
    for (size_t at = 0; at < all.size();) {
        uint32_t size = 0;
        std::memcpy(&size, all.data() + at, sizeof size);
        largest = std::max(largest, size);
        at += 2 * size;
    }
    // Nine words: type 1, a header of 9 words, version 0x300, the total size (two words at byte
    // 6), the object count, the largest record (two words at byte 12) and an unused word. The
    // sizes are filled in below. One 7-word rectangle gives a total of 9 + 7 + 3 = 19 and a
    // largest record of 7.
    Bytes header = words({1, 9, 0x300, 0, 0, objects, 0, 0, 0});
    const uint32_t words32 = static_cast<uint32_t>((18 + all.size()) / 2);
    std::memcpy(header.data() + 6, &words32, sizeof words32);
    std::memcpy(header.data() + 12, &largest, sizeof largest);
    return header + all;
}

// The first count bytes.
Bytes cut(const Bytes& bytes, size_t count)
{
    // The count must not exceed the size, or the range would run past the end.
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

// Puts the 11-word (22-byte) placeable header in front: the key, a zero handle, the box 0, 0, 400,
// 200, then 1440 units to the inch. The checksum in the last word stays 0, and playable cases are
// still expected to decode with it.
Bytes placeable(const Bytes& metafileBytes)
{
    Bytes head = words({0xCDD7, 0x9AC6, 0, 0, 0, 400, 200, 1440, 0, 0, 0});
    return head + metafileBytes;
}

std::string text(const char* fault)
{
    return fault ? fault : "(playable)";
}

// Takes one fixture through all three steps: no fault found, decoded without a message, then drawn
// on a canvas where each kind of record has its own spot.
TEST(QaWmfRecordsTest, EveryKindOfRecordPlaysInItsPlace)
{
    const Bytes bytes = fileBytes(fixture("records.wmf"));
    ASSERT_GT(bytes.size(), kPlaceable);
    EXPECT_EQ(text(qa_wmf_fault(bytes.data() + kPlaceable, bytes.size() - kPlaceable)), text(nullptr));
    const char* message = nullptr;
    float aspect = 0;
    HMETAFILE metafile = qa_wmf_decode(bytes.data(), bytes.size(), &aspect, &message);
    ASSERT_NE(metafile, nullptr);
    EXPECT_EQ(message, nullptr);
    // The aspect matches height over width of the rectangle drawn below, 200 / 400.
    EXPECT_FLOAT_EQ(aspect, 0.5f);
    // The comment escape (a record of 3 + 2 + 4 words) is left out.
    EXPECT_EQ(GetMetaFileBitsEx(metafile, 0, nullptr) + 18u, bytes.size() - kPlaceable);
    Canvas canvas;
    ASSERT_EQ(qa_wmf_draw(canvas.dc(), metafile, 0, 0, 400, 200), 1);
    struct Place {
        const char* kind;
        int x, y;
        uint32_t rgb;
    };
    // One sample point per record kind, with the colour as 0xRRGGBB. White points matter as much
    // as coloured ones: they show that the arc is not filled, that clipping held and that nothing
    // spilled into the empty area.
    const Place places[] = {
        {"Rectangle", 30, 30, 0xff0000},       {"Ellipse", 80, 30, 0x00ff00},
        {"Polygon", 130, 30, 0x0000ff},        {"PolyPolygon first", 175, 30, 0xffff00},
        {"PolyPolygon second", 215, 30, 0xffff00}, {"Polyline", 260, 30, 0x000000},
        {"LineTo", 50, 150, 0x000000},         {"FillRegion", 310, 30, 0xff00ff},
        {"StretchDIB", 360, 30, 0x00ffff},     {"DIBBitBlt", 20, 70, 0x808000},
        {"DIBBitBlt without bitmap", 50, 70, 0xffff00}, {"SetDIBitsToDevice", 80, 70, 0x000080},
        {"DIBStretchBlt", 110, 70, 0x800080},  {"DIB pattern brush", 140, 70, 0x008080},
        {"ExtTextOut opaque", 128, 123, 0xff8000}, {"RoundRect", 210, 120, 0xff0000},
        {"Pie", 250, 120, 0xff0000},           {"Chord", 300, 120, 0xff0000},
        {"Arc", 360, 100, 0x000000},           {"inside the Arc", 360, 120, 0xffffff},
        {"clipped Rectangle", 360, 170, 0xff0000}, {"clipped away", 335, 145, 0xffffff},
        {"SetPixel", 395, 195, 0x0000ff},      {"untouched", 390, 60, 0xffffff},
    };
    for (const Place& p : places)
        EXPECT_EQ(canvas.pixel(p.x, p.y), p.rgb) << p.kind;
    // The TextOut and ExtTextOut letters.
    int dark = 0;
    for (int y = 100; y < 125; ++y)
        for (int x = 10; x < 130; ++x)
            dark += canvas.pixel(x, y) == 0x000000 ? 1 : 0;
    // Letter shapes depend on the font the system picks, so black pixels are counted over the text
    // area instead of being checked one by one.
    EXPECT_GT(dark, 40);
    DeleteMetaFile(metafile);
}

// The fixtures named after what they made the system's player do: each is
// refused when read, and a metafile made of its records without the reader
// is not played either.
TEST(QaWmfRecordsTest, RecordsThatFailedThePlayerAreRefused)
{
    struct Case {
        const char* name;
        const char* fault;
    };
    const Case cases[] = {
        {"select_past_table.wmf", "object index past the table"},
        {"delete_past_table.wmf", "object index past the table"},
        {"polypolygon_more_polygons.wmf", "points past the record"},
        {"polypolygon_more_points.wmf", "points past the record"},
    };
    for (const Case& c : cases) {
        const Bytes bytes = fileBytes(fixture(c.name));
        ASSERT_GT(bytes.size(), kPlaceable) << c.name;
        EXPECT_EQ(text(qa_wmf_fault(bytes.data() + kPlaceable, bytes.size() - kPlaceable)), c.fault) << c.name;
        {
            // Answers the message box with OK, so that the test does not wait for a user, and
            // records what it said. The inner block ends this harness before the next one is made.
            tavtest::ModalUiHarness harness({IDOK});
            float aspect = 0;
            EXPECT_EQ(qa_wmf_read(fixture(c.name).c_str(), &aspect), nullptr) << c.name;
            // A refused read still sets the aspect, to 1, replacing the 0 it started with.
            EXPECT_FLOAT_EQ(aspect, 1.0f);
            ASSERT_EQ(harness.seen().size(), 1u) << c.name;
            EXPECT_EQ(harness.seen()[0].text, L"Cannot create metafile !");
        }
        // The system call makes a handle from the same bytes without going through the reader, so
        // the refusals below must come from the drawing and clipboard functions themselves.
        HMETAFILE unchecked =
            SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - kPlaceable), bytes.data() + kPlaceable);
        ASSERT_NE(unchecked, nullptr) << c.name;
        Canvas canvas;
        EXPECT_EQ(qa_wmf_draw(canvas.dc(), unchecked, 0, 0, 400, 200), 0) << c.name;
        // The box of a canvas on which nothing was drawn is inside out, with its left and top at
        // the far edge. Equality here proves that not even the records before the damaged one were
        // played.
        EXPECT_EQ(canvas.box(), (std::vector<int>{Canvas::kWidth, Canvas::kHeight, -Canvas::kWidth, -Canvas::kHeight}))
            << c.name;
        {
            tavtest::ModalUiHarness harness({IDOK});
            qa_wmf_to_clipboard(unchecked, 200, 100);
            ASSERT_EQ(harness.seen().size(), 1u) << c.name;
            // The clipboard's message has no space before the exclamation mark, unlike the
            // reader's above.
            EXPECT_EQ(harness.seen()[0].text, L"Cannot create metafile!");
        }
        // The refused clipboard call leaves the handle with the test, which still has to delete
        // it.
        DeleteMetaFile(unchecked);
    }
}

// Runs each case of the table through the checker, for the exact fault, and through the reader,
// for the refusal alone. Many cases come in pairs that differ by one value, one playable and one
// not, so that a check that is too strict fails here as well as one that is too lax.
TEST(QaWmfRecordsTest, DamagedRecordsOfEachKindAreRefused)
{
    // Style, width as a point of two words, and colour: five words. The short pen in the table has
    // only four.
    const Bytes pen = record(META_CREATEPENINDIRECT, words({0, 1, 0}) + colour(0, 0, 0));
    // Makes a palette of one entry in slot 0 and selects it. Records that change a palette are
    // accepted only while such a palette of the metafile's own is selected: without this prefix,
    // or once slot 0 is deleted, they are refused. With it, a change naming 1 entry fits and one
    // naming 2 entries but carrying 1 does not.
    const Bytes ownPalette = record(META_CREATEPALETTE, words({0x300, 1}) + colour(1, 2, 3)) +
                             record(META_SELECTPALETTE, words({0}));
    // A header of 11 words and one scan of 6: 22 + 12 = 34 bytes, the size stored in the fifth
    // word. The scan holds a count of 2 values, top 0, bottom 9, left 0, right 9 and the count
    // again. The damaged regions change one thing each: 2 scans where there is 1, an odd count of
    // values, or a size of 200.
    const Bytes region = words({0, 6, 0, 0, 34, 1, 2, 0, 0, 9, 9}) + words({2, 0, 9, 0, 9, 2});
    // The fixed part of a font, 5 words and 8 single bytes, which the face name follows. The name
    // must end with a zero byte inside the record: A and 0 pass, A and B do not.
    const Bytes font = words({-20, 0, 0, 0, 400}) + Bytes(8, 0);
    // Sixteen letters need 32 bytes of spacing, one word each. The spacing may be missing
    // altogether, but 30 bytes of it are refused. With a clipping or opaque option a rectangle of
    // 4 words comes before the letters. In plain text records an odd length is padded: 3 letters
    // take 4 bytes before the position.
    const Bytes text16 = Bytes(16, 'x');
    // The raster operation SRCCOPY (0x00CC0020, low word first), the colour use 0, then the source
    // size and origin and the target size and origin, each with the vertical value first. The
    // bitmap follows directly after these 11 words.
    const Bytes stretch = words({0x20, 0xcc, 0, 2, 2, 0, 0, 20, 20, 0, 0});
    const auto stretchOf = [&](Bytes dib) { return record(META_STRETCHDIB, stretch + dib); };
    // Overwrites one header field of a good 2 x 2 bitmap, given by its byte offset: 0 size, 4
    // width, 12 planes, 14 bits per pixel, 16 compression.
    const auto dibWith = [](size_t at, uint32_t value) {
        Bytes dib = dib24(2, 2);
        // Planes and bit count are 16-bit fields. Writing four bytes at 12 would also clear the
        // bit count, and the case would then fail for two reasons.
        std::memcpy(dib.data() + at, &value, at == 12 || at == 14 ? 2 : 4);
        return dib;
    };
    struct Case {
        const char* what;
        Bytes records;
        // The number of slots the header declares. Indexes are held against it and not against the
        // objects made: with 2 slots and one pen, selecting slot 1 plays and slot 2 is refused.
        // Creations are counted too: two pens in 1 slot are refused unless a delete of the first
        // comes between them, and deleting an empty slot earns no room.
        int objects;
        const char* fault; // null: playable
    };
    // Two cases hinge on arithmetic. Polygon counts of 0xffff and 3 would add up to 2 if read as
    // signed, and 2 points fit the record, so each count has to be judged by itself. For scan
    // lines only the rows named must be present: 1 row starting at 1 needs 8 bytes of the 2 x 2
    // bitmap, while 2 rows starting at 1 end at 3, beyond its height of 2.
    const Case cases[] = {
        // Object indexes against the table.
        {"select the last slot", pen + record(META_SELECTOBJECT, words({1})), 2, nullptr},
        {"select one past the table", pen + record(META_SELECTOBJECT, words({2})), 2, "object index past the table"},
        {"select palette past", record(META_SELECTPALETTE, words({1})), 1, "object index past the table"},
        {"clip region past", record(META_SELECTCLIPREGION, words({0x8000})), 1, "object index past the table"},
        {"invert region past", record(META_INVERTREGION, words({1})), 1, "object index past the table"},
        {"paint region past", record(META_PAINTREGION, words({1})), 1, "object index past the table"},
        {"fill region brush past", record(META_FILLREGION, words({0, 1})), 1, "object index past the table"},
        {"frame region past", record(META_FRAMEREGION, words({0, 0, 1, 9})), 2, "object index past the table"},
        {"delete past", record(META_DELETEOBJECT, words({0xffff})), 4, "object index past the table"},
        {"select without index", record(META_SELECTOBJECT), 1, "parameters past the record"},
        {"table full", pen + pen, 1, "object table full"},
        {"deleted slot made again", pen + record(META_DELETEOBJECT, words({0})) + pen, 1, nullptr},
        {"slots freed out of order made again", pen + pen + record(META_DELETEOBJECT, words({1})) +
                                                    record(META_DELETEOBJECT, words({0})) + pen + pen,
         2, nullptr},
        {"one more than freed", pen + pen + record(META_DELETEOBJECT, words({1})) + pen + pen, 2, "object table full"},
        {"deleting a free slot frees nothing", record(META_DELETEOBJECT, words({0})) + pen + pen, 1,
         "object table full"},
        // Objects made from the record.
        {"pen short", record(META_CREATEPENINDIRECT, words({0, 1, 0, 0})), 1, "parameters past the record"},
        {"brush hatched", record(META_CREATEBRUSHINDIRECT, words({2}) + colour(0, 0, 0) + words({5})), 1, nullptr},
        {"brush hatch unknown", record(META_CREATEBRUSHINDIRECT, words({2}) + colour(0, 0, 0) + words({6})), 1,
         "brush style not played"},
        {"brush of a bitmap handle", record(META_CREATEBRUSHINDIRECT, words({BS_DIBPATTERN}) + colour(0, 0, 0) +
                                                                          words({0x1234})),
         1, "brush style not played"},
        {"font name ended", record(META_CREATEFONTINDIRECT, font + Bytes{'A', 0}), 1, nullptr},
        {"font name unended", record(META_CREATEFONTINDIRECT, font + Bytes{'A', 'B'}), 1, "font name past the record"},
        {"font short", record(META_CREATEFONTINDIRECT, words({-20, 0, 0, 0, 400})), 1, "parameters past the record"},
        {"palette of no entries", record(META_CREATEPALETTE, words({0x300, 0})), 1, "palette past the record"},
        {"palette entries past", record(META_CREATEPALETTE, words({0x300, 3}) + colour(1, 2, 3) + colour(1, 2, 3)), 1,
         "palette past the record"},
        {"entries of its own palette", ownPalette + record(META_SETPALENTRIES, words({0, 1}) + colour(1, 1, 1)), 1,
         nullptr},
        {"entries past", ownPalette + record(META_SETPALENTRIES, words({0, 2}) + colour(1, 1, 1)), 1,
         "palette past the record"},
        {"entries of the device's palette", record(META_SETPALENTRIES, words({0, 1}) + colour(1, 1, 1)), 1,
         "palette change without the metafile's palette"},
        {"animate after delete", ownPalette + record(META_DELETEOBJECT, words({0})) +
                                     record(META_ANIMATEPALETTE, words({0, 1}) + colour(1, 1, 1)),
         1, "palette change without the metafile's palette"},
        {"resize beyond", ownPalette + record(META_RESIZEPALETTE, words({2000})), 1, "palette past the record"},
        {"region", record(META_CREATEREGION, region), 1, nullptr},
        {"region scans past", record(META_CREATEREGION, words({0, 6, 0, 0, 34, 2, 2, 0, 0, 9, 9}) +
                                                            words({2, 0, 9, 0, 9, 2})),
         1, "region past the record"},
        {"region odd values", record(META_CREATEREGION, words({0, 6, 0, 0, 34, 1, 2, 0, 0, 9, 9}) +
                                                             words({1, 0, 9, 0, 2, 1})),
         1, "region past the record"},
        {"region size past", record(META_CREATEREGION, words({0, 6, 0, 0, 200, 1, 2, 0, 0, 9, 9}) +
                                                            words({2, 0, 9, 0, 9, 2})),
         1, "region past the record"},
        {"pattern brush", record(META_DIBCREATEPATTERNBRUSH, words({BS_PATTERN, 0}) + dib24(8, 8)), 1, nullptr},
        {"pattern brush of a core header", record(META_DIBCREATEPATTERNBRUSH, words({BS_PATTERN, 0}) +
                                                                               words({12, 0, 1, 1, 1, 24}) +
                                                                               Bytes(4, 0)),
         1, nullptr},
        {"pattern brush cut", record(META_DIBCREATEPATTERNBRUSH, words({BS_PATTERN, 0}) + words({12, 0, 1, 1, 1, 24})),
         1, "bitmap past the record"},
        {"pattern brush style", record(META_DIBCREATEPATTERNBRUSH, words({BS_DIBPATTERNPT, 0}) + dib24(8, 8)), 1,
         "brush style not played"},
        {"pattern brush top-down", record(META_DIBCREATEPATTERNBRUSH, words({BS_DIBPATTERN, 0}) + dib24(8, -9)),
         1, nullptr},
        // Points and text.
        {"polygon", record(META_POLYGON, words({2, 0, 0, 9, 9})), 0, nullptr},
        {"polygon points past", record(META_POLYGON, words({3, 0, 0, 9, 9})), 0, "points past the record"},
        {"polyline points past", record(META_POLYLINE, words({0xffff, 0, 0})), 0, "points past the record"},
        {"polypolygon", record(META_POLYPOLYGON, words({1, 2, 0, 0, 9, 9})), 0, nullptr},
        {"polypolygon count negative", record(META_POLYPOLYGON, words({2, 0xffff, 3, 0, 0, 9, 9, 9, 0})), 0,
         "points past the record"},
        {"polypolygon counts past", record(META_POLYPOLYGON, words({3, 2})), 0, "points past the record"},
        {"text of odd length", record(META_TEXTOUT, words({3}) + Bytes{'a', 'b', 'c', 0} + words({0, 0})), 0,
         nullptr},
        {"text past", record(META_TEXTOUT, words({5}) + Bytes{'a', 'b', 'c', 0} + words({0, 0})), 0,
         "text past the record"},
        {"text length negative", record(META_TEXTOUT, words({0x8000, 0, 0})), 0, "text past the record"},
        {"spaced text", record(META_EXTTEXTOUT, words({0, 0, 16, 0}) + text16 + Bytes(32, 1)), 0, nullptr},
        {"clipped text", record(META_EXTTEXTOUT, words({0, 0, 16, ETO_CLIPPED, 0, 0, 9, 9}) + text16), 0,
         nullptr},
        {"text past its rectangle", record(META_EXTTEXTOUT, words({0, 0, 16, ETO_OPAQUE, 0, 0, 9, 9}) +
                                                                Bytes(10, 'x')),
         0, "text past the record"},
        {"spacing cut short", record(META_EXTTEXTOUT, words({0, 0, 16, 0}) + text16 + Bytes(30, 1)), 0,
         "text past the record"},
        {"glyph indexes", record(META_EXTTEXTOUT, words({0, 0, 16, ETO_GLYPH_INDEX}) + text16), 0,
         "text options not played"},
        {"vertical spacing", record(META_EXTTEXTOUT, words({0, 0, 16, ETO_PDY}) + text16 + Bytes(32, 1)), 0,
         "text options not played"},
        {"text short", record(META_EXTTEXTOUT, words({0, 0, 0})), 0, "parameters past the record"},
        {"escape", record(META_ESCAPE, words({MFCOMMENT, 3}) + Bytes{'a', 'b', 'c'}), 0, nullptr},
        {"escape data past", record(META_ESCAPE, words({MFCOMMENT, 40}) + Bytes{'a', 'b'}), 0,
         "escape data past the record"},
        // Bitmaps.
        {"stretched bitmap", stretchOf(dib24(2, 2)), 0, nullptr},
        {"stretched top-down bitmap", stretchOf(dib24(2, -2)), 0, nullptr},
        {"bitmap rows past", stretchOf(cut(dib24(2, 2), 56 - 4)), 0,
         "bitmap past the record"},
        {"bitmap header past", stretchOf(cut(dib24(2, 2), 30)), 0,
         "bitmap past the record"},
        {"bitmap header of another size", stretchOf(dibWith(0, 64)), 0, "bitmap header not played"},
        {"bitmap wide", stretchOf(dibWith(4, 0x10000)), 0, "bitmap past the record"},
        {"bitmap of no width", stretchOf(dibWith(4, 0)), 0, "bitmap header not played"},
        {"bitmap of two planes", stretchOf(dibWith(12, 2)), 0, "bitmap header not played"},
        {"bitmap of 2 bits", stretchOf(dibWith(14, 2)), 0, "bitmap header not played"},
        {"bitmap run-length coded", stretchOf(dibWith(16, BI_RLE8)), 0, "bitmap header not played"},
        {"bitmap colours beyond its bits", record(META_STRETCHDIB, stretch + [&] {
             Bytes dib = dib24(2, 2);
             dib[14] = 1;
             // One bit per pixel allows 2 colours, so a count of 3 at offset 32 (the colours used)
             // is refused as a bad header, before any question of the record's length.
             const uint32_t used = 3;
             std::memcpy(dib.data() + 32, &used, 4);
             return dib;
         }()),
         0, "bitmap header not played"},
        {"bitmap colours past", record(META_STRETCHDIB, stretch + [&] {
             Bytes dib = dib24(2, 2);
             // With 8 bits and a colour count of 0 the table has its full 256 entries, or 1024
             // bytes, and only 16 bytes follow the header.
             dib[14] = 8;
             return dib;
         }()),
         0, "bitmap past the record"},
        {"bitmap colour use unknown", record(META_STRETCHDIB, words({0x20, 0xcc, 2, 2, 2, 0, 0, 20, 20, 0, 0}) +
                                                                   dib24(2, 2)),
         0, "bitmap header not played"},
        {"stretch short", record(META_STRETCHDIB, words({0x20, 0xcc, 0, 2})), 0, "parameters past the record"},
        {"block transfer", record(META_DIBBITBLT, words({0x20, 0xcc, 0, 0, 2, 2, 0, 0}) + dib24(2, 2)), 0, nullptr},
        {"block transfer without bitmap", record(META_DIBBITBLT, words({0x21, 0xf0, 0, 0, 0, 2, 2, 0, 0})), 0,
         nullptr},
        {"block transfer short", record(META_DIBBITBLT, words({0x21, 0xf0, 0, 0, 0, 2, 2, 0})), 0,
         "parameters past the record"},
        {"block transfer bitmap cut", record(META_DIBBITBLT, words({0x20, 0xcc, 0, 0, 2, 2, 0, 0, 40, 0})), 0,
         "bitmap past the record"},
        {"stretched transfer", record(META_DIBSTRETCHBLT, words({0x20, 0xcc, 2, 2, 0, 0, 9, 9, 0, 0}) + dib24(2, 2)),
         0, nullptr},
        {"stretched transfer without bitmap",
         record(META_DIBSTRETCHBLT, words({0x21, 0xf0, 2, 2, 0, 0, 0, 9, 9, 0, 0})), 0, "bitmap past the record"},
        {"scan lines", record(META_SETDIBTODEV, words({0, 1, 1, 0, 0, 2, 2, 0, 0}) +
                                                    cut(dib24(2, 2), 56 - 8)),
         0, nullptr},
        {"scan lines past the height", record(META_SETDIBTODEV, words({0, 2, 1, 0, 0, 2, 2, 0, 0}) + dib24(2, 2)), 0,
         "bitmap past the record"},
        {"scan lines past the record", record(META_SETDIBTODEV, words({0, 2, 0, 0, 0, 2, 2, 0, 0}) +
                                                                     cut(dib24(2, 2), 56 - 8)),
         0, "bitmap past the record"},
        // The device's states and scaling.
        {"restore what it saved", record(META_SAVEDC) + record(META_RESTOREDC, words({-1})), 0, nullptr},
        {"restore without saving", record(META_RESTOREDC, words({-1})), 0, "restore past the saved states"},
        {"restore past its saves", record(META_SAVEDC) + record(META_RESTOREDC, words({-2})), 0,
         "restore past the saved states"},
        {"restore a level of the caller's", record(META_SAVEDC) + record(META_RESTOREDC, words({1})), 0,
         "restore past the saved states"},
        {"scale by zero", record(META_SCALEWINDOWEXT, words({0, 1, 1, 1})), 0, "scale by zero"},
        {"scale viewport by zero", record(META_SCALEVIEWPORTEXT, words({1, 1, 0, 1})), 0, "scale by zero"},
        {"rectangle short", record(META_RECTANGLE, words({9, 9, 0})), 0, "parameters past the record"},
        {"arc short", record(META_ARC, words({0, 0, 0, 0, 9, 9, 0})), 0, "parameters past the record"},
        {"ext flood fill", record(META_EXTFLOODFILL, words({0}) + colour(0, 0, 0) + words({1, 1})), 0, nullptr},
        // Kinds not played.
        {"device bitmap transfer", record(META_BITBLT, words({0x20, 0xcc, 0, 0, 2, 2, 0, 0})), 0,
         "record kind not played"},
        {"device bitmap stretch", record(META_STRETCHBLT, words({0x20, 0xcc, 0, 0, 2, 2, 0, 0})), 0,
         "record kind not played"},
        {"device pattern brush", record(META_CREATEPATTERNBRUSH, Bytes(40, 0)), 1, "record kind not played"},
        {"unknown kind", record(0x7f2d, words({0})), 1, "record kind not played"},
    };
    for (const Case& c : cases) {
        // The header is made to match the records, damaged or not, so a refusal can only come from
        // the case's own record or object count.
        const Bytes bytes = metafile(c.records, c.objects);
        EXPECT_EQ(text(qa_wmf_fault(bytes.data(), bytes.size())), text(c.fault)) << c.what;
        const Bytes file = placeable(bytes);
        const char* message = nullptr;
        HMETAFILE decoded = qa_wmf_decode(file.data(), file.size(), nullptr, &message);
        // Checker and reader must agree: a handle comes back exactly when no fault is expected.
        // The null aspect shows that a caller may leave it out.
        EXPECT_EQ(decoded != nullptr, c.fault == nullptr) << c.what;
        if (c.fault) {
            // The reader gives the same general message for every fault; the precise wording comes
            // only from the checker.
            EXPECT_STREQ(message, "Cannot create metafile !") << c.what;
        }
        if (decoded)
            DeleteMetaFile(decoded);
    }
}

// Shapes millions of pixels across (a window of 10 units on a rectangle of
// 400 x 200 pixels) took the system minutes to fill: they are left out, the
// rest is drawn.
TEST(QaWmfRecordsTest, ShapesFarBeyondTheDeviceAreLeftOut)
{
    const Bytes brush = record(META_CREATEBRUSHINDIRECT, words({0}) + colour(255, 0, 0) + words({0}));
    const Bytes nullPen = record(META_CREATEPENINDIRECT, words({PS_NULL, 0, 0}) + colour(0, 0, 0));
    // A pen 32767 units wide makes even a short line a vast shape, so the pen's width has to
    // count, not just the line's end points.
    const Bytes widePen = record(META_CREATEPENINDIRECT, words({PS_SOLID, 0x7fff, 0}) + colour(0, 0, 0));
    // At 400 pixels to 10 units a unit is 40 pixels across, so the 64000 units from -32000 to
    // 32000 are 2,560,000 pixels. Parameters run backwards in these records: bottom, right, top,
    // left, with the corner size first for the rounded rectangle. The polygon gives x before y.
    const Bytes far = record(META_ROUNDRECT, words({30000, 30000, 32000, 32000, -32000, -32000})) +
                      record(META_ELLIPSE, words({0x7fff, 0x7fff, -0x8000, -0x8000})) +
                      record(META_POLYGON, words({3, -32000, -32000, 32000, -32000, 0, 32000}));
    const Bytes near = record(META_RECTANGLE, words({5, 5, 0, 0}));
    // Objects take the lowest free slot, so the brush is 0, the null pen 1 and the wide pen 2. The
    // near rectangle has to come before the wide pen is selected, or it would be outlined with it.
    // It also follows the far shapes, which shows that playing goes on after a shape is left out.
    const Bytes records = record(META_SETWINDOWEXT, words({10, 10})) + brush + record(META_SELECTOBJECT, words({0})) +
                          nullPen + record(META_SELECTOBJECT, words({1})) + far + near + widePen +
                          record(META_SELECTOBJECT, words({2})) + record(META_MOVETO, words({9, 9})) +
                          record(META_LINETO, words({9, 10}));
    const Bytes file = placeable(metafile(records, 3));
    const char* message = nullptr;
    HMETAFILE metafile = qa_wmf_decode(file.data(), file.size(), nullptr, &message);
    ASSERT_NE(metafile, nullptr);
    Canvas canvas;
    ASSERT_EQ(qa_wmf_draw(canvas.dc(), metafile, 0, 0, 400, 200), 1);
    // Only the rectangle of 5 units: 200 x 100 pixels, less the null pen's
    // right and bottom edge.
    EXPECT_EQ(canvas.box(), (std::vector<int>{0, 0, 199, 99}));
    // The middle of the rectangle is red, so the brush was still selected after the shapes left
    // out.
    EXPECT_EQ(canvas.pixel(100, 50), 0xff0000u);
    DeleteMetaFile(metafile);
}

// Damages the frame around the records rather than their contents: record sizes, the end record,
// the total size and the header.
TEST(QaWmfRecordsTest, RecordsMustFitAndEnd)
{
    // A header of 9 words, a rectangle of 7 and the end record of 3: 19 words, or 38 bytes. Each
    // variant below starts from this copy.
    const Bytes good = metafile(record(META_RECTANGLE, words({9, 9, 0, 0})), 0);
    EXPECT_EQ(qa_wmf_fault(good.data(), good.size()), nullptr);
    Bytes longRecord = good;
    // Byte 18 is the low byte of the first record's size, which now claims 64 words of a metafile
    // of 19.
    longRecord[18] = 0x40;
    EXPECT_STREQ(qa_wmf_fault(longRecord.data(), longRecord.size()), "record past the metafile");
    Bytes noEnd = good;
    noEnd.resize(noEnd.size() - 6);
    // The end record's 6 bytes are gone, so the total is corrected to 16 words; otherwise the size
    // would be at fault first.
    const uint32_t words32 = static_cast<uint32_t>(noEnd.size() / 2);
    std::memcpy(noEnd.data() + 6, &words32, sizeof words32);
    EXPECT_STREQ(qa_wmf_fault(noEnd.data(), noEnd.size()), "no end record");
    Bytes beyondTheBytes = good;
    // The total now claims 127 words where 19 are given.
    beyondTheBytes[6] = 0x7f;
    EXPECT_STREQ(qa_wmf_fault(beyondTheBytes.data(), beyondTheBytes.size()), "record past the metafile");
    Bytes header = good;
    // Byte 2 is the header's own size in words, which must be 9; byte 0, changed next, is the
    // type.
    header[2] = 8;
    EXPECT_STREQ(qa_wmf_fault(header.data(), header.size()), "header not of a metafile");
    header = good;
    header[0] = 3;
    EXPECT_STREQ(qa_wmf_fault(header.data(), header.size()), "header not of a metafile");
    // Records after the end record are not played and not kept.
    Bytes trailing = good + record(0x7f2d, words({0}));
    // The total grows to 23 words to take in the added record. Its kind is refused elsewhere, so a
    // null fault shows that checking stops at the end record.
    const uint32_t trailingWords = static_cast<uint32_t>(trailing.size() / 2);
    std::memcpy(trailing.data() + 6, &trailingWords, sizeof trailingWords);
    EXPECT_EQ(qa_wmf_fault(trailing.data(), trailing.size()), nullptr);
    const Bytes file = placeable(trailing);
    const char* message = nullptr;
    HMETAFILE decoded = qa_wmf_decode(file.data(), file.size(), nullptr, &message);
    ASSERT_NE(decoded, nullptr);
    // Called without a buffer, the function returns the size needed; the second call fills it.
    Bytes kept(GetMetaFileBitsEx(decoded, 0, nullptr));
    ASSERT_EQ(GetMetaFileBitsEx(decoded, static_cast<UINT>(kept.size()), kept.data()), kept.size());
    // Equality with the 19-word original means the reader also rewrote the total in the header,
    // which said 23, besides dropping the last record.
    EXPECT_EQ(kept, good);
    DeleteMetaFile(decoded);
}

} // namespace
