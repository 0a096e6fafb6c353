// Infinite lines, line segments and planes as value classes: two point-sized triples each.
#pragma once

#include "geometry/kernel/gm_point_vector.h"

class CGmBox;

// A line through a point along a unit direction; every setter stores the unit copy of the direction.
class KESTRUM_API CGmLine {
public:
    // Through the origin along X.
    CGmLine();
    // Through a towards b; along X when the points coincide.
    CGmLine(const CGmPoint& a, const CGmPoint& b);
    CGmLine(const CGmPoint& p, const CGmVector& v);
    CGmLine(const CGmLine& o) = default;
    CGmLine& operator=(const CGmLine& o) = default;

    void set(const CGmPoint& p, const CGmVector& v);
    void get(CGmPoint& p, CGmVector& v) const;
    CGmPoint point() const { return m_point; }
    CGmVector direction() const { return m_direction; }

    double distanceTo(const CGmPoint& q) const;
    double distanceTo(const CGmLine& o) const;
    double distanceTo(const CGmLineSegment& s) const;
    double distanceToXy(const CGmPoint& q) const;
    // The point of this line nearest to q, to line o, or to segment s.
    bool getNearestPointTo(const CGmPoint& q, CGmPoint& out) const;
    bool getNearestPointTo(const CGmLine& o, CGmPoint& out) const;
    bool getNearestPointTo(const CGmLineSegment& s, CGmPoint& out) const;
    // false (within 0.1 degree of parallel) with out = the line's point.
    bool getIntersectionPoint(const CGmPlane& pl, CGmPoint& out) const;
    // As CGmBox::getIntersectionPoint.
    bool getIntersectionPoint(const CGmBox& b, CGmPoint& out, int& code) const;
    bool getIntersectionPointXy(const CGmLine& o, CGmPoint& out) const;
    // The point of this line at distance d from line o, on the side of this line's point.
    bool getPointAtDistFrom(double d, const CGmLine& o, CGmPoint& out) const;
    // The distance from the line's point to q, negative when q lies behind the point (more than a
    // right angle from the direction). Not the projection: a point off the line gives its full distance.
    double pointCoordinate(const CGmPoint& q) const;

    void transFrom(const CGmCoordSystem& cs);
    void transTo(const CGmCoordSystem& cs);

private:
    CGmPoint m_point;
    CGmVector m_direction;
};

// A segment from a start to an end point.
class KESTRUM_API CGmLineSegment {
public:
    // From the origin to (1, 0, 0).
    CGmLineSegment();
    CGmLineSegment(const CGmPoint& a, const CGmPoint& b) : m_start(a), m_end(b) {}
    CGmLineSegment(const CGmLineSegment& o) = default;
    CGmLineSegment& operator=(const CGmLineSegment& o) = default;

    void set(const CGmPoint& a, const CGmPoint& b);
    void get(CGmPoint& a, CGmPoint& b) const;
    CGmPoint start() const { return m_start; }
    CGmPoint end() const { return m_end; }

    double distanceTo(const CGmPoint& q) const;
    double distanceTo(const CGmLineSegment& o) const;
    double distanceTo(const CGmLine& l) const;
    double distanceToXy(const CGmPoint& q) const;
    // Always true.
    bool getNearestPointTo(const CGmPoint& q, CGmPoint& out) const;
    bool getNearestPointTo(const CGmLineSegment& o, CGmPoint& out) const;
    bool getNearestPointTo(const CGmLine& l, CGmPoint& out) const;
    // true only when the segments cross in plan.
    bool getIntersectionPointXy(const CGmLineSegment& o, CGmPoint& out) const;
    // Without a tolerance the module's angle tolerance (radians) is used.
    bool isHorizontal() const;
    bool isHorizontal(double tolerance) const;
    bool isVertical() const;
    bool isVertical(double tolerance) const;

    void transFrom(const CGmCoordSystem& cs);
    void transTo(const CGmCoordSystem& cs);

private:
    CGmPoint m_start;
    CGmPoint m_end;
};

// A plane through a point with a unit normal; every setter stores the unit copy of the normal.
class KESTRUM_API CGmPlane {
public:
    // The XY plane.
    CGmPlane();
    CGmPlane(const CGmPoint& p, const CGmVector& n);
    CGmPlane(const CGmPlane& o) = default;
    CGmPlane& operator=(const CGmPlane& o) = default;

    void set(const CGmPoint& p, const CGmVector& n);
    void get(CGmPoint& p, CGmVector& n) const;
    CGmPoint point() const { return m_point; }
    CGmVector normal() const { return m_normal; }

    // Absolute, and signed (positive on the side the normal points to).
    double distanceTo(const CGmPoint& q) const;
    double signedDistanceTo(const CGmPoint& q) const;
    bool getIntersectionPoint(const CGmLine& l, CGmPoint& out) const;
    // The projection of q on the plane.
    bool getNearestPointTo(const CGmPoint& q, CGmPoint& out) const;

    void transFrom(const CGmCoordSystem& cs);
    void transTo(const CGmCoordSystem& cs);

private:
    CGmPoint m_point;
    CGmVector m_normal;
};

static_assert(sizeof(CGmLine) == 48 && sizeof(CGmLineSegment) == 48 && sizeof(CGmPlane) == 48,
              "two triples one after the other");
static_assert(std::is_standard_layout<CGmLine>::value && std::is_standard_layout<CGmLineSegment>::value &&
                  std::is_standard_layout<CGmPlane>::value,
              "no hidden fields");
