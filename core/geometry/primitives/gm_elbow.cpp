// The elbow: builder, reader, centre line, and its face, mesh, surface, count and scale handlers.
#include "geometry/primitives/gm_elbow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

// Stores a circular duct bend as four consecutive nodes and turns such a run into tube faces, a
// mesh or a grid surface. The builder writes the values without checking that the legs form a
// usable bend. The handlers here first go through takeBend, which reads the run, derives the bend
// normal and the ring count, and builds the centre line; a refusal there ends the call before
// anything is written. Rings of points with half the diameter as radius are then placed at the
// stations of that line.
constexpr int kElbowNodes = 4;
constexpr double kNarrowest = 0.0628318530717958;  // 3.6 degrees
constexpr double kWidest = 3.1328660073298185;     // 179.5 degrees
constexpr int kMostSegments = 64;

// A unit copy of v, or v itself when it has no direction: the handlers refuse such an elbow.
gm_point storedDirection(const gm_point& v)
{
    gm_point u;
    return gmprim::unitDirection(v, &u) ? u : v;
}

} // namespace

int gm_elbow(gm_model* model, const gm_point* point, const gm_point* dir1, const gm_point* dir2, double diameter,
             double tangentLength, uint16_t pen, uint16_t flags)
{
    const double tol = gm_equpoint_tolerance();
    // The sizes are tested by negated comparisons because NaN fails every ordinary one and is
    // refused that way; infinity passes them and needs isfinite.
    if (!(diameter >= tol) || !(tangentLength >= tol) || !std::isfinite(diameter) || !std::isfinite(tangentLength) ||
        !gmprim::finite(*point) || !gmprim::finite(*dir1) || !gmprim::finite(*dir2)) {
        return -1;
    }
    const int rc = gm_model_prealloc(model, kElbowNodes);
    if (rc != 0) {
        return rc;
    }
    const gm_point u1 = storedDirection(*dir1), u2 = storedDirection(*dir2);
    const gm_point dim{diameter, tangentLength, 0};
    gm_model_append_node3(model, GMNODE_ELBOW_PINT, pen, point);
    gm_model_append_node3(model, GMNODE_ELBOW_DIR1, flags, &u1);
    gm_model_append_node3(model, GMNODE_ELBOW_DIR2, 0, &u2);
    gm_model_append_node3(model, GMNODE_ELBOW_DIM, 0, &dim);
    return 0;
}

int gm_elbow_read(const gm_model* model, int* index, gm_elbow_data* elbow)
{
    const int start = *index;
    if (start < 0 || !gmprim::takeRun(model, index, kElbowNodes)) {
        return -1;
    }
    const gm_node* n = model->nodes + start;
    elbow->point = gm_node_point(n[0]);
    elbow->pen = n[0].pen;
    elbow->dir1 = gm_node_point(n[1]);
    elbow->flags = n[1].pen;
    elbow->dir2 = gm_node_point(n[2]);
    elbow->diameter = n[3].x;
    elbow->tangent = n[3].y;
    return 0;
}

// A diameter of 100 with a tangent length of 400 gives floor(2 + 5.0001) = 7 stations, and a ratio
// of 10 reaches the limit of 10. The extra 0.0001 keeps a ratio that rounds slightly low from
// losing a station.
int gm_elbow_ring_count(double diameter, double tangentLength)
{
    if (diameter >= tangentLength) {
        return 5;
    }
    // Sizes that are not numbers give the most rings, negative ones the fewest.
    return gmv::boundedInt(std::floor(tangentLength / diameter * 0.5 + 5.0001), 5, GM_ELBOW_MAX_RINGS,
                           GM_ELBOW_MAX_RINGS);
}

// Both directions point away from P, so the arc sweeps 180 degrees minus the opening angle, and
// its radius is tan(alpha / 2) times the tangent length: 100 for legs at 90 degrees with a tangent
// length of 100. A failing call may already have written some outputs, so check the result first.
int gm_elbow_centreline(const gm_point* point, const gm_point* dir1, const gm_point* dir2, const gm_point* bendNormal,
                        double tangentLength, gm_point* centre, gm_point* points, gm_point* directions,
                        double* bendRadius, double* angle, int count)
{
    const double tol = gm_equpoint_tolerance();
    if (count < 3 || !(tangentLength >= tol)) {
        return -1;
    }
    const double alpha = gm_unitvector_angle(dir1, dir2);
    *angle = alpha;
    // A leg stored without a direction has no opening angle.
    if (!(alpha >= kNarrowest && alpha <= kWidest) || !gmprim::isUnit(*dir1) || !gmprim::isUnit(*dir2)) {
        return -2;
    }
    const int m = count - 1;
    points[0] = addScaled(*point, *dir1, tangentLength);
    directions[0] = scale(*dir1, -1);
    points[m] = addScaled(*point, *dir2, tangentLength);
    directions[m] = *dir2;
    const double rho = std::tan(alpha / 2) * tangentLength;
    *bendRadius = rho;
    if (!(rho >= tol)) {
        return -1;
    }
    // With the normal dir1 x dir2, this cross product points from end 1 to the side of dir2, into
    // the bend; the opposite normal would put the centre outside.
    const gm_point m0 = addScaled(points[0], crossNormalized(*bendNormal, *dir1), rho);
    *centre = m0;
    // Stations at equal angles about the centre, found through the chord between the ends.
    const double half = (GM_PI - alpha) / 2;
    const double step = (GM_PI - alpha) / m;
    const double h = std::sqrt(dist2(points[0], points[m])) / 2;
    const double d = h / std::tan(half);
    for (int i = 1; i < m; ++i) {
        const double phi = i * step;
        // The distance along the chord where the radius at angle phi crosses it. For a 90 degree
        // bend of radius 100 with five stations, h and d are 70.71 and the inner stations have t =
        // 41.42, 70.71 and 100. Going from the centre through that point by rho reaches the arc.
        const double t = phi < half ? h - std::tan(half - phi) * d : h + std::tan(phi - half) * d;
        gm_point x, station;
        gm_point_move_p(&x, &points[0], &points[m], t);
        gm_point_move_p(&station, &m0, &x, rho);
        points[i] = station;
        gm_point radial;
        gm_unitvector_build(&m0, &station, &radial);
        directions[i] = crossNormalized(radial, *bendNormal);
    }
    return 0;
}

namespace {

// An elbow read at *index with its centre line at the ring count.
struct Bend {
    gm_elbow_data e;
    gm_point normal; // unit dir1 x dir2
    gm_point centre;
    double rho, alpha;
    int rings;
    gm_point points[GM_ELBOW_MAX_RINGS];
    gm_point directions[GM_ELBOW_MAX_RINGS];
};

// The index has moved past the run even when the centre line is refused. Parallel legs have no
// usable normal, but their angle makes the centre line fail before the normal is used.
bool takeBend(const gm_model* m, int* index, Bend* b)
{
    if (gm_elbow_read(m, index, &b->e) != 0) {
        return false;
    }
    b->normal = crossNormalized(b->e.dir1, b->e.dir2);
    b->rings = gm_elbow_ring_count(b->e.diameter, b->e.tangent);
    return gm_elbow_centreline(&b->e.point, &b->e.dir1, &b->e.dir2, &b->normal, b->e.tangent, &b->centre, b->points,
                               b->directions, &b->rho, &b->alpha, b->rings) == 0;
}

int elbowSegments(int segments)
{
    return std::clamp(segments, 3, kMostSegments);
}

// The bend normal is perpendicular to the direction at every station, so rings that start on it
// line up point for point and the tube has no twist.
std::vector<gm_point> stationRing(const Bend& b, int i, int n)
{
    return gmprim::ringPoints(b.points[i], b.e.diameter / 2, b.directions[i], &b.normal, n);
}

} // namespace

int gm_elbow_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Bend b;
    if (!takeBend(source, index, &b)) {
        return -1;
    }
    const short n = static_cast<short>(elbowSegments(segments));
    const double r = b.e.diameter / 2;
    const uint16_t end1 = (b.e.flags & GM_ELBOW_END1_HIDDEN) ? GM_PEN_INVISIBLE : b.e.pen;
    const uint16_t end2 = (b.e.flags & GM_ELBOW_END2_HIDDEN) ? GM_PEN_INVISIBLE : b.e.pen;
    gmprim::Appends out;
    for (int i = 0; i + 1 < b.rings; ++i) {
        // Rims between segments are seams and stay invisible. With five rings, segment 0 carries
        // end 1's pen and segment 3 end 2's.
        const uint16_t penA = i == 0 ? end1 : GM_PEN_INVISIBLE;
        const uint16_t penB = i == b.rings - 2 ? end2 : GM_PEN_INVISIBLE;
        out(gm_emit_tube_faces(target, &b.points[i], &b.directions[i], r, penA, &b.points[i + 1], &b.directions[i + 1],
                               r, penB, GM_PEN_FACET_EDGE, n));
    }
    return out.result();
}

int gm_elbow_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags)
{
    Bend b;
    if (!takeBend(source, index, &b)) {
        return -1;
    }
    const int n = elbowSegments(segments);
    const bool closed = (flags & 0x1000) != 0;
    // Mesh edge bits: 1 first row, 2 inner rows, 4 last row, 8 and 16 the columns not drawn; the
    // inner rings are seams and never drawn.
    uint16_t meshFlags = GM_MESH_ALWAYS | 0x02;
    meshFlags |= (b.e.flags & GM_ELBOW_END1_HIDDEN) ? 0x01 : 0;
    meshFlags |= (b.e.flags & GM_ELBOW_END2_HIDDEN) ? 0x04 : 0;
    meshFlags |= b.e.pen == GM_PEN_INVISIBLE ? 0x18 : 0;
    meshFlags |= closed ? GM_MESH_CLOSED_BY_FLAG : 0;
    // Without the closing flag the first point of a ring is repeated at the row's end, so 12
    // segments make 13 columns.
    const int columns = closed ? n : n + 1;
    std::vector<gm_point> points;
    points.reserve(static_cast<size_t>(b.rings) * columns);
    for (int i = 0; i < b.rings; ++i) {
        const std::vector<gm_point> ring = stationRing(b, i, n);
        points.insert(points.end(), ring.begin(), ring.end());
        if (!closed) {
            points.push_back(ring[0]);
        }
    }
    return gm_emit_mesh_rows(target, points.data(), b.rings, columns, b.e.pen, meshFlags);
}

int gm_elbow_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Bend b;
    if (!takeBend(source, index, &b)) {
        return -1;
    }
    const int n = elbowSegments(segments);
    std::vector<gm_point> normals, points;
    for (int i = b.rings - 1; i >= 0; --i) {
        for (const gm_point& p : stationRing(b, i, n)) {
            gm_point u;
            gm_unitvector_build(&b.points[i], &p, &u);
            normals.push_back(u);
            points.push_back(p);
        }
    }
    return gm_emit_surface_grid(target, GM_SURFACE_CLOSED_GRID, normals.data(), points.data(), b.rings, n);
}

int gm_elbow_count_face_nodes(const gm_model* source, int* index, int segments)
{
    Bend b;
    if (!takeBend(source, index, &b)) {
        return 0;
    }
    // Four nodes for each facet: 5 rings and 12 segments give 4 * 12 * 4 = 192. The ring count and
    // segment limits must match the face handler's.
    return (b.rings - 1) * elbowSegments(segments) * 4;
}

int gm_elbow_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    const int start = *index;
    Bend b;
    if (!takeBend(model, index, &b)) {
        return -1;
    }
    const gmprim::Mapping map(cs, direction);
    const gm_point w1 = crossNormalized(b.e.dir1, b.normal), w2 = crossNormalized(b.e.dir2, b.normal);
    gm_point d1 = map.vector(b.e.dir1), d2 = map.vector(b.e.dir2);
    // The stored directions are unit vectors, so their mapped lengths are the stretch along the
    // legs; they have to be measured before normalizing removes them.
    const double l1 = gm_vector_get_len(&d1), l2 = gm_vector_get_len(&d2);
    gm_vector_normalize(&d1);
    gm_vector_normalize(&d2);
    // One diameter has to serve the whole tube, so the smallest stretch over the bend normal and
    // the two in-plane cross directions is taken. A map that doubles lengths along the normal
    // alone leaves the diameter unchanged.
    const double across = std::min({map.lengthOf(b.normal), map.lengthOf(w1), map.lengthOf(w2)});
    gm_node* nodes = model->nodes + start;
    gm_node_set_point(nodes[0], map.point(b.e.point));
    gm_node_set_point(nodes[1], d1);
    gm_node_set_point(nodes[2], d2);
    nodes[3].x = b.e.diameter * across;
    nodes[3].y = b.e.tangent * std::min(l1, l2);
    return 0;
}

// The argument tags list each handler's last parameters in order, so a changed signature needs the
// same change here.
const gm_prim_entry gm_elbow_row = {GMNODE_ELBOW_PINT, "elbow", 4,
    {gm_model_handler<gm_elbow_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_elbow_to_meshmodel, gm_args::Segments, gm_args::Flags>,
     gm_edgepic_handler<gm_elbow_to_edgepic, gm_args::Segments, gm_args::Step, gm_args::Flags>,
     gm_model_handler<gm_elbow_to_surfacemodel, gm_args::Segments>,
     gm_count_handler<gm_elbow_count_face_nodes, gm_args::Segments>},
    gm_scale_handler<gm_elbow_scale>};
