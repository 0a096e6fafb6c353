// Small scenes for the hidden-line tests: lines, square faces and reading the pieces of a result.
#pragma once

#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hideface.h"

// One polyline piece of a result: its pen and its points.
struct Piece {
    uint16_t pen;
    std::vector<gm_point> pts;
};

// The polylines of a picture, one piece per stretch of equal pen.
inline std::vector<Piece> piecesOf(const gm_model& m)
{
    std::vector<Piece> out;
    for (int i = 0; i < m.count; ++i) {
        const gm_node& n = m.nodes[i];
        const gm_point p = gm_node_point(n);
        if (n.type == GMNODE_PLINE_STARTPOINT) {
            out.push_back({n.pen, {p}});
        } else if (n.type == GMNODE_PLINE_MIDPOINT && !out.empty()) {
            out.back().pts.push_back(p);
            if (n.pen != out.back().pen) {
                out.push_back({n.pen, {p}});
            }
        } else if (n.type == GMNODE_PLINE_ENDPOINT && !out.empty()) {
            out.back().pts.push_back(p);
        }
    }
    return out;
}

inline gm_eyeinfo eyeLooking(const gm_point& dir)
{
    gm_eyeinfo e;
    gm_eyeinfo_init(&e, &dir, nullptr);
    return e;
}

// An axis-parallel square face x0..x1, y0..y1 at height z.
inline void squareFace(gm_model* shadow, double x0, double y0, double x1, double y1, double z, const gm_eyeinfo& eye)
{
    const gm_point a{x0, y0, z}, b{x1, y0, z}, c{x1, y1, z}, d{x0, y1, z};
    gm_hideface_quad(shadow, &a, &b, &c, &d, &eye);
}
