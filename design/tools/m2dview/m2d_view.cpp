/*
 * Finishes a node model for display and shows it as a plan. The first two functions change the
 * model in place: one rewrites the direction and alignment of text lines that read backwards, the
 * other adds snap points at the corners of its bounding box. The last puts the finished model into
 * a drawing as object 1, replacing the one before, and zooms to it. Correct the texts and add the
 * snap points before showing the model, and only after all its parts have been appended and moved.
 */
#include "m2d_view.h"

#include "drawing/control/qd_modes.h"
#include "drawing/objects/qd_obj_edit.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_extents.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_zoom.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/pictures/gm_edgepic_ops.h"

namespace m2d_view_detail {

// Alignment bits in the pen field of a text line's font node.
constexpr uint16_t kTextTop = 0x10, kTextBottom = 0x04;

} // namespace m2d_view_detail

void m2d_model_fix_texts(gm_model* model)
{
    using namespace m2d_view_detail;
    if (!model)
        return;
    gm_node* nodes = model->nodes;
    int i = 0;
    while (i < model->count - 2) {
        // A text line is five nodes in this exact order. The bound is tested first, so a sequence
        // cut off by the end of the array is never read past it.
        const bool line = i + 4 < model->count && nodes[i].type == GMNODE_TXTLINE_POS &&
                          nodes[i + 1].type == GMNODE_TXTLINE_XDIR && nodes[i + 2].type == GMNODE_TXTLINE_YDIR &&
                          nodes[i + 3].type == GMNODE_TXTLINE_COLOR && nodes[i + 4].type == GMNODE_TXTLINE_FONT;
        if (!line) {
            ++i;
            continue;
        }
        gm_point x = gm_node_point(nodes[i + 1]), y = gm_node_point(nodes[i + 2]);
        bool turned = false;
        // Text running down, x = (0, -1) and y = (1, 0), becomes (0, 1) and (-1, 0). Text running
        // left, (-1, 0) and (0, -1), is caught by the second case and becomes (1, 0) and (0, 1).
        if (x.y <= x.x && x.y < 0) {
            x.y = -x.y;
            y.x = -y.x;
            turned = true;
        } else if (x.y > x.x && x.x < 0) {
            x.x = -x.x;
            y.y = -y.y;
            turned = true;
        }
        if (turned) {
            gm_node_set_point(nodes[i + 1], x);
            gm_node_set_point(nodes[i + 2], y);
            // Reversing the y direction would move the text to the other side of its position;
            // swapping top and bottom keeps it where it was. Other bits stay, and a line with
            // neither bit is left alone.
            const uint16_t flags = nodes[i + 4].pen;
            if (flags & kTextTop)
                nodes[i + 4].pen = static_cast<uint16_t>((flags & ~kTextTop) | kTextBottom);
            else if (flags & kTextBottom)
                nodes[i + 4].pen = static_cast<uint16_t>((flags & ~kTextBottom) | kTextTop);
        }
        i += 5;
    }
}

void m2d_model_set_box_snap_points(gm_model* model)
{
    gm_point lo, hi;
    // Without a box no snap points are added.
    if (!model || gm_edgepic_get_bounding_box(model, &lo, &hi) != 0)
        return;
    // These two corners lie at z = 0, while lo and hi keep the z of the box.
    const gm_point corner3 = {lo.x, hi.y, 0.0}, corner4 = {hi.x, lo.y, 0.0};
    gm_snap_point(model, GMNODE_PSNAP_CORNER1, &lo);
    gm_snap_point(model, GMNODE_PSNAP_CORNER2, &hi);
    gm_snap_point(model, GMNODE_PSNAP_CORNER3, &corner3);
    gm_snap_point(model, GMNODE_PSNAP_CORNER4, &corner4);
}

void m2d_qd_show_model(qd_handle_type* qd, const gm_model* model)
{
    if (!qd || !model)
        return;
    qd_limits_set(qd, -10.0, -10.0, 10.0, 10.0);
    qd_picmode_set(qd, 0);
    const gm_point origin = {0.0, 0.0, 0.0}, xaxis = {1.0, 0.0, 0.0}, zaxis = {0.0, 0.0, 1.0};
    // A drawing shown again replaces its picture.
    qd_obj_delete(qd, 1);
    qd_obj_add(qd, 1, &origin, &xaxis, &zaxis, model, 95);
    qd_vpoint_set(qd, 0.0, 0.0, 1.0);
    qd_regen(qd);
    // Zooms last, once the object and the view direction are in place.
    qd_zoom_all(qd);
}
