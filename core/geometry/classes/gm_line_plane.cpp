// Lines, segments and planes: forwards to the kernel's distance and intersection functions.
#include "geometry/classes/gm_line_plane.h"

#include "geometry/classes/gm_box.h"
#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_namespace.h"
#include "geometry/kernel/gm_kernel.h"

namespace {

// A point with its unit direction (a line) or unit normal (a plane) carried out of or into cs;
// the direction is made a unit vector again, as a scaling system lengthens it.
void transPointAndUnit(CGmPoint& p, CGmVector& u, const CGmCoordSystem& cs, bool fromSystem)
{
    // The flag chooses the direction for both parts together, so point and unit vector stay in the
    // same system.
    if (fromSystem) {
        p.transFrom(cs);
        u.transFrom(cs);
    } else {
        p.transTo(cs);
        u.transTo(cs);
    }
    u.norm();
}

} // namespace

// CGmLine

CGmLine::CGmLine() : m_point(), m_direction(1, 0, 0) {}

CGmLine::CGmLine(const CGmPoint& a, const CGmPoint& b) : m_point(a)
{
    // The length that buildUnitVector returns is not needed here, as only the direction is stored.
    m_direction.buildUnitVector(a, b);
}

CGmLine::CGmLine(const CGmPoint& p, const CGmVector& v) : m_point(p), m_direction(v.normCopy()) {}

void CGmLine::set(const CGmPoint& p, const CGmVector& v)
{
    m_point = p;
    // normCopy leaves the caller's vector unchanged. The kernel calls below receive m_direction
    // directly, so it has to be kept as a unit vector.
    m_direction = v.normCopy();
}

void CGmLine::get(CGmPoint& p, CGmVector& v) const
{
    p = m_point;
    v = m_direction;
}

double CGmLine::distanceTo(const CGmPoint& q) const
{
    return gm_distance_p_line(&q, &m_point, &m_direction);
}

double CGmLine::distanceTo(const CGmLine& o) const
{
    // Works in two steps: q is the point of this line nearest to o, and its distance to o is the
    // result. For the X axis and a line along Y through (0, 0, 5), q is (0, 0, 0) and the distance
    // 5.
    CGmPoint q;
    gm_line_p_nearest_to_line(&m_point, &m_direction, &o.m_point, &o.m_direction, &q);
    return gm_distance_p_line(&q, &o.m_point, &o.m_direction);
}

double CGmLine::distanceTo(const CGmLineSegment& s) const
{
    // start() and end() return copies, so they are held in locals whose addresses the kernel can
    // take. CGmLineSegment::distanceTo for a line also ends up here.
    const CGmPoint a = s.start(), b = s.end();
    return gm_distance_lineseg_line(&a, &b, &m_point, &m_direction);
}

double CGmLine::distanceToXy(const CGmPoint& q) const
{
    return gm_distance_p_line_xy(&q, &m_point, &m_direction);
}

bool CGmLine::getNearestPointTo(const CGmPoint& q, CGmPoint& out) const
{
    // This kernel call reports success as 0. Some others in these classes are tested with >= 0, so
    // keep the test that belongs to each call.
    return gm_line_p_nearest_to_p(&m_point, &m_direction, &q, &out) == 0;
}

bool CGmLine::getNearestPointTo(const CGmLine& o, CGmPoint& out) const
{
    // The order of the pairs matters: the line given first is the one on which out lies, so
    // swapping them would give the point on o.
    return gm_line_p_nearest_to_line(&m_point, &m_direction, &o.m_point, &o.m_direction, &out) == 0;
}

bool CGmLine::getNearestPointTo(const CGmLineSegment& s, CGmPoint& out) const
{
    // The point of the segment nearest to this line, then its foot on this line.
    const CGmPoint a = s.start(), b = s.end();
    // For the X axis and the segment (3, 2, 0) to (3, 8, 0), q is (3, 2, 0) and its foot, the
    // result, is (3, 0, 0). The returned bool comes from the second step.
    CGmPoint q;
    gm_lineseg_p_nearest_to_line(&a, &b, &m_point, &m_direction, &q);
    return getNearestPointTo(q, out);
}

bool CGmLine::getIntersectionPoint(const CGmPlane& pl, CGmPoint& out) const
{
    // The plane does the calculation, so both ways of asking give the same point and the same
    // answer.
    return pl.getIntersectionPoint(*this, out);
}

bool CGmLine::getIntersectionPoint(const CGmBox& b, CGmPoint& out, int& code) const
{
    return b.getIntersectionPoint(*this, out, code);
}

bool CGmLine::getIntersectionPointXy(const CGmLine& o, CGmPoint& out) const
{
    return gm_line_intersection_xy(&m_point, &m_direction, &o.m_point, &o.m_direction, &out) == 0;
}

bool CGmLine::getPointAtDistFrom(double d, const CGmLine& o, CGmPoint& out) const
{
    // A negative code means failure; positive codes count as success along with 0.
    return gm_line_p_at_dist_from_line(&m_point, &m_direction, &o.m_point, &o.m_direction, d, &out) >= 0;
}

double CGmLine::pointCoordinate(const CGmPoint& q) const
{
    CGmVector u;
    const double d = u.buildUnitVector(m_point, q);
    // A point this close to the line's own point has no usable direction, so the angle test is
    // skipped and the coordinate is 0.
    if (d < 1e-9) {
        return 0.0;
    }
    // For the X axis, q = (3, 4, 0) gives d = 5 at about 53 degrees and so 5, while (-3, 4, 0)
    // gives about 127 degrees and so -5. Exactly a right angle counts as positive.
    return gm_unitvector_angle(&m_direction, &u) > GM_PI_2 ? -d : d;
}

void CGmLine::transFrom(const CGmCoordSystem& cs)
{
    transPointAndUnit(m_point, m_direction, cs, true);
}

void CGmLine::transTo(const CGmCoordSystem& cs)
{
    transPointAndUnit(m_point, m_direction, cs, false);
}

// CGmLineSegment

CGmLineSegment::CGmLineSegment() : m_start(), m_end(1, 0, 0) {}

// The points are stored as they come; equal ones are accepted and make a segment of zero length.
void CGmLineSegment::set(const CGmPoint& a, const CGmPoint& b)
{
    m_start = a;
    m_end = b;
}

void CGmLineSegment::get(CGmPoint& a, CGmPoint& b) const
{
    a = m_start;
    b = m_end;
}

double CGmLineSegment::distanceTo(const CGmPoint& q) const
{
    return gm_distance_p_lineseg(&q, &m_start, &m_end);
}

double CGmLineSegment::distanceTo(const CGmLineSegment& o) const
{
    return gm_distance_lineseg_lineseg(&m_start, &m_end, &o.m_start, &o.m_end);
}

double CGmLineSegment::distanceTo(const CGmLine& l) const
{
    // Forwards to the line's overload, so the distance is the same whichever object is asked.
    return l.distanceTo(*this);
}

double CGmLineSegment::distanceToXy(const CGmPoint& q) const
{
    return gm_distance_p_lineseg_xy(&q, &m_start, &m_end);
}

bool CGmLineSegment::getNearestPointTo(const CGmPoint& q, CGmPoint& out) const
{
    // The kernel's answer is not looked at here, unlike in the two overloads below.
    gm_lineseg_p_nearest_to_p(&m_start, &m_end, &q, &out);
    return true;
}

bool CGmLineSegment::getNearestPointTo(const CGmLineSegment& o, CGmPoint& out) const
{
    // out lies on this segment, not on o, because this segment's ends are passed first.
    return gm_lineseg_p_nearest_to_lineseg(&m_start, &m_end, &o.m_start, &o.m_end, &out) >= 0;
}

bool CGmLineSegment::getNearestPointTo(const CGmLine& l, CGmPoint& out) const
{
    // The line's parts are copied to locals for their addresses. Here out lies on the segment,
    // whereas CGmLine::getNearestPointTo for a segment gives the point on the line.
    const CGmPoint p = l.point();
    const CGmVector u = l.direction();
    return gm_lineseg_p_nearest_to_line(&m_start, &m_end, &p, &u, &out) >= 0;
}

bool CGmLineSegment::getIntersectionPointXy(const CGmLineSegment& o, CGmPoint& out) const
{
    // Here 0 alone counts as a crossing, so a positive code gives false, unlike the >= 0 tests
    // above.
    return gm_lineseg_intersection_xy(&m_start, &m_end, &o.m_start, &o.m_end, &out) == 0;
}

bool CGmLineSegment::isHorizontal() const
{
    // The tolerance is fetched on each call, so a change to the module's setting applies to
    // existing segments as well.
    return isHorizontal(Gm::equFiiTole());
}

bool CGmLineSegment::isHorizontal(double tolerance) const
{
    // This kernel answer is a yes or no flag where nonzero means true, the opposite of the calls
    // that report success as 0.
    return gm_lineseg_is_horizontal(&m_start, &m_end, tolerance) != 0;
}

bool CGmLineSegment::isVertical() const
{
    return isVertical(Gm::equFiiTole());
}

bool CGmLineSegment::isVertical(double tolerance) const
{
    return gm_lineseg_is_vertical(&m_start, &m_end, tolerance) != 0;
}

void CGmLineSegment::transFrom(const CGmCoordSystem& cs)
{
    // The ends are carried separately and nothing is normalised, so a scaling system changes the
    // segment's length.
    m_start.transFrom(cs);
    m_end.transFrom(cs);
}

void CGmLineSegment::transTo(const CGmCoordSystem& cs)
{
    m_start.transTo(cs);
    m_end.transTo(cs);
}

// CGmPlane

CGmPlane::CGmPlane() : m_point(), m_normal(0, 0, 1) {}

CGmPlane::CGmPlane(const CGmPoint& p, const CGmVector& n) : m_point(p), m_normal(n.normCopy()) {}

void CGmPlane::set(const CGmPoint& p, const CGmVector& n)
{
    m_point = p;
    // As with a line's direction, the unit copy is what the distance and intersection calls below
    // are given.
    m_normal = n.normCopy();
}

void CGmPlane::get(CGmPoint& p, CGmVector& n) const
{
    p = m_point;
    n = m_normal;
}

double CGmPlane::distanceTo(const CGmPoint& q) const
{
    return gm_distance_p_plane(&q, &m_point, &m_normal);
}

double CGmPlane::signedDistanceTo(const CGmPoint& q) const
{
    return gm_signed_distance_p_plane(&q, &m_point, &m_normal);
}

bool CGmPlane::getIntersectionPoint(const CGmLine& l, CGmPoint& out) const
{
    const CGmPoint p = l.point();
    const CGmVector u = l.direction();
    // CGmLine::getIntersectionPoint for a plane arrives here. A nonzero code becomes false, which
    // covers a line nearly parallel to the plane.
    return gm_line_plane_intersection(&p, &u, &m_point, &m_normal, &out) == 0;
}

bool CGmPlane::getNearestPointTo(const CGmPoint& q, CGmPoint& out) const
{
    // The projection is found as an intersection: a line through q along the normal meets the
    // plane at the foot. For the plane through (0, 0, 2) with normal (0, 0, 1), q = (5, 6, 9)
    // gives (5, 6, 2). Such a line runs square to the plane, so the parallel case does not arise.
    return gm_line_plane_intersection(&q, &m_normal, &m_point, &m_normal, &out) == 0;
}

void CGmPlane::transFrom(const CGmCoordSystem& cs)
{
    // The normal takes the same path as a line's direction, so it has unit length again after a
    // scaling system.
    transPointAndUnit(m_point, m_normal, cs, true);
}

void CGmPlane::transTo(const CGmCoordSystem& cs)
{
    transPointAndUnit(m_point, m_normal, cs, false);
}
