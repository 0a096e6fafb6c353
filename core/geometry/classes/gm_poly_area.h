// The polygon-area classes: CGmPolyArea (a border and its holes) and CGmPolyAreaArray (a list of
// areas), with the area booleans and the triangulation of areas into face models.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/polygon/gm_point_array.h"

class CGmModel;

// An area: one border and its holes, each a polygon closed implicitly. Copies are deep.
class KESTRUM_API CGmPolyArea {
public:
    CGmPolyArea();
    CGmPolyArea(const CGmPolyArea& o);
    ~CGmPolyArea();
    CGmPolyArea& operator=(const CGmPolyArea& o);
    // A deep copy; true.
    bool copyFrom(const CGmPolyArea& o);

    // Replace the border; false when memory runs out.
    bool setBorder(const CGmPointArray& border);
    bool setBorder(const double (*pts)[3], int n);
    // Appends a hole.
    bool addHole(const CGmPointArray& hole);
    bool addHole(const double (*pts)[3], int n);
    const CGmPointArray& border() const { return m_border; }
    const CGmPointArrayArray& holes() const { return m_holes; }
    // The border's area less the holes' in turn; 0.0 as soon as it falls below 0.
    double areaXy() const;
    void reset();

    // Empties m and writes the area as triangles (pen on every edge, height z); false when the
    // border or a hole has fewer than 3 distinct points or a triangulation fails, with the
    // triangles written before it left in m.
    bool createTriangleModel(CGmModel& m, short pen, double z) const;

private:
    CGmPointArray m_border;
    CGmPointArrayArray m_holes;
};
#if !defined(_WIN64)
static_assert(sizeof(CGmPolyArea) == 24, "a border and a hole list");
#endif

// A list of areas; each element is a deep copy owned by the list. The area operations empty the
// list first and fill it with their result; on a failure code the list holds what was appended
// before the failure.
class KESTRUM_API CGmPolyAreaArray {
public:
    // Result of the area operations.
    enum retValue {
        ok = 0,
        // A contour or hole with fewer than three distinct points, or an outline that does not
        // reduce to one simple piece where one is required.
        degenerate = 1,
        // Out of memory, or edges that do not chain into closed contours.
        failed = 2,
    };

    CGmPolyAreaArray();
    CGmPolyAreaArray(const CGmPolyAreaArray& o);
    ~CGmPolyAreaArray();
    // reset, then a copy of each area of o.
    CGmPolyAreaArray& operator=(const CGmPolyAreaArray& o);
    bool copyFrom(const CGmPolyAreaArray& o);

    int length() const { return m_count; }
    // A new element holding a copy of a. false when it cannot be made, or when the table cannot grow
    // (then the list is emptied).
    bool append(const CGmPolyArea& a);
    // A copy of each area of o; true in every case.
    bool append(const CGmPolyAreaArray& o);
    // Appends an area with that border and no holes.
    bool addBorderArea(const CGmPointArray& border);
    bool addBorderArea(const double (*pts)[3], int n);
    bool removeAt(int i);
    // The area, or a shared empty area out of range.
    const CGmPolyArea& operator[](int i) const;
    void reset();
    // The sum of the areas' areaXy.
    double areaXy() const;

    // The simple areas of one outline that may touch itself (degenerate when it crosses itself);
    // the int argument has no effect.
    retValue createFrom(const CGmPointArray& polygon, int);
    // The union of all areas of the list; the int argument has no effect.
    retValue unionOf(const CGmPolyAreaArray& list, int);
    // The union of two areas (the list union of a list holding both).
    retValue unionOf(const CGmPolyArea& a, const CGmPolyArea& b, int flags);
    // Booleans of two outlines; flags 0 or 0x100 (only areas that interact: outlines apart give
    // an empty union or difference).
    retValue unionOf(const CGmPointArray& a, const CGmPointArray& b, int flags);
    retValue intersectionOf(const CGmPointArray& a, const CGmPointArray& b, int flags);
    retValue differenceOf(const CGmPointArray& a, const CGmPointArray& b, int flags);
    // Booleans of two areas with holes (the outline forms when neither has holes).
    retValue intersectionOf(const CGmPolyArea& a, const CGmPolyArea& b, int flags);
    retValue differenceOf(const CGmPolyArea& a, const CGmPolyArea& b, int flags);
    // Booleans of two lists of areas; the int argument has no effect.
    retValue intersectionOf(const CGmPolyAreaArray& a, const CGmPolyAreaArray& b, int);
    retValue differenceOf(const CGmPolyAreaArray& a, const CGmPolyAreaArray& b, int);

    // Empties m and appends each area's triangle model in order; false at the first area that
    // fails, the areas before it staying in m.
    bool createTriangleModel(CGmModel& m, short pen, double z) const;

protected:
    static const CGmPolyArea& emptyDummy();

private:
    bool appendOwned(CGmPolyArea* area);

    int m_count;
    int m_capacity;
    CGmPolyArea** m_items;
};
#if !defined(_WIN64)
static_assert(sizeof(CGmPolyAreaArray) == 12, "count, capacity and the table pointer");
#endif
