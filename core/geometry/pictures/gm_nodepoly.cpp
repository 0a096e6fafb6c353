// Point location in convex node outlines by summing pseudo-angle steps round the point.
#include "geometry/pictures/gm_nodepoly.h"

#include <cmath>

#include "geometry/kernel/gm_module.h"

namespace {

// Angle of (dx, dy) seen from the point, as eight octants of 45 degrees with a linear rise inside
// each: monotonic in the true angle, so its steps have the true steps' signs.
double pseudoAngle(double px, double py, double vx, double vy)
{
    if (std::fabs(px - vx) < 1e-10) {
        return py > vy ? 4.712388980384685 : 1.570796326794895;
    }
    const double dx = vx - px, dy = vy - py;
    double t;
    if (dx >= 0 && dy >= 0) {
        t = dy > dx ? 2 - dx / dy : dy / dx;
    } else if (dx < 0 && dy >= 0) {
        t = dy > -dx ? 2 + (-dx) / dy : 4 - dy / (-dx);
    } else if (dx < 0) {
        t = -dy > -dx ? 6 - (-dx) / (-dy) : 4 + (-dy) / (-dx);
    } else {
        t = -dy > dx ? 6 + dx / (-dy) : 8 - (-dy) / dx;
    }
    return t * 0.7853981633974475;
}

// Squared distance of p from the line through u and v, or from u when the two coincide.
double edgeDistanceSq(double px, double py, const gm_node& u, const gm_node& v, double pointTol)
{
    const double ex = v.x - u.x, ey = v.y - u.y;
    const double wx = px - u.x, wy = py - u.y;
    if (std::fabs(ex) < pointTol && std::fabs(ey) < pointTol) {
        return wx * wx + wy * wy;
    }
    const double c = ex * wy - ey * wx;
    return c * c / (ex * ex + ey * ey);
}

} // namespace

// Walks the vertices round p summing the pseudo-angle steps: a vertex or an edge within the fourth
// tolerance puts p on the boundary, a change of turning direction outside (the outline is convex),
// a sum of a whole turn inside.
static int locate(double px, double py, const gm_node* vertices, int count, int& vno, int& pno)
{
    const gm_module_state* s = gm_module_state_ptr();
    const double t4 = s->fourthTol;
    double aPrev = 0, dPrev = 0, sum = 0;
    for (int k = 0; k <= count; ++k) {
        const gm_node& v = vertices[k == count ? 0 : k];
        if (std::fabs(px - v.x) < t4 && std::fabs(py - v.y) < t4) {
            vno = k + 1;
            pno = k == 0 ? count : k;
            return 1;
        }
        const double a = pseudoAngle(px, py, v.x, v.y);
        if (k >= 1) {
            double d = a - aPrev;
            if (a > aPrev && d > GM_PI) {
                d -= GM_2PI;
            } else if (a < aPrev && d < -GM_PI) {
                d += GM_2PI;
            }
            if (std::fabs(d) > 2.6179938779914917 &&
                edgeDistanceSq(px, py, vertices[k - 1], v, s->pointTol) <= t4 * t4) {
                vno = k;
                return 1;
            }
            if (k >= 2 && ((d > 0 && dPrev < 0) || (d < 0 && dPrev > 0))) {
                return 0;
            }
            sum += d;
            dPrev = d;
        }
        aPrev = a;
    }
    return std::fabs(sum) > GM_PI ? 2 : 0;
}

int gm_nodepoly_point_locate_xy(const gm_point* p, const gm_node* vertices, int count, int* vertexNo, int* prevNo)
{
    int vno = 0, pno = 0;
    const int result = count >= 3 ? locate(p->x, p->y, vertices, count, vno, pno) : 0;
    if (vertexNo) {
        *vertexNo = vno;
    }
    if (prevNo) {
        *prevNo = pno;
    }
    return result;
}

int gm_nodepoly_point_in_area_xy(const gm_point* p, const gm_node* vertices, int count)
{
    return gm_nodepoly_point_locate_xy(p, vertices, count, nullptr, nullptr) != 0 ? 1 : 0;
}

int gm_nodepoly_same_edge(int vertexNo1, int prevNo1, int vertexNo2, int prevNo2)
{
    if (vertexNo1 == 0 || vertexNo2 == 0) {
        return 0;
    }
    return vertexNo1 == vertexNo2 || (prevNo1 != 0 && prevNo1 == vertexNo2) ||
                   (prevNo2 != 0 && prevNo2 == vertexNo1) || (prevNo1 != 0 && prevNo1 == prevNo2)
               ? 1
               : 0;
}
