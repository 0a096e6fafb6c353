// The drawing tools of the group pictures, their model files, and the text
// fixing, box snap points and showing every group picture shares.
#include "tools/m2d_pictures.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "downloads/qa_pyrrin_fetch.h"
#include "drawing/control/qd_modes.h"
#include "drawing/objects/qd_obj_edit.h"
#include "drawing/pens/qd_font_slots.h"
#include "drawing/pens/qd_pen_slots.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_extents.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_zoom.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "support/dsg_support.h"

namespace m2d_tools_detail {

constexpr uint16_t kTextTop = 0x10, kTextBottom = 0x04;

// "arvela_<kind>_<part>_<view>.qmd" when both parts are bare.
int modelName(const char* kind, const char* part, const char* view, char* out, size_t size)
{
    if (size > 0)
        out[0] = 0;
    if (!dsg_bare_file_name(part) || !dsg_bare_file_name(view))
        return -1;
    const int n = std::snprintf(out, size, "arvela_%s_%s_%s.qmd", kind, part, view);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        if (size > 0)
            out[0] = 0;
        return -1;
    }
    return 0;
}

int widthOf(int16_t width, int halfWidth)
{
    return halfWidth && width > 0 ? -(width / 2) : width;
}

} // namespace m2d_tools_detail

int m2d_beam_model_name(const char* code, char* out, size_t size)
{
    char family[4] = {};
    std::snprintf(family, sizeof family, "%.3s", code ? code : "");
    return m2d_tools_detail::modelName("beam", family, "group", out, size);
}

int m2d_hood_model_name(const char* family, const char* view, char* out, size_t size)
{
    char text[HOOD_FAMILY_SIZE] = {};
    std::snprintf(text, sizeof text, "%.*s", HOOD_FAMILY_SIZE - 1, family ? family : "");
    return m2d_tools_detail::modelName("hood", text, view, out, size);
}

// Quietly: a preview redrawn at every edit leaves a missing view out rather
// than ask the user about it each time.
qm_handle m2d_open_model(const char* name)
{
    if (!dsg_bare_file_name(name))
        return nullptr;
    qm_handle h = qa_read_pyrrin(name, 0);
    if (!h)
        return nullptr;
    qm_set_dimtext_mode(h, 1);
    qm_set_dimtext_sidepen(h, 8);
    qm_set_dimtext_color(h, 0, 0, 160);
    return h;
}

int WINAPI m2d_init_tools(qd_handle_type* qd, const char* modelFile, int32_t textSize, int halfWidth)
{
    using m2d_tools_detail::widthOf;
    if (!qd)
        return -1;
    M2dModel model(m2d_open_model(modelFile));
    if (!model.h)
        return -1;
    qm_pen_out pen;
    const int count = qm_pen_count(model.h);
    for (int i = 0; i < count; ++i)
        if (qm_pen_at(model.h, i, &pen) == 0)
            qd_create_pen(qd, i + 1, static_cast<int32_t>(pen.style), widthOf(pen.width, halfWidth), pen.red,
                          pen.green, pen.blue);
    const struct {
        int model, drawing;
    } named[] = {{95, 1001}, {98, 1002}};
    for (const auto& n : named)
        if (qm_pen_at(model.h, n.model, &pen) == 0)
            qd_create_pen(qd, n.drawing, static_cast<int32_t>(pen.style), widthOf(pen.width, halfWidth), pen.red,
                          pen.green, pen.blue);
    qd_create_font(qd, 1001, static_cast<int>(std::floor(textSize * 0.01)) + 50, 0, 0, 255);
    return 0;
}

void m2d_model_fix_texts(gm_model* model)
{
    using namespace m2d_tools_detail;
    if (!model)
        return;
    gm_node* nodes = model->nodes;
    int i = 0;
    while (i < model->count - 2) {
        const bool line = i + 4 < model->count && nodes[i].type == GMNODE_TXTLINE_POS &&
                          nodes[i + 1].type == GMNODE_TXTLINE_XDIR && nodes[i + 2].type == GMNODE_TXTLINE_YDIR &&
                          nodes[i + 3].type == GMNODE_TXTLINE_COLOR && nodes[i + 4].type == GMNODE_TXTLINE_FONT;
        if (!line) {
            ++i;
            continue;
        }
        gm_point x = gm_node_point(nodes[i + 1]), y = gm_node_point(nodes[i + 2]);
        bool turned = false;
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
    if (!model || gm_edgepic_get_bounding_box(model, &lo, &hi) != 0)
        return;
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
    qd_zoom_all(qd);
}
