// The node model of an export view, and the writing of one product export file.
#include <windows.h>

#include <cstdio>

#include "dxfexp_export.h"
#include "dxfw_entities.h"
#include "dxfw_writer.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"

namespace dxfexp_view_detail {

// Turns a product model into the entities of one view and writes them into a DXF file. The 3-D
// view goes through the kernel's own DXF model, while the flat views are turned to face up,
// stripped of hidden edges and flattened. The frame before the entities is a function of its own,
// shared with the row export. The writer keeps state between calls, so dxfw_begin must come before
// the frame and dxfw_reset after the file is closed.
constexpr int kDxfModelFlags = 4104;
constexpr int kEdgePictureFlags = 8;
constexpr int kHiddenPen = 99;

} // namespace dxfexp_view_detail

int dxfexp_origin_to_connection_point(gm_model* model, int view)
{
    static const uint16_t kTopPoints[] = {111, 112, 113};
    static const uint16_t kSidePoints[] = {201, 202, 221, 222, 241, 242};
    const bool top = view == 0 || view == 1;
    const uint16_t* points = top ? kTopPoints : kSidePoints;
    const int count = top ? 3 : 6;
    // The list is in order of preference: the first point the model has is moved to the origin and
    // the rest are not looked at.
    for (int k = 0; k < count; ++k) {
        gm_point p;
        if (gm_connection_point_get(model, points[k], &p, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == 0) {
            gm_model_move(model, -p.x, -p.y, -p.z);
            return 1;
        }
    }
    return 0;
}

int dxfexp_view_model(const gm_model* model, gm_model* out, int view)
{
    gm_model_reset(out);
    if (view < 0 || view >= kDxfexpViewCount)
        return -1;
    // The caller's model is const, so the turning is done on a copy that is released on every
    // return.
    dxfexp_model copy;
    int made = gm_model_append_model(&copy.m, model);
    if (made != 0)
        return made;
    if (view == 0)
        return gm_model_create_dxfmodel(&copy.m, out, dxfexp_view_detail::kDxfModelFlags);
    // The top view needs no turning. The table starts at view 2, so view 4, the front, takes entry
    // 2 and turns +X to face up.
    if (view >= 2) {
        // The view's side is turned to face +Z, with the model's height along Y.
        static const gm_point kViewZ[4] = {{0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
        const gm_point origin{0, 0, 0}, yAxis{0, 0, 1};
        gm_cs cs;
        gm_cs_init(&cs, &origin, nullptr, &yAxis, &kViewZ[view - 2]);
        gm_model_trans_to_cs(&copy.m, &cs);
    }
    const gm_point down{0, 0, -1}, up{0, 1, 0};
    gm_eyeinfo eye;
    gm_eyeinfo_init(&eye, &down, &up);
    made = gm_model_create_selfhided_edgepic(&copy.m, &eye, out, dxfexp_view_detail::kEdgePictureFlags,
                                             dxfexp_view_detail::kHiddenPen);
    if (made != 0)
        return made;
    // A picture without edges is not flattened and still counts as made.
    if (out->count > 0)
        gm_edgepic_to_planpic(out);
    return 0;
}

int dxfexp_begin_frame(FILE* f)
{
    const gm_point lo{-5000, -5000, 0}, hi{5000, 5000, 0};
    return dxfw_header_section(f, &lo, &hi, 50) | dxfw_classes_and_tables(f) | dxfw_begin_layer_table(f) |
           dxfw_layer_record(f, "0", "CONTINUOUS", 7, 0) | dxfw_end_layer_table(f) | dxfw_style_table(f) |
           dxfw_block_record_table(f, 0) | dxfw_blocks_section(f) | dxfw_end_section(f) | dxfw_begin_entities(f);
}

int dxfexp_write_product_file(const wchar_t* path, const gm_model* model, int view)
{
    FILE* f = path ? _wfopen(path, L"w+t") : nullptr;
    if (!f)
        return -1;
    dxfw_begin();
    int failed = dxfexp_begin_frame(f);
    dxfexp_model picture;
    // The view is made after the file has been opened, so a failure here leaves a started file to
    // be deleted below.
    const bool pictured = dxfexp_view_model(model, &picture.m, view) == 0;
    if (pictured)
        failed |= dxfw_write_model(f, 0, "0", 1, 256, view == 0 ? 3 : 0, &picture.m) | dxfw_end(f);
    // Closing writes out what is still buffered, so its failure counts as a failed write.
    failed |= std::fclose(f) != 0 ? -1 : 0;
    dxfw_reset();
    if (pictured && !failed)
        return 0;
    // The file is closed by now; Windows would refuse to delete it while it is open here.
    DeleteFileW(path);
    return pictured ? -1 : -2;
}
