// The point-array class CGmPointArray and its list CGmPointArrayArray: storage, element operations,
// curves, offsets, widened outlines, common regions and measures.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_point_vector.h"
#include "geometry/kernel/gm_point.h"

class CGmLineSegment;
class CGmModel;

// A growable list of points in kernel memory. Out of memory leaves it empty and returns false;
// reads out of range give the zero point or false.
class KESTRUM_API CGmPointArray {
public:
    CGmPointArray();
    CGmPointArray(const CGmPointArray& o);
    CGmPointArray(const double (*pts)[3], int n);
    ~CGmPointArray();
    CGmPointArray& operator=(const CGmPointArray& o);

    int length() const { return m_count; }
    // The storage as arrays of three doubles, for the kernel's point-array functions; null when
    // the array holds no memory. Valid until the array next grows or is reset.
    double (*arrayPtr())[3];
    const double (*arrayPtr() const)[3];

    // A full array grows to count + 101 points.
    bool append(const CGmPoint& p);
    // When the points do not fit, capacity becomes count + n + 100.
    bool append(const CGmPointArray& o);
    bool append(const double (*pts)[3], int n);
    // i < 0: false; i >= count appends; else the later points move up.
    bool insertAt(int i, const CGmPoint& p);
    bool removeAt(int i);
    // false out of range, p unchanged.
    bool getAt(int i, CGmPoint& p) const;
    bool setAt(int i, const CGmPoint& p);
    // The point, or (0, 0, 0) out of range.
    CGmPoint operator[](int i) const;
    CGmPoint pointAt(int i) const;
    // Room for n more points: capacity becomes count + n + 100 when they do not fit.
    bool preAlloc(int n);
    void swapOrder();
    // Every point moves by d along the unit vector of v.
    void move(const CGmVector& v, double d);
    void transFrom(const CGmCoordSystem& cs);
    void transTo(const CGmCoordSystem& cs);
    // Frees the points; count and capacity 0.
    void reset();

    // Builders: each replaces the points, and returns false when it gives no usable result.
    // Steps are angles in radians greater than 0 and point counts at least 1 (2 for an arc):
    // other values are refused with false and the points unchanged.

    // The arc from start to end counter-clockwise about normal; true when it has 2 or more points.
    bool buildArc(const CGmPoint& centre, const CGmVector& normal, const CGmPoint& start, const CGmPoint& end,
                  double step);
    // The arc from p1 through p2 to p3.
    bool buildArc3p(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, double step);
    // Exactly n points of the arc, the first start and the last end.
    bool buildArcNp(const CGmPoint& centre, const CGmVector& normal, const CGmPoint& start, const CGmPoint& end,
                    int n);
    // n points of the circle counter-clockwise about normal, from startAxis (or the kernel's
    // default direction when none is given).
    bool buildCircle(const CGmPoint& centre, double radius, const CGmVector& normal, const CGmVector& startAxis,
                     int n);
    bool buildCircle(const CGmPoint& centre, double radius, const CGmVector& normal, int n);
    // n points of the circle in the XY plane, z 0.
    bool buildCircleXy(const CGmPoint& centre, double radius, int n);
    // The elliptic arc between the parameter angles start and end; majorAxis's length is the major
    // radius and ratio the minor radius over the major.
    bool buildEllipseArc(const CGmPoint& centre, const CGmVector& normal, const CGmVector& majorAxis, double start,
                         double end, double ratio, double step);
    bool buildEllipseArcNp(const CGmPoint& centre, const CGmVector& normal, const CGmVector& majorAxis,
                           double start, double end, double ratio, int n);
    // src offset by d in the plane of normal a towards the side b; false below 2 points.
    bool buildOffset(const CGmPointArray& src, const CGmVector& a, const CGmVector& b, double d);
    // Replaces the points by the closed outline of src widened to width; false, with the points
    // unchanged, when src has fewer than 2 points.
    bool buildEdgesXy(const CGmPointArray& src, double width);
    // Replaces the points by the outline of the region both polygons cover, with z 0; false when
    // either is empty or they have no common region.
    bool buildUnionXy(const CGmPointArray& a, const CGmPointArray& b);
    // Empties m and writes the polygon as faces that are fans from their first corner, at height z:
    // its edges with pen1, the edges between faces with pen2 (once) or 99; with fanSplit no face has
    // more than four corners. A triangle (also given closed) is one face at the points' own heights.
    // false below 3 points or when the polygon cannot be split.
    bool buildConvexPolygonModelXy(CGmModel& m, short pen1, short pen2, bool fanSplit, double z) const;

    // Measures; an empty array gives 0.0, false or -1.
    double areaXy() const;
    double distance() const;
    // 1 clockwise, -1 counter-clockwise or degenerate (by the signed area in XY); -1 below 3 points.
    int polygonOrientation() const;
    bool isOverlapping(const CGmPointArray& o) const;
    // Distance of p from the open polyline; -1.0 when empty.
    double distanceTo(const CGmPoint& p) const;
    // false with zero corners when empty.
    bool getBoundingBox(CGmPoint& min, CGmPoint& max) const;
    // The point of the polyline nearest to p (and the unit direction of its segment); false with
    // out (0, 0, 0) and dir (1, 0, 0) when empty.
    bool getNearestPointTo(const CGmPoint& p, CGmPoint& out) const;
    bool getNearestPointToAndDir(const CGmPoint& p, CGmPoint& out, CGmVector& dir) const;
    // The point (and unit direction) at length d along the polyline; false beyond its end or when
    // it has fewer than 2 points.
    bool getPointAtDistance(CGmPoint& out, double d) const;
    bool getPointAndDirAtDistance(CGmPoint& out, CGmVector& dir, double d) const;
    // 0 outside (or empty), 1 on the border, 2 inside.
    int pointInsideXy(const CGmPoint& p) const;
    // true when some part of s lies inside the polygon, with the length of those parts in v.
    bool lineSegInsideXy(const CGmLineSegment& s, double& v) const;
    // true when the polygon can be cut into triangles; err is the triangulation's result (-1 when
    // empty or below 3 points, -2 crossing, -3 turning back, -9 no ear).
    bool isAreaSensibleXy(int& err) const;
    // The area this polygon and o have in common, through their triangulations: true when it
    // exceeds 1e-7. A failed triangulation gives area 0, its code in err and false; either array
    // empty gives area 0, err -1 and false.
    bool getUnionAreaXy(const CGmPointArray& o, double& area, int& err) const;
    // The unit normal of a planar polygon, pointing to the side from which it runs counter-clockwise;
    // false with (0, 0, 1) below 3 points or when all points lie on one line.
    bool getPlaneNormal(CGmVector& n) const;

private:
    bool growTo(long long capacity);
    // Empties the array and makes room for n points.
    bool startFill(int n);

    int m_count;
    int m_capacity;
    gm_point* m_points;
};
#if !defined(_WIN64)
static_assert(sizeof(CGmPointArray) == 12, "count, capacity and the point pointer");
#endif

// A list of point arrays; each element is a deep copy owned by the list.
class KESTRUM_API CGmPointArrayArray {
public:
    CGmPointArrayArray();
    CGmPointArrayArray(const CGmPointArrayArray& o);
    ~CGmPointArrayArray();
    CGmPointArrayArray& operator=(const CGmPointArrayArray& o);
    // reset, then append o; returns what append returns.
    bool copyFrom(const CGmPointArrayArray& o);

    int length() const { return m_count; }
    // A new element holding a copy of pa. false when the element cannot be made, or when the table
    // cannot grow (then the list is emptied).
    bool append(const CGmPointArray& pa);
    // A copy of each element of o; true in every case.
    bool append(const CGmPointArrayArray& o);
    bool append(const double (*pts)[3], int n);
    bool removeAt(int i);
    // The element, or a shared empty point array out of range.
    const CGmPointArray& operator[](int i) const;
    void reset();

protected:
    static const CGmPointArray& emptyDummy();

private:
    bool appendOwned(CGmPointArray* element);

    int m_count;
    int m_capacity;
    CGmPointArray** m_items;
};
#if !defined(_WIN64)
static_assert(sizeof(CGmPointArrayArray) == 12, "count, capacity and the table pointer");
#endif
