// The ball segment: builders, reader, profile, and its face, mesh, surface, count and scale handlers.
#include "geometry/primitives/gm_ballsegment.h"

#include <algorithm>
#include <cmath>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

// Turns a spherical cap stored as a run of four nodes into face, mesh and surface models. The
// builders check their input before they append anything; the reader adds the derived sphere and
// settles whether there is a cut, and the handlers rely on that answer. The model handlers go
// through takeProfile, which reads the run, moves the index past it and slices the dome into rings
// from the base to the top; they then join neighbouring rings point by point. The profile thus
// fixes the number of rows, and the face count repeats the band arithmetic of the face model.
// Scaling rewrites the nodes in place.
constexpr int kSegmentNodes = 4;

// The start is saved first because takeRun moves *index past the run, while the reader needs the
// index of the header.
bool takeSegment(const gm_model* m, int* index, gm_ballsegment_data* s)
{
    const int start = *index;
    return gmprim::takeRun(m, index, kSegmentNodes) && gm_ballsegment_read(m, start, s) == 0;
}

// Three points are the fewest that span a ring, so 0, 1 or a negative count becomes 3. The face
// model and the face count must share this clamp, or their totals would differ.
int ballSegmentSegments(int segments)
{
    return std::max(3, segments);
}

// The segment run at *index with the profile of its models at n segments, the index moved past it;
// false for a cut run.
bool takeProfile(const gm_model* m, int* index, int n, gm_ballsegment_data* s, std::vector<gm_ballsegment_ring>* profile)
{
    if (!takeSegment(m, index, s)) {
        return false;
    }
    *profile = gm_ballsegment_profile_rings(*s, (s->flags & GM_BALLSEG_FINE_PROFILE) ? 2 * n : n);
    return true;
}

// Every ring starts on N and has n points, even when the profile itself is doubled, so point i of
// neighbouring rings lies on the same meridian and the bands can be joined by index.
std::vector<gm_point> ringOf(const gm_ballsegment_data& s, const gm_ballsegment_ring& ring, int n)
{
    return gmprim::ringPoints(ring.centre, ring.radius, s.direction, &s.normal, n);
}

// A plain test against 0 is enough because the reader sets c to exactly 0 for a cut within the
// tolerance or too wide for the base. It holds only for data that came through the reader.
bool hasCut(const gm_ballsegment_data& s)
{
    return s.c > 0;
}

} // namespace

int gm_ballsegment_cutted(gm_model* model, const gm_point* base, const gm_point* direction, const gm_point* normal,
                          double baseRadius, double height, double cutRadius, uint16_t basePen, uint16_t bodyPen,
                          uint16_t cutPen, uint16_t flags)
{
    const double tol = gm_equpoint_tolerance();
    // The negated comparisons also reject NaN, which fails every comparison. A cut radius of 0 or
    // less passes and reads back as no cut.
    if (!(baseRadius >= tol) || !(height >= tol) || !std::isfinite(baseRadius) || !std::isfinite(height) ||
        !std::isfinite(cutRadius) || cutRadius > baseRadius - tol || !gmprim::finite(*base)) {
        return -1;
    }
    gm_point d, n;
    if (!gmprim::unitDirection(*direction, &d)) {
        return -1;
    }
    if (normal) {
        if (!gmprim::unitDirection(*normal, &n)) {
            return -1;
        }
    } else {
        gm_vector_default_normal(&d, &n);
    }
    // Room for the whole run is claimed before the first append, so running out of memory cannot
    // leave half a segment in the model.
    const int rc = gm_model_prealloc(model, kSegmentNodes);
    if (rc != 0) {
        return rc;
    }
    // Capping the height keeps the dome at a hemisphere or less: a = 5 with h = 8 is stored as h =
    // 5, which gives R = 50 / 10 = 5. The profile needs this, since its rings must shrink on the
    // way up.
    const gm_point dim{baseRadius, std::min(height, baseRadius), cutRadius};
    gm_model_append_node3(model, GMNODE_BALLSEG_P, basePen, base);
    gm_model_append_node3(model, GMNODE_BALLSEG_DIR, bodyPen, &d);
    gm_model_append_node3(model, GMNODE_BALLSEG_NORMAL, flags, &n);
    gm_model_append_node3(model, GMNODE_BALLSEG_DIM, cutPen, &dim);
    return 0;
}

int gm_ballsegment(gm_model* model, const gm_point* base, const gm_point* direction, const gm_point* normal,
                   double baseRadius, double height, uint16_t basePen, uint16_t bodyPen, uint16_t flags)
{
    return gm_ballsegment_cutted(model, base, direction, normal, baseRadius, height, 0, basePen, bodyPen,
                                 GM_PEN_INVISIBLE, flags);
}

int gm_ballsegment_read(const gm_model* model, int index, gm_ballsegment_data* seg)
{
    if (index < 0 || index + kSegmentNodes > model->count) {
        return -1;
    }
    const gm_node* n = model->nodes + index;
    seg->base = gm_node_point(n[0]);
    seg->basePen = n[0].pen;
    seg->direction = gm_node_point(n[1]);
    seg->bodyPen = n[1].pen;
    seg->normal = gm_node_point(n[2]);
    seg->flags = n[2].pen;
    seg->a = n[3].x;
    seg->h = n[3].y;
    seg->c = n[3].z;
    seg->cutPen = n[3].pen;
    const double tol = gm_equpoint_tolerance();
    // This has to come before the cut height is worked out, so that a cut dropped here leaves
    // cutHeight at h.
    if (seg->c > seg->a - tol) {
        seg->c = 0;
    }
    // Follows from R^2 = a^2 + (R - h)^2. For a = 4 and h = 2, R = 20 / 4 = 5 and the centre lies
    // 3 below the base. The height must not be 0, which the builder ensures.
    seg->sphereRadius = (seg->a * seg->a + seg->h * seg->h) / (2 * seg->h);
    gm_point_move_unitv(&seg->sphereCentre, &seg->base, &seg->direction, seg->h - seg->sphereRadius);
    const double R = seg->sphereRadius;
    // With a = 4, h = 2, R = 5 and c = 3 the root is 4, so the cut lies at 2 - (5 - 4) = 1 above
    // the base. The max keeps rounding from putting a negative number under the root.
    seg->cutHeight = seg->c > tol ? seg->h - (R - std::sqrt(std::max(0.0, R * R - seg->c * seg->c))) : seg->h;
    gm_point_move_unitv(&seg->cutCentre, &seg->base, &seg->direction, seg->cutHeight);
    if (!(seg->c > tol)) {
        seg->c = 0;
    }
    return 0;
}

// Steps one arc over the dome, from one end of a base diameter to the other in the plane normal to
// N, and pairs its points from both ends inwards. Each pair spans the diameter of one ring.
int gm_ballsegment_profile(const gm_ballsegment_data* seg, int segs, gm_ballsegment_ring* rings, int room)
{
    const gm_ballsegment_data& s = *seg;
    const double tol = gm_equpoint_tolerance();
    const gm_point y = crossNormalized(s.direction, s.normal);
    const gm_point q1 = addScaled(s.base, y, s.a), q2 = addScaled(s.base, y, -s.a);
    const std::vector<gm_point> arc =
        gmprim::arcPoints(s.sphereCentre, s.normal, q1, q2, GM_2PI / std::max(3, segs));
    const int m = static_cast<int>(arc.size());
    const gm_ballsegment_ring cut{s.cutCentre, s.c};
    int count = 0;
    auto add = [&](const gm_ballsegment_ring& r) {
        // Rings beyond room are counted but not written, so the return value tells the caller how
        // many the profile needs.
        if (count < room) {
            rings[count] = r;
        }
        ++count;
    };
    add({s.base, s.a});
    // With 7 arc points j = 1 pairs with 5, j = 2 with 4, and j = 3 meets itself at the top: four
    // rings with the base. The ends, 0 and 6, are the base ring already added.
    for (int j = 1; j <= m - 1 - j; ++j) {
        const gm_point &p = arc[j], &q = arc[m - 1 - j];
        if (j == m - 1 - j) {
            add(hasCut(s) ? cut : gm_ballsegment_ring{p, 0});
            return count;
        }
        const double radius = std::sqrt(dist2(p, q)) / 2;
        // The first ring that has shrunk to the cut radius is replaced by the exact cut circle.
        // The margin of five tolerances avoids a sliver band just below it.
        if (hasCut(s) && radius <= s.c + 5 * tol) {
            add(cut);
            return count;
        }
        // The midpoint of the pair is the ring's centre. The gmv:: is needed because the local
        // lambda add hides the vector function.
        add({scale(gmv::add(p, q), 0.5), radius});
    }
    // An even number of arc points has no middle one, so an uncut dome closes at the centre of its
    // last ring. The test against room avoids reading an entry that was never written.
    const gm_point last = count <= room ? rings[count - 1].centre : s.base;
    add(hasCut(s) ? cut : gm_ballsegment_ring{last, 0});
    return count;
}

int gm_ballsegment_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_ballsegment_data s;
    std::vector<gm_ballsegment_ring> profile;
    const int n = ballSegmentSegments(segments);
    if (!takeProfile(source, index, n, &s, &profile)) {
        return -1;
    }
    const int K = static_cast<int>(profile.size()) - 1;
    constexpr uint16_t F = GM_PEN_FACET_EDGE;
    gmprim::Appends out;
    // K - 1 is a valid index because the profile puts a closing ring after the base on every path.
    std::vector<gm_point> lower = ringOf(s, profile[K - 1], n);
    if (hasCut(s)) {
        const std::vector<gm_point> cut = ringOf(s, profile[K], n);
        for (int i = 0; i < n; ++i) {
            const int next = (i + 1) % n;
            // A corner's pen belongs to the edge towards the next corner, so the pen of cut[next],
            // the last corner, draws the edge back to cut[i] on the cut circle.
            out(gm_pface_4(target, &cut[i], F, &lower[i], F, &lower[next], F, &cut[next], s.cutPen));
        }
    } else {
        const gm_point apex = profile[K].centre;
        for (int i = 0; i < n; ++i) {
            out(gm_pface_3(target, &apex, F, &lower[i], F, &lower[(i + 1) % n], F));
        }
    }
    for (int k = K - 2; k >= 0; --k) {
        // The lower ring of one band is the upper ring of the next, so moving it here means each
        // ring is computed once.
        const std::vector<gm_point> upper = std::move(lower);
        lower = ringOf(s, profile[k], n);
        const uint16_t p = k == 0 ? s.basePen : F;
        for (int i = 0; i < n; ++i) {
            const int next = (i + 1) % n;
            out(gm_pface_4(target, &upper[i], F, &lower[i], p, &lower[next], F, &upper[next], F));
        }
    }
    return out.result();
}

int gm_ballsegment_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags)
{
    gm_ballsegment_data s;
    std::vector<gm_ballsegment_ring> profile;
    const int n = ballSegmentSegments(segments);
    if (!takeProfile(source, index, n, &s, &profile)) {
        return -1;
    }
    const bool closed = flags & 0x1000;
    // An open row repeats its first point to close the circle: n = 12 gives 13 columns, or 12 when
    // the mesh flag closes it.
    const int columns = closed ? n : n + 1;
    const int K = static_cast<int>(profile.size()) - 1;
    std::vector<gm_point> points;
    points.reserve(static_cast<size_t>(K + 1) * columns);
    auto addRing = [&](const gm_ballsegment_ring& ring) {
        const std::vector<gm_point> p = ringOf(s, ring, n);
        points.insert(points.end(), p.begin(), p.end());
        if (!closed) {
            points.push_back(p.front());
        }
    };
    if (hasCut(s)) {
        addRing(profile[K]);
    } else {
        // The apex is repeated across a whole row because the mesh needs rows of equal length.
        points.insert(points.end(), columns, profile[K].centre);
    }
    for (int k = K - 1; k >= 0; --k) {
        addRing(profile[k]);
    }
    const uint16_t pen = gm_pick_pen(s.basePen, s.bodyPen, 0, 0);
    // The flag value must agree with columns: 97 goes with rows of n points, 33 with rows that
    // repeat the first.
    return gm_emit_mesh_rows(target, points.data(), K + 1, columns, pen, closed ? 97 : 33) == -2 ? -2 : 0;
}

int gm_ballsegment_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_ballsegment_data s;
    std::vector<gm_ballsegment_ring> profile;
    const int n = ballSegmentSegments(segments);
    if (!takeProfile(source, index, n, &s, &profile)) {
        return -1;
    }
    const int K = static_cast<int>(profile.size()) - 1;
    std::vector<gm_point> normals, points;
    for (int k = K; k >= 0; --k) {
        if (k == K && !hasCut(s)) {
            // All n points of this row coincide at the apex, where the sphere's normal is the axis
            // itself.
            normals.insert(normals.end(), n, s.direction);
            points.insert(points.end(), n, profile[K].centre);
            continue;
        }
        for (const gm_point& p : ringOf(s, profile[k], n)) {
            gm_point u;
            gm_unitvector_build(&s.sphereCentre, &p, &u);
            normals.push_back(u);
            points.push_back(p);
        }
    }
    return gm_emit_surface_grid(target, GM_SURFACE_CLOSED_GRID, normals.data(), points.data(), K + 1, n) == -2 ? -2
                                                                                                             : 0;
}

int gm_ballsegment_count_face_nodes(const gm_model* source, int* index, int segments)
{
    gm_ballsegment_data s;
    std::vector<gm_ballsegment_ring> profile;
    const int n = ballSegmentSegments(segments);
    if (!takeProfile(source, index, n, &s, &profile)) {
        return 0;
    }
    const int rings = static_cast<int>(profile.size());
    if (rings < 2) {
        return 0;
    }
    // The top band has n triangles or n quads, and each of the other rings - 2 bands has n quads.
    // For n = 12 and 4 rings without a cut this is 36 + 2 * 48 = 132.
    return (hasCut(s) ? 4 * n : 3 * n) + (rings - 2) * 4 * n;
}

int gm_ballsegment_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    gm_ballsegment_data s;
    const int start = *index;
    if (!takeSegment(model, index, &s)) {
        return -1;
    }
    const gmprim::Mapping map(cs, direction);
    const gm_point y = crossNormalized(s.direction, s.normal);
    gm_point d = map.vector(s.direction), n = map.vector(s.normal);
    // A ring has to stay a circle, so the shorter of the two mapped cross axes sets both radii:
    // stretched by 2 along N and 3 along Y, a = 4 becomes 8.
    const double across = std::min(map.lengthOf(s.normal), map.lengthOf(y));
    gm_node* nodes = model->nodes + start;
    nodes[3].x *= across;
    // The length of the mapped axis is the height's stretch factor, so it must be taken before d
    // is normalized.
    nodes[3].y *= std::sqrt(dot(d, d));
    nodes[3].z *= across;
    gm_vector_normalize(&d);
    gm_vector_normalize(&n);
    gm_node_set_point(nodes[0], map.point(s.base));
    gm_node_set_point(nodes[1], d);
    gm_node_set_point(nodes[2], n);
    return 0;
}

// The extern declaration in the header gives this const object external linkage; without it the
// table could not refer to the row. The template arguments name the trailing parameters of each
// handler in order.
const gm_prim_entry gm_ballsegment_row = {GMNODE_BALLSEG_P, "ballsegment", 4,
    {gm_model_handler<gm_ballsegment_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_ballsegment_to_meshmodel, gm_args::Segments, gm_args::Flags>,
     gm_edgepic_handler<gm_ballsegment_to_edgepic, gm_args::Segments, gm_args::Step>,
     gm_model_handler<gm_ballsegment_to_surfacemodel, gm_args::Segments>,
     gm_count_handler<gm_ballsegment_count_face_nodes, gm_args::Segments>},
    gm_scale_handler<gm_ballsegment_scale>};
