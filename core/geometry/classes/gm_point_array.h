// The point-array class CGmPointArray and its list CGmPointArrayArray: storage, element operations,
// widened outlines, common regions and measures.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/gm_cs.h"
#include "geometry/gm_point.h"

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
    bool append(const gm_point& p);
    // When the points do not fit, capacity becomes count + n + 100.
    bool append(const CGmPointArray& o);
    bool append(const double (*pts)[3], int n);
    // i < 0: false; i >= count appends; else the later points move up.
    bool insertAt(int i, const gm_point& p);
    bool removeAt(int i);
    bool getAt(int i, gm_point& p) const;
    bool setAt(int i, const gm_point& p);
    // The point, or (0, 0, 0) out of range.
    gm_point operator[](int i) const;
    gm_point pointAt(int i) const;
    // Room for n more points: capacity becomes count + n + 100 when they do not fit.
    bool preAlloc(int n);
    void swapOrder();
    // Every point moves by d along the unit vector of v.
    void move(const gm_point& v, double d);
    void transFrom(const gm_cs& cs);
    void transTo(const gm_cs& cs);
    // Frees the points; count and capacity 0.
    void reset();

    // Replaces the points by the closed outline of src widened to width; false, with the points
    // unchanged, when src has fewer than 2 points.
    bool buildEdgesXy(const CGmPointArray& src, double width);
    // Replaces the points by the outline of the region both polygons cover, with z 0; false when
    // either is empty or they have no common region.
    bool buildUnionXy(const CGmPointArray& a, const CGmPointArray& b);

    // Measures; an empty array gives 0.0, false or -1.
    double areaXy() const;
    double distance() const;
    // 1 clockwise, -1 counter-clockwise or degenerate (by the signed area in XY); -1 below 3 points.
    int polygonOrientation() const;
    bool isOverlapping(const CGmPointArray& o) const;

private:
    bool growTo(int capacity);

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
