// Point marks of selected objects and bitmaps in frames.
#include "drawing/paint/qd_picture.h"

#include "drawing/gdiplus/qd_bmp_table.h"
#include "drawing/gdiplus/qd_gdip_image.h"
#include "drawing/paint/qd_clip.h"
#include "drawing/paint/qd_draw_prims.h"
#include "drawing/view/qd_view_transform.h"

#include <cmath>
#include <cstring>

namespace {

// The pen and fill colour of a mark; false when the mark has no fill.
bool selectMarkPen(qd_painter* p, qd_handle_type* h, int mode, int pen)
{
    // In mode 1 the mark is erased: the background pen and fill win over the pen code, which is
    // not looked at. Otherwise codes below 1 name fixed pens and give a filled mark, and a number
    // from 1 up names a pen record and gives a hollow one.
    const qd_pen* record = nullptr;
    COLORREF fill = 0;
    bool filled = true;
    if (mode == 1) {
        record = &h->fixedPens[QD_PEN_BACKGROUND];
        // This fill and that of the snap mark pen have a colour of their own, so the step further
        // down that copies the pen's colour must pass both by.
        fill = h->backgroundColour;
    } else if (pen == -3 || pen == -13) {
        // The codes -12, -13 and -14 choose the same pens as -2, -3 and -4. The difference of ten
        // only matters to qd_paint_selected_point, which adds an outer ring for codes below -10.
        record = &h->fixedPens[QD_PEN_LIGHTGREY];
    } else if (pen == -2 || pen == -12) {
        record = &h->fixedPens[QD_PEN_DARKBLUE];
    } else if (pen == -4 || pen == -14) {
        record = &h->fixedPens[QD_PEN_SNAPMARK];
        fill = h->snapMarkColour;
    } else if (pen == -5) {
        record = &h->fixedPens[QD_PEN_RED];
    } else if (pen < 1) {
        record = &h->fixedPens[QD_PEN_SELECTION];
    } else {
        record = qd_pen_record(h, pen);
        filled = false;
    }
    // A pen number without a record falls back to the selection pen, but filled stays false, so
    // such a mark is still drawn hollow.
    if (!record)
        record = &h->fixedPens[QD_PEN_SELECTION];
    if (mode != 1 && !(pen == -4 || pen == -14))
        fill = RGB(record->red, record->green, record->blue);
    qd_painter_use_pen(p, h, record);
    if (filled)
        qd_painter_fill_rgb(p, fill, 255);
    return filled;
}

void markDone(qd_painter* p)
{
    // The mark's pen must not stay selected in the device context, so the black stock pen takes
    // its place, as after qd_painter_init_hdc.
    if (p->dc)
        SelectObject(p->dc, GetStockObject(BLACK_PEN));
    qd_painter_brush_reset(p);
}

} // namespace

POINT qd_mark_pixel(const qd_handle_type* h, const gm_point* point)
{
    // In picture mode 1 the point is taken as world coordinates, in the other modes as view
    // coordinates. The mark functions below only take the finished pixel.
    return h->picMode == 1 ? qd_world_to_pixel(h, point) : qd_view_to_pixel(h, point);
}

void qd_paint_snap_mark(qd_painter* p, qd_handle_type* h, int mode, int pen, POINT at)
{
    // The centre pixel alone decides whether the mark is drawn. The test comes before a pen is
    // selected, so leaving here needs no markDone.
    if (!qd_pixel_in_clip(h, at.x, at.y))
        return;
    const int m = h->osnap.halfSize;
    const bool filled = selectMarkPen(p, h, mode, pen);
    // The square reaches halfSize pixels to each side: with m = 3 and the centre at (100, 50) its
    // corners run from (97, 47) to (103, 53).
    const POINT square[4] = {{at.x - m, at.y - m}, {at.x + m, at.y - m}, {at.x + m, at.y + m}, {at.x - m, at.y + m}};
    qd_paint_screen_polygon(p, h, square, 4, filled);
    markDone(p);
}

void qd_paint_selected_point(qd_painter* p, qd_handle_type* h, int mode, int type, int pen, POINT at)
{
    if (!qd_pixel_in_clip(h, at.x, at.y))
        return;
    const int m = h->osnap.halfSize;
    const bool filled = selectMarkPen(p, h, mode, pen);
    if (type == GMNODE_SELECTED_POINT) {
        if (filled)
            qd_paint_disc(p, at.x, at.y, m + 1);
        else
            qd_paint_circle(p, at.x, at.y, m + 1);
        // Codes below -10 get a second circle around the first: with m = 3, code -13 draws a disc
        // of size 4 and a ring of size 6, both in light grey.
        if (pen < -10)
            qd_paint_circle(p, at.x, at.y, m + 3);
    } else {
        // The other type is a diagonal cross with arms of four half sizes: with m = 3 at (100, 50)
        // it runs from (88, 38) to (112, 62). It has no inside, so filled plays no part.
        qd_paint_screen_line(p, at.x - 4 * m, at.y - 4 * m, at.x + 4 * m, at.y + 4 * m);
        qd_paint_screen_line(p, at.x - 4 * m, at.y + 4 * m, at.x + 4 * m, at.y - 4 * m);
    }
    markDone(p);
}

int qd_paint_bitmap_frame(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* m, int i)
{
    // A bitmap is four nodes in a row: id, position, x vector and y vector. The count is tested
    // first so that the three reads stay in the model; a broken group gives back only its first
    // node and the walk goes on behind it.
    if (i + 3 >= m->count || m->nodes[i + 1].type != GMNODE_XREF_POS || m->nodes[i + 2].type != GMNODE_XREF_VX ||
        m->nodes[i + 3].type != GMNODE_XREF_VY)
        return i + 1;
    int32_t id = 0;
    // The id is an integer kept in the first four bytes of the x coordinate, so it is copied as
    // bytes and not converted from the double.
    std::memcpy(&id, reinterpret_cast<const char*>(&m->nodes[i]) + offsetof(gm_node, x), sizeof id);
    const gm_point corner = gm_node_point(m->nodes[i + 1]);
    gm_point ux = gm_node_point(m->nodes[i + 2]), uy = gm_node_point(m->nodes[i + 3]);
    // The lengths must be taken before the vectors are normalized, since afterwards both would be
    // 1.
    const double width = gm_vector_get_len(&ux), height = gm_vector_get_len(&uy);
    gm_vector_normalize(&ux);
    gm_vector_normalize(&uy);
    const int fit = m->nodes[i + 1].pen == 0 ? 0 : 1;
    bool drawn = false;
    const qd_bmp_entry* entry = qd_bmp_find(h, id);
    // The image itself is only drawn upright, when its x axis lies within about 8 degrees of
    // horizontal (the cosine of 8 degrees is about 0.99). A turned or unknown bitmap is shown by
    // its frame.
    if ((mode == 0 || mode == 1) && ux.x > 0.99 && entry) {
        const gm_point opposite{corner.x + width, corner.y + height, corner.z};
        const POINT a = qd_view_to_pixel(h, &corner), b = qd_view_to_pixel(h, &opposite);
        const RECT box{a.x, b.y, b.x, a.y}; // left, top, right, bottom (inclusive)
        const RECT view = qd_viewport_rect(h);
        // The box includes its right and bottom pixels but the viewport does not, hence the mix of
        // strict and loose comparisons. With a viewport from 0 to 800, a box ending at 799 is
        // inside and one ending at 800 is not.
        const bool overlaps = box.left < view.right && box.right >= view.left && box.top < view.bottom &&
                              box.bottom >= view.top;
        const bool inside = box.left >= view.left && box.right < view.right && box.top >= view.top &&
                            box.bottom < view.bottom;
        if (overlaps) {
            const int w = box.right - box.left + 1, hgt = box.bottom - box.top + 1;
            // A window-less picture clips a bitmap that reaches past its viewport to it.
            HRGN clip = nullptr;
            int hadClip = 0;
            if (!h->window && !inside && p->dc) {
                // GetClipRgn copies into a region that already exists, so an empty one is made
                // first. It returns 1 when the context had a clip region and 0 when it had none.
                clip = CreateRectRgn(0, 0, 0, 0);
                hadClip = clip ? GetClipRgn(p->dc, clip) : -1;
                IntersectClipRect(p->dc, view.left, view.top, view.right, view.bottom);
            }
            int result = -1;
            if (p->dc) {
                result = qd_bitmap_draw_plus(p->dc, entry->bytes, entry->byteCount, box.left, box.top, w, hgt, fit);
            } else if (p->gdip && p->gdip->graphics) {
                if (!h->window && !inside)
                    Gdiplus::DllExports::GdipSetClipRectI(p->gdip->graphics, view.left, view.top,
                                                          view.right - view.left, view.bottom - view.top,
                                                          Gdiplus::CombineModeIntersect);
                result = qd_gdip_bitmap_draw(p->gdip->graphics, entry->bytes, entry->byteCount, box.left, box.top, w,
                                             hgt, fit);
                if (!h->window && !inside)
                    Gdiplus::DllExports::GdipResetClip(p->gdip->graphics);
            }
            if (clip) {
                // With no earlier region, selecting null removes the clipping again. SelectClipRgn
                // works on a copy, so the region can be deleted straight after.
                SelectClipRgn(p->dc, hadClip == 1 ? clip : nullptr);
                DeleteObject(clip);
            }
            drawn = result == 0;
        }
    }
    // Once the image is drawn, the frame is left out unless the object is selected. Any failure
    // leaves drawn false and the frame stands in for the image.
    if (drawn && !selected)
        return i + 4;
    if (mode == 2 && !selected)
        return i + 4;
    gm_point c[4];
    c[0] = corner;
    // The frame is built from the unit vectors times the lengths, so unlike the image it follows a
    // rotation.
    c[1] = {corner.x + width * ux.x, corner.y + width * ux.y, corner.z + width * ux.z};
    c[2] = {c[1].x + height * uy.x, c[1].y + height * uy.y, c[1].z + height * uy.z};
    c[3] = {corner.x + height * uy.x, corner.y + height * uy.y, corner.z + height * uy.z};
    const qd_pen* pen = mode == 1                  ? &h->fixedPens[QD_PEN_BACKGROUND]
                        : (selected || mode == 3) ? &h->fixedPens[QD_PEN_XOR_FEEDBACK]
                                                   : &h->fixedPens[QD_PEN_FRAME];
    // In mode 2 the current pen stays; on a device context qd_paint_picture has selected the drag
    // pen at the start of the pass.
    if (mode != 2)
        qd_painter_use_pen(p, h, pen);
    for (int k = 0; k < 4; ++k)
        qd_paint_model_segment(p, h, &c[k], &c[(k + 1) % 4]);
    return i + 4;
}
