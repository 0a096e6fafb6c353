// Point lists of arcs and rings for the primitive handlers.
#include "geometry/primitives/gm_prim_common.h"

#include "geometry/polygon/gm_poly.h"

namespace gmprim {

std::vector<gm_point> arcPoints(const gm_point& centre, const gm_point& normal, const gm_point& start,
                                const gm_point& end, double step)
{
    // gm_poly_arc takes a step of 0.1 degree or less (or not a number) as 22.5 degrees.
    constexpr double kSmallestStep = 0.0017453292519943296;
    const double used = std::isfinite(step) && step > kSmallestStep ? step : GM_2PI / 16;
    std::vector<gm_point> points(static_cast<size_t>(std::ceil(GM_2PI / used)) + 3);
    const int n = gm_poly_arc(&centre, &normal, &start, &end, step, points.data());
    points.resize(static_cast<size_t>(n));
    return points;
}

std::vector<gm_point> ringPoints(const gm_point& centre, double radius, const gm_point& normal,
                                 const gm_point* startAxis, int n)
{
    std::vector<gm_point> points(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0) {
        gm_poly_circle(&centre, radius, &normal, startAxis, points.data(), n);
    }
    return points;
}

} // namespace gmprim
