// The skin's faces, mesh and surface, its node estimates and its face, mesh, surface and count handlers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_circle_faces.h"
#include "geometry/primitives/gm_plane_faces.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_skin.h"
#include "geometry/primitives/gm_skin_impl.h"

using namespace gmv;

namespace {

constexpr uint16_t kSkinInvisible = 99;
// Pen of soft inner seams in the face model. It differs from the invisible pen, which the fan of a
// one-profile skin uses instead.
constexpr uint16_t kSoft = 96;
constexpr int kSkinUnreadCount = 10;
// Upper limit for the cutting loop, so that a chain of runs that does not reach its end fails
// instead of going on.
constexpr int kMaxRuns = 10000;

// Rows of the grid, one more than the profiles when the skin is closed: 4 profiles give 4 rows
// open and 5 closed. The strips between them are one fewer.
int rowCount(const gm_skininfo* skin)
{
    return skin->profileCount + (skin->closed ? 1 : 0);
}

// The profile after p in the rows: the first one again after the last in a closed skin.
gm_skinprofile* rowNext(const gm_skininfo* skin, const gm_skinprofile* p)
{
    return p->next ? p->next : skin->closed ? skin->firstProfile : nullptr;
}

// Fills one profile with a fan of triangles. Five points give four triangles, also in a closed
// profile, whose last point repeats the first.
int oneProfileFaces(gm_skininfo* skin, gm_model* target, uint16_t p1, uint16_t p2)
{
    const gm_skinprofile* p = skin->firstProfile;
    const uint16_t pf = (skin->flags & GM_SKIN_INNER_SEAMS_SOFT) ? kSkinInvisible : skin->pen;
    gmprim::Appends out;
    const int m = p->count;
    if (p->closed) {
        for (int j = 0; j + 1 < m; ++j) {
            out(gm_pface_3(target, &p->centre, pf, &p->points[j], p->pen, &p->points[j + 1], pf));
        }
        return out.result();
    }
    // The fan's tip is the middle of the chord between the two ends. The first and last spokes are
    // thus the two halves of the closing line and take the pens of the first and last seam.
    gm_point mid;
    gm_point_copy_mid(&mid, &p->points[0], &p->points[m - 1]);
    for (int j = 0; j + 1 < m; ++j) {
        const uint16_t pa = j == 0 ? p1 : pf, pb = j == m - 2 ? p2 : pf;
        out(gm_pface_3(target, &mid, pa, &p->points[j], p->pen, &p->points[j + 1], pb));
    }
    return out.result();
}

} // namespace

int gm_skin_emit_faces(gm_skininfo* skin, gm_model* target)
{
    uint16_t p1 = (skin->flags & GM_SKIN_FIRST_SEAM_HIDDEN) ? kSkinInvisible : skin->pen;
    uint16_t pm = (skin->flags & GM_SKIN_INNER_SEAMS_SOFT) ? kSoft : skin->pen;
    uint16_t p2 = (skin->flags & GM_SKIN_LAST_SEAM_HIDDEN) ? kSkinInvisible : skin->pen;
    // Without arc content the soft flag is ignored and inner seams keep the skin's pen. With a
    // closed profile and both end seams hidden, the last one is drawn after all, since the two
    // coincide and the edge there would be missing.
    if (!skin->hasArcContent) {
        pm = skin->pen;
        if (skin->hasClosedProfile && p1 == kSkinInvisible && p2 == kSkinInvisible) {
            p2 = skin->pen;
        }
    }
    if (gm_skin_prepare(skin) != 0) {
        return -1;
    }
    // One profile is filled as a fan and has to be handled before the rows, which need two.
    if (skin->profileCount == 1) {
        return oneProfileFaces(skin, target, p1, p2);
    }
    if (skin->round && gm_skin_make_round(skin) != 0) {
        return -1;
    }
    const int rows = rowCount(skin);
    if (rows < 2) {
        return 0;
    }
    // Read after the rounding step, which replaces the profiles.
    const int m = static_cast<int>(skin->pointCount);
    gmprim::Appends out;
    gm_skinprofile* a = skin->firstProfile;
    for (int r = 1; r < rows && a; ++r) {
        gm_skinprofile* b = rowNext(skin, a);
        if (!b) {
            return -1;
        }
        for (int j = 0; j + 1 < m; ++j) {
            // Each pen belongs to the edge that starts at the point before it: along a, down the
            // seam at j, along b, back up the seam at j + 1. With m = 2 the one strip takes both
            // end pens, p1 and p2.
            const uint16_t pj = j == 0 ? p1 : pm, pj1 = j == m - 2 ? p2 : pm;
            out(gm_pface_4(target, &a->points[j + 1], a->pen, &a->points[j], pj, &b->points[j], b->pen,
                           &b->points[j + 1], pj1));
        }
        // The line of b was drawn as an edge of this strip, so the next strip must not draw it
        // again. This changes the record: the later profiles have lost their pens after the call.
        b->pen = kSkinInvisible;
        a = b;
    }
    return out.result();
}

namespace {

// A point profile becomes one polygon and an arc a segment face. The face is built in a model of
// its own and then converted from node 0 on.
int oneProfileMesh(gm_skininfo* skin, gm_model* target)
{
    const gm_skinprofile* p = skin->firstProfile;
    gmk::ScopedModel faces;
    int index = 0;
    if (p->kind == 0) {
        // A closed profile's last point repeats the first and would give the polygon an edge
        // without length.
        const int n = p->closed ? p->count - 1 : p->count;
        gmprim::Appends out;
        for (int i = 0; i < n; ++i) {
            out(i == 0       ? gm_pface_startpoint(&faces.m, &p->points[i], p->pen)
                : i == n - 1 ? gm_pface_endpoint(&faces.m, &p->points[i], p->pen)
                             : gm_pface_midpoint(&faces.m, &p->points[i], p->pen));
        }
        if (out.result() != 0) {
            return out.result();
        }
        return gm_pface_to_meshmodel(&faces.m, &index, target);
    }
    const int m = p->count;
    // The arc is described again by three of its points. With 9 points these are 0, 4 and 8.
    if (gm_segmentface(&faces.m, nullptr, &p->points[0], &p->points[m / 2], &p->points[m - 1], p->pen, p->pen) != 0) {
        return -1;
    }
    return gm_segmentface_to_meshmodel(&faces.m, &index, target, skin->segments);
}

} // namespace

int gm_skin_emit_mesh(gm_skininfo* skin, gm_model* target)
{
    if (gm_skin_prepare(skin) != 0) {
        return -1;
    }
    if (skin->profileCount == 1) {
        return oneProfileMesh(skin, target);
    }
    if (skin->round && gm_skin_make_round(skin) != 0) {
        return -1;
    }
    // With corner seams wanted, a hidden end seam may still be a visible corner, so its flag is
    // set only for a planar skin.
    const bool corner = skin->flags & GM_SKIN_CORNER_SEAMS;
    uint16_t flags = 0;
    if ((skin->flags & GM_SKIN_FIRST_SEAM_HIDDEN) && (!corner || gm_skin_is_planar(skin))) {
        flags |= 0x08;
    }
    if ((skin->flags & GM_SKIN_LAST_SEAM_HIDDEN) && (!corner || gm_skin_is_planar(skin))) {
        flags |= 0x20;
    }
    // Soft inner seams are passed on as hidden only in a planar skin. In others the seams are left
    // to the mesh writer.
    if ((skin->flags & GM_SKIN_INNER_SEAMS_SOFT) && gm_skin_is_planar(skin)) {
        flags |= 0x10;
    }
    const gm_skinprofile* first = skin->firstProfile;
    const gm_skinprofile* last = gm_skin_last_profile(skin);
    if (first->pen == kSkinInvisible) {
        flags |= 0x01;
    }
    // There is one flag for the inner profile lines, and the second profile's pen decides it for
    // the whole mesh.
    if (first->next && first->next->pen == kSkinInvisible) {
        flags |= 0x02;
    }
    // In a closed skin the last row is the first profile once more, so its line would be drawn
    // twice.
    if (last->pen == kSkinInvisible || skin->closed) {
        flags |= 0x04;
    }
    const int rows = rowCount(skin), m = static_cast<int>(skin->pointCount);
    std::vector<gm_point> grid;
    grid.reserve(static_cast<size_t>(rows) * static_cast<size_t>(m));
    const gm_skinprofile* p = first;
    for (int r = 0; r < rows; ++r) {
        // A profile with fewer than m points would be read past its end.
        if (!p || p->count < m) {
            return -1;
        }
        grid.insert(grid.end(), p->points, p->points + m);
        p = rowNext(skin, p);
    }
    return gm_emit_mesh_rows(target, grid.data(), rows, m, skin->pen, flags);
}

namespace {

// The unit vector midway between a and b (a when they point against each other).
gm_point midway(const gm_point& a, const gm_point& b)
{
    gm_point ua = a, ub = b, out = a;
    gm_vector_normalize(&ua);
    gm_vector_normalize(&ub);
    // Opposite directions have no middle, so the first one is used.
    if (gm_vector_normalized_midway(&ua, &ub, &out) != 0) {
        out = ua;
    }
    return out;
}

gm_point skinUnit(const gm_point& v)
{
    gm_point u = v;
    gm_vector_normalize(&u);
    return u;
}

// Direction along the profile at point j, for m of at least 2. Inside a point profile it lies
// midway between the two adjoining segments, so that the shading runs smoothly over the point.
gm_point tangentAlong(const gm_skinprofile* a, int j, int m)
{
    if (a->kind == 1) {
        // At right angles to the radius: normal (0, 0, 1) and a point at (1, 0, 0) from the centre
        // give (0, 1, 0).
        return skinUnit(cross(a->normal, sub(a->points[j], a->centre)));
    }
    const gm_point* p = a->points;
    if (j == 0 || j == m - 1) {
        // Both ends of a closed profile get the same direction, midway between first and last
        // segment, so the shading shows no break where they meet.
        if (a->closed) {
            return midway(sub(p[1], p[0]), sub(p[m - 1], p[m - 2]));
        }
        return skinUnit(j == 0 ? sub(p[1], p[0]) : sub(p[m - 1], p[m - 2]));
    }
    return midway(sub(p[j], p[j - 1]), sub(p[j + 1], p[j]));
}

// One profile becomes a flat fan with one normal. Its centre is the profile's own when closed,
// else the middle of the chord between the ends.
int oneProfileSurface(gm_skininfo* skin, gm_model* target)
{
    const gm_skinprofile* p = skin->firstProfile;
    gm_point ref = p->centre;
    if (!p->closed) {
        gm_point_copy_mid(&ref, &p->points[0], &p->points[p->count - 1]);
    }
    return gm_emit_surface_poly(target, GM_SURFACE_FAN, &p->normal, &ref, p->points, p->count);
}

} // namespace

int gm_skin_emit_surface(gm_skininfo* skin, gm_model* target)
{
    if (gm_skin_prepare(skin) != 0) {
        return -1;
    }
    const long long n = skin->profileCount, m0 = skin->pointCount;
    // The size is worked out in 64 bits and capped before it becomes an int: 3 profiles of 10
    // points ask for 64 nodes.
    if (gm_model_prealloc(target, static_cast<int>(std::min<long long>(2 * n * m0 + 4, 0x3fffffff))) != 0) {
        return -2;
    }
    if (skin->profileCount == 1) {
        return oneProfileSurface(skin, target);
    }
    if (skin->round && gm_skin_make_round(skin) != 0) {
        return -1;
    }
    const int m = static_cast<int>(skin->pointCount), rows = rowCount(skin);
    std::vector<gm_point> across, normals, points;
    std::vector<char> degenerate;
    try {
        across.assign(static_cast<size_t>(m), gm_point{1, 0, 0});
        degenerate.assign(static_cast<size_t>(m), 0);
        normals.reserve(static_cast<size_t>(rows) * static_cast<size_t>(m));
        points.reserve(static_cast<size_t>(rows) * static_cast<size_t>(m));
    } catch (...) {
        return -2;
    }
    const double tol = gm_equpoint_tolerance();
    // Cosine of one degree, about 0.99985. A seam closer than that to the profile's direction
    // gives no usable normal.
    const double parallelCos = std::cos(0.017453292519943278);
    const gm_skinprofile* a = skin->firstProfile;
    const gm_skinprofile* previous = nullptr;
    for (int r = 0; r < rows; ++r) {
        if (!a || a->count < m) {
            return -1;
        }
        // A closed skin's last row goes on to the first profile, its extra row to the second.
        const gm_skinprofile* b = a->next;
        if (skin->closed && r == rows - 1) {
            b = skin->firstProfile->next;
        } else if (skin->closed && !b) {
            b = skin->firstProfile;
        }
        // The copy holds the seam directions that lead into this row, because the loop overwrites
        // across with those that lead out of it.
        std::vector<gm_point> previousAcross = across;
        for (int j = 0; j < m; ++j) {
            // The last row of an open skin has no next profile. It keeps the directions and
            // degenerate marks that the row before left.
            if (b) {
                const double d = gm_unitvector_build(&a->points[j], &b->points[j], &across[static_cast<size_t>(j)]);
                degenerate[static_cast<size_t>(j)] = d <= tol;
            }
            const gm_point t = tangentAlong(a, j, m);
            gm_point c = across[static_cast<size_t>(j)];
            const bool degen = degenerate[static_cast<size_t>(j)] != 0;
            // Between two strips the seam direction is the middle of the incoming and the outgoing
            // one, which rounds the shading over the profile.
            if (!degen && r > 0 && b) {
                c = midway(previousAcross[static_cast<size_t>(j)], across[static_cast<size_t>(j)]);
            }
            if (degen || std::fabs(dot(skinUnit(c), t)) > parallelCos) {
                // Where the seam has no length or runs along the profile, a step between
                // neighbouring points of the next profile replaces it, or of the previous one in
                // the last row. The last point has no right neighbour and takes the left.
                const int k = j == m - 1 ? j - 1 : j + 1;
                if (b) {
                    c = sub(b->points[k], b->points[j]);
                } else if (previous) {
                    c = sub(previous->points[j], previous->points[k]);
                }
            }
            gm_point normal = cross(c, t);
            gm_vector_normalize(&normal);
            // Normals and points are added in the same order, row by row, as the grid writer takes
            // both arrays by position.
            normals.push_back(normal);
            points.push_back(a->points[j]);
        }
        previous = a;
        a = rowNext(skin, a);
    }
    return gm_emit_surface_grid(target, GM_SURFACE_GRID, normals.data(), points.data(), rows, m);
}

// Prepares the skin as the face writer does and counts 3 nodes a triangle or 4 a quadrilateral.
// With 5 points, one profile gives 12, three open profiles 4 * 4 * 2 = 32, and three closed ones
// 48. A skin that cannot be prepared gives 0.
int gm_skin_face_node_count(gm_skininfo* skin)
{
    if (gm_skin_prepare(skin) != 0) {
        return 0;
    }
    const int m = static_cast<int>(skin->pointCount), n = skin->profileCount;
    if (m < 1) {
        return 4 * n;
    }
    if (n == 1) {
        return 3 * m - 3;
    }
    if (skin->round && gm_skin_make_round(skin) != 0) {
        return 4 * (m - 1) * n;
    }
    return 4 * (m - 1) * (rowCount(skin) - 1);
}

// Handlers.

int gm_skin_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments, int)
{
    // The record is read into a local owner, and the failure of the reading is reported before
    // anything is written to the target.
    gmskin::Record skin;
    if (skin.read(source, index, segments) != 0) {
        return -1;
    }
    return gmskin::handlerResult(gm_skin_emit_faces(&skin.info, target));
}

namespace {

// Writes a skin with arc content as meshes or surfaces split at its visible profiles.
int writeByRuns(gm_skininfo* skin, gm_model* target, int (*emit)(gm_skininfo*, gm_model*))
{
    // Preparing the whole skin before it is cut gives neighbouring runs the same points on the
    // profile they share.
    if (gm_skin_prepare(skin) != 0) {
        return -1;
    }
    gm_skinprofile* f = gm_skin_first_visible_profile(skin);
    // With fewer than three profiles there is no inner one to cut at. A round skin still has to be
    // rebuilt as a whole, and without a visible profile there is no place to cut.
    if (skin->profileCount < 3 || skin->round || !f) {
        return emit(skin, target);
    }
    // A closed skin starts and ends at its first visible profile, so that the record's arbitrary
    // beginning does not cut a smooth part in two.
    gm_skinprofile* start = skin->closed ? f : skin->firstProfile;
    const gm_skinprofile* end = skin->closed ? f : gm_skin_last_profile(skin);
    for (int runs = 0; runs < kMaxRuns; ++runs) {
        gmskin::Record run;
        gm_skinprofile* next = nullptr;
        const int rc = gm_skin_take_run(skin, &run.info, start, end, &next);
        if (rc < 0 || emit(&run.info, target) != 0) {
            return -1;
        }
        // A result of 1 means that the end is reached. With 0 the next run starts at the visible
        // profile where this one stopped, so both contain it.
        if (rc == 1) {
            return 0;
        }
        start = next;
    }
    return -1;
}

// A skin of straight profiles as its faces, each converted by the polyface's own handler; on a
// failure the target loses what was appended.
int viaFaces(gm_skininfo* skin, gm_model* target, int (*convert)(const gm_model*, int*, gm_model*))
{
    gmk::ScopedModel faces;
    if (gm_skin_emit_faces(skin, &faces.m) != 0) {
        return -1;
    }
    const int before = target->count;
    int rc = 0;
    for (int i = 0; i < faces.m.count && rc == 0;) {
        if (faces.m.nodes[i].type == GMNODE_PFACE_STARTPOINT) {
            // The converter moves i past the face it read, which is why the loop has no step of
            // its own. Other nodes are skipped one at a time.
            rc = convert(&faces.m, &i, target);
        } else {
            ++i;
        }
    }
    if (rc != 0 && target->count > before) {
        target->count = before;
    }
    return rc;
}

} // namespace

int gm_skin_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gmskin::Record skin;
    if (skin.read(source, index, segments) != 0) {
        return -1;
    }
    // Curved content is written as smooth grids. A skin of straight profiles goes face by face, so
    // its edges stay sharp.
    if (skin.info.hasArcContent) {
        return writeByRuns(&skin.info, target, gm_skin_emit_mesh);
    }
    return viaFaces(&skin.info, target, gm_pface_to_meshmodel);
}

int gm_skin_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments, int)
{
    gmskin::Record skin;
    if (skin.read(source, index, segments) != 0) {
        return -1;
    }
    if (skin.info.hasArcContent) {
        return writeByRuns(&skin.info, target, gm_skin_emit_surface);
    }
    return viaFaces(&skin.info, target, gm_pface_to_surfacemodel);
}

int gm_skin_count_face_nodes(const gm_model* source, int* index, int segments, int)
{
    gmskin::Record skin;
    if (skin.read(source, index, segments) != 0) {
        return kSkinUnreadCount;
    }
    return gm_skin_face_node_count(&skin.info);
}

// A counting reading is enough, as the estimate rests on the number of profiles alone: 3 profiles
// give 4 * 33 = 132.
int gm_skin_count_mesh_nodes(const gm_model* source, int* index, int segments)
{
    gmskin::Record skin;
    if (skin.read(source, index, segments, true) != 0) {
        return kSkinUnreadCount;
    }
    return (skin.info.profileCount + 1) * 33;
}

int gm_skin_count_surface_nodes(const gm_model* source, int* index, int segments)
{
    gmskin::Record skin;
    if (skin.read(source, index, segments, true) != 0) {
        return kSkinUnreadCount;
    }
    // In a counting reading pointCount is the estimated total over the profiles, not the points
    // per profile. A total of 30 gives 64, and the cap keeps the result inside an int.
    return static_cast<int>(std::min<long long>(2LL * skin.info.pointCount + 4, 0x3fffffff));
}

// The handlers are told apart by position, so their order has to match the table's fields. The
// gm_args types follow the order of each handler's own extra parameters.
const gm_prim_entry gm_skin_row = {GMNODE_SKIN_HEADER, "skin", 0,
    {gm_model_handler<gm_skin_to_facemodel, gm_args::Segments, gm_args::Flags>,
     gm_model_handler<gm_skin_to_meshmodel, gm_args::Segments>,
     gm_edgepic_handler<gm_skin_to_edgepic, gm_args::Flags, gm_args::SelfHide, gm_args::SelfHidePen,
                        gm_args::Segments, gm_args::Step>,
     gm_model_handler<gm_skin_to_surfacemodel, gm_args::Segments, gm_args::Flags>,
     gm_count_handler<gm_skin_count_face_nodes, gm_args::Segments, gm_args::Flags>,
     gm_count_handler<gm_skin_count_mesh_nodes, gm_args::Segments>,
     gm_count_handler<gm_skin_count_surface_nodes, gm_args::Segments>},
    nullptr};
