// The picture walk, polylines and area fills.
#include "drawing/paint/qd_picture.h"

#include "drawing/paint/qd_clip.h"
#include "drawing/paint/qd_draw_prims.h"
#include "drawing/control/qd_modes.h"
#include "drawing/pens/qd_pen_slots.h"

#include <vector>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Bits in the pen field of a polyline's end node: 0x200 alone fills the area without its outline,
// 0x600 fills and outlines it, and 0x400 without 0x200 has no effect.
constexpr uint16_t kFill = 0x200, kFillOutline = 0x400;
constexpr int kPenHidden = 98, kPenDashDot = 97, kPenInvisible = 99, kPenNoDrag = 1006;

// Modes 0 and 1 paint a picture in full, in its colours or in the background colour to erase it.
// Mode 2 draws outlines with the drag pen, by XOR on a device context, and mode 3 draws them with
// the background pen.
bool fullMode(int mode)
{
    return mode == 0 || mode == 1;
}

COLORREF penColour(const qd_pen& pen)
{
    return RGB(pen.red, pen.green, pen.blue);
}

// User pens with styles from -18 to -1 are handed to qd_paint_line_ends instead of being drawn as
// plain segments.
bool isEndMarkType(const qd_pen* pen)
{
    return pen->style >= -18 && pen->style <= -1;
}

// The pen a polyline segment of pen number n draws with; null leaves the current pen.
const qd_pen* segmentPen(const qd_handle_type* h, int mode, int selected, int n, bool* skip)
{
    *skip = false;
    const qd_pen* pen = nullptr;
    // Dragging comes first, so in mode 2 neither selection nor the hidden line marker has any
    // influence.
    if (mode == 2) {
        pen = &h->fixedPens[QD_PEN_DRAG];
    } else if (selected) {
        if (n == kPenHidden && h->hiddenLineMarker == 99) {
            *skip = true;
            return nullptr;
        }
        pen = &h->fixedPens[QD_PEN_SELECTION];
    } else if (n == kPenHidden) {
        // A hidden segment that is not selected shows only with marker 98. A selected one is left
        // out only with marker 99, so with a marker of 0 it appears just while selected.
        if (h->hiddenLineMarker != 98) {
            *skip = true;
            return nullptr;
        }
        pen = &h->fixedPens[QD_PEN_HIDDEN];
    } else {
        pen = qd_pen_record(h, n);
    }
    // The background pen is put in last, after the skip decisions, so that erasing leaves out the
    // same hidden segments as painting.
    if (mode == 1 || mode == 3)
        pen = &h->fixedPens[QD_PEN_BACKGROUND];
    return pen;
}

void fillArea(qd_painter* p, qd_handle_type* h, int mode, const gm_model* m, int first, int n, COLORREF colour)
{
    std::vector<POINT> points;
    // If there is no memory for the points, the area stays unfilled and the pass goes on.
    try {
        points.resize(static_cast<size_t>(n));
    } catch (...) {
        return;
    }
    for (int k = 0; k < n; ++k) {
        const gm_point v = gm_node_point(m->nodes[first + k]);
        points[static_cast<size_t>(k)] = qd_view_to_pixel(h, &v);
    }
    if (mode == 1)
        colour = h->backgroundColour;
    if (p->dc) {
        HBRUSH brush = CreateSolidBrush(colour);
        if (!brush)
            return;
        HGDIOBJ oldBrush = SelectObject(p->dc, brush);
        // The border is the black stock pen; erasing borders with the background.
        HGDIOBJ oldPen = SelectObject(p->dc, mode == 1 ? h->fixedPens[QD_PEN_BACKGROUND].gdiPen
                                                       : GetStockObject(BLACK_PEN));
        Polygon(p->dc, points.data(), n);
        // The brush has to leave the device context before it is deleted, as GDI keeps a selected
        // brush alive.
        SelectObject(p->dc, oldPen);
        SelectObject(p->dc, oldBrush);
        DeleteObject(brush);
    } else if (p->gdip) {
        // On GDI+ the fill has alpha 192 of 255, about three quarters opaque. It needs source-over
        // compositing to blend with what lies below, so that mode is set for the fill and the
        // former one put back.
        qd_painter_fill_rgb(p, colour, 192);
        const int compositing = qd_painter_get_compositing(p->gdip);
        qd_painter_set_compositing(p->gdip, CompositingModeSourceOver);
        qd_painter_fill_polygon(p->gdip, p->brush.brush, points.data(), n);
        qd_painter_set_compositing(p->gdip, compositing);
    }
}

} // namespace

const qd_pen* qd_mode_pen(const qd_handle_type* h, int mode, int selected, const qd_pen* own)
{
    // The mode is tested before the selection, since a selected object must also be erased with
    // the background pen.
    if (mode == 1 || mode == 3)
        return &h->fixedPens[QD_PEN_BACKGROUND];
    if (mode == 2)
        return &h->fixedPens[QD_PEN_DRAG];
    return selected ? &h->fixedPens[QD_PEN_SELECTION] : own;
}

int qd_texts_shown(const qd_handle_type* h)
{
    // This governs text groups and text lines. Dimension texts follow the shown flag of the
    // dimension font instead.
    return h->planView == 1 || h->text3DMode == 1;
}

int qd_paint_polyline(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* m, int i,
                      const COLORREF* surfaceColour)
{
    int last = i;
    // The line runs through its midpoints up to and including the first endpoint, or stops before
    // any other node. Without an endpoint it is never filled, but its segments are still drawn.
    while (last + 1 < m->count) {
        const uint16_t type = m->nodes[last + 1].type;
        if (type != GMNODE_PLINE_MIDPOINT && type != GMNODE_PLINE_ENDPOINT)
            break;
        ++last;
        if (type == GMNODE_PLINE_ENDPOINT)
            break;
    }
    const int n = last - i + 1;
    const uint16_t startPen = m->nodes[i].pen;
    bool filled = false;
    int kind = 0;
    if (fullMode(mode) && m->nodes[last].type == GMNODE_PLINE_ENDPOINT) {
        const uint16_t endFlags = m->nodes[last].pen;
        kind = (endFlags & kFill) ? ((endFlags & kFillOutline) ? 2 : 1) : 0;
        COLORREF colour = RGB(0, 0, 0);
        // The fill takes the colour of the start node's user pen, or black for any other number.
        // In picture mode 2 a surface colour replaces it and fills the area even without the fill
        // bit.
        if (startPen >= 1 && startPen <= QD_USER_PEN_COUNT)
            colour = penColour(h->userPens[startPen - 1]);
        const bool surface = h->picMode == 2 && surfaceColour;
        if (surface)
            colour = *surfaceColour;
        if (n >= 3 && (kind != 0 || surface)) {
            fillArea(p, h, mode, m, i, n, colour);
            filled = true;
        }
    }
    // A filled area is finished here unless it also asks for its outline or is selected; a
    // selected one goes on so that its edges are drawn with the selection pen.
    if (filled && kind != 2 && !selected)
        return last + 1;
    if (startPen == kPenNoDrag && (mode == 2 || mode == 3))
        return last + 1;
    for (int k = i; k < last; ++k) {
        // A segment takes its pen from the node it starts at. With pens 1, 99, 2 and an endpoint,
        // the first and third segments are drawn and the second is left out. The endpoint's pen
        // field holds the fill flags.
        const int number = m->nodes[k].pen;
        if (number == kPenInvisible)
            continue;
        const gm_point a = gm_node_point(m->nodes[k]), b = gm_node_point(m->nodes[k + 1]);
        if (number >= 1 && number <= QD_USER_PEN_COUNT && isEndMarkType(&h->userPens[number - 1])) {
            qd_paint_line_ends(p, h, mode, selected, &h->userPens[number - 1], &a, &b);
            continue;
        }
        bool skip = false;
        const qd_pen* pen = segmentPen(h, mode, selected, number, &skip);
        if (skip)
            continue;
        qd_painter_use_pen(p, h, pen);
        qd_paint_model_segment(p, h, &a, &b);
    }
    return last + 1;
}

void qd_paint_object(qd_painter* p, qd_handle_type* h, const qd_object* o, int mode)
{
    if (o->picture.count < 1)
        return;
    // Mode 4 takes a selection off the screen: it erases the picture as selected, which covers the
    // marks and selected-only parts too, then paints it as unselected. The object's own selected
    // flag is not read.
    if (mode == 4) {
        qd_paint_picture(p, h, 1, 1, &o->picture);
        qd_paint_picture(p, h, 0, 0, &o->picture);
        return;
    }
    qd_paint_picture(p, h, mode, o->selected ? 1 : 0, &o->picture);
}

void qd_paint_picture(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* m)
{
    if (!m || m->count < 1)
        return;
    int oldRop = 0;
    if (p->dc) {
        if (mode == 2) {
            qd_painter_use_pen(p, h, &h->fixedPens[QD_PEN_DRAG]);
            // Under XOR, drawing the same lines a second time brings back what was below, so a
            // dragged picture can be removed without repainting. The old drawing mode is put back
            // at the end of the walk.
            oldRop = SetROP2(p->dc, R2_XORPEN);
        } else if (mode == 3) {
            qd_painter_use_pen(p, h, &h->fixedPens[QD_PEN_BACKGROUND]);
        }
        SetBkMode(p->dc, TRANSPARENT);
        SetBkColor(p->dc, h->backgroundColour);
    }
    bool selectedOnly = false;
    bool haveSurface = false;
    COLORREF surface = 0;
    int i = 0;
    // Each step moves i forward by at least one node, even for a broken group, so the walk always
    // ends.
    while (i < m->count) {
        const gm_node& node = m->nodes[i];
        if (node.type == GMNODE_BRENNO_SELECTED_ONLY) {
            // The node acts as a switch: a pen other than 0 starts a stretch shown only when
            // selected, and 0 ends it. Modes 2 and 3 draw the stretch in either case.
            selectedOnly = node.pen != 0;
            ++i;
            continue;
        }
        if (selectedOnly && !selected && fullMode(mode)) {
            ++i;
            continue;
        }
        switch (node.type) {
        case GMNODE_SURFACE_COLOR:
            if (h->picMode == 2 && fullMode(mode)) {
                // The colour holds for the polylines that follow, until another surface node
                // replaces it.
                surface = RGB(static_cast<int>(node.x) & 0xFF, static_cast<int>(node.y) & 0xFF,
                              static_cast<int>(node.z) & 0xFF);
                haveSurface = true;
            }
            ++i;
            break;
        case GMNODE_PLINE_STARTPOINT:
            if (i + 1 >= m->count) {
                i = m->count;
                break;
            }
            i = qd_paint_polyline(p, h, mode, selected, m, i, haveSurface ? &surface : nullptr);
            break;
        case GMNODE_TXT_POS:
            i = qd_paint_text_group(p, h, mode, selected, m, i);
            break;
        case GMNODE_TXTLINE_POS:
            i = qd_paint_textline_group(p, h, mode, selected, m, i);
            break;
        case GMNODE_DIMTXT_NORMAL:
            // qd_paint_dimension reads the next two nodes without a test of its own, so a
            // dimension cut off at the end of the model stops the walk here.
            if (i + 2 >= m->count) {
                i = m->count;
                break;
            }
            i = qd_paint_dimension(p, h, mode, selected, m, i);
            break;
        case GMNODE_XREF_ID:
            i = node.pen == 1 ? qd_paint_bitmap_frame(p, h, mode, selected, m, i) : i + 1;
            break;
        default:
            if (selected && node.type >= GMNODE_PSNAP_LEFT && node.type <= GMNODE_PSNAP_CORNER4 &&
                qd_fnc_enabled(h, QD_FNC_SNAP_NODES)) {
                const gm_point v = gm_node_point(node);
                // The pen field is unsigned, and the cast brings back the negative mark codes:
                // 65533 becomes -3, the light grey mark.
                qd_paint_snap_mark(p, h, mode, static_cast<int16_t>(node.pen), qd_mark_pixel(h, &v));
            } else if (selected && (node.type == GMNODE_SELECTED_POINT || node.type == GMNODE_SELECTED_CROSS)) {
                const gm_point v = gm_node_point(node);
                qd_paint_selected_point(p, h, mode, node.type, static_cast<int16_t>(node.pen), qd_mark_pixel(h, &v));
            }
            ++i;
            break;
        }
    }
    if (p->dc && mode == 2)
        SetROP2(p->dc, oldRop);
}
