// The area and picture of the region two polygons have in common, formed triangle by triangle.
#include "geometry/polygon/gm_poly_xy.h"
#include "geometry/polygon/gm_polymodel_xy.h"

namespace {

// A node model released when it goes out of scope.
struct ScopedModel {
    gm_model m;
    ScopedModel() { gm_model_init(&m); }
    ~ScopedModel() { gm_model_release(&m); }
    ScopedModel(const ScopedModel&) = delete;
    ScopedModel& operator=(const ScopedModel&) = delete;
};

} // namespace

// Triangulates both polygons at height 0 into scratch models, then intersects the triangles into
// m. The result is 0 or the code of the first step that failed; b is not tried once a has failed.
int gm_poly_union_triangles_xy(const gm_point* a, int na, const gm_point* b, int nb, gm_model* m, uint16_t pen,
                               double* area)
{
    *area = 0;
    // Emptied before the triangulations, so an early return does not leave an earlier picture
    // beside area 0.
    gm_model_reset(m);
    ScopedModel ta, tb;
    int r = gm_pface_triangles_xy(&ta.m, a, na, pen, 0.0);
    if (r == 0) {
        r = gm_pface_triangles_xy(&tb.m, b, nb, pen, 0.0);
    }
    if (r != 0) {
        return r;
    }
    return gm_triangles_union_xy(&ta.m, &tb.m, m, 0, pen, area);
}

double gm_poly_unionarea_xy(const gm_point* a, int na, const gm_point* b, int nb)
{
    ScopedModel pic;
    double area = 0;
    int r = gm_poly_union_triangles_xy(a, na, b, nb, &pic.m, 1, &area);
    // A nonzero code takes the place of the area, so code -2 comes back as -2.0.
    return r == 0 ? area : static_cast<double>(r);
}

int gm_poly_unionpic_xy(const gm_point* a, int na, const gm_point* b, int nb, gm_model* m, int pen)
{
    double area = 0;
    // The pen keeps its low 16 bits: 65537 becomes 1.
    return gm_poly_union_triangles_xy(a, na, b, nb, m, static_cast<uint16_t>(pen), &area);
}

int gm_poly_check_area_xy(const gm_point* poly, int n)
{
    if (n < 3) {
        return -1;
    }
    // The triangles are discarded; only the result code matters.
    ScopedModel tmp;
    return gm_pface_triangles_xy(&tmp.m, poly, n, 1, 0.0);
}
