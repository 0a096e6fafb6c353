// Checking a metafile's records kind by kind, with the object table they
// fill, before the player is given them.
#include "pictures/qa_wmf_records.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <queue>

#include "pictures/qa_picfile.h"

namespace qa_wmf_records_detail {

constexpr size_t kHeader = 18;

const char* const kNotAMetafile = "header not of a metafile";
const char* const kPastTheMetafile = "record past the metafile";
const char* const kNoEnd = "no end record";
const char* const kKindNotPlayed = "record kind not played";
const char* const kShort = "parameters past the record";
const char* const kIndexPastTable = "object index past the table";
const char* const kTableFull = "object table full";
const char* const kPoints = "points past the record";
const char* const kText = "text past the record";
const char* const kTextOptions = "text options not played";
const char* const kFontName = "font name past the record";
const char* const kEscape = "escape data past the record";
const char* const kBrushStyle = "brush style not played";
const char* const kPalette = "palette past the record";
const char* const kNotOwnPalette = "palette change without the metafile's palette";
const char* const kRegion = "region past the record";
const char* const kBitmap = "bitmap past the record";
const char* const kBitmapHeader = "bitmap header not played";
const char* const kRestore = "restore past the saved states";
const char* const kScaleByZero = "scale by zero";

// Text options the player passes on as they are; glyph indexes and vertical
// spacing would make the system read twice the record's text or spacing.
constexpr uint16_t kTextOptionsPlayed =
    ETO_OPAQUE | ETO_CLIPPED | ETO_RTLREADING | ETO_NUMERICSLOCAL | ETO_NUMERICSLATIN | ETO_IGNORELANGUAGE;
// The most entries a palette of a metafile takes.
constexpr uint32_t kPaletteEntries = 1024;
// Counts read as signed by one player and unsigned by another agree below this.
constexpr uint16_t kSignedLimit = 0x8000;

// One record: its size in words, its function, and the words after them,
// its parameters.
class Record {
public:
    Record(const uint8_t* bytes, size_t words) : bytes_(bytes), words_(words) {}
    uint16_t function() const { return qa_picture_value<uint16_t>(bytes_, 4); }
    size_t count() const { return words_ - 3; }
    // Parameter word i (below count()).
    uint16_t word(size_t i) const { return qa_picture_value<uint16_t>(bytes_, 6 + 2 * i); }
    const uint8_t* from(size_t i) const { return bytes_ + 6 + 2 * i; }
    size_t bytesFrom(size_t i) const { return 2 * (count() - i); }

private:
    const uint8_t* bytes_;
    size_t words_;
};

// Parameter words of the records that need no more than their count.
struct Fixed {
    uint16_t function;
    uint8_t words;
};
constexpr Fixed kFixed[] = {
    {META_REALIZEPALETTE, 0},   {META_SETBKMODE, 1},          {META_SETMAPMODE, 1},
    {META_SETROP2, 1},          {META_SETRELABS, 1},          {META_SETPOLYFILLMODE, 1},
    {META_SETSTRETCHBLTMODE, 1}, {META_SETTEXTCHAREXTRA, 1},  {META_SETTEXTALIGN, 1},
    {META_SETLAYOUT, 2},        {META_SETBKCOLOR, 2},         {META_SETTEXTCOLOR, 2},
    {META_SETTEXTJUSTIFICATION, 2}, {META_SETWINDOWORG, 2},   {META_SETWINDOWEXT, 2},
    {META_SETVIEWPORTORG, 2},   {META_SETVIEWPORTEXT, 2},     {META_OFFSETWINDOWORG, 2},
    {META_OFFSETVIEWPORTORG, 2}, {META_LINETO, 2},            {META_MOVETO, 2},
    {META_OFFSETCLIPRGN, 2},    {META_SETMAPPERFLAGS, 2},     {META_EXCLUDECLIPRECT, 4},
    {META_INTERSECTCLIPRECT, 4}, {META_ELLIPSE, 4},           {META_FLOODFILL, 4},
    {META_RECTANGLE, 4},        {META_SETPIXEL, 4},           {META_EXTFLOODFILL, 5},
    {META_ROUNDRECT, 6},        {META_PATBLT, 6},             {META_ARC, 8},
    {META_PIE, 8},              {META_CHORD, 8},
};

// How the player reads a bitmap held in a record.
struct DibUse {
    uint16_t colourUse = DIB_RGB_COLORS;
    // Scan lines given by the record (first, count) instead of the whole
    // picture.
    bool scanned = false;
    uint32_t firstScan = 0;
    uint32_t scans = 0;
};

// A packed bitmap (header, masks, colour table, rows) of a kind the player
// is given and within its bytes.
const char* checkBitmap(const uint8_t* dib, size_t bytes, const DibUse& use)
{
    if (use.colourUse != DIB_RGB_COLORS && use.colourUse != DIB_PAL_COLORS)
        return kBitmapHeader;
    if (bytes < 4)
        return kBitmap;
    const uint32_t headerSize = qa_picture_value<uint32_t>(dib, 0);
    const bool paletteIndexes = use.colourUse == DIB_PAL_COLORS;
    int64_t width = 0;
    int64_t height = 0;
    uint16_t planes = 0;
    uint16_t bits = 0;
    uint32_t compression = BI_RGB;
    uint32_t used = 0;
    uint64_t entrySize = 0;
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        if (bytes < headerSize)
            return kBitmap;
        width = qa_picture_value<uint16_t>(dib, 4);
        height = qa_picture_value<uint16_t>(dib, 6);
        planes = qa_picture_value<uint16_t>(dib, 8);
        bits = qa_picture_value<uint16_t>(dib, 10);
        entrySize = paletteIndexes ? 2 : 3;
        if (bits == 16 || bits == 32)
            return kBitmapHeader;
    } else if (headerSize == sizeof(BITMAPINFOHEADER) || headerSize == sizeof(BITMAPV4HEADER)) {
        if (bytes < headerSize)
            return kBitmap;
        width = qa_picture_value<int32_t>(dib, 4);
        height = qa_picture_value<int32_t>(dib, 8);
        planes = qa_picture_value<uint16_t>(dib, 12);
        bits = qa_picture_value<uint16_t>(dib, 14);
        compression = qa_picture_value<uint32_t>(dib, 16);
        used = qa_picture_value<uint32_t>(dib, 32);
        entrySize = paletteIndexes ? 2 : 4;
    } else {
        return kBitmapHeader;
    }
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return kBitmapHeader;
    if (width < 1 || height == 0)
        return kBitmapHeader;
    uint64_t maskBytes = 0;
    if (compression == BI_BITFIELDS && (bits == 16 || bits == 32))
        maskBytes = headerSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
    else if (compression != BI_RGB)
        return kBitmapHeader;
    uint64_t colours = used;
    if (bits <= 8) {
        if (used > (1u << bits))
            return kBitmapHeader;
        if (used == 0)
            colours = 1u << bits;
    } else if (used > 256 || paletteIndexes) {
        return kBitmapHeader;
    }
    const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    uint64_t rowsRead = rows;
    if (use.scanned) {
        if (static_cast<uint64_t>(use.firstScan) + use.scans > rows)
            return kBitmap;
        rowsRead = use.scans;
    }
    const uint64_t needed = headerSize + maskBytes + colours * entrySize + stride * rowsRead;
    return needed <= bytes ? nullptr : kBitmap;
}

// The records one after another against the object table the player keeps:
// the header's count of slots, each object made going into the first free
// one (found without walking the table, which a file may make long).
class Checker {
public:
    explicit Checker(uint16_t objects) : slots_(objects, Slot::free) {}
    // Null when the record may be played.
    const char* check(const Record& r);

private:
    enum class Slot { free, palette, other };

    const char* indexes(const Record& r, size_t first, size_t count) const
    {
        if (r.count() < first + count)
            return kShort;
        for (size_t i = first; i < first + count; ++i)
            if (r.word(i) >= slots_.size())
                return kIndexPastTable;
        return nullptr;
    }
    const char* make(Slot kind)
    {
        size_t slot = untouched_;
        if (!freed_.empty()) {
            slot = freed_.top();
            freed_.pop();
        } else if (untouched_ < slots_.size()) {
            ++untouched_;
        } else {
            return kTableFull;
        }
        slots_[slot] = kind;
        return nullptr;
    }
    void release(uint16_t slot)
    {
        if (slots_[slot] == Slot::free)
            return;
        slots_[slot] = Slot::free;
        freed_.push(slot);
    }
    const char* restore(const Record& r);
    const char* brush(const Record& r);
    const char* font(const Record& r) const;
    const char* palette(const Record& r) const;
    const char* paletteChange(const Record& r) const;
    const char* region(const Record& r) const;
    const char* polyPolygon(const Record& r) const;
    const char* textOut(const Record& r) const;
    const char* extTextOut(const Record& r) const;
    const char* bitmapRecord(const Record& r) const;

    std::vector<Slot> slots_;
    // Slots from here on have never been used; the free ones below it.
    size_t untouched_ = 0;
    std::priority_queue<uint16_t, std::vector<uint16_t>, std::greater<uint16_t>> freed_;
    int saved_ = 0;
    // The slot of the metafile's own palette while it is the selected one.
    int palette_ = -1;
};

const char* Checker::check(const Record& r)
{
    const size_t n = r.count();
    switch (r.function()) {
    case META_SAVEDC:
        ++saved_;
        return nullptr;
    case META_RESTOREDC:
        return restore(r);
    case META_SELECTOBJECT:
    case META_SELECTCLIPREGION:
    case META_INVERTREGION:
    case META_PAINTREGION:
        return indexes(r, 0, 1);
    case META_SELECTPALETTE:
        if (const char* fault = indexes(r, 0, 1))
            return fault;
        palette_ = slots_[r.word(0)] == Slot::palette ? r.word(0) : -1;
        return nullptr;
    case META_DELETEOBJECT:
        if (const char* fault = indexes(r, 0, 1))
            return fault;
        release(r.word(0));
        if (palette_ == r.word(0))
            palette_ = -1;
        return nullptr;
    case META_FILLREGION:
        return indexes(r, 0, 2);
    case META_FRAMEREGION:
        // Players differ in which two words are the region and the brush.
        return indexes(r, 0, 4);
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT:
        if (n < 4)
            return kShort;
        return r.word(0) == 0 || r.word(2) == 0 ? kScaleByZero : nullptr;
    case META_CREATEPENINDIRECT:
        return n < 5 ? kShort : make(Slot::other);
    case META_CREATEBRUSHINDIRECT:
        return brush(r);
    case META_CREATEFONTINDIRECT:
        if (const char* fault = font(r))
            return fault;
        return make(Slot::other);
    case META_CREATEPALETTE:
        if (const char* fault = palette(r))
            return fault;
        return make(Slot::palette);
    case META_CREATEREGION:
        if (const char* fault = region(r))
            return fault;
        return make(Slot::other);
    case META_DIBCREATEPATTERNBRUSH: {
        if (n < 2)
            return kShort;
        if (r.word(0) != BS_PATTERN && r.word(0) != BS_DIBPATTERN)
            return kBrushStyle;
        DibUse use;
        use.colourUse = r.word(1);
        if (const char* fault = checkBitmap(r.from(2), r.bytesFrom(2), use))
            return fault;
        return make(Slot::other);
    }
    case META_SETPALENTRIES:
    case META_ANIMATEPALETTE:
    case META_RESIZEPALETTE:
        return paletteChange(r);
    case META_POLYGON:
    case META_POLYLINE:
        if (n < 1)
            return kShort;
        return 1 + 2 * static_cast<uint64_t>(r.word(0)) <= n ? nullptr : kPoints;
    case META_POLYPOLYGON:
        return polyPolygon(r);
    case META_TEXTOUT:
        return textOut(r);
    case META_EXTTEXTOUT:
        return extTextOut(r);
    case META_ESCAPE:
        if (n < 2)
            return kShort;
        return 2 + (static_cast<uint64_t>(r.word(1)) + 1) / 2 <= n ? nullptr : kEscape;
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
    case META_SETDIBTODEV:
        return bitmapRecord(r);
    default:
        break;
    }
    for (const Fixed& fixed : kFixed)
        if (fixed.function == r.function())
            return n < fixed.words ? kShort : nullptr;
    return kKindNotPlayed;
}

// Only a relative restore of the metafile's own saved states: any other
// would take the caller's states off the device.
const char* Checker::restore(const Record& r)
{
    if (r.count() < 1)
        return kShort;
    const int16_t to = static_cast<int16_t>(r.word(0));
    if (to >= 0 || -to > saved_)
        return kRestore;
    saved_ += to;
    // The palette the restored state had selected is not followed.
    palette_ = -1;
    return nullptr;
}

// Styles of their own only: a pattern style would make the player take the
// record's hatch word for a handle of a bitmap.
const char* Checker::brush(const Record& r)
{
    if (r.count() < 4)
        return kShort;
    const uint16_t style = r.word(0);
    const bool plain = style == BS_SOLID || style == BS_NULL;
    const bool hatched = style == BS_HATCHED && r.word(3) <= HS_DIAGCROSS;
    if (!plain && !hatched)
        return kBrushStyle;
    return make(Slot::other);
}

// The 18 bytes before the face name, whose 32 bytes end at its first zero.
const char* Checker::font(const Record& r) const
{
    constexpr size_t kBeforeName = 18;
    constexpr size_t kNameBytes = LF_FACESIZE;
    if (r.bytesFrom(0) < kBeforeName)
        return kShort;
    const size_t nameBytes = r.bytesFrom(0) - kBeforeName;
    if (nameBytes >= kNameBytes)
        return nullptr;
    const uint8_t* name = r.from(0) + kBeforeName;
    return std::memchr(name, 0, nameBytes) ? nullptr : kFontName;
}

// Version, entry count and the entries of four bytes.
const char* Checker::palette(const Record& r) const
{
    if (r.count() < 2)
        return kShort;
    const uint32_t entries = r.word(1);
    if (entries == 0 || entries > kPaletteEntries || 2 + 2 * static_cast<uint64_t>(entries) > r.count())
        return kPalette;
    return nullptr;
}

// First entry, count and the entries (a new size for a resize), applied to
// the selected palette: only the metafile's own may be changed.
const char* Checker::paletteChange(const Record& r) const
{
    const bool resize = r.function() == META_RESIZEPALETTE;
    if (r.count() < (resize ? 1u : 2u))
        return kShort;
    if (resize ? r.word(0) > kPaletteEntries : 2 + 2 * static_cast<uint64_t>(r.word(1)) > r.count())
        return kPalette;
    return palette_ >= 0 ? nullptr : kNotOwnPalette;
}

// A region: 11 words of head (its byte size at word 4, its scan count at
// word 5), then each scan: a count of x values (even), top, bottom, the x
// values and the count again. Writers differ on what the byte size counts;
// it stays within the whole record.
const char* Checker::region(const Record& r) const
{
    const size_t n = r.count();
    if (n < 11 || r.word(4) > r.bytesFrom(0) + 6)
        return kRegion;
    size_t at = 11;
    for (uint32_t scan = 0; scan < r.word(5); ++scan) {
        if (at + 3 > n)
            return kRegion;
        const uint16_t values = r.word(at);
        if (values % 2 != 0 || at + 3 + values + 1 > n)
            return kRegion;
        at += 3 + values + 1;
    }
    return nullptr;
}

// The polygon count, a point count per polygon, then all the points.
const char* Checker::polyPolygon(const Record& r) const
{
    const size_t n = r.count();
    if (n < 1)
        return kShort;
    const uint64_t polygons = r.word(0);
    if (1 + polygons > n)
        return kPoints;
    uint64_t points = 0;
    for (size_t i = 0; i < polygons; ++i) {
        const uint16_t count = r.word(1 + i);
        // One player adds the counts as signed numbers, another as unsigned.
        if (count >= kSignedLimit)
            return kPoints;
        points += count;
    }
    return 1 + polygons + 2 * points <= n ? nullptr : kPoints;
}

// The byte count, the text padded to words, then y and x.
const char* Checker::textOut(const Record& r) const
{
    if (r.count() < 1)
        return kShort;
    const uint16_t length = r.word(0);
    if (length >= kSignedLimit || 1 + (length + 1u) / 2 + 2 > r.count())
        return kText;
    return nullptr;
}

// y, x, byte count, options, a rectangle when the options clip or fill,
// the text padded to words, and optionally one spacing word per byte.
const char* Checker::extTextOut(const Record& r) const
{
    const size_t n = r.count();
    if (n < 4)
        return kShort;
    const uint16_t length = r.word(2);
    const uint16_t options = r.word(3);
    if ((options & ~kTextOptionsPlayed) != 0)
        return kTextOptions;
    const size_t rectangle = (options & (ETO_OPAQUE | ETO_CLIPPED)) ? 4 : 0;
    const size_t withoutSpacing = 4 + rectangle + (length + 1u) / 2;
    if (length >= kSignedLimit || withoutSpacing > n)
        return kText;
    // Words beyond the text are read as the spacing of every byte.
    if (n > withoutSpacing && n < withoutSpacing + length)
        return kText;
    return nullptr;
}

// The bitmap records: a block transfer (with a bitmap, or without one in
// its nine-word form), a stretched one, a stretched bitmap and scan lines to
// the device.
const char* Checker::bitmapRecord(const Record& r) const
{
    const size_t n = r.count();
    DibUse use;
    size_t bitmapAt = 0;
    switch (r.function()) {
    case META_DIBBITBLT:
        if (n <= 9)
            return n == 9 ? nullptr : kShort;
        bitmapAt = 8;
        break;
    case META_DIBSTRETCHBLT:
        // The form without a bitmap is not read alike by every player.
        if (n <= 11)
            return kBitmap;
        bitmapAt = 10;
        break;
    case META_STRETCHDIB:
        if (n < 11)
            return kShort;
        use.colourUse = r.word(2);
        bitmapAt = 11;
        break;
    default:
        if (n < 9)
            return kShort;
        use.colourUse = r.word(0);
        use.scanned = true;
        use.scans = r.word(1);
        use.firstScan = r.word(2);
        bitmapAt = 9;
        break;
    }
    if (n < bitmapAt)
        return kShort;
    return checkBitmap(r.from(bitmapAt), r.bytesFrom(bitmapAt), use);
}

} // namespace qa_wmf_records_detail

const char* qa_wmf_playable(const uint8_t* metafile, size_t size, std::vector<uint8_t>* copy)
{
    using namespace qa_wmf_records_detail;
    copy->clear();
    if (!metafile || size < kHeader || qa_picture_value<uint16_t>(metafile, 2) != kHeader / 2)
        return kNotAMetafile;
    const uint16_t type = qa_picture_value<uint16_t>(metafile, 0);
    if (type != 1 && type != 2)
        return kNotAMetafile;
    const uint64_t length = static_cast<uint64_t>(qa_picture_value<uint32_t>(metafile, 6)) * 2;
    if (length < kHeader || length > size)
        return kPastTheMetafile;
    Checker checker(qa_picture_value<uint16_t>(metafile, 10));
    std::vector<uint8_t> played(metafile, metafile + kHeader);
    uint32_t largest = 0;
    size_t at = kHeader;
    while (at + 6 <= length) {
        const uint32_t words = qa_picture_value<uint32_t>(metafile, at);
        const uint64_t recordLength = static_cast<uint64_t>(words) * 2;
        if (recordLength < 6 || recordLength > length - at)
            return kPastTheMetafile;
        const Record record(metafile + at, words);
        const char* fault = record.function() == 0 ? nullptr : checker.check(record);
        if (fault)
            return fault;
        if (record.function() != META_ESCAPE) {
            played.insert(played.end(), metafile + at, metafile + at + recordLength);
            largest = std::max(largest, words);
        }
        if (record.function() == 0) {
            // A memory metafile of the copy's length.
            const uint16_t memory = 1;
            const uint32_t playedWords = static_cast<uint32_t>(played.size() / 2);
            std::memcpy(played.data(), &memory, sizeof memory);
            std::memcpy(played.data() + 6, &playedWords, sizeof playedWords);
            std::memcpy(played.data() + 12, &largest, sizeof largest);
            *copy = std::move(played);
            return nullptr;
        }
        at += static_cast<size_t>(recordLength);
    }
    return kNoEnd;
}

const char* qa_wmf_fault(const uint8_t* metafile, size_t size)
{
    std::vector<uint8_t> copy;
    return qa_wmf_playable(metafile, size, &copy);
}
