// Contours of the polygon-area engine: the vertex ring, its orientation and box, the point test,
// classification against another contour, and the conversion from and to point arrays.
#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/polygon/gm_area_internal.h"
#include "geometry/polygon/gm_area_scratch.h"
#include "geometry/polygon/gm_plane_grid.h"
#include "geometry/polygon/gm_poly.h"

using namespace gm_area_detail;

namespace {

constexpr int kGrowth = 50;
// 179.9 degrees: a step of the winding angle this large passes over a slit.
constexpr double kSlitStep = 3.139847324337796;
constexpr double kPi = 3.14159265358979;
// Contours up to this size look for coinciding vertices pair by pair; larger ones through a grid.
constexpr int kPairwiseLimit = 64;

// Caches that a change of the vertices makes stale.
void changed(gm_area_contour* c)
{
    c->orientation = 0;
    c->boxValid = 0;
}

// The shoelace sum over the edges: twice the signed area, negative for a clockwise contour.
double twiceSignedArea(const gm_area_contour* c)
{
    double sum = 0;
    for (int i = 0; i < c->count; ++i) {
        const gm_area_vertex &a = c->vertices[i], &b = c->vertices[gm_area_contour_next_index(c, i)];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

bool growTo(gm_area_contour* c, int capacity)
{
    void* grown = reallocate(c->vertices, static_cast<size_t>(capacity) * sizeof(gm_area_vertex));
    if (!grown) {
        gm_area_contour_reset(c);
        return false;
    }
    c->vertices = static_cast<gm_area_vertex*>(grown);
    c->capacity = capacity;
    return true;
}

bool roomForOne(gm_area_contour* c)
{
    return c->count < c->capacity || growTo(c, c->capacity + kGrowth);
}

} // namespace

double gm_area_detail::contourArea(const gm_area_contour* c)
{
    return std::fabs(twiceSignedArea(c)) / 2;
}

void gm_area_contour_reset(gm_area_contour* c)
{
    release(c->vertices);
    *c = gm_area_contour{};
}

void gm_area_contour_destroy(gm_area_contour* c, int freeFlags)
{
    gm_area_contour_reset(c);
    if (freeFlags & 1) {
        release(c);
    }
}

namespace {

// target becomes a copy of source with room for `room` more vertices, in the memory take gives.
template <class Take>
bool copyInto(gm_area_contour* target, const gm_area_contour* source, int room, Take take)
{
    if (target == source) {
        return true;
    }
    gm_area_contour_reset(target);
    const int capacity = source->count + room;
    if (capacity > 0) {
        void* vertices = take(static_cast<size_t>(capacity) * sizeof(gm_area_vertex));
        if (!vertices) {
            return false;
        }
        target->vertices = static_cast<gm_area_vertex*>(vertices);
        target->capacity = capacity;
    }
    std::copy(source->vertices, source->vertices + source->count, target->vertices);
    target->count = source->count;
    target->orientation = source->orientation;
    target->boxMin = source->boxMin;
    target->boxMax = source->boxMax;
    target->boxValid = source->boxValid;
    target->selfTouching = source->selfTouching;
    target->knownSimple = source->knownSimple;
    return true;
}

} // namespace

namespace gm_area_detail {

bool copyContour(gm_area_contour* target, const gm_area_contour* source, int room)
{
    return copyInto(target, source, room, [](size_t bytes) { return reallocate(nullptr, bytes); });
}

bool copyWorkingContour(gm_area_contour* target, const gm_area_contour* source, int room)
{
    return copyInto(target, source, room, scratchRecord);
}

} // namespace gm_area_detail

bool gm_area_detail::roomForAppends(gm_area_contour* c, int n)
{
    const int need = c->count + n;
    if (need <= c->capacity) {
        return true;
    }
    return growTo(c, c->capacity + (need - c->capacity + kGrowth - 1) / kGrowth * kGrowth);
}

bool gm_area_detail::roomForWorkingAppends(gm_area_contour* c, int n)
{
    if (c->capacity > 0 || n <= 0) {
        return roomForAppends(c, n);
    }
    const int capacity = (n + kGrowth - 1) / kGrowth * kGrowth;
    void* vertices = scratchRecord(static_cast<size_t>(capacity) * sizeof(gm_area_vertex));
    if (!vertices) {
        gm_area_contour_reset(c);
        return false;
    }
    c->vertices = static_cast<gm_area_vertex*>(vertices);
    c->capacity = capacity;
    return true;
}

bool gm_area_contour_copy(gm_area_contour* target, const gm_area_contour* source)
{
    return copyContour(target, source, kGrowth);
}

bool gm_area_contour_append_vertex_rec(gm_area_contour* c, const gm_area_vertex* v)
{
    const gm_area_vertex copy = *v;
    if (!roomForOne(c)) {
        return false;
    }
    c->vertices[c->count++] = copy;
    changed(c);
    return true;
}

bool gm_area_contour_append_vertex(gm_area_contour* c, const gm_point* p, uint32_t id, uint8_t cls)
{
    const gm_area_vertex v{id, p->x, p->y, p->z, cls};
    return gm_area_contour_append_vertex_rec(c, &v);
}

bool gm_area_contour_insert_vertex(gm_area_contour* c, int i, const gm_point* p, uint32_t id, uint8_t cls)
{
    i = std::max(i, 0);
    if (i >= c->count - 1) {
        return gm_area_contour_append_vertex(c, p, id, cls);
    }
    const gm_area_vertex v{id, p->x, p->y, p->z, cls};
    if (!roomForOne(c)) {
        return false;
    }
    std::copy_backward(c->vertices + i + 1, c->vertices + c->count, c->vertices + c->count + 1);
    c->vertices[i + 1] = v;
    ++c->count;
    changed(c);
    return true;
}

void gm_area_contour_remove_vertex(gm_area_contour* c, int i)
{
    if (i < 0 || i >= c->count) {
        return;
    }
    std::copy(c->vertices + i + 1, c->vertices + c->count, c->vertices + i);
    --c->count;
    changed(c);
}

gm_area_vertex* gm_area_contour_vertex_at(const gm_area_contour* c, int i)
{
    return i >= 0 && i < c->count ? &c->vertices[i] : nullptr;
}

int gm_area_contour_next_index(const gm_area_contour* c, int i)
{
    return i + 1 < c->count ? i + 1 : 0;
}

bool gm_area_contour_has_vertex(const gm_area_contour* c, uint32_t id)
{
    return std::any_of(c->vertices, c->vertices + c->count, [id](const gm_area_vertex& v) { return v.id == id; });
}

bool gm_area_contour_has_edge(const gm_area_contour* c, uint32_t a, uint32_t b)
{
    for (int i = 0; i < c->count; ++i) {
        if (c->vertices[i].id == a && c->vertices[gm_area_contour_next_index(c, i)].id == b) {
            return true;
        }
    }
    return false;
}

int gm_area_contour_count_edge(const gm_area_contour* c, uint32_t a, uint32_t b)
{
    int n = 0;
    if (a == b) {
        for (int i = 0; i < c->count; ++i) {
            n += c->vertices[i].id == a && c->vertices[gm_area_contour_next_index(c, i)].id == a;
        }
        return n;
    }
    // Every such edge has one end at a: counted there, by the vertex after a or the one before it.
    for (int i = 0; i < c->count; ++i) {
        if (c->vertices[i].id == a) {
            n += c->vertices[gm_area_contour_next_index(c, i)].id == b;
            n += c->vertices[i > 0 ? i - 1 : c->count - 1].id == b;
        }
    }
    return n;
}

bool gm_area_contour_all_of_class(const gm_area_contour* c, uint8_t cls)
{
    return std::all_of(c->vertices, c->vertices + c->count, [cls](const gm_area_vertex& v) { return v.cls == cls; });
}

namespace gm_area_detail {

int contourFromCoords(gm_area_contour* c, const double (*p)[3], int n, uint32_t* ids, bool clean)
{
    gm_area_contour_reset(c);
    for (int i = 0; i < n; ++i) {
        // A point without a place cannot be compared or classified: the polygon is degenerate.
        if (!std::isfinite(p[i][0]) || !std::isfinite(p[i][1])) {
            return GM_AREA_DEGENERATE;
        }
    }
    if (n > 0 && !growTo(c, n + kGrowth)) {
        return GM_AREA_FAILED;
    }
    for (int i = 0; i < n; ++i) {
        c->vertices[i] = {(*ids)++, p[i][0], p[i][1], p[i][2], GM_AREA_OUTSIDE};
    }
    c->count = n;
    if (clean) {
        gm_area_contour_remove_repeats(c);
    }
    return c->count < 3 ? GM_AREA_DEGENERATE : GM_AREA_DONE;
}

} // namespace gm_area_detail

namespace {

// Step 5 of the cleaning: each vertex i takes the position and id of every later vertex j (j at
// least i + 2, the pair first-last excepted) that coincides with it, in the order of j, each time
// measured from where vertex i has got to. Vertices after i have not moved yet.
void shareCoincidingPairwise(gm_area_contour* c)
{
    const int n = c->count;
    const double limit = coincideLimit();
    for (int i = 0; i < n; ++i) {
        gm_area_vertex& vi = c->vertices[i];
        for (int j = i + 2; j < n; ++j) {
            if ((i == 0 && j == n - 1) || !coincide(vi, c->vertices[j], limit)) {
                continue;
            }
            vi.x = c->vertices[j].x;
            vi.y = c->vertices[j].y;
            vi.id = c->vertices[j].id;
            c->selfTouching = 1;
        }
    }
}

// The same as shareCoincidingPairwise, finding the next coinciding j through a grid of the
// positions the later vertices still have.
void shareCoincidingByGrid(gm_area_contour* c)
{
    const int n = c->count;
    const double reach = std::sqrt(1.01 * tol2());
    gm_area_contour_bbox(c);
    gm_grid::PlaneGrid grid;
    grid.init(c->boxMin.x, c->boxMin.y, c->boxMax.x, c->boxMax.y, n);
    gm_grid::CellLists cells;
    cells.init(grid.cellCount());
    cells.reserve(static_cast<size_t>(n));
    ScratchVector<gm_area_vertex> original(c->vertices, c->vertices + n);
    for (int j = 0; j < n; ++j) {
        const gm_point p = pointOf(original[static_cast<size_t>(j)]);
        cells.add(grid.cellOf(p), j, 0);
    }
    for (int i = 0; i < n; ++i) {
        gm_area_vertex& vi = c->vertices[i];
        int last = i + 1;
        for (;;) {
            int found = n;
            grid.forBox(vi.x - reach, vi.y - reach, vi.x + reach, vi.y + reach, [&](int cell) {
                cells.visit(cell, [&](int j, int) {
                    if (j > last && j < found && !(i == 0 && j == n - 1) &&
                        coincide(vi, original[static_cast<size_t>(j)])) {
                        found = j;
                    }
                    return true;
                });
            });
            if (found == n) {
                break;
            }
            const gm_area_vertex& vj = original[static_cast<size_t>(found)];
            vi.x = vj.x;
            vi.y = vj.y;
            vi.id = vj.id;
            c->selfTouching = 1;
            last = found;
        }
    }
}

} // namespace

void gm_area_contour_remove_repeats(gm_area_contour* c)
{
    c->selfTouching = 0;
    c->knownSimple = 0;
    const double limit = coincideLimit();
    for (int i = 1; i < c->count;) {
        if (coincide(c->vertices[i], c->vertices[i - 1], limit)) {
            gm_area_contour_remove_vertex(c, i);
        } else {
            ++i;
        }
    }
    if (c->count >= 3 && coincide(c->vertices[c->count - 1], c->vertices[0], limit)) {
        gm_area_contour_remove_vertex(c, c->count - 1);
    }
    gm_area_contour_remove_dummies(c, true);
    if (c->count <= kPairwiseLimit) {
        shareCoincidingPairwise(c);
    } else {
        shareCoincidingByGrid(c);
    }
    changed(c);
}

namespace {

// The reach of the on-segment test (gm_lineseg_p_position_xy) around the line through a segment, squared
// per squared length: a point farther off the line than this the test answers 0 for. The test finds a
// point at an end within the larger of the tolerance and 1e-5 (below which plan distances are 0), and
// along the segment within the tolerance of its direction, which may have been put onto an axis up to
// 1.5e-6 rad away. Twice both, with room for rounding.
struct OffLine {
    explicit OffLine(double tolerance)
    {
        const double t = std::max(tolerance, 1e-5);
        reach2 = 8 * t * t;
    }
    // Whether p lies so far off the line through a and b that the on-segment test answers 0; false
    // where it cannot tell.
    bool far(const gm_point& a, const gm_point& b, const gm_point& p) const
    {
        const double ux = b.x - a.x, uy = b.y - a.y, vx = p.x - a.x, vy = p.y - a.y;
        const double len2 = ux * ux + uy * uy;
        const double slack = 1e-12 * (std::fabs(vx * uy) + std::fabs(vy * ux));
        const double off = std::fabs(vx * uy - vy * ux) - slack;
        return off > 0 && off * off > len2 * (reach2 + 8e-12 * len2);
    }
    double reach2;
};

} // namespace

void gm_area_contour_remove_dummies(gm_area_contour* c, bool doublingBack)
{
    const OffLine offLine(tol());
    for (int i = 0; i < c->count && c->count >= 3;) {
        const int j = gm_area_contour_next_index(c, i), k = gm_area_contour_next_index(c, j);
        const gm_point pi = pointOf(c->vertices[i]), pj = pointOf(c->vertices[j]), pk = pointOf(c->vertices[k]);
        if (!offLine.far(pi, pk, pj) && gm_lineseg_p_position_xy(&pi, &pk, &pj) != 0) {
            // i keeps its index, also when j was vertex 0.
            gm_area_contour_remove_vertex(c, j);
            continue;
        }
        if (doublingBack && !offLine.far(pi, pj, pk) && gm_lineseg_p_position_xy(&pi, &pj, &pk) != 0) {
            gm_area_contour_remove_vertex(c, k);
            if (k < i) {
                --i;
            }
            continue;
        }
        ++i;
    }
}

int gm_area_contour_orientation(gm_area_contour* c)
{
    if (c->count < 3) {
        return 0;
    }
    if (c->orientation == 0) {
        c->orientation = twiceSignedArea(c) < 0 ? 1 : -1;
    }
    return c->orientation;
}

void gm_area_contour_orient(gm_area_contour* c, int orientation)
{
    if (gm_area_contour_orientation(c) != orientation) {
        gm_area_contour_reverse(c);
    }
}

void gm_area_contour_reverse(gm_area_contour* c)
{
    std::reverse(c->vertices, c->vertices + c->count);
    c->orientation = -c->orientation;
}

void gm_area_contour_bbox(gm_area_contour* c)
{
    if (c->count < 1) {
        c->boxMin = c->boxMax = {0, 0, 0};
        c->boxValid = 0;
        return;
    }
    gm_point lo{c->vertices[0].x, c->vertices[0].y, 0}, hi = lo;
    for (int i = 1; i < c->count; ++i) {
        const gm_area_vertex& v = c->vertices[i];
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), 0};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), 0};
    }
    c->boxMin = lo;
    c->boxMax = hi;
    c->boxValid = 1;
}

bool gm_area_contour_bbox_overlap(gm_area_contour* a, gm_area_contour* b, bool touching)
{
    if (!a->boxValid) {
        gm_area_contour_bbox(a);
    }
    if (!b->boxValid) {
        gm_area_contour_bbox(b);
    }
    const double e = tol();
    if (touching) {
        return !(a->boxMin.x > b->boxMax.x + e || b->boxMin.x > a->boxMax.x + e || a->boxMin.y > b->boxMax.y + e ||
                 b->boxMin.y > a->boxMax.y + e);
    }
    return !(a->boxMin.x > b->boxMax.x - e || b->boxMin.x > a->boxMax.x - e || a->boxMin.y > b->boxMax.y - e ||
             b->boxMin.y > a->boxMax.y - e);
}

namespace {

// A point at least this far from every vertex gets every direction to a vertex within 1e-4 of its
// true angle (the direction rounds to a right angle only within 1e-10 of the vertical).
constexpr double kClearOfVertices = 1e-6;
// An edge seen from p under less than pi - 0.009 turns the winding angle by a step that is its true
// angle within 2e-4: well short of the slit step, and never taken round the other way.
constexpr double kOpenAngleTan = 0.01;

// The winding number of c about p by the crossings of a ray to the right, when it is sure to be what
// the sum of the winding angle's steps tells (true): p clear of every vertex and seen from no edge
// under nearly a straight angle. Then that sum is 2 pi times the winding number to within rounding,
// and the slit rule cannot apply.
bool windingWhereClear(const gm_area_contour* c, const gm_point& p, int* winding)
{
    const double clear2 = kClearOfVertices * kClearOfVertices;
    int w = 0;
    for (int k = 0; k < c->count; ++k) {
        const gm_area_vertex &a = c->vertices[k], &b = c->vertices[gm_area_contour_next_index(c, k)];
        const double ux = a.x - p.x, uy = a.y - p.y, vx = b.x - p.x, vy = b.y - p.y;
        const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
        if (!(ux * ux + uy * uy > clear2) || !(dot >= 0 || std::fabs(cross) > kOpenAngleTan * -dot)) {
            return false;
        }
        if (a.y <= p.y && b.y > p.y && cross > 0) {
            ++w;
        } else if (b.y <= p.y && a.y > p.y && cross < 0) {
            --w;
        }
    }
    *winding = w;
    return true;
}

// The point test with the fine flag, step by step: the winding angle about p, with the slit rule.
int pointInsideFine(const gm_area_contour* c, const gm_point& p)
{
    int winding = 0;
    if (windingWhereClear(c, p, &winding)) {
        return winding != 0 ? 2 : 0;
    }
    const double t = tol() * 0.0001;
    double sum = 0, before = 0;
    for (int k = 0; k <= c->count; ++k) {
        const gm_area_vertex& v = c->vertices[k % c->count];
        const gm_point q = pointOf(v);
        if (gmv::dist2xy(p, q) <= t * t) {
            return 1;
        }
        const double angle = gm_direction_angle_xy(&p, &q);
        if (k > 0) {
            const double step = gm_angle_delta(before, angle);
            if (std::fabs(step) > kSlitStep && c->selfTouching &&
                gm_area_contour_has_edge(c, v.id, c->vertices[k - 1].id)) {
                return 2;
            }
            sum += step;
        }
        before = angle;
    }
    return std::fabs(sum) > kPi ? 2 : 0;
}

// The point test without the fine flag. A point within the tolerance of a vertex or on an edge is
// on the border, whichever comes first. Any other point is at least the tolerance away from every
// edge, where the winding angle sums to 2 pi times the winding number: it is inside exactly when
// that number is not 0, which the crossings of a ray tell without an angle.
int pointInsideCoarse(const gm_area_contour* c, const gm_point& p)
{
    const double e = tol(), e2 = tol2();
    int winding = 0;
    for (int k = 0; k < c->count; ++k) {
        const gm_area_vertex &va = c->vertices[k], &vb = c->vertices[gm_area_contour_next_index(c, k)];
        const gm_point a = pointOf(va), b = pointOf(vb);
        if (gmv::dist2xy(p, a) <= e2) {
            return 1;
        }
        if (p.x >= std::min(a.x, b.x) - e && p.x <= std::max(a.x, b.x) + e && p.y >= std::min(a.y, b.y) - e &&
            p.y <= std::max(a.y, b.y) + e && gm_lineseg_p_position_xy(&a, &b, &p) != 0) {
            return 1;
        }
        const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y && b.y > p.y && side > 0) {
            ++winding;
        } else if (b.y <= p.y && a.y > p.y && side < 0) {
            --winding;
        }
    }
    return winding != 0 ? 2 : 0;
}

} // namespace

int gm_area_contour_point_inside(const gm_area_contour* c, const gm_point* p, bool fine)
{
    if (c->count < 3) {
        return 0;
    }
    return fine ? pointInsideFine(c, *p) : pointInsideCoarse(c, *p);
}

void gm_area_contour_classify(gm_area_contour* a, const gm_area_contour* b)
{
    for (int i = 0; i < a->count; ++i) {
        gm_area_vertex& v = a->vertices[i];
        const gm_point p = pointOf(v);
        v.cls = static_cast<uint8_t>(gm_area_contour_point_inside(b, &p, false));
    }
}
