// Text output through GDI and GDI+.
#include "drawing/paint/qd_text_out.h"

#include "drawing/gdiplus/qd_gdip_string.h"
#include "drawing/paint/qd_clip.h"
#include "geometry/kernel/gm_text.h"

#include <cmath>
#include <initializer_list>
#include <cwchar>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Draws texts through either a GDI device context or a GDI+ graphics, and measures and tests them
// beforehand. Both output routes and the box test pass a copy of the direction through
// qd_text_turn first; it may exchange left and right in the flags, so alignment has to be read
// after it. The GDI route then builds a font turned by qd_font_escapement, while the GDI+ route
// takes degrees from qd_text_angle and places the string in pixels. Nothing is kept between calls,
// and fonts and brushes are released before each function that uses them returns.
constexpr double kPi = 3.14159265358979;

bool emptyText(const wchar_t* text)
{
    return !text || !*text;
}

// Direction and perpendicular (0, 0, 1) x direction of a turned text.
gm_point perpendicular(const gm_point& d)
{
    return {-d.y, d.x, 0.0};
}

} // namespace

int qd_text_flip_needed(uint16_t flags, const gm_point* direction)
{
    return (flags & GM_TEXT_KEEP_READABLE) && gm_text_is_upside_down(direction) ? 1 : 0;
}

int qd_text_turn(gm_point* direction, uint16_t* flags)
{
    // Only the plane part counts: (3, 4, 12) becomes (0.6, 0.8, 0). When x and y both vanish, the
    // caller's direction and flags stay untouched.
    gm_point d{direction->x, direction->y, 0.0};
    const double len = std::hypot(d.x, d.y);
    if (len < 1e-12)
        return 0;
    d.x /= len;
    d.y /= len;
    // Reversing the direction alone would throw the text to the other side of its anchor. A
    // left-aligned text along (-1, 0) lies to the left of the anchor; turned, it runs along (1, 0)
    // right-aligned and still lies there.
    if (qd_text_flip_needed(*flags, &d)) {
        d.x = -d.x;
        d.y = -d.y;
        gm_text_swap_horiz_alignment(flags);
    }
    *direction = d;
    return 1;
}

float qd_text_angle(const gm_point* direction)
{
    const double len = std::hypot(direction->x, direction->y);
    if (len < 1e-12)
        return 0.0f;
    // The quotient is clamped because rounding could push it just past 1, where acos gives NaN.
    // acos covers only 0 to 180, so a negative y selects the other half: (0, -1) gives 90, then
    // 270.
    double a = std::acos(std::fmax(-1.0, std::fmin(1.0, direction->x / len))) * 180.0 / kPi;
    if (direction->y / len < -1e-6)
        a = 360.0 - a;
    // 360 is in the list to catch angles just short of a full turn: 359.7 is returned as 0, which
    // the entry 0 alone would miss.
    for (double snap : {0.0, 90.0, 180.0, 270.0, 360.0})
        if (std::fabs(a - snap) <= 0.5)
            return snap == 360.0 ? 0.0f : static_cast<float>(snap);
    return static_cast<float>(a);
}

UINT qd_text_align_gdi(uint16_t flags, int* middle)
{
    *middle = 0;
    UINT align = (flags & GM_TEXT_CENTRE) ? TA_CENTER : (flags & GM_TEXT_RIGHT) ? TA_RIGHT : TA_LEFT;
    // GDI has no vertical middle for a line of text, so middle is reported as bottom and *middle
    // tells the caller to shift the anchor itself. If both bits are set, bottom wins.
    if (flags & (GM_TEXT_BOTTOM | GM_TEXT_MIDDLE)) {
        align |= TA_BOTTOM;
        *middle = (flags & GM_TEXT_BOTTOM) ? 0 : 1;
    } else if (flags & GM_TEXT_TOP) {
        align |= TA_TOP;
    } else {
        align |= TA_BASELINE;
    }
    return align;
}

uint16_t qd_text_flags_convert(uint16_t flags)
{
    // The input bits are not the GM_TEXT_ ones: 0x02 means centred here but right there. For
    // example 0x02 gives centred and top, 0x0A gives centred on the baseline.
    uint16_t out = (flags & 0x06) ? GM_TEXT_CENTRE : 0;
    if (!(flags & 0x18))
        out |= GM_TEXT_TOP;
    return out;
}

double qd_font_escapement(const gm_point* d)
{
    // The directions near an axis are settled first, which also keeps x = 0 out of the division
    // below. The limits are absolute, so they suit a direction of unit length.
    if (std::fabs(d->y) < 1e-5)
        return d->x > 0 ? 0.0 : 1800.0;
    if (std::fabs(d->x) < 1e-5)
        return d->y > 0 ? 900.0 : -900.0;
    double e = std::atan(d->y / d->x) * 180.0 / kPi * 10.0;
    // atan cannot tell opposite directions apart, so the left half gets half a turn more. (-1, -1)
    // gives 450, then 2250, which the loop below brings to -1350.
    if (d->x < 0)
        e += 1800.0;
    while (e > 1800.0)
        e -= 3600.0;
    while (e < -1800.0)
        e += 3600.0;
    return e;
}

HFONT qd_font_create(const qd_handle_type* h, const gm_point* direction, double height, const wchar_t* face,
                     int bold, int italic, int underline)
{
    LOGFONTW lf{};
    // Adding 0.5 and taking the floor rounds to the nearest tenth of a degree for negative values
    // too, where a plain cast would cut towards zero.
    const LONG escapement = static_cast<LONG>(std::floor(qd_font_escapement(direction) + 0.5));
    // A negative lfHeight asks GDI for the character height instead of the cell height. Rounding
    // up keeps small texts at one pixel or more: height 2.5 at scale 1.5 is 3.75, so -4.
    lf.lfHeight = -static_cast<LONG>(std::ceil(std::fabs(height) * h->scale[0]));
    lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    // The structure starts zeroed, so leaving out the last element keeps a long face name
    // terminated.
    if (face)
        wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

void qd_text_out_gdi(const qd_handle_type* h, HDC dc, const gm_point* position, const gm_point* direction,
                     double height, uint16_t flags, COLORREF colour, int bold, int italic, int underline,
                     const wchar_t* text, const wchar_t* face)
{
    // This has to look at the caller's direction, because qd_text_turn drops z.
    if (emptyText(text) || std::fabs(direction->z) > 0.9)
        return;
    gm_point d = *direction;
    if (!qd_text_turn(&d, &flags))
        return;
    // With no face, or when the font cannot be made, font stays null and the text comes out in
    // whatever font the context holds.
    HFONT font = (face && *face) ? qd_font_create(h, &d, height, face, bold, italic, underline) : nullptr;
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    int middle = 0;
    SetTextAlign(dc, qd_text_align_gdi(flags, &middle));
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, h->backgroundColour);
    SetTextColor(dc, colour);
    gm_point at = *position;
    // Bottom alignment leaves the text standing on the anchor, so the anchor is moved 0.6 of the
    // height against the perpendicular. A horizontal text of height 10 goes 6 units down in y.
    if (middle) {
        const gm_point n = perpendicular(d);
        at.x -= 0.6 * height * n.x;
        at.y -= 0.6 * height * n.y;
    }
    const POINT px = qd_view_to_pixel(h, &at);
    TextOutW(dc, px.x, px.y, text, static_cast<int>(wcslen(text)));
    if (font) {
        // The former font goes back first, since a font must not be deleted while it is selected
        // into a context.
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
}

int qd_text_out_gdiplus(const qd_handle_type* h, qd_gdip_graphics* g, const gm_point* position,
                        const gm_point* direction, double height, uint16_t flags, COLORREF colour, int bold,
                        int italic, int underline, const wchar_t* text, const wchar_t* face)
{
    if (emptyText(text))
        return -1;
    gm_point d = *direction;
    // A direction without x and y draws nothing, yet returns 0 like a drawn text; -1 is kept for
    // empty texts.
    if (!qd_text_turn(&d, &flags))
        return 0;
    const float angle = qd_text_angle(&d);
    const gm_point px = qd_view_to_pixel_d(h, position);
    const float pixelHeight = static_cast<float>(std::ceil(std::fabs(height) * h->scale[0]));
    return qd_gdip_text_draw(g, static_cast<float>(px.x), static_cast<float>(px.y), angle, pixelHeight, flags, colour,
                             bold, italic, underline, text, face);
}

int qd_gdip_text_draw(qd_gdip_graphics* g, float x, float y, float angle, float height, uint16_t flags,
                      COLORREF colour, int bold, int italic, int underline, const wchar_t* text, const wchar_t* face)
{
    if (emptyText(text))
        return -1;
    if (!g || !g->graphics)
        return 0;
    // Pixel y runs downwards, hence the negated sine: angle 90 gives (0, -1), up the screen. At
    // angle 0 the perpendicular (nx, ny) is (0, 1), so positive shifts along it lower the text.
    const double radians = angle * kPi / 180.0;
    const double dx = std::cos(radians), dy = -std::sin(radians);
    const double nx = -dy, ny = dx; // (0, 0, 1) x d
    // Baseline and bottom texts share one placement below and differ only in this shift. At 20
    // pixels of height a baseline text moves 7.4 pixels down, a bottom text 3.2 and a middle text
    // 2.
    if (!(flags & GM_TEXT_TOP)) {
        const double along = (flags & GM_TEXT_BOTTOM) ? 0.16 : (flags & GM_TEXT_MIDDLE) ? 0.1 : 0.37;
        x += static_cast<float>(along * height * nx);
        y += static_cast<float>(along * height * ny);
    }
    // Left-aligned texts move back along the direction and right-aligned ones forward, by 3.6
    // pixels at a height of 20; centred texts stay.
    if (!(flags & GM_TEXT_CENTRE)) {
        const double along = (flags & GM_TEXT_RIGHT) ? 0.18 : -0.18;
        x += static_cast<float>(along * height * dx);
        y += static_cast<float>(along * height * dy);
    }
    int placement = (flags & GM_TEXT_CENTRE) ? 2 : (flags & GM_TEXT_RIGHT) ? 4 : 1;
    placement += (flags & GM_TEXT_TOP) ? 8 : (flags & GM_TEXT_MIDDLE) ? 16 : 32;
    const INT style = underline ? FontStyleUnderline
                      : italic  ? (bold ? FontStyleBoldItalic : FontStyleItalic)
                      : bold    ? FontStyleBold
                                : FontStyleRegular;
    GpFontFamily* family = nullptr;
    if (face && *face)
        qd_gdip_record(g, GdipCreateFontFamilyFromName(face, nullptr, &family));
    // Reached without a family when no face was given or the named one could not be opened; the
    // generic sans serif stands in.
    if (!family)
        qd_gdip_record(g, GdipGetGenericFontFamilySansSerif(&family));
    GpFont* font = nullptr;
    GpSolidFill* brush = nullptr;
    if (family)
        qd_gdip_record(g, GdipCreateFont(family, height, style, UnitWorld, &font));
    // COLORREF keeps red in the lowest byte, GDI+ keeps blue there and alpha on top, so the
    // channels are reordered and made opaque: RGB(255, 0, 0) becomes 0xFFFF0000.
    qd_gdip_record(g, GdipCreateSolidFill(0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) |
                                              GetBValue(colour),
                                          &brush));
    // If the font or the brush could not be made, the text is skipped, what was made is still
    // released, and the result is still 0.
    if (font && brush)
        qd_gdip_draw_string_rotated(g, font, brush, angle, placement, x, y, text);
    if (brush)
        GdipDeleteBrush(brush);
    if (font)
        GdipDeleteFont(font);
    if (family)
        GdipDeleteFontFamily(family);
    return 0;
}

int qd_text_width(const qd_handle_type* h, HDC dc, const wchar_t* text, const wchar_t* face, double height,
                  double* width)
{
    if (emptyText(text) || emptyText(face))
        return -1;
    const gm_point along{1.0, 0.0, 0.0};
    HFONT font = qd_font_create(h, &along, height, face, 0, 0, 0);
    if (!font)
        return -1;
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    const BOOL ok = GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
    SelectObject(dc, old);
    DeleteObject(font);
    // On each -1 path *width is left as the caller had it. Otherwise pixels are divided by the
    // scale: 120 pixels at scale 2 are 60 units.
    if (!ok)
        return -1;
    *width = extent.cx / h->scale[0];
    return 0;
}

int qd_text_box_visible(const qd_handle_type* h, const gm_point* position, const gm_point* direction, double height,
                        double width, uint16_t flags)
{
    gm_point d = *direction;
    if (!qd_text_turn(&d, &flags))
        return 0;
    const gm_point n = perpendicular(d);
    gm_point anchor = *position;
    const double along = (flags & GM_TEXT_CENTRE) ? -width / 2 : (flags & GM_TEXT_RIGHT) ? -width : 0.0;
    // Offset from the anchor to the lower edge of the box; on the baseline a fifth of the height
    // is left below for descenders. A centred, middle text 40 by 10 at (100, 50) along x has its
    // first corner at (80, 45).
    const double across = (flags & GM_TEXT_TOP)      ? -height
                          : (flags & GM_TEXT_MIDDLE) ? -height / 2
                          : (flags & GM_TEXT_BOTTOM) ? 0.0
                                                     : -height / 5;
    anchor.x += along * d.x + across * n.x;
    anchor.y += along * d.y + across * n.y;
    for (int i = 0; i < 4; ++i) {
        // The two bits of i choose the corner: bit 0 goes along the width, bit 1 up the height.
        // One corner outside is enough to fail the whole box.
        const double w = (i & 1) ? width : 0.0, t = (i & 2) ? height : 0.0;
        const gm_point corner{anchor.x + w * d.x + t * n.x, anchor.y + w * d.y + t * n.y, 0.0};
        const gm_point px = qd_view_to_pixel_d(h, &corner);
        if (!qd_point_in_clip(h, px.x, px.y))
            return 0;
    }
    return 1;
}
