// The square rule of rectangle askings.
#include "drawing/pointask/qd_square.h"

#include <algorithm>
#include <cmath>

namespace {

// The signed length of (point - base) along the unit vector u.
double along(const gm_point& base, const gm_point& point, const gm_point& u)
{
    const gm_point d{point.x - base.x, point.y - base.y, point.z - base.z};
    return gm_vector_dotproduct(&d, &u);
}

} // namespace

int qd_square_constraint(const gm_point* base, const gm_point* dir1, const gm_point* dir2, gm_point* point)
{
    gm_point u1{}, u2{};
    if (gm_vector_normalcopy(&u1, dir1) != 0 || gm_vector_normalcopy(&u2, dir2) != 0)
        return -1;
    // The projection on each edge line lies at the signed length along its unit direction; the unit
    // vector from the base towards it is that direction turned by the sign.
    const double a = along(*base, *point, u1), b = along(*base, *point, u2);
    const double length = std::max(std::fabs(a), std::fabs(b));
    const double s1 = a < 0 ? -length : length, s2 = b < 0 ? -length : length;
    *point = {base->x + s1 * u1.x + s2 * u2.x, base->y + s1 * u1.y + s2 * u2.y, base->z + s1 * u1.z + s2 * u2.z};
    return 0;
}
