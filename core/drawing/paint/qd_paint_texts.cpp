// Texts, text lines and dimensions of a picture.
#include "drawing/paint/qd_picture.h"

#include "drawing/control/qd_pens.h"
#include "drawing/paint/qd_clip.h"
#include "drawing/paint/qd_draw_prims.h"
#include "drawing/paint/qd_text_out.h"
#include "drawing/regen/qd_dimension_text.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/kernel/gm_text.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Text is packed into the 24 bytes of a node's x, y and z. A text line node uses only the first 22
// of them.
constexpr size_t kNodeBytes = 24;
constexpr size_t kTextlineChunk = 22;
constexpr int kTextlineMaxChunks = 19;
// This limit is tighter than the chunk limit: 19 chunks of 22 bytes could give 418 bytes, which
// are then cut to 401.
constexpr size_t kTextlineMaxBytes = 401;

// The bytes of a node's three doubles, up to the first zero or max bytes.
std::string nodeBytes(const gm_node& node, size_t max)
{
    char data[kNodeBytes];
    std::memcpy(data, reinterpret_cast<const char*>(&node) + offsetof(gm_node, x), kNodeBytes);
    // The bytes need no closing zero: strnlen stops at max or at the end of the node, whichever
    // comes first.
    return std::string(data, strnlen(data, std::min(max, kNodeBytes)));
}

// Converts in two calls, the first for the length and the second for the characters. Since the
// byte count is passed explicitly, the result holds no terminating zero of its own. The limit max
// counts wide characters, not bytes, and is applied after the conversion.
std::wstring widen(const std::string& text, UINT codePage, size_t max)
{
    // MultiByteToWideChar fails on a length of zero, so empty text is answered here.
    if (text.empty())
        return {};
    const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    if (out.size() > max)
        out.resize(max);
    return out;
}

COLORREF selectionColour(const qd_handle_type* h)
{
    const qd_pen& pen = h->fixedPens[QD_PEN_SELECTION];
    return RGB(pen.red, pen.green, pen.blue);
}

} // namespace

void qd_paint_text(qd_painter* p, qd_handle_type* h, const gm_point* position, const gm_point* direction,
                   double height, uint16_t flags, COLORREF colour, int bold, int italic, int underline,
                   const wchar_t* text, const wchar_t* face)
{
    // The device context goes first, and a painter with neither target draws nothing. The face may
    // be null, as qd_paint_text_group passes it for an undefined font slot.
    if (p->dc)
        qd_text_out_gdi(h, p->dc, position, direction, height, flags, colour, bold, italic, underline, text, face);
    else if (p->gdip)
        qd_text_out_gdiplus(h, p->gdip, position, direction, height, flags, colour, bold, italic, underline, text,
                            face);
}

// Paints a short text of three nodes (position, direction, characters) and returns the index
// behind them. The position node's pen is the font slot and the direction node's pen holds the
// alignment flags. In modes 2 and 3 the text is skipped.
int qd_paint_text_group(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* m, int i)
{
    if (i + 2 >= m->count || m->nodes[i + 1].type != GMNODE_TXT_DIR || m->nodes[i + 2].type != GMNODE_TXT_BUF)
        return i + 1;
    if (!(mode == 0 || mode == 1) || !qd_texts_shown(h))
        return i + 3;
    const int slot = m->nodes[i].pen;
    double height = 1.0;
    const wchar_t* face = nullptr;
    COLORREF colour = RGB(0, 0, 0);
    // Slots count from 1 and the array from 0. Any other slot, or an undefined one, keeps the
    // defaults: height 1, no face, black.
    if (slot >= 1 && slot <= QD_USER_FONT_COUNT && h->userFonts[slot - 1].defined) {
        const qd_font_slot& font = h->userFonts[slot - 1];
        // A negative height is in pixels and is divided by the scale to get model units: -12 at
        // scale 2 gives 6.
        height = font.height < 0 ? -font.height / h->scale[0] : font.height;
        face = L"Arial";
        colour = RGB(font.red, font.green, font.blue);
    }
    // Erasing comes before selection, so that a selected text is also erased in the background
    // colour.
    if (mode == 1)
        colour = h->backgroundColour;
    else if (selected)
        colour = selectionColour(h);
    const std::wstring text = widen(nodeBytes(m->nodes[i + 2], 20), CP_ACP, 80);
    gm_point direction = gm_node_point(m->nodes[i + 1]);
    gm_vector_normalize(&direction);
    const uint16_t flags = qd_text_flags_convert(m->nodes[i + 1].pen);
    const gm_point position = gm_node_point(m->nodes[i]);
    // The width is an estimate of 0.6 heights per character, used only for the visibility test: 10
    // characters of height 5 count as 30 units.
    const double width = static_cast<double>(text.size()) * 0.6 * height;
    if (qd_text_box_visible(h, &position, &direction, height, width, flags))
        qd_paint_text(p, h, &position, &direction, height, flags, colour, 0, 0, 0, text.c_str(), face);
    return i + 3;
}

// Paints a text line: position, x direction, y direction, colour and font nodes, followed by the
// character nodes. The pen fields of the first five carry bold, italic, underline, code page and
// alignment flags in that order, and that of the first character node the number of chunks.
int qd_paint_textline_group(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* m, int i)
{
    if (i + 5 >= m->count || m->nodes[i + 4].type != GMNODE_TXTLINE_FONT)
        return i + 1;
    // Finds the end of the character nodes from their type and not from the stored chunk count, so
    // the walk resumes behind all of them even when the count is too small.
    int end = i + 5;
    while (end < m->count && m->nodes[end].type == GMNODE_TXTLINE_BUF)
        ++end;
    if (!qd_texts_shown(h))
        return end;
    const std::string faceBytes = nodeBytes(m->nodes[i + 4], kTextlineChunk);
    // A face beginning with "*" is not drawn by the painter (stroke faces are drawn as lines).
    if (!faceBytes.empty() && faceBytes[0] == '*')
        return i + 1;
    const UINT codePage = m->nodes[i + 3].pen == 0 ? CP_ACP : CP_UTF8;
    const std::wstring face = widen(faceBytes, codePage, LF_FACESIZE - 1);
    const gm_point position = gm_node_point(m->nodes[i]);
    gm_point xdir = gm_node_point(m->nodes[i + 1]);
    const gm_point ydir = gm_node_point(m->nodes[i + 2]);
    // The lengths of the two direction vectors are the text's width and height, so xdir may only
    // be normalized after its length is taken.
    double width = gm_vector_get_len(&xdir);
    const double height = gm_vector_get_len(&ydir);
    gm_vector_normalize(&xdir);
    const gm_node& colourNode = m->nodes[i + 3];
    COLORREF colour = RGB(static_cast<int>(colourNode.x) & 0xFF, static_cast<int>(colourNode.y) & 0xFF,
                          static_cast<int>(colourNode.z) & 0xFF);
    const uint16_t flags = m->nodes[i + 4].pen;
    const int bold = m->nodes[i].pen, italic = m->nodes[i + 1].pen, underline = m->nodes[i + 2].pen;
    std::string bytes;
    const int chunks = m->nodes[i + 5].pen;
    if (m->nodes[i + 5].type == GMNODE_TXTLINE_BUF && chunks >= 1) {
        // The stored count is held to 19 chunks and to the nodes really present, so a count that
        // is too large cannot read past the group.
        for (int k = 0; k < std::min(chunks, kTextlineMaxChunks) && i + 5 + k < end; ++k)
            bytes += nodeBytes(m->nodes[i + 5 + k], kTextlineChunk);
    }
    if (bytes.size() > kTextlineMaxBytes)
        bytes.resize(kTextlineMaxBytes);
    const std::wstring text = widen(bytes, codePage, kTextlineMaxBytes);
    if (mode == 1)
        colour = h->backgroundColour;
    else if (selected)
        colour = selectionColour(h);
    if (mode == 0 || mode == 1) {
        if (qd_text_box_visible(h, &position, &xdir, height, width, flags))
            qd_paint_text(p, h, &position, &xdir, height, flags, colour, bold, italic, underline, text.c_str(),
                          face.c_str());
    } else if (p->dc && !text.empty()) {
        qd_text_width(h, p->dc, text.c_str(), face.c_str(), height, &width);
        const gm_point normal{0.0, 0.0, 1.0};
        gm_point c[4];
        gm_get_text_corners(&position, &xdir, &normal, width, height, flags, &c[0], &c[1], &c[2], &c[3]);
        qd_painter_use_pen(p, h, mode == 3 ? &h->fixedPens[QD_PEN_BACKGROUND] : &h->fixedPens[QD_PEN_DRAG]);
        for (int k = 0; k < 4; ++k)
            qd_paint_model_segment(p, h, &c[k], &c[(k + 1) % 4]);
        SetBkColor(p->dc, h->backgroundColour);
    }
    return end;
}

// The caller must make sure that nodes i + 1 and i + 2 exist, as both are read at once. The first
// node's pen holds the dimension's flags; the two points follow, then any text nodes.
int qd_paint_dimension(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* m, int i)
{
    const uint16_t flags = m->nodes[i].pen;
    gm_point p1 = gm_node_point(m->nodes[i + 1]), p2 = gm_node_point(m->nodes[i + 2]);
    int next = i + 3;
    wchar_t text[QD_DIMTEXT_MAX + 1] = L"";
    // In modes 0 and 1 next is handed over by address so that it can move past the text nodes. The
    // other modes need no text and step over those nodes themselves.
    if (mode == 0 || mode == 1)
        qd_dimension_text(h, m, &next, &p1, &p2, flags, text, QD_DIMTEXT_MAX + 1);
    else
        while (next < m->count && m->nodes[next].type == GMNODE_TXT_WBUF)
            ++next;
    gm_point along{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    // Nothing is drawn when the two points coincide or when their line is within about 5 degrees
    // of the z axis (cosine 0.9962). The return value is still next, so that the text nodes are
    // skipped too.
    if (gm_vector_normalize(&along) != 0 || std::fabs(along.z) > 0.9962)
        return next;
    // In modes 2 and 3 text is still empty, so the layout gets height and width 0 and only lines
    // and arrows are drawn.
    const bool withText = h->dimensionFont.shown && text[0];
    double height = 0.0, width = 0.0;
    if (withText) {
        const double fontHeight = h->dimensionFont.height;
        height = fontHeight < 0 ? -fontHeight / h->scale[0] : fontHeight;
        width = static_cast<double>(wcslen(text)) * 0.6 * height;
    }
    // From here the dimension is laid out flat in the plane z = 0, which fits the normal passed to
    // the layout.
    p1.z = p2.z = 0.0;
    const gm_point normal{0.0, 0.0, 1.0};
    gm_dimtext_layout layout{};
    // The value 1 / scale is the size of one pixel in model units, for example 0.25 at scale 4.
    if (gm_locate_dimtext(&p1, &p2, &normal, height, width, qd_dimarrow_units(h), flags, 1.0 / h->scale[0], nullptr,
                          &layout) != 0)
        return next;
    const qd_pen* own = &h->fixedPens[QD_PEN_DIMENSION];
    const qd_pen* pen = qd_mode_pen(h, mode, selected, own);
    qd_painter_use_pen(p, h, pen);
    for (int k = 0; k < layout.lineCount && k < 4; ++k)
        qd_paint_model_segment(p, h, &layout.lineStart[k], &layout.lineEnd[k]);
    const bool solid = mode == 0 || mode == 1;
    if (solid)
        qd_painter_fill_rgb(p, mode == 1 ? h->backgroundColour : RGB(own->red, own->green, own->blue), 255);
    // The arrows are filled triangles in modes 0 and 1 and outlines otherwise. The brush must
    // therefore be set before them and reset after them.
    qd_paint_model_polygon(p, h, layout.firstArrow, 3, solid);
    qd_paint_model_polygon(p, h, layout.secondArrow, 3, solid);
    qd_painter_brush_reset(p);
    if (withText && solid) {
        COLORREF colour = RGB(h->dimensionFont.red, h->dimensionFont.green, h->dimensionFont.blue);
        if (mode == 1)
            colour = h->backgroundColour;
        else if (selected)
            colour = selectionColour(h);
        if (qd_text_box_visible(h, &layout.textPosition, &layout.textDirection, layout.textHeight, layout.textWidth,
                                layout.alignment))
            qd_paint_text(p, h, &layout.textPosition, &layout.textDirection, layout.textHeight, layout.alignment,
                          colour, 0, 0, 0, text, L"Arial");
    }
    return next;
}
