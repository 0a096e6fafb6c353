// The region two polygons have in common: tracing its outline by walking both borders in XY.
#include <algorithm>
#include <memory>
#include <new>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/polygon/gm_poly_xy.h"

using namespace gmv;

namespace {

struct Ring {
    const gm_point* p;
    int n;
};

// The point of ring edge e (its vertex e to the next) nearest to q.
gm_point nearestOnEdge(const Ring& r, int e, const gm_point& q)
{
    gm_point x;
    gm_lineseg_p_nearest_to_p(&r.p[e], &r.p[(e + 1) % r.n], &q, &x);
    return x;
}

} // namespace

int gm_poly_edges_at_point_xy(const gm_point* p, const gm_point* poly, int n, int* e1, int* e2)
{
    const double tol = gm_module_state_ptr()->pointTol;
    *e1 = -1;
    *e2 = -1;
    for (int k = 0; k < n; ++k) {
        if (gm_distance_p_lineseg_xy(p, &poly[k], &poly[(k + 1) % n]) <= tol) {
            if (*e1 < 0) {
                *e1 = k;
            } else {
                *e2 = k;
            }
        }
    }
    // Edges k and k+1 meet at vertex k+1: the walk goes on along the edge that starts there.
    if (*e1 >= 0 && *e2 == *e1 + 1) {
        std::swap(*e1, *e2);
    }
    return *e1 >= 0 ? 1 : 0;
}

int gm_poly_edge_crossing_xy(const gm_point* p0, const gm_point* p1, const gm_point* poly, int n, int mode,
                             gm_point* P, int* kind, int* edge)
{
    const gm_module_state* s = gm_module_state_ptr();
    const gm_point a = *p0, b = *p1;
    const bool start = mode != 0;
    *kind = 0;
    *edge = -1;
    const gm_point tested = start ? a : b;
    int code = gm_poly_point_inside_xy(&tested, poly, n);
    if (code != 0) {
        if (code == 1) {
            int other;
            if (!gm_poly_edges_at_point_xy(&tested, poly, n, edge, &other)) {
                return -1;
            }
        }
        *P = tested;
        *kind = start ? 1 : 3;
        return 1;
    }
    bool found = false;
    double best = 0;
    gm_point kept{};
    for (int j = 0; j < n; ++j) {
        const int next = (j + 1) % n;
        gm_point x;
        if (gm_lineseg_intersection_xy_ex(&a, &b, &poly[j], &poly[next], &x, 0, nullptr, nullptr) != 0) {
            continue;
        }
        double d2 = dist2xy(x, a);
        // Start mode enters at the first crossing; walk mode leaves at the last one.
        if (!found || (start ? d2 < best : d2 > best)) {
            found = true;
            best = d2;
            kept = x;
            *edge = dist2xy(x, poly[next]) <= s->pointTolSq ? next : j;
        }
    }
    if (!found) {
        return 0;
    }
    *P = kept;
    *kind = 2;
    if (start && dist2xy(kept, b) <= s->pointTolSq) {
        *P = b;
        *kind = 3;
    }
    return 1;
}

int gm_poly_union_xy(const gm_point* a, int na, const gm_point* b, int nb, gm_point* out, int max)
{
    constexpr int kMaxSteps = 1000;
    const double tol2 = gm_module_state_ptr()->pointTolSq;
    gm_point na_normal, nb_normal;
    if (gm_poly_orientation_xy(a, na, &na_normal) != 0 || gm_poly_orientation_xy(b, nb, &nb_normal) != 0) {
        return 0;
    }
    std::unique_ptr<gm_point[]> copyA(new (std::nothrow) gm_point[static_cast<size_t>(na)]);
    std::unique_ptr<gm_point[]> copyB(new (std::nothrow) gm_point[static_cast<size_t>(nb)]);
    if (!copyA || !copyB) {
        return 0;
    }
    gm_poly_copy(copyA.get(), a, na);
    gm_poly_copy(copyB.get(), b, nb);
    // Both borders must run the same way for the walk to keep the common region on one side.
    if (na_normal.z != nb_normal.z) {
        std::reverse(copyB.get(), copyB.get() + nb);
    }
    const Ring A{copyA.get(), na}, B{copyB.get(), nb};

    gm_point P{};
    int e = -1, f = -1;
    for (int i = 0; i < na && e < 0; ++i) {
        int kind, g;
        int r = gm_poly_edge_crossing_xy(&A.p[i], &A.p[(i + 1) % na], B.p, nb, 1, &P, &kind, &g);
        if (r < 0) {
            return 0;
        }
        if (r == 1) {
            e = kind == 3 ? (i + 1) % na : i;
            f = g;
        }
    }
    if (e < 0) {
        // No crossing and no vertex of a inside b: b lies within a, or they are apart.
        if (gm_poly_point_inside_xy(&B.p[0], A.p, na) == 0) {
            return 0;
        }
        gm_poly_copy(out, B.p, nb);
        return nb;
    }

    auto finished = [](int count) { return count > 2 ? count : 0; };
    int count = 0;
    out[count++] = P;
    Ring C = A, O = B;
    bool lastWasFallback = false;
    for (int step = 0; step < kMaxSteps; ++step) {
        const int j = (e + 1) % C.n;
        gm_point Q;
        int kind, g;
        int r = gm_poly_edge_crossing_xy(&P, &C.p[j], O.p, O.n, 0, &Q, &kind, &g);
        bool stuck = r <= 0 || (g >= 0 && g == f && kind != 3 && dist2xy(Q, P) <= tol2);
        if (stuck) {
            // Go back to the other border at the edge we came from, once.
            if (lastWasFallback || f < 0) {
                return 0;
            }
            std::swap(C, O);
            std::swap(e, f);
            P = nearestOnEdge(C, e, P);
            lastWasFallback = true;
            continue;
        }
        lastWasFallback = false;
        if (count > 1) {
            for (int m = count - 2; m >= 0; --m) {
                if (dist2xy(Q, out[m]) <= tol2) {
                    if (m > 0) {
                        std::copy(out + m, out + count, out);
                        count -= m;
                    }
                    return finished(count);
                }
            }
        }
        if (dist2xy(Q, out[count - 1]) > tol2) {
            out[count++] = Q;
        }
        if (count >= max) {
            return finished(count);
        }
        if (kind == 3) {
            P = C.p[j];
            e = j;
            f = g;
        } else {
            std::swap(C, O);
            f = e;
            e = g;
            if (e < 0) {
                return 0;
            }
            P = nearestOnEdge(C, e, Q);
        }
    }
    return finished(count);
}
