// Lines, rays and planes of point asking.
#include "drawing/pointask/qd_pointask_geometry.h"

#include <cmath>

namespace {

gm_point sub(const gm_point& a, const gm_point& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The parameters s (on the line) and t (on the ray) of the nearest points; false when parallel.
bool nearestParameters(const gm_point& base, const gm_point& u, const gm_point& q, const gm_point& v, double* s,
                       double* t)
{
    const gm_point w = sub(base, q);
    const double a = gm_vector_dotproduct(&u, &u), b = gm_vector_dotproduct(&u, &v), c = gm_vector_dotproduct(&v, &v);
    const double d = gm_vector_dotproduct(&u, &w), e = gm_vector_dotproduct(&v, &w);
    const double det = a * c - b * b;
    if (a <= 0 || std::fabs(det) <= 1e-12 * a * c)
        return false;
    *s = (b * e - c * d) / det;
    *t = (a * e - b * d) / det;
    return true;
}

} // namespace

gm_point qd_line_nearest_to_ray(const gm_point* base, const gm_point* dir, const gm_point* rayPoint,
                                const gm_point* rayDir)
{
    double s = 0, t = 0;
    if (!nearestParameters(*base, *dir, *rayPoint, *rayDir, &s, &t))
        return *base;
    return {base->x + s * dir->x, base->y + s * dir->y, base->z + s * dir->z};
}

double qd_line_ray_distance(const gm_point* base, const gm_point* dir, const gm_point* rayPoint, const gm_point* rayDir)
{
    double s = 0, t = 0;
    gm_point a{}, b = *rayPoint;
    if (nearestParameters(*base, *dir, *rayPoint, *rayDir, &s, &t)) {
        a = {base->x + s * dir->x, base->y + s * dir->y, base->z + s * dir->z};
        b = {rayPoint->x + t * rayDir->x, rayPoint->y + t * rayDir->y, rayPoint->z + t * rayDir->z};
    } else {
        gm_point u{};
        if (gm_vector_normalcopy(&u, dir) != 0)
            a = *base;
        else {
            const gm_point w = sub(*rayPoint, *base);
            const double k = gm_vector_dotproduct(&w, &u);
            a = {base->x + k * u.x, base->y + k * u.y, base->z + k * u.z};
        }
    }
    const gm_point d = sub(a, b);
    return gm_vector_get_len(&d);
}

int qd_point_onto_plane(const gm_point* planePoint, const gm_point* normal, const gm_point* along, gm_point* p)
{
    const double k = gm_vector_dotproduct(normal, along);
    if (std::fabs(k) < 1e-12)
        return -1;
    const gm_point w = sub(*planePoint, *p);
    const double t = gm_vector_dotproduct(normal, &w) / k;
    *p = {p->x + t * along->x, p->y + t * along->y, p->z + t * along->z};
    return 0;
}

void qd_translation_cs(gm_cs* cs, const gm_point* d)
{
    gm_cs_identity(cs);
    const gm_point origin{-d->x, -d->y, -d->z};
    gm_cs_set_origo(cs, &origin);
}
