// Builders of the flat drawing elements of node models.
#include "geometry/kernel/gm_element.h"

#include <cmath>

#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_vecmath.h"

using namespace gmv;

namespace {

int appendNode(gm_model* m, uint16_t type, uint16_t pen, const gm_point& p)
{
    return gm_model_append_node3(m, type, pen, &p);
}

gm_point unitCopy(const gm_point* v)
{
    gm_point u;
    gm_vector_normalcopy(&u, v);
    return u;
}

} // namespace

int gm_line(gm_model* m, uint16_t pen, const gm_point* p1, const gm_point* p2)
{
    // Written as what must hold, so that points that are not numbers are refused too.
    if (!(dist2(*p1, *p2) >= gm_module_state_ptr()->pointTolSq) || !gmv::finitePoint(*p1) || !gmv::finitePoint(*p2)) {
        return -1;
    }
    const int rc = gmk::reserveRun(m, 2);
    if (rc != 0) {
        return rc;
    }
    appendNode(m, GMNODE_PLINE_STARTPOINT, pen, *p1);
    return appendNode(m, GMNODE_PLINE_ENDPOINT, 0, *p2);
}

int gm_poly(gm_model* m, uint16_t pen, const gm_point* points, int n)
{
    if (n < 1) {
        return 0;
    }
    // Room for the whole run first: a polyline is written whole or not at all.
    const int rc = gmk::reserveRun(m, n);
    if (rc != 0) {
        return rc;
    }
    for (int i = 0; i < n - 1; ++i) {
        appendNode(m, i == 0 ? GMNODE_PLINE_STARTPOINT : GMNODE_PLINE_MIDPOINT, pen, points[i]);
    }
    return appendNode(m, GMNODE_PLINE_ENDPOINT, 0, points[n - 1]);
}

int gm_poly_startpoint(gm_model* m, const gm_point* p, uint16_t pen)
{
    return appendNode(m, GMNODE_PLINE_STARTPOINT, pen, *p);
}

int gm_poly_midpoint(gm_model* m, const gm_point* p, uint16_t pen)
{
    return appendNode(m, GMNODE_PLINE_MIDPOINT, pen, *p);
}

int gm_poly_endpoint(gm_model* m, const gm_point* p)
{
    return appendNode(m, GMNODE_PLINE_ENDPOINT, 0, *p);
}

int gm_poly_endpoint_flags(gm_model* m, const gm_point* p, uint16_t flags)
{
    return appendNode(m, GMNODE_PLINE_ENDPOINT, flags, *p);
}

int gm_rect(gm_model* m, uint16_t pen, const gm_point* p1, const gm_point* p2, const gm_point* p3,
            const gm_point* p4)
{
    const gm_point corners[5] = {*p1, *p2, *p3, *p4, *p1};
    return gm_poly(m, pen, corners, 5);
}

int gm_ellipse_ex(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* normal,
                  const gm_point* majorAxis, double start, double end, double ratio, uint16_t flags)
{
    const gm_module_state* s = gm_module_state_ptr();
    const gm_point axis = *majorAxis;
    // Written as what must hold, so that an axis or an angle that is not a number is refused too;
    // an angle without end gives no arc either.
    if (!std::isfinite(start) || !std::isfinite(end) || !(std::fabs(start - end) > s->angleTol) ||
        !(std::sqrt(dot(axis, axis)) > s->pointTol) || !gmv::finitePoint(axis) || !gmv::finitePoint(*centre) ||
        !gmv::finitePoint(*normal) || !std::isfinite(ratio)) {
        return -1;
    }
    const int rc = gmk::reserveRun(m, 4);
    if (rc != 0) {
        return rc;
    }
    appendNode(m, GMNODE_ARC_CENTER, pen, *centre);
    appendNode(m, GMNODE_ARC_NORMAL, flags, unitCopy(normal));
    appendNode(m, GMNODE_ARC_BASEAXIS, 0, axis);
    return appendNode(m, GMNODE_ARC_PARAMS, 0, {start, end, ratio});
}

int gm_ellipse(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* normal, const gm_point* majorAxis,
               double start, double end, double ratio)
{
    return gm_ellipse_ex(m, pen, centre, normal, majorAxis, start, end, ratio, 0);
}

int gm_arc_ex(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* normal, const gm_point* startPoint,
              const gm_point* endPoint, uint16_t flags)
{
    const gm_point c = *centre, n = *normal;
    const gm_point a = sub(*startPoint, c);
    if (dot(a, a) <= gm_module_state_ptr()->pointTolSq) {
        return -1;
    }
    const gm_point b = cross(n, a), e = sub(*endPoint, c);
    double s = gm_vector_angle(&e, &a);
    // Past half a turn when e points away from b. Decided by the sign rather than by comparing
    // an angle with a rounded pi/2, so that an end on the start ray is a zero sweep (refused).
    double sweep = dot(e, b) < 0 ? GM_2PI - s : s;
    return gm_ellipse_ex(m, pen, &c, &n, &a, 0.0, sweep, 1.0, flags);
}

int gm_arc(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* normal, const gm_point* startPoint,
           const gm_point* endPoint)
{
    return gm_arc_ex(m, pen, centre, normal, startPoint, endPoint, 0);
}

int gm_arc_3p(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* startPoint,
              const gm_point* throughPoint, const gm_point* endPoint)
{
    gm_point c, n;
    // Either may be null, but one of them must give the arc.
    if ((!centre && !throughPoint) || gm_arc_center_normal(centre, startPoint, throughPoint, endPoint, &c, &n) != 0) {
        return -1;
    }
    return gm_arc_ex(m, pen, &c, &n, startPoint, endPoint, 0);
}

int gm_circle(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* normal, double radius)
{
    // A radius that is not a number too; a circle needs a finite place, size and plane.
    if (!(radius > gm_module_state_ptr()->pointTol) || !std::isfinite(radius) || !gmv::finitePoint(*centre) ||
        !gmv::finitePoint(*normal)) {
        return -1;
    }
    const int rc = gmk::reserveRun(m, 3);
    if (rc != 0) {
        return rc;
    }
    appendNode(m, GMNODE_CIRCLE_CENTER, pen, *centre);
    appendNode(m, GMNODE_CIRCLE_NORMAL, 0, unitCopy(normal));
    return appendNode(m, GMNODE_CIRCLE_RADIUS, 0, {radius, 0, 0});
}
