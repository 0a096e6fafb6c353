// Filling a closed outline with polyfaces in its own plane, through the fan split of the polygon-area engine.
#include "geometry/faces/gm_pline_fill.h"

#include <cmath>
#include <vector>

#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_area.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/polygon/gm_point_array.h"

namespace {

constexpr uint16_t kDividingEdge = 99;
// An outline whose plane normal is this close to Z and whose first point lies at z 0 is split as it is.
constexpr double kFlat = 0.999;

} // namespace

int gm_pline_fill_faces(const CGmPointArray& points, gm_model* target, uint16_t pen)
{
    return gmk::guardMemory([&] {
        const double tol = gm_equpoint_tolerance();
        std::vector<gm_point> p;
        for (int i = 0; i < points.length(); ++i) {
            p.push_back(points[i]);
        }
        if (p.size() >= 2 && gmv::dist2(p.front(), p.back()) < tol * tol) {
            p.pop_back();
        }
        if (p.size() < 3) {
            return -1;
        }
        if (p.size() == 3) {
            return gm_pface_3(target, &p[0], pen, &p[1], pen, &p[2], pen);
        }
        CGmPointArray outline(reinterpret_cast<const double(*)[3]>(p.data()), static_cast<int>(p.size()));
        CGmVector normal;
        outline.getPlaneNormal(normal);
        const bool inPlan = std::fabs(normal.z) >= kFlat && std::fabs(p[0].z) <= tol;
        gm_cs cs;
        if (!inPlan) {
            gm_point x;
            gm_vector_default_normal(&normal, &x);
            gm_cs_init(&cs, &p[0], &x, nullptr, &normal);
            gm_poly_trans_to_cs(p.data(), static_cast<int>(p.size()), &cs);
            outline = CGmPointArray(reinterpret_cast<const double(*)[3]>(p.data()), static_cast<int>(p.size()));
        }
        gmk::ScopedModel pieces;
        if (gm_area_convex_pfaces_xy(&pieces.m, outline.arrayPtr(), outline.length(), static_cast<short>(pen),
                                     kDividingEdge, false, inPlan ? p[0].z : 0) != GM_AREA_DONE) {
            return -1;
        }
        if (!inPlan) {
            gm_model_trans_from_cs(&pieces.m, &cs);
        }
        return gm_model_append_model(target, &pieces.m);
    });
}
