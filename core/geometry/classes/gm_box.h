// The oriented box as a value class: a centre, two scaled axes and a width.
#pragma once

#include "geometry/kernel/gm_point_vector.h"

// A box about its centre. The length and height axes are stored scaled by the length and the
// height; the width axis is unit(height axis x length axis), scaled by the stored width.
class KESTRUM_API CGmBox {
public:
    // Centre at the origin, length 1 along X, height 1 along Z, width 1.
    CGmBox();
    CGmBox(const CGmPoint& centre, const CGmVector& direction, const CGmVector& normal, double length, double width,
           double height);
    CGmBox(const CGmBox& o) = default;
    CGmBox& operator=(const CGmBox& o) = default;

    void set(const CGmPoint& centre, const CGmVector& direction, const CGmVector& normal, double length, double width,
             double height);
    // The directions as unit vectors and the sizes.
    void get(CGmPoint& centre, CGmVector& direction, CGmVector& normal, double& length, double& width,
             double& height) const;

    // The point where the line meets the box: true with code = the face met (1/2 length ends,
    // 3/4 width sides, 5/6 top and bottom); false with code = the face nearest to the line when it misses.
    bool getIntersectionPoint(const CGmLine& line, CGmPoint& out, int& code) const;

    // A scaling system scales the box.
    void transFrom(const CGmCoordSystem& cs);
    void transTo(const CGmCoordSystem& cs);

private:
    void transform(const CGmCoordSystem& cs, bool fromSystem);

    CGmPoint m_centre;
    CGmVector m_lengthAxis;
    CGmVector m_heightAxis;
    double m_width;
};

static_assert(sizeof(CGmBox) == 80, "ten doubles");
static_assert(std::is_standard_layout<CGmBox>::value, "no hidden fields");
