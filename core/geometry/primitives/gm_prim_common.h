// Helpers every primitive builder and handler shares (not exported).
#pragma once

#include <cmath>
#include <vector>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"

namespace gmprim {

// Rule 1 and 2 of the handler protocol: moves *index past a run of n nodes and tells whether the run
// fits the model.
inline bool takeRun(const gm_model* m, int* index, int n)
{
    *index += n;
    return *index <= m->count;
}

inline bool finite(const gm_point& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A unit copy of a finite direction; false for a zero or non-finite one.
inline bool unitDirection(const gm_point& v, gm_point* unit)
{
    return finite(v) && gm_vector_normalcopy(unit, &v) == 0;
}

// Whether a stored direction is a unit vector (builders keep a zero direction as it is given).
inline bool isUnit(const gm_point& v)
{
    return std::fabs(gmv::dot(v, v) - 1) < 1e-6;
}

// The result of a handler that appends many nodes: 0, or -2 once any append ran out of memory (a
// refused element, such as a line too short to draw, is not a failure).
class Appends {
public:
    void operator()(int rc)
    {
        if (rc == -2) {
            m_rc = -2;
        }
    }
    int result() const { return m_rc; }

private:
    int m_rc = 0;
};

// The mapping of a scale handler: from cs into world coordinates when direction is non-zero, into cs
// otherwise.
class Mapping : public gmk::CsMapping {
public:
    Mapping(const gm_cs* cs, int direction) : gmk::CsMapping{cs, direction == 0} {}
    // The length that v takes under the mapping.
    double lengthOf(const gm_point& v) const
    {
        const gm_point w = vector(v);
        return std::sqrt(gmv::dot(w, w));
    }
};

// The output of an edge-picture handler: elements go to the picture only when it is given and their
// pen is not 99, hiding faces only to a given shadow model.
struct PictureOut {
    const gm_eyeinfo* eye;
    gm_model* edges;
    gm_model* shadow;
    Appends out;

    bool draws(uint16_t pen) const { return edges && pen != GM_PEN_INVISIBLE; }
    void line(uint16_t pen, const gm_point& a, const gm_point& b) { out(gm_edgepic_line(edges, pen, &a, &b)); }
    void arc(uint16_t pen, const gm_point& centre, const gm_point& normal, const gm_point& from, const gm_point& to)
    {
        out(gm_edgepic_arc(edges, pen, &centre, &normal, &from, &to));
    }
    void circle(uint16_t pen, const gm_point& centre, const gm_point& normal, double radius)
    {
        out(gm_edgepic_circle(edges, pen, &centre, &normal, radius));
    }
    void arc3p(uint16_t pen, const gm_point& from, const gm_point& through, const gm_point& to)
    {
        if (draws(pen)) {
            out(gm_arc_3p(edges, pen, nullptr, &from, &through, &to));
        }
    }
    void poly(uint16_t pen, const std::vector<gm_point>& points)
    {
        if (draws(pen) && !points.empty()) {
            out(gm_poly(edges, pen, points.data(), static_cast<int>(points.size())));
        }
    }
};

// The unit direction in which the eye looks.
inline gm_point viewDirection(const gm_eyeinfo* eye)
{
    return {eye->direction[0], eye->direction[1], eye->direction[2]};
}

// Points of the arc about centre from start to end counter-clockwise about normal at the step angle.
std::vector<gm_point> arcPoints(const gm_point& centre, const gm_point& normal, const gm_point& start,
                                const gm_point& end, double step);
// A closed grid surface of two rows of points (GM_SURFACE_CLOSED_GRID): the normals, alike in both rows,
// run from centre to the points of ring, the cross-section the rows share. 0, or -2 when memory runs
// out.
int radialTubeSurface(gm_model* target, const std::vector<gm_point>& row1, const std::vector<gm_point>& row2,
                      const gm_point& centre, const std::vector<gm_point>& ring);
// n points of the circle about centre, normal and startAxis (null: the default normal of normal).
std::vector<gm_point> ringPoints(const gm_point& centre, double radius, const gm_point& normal,
                                 const gm_point* startAxis, int n);

} // namespace gmprim
