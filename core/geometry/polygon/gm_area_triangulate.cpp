// Triangulation of a contour by cutting ears, and the writers of triangles and faces into node models.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/polygon/gm_area_internal.h"
#include "geometry/polygon/gm_area_steps.h"
#include "geometry/polygon/gm_ear_cut.h"

using namespace gm_area_detail;

namespace {

constexpr double kCos30 = 0.8660254037844386;
constexpr double kMinAngle = 1.745329251994328e-06;

// The margin angles of the ear search and the sines it compares with: 30, 15, 5 and 1 degrees,
// then a tenth of the last until the angle is no longer above 0.0001 degree.
std::vector<double> marginSines()
{
    std::vector<double> sines{0.5, 0.25881904510252074, 0.08715574274765818, 0.01745240643728351};
    for (double a = 0.017453292519943278 / 10; a > kMinAngle; a /= 10) {
        sines.push_back(std::cos(1.570796326794895 - a));
    }
    return sines;
}

gm_point unitXy(const gm_point& from, const gm_point& to, double* length = nullptr)
{
    gm_point u;
    const double len = gmv::unitXy(from, to, u);
    if (length) {
        *length = len;
    }
    return u;
}

double crossXy(const gm_point& u, const gm_point& v)
{
    return u.x * v.y - u.y * v.x;
}

// The signed distances of p from the triangle's edge lines (positive inside a counter-clockwise
// triangle): outside as soon as one is below -e (inclusive) or below e.
bool inTriangle(const gm_point& p, const gm_point* corner, const gm_point* dir, bool inclusive)
{
    const double limit = inclusive ? -tol() : tol();
    for (int i = 0; i < 3; ++i) {
        const gm_point d{p.x - corner[i].x, p.y - corner[i].y, 0};
        if (crossXy(dir[i], d) < limit) {
            return false;
        }
    }
    return true;
}

// Within the tolerance of the line through p along the plan unit vector u.
bool nearLine(const gm_point& q, const gm_point& p, const gm_point& u)
{
    return std::fabs(crossXy(u, {q.x - p.x, q.y - p.y, 0})) <= tol();
}

// The ear test of the area triangulation over the working ring: the candidate with tip Q is the
// triangle (P, Q, S) of Q's neighbours.
class AreaEarTest {
public:
    AreaEarTest(gm_ears::EarWork& w, const std::vector<gm_area_vertex>& v) : w_(w), v_(v), sines_(marginSines()) {}

    int levels() const { return static_cast<int>(sines_.size()); }

    int level(int iq) const
    {
        const int ip = w_.prev(iq), is = w_.next(iq);
        const gm_area_vertex &p = v_[static_cast<size_t>(ip)], &q = v_[static_cast<size_t>(iq)],
                             &s = v_[static_cast<size_t>(is)];
        double pq = 0, ps = 0;
        const gm_point e1 = unitXy(w_.at(ip), w_.at(iq), &pq), e2 = unitXy(w_.at(ip), w_.at(is), &ps);
        if (p.id == q.id || p.id == s.id || q.id == s.id || pq <= tol() || ps <= tol()) {
            return gm_ears::kFailNow;
        }
        const double sine = crossXy(e1, e2);
        for (size_t l = 0; l < sines_.size(); ++l) {
            if (!(sine < sines_[l])) {
                return static_cast<int>(l);
            }
        }
        return gm_ears::kNoLevel;
    }

    gm_ears::Region region(int iq) const { return w_.wideTriangleOf(iq); }

    gm_ears::Outcome rest(int iq)
    {
        const int ip = w_.prev(iq), is = w_.next(iq);
        const gm_point &p = w_.at(ip), &q = w_.at(iq), &s = w_.at(is);
        double pq = 0, ps = 0, qs = 0;
        const gm_point e1 = unitXy(p, q, &pq), e2 = unitXy(p, s, &ps), e3 = unitXy(q, s, &qs);
        if (qs <= tol()) {
            return gm_ears::Outcome::Fail;
        }
        const gm_point corner[3] = {p, q, s};
        const gm_point dir[3] = {e1, e3, {-e2.x, -e2.y, 0}};
        const gm_ears::Region near = region(iq);
        w_.lookUp(near, true);
        for (int gone : w_.nearRemoved()) {
            if (inTriangle(w_.at(gone), corner, dir, false)) {
                return gm_ears::Outcome::No;
            }
        }
        const int ipp = w_.prev(ip), ins = w_.next(is);
        const gm_point &pp = w_.at(ipp), &ns = w_.at(ins);
        double len = 0;
        const gm_point e4 = unitXy(p, pp, &len);
        if (len <= tol()) {
            return gm_ears::Outcome::Fail;
        }
        if (gmv::dot(e4, e2) > kCos30 && nearLine(pp, p, e2)) {
            return gm_ears::Outcome::No;
        }
        const gm_point e5 = unitXy(s, ns, &len);
        if (len <= tol()) {
            return gm_ears::Outcome::Fail;
        }
        if (-gmv::dot(e5, e2) > kCos30 && nearLine(ns, p, e2)) {
            return gm_ears::Outcome::No;
        }
        if (inTriangle(pp, corner, dir, true) || inTriangle(ns, corner, dir, true)) {
            return gm_ears::Outcome::No;
        }
        // Every other edge in the order of the ring: the first that decides, decides.
        edges_.clear();
        for (int k : w_.nearEdges()) {
            const int pk = w_.prev(k);
            if (k != ip && k != iq && k != is && pk != ip && pk != iq && pk != is &&
                !gm_ears::EarWork::outside(near, w_.at(pk), w_.at(k))) {
                edges_.push_back(k);
            }
        }
        std::sort(edges_.begin(), edges_.end());
        const Segment a{p, e1, pq}, b{q, e3, qs}, c{p, e2, ps};
        for (int k : edges_) {
            switch (edgeDecides(w_.at(w_.prev(k)), w_.at(k), corner, dir, a, b, c)) {
            case kBlocks:
                return gm_ears::Outcome::No;
            case kMakesEar:
                return gm_ears::Outcome::Ear;
            default:
                break;
            }
        }
        return gm_ears::Outcome::Ear;
    }

private:
    struct Segment {
        gm_point start, dir;
        double length;
        bool holds(const gm_point& x) const { return gm_lineseg_p_on(&start, &x, &dir, length) != 0; }
    };
    // What one edge says of the ear: nothing (the next edge has its say), no ear, or an ear at once.
    enum Decision { kPasses, kBlocks, kMakesEar };

    // The edge from `from` to `to` against the ear (corner[0], corner[1], corner[2]) = (P, Q, S).
    Decision edgeDecides(const gm_point& from, const gm_point& to, const gm_point* corner, const gm_point* dir,
                         const Segment& pq, const Segment& qs, const Segment& ps) const
    {
        if (inTriangle(to, corner, dir, true) || inTriangle(from, corner, dir, true)) {
            return kBlocks;
        }
        if ((nearLine(from, pq.start, pq.dir) && nearLine(to, pq.start, pq.dir)) ||
            (nearLine(from, qs.start, qs.dir) && nearLine(to, qs.start, qs.dir))) {
            return kPasses;
        }
        const bool a1 = pq.holds(from), a2 = pq.holds(to), b1 = qs.holds(from), b2 = qs.holds(to);
        const bool c1 = ps.holds(from), c2 = ps.holds(to);
        if ((a1 && a2) || (b1 && b2)) {
            return kPasses;
        }
        if ((c1 && c2) || (c1 && !a1 && !b1) || (a1 && b2) || (c2 && !c1 && !a2 && !b2) || (a2 && b1) || (a1 && c2) ||
            (a2 && c1) || (b1 && c2) || (b2 && c1)) {
            return kBlocks;
        }
        if (c1 || c2) {
            return kPasses;
        }
        const gm_point &p = corner[0], &s = corner[2];
        gm_point x{};
        if (gm_lineseg_intersection_xy_ex(&from, &to, &p, &s, &x, 1, nullptr, nullptr) != 0) {
            return kPasses;
        }
        // A crossing at a corner of the diagonal, by an edge that does not start on the ear's sides.
        const double t2 = tol2();
        if ((gmv::dist2xy(x, p) <= t2 || gmv::dist2xy(x, s) <= t2) && !a1 && !b1) {
            return kMakesEar;
        }
        return kBlocks;
    }

    gm_ears::EarWork& w_;
    const std::vector<gm_area_vertex>& v_;
    std::vector<double> sines_;
    std::vector<int> edges_;
};

bool appendTriangle(gm_area_contour_list* l, const gm_area_vertex& a, const gm_area_vertex& b, const gm_area_vertex& c)
{
    Contour t;
    return gm_area_contour_append_vertex_rec(t.get(), &a) && gm_area_contour_append_vertex_rec(t.get(), &b) &&
           gm_area_contour_append_vertex_rec(t.get(), &c) && gm_area_contour_list_append(l, t.get());
}

} // namespace

bool gm_area_detail::cutTriangles(const gm_area_contour* c, const TriangleSink& emit)
{
    if (c->count < 3 || !finiteXy(c)) {
        return false;
    }
    if (c->count == 3) {
        return emit(c->vertices[0], c->vertices[1], c->vertices[2]);
    }
    Contour w;
    if (!gm_area_contour_copy(w.get(), c)) {
        return false;
    }
    gm_area_contour_orient(w.get(), GM_AREA_CCW_OUTLINES);
    std::vector<gm_area_vertex> v(w->vertices, w->vertices + w->count);
    std::vector<gm_point> corners;
    corners.reserve(v.size());
    for (const gm_area_vertex& x : v) {
        corners.push_back(pointOf(x));
    }
    // The inclusive tests reach the tolerance beyond the edge lines and the others a little more:
    // three tolerances from the edge lines hold all that can change an ear's answer.
    gm_ears::EarWork work(std::move(corners), 3 * tol());
    AreaEarTest test(work, v);
    return work.cutEars(test, [&](int a, int b, int d) {
        return emit(v[static_cast<size_t>(a)], v[static_cast<size_t>(b)], v[static_cast<size_t>(d)]);
    }) == gm_ears::kDone;
}

int gm_area_triangulate(gm_area_contour_list* triangles, const gm_area_contour* c)
{
    // Three vertices are the triangle as it is, in its own orientation.
    auto triangulate = [&] {
        const bool ok = c->count == 3 && finiteXy(c) ? gm_area_contour_list_append(triangles, c)
                                      : cutTriangles(c, [&](const gm_area_vertex& a, const gm_area_vertex& b,
                                                            const gm_area_vertex& d) {
                                            return appendTriangle(triangles, a, b, d);
                                        });
        return ok ? GM_AREA_DONE : GM_AREA_FAILED;
    };
    return intoCleared(triangulate, triangles) ==
                   GM_AREA_DONE
               ? 1
               : 0;
}

int gm_area_point_in_triangle_xy(const gm_point* p, const gm_area_contour* t, const gm_point* e1, const gm_point* e2,
                                 const gm_point* e3, bool inclusive)
{
    if (t->count < 3) {
        return 0;
    }
    const gm_point corner[3] = {pointOf(t->vertices[0]), pointOf(t->vertices[1]), pointOf(t->vertices[2])};
    const gm_point dir[3] = {*e1, *e2, *e3};
    return inTriangle(*p, corner, dir, inclusive) ? 1 : 0;
}

