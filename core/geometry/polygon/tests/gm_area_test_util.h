// Areas for the tests of the polygon-area engine and its classes: building them from point lists,
// measuring and checking what an operation returned.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/classes/gm_poly_area.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/polygon/gm_poly_xy.h"

namespace areatest {

using Ring = std::vector<gm_point>;

inline CGmPointArray pointsOf(const Ring& r)
{
    return CGmPointArray(reinterpret_cast<const double(*)[3]>(r.data()), static_cast<int>(r.size()));
}

inline Ring ringOf(const CGmPointArray& p)
{
    Ring r;
    for (int i = 0; i < p.length(); ++i) {
        r.push_back(p.pointAt(i));
    }
    return r;
}

inline CGmPolyArea areaOf(const Ring& border, const std::vector<Ring>& holes = {})
{
    CGmPolyArea a;
    a.setBorder(pointsOf(border));
    for (const Ring& h : holes) {
        a.addHole(pointsOf(h));
    }
    return a;
}

inline Ring square(double x0, double y0, double size)
{
    return {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
}

inline double signedArea(const Ring& r)
{
    return gm_poly_signed_area_xy(r.data(), static_cast<int>(r.size()));
}

// Twice the signed area of the triangle a, b, c.
inline double turn(const gm_point& a, const gm_point& b, const gm_point& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Whether two edges of the ring that do not follow each other cross properly (touching allowed).
inline bool crossesItself(const Ring& r)
{
    const size_t n = r.size();
    for (size_t i = 0; i < n; ++i) {
        const gm_point &p1 = r[i], &p2 = r[(i + 1) % n];
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;
            }
            const gm_point &q1 = r[j], &q2 = r[(j + 1) % n];
            const double e = 1e-12;
            const double d1 = turn(p1, p2, q1), d2 = turn(p1, p2, q2), d3 = turn(q1, q2, p1), d4 = turn(q1, q2, p2);
            if (((d1 > e && d2 < -e) || (d1 < -e && d2 > e)) && ((d3 > e && d4 < -e) || (d3 < -e && d4 > e))) {
                return true;
            }
        }
    }
    return false;
}

// Every area of the list is valid: borders and holes that do not cross themselves, borders
// counter-clockwise and holes clockwise, and every hole inside its border.
inline ::testing::AssertionResult validAreas(const CGmPolyAreaArray& list)
{
    for (int i = 0; i < list.length(); ++i) {
        const Ring border = ringOf(list[i].border());
        if (border.size() < 3 || crossesItself(border)) {
            return ::testing::AssertionFailure() << "area " << i << ": border of " << border.size()
                                                 << " points crosses itself";
        }
        if (signedArea(border) <= 0) {
            return ::testing::AssertionFailure() << "area " << i << ": border not counter-clockwise";
        }
        for (int h = 0; h < list[i].holes().length(); ++h) {
            const Ring hole = ringOf(list[i].holes()[h]);
            if (hole.size() < 3 || crossesItself(hole)) {
                return ::testing::AssertionFailure() << "area " << i << ", hole " << h << ": crosses itself";
            }
            if (signedArea(hole) >= 0) {
                return ::testing::AssertionFailure() << "area " << i << ", hole " << h << ": not clockwise";
            }
            for (const gm_point& p : hole) {
                if (gm_poly_point_inside_xy(&p, border.data(), static_cast<int>(border.size())) == 0) {
                    return ::testing::AssertionFailure() << "area " << i << ", hole " << h << " leaves its border";
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace areatest
