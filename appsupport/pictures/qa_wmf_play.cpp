// Record-by-record playing of checked metafiles with the device reach of
// each drawing record measured in the device's mapping of the moment.
#include "pictures/qa_wmf_play.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pictures/qa_picfile.h"

namespace qa_wmf_play_detail {

constexpr int64_t kReach = 1 << 15;
constexpr int64_t kFontReach = 1 << 12;

// A record as the player hands it over: its bytes, on a word boundary only,
// so read byte-wise.
using Record = const uint8_t*;

uint16_t parameter(Record record, size_t i)
{
    return qa_picture_value<uint16_t>(record, 6 + 2 * i);
}

// The logical points of a drawing record that tell how far it reaches.
class Points {
public:
    explicit Points(Record record) : record_(record) {}
    int16_t word(size_t i) const { return static_cast<int16_t>(parameter(record_, i)); }
    // The point of x at word x and y at word y.
    void add(size_t x, size_t y) { points_.push_back(POINT{word(x), word(y)}); }
    // The corners of a rectangle stored bottom, right, top, left from word first.
    void addRectangle(size_t first)
    {
        add(first + 1, first);
        add(first + 3, first + 2);
    }
    // The corners of an origin and size stored height, width, y, x from word first.
    void addExtent(size_t first)
    {
        add(first + 3, first + 2);
        points_.push_back(POINT{word(first + 3) + word(first + 1), word(first + 2) + word(first)});
    }
    // A run of x, y pairs from word first.
    void addRun(size_t first, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            add(first + 2 * i, first + 2 * i + 1);
    }
    std::vector<POINT>& all() { return points_; }

private:
    Record record_;
    std::vector<POINT> points_;
};

bool withinReach(HDC dc, std::vector<POINT>& points, int64_t reach)
{
    if (points.empty())
        return true;
    if (!LPtoDP(dc, points.data(), static_cast<int>(points.size())))
        return false;
    for (const POINT& p : points)
        if (std::llabs(p.x) > reach || std::llabs(p.y) > reach)
            return false;
    return true;
}

// A size in logical units measured on the device, from the origin.
bool sizeWithinReach(HDC dc, LONG size, int64_t reach)
{
    std::vector<POINT> extent{POINT{0, 0}, POINT{size, size}};
    if (!LPtoDP(dc, extent.data(), 2))
        return false;
    return std::llabs(static_cast<int64_t>(extent[1].x) - extent[0].x) <= reach &&
           std::llabs(static_cast<int64_t>(extent[1].y) - extent[0].y) <= reach;
}

bool penWithinReach(HDC dc)
{
    LOGPEN pen{};
    if (GetObjectW(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen) != sizeof pen)
        return true;
    return sizeWithinReach(dc, pen.lopnWidth.x, kReach);
}

bool fontWithinReach(HDC dc)
{
    LOGFONTW font{};
    if (GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) != sizeof font)
        return true;
    return sizeWithinReach(dc, std::abs(font.lfHeight), kFontReach) &&
           sizeWithinReach(dc, std::abs(font.lfWidth), kFontReach);
}

// Whether the record may be played: all but the drawing records may.
bool playable(HDC dc, Record record)
{
    Points points(record);
    const size_t parameters = qa_picture_value<uint32_t>(record, 0) - 3;
    const uint16_t function = qa_picture_value<uint16_t>(record, 4);
    bool pen = false;
    bool font = false;
    switch (function) {
    case META_RECTANGLE:
    case META_ELLIPSE:
        points.addRectangle(0);
        pen = true;
        break;
    case META_ROUNDRECT:
        points.addRectangle(2);
        pen = true;
        break;
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        points.addRectangle(4);
        pen = true;
        break;
    case META_POLYGON:
    case META_POLYLINE:
        points.addRun(1, parameter(record, 0));
        pen = true;
        break;
    case META_POLYPOLYGON: {
        const size_t polygons = parameter(record, 0);
        size_t total = 0;
        for (size_t i = 0; i < polygons; ++i)
            total += parameter(record, 1 + i);
        points.addRun(1 + polygons, total);
        pen = true;
        break;
    }
    case META_MOVETO:
    case META_LINETO:
        points.add(1, 0);
        pen = function == META_LINETO;
        break;
    case META_SETPIXEL:
    case META_FLOODFILL:
        points.add(3, 2);
        break;
    case META_EXTFLOODFILL:
        points.add(4, 3);
        break;
    case META_PATBLT:
        points.addExtent(2);
        break;
    case META_TEXTOUT: {
        const size_t at = 1 + (parameter(record, 0) + 1u) / 2;
        points.add(at + 1, at);
        font = true;
        break;
    }
    case META_EXTTEXTOUT:
        points.add(1, 0);
        if (parameter(record, 3) & (ETO_OPAQUE | ETO_CLIPPED)) {
            // Left, top, right, bottom.
            points.add(4, 5);
            points.add(6, 7);
        }
        font = true;
        break;
    case META_DIBBITBLT:
        points.addExtent(parameters == 9 ? 5 : 4);
        break;
    case META_DIBSTRETCHBLT:
        points.addExtent(6);
        break;
    case META_STRETCHDIB:
        points.addExtent(7);
        break;
    case META_SETDIBTODEV:
        points.addExtent(5);
        break;
    default:
        return true;
    }
    if (pen && !penWithinReach(dc))
        return false;
    if (font && !fontWithinReach(dc))
        return false;
    return withinReach(dc, points.all(), kReach);
}

int CALLBACK playRecord(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM)
{
    if (playable(dc, reinterpret_cast<Record>(record)))
        PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return 1;
}

} // namespace qa_wmf_play_detail

bool qa_wmf_play_within_reach(HDC dc, HMETAFILE metafile)
{
    // A metafile being recorded has no device to measure on: its records
    // are measured when it is drawn in turn.
    if (GetObjectType(dc) == OBJ_METADC)
        return PlayMetaFile(dc, metafile) != FALSE;
    return EnumMetaFile(dc, metafile, qa_wmf_play_detail::playRecord, 0) != FALSE;
}
