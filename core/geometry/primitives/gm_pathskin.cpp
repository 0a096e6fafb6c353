// The skin along a path: builder, conversion into an ordinary skin record, and its handlers.
#include "geometry/primitives/gm_pathskin.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/primitives/gm_skin_impl.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

// Turns a skin record that holds a path and two profiles into an ordinary skin with one blended
// profile per path point, then hands that skin to the gm_skin emitters. The face, mesh, surface
// and edge-picture handlers and the face-node count read and convert through readConverted. The
// mesh and surface counts only do a counting read and multiply its totals. Conversion rewrites the
// profiles of the record it reads from, so each handler works on a fresh one.
constexpr int kUnreadFaceCount = 10;
constexpr int kUnreadCount = 100;

// The Y axis is passed as null, so the frame rests on X (the skin's normal) and Z (the path's
// direction) alone. A profile drawn in the frame's XY plane therefore stands across the path.
gm_cs frameAt(const gm_point& origin, const gm_point& x, const gm_point& z)
{
    gm_cs cs;
    gm_cs_init(&cs, &origin, &x, nullptr, &z);
    return cs;
}

void profileFromCs(gm_skinprofile* p, const gm_cs& cs)
{
    // Centre and points are moved as places, the normal as a direction, which must not pick up the
    // frame's origin.
    gm_point_trans_from_cs(&p->centre, &cs, &p->centre);
    gm_vector_trans_from_cs(&p->normal, &cs, &p->normal);
    gm_poly_trans_from_cs(p->points, p->count, &cs);
}

} // namespace

int gm_skin_with_path(gm_model* model, const gm_point* normal, uint16_t pen, uint16_t flags)
{
    gm_point unit = *normal;
    gm_vector_normalcopy(&unit, normal);
    // Room for both nodes is reserved before either is appended. That is why the two appends below
    // go unchecked, and why a header cannot be left without its normal.
    const int rc = gmk::reserveRun(model, 2);
    if (rc != 0) {
        return rc;
    }
    const gm_point zero{0, 0, 0};
    gm_model_append_node3(model, GMNODE_PATHSKIN_HEADER, pen, &zero);
    gm_model_append_node3(model, GMNODE_PATHSKIN_NORMAL, flags, &unit);
    return 0;
}

int gm_pathskin_to_skin(gm_skininfo* target, gm_skininfo* source)
{
    gm_skinprofile* path = source->pathProfile;
    gm_skinprofile* s0 = source->firstProfile;
    gm_skinprofile* s1 = s0 ? s0->next : nullptr;
    if (!path || path->count < 2 || source->profileCount < 2 || !s1) {
        return -1;
    }
    const int p = path->count;
    // The buffer is four entries longer than the path and that size is passed on; the code below
    // reads only d[0] to d[p - 1].
    std::vector<gm_point> d(static_cast<size_t>(p) + 4);
    if (gm_skinprofile_directions(path, d.data(), p + 4) != 0) {
        return -1;
    }
    const gm_point* pts = path->points;
    // length[i] is the distance along the path from its first point to point i. Points at 0, 3 and
    // 12 on a line give 0, 3 and 12, hence blend shares of 0, 0.25 and 1.
    std::vector<double> length(static_cast<size_t>(p), 0.0);
    for (int i = 1; i < p; ++i) {
        length[static_cast<size_t>(i)] = length[static_cast<size_t>(i - 1)] + std::sqrt(dist2(pts[i], pts[i - 1]));
    }
    // The test below is written as a negated comparison so that a NaN total is refused too.
    const double total = length[static_cast<size_t>(p - 1)];
    // A path without length has nothing to blend by (and no direction for the frames).
    if (!(total >= gm_equpoint_tolerance())) {
        return -1;
    }
    const gm_point normal = source->pathNormal;
    // Each profile is expressed in the frame of its own path end, so the two can be compared point
    // by point wherever they stand in the world.
    const gm_cs startFrame = frameAt(pts[0], normal, d[0]);
    const gm_cs endFrame = frameAt(pts[p - 1], normal, d[static_cast<size_t>(p - 1)]);
    gm_skinprofile_to_cs(s0, &startFrame);
    gm_skinprofile_to_cs(s1, &endFrame);
    for (gm_skinprofile* s : {s0, s1}) {
        for (int j = 0; j < s->count; ++j) {
            // The gaps below are measured in x and y only. A leftover z would make the real
            // distance between paired points longer than the gap, and the blend would stop short.
            s->points[j].z = 0;
        }
    }
    if (gm_skin_prepare(source) != 0) {
        return -1;
    }
    // The blend pairs point j of one profile with point j of the other, so both must hold exactly
    // the prepared count. Refusals up to here leave target untouched.
    const int m = static_cast<int>(source->pointCount);
    if (s0->count != m || s1->count != m) {
        return -1;
    }
    s0->kind = s1->kind = path->kind = 0;


    // From here on target is changed, and a failed profile copy below returns -1 with target
    // partly filled. The counts and steps are taken from source after its preparation, which is
    // why target can be marked prepared.
    gm_skin_reset(target);
    target->pen = source->pen;
    target->flags = source->flags;
    target->pointCount = static_cast<uint32_t>(m);
    target->smallestCount = source->smallestCount;
    target->largestCount = source->largestCount;
    target->segments = source->segments;
    target->step = source->step;
    target->prepared = 1;
    target->hasPointProfile = 1;

    std::vector<double> gap(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) {
        gap[static_cast<size_t>(j)] = std::sqrt(dist2xy(s0->points[j], s1->points[j]));
    }
    for (int i = 0; i < p; ++i) {
        const gm_point& di = d[static_cast<size_t>(i)];
        const gm_cs frame = frameAt(pts[i], normal, di);
        gm_point mitre = di;
        // At an inner point the mitre is midway between d[i - 1] and d[i]: (1,0,0) and (0,1,0)
        // give about (0.71,0.71,0), a plane at 45 degrees to both. The end points, and corners
        // where no midway exists, keep their own direction.
        if (i > 0 && i < p - 1 && gm_vector_normalized_midway(&d[static_cast<size_t>(i - 1)], &di, &mitre) != 0) {
            mitre = di;
        }
        // Every profile starts as a copy of s0, so s0 must stay unchanged throughout the loop.
        if (gm_skin_append_profile_copy(target, s0) != 0) {
            return -1;
        }
        gm_skinprofile* q = gm_skin_last_profile(target);
        const double t = length[static_cast<size_t>(i)] / total;
        for (int j = 0; j < m; ++j) {
            // Moves the point towards its partner by its share of the gap: a gap of 8 at t = 0.25
            // moves it by 2. The first path point has t = 0 and the last t = 1, so the ends
            // reproduce s0 and s1.
            gm_point_move_p(&q->points[j], &q->points[j], &s1->points[j], gap[static_cast<size_t>(j)] * t);
        }
        // The profile must be in world coordinates before the projection, because the path point,
        // the mitre and the direction are. Projecting along di keeps each point on its line
        // parallel to the path.
        profileFromCs(q, frame);
        gm_skinprofile_project_to_plane(q, &pts[i], &mitre, &di);
        q->pen = i == 0 ? s0->pen : i == p - 1 ? s1->pen : 99;
    }
    return 0;
}

namespace {

// The path skin at *index read and converted into converted; false when either fails.
bool readConverted(const gm_model* source, int* index, int segments, gmskin::Record& converted)
{
    gmskin::Record read;
    // The tests run in this order because the conversion needs a successfully read path skin. It
    // alters the profiles of the local record, which is then dropped.
    return read.read(source, index, segments) == 0 && read.info.pathSkin &&
           gm_pathskin_to_skin(&converted.info, &read.info) == 0;
}

// Counting reading: the path's points (none for an elliptic arc) and the counting total of the two
// profiles; false when the skin cannot be read or has no path.
bool countPath(const gm_model* source, int* index, int segments, long long* pathPoints, long long* total)
{
    gmskin::Record read;
    if (read.read(source, index, segments, true) != 0 || !read.info.pathSkin || !read.info.pathProfile) {
        return false;
    }
    *pathPoints = read.info.pathProfile->count;
    *total = read.info.pointCount;
    return true;
}

int clampCount(long long n)
{
    // Callers compute in long long, so a large product is cut to a value that fits an int instead
    // of overflowing.
    return static_cast<int>(std::min<long long>(n, 0x3fffffff));
}

} // namespace

int gm_pathskin_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments, int)
{
    gmskin::Record skin;
    if (!readConverted(source, index, segments, skin)) {
        return -1;
    }
    return gmskin::handlerResult(gm_skin_emit_faces(&skin.info, target));
}

int gm_pathskin_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gmskin::Record skin;
    if (!readConverted(source, index, segments, skin)) {
        return -1;
    }
    return gm_skin_emit_mesh(&skin.info, target);
}

int gm_pathskin_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments, int)
{
    gmskin::Record skin;
    if (!readConverted(source, index, segments, skin)) {
        return -1;
    }
    return gm_skin_emit_surface(&skin.info, target);
}

int gm_pathskin_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                           gm_model* shadow, int, int selfHide, uint16_t selfHidePen, int segments, double)
{
    gmskin::Record skin;
    if (!readConverted(source, index, segments, skin)) {
        return -1;
    }
    return gm_skin_emit_edgepic(&skin.info, eye, edges, shadow, selfHide, selfHidePen);
}

// This count needs the full conversion, since it is taken from the converted skin itself; the two
// counts below work from the totals of the counting read.
int gm_pathskin_count_face_nodes(const gm_model* source, int* index, int segments, int)
{
    gmskin::Record skin;
    if (!readConverted(source, index, segments, skin)) {
        return kUnreadFaceCount;
    }
    return gm_skin_face_node_count(&skin.info);
}

int gm_pathskin_count_mesh_nodes(const gm_model* source, int* index, int segments)
{
    long long p = 0, m = 0;
    if (!countPath(source, index, segments, &p, &m)) {
        return kUnreadCount;
    }
    // A path of 5 points with a profile total of 8 gives 2 * 9 * 5 = 90.
    return clampCount(2 * (m + 1) * p);
}

int gm_pathskin_count_surface_nodes(const gm_model* source, int* index, int segments)
{
    long long p = 0, m = 0;
    if (!countPath(source, index, segments, &p, &m)) {
        return kUnreadCount;
    }
    // The same path and total give 2 * 8 * 5 + 4 = 84.
    return clampCount(2 * m * p + 4);
}

// The gm_args tags after each handler stand in the order of its trailing parameters; change a
// signature and its tags together.
const gm_prim_entry gm_pathskin_row = {GMNODE_PATHSKIN_HEADER, "pathskin", 0,
    {gm_model_handler<gm_pathskin_to_facemodel, gm_args::Segments, gm_args::Flags>,
     gm_model_handler<gm_pathskin_to_meshmodel, gm_args::Segments>,
     gm_edgepic_handler<gm_pathskin_to_edgepic, gm_args::Flags, gm_args::SelfHide, gm_args::SelfHidePen,
                        gm_args::Segments, gm_args::Step>,
     gm_model_handler<gm_pathskin_to_surfacemodel, gm_args::Segments, gm_args::Flags>,
     gm_count_handler<gm_pathskin_count_face_nodes, gm_args::Segments, gm_args::Flags>,
     gm_count_handler<gm_pathskin_count_mesh_nodes, gm_args::Segments>,
     gm_count_handler<gm_pathskin_count_surface_nodes, gm_args::Segments>},
    nullptr};
