// Boxes of pictures with their dimension texts.
#include "drawing/regen/qd_extents_dimtext.h"

#include "drawing/regen/qd_dimension_text.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_text.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/polygon/gm_model_box.h"

#include <algorithm>

namespace {

// Grows a box by a model's own bounds and then by the estimated boxes of its dimension texts. The
// contributions go through grow and share the caller's first flag, so whichever comes first starts
// the box. Pictures in mode 1 are copied and transformed first, so that texts are laid out in view
// coordinates.
constexpr double kCharWidth = 0.6; // estimated text width per character, in text heights

void grow(gm_point* min, gm_point* max, int* first, const gm_point& p)
{
    // The old min and max are not read here, so they may be unset while the flag is.
    if (*first) {
        *min = *max = p;
        *first = 0;
        return;
    }
    *min = {std::min(min->x, p.x), std::min(min->y, p.y), std::min(min->z, p.z)};
    *max = {std::max(max->x, p.x), std::max(max->y, p.y), std::max(max->z, p.z)};
}

void growByDimensionTexts(const qd_handle_type* h, const gm_model* model, gm_point* min, gm_point* max, int* first)
{
    const double height = h->dimensionFont.height;
    if (!h->dimensionFont.shown || height <= 0)
        return;
    // Without an arrow length, half the text height is used: height 10 gives 5.
    const double arrow = h->dimArrowLength > 0 ? h->dimArrowLength : height / 2;
    const gm_point normal{0, 0, 1};
    for (int i = 0; i + 1 < model->count; ++i) {
        const gm_node& start = model->nodes[i];
        if (start.type != GMNODE_PLINE_STARTPOINT || start.pen != GM_PEN_NEVER_HIDDEN)
            continue;
        const gm_point p1 = gm_node_point(start), p2 = gm_node_point(model->nodes[i + 1]);
        const uint16_t style = model->nodes[i + 1].pen;
        // A separate index, so that reading chunks does not move the loop.
        int at = i + 2;
        wchar_t text[QD_DIMTEXT_MAX + 1];
        const int n = qd_dimension_text(h, model, &at, &p1, &p2, style, text, QD_DIMTEXT_MAX + 1);
        gm_dimtext_layout layout{};
        // Five characters at height 10 count as 0.6 * 10 * 5 = 30 wide. A text that cannot be
        // placed adds nothing.
        if (gm_locate_dimtext(&p1, &p2, &normal, height, kCharWidth * height * n, arrow, style,
                              gm_equpoint_tolerance(), nullptr, &layout) != 0)
            continue;
        gm_point c[4];
        gm_get_text_corners(&layout.textPosition, &layout.textDirection, &layout.normal, layout.textWidth,
                            layout.textHeight, layout.alignment, &c[0], &c[1], &c[2], &c[3]);
        // The text may be slanted, so its four corners are needed.
        for (const gm_point& p : c)
            grow(min, max, first, p);
    }
}

} // namespace

void qd_model_box_dimtext(const qd_handle_type* h, const gm_model* model, gm_point* min, gm_point* max, int* first)
{
    gm_point a{}, b{};
    // If the model yields no box, its dimension texts are still tried.
    if (gm_model_get_bounding_box(model, &a, &b) == 0) {
        grow(min, max, first, a);
        grow(min, max, first, b);
    }
    growByDimensionTexts(h, model, min, max, first);
}

void qd_picture_box_view(const qd_handle_type* h, const gm_model* picture, gm_point* min, gm_point* max, int* first)
{
    if (h->picMode != 1) {
        qd_model_box_dimtext(h, picture, min, max, first);
        return;
    }
    // The picture is const, so the transformation works on a copy; if copying fails, the box stays
    // unchanged.
    gm_model copy;
    gm_model_init(&copy);
    if (gm_model_append_model(&copy, picture) == 0) {
        gm_model_trans_to_cs(&copy, &h->viewSystem);
        qd_model_box_dimtext(h, &copy, min, max, first);
    }
    gm_model_release(&copy);
}

void qd_extents_add_model(qd_handle_type* h, const gm_model* picture)
{
    // Starting at 0 means the drawing box must already hold valid corners, which this can just
    // widen.
    int first = 0;
    qd_picture_box_view(h, picture, &h->drawingBox[0], &h->drawingBox[1], &first);
}
