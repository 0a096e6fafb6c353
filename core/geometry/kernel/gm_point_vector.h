// The point and vector value classes: three doubles each, laid out as the kernel's gm_point.
#pragma once

#include <cstddef>
#include <type_traits>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_point.h"

class CGmVector;
class CGmLine;
class CGmLineSegment;
class CGmPlane;
class CGmCoordSystem;
class CGmPointArray;

// Three doubles as one array, the form in which the classes hand their coordinates out.
typedef double GmTriple[3];

// A point. It is a gm_point and nothing more (the kernel record is its only base and it adds no
// fields), so &p can be given to every kernel function that takes a gm_point.
class KESTRUM_API CGmPoint : public gm_point {
public:
    CGmPoint() : gm_point{0, 0, 0} {}
    CGmPoint(double x, double y, double z) : gm_point{x, y, z} {}
    CGmPoint(const CGmPoint& o) = default;
    // The first three doubles of p.
    explicit CGmPoint(const double* p) : gm_point{p[0], p[1], p[2]} {}
    explicit CGmPoint(const gm_point& p) : gm_point(p) {}
    CGmPoint& operator=(const CGmPoint& o) = default;
    CGmPoint& operator=(const double* p);

    operator GmTriple&() { return *reinterpret_cast<GmTriple*>(&x); }
    operator const GmTriple&() const { return *reinterpret_cast<const GmTriple*>(&x); }
    // Points are compared by distance and tolerance, never exactly; these would compare addresses.
    bool operator==(const CGmPoint&) const = delete;
    bool operator!=(const CGmPoint&) const = delete;

    void set(double x_, double y_, double z_);
    void reset() { set(0, 0, 0); }

    CGmPoint operator+(const CGmVector& v) const;
    CGmPoint operator-(const CGmVector& v) const;
    CGmVector operator-(const CGmPoint& q) const;
    CGmPoint& operator+=(const CGmVector& v);
    CGmPoint& operator-=(const CGmVector& v);

    // x and y of q, z 0.
    void copyXy(const CGmPoint& q);
    void setMidOf(const CGmPoint& a, const CGmPoint& b);
    // a moved towards b by d (a itself when a and b are one point).
    void setFromTo(const CGmPoint& a, const CGmPoint& b, double d);
    // p moved along v by d; p itself when v is shorter than the point tolerance.
    void move(const CGmPoint& p, const CGmVector& v, double d);
    void move(const CGmVector& v, double d);
    // About the world axes through the origin; the angle in radians.
    void rotateByX(double angle);
    void rotateByY(double angle);
    void rotateByZ(double angle);
    void swapWith(CGmPoint& o);
    // Out of cs into world coordinates, and from world coordinates into cs.
    void transFrom(const CGmCoordSystem& cs);
    void transTo(const CGmCoordSystem& cs);

    double distanceTo(const CGmPoint& q) const;
    double distanceTo(const CGmLine& line) const;
    double distanceTo(const CGmLineSegment& seg) const;
    // The absolute distance.
    double distanceTo(const CGmPlane& plane) const;
    // -1 for an empty array.
    double distanceTo(const CGmPointArray& pa) const;
    double distanceToXy(const CGmPoint& q) const;
    double distanceToXy(const CGmLine& line) const;
    double distanceToXy(const CGmLineSegment& seg) const;
};

// A direction or displacement: the same layout, construction and assignment as CGmPoint.
class KESTRUM_API CGmVector : public gm_point {
public:
    CGmVector() : gm_point{0, 0, 0} {}
    CGmVector(double x, double y, double z) : gm_point{x, y, z} {}
    CGmVector(const CGmVector& o) = default;
    explicit CGmVector(const double* p) : gm_point{p[0], p[1], p[2]} {}
    explicit CGmVector(const gm_point& p) : gm_point(p) {}
    CGmVector& operator=(const CGmVector& o) = default;
    CGmVector& operator=(const double* p);

    operator GmTriple&() { return *reinterpret_cast<GmTriple*>(&x); }
    operator const GmTriple&() const { return *reinterpret_cast<const GmTriple*>(&x); }
    bool operator==(const CGmVector&) const = delete;
    bool operator!=(const CGmVector&) const = delete;

    void set(double x_, double y_, double z_);

    // this = b - a, not normalised.
    void build(const CGmPoint& a, const CGmPoint& b);
    // this = the unit vector from a to b; returns their distance. Points closer than 1e-5 give
    // (1, 0, 0) and 0.
    double buildUnitVector(const CGmPoint& a, const CGmPoint& b);

    CGmVector operator*(double f) const;
    CGmVector operator/(double f) const;
    CGmVector& operator*=(double f);
    CGmVector& operator/=(double f);

    // 0 below 1e-4.
    double length() const;
    // false, and the vector unchanged, for a zero vector.
    bool setLength(double len);
    bool norm();
    CGmVector normCopy() const;
    CGmVector normCopyXy() const;
    void negate();
    CGmVector negaCopy() const;

    double dotProduct(const CGmVector& v) const;
    // this x v.
    CGmVector crossProduct(const CGmVector& v) const;
    CGmVector normCrossProduct(const CGmVector& v) const;
    // The unit direction halfway between this and v.
    CGmVector normDirBetween(const CGmVector& v) const;
    // A unit vector perpendicular to this.
    CGmVector defaultNormal() const;
    // 0..pi radians.
    double angleTo(const CGmVector& v) const;
    // 0..2 pi radians in the plane of the unit axes a and b, from a towards b.
    double angleAtPlane(const CGmVector& a, const CGmVector& b) const;

    // Without a tolerance the module's angle tolerance (radians) is used.
    bool isParallelTo(const CGmVector& v) const;
    bool isParallelTo(const CGmVector& v, double tolerance) const;
    bool isOppositeTo(const CGmVector& v) const;
    bool isOppositeTo(const CGmVector& v, double tolerance) const;
    bool isPerpendicularTo(const CGmVector& v) const;
    bool isPerpendicularTo(const CGmVector& v, double tolerance) const;
    bool isHorizontal() const;
    bool isHorizontal(double tolerance) const;
    bool isVertical() const;
    bool isVertical(double tolerance) const;

    // The direction only (the system's origin is not applied).
    void transFrom(const CGmCoordSystem& cs);
    void transTo(const CGmCoordSystem& cs);
};

static_assert(sizeof(CGmPoint) == 24 && sizeof(CGmVector) == 24, "three doubles");
static_assert(std::is_standard_layout<CGmPoint>::value && std::is_standard_layout<CGmVector>::value,
              "laid out as gm_point");
static_assert(offsetof(CGmPoint, x) == 0 && offsetof(CGmPoint, y) == 8 && offsetof(CGmPoint, z) == 16,
              "x, y, z in order");
