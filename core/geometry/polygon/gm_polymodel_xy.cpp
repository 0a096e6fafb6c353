// Polygon models in the plan view: their areas, outer borders, clean-up and common regions.
#include "geometry/polygon/gm_polymodel_xy.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/polygon/gm_poly_xy.h"

using namespace gmv;

namespace {

// The area, clean-up and in-border functions hold a face in a buffer of this many points.
constexpr int kMaxRunPoints = 99;

uint16_t nodeType(const gm_model* m, int i)
{
    return m->nodes[i].type;
}

// A run of nodes from an opening node to its closing node, both included.
struct Run {
    int first = 0;
    int last = 0;
    int size() const { return last - first + 1; }
};

// The closing node of the run that opens at first: the next node of type close, or -1.
int closingNode(const gm_model* m, int first, uint16_t close)
{
    for (int i = first + 1; i < m->count; ++i) {
        if (nodeType(m, i) == close) {
            return i;
        }
    }
    return -1;
}

// The next face of m that opens at or after node from; false when there is none. run->last is -1
// when the face is not closed before the end of the model.
bool nextFace(const gm_model* m, int from, Run* run)
{
    for (int i = from; i < m->count; ++i) {
        if (nodeType(m, i) == GMNODE_PFACE_STARTPOINT) {
            *run = {i, closingNode(m, i, GMNODE_PFACE_ENDPOINT)};
            return true;
        }
    }
    return false;
}

// The faces of m in order. False when a face is not closed before the end of the model, or has
// more points than limit.
bool collectFaces(const gm_model* m, int limit, std::vector<Run>* faces)
{
    faces->clear();
    Run run;
    for (int i = 0; nextFace(m, i, &run); i = run.last + 1) {
        if (run.last < 0 || run.size() > limit) {
            return false;
        }
        faces->push_back(run);
    }
    return true;
}

std::vector<gm_point> runPoints(const gm_model* m, const Run& run)
{
    std::vector<gm_point> points;
    points.reserve(static_cast<size_t>(run.size()));
    for (int i = run.first; i <= run.last; ++i) {
        points.push_back(gm_node_point(m->nodes[i]));
    }
    return points;
}

// Replaces the nodes of m by the given faces' nodes, copied unchanged. -2 (m unchanged) when
// memory runs out.
int keepFaces(gm_model* m, const std::vector<Run>& kept)
{
    gm_model out;
    gm_model_init(&out);
    for (const Run& run : kept) {
        for (int i = run.first; i <= run.last; ++i) {
            if (gm_model_append_node(&out, &m->nodes[i]) != 0) {
                gm_model_release(&out);
                return -2;
            }
        }
    }
    gm_model_release(m);
    *m = out;
    return 0;
}

// A face encloses an area when its first two points are apart and a further point lies off the
// line through them.
bool enclosesArea(const std::vector<gm_point>& p, double tol)
{
    if (p.size() < 3) {
        return false;
    }
    gm_point u;
    if (gm_unitvector_build_xy(&p[0], &p[1], &u) <= tol) {
        return false;
    }
    for (size_t k = 2; k < p.size(); ++k) {
        if (gm_distance_p_line_xy(&p[k], &p[0], &u) > tol) {
            return true;
        }
    }
    return false;
}

// Appends the points (3 or more) as one face with the pen on every edge.
int appendFace(gm_model* m, const gm_point* points, int n, uint16_t pen)
{
    int r = gm_pface_startpoint(m, &points[0], pen);
    for (int k = 1; k < n - 1 && r == 0; ++k) {
        r = gm_pface_midpoint(m, &points[k], pen);
    }
    return r == 0 ? gm_pface_endpoint(m, &points[n - 1], pen) : r;
}

} // namespace

double gm_polymodel_area_xy(const gm_model* m)
{
    const double tol = gm_module_state_ptr()->pointTol;
    double sum = 0;
    for (int i = 0; i < m->count; ++i) {
        const uint16_t type = nodeType(m, i);
        uint16_t close;
        if (type == GMNODE_PLINE_STARTPOINT) {
            close = GMNODE_PLINE_ENDPOINT;
        } else if (type == GMNODE_PFACE_STARTPOINT) {
            close = GMNODE_PFACE_ENDPOINT;
        } else {
            continue;
        }
        Run run{i, closingNode(m, i, close)};
        if (run.last < 0 || run.size() > kMaxRunPoints) {
            return -1.0;
        }
        if (run.size() == 3) {
            // Half the parallelogram spanned at the middle point; a side shorter than the
            // tolerance makes the triangle a line.
            const gm_point a = gm_node_point(m->nodes[i]), b = gm_node_point(m->nodes[i + 1]), c = gm_node_point(m->nodes[i + 2]);
            const double bax = a.x - b.x, bay = a.y - b.y, bcx = c.x - b.x, bcy = c.y - b.y;
            if (std::hypot(bax, bay) > tol && std::hypot(bcx, bcy) > tol) {
                sum += 0.5 * std::fabs(bax * bcy - bay * bcx);
            }
        } else {
            const std::vector<gm_point> points = runPoints(m, run);
            sum += gm_poly_area_xy(points.data(), static_cast<int>(points.size()));
        }
        i = run.last;
    }
    return sum;
}

namespace {

// Walks the outside of the union of the faces of a model, keeping the faces on its left.
class BorderWalk {
public:
    BorderWalk(const gm_model* m, double near) : m_(m), near_(near) {}
    ~BorderWalk() { gm_poly_realloc(border_, 0); }

    // The border, handed over to the caller; null on failure.
    gm_point* run(int* n);

private:
    // The node before (after) i in its face, or -1 when the face is not well formed there.
    int predecessor(int i) const;
    int successor(int i) const;
    bool append(const gm_point& p);
    gm_point at(int i) const { return gm_node_point(m_->nodes[i]); }

    const gm_model* m_;
    double near_;
    gm_point* border_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
};

int BorderWalk::predecessor(int i) const
{
    if (nodeType(m_, i) == GMNODE_PFACE_STARTPOINT) {
        return closingNode(m_, i, GMNODE_PFACE_ENDPOINT);
    }
    return i - 1;
}

int BorderWalk::successor(int i) const
{
    if (nodeType(m_, i) == GMNODE_PFACE_ENDPOINT) {
        for (int j = i - 1; j >= 0; --j) {
            if (nodeType(m_, j) == GMNODE_PFACE_STARTPOINT) {
                return j;
            }
        }
        return -1;
    }
    return i + 1 < m_->count ? i + 1 : -1;
}

bool BorderWalk::append(const gm_point& p)
{
    constexpr int kGrowth = 50;
    const double tol = gm_module_state_ptr()->pointTol;
    if (count_ > 0 && std::sqrt(dist2xy(p, border_[count_ - 1])) < tol) {
        return true;
    }
    if (count_ == capacity_) {
        gm_point* grown = gm_poly_realloc(border_, capacity_ + kGrowth);
        if (!grown) {
            return false;
        }
        border_ = grown;
        capacity_ += kGrowth;
    }
    border_[count_++] = {p.x, p.y, 0};
    return true;
}

gm_point* BorderWalk::run(int* n)
{
    const gm_module_state* s = gm_module_state_ptr();
    const double tol = s->pointTol, tol2 = s->pointTolSq;
    constexpr double kWayBack = 3.124139361069847; // 179 degrees
    *n = 0;
    int start = 0;
    for (int i = 1; i < m_->count; ++i) {
        const gm_point p = at(i), q = at(start);
        if (p.x < q.x - tol || (std::fabs(p.x - q.x) < tol && p.y < q.y)) {
            start = i;
        }
    }
    if (!append(at(start))) {
        return nullptr;
    }
    int cur = start, prev = -1;
    gm_point d{0, -1, 0}, left{1, 0, 0};
    double lim = -GM_PI_2;
    const gm_point up{0, 0, 1};
    const int maxSteps = m_->count + 100;
    for (int step = 0; step < maxSteps; ++step) {
        const gm_point P = at(cur);
        // The neighbours of cur, then of every other node at the same place, in node order.
        std::vector<int> candidates;
        std::vector<bool> own;
        auto addNeighbours = [&](int j, bool isCur) {
            const int pr = predecessor(j), su = successor(j);
            if (pr < 0 || su < 0) {
                return false;
            }
            candidates.push_back(pr);
            own.push_back(isCur);
            candidates.push_back(su);
            own.push_back(isCur);
            return true;
        };
        if (!addNeighbours(cur, true)) {
            return nullptr;
        }
        for (int j = 0; j < m_->count; ++j) {
            if (j != cur && j != prev && std::sqrt(dist2xy(at(j), P)) < near_ && !addNeighbours(j, false)) {
                return nullptr;
            }
        }
        int best = -1;
        double bestTurn = 0;
        gm_point bestDir{};
        for (size_t k = 0; k < candidates.size(); ++k) {
            const int c = candidates[k];
            const gm_point Q = at(c);
            if ((own[k] && c == prev) || (count_ >= 2 && dist2xy(Q, border_[count_ - 2]) <= tol2)) {
                continue;
            }
            gm_point u;
            if (gm_unitvector_build_xy(&P, &Q, &u) < tol) {
                continue;
            }
            double turn = gm_unitvector_angle(&d, &u);
            if (std::fabs(turn) > kWayBack && gm_distance_p_line_xy(&Q, &P, &d) < tol) {
                continue;
            }
            if (gm_unitvector_angle(&left, &u) > GM_PI_2) {
                turn = -turn;
            }
            if (turn < lim || (best >= 0 && turn >= bestTurn)) {
                continue;
            }
            best = c;
            bestTurn = turn;
            bestDir = u;
        }
        if (best < 0) {
            return nullptr;
        }
        if (best == start || dist2xy(at(best), border_[0]) <= tol2) {
            if (gm_poly_area_remove_dummy_points_xy(border_, &count_) != 0) {
                return nullptr;
            }
            *n = count_;
            gm_point* result = border_;
            border_ = nullptr;
            return result;
        }
        if (!append(at(best))) {
            return nullptr;
        }
        prev = cur;
        cur = best;
        d = bestDir;
        gm_vector_crossproduct_normalized(&up, &d, &left);
        lim = -GM_PI;
    }
    // A walk that has not come back after passing every node is going round in circles.
    return nullptr;
}

} // namespace

gm_point* gm_polymodel_border_xy(const gm_model* m, int* n, double tol)
{
    *n = 0;
    if (m->count < 3) {
        return nullptr;
    }
    if (tol <= 0) {
        tol = 100 * gm_module_state_ptr()->pointTol;
    }
    // A node without a finite place makes the faces not well formed.
    for (int i = 0; i < m->count; ++i) {
        const gm_node& node = m->nodes[i];
        const bool corner = node.type >= GMNODE_PFACE_STARTPOINT && node.type <= GMNODE_PFACE_ENDPOINT;
        if (corner && (!std::isfinite(node.x) || !std::isfinite(node.y))) {
            return nullptr;
        }
    }
    // Running out of memory on the way gives no border, like a walk that does not close.
    try {
        BorderWalk walk(m, tol);
        return walk.run(n);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    *n = 0;
    return nullptr;
}

int gm_polymodel_remove_dummy_faces_xy(gm_model* m)
{
    return gmk::guardMemory([&] {
        const double tol = gm_module_state_ptr()->pointTol;
        std::vector<Run> faces, kept;
        if (!collectFaces(m, kMaxRunPoints, &faces)) {
            return -1;
        }
        for (const Run& face : faces) {
            if (enclosesArea(runPoints(m, face), tol)) {
                kept.push_back(face);
            }
        }
        return keepFaces(m, kept);
    });
}

int gm_polymodel_remove_faces_in_border_xy(gm_model* m, const gm_point* border, int n)
{
    return gmk::guardMemory([&] {
        if (n < 2) {
            return gm_polymodel_remove_dummy_faces_xy(m);
        }
        if (!border) {
            return -1;
        }
        const double tol = gm_module_state_ptr()->pointTol;
        std::vector<Run> faces, kept;
        if (!collectFaces(m, kMaxRunPoints, &faces)) {
            return -1;
        }
        for (const Run& face : faces) {
            const std::vector<gm_point> p = runPoints(m, face);
            const int np = static_cast<int>(p.size());
            bool inside = false;
            if (n >= 3) {
                gm_point mean;
                gm_poly_mean_xy(&mean, p.data(), np);
                inside = gm_poly_point_inside_xy(&mean, border, n) != 0;
            } else {
                for (int k = 0; k < np && !inside; ++k) {
                    const gm_point &s = p[static_cast<size_t>(k)], &e = p[static_cast<size_t>((k + 1) % np)];
                    inside = gm_distance_p_lineseg_xy(&s, &border[0], &border[1]) <= tol &&
                             gm_distance_p_lineseg_xy(&e, &border[0], &border[1]) <= tol;
                }
            }
            if (!inside) {
                kept.push_back(face);
            }
        }
        const bool removed = kept.size() < faces.size();
        int r = keepFaces(m, kept);
        if (r != 0 || removed) {
            return r;
        }
        return gm_polymodel_remove_dummy_faces_xy(m);
    });
}

int gm_triangles_union_xy(const gm_model* a, const gm_model* b, gm_model* out, int asFaces, uint16_t pen,
                          double* area)
{
    return gmk::guardMemory([&] {
        *area = 0;
        gm_model_reset(out);
        if (a->count < 3 || b->count < 3) {
            return -1;
        }
        // The faces are read in full; the common region of two faces gets room for more points than
        // both have together (a region of two convex faces has at most that many).
        Run fa, fb;
        for (int i = 0; nextFace(a, i, &fa); i = fa.last + 1) {
            if (fa.last < 0 || fa.size() < 3) {
                return -9;
            }
            const std::vector<gm_point> pa = runPoints(a, fa);
            for (int j = 0; nextFace(b, j, &fb); j = fb.last + 1) {
                if (fb.last < 0 || fb.size() < 3) {
                    return -9;
                }
                const std::vector<gm_point> pb = runPoints(b, fb);
                const int na = static_cast<int>(pa.size()), nb = static_cast<int>(pb.size());
                const int max = std::max(10, 2 * (na + nb));
                std::vector<gm_point> region(static_cast<size_t>(std::max(max, nb)));
                const int nr = gm_poly_union_xy(pa.data(), na, pb.data(), nb, region.data(), max);
                if (nr <= 2) {
                    continue;
                }
                // Room for the whole region first, so that a region is in out whole or not at all.
                int r = out->capacity - out->count >= nr ? 0 : gm_model_prealloc(out, nr + 100);
                if (r != 0) {
                    return r;
                }
                *area += gm_poly_area_xy(region.data(), nr);
                r = asFaces ? appendFace(out, region.data(), nr, pen) : gm_poly(out, pen, region.data(), nr);
                if (r != 0) {
                    return r;
                }
            }
        }
        return 0;
    });
}

double gm_triangles_unionarea_xy(const gm_model* a, const gm_model* b)
{
    gm_model tmp;
    gm_model_init(&tmp);
    double area = 0;
    int r = gm_triangles_union_xy(a, b, &tmp, 1, 1, &area);
    gm_model_release(&tmp);
    return r == 0 ? area : static_cast<double>(r);
}

int gm_triangles_unionpic_xy(const gm_model* a, const gm_model* b, gm_model* out)
{
    if (a->count < 3 || b->count < 3) {
        return -1;
    }
    double area = 0;
    return gm_triangles_union_xy(a, b, out, 1, a->nodes[0].pen, &area);
}
