// Point lists of arcs and rings for the primitive handlers.
#include "geometry/primitives/gm_prim_common.h"

#include "geometry/faces/gm_face_emit.h"
#include "geometry/polygon/gm_poly.h"

namespace gmprim {

std::vector<gm_point> arcPoints(const gm_point& centre, const gm_point& normal, const gm_point& start,
                                const gm_point& end, double step)
{
    // gm_poly_arc takes a step of 0.1 degree or less (or not a number) as 22.5 degrees.
    constexpr double kSmallestStep = 0.0017453292519943296;
    // The buffer is sized for a full turn at the step gm_poly_arc will really take: a step of 0
    // counts as 22.5 degrees and gives 16 + 3 = 19 places, where the raw step would divide by
    // zero.
    const double used = std::isfinite(step) && step > kSmallestStep ? step : GM_2PI / 16;
    std::vector<gm_point> points(static_cast<size_t>(std::ceil(GM_2PI / used)) + 3);
    const int n = gm_poly_arc(&centre, &normal, &start, &end, step, points.data());
    // gm_poly_arc returns the number of points it wrote; the surplus places are cut off.
    points.resize(static_cast<size_t>(n));
    return points;
}

int radialTubeSurface(gm_model* target, const std::vector<gm_point>& row1, const std::vector<gm_point>& row2,
                      const gm_point& centre, const std::vector<gm_point>& ring)
{
    // row1 and row2 must each hold as many points as ring, because the grid is read as 2 rows of
    // n.
    const size_t n = ring.size();
    std::vector<gm_point> normals(2 * n), points(row1);
    points.insert(points.end(), row2.begin(), row2.end());
    for (size_t k = 0; k < n; ++k) {
        gm_unitvector_build(&centre, &ring[k], &normals[k]);
        normals[k + n] = normals[k];
    }
    // One header node, then a normal and a point for each of the 2n grid places.
    gm_model_prealloc(target, static_cast<int>(4 * n + 1));
    return gm_emit_surface_grid(target, GM_SURFACE_CLOSED_GRID, normals.data(), points.data(), 2,
                                static_cast<int>(n)) == -2
               ? -2
               : 0;
}

std::vector<gm_point> ringPoints(const gm_point& centre, double radius, const gm_point& normal,
                                 const gm_point* startAxis, int n)
{
    // A count of zero or less gives an empty list.
    std::vector<gm_point> points(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0) {
        gm_poly_circle(&centre, radius, &normal, startAxis, points.data(), n);
    }
    return points;
}

} // namespace gmprim
