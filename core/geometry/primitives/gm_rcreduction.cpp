// The circular-to-rectangular reduction: builder, reader, shared points, and its face, mesh, surface and
// scale handlers.
#include "geometry/primitives/gm_rcreduction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

constexpr int kNodes = 6;

// Rounds down to a multiple of 4, at least 4, so that each side of the rectangle gets the same
// number of ring segments: 50 gives 48, 3 gives 4.
int rcReductionSegments(int segments)
{
    return std::max(4, segments / 4 * 4);
}

// The record with its derived points, as the face, mesh and surface handlers use them. ring holds
// s + 1 points, the last repeating the first, and q = s / 4 is the share of one corner: corner c[k
// + 1] joins ring points k * q to (k + 1) * q.
struct Shape {
    gm_rcreduction_rec rec;
    gm_rcreduction_points_rec pts;
    std::vector<gm_point> ring;
    int s, q;
};

bool takeShape(const gm_model* m, int* index, int segments, Shape* sh)
{
    // The read advances *index even when it fails, so callers can return at once.
    if (gm_rcreduction_read(m, index, &sh->rec) != 0) {
        return false;
    }
    sh->s = rcReductionSegments(segments);
    sh->q = sh->s / 4;
    sh->ring.resize(static_cast<size_t>(sh->s) + 1);
    gm_rcreduction_points(&sh->rec, sh->s, &sh->pts, sh->ring.data());
    return true;
}

// The normal of side k's triangle (k taken modulo 4).
gm_point sideNormal(const Shape& sh, int k)
{
    // The wrap lets the surface handler ask for side 4 and get side 0 again; c has only five
    // entries, so c[k + 1] needs k below 4.
    k %= 4;
    gm_point a, b;
    gm_unitvector_build(&sh.pts.c[k], &sh.pts.c[k + 1], &a);
    gm_unitvector_build(&sh.pts.c[k], &sh.ring[static_cast<size_t>(k * sh.q)], &b);
    return crossNormalized(a, b);
}

} // namespace

int gm_rcreduction(gm_model* model, const gm_point* pc, const gm_point* dc, double diameter, const gm_point* pr,
                   const gm_point* dr, const gm_point* nr, double width, double height, uint16_t pen,
                   uint16_t flags)
{
    const double tol = gm_equpoint_tolerance();
    gm_point udc, udr, unr;
    // The negated comparisons also reject a NaN, which a plain "less than" would let through;
    // infinity passes them and needs the isfinite tests. All of this runs before the model is
    // touched.
    if (!(diameter >= tol) || !(width >= tol) || !(height >= tol) || !std::isfinite(diameter) ||
        !std::isfinite(width) || !std::isfinite(height) || !gmprim::finite(*pc) || !gmprim::finite(*pr) ||
        !gmprim::unitDirection(*dc, &udc) || !gmprim::unitDirection(*dr, &udr) ||
        !gmprim::unitDirection(*nr, &unr)) {
        return -1;
    }
    const int rc = gm_model_prealloc(model, kNodes);
    if (rc != 0) {
        return rc;
    }
    // The offset from pc to the foot of pr on the circle's axis tells on which side the rectangle
    // lies. Both directions are turned to that side, because the corner order follows dr and the
    // ring's winding follows dc, and the handlers join them index by index. With pc at the origin,
    // dc (0,0,-1) and pr (1,0,5), the foot is (0,0,5) and dc becomes (0,0,1).
    gm_point foot;
    gm_line_p_nearest_to_p(pc, &udc, pr, &foot);
    const double d = std::sqrt(dist2(*pc, foot));
    // The rectangle's centre is level with the circle, so the offset gives no direction; dr is
    // only made to agree with dc.
    if (d < tol) {
        if (dot(udc, udr) < 0) {
            udr = scale(udr, -1);
        }
    } else {
        const gm_point u = scale(sub(foot, *pc), 1 / d);
        if (dot(u, udc) < 0) {
            udc = scale(udc, -1);
        }
        if (dot(u, udr) < 0) {
            udr = scale(udr, -1);
        }
    }
    // The full diameter is stored here; the reader halves it into r.
    const gm_point dims{diameter, width, height};
    gm_model_append_node3(model, GMNODE_RCREDUCTION_PC, pen, pc);
    gm_model_append_node3(model, GMNODE_RCREDUCTION_DIRC, flags, &udc);
    gm_model_append_node3(model, GMNODE_RCREDUCTION_PR, 0, pr);
    gm_model_append_node3(model, GMNODE_RCREDUCTION_DIRR, 0, &udr);
    gm_model_append_node3(model, GMNODE_RCREDUCTION_NORMALR, 0, &unr);
    gm_model_append_node3(model, GMNODE_RCREDUCTION_DIMS, 0, &dims);
    return 0;
}

int gm_rcreduction_read(const gm_model* model, int* index, gm_rcreduction_rec* rec)
{
    const int start = *index;
    *index += kNodes;
    // The bounds are tested before the node type, so that nodes[start] is read only inside the
    // model. Only the first node's type is checked.
    if (start < 0 || start + kNodes > model->count || model->nodes[start].type != GMNODE_RCREDUCTION_PC) {
        return -1;
    }
    const gm_node* n = model->nodes + start;
    rec->pc = gm_node_point(n[0]);
    rec->pen = n[0].pen;
    rec->dc = gm_node_point(n[1]);
    rec->flags = n[1].pen;
    rec->pr = gm_node_point(n[2]);
    rec->dr = gm_node_point(n[3]);
    rec->nr = gm_node_point(n[4]);
    rec->r = n[5].x / 2;
    rec->width = n[5].y;
    rec->height = n[5].z;
    return 0;
}

void gm_rcreduction_points(const gm_rcreduction_rec* rec, int segments, gm_rcreduction_points_rec* pts,
                           gm_point* ring)
{
    gm_point* c = pts->c;
    pts->w = crossNormalized(rec->nr, rec->dr);
    // Seen with nr up and w to the right, the corners run top left, top right, bottom right,
    // bottom left; c[4] repeats c[0] so that side k is always c[k] to c[k + 1].
    c[0] = addScaled(addScaled(rec->pr, rec->nr, rec->height / 2), pts->w, -rec->width / 2);
    c[1] = addScaled(c[0], pts->w, rec->width);
    c[2] = addScaled(c[1], rec->nr, -rec->height);
    c[3] = addScaled(c[0], rec->nr, -rec->height);
    c[4] = c[0];
    if (ring && segments > 0) {
        // s is the part of nr perpendicular to dc, so the ring starts opposite the middle of side
        // 0. Turning about -dc makes it run the same way round as the corners. ring needs room for
        // segments + 1 points.
        const gm_point s = crossNormalized(cross(rec->dc, rec->nr), rec->dc);
        const gm_point normal = scale(rec->dc, -1);
        gm_poly_circle(&rec->pc, rec->r, &normal, &s, ring, segments);
        ring[segments] = ring[0];
    }
}

int gm_rcreduction_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Shape sh;
    if (!takeShape(source, index, segments, &sh)) {
        return -1;
    }
    const uint16_t pr = (sh.rec.flags & GM_RCRED_RECT_HIDDEN) ? GM_PEN_INVISIBLE : sh.rec.pen;
    const uint16_t pc = (sh.rec.flags & GM_RCRED_CIRCLE_HIDDEN) ? GM_PEN_INVISIBLE : sh.rec.pen;
    const gm_point* c = sh.pts.c;
    gmprim::Appends out;
    int m = 0;
    // Each side gives one triangle with its apex at ring point k * q, then a fan of q triangles
    // about corner c[k + 1] up to the next side's apex. m runs on across the sides, so 16 segments
    // give 4 + 16 = 20 triangles.
    for (int k = 0; k < 4; ++k) {
        out(gm_pface_3(target, &c[k], pr, &c[k + 1], GM_PEN_FACET_EDGE, &sh.ring[m], GM_PEN_FACET_EDGE));
        for (int i = 0; i < sh.q; ++i, ++m) {
            out(gm_pface_3(target, &c[k + 1], GM_PEN_FACET_EDGE, &sh.ring[m + 1], pc, &sh.ring[m],
                           GM_PEN_FACET_EDGE));
        }
    }
    return out.result();
}

int gm_rcreduction_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Shape sh;
    if (!takeShape(source, index, segments, &sh)) {
        return -1;
    }
    // Two rows of s + 5 points describe the same triangles as the face model. Repeating a corner q
    // + 1 times collapses the fan's quads on the rectangle's row, and doubling ring point k * q
    // collapses the side's quad on the circle's row. For s = 16, q = 4 the first row has 1 + 4 * 5
    // = 21 points, and so has the second.
    const int n = sh.s + 5;
    std::vector<gm_point> points;
    points.reserve(2 * static_cast<size_t>(n));
    points.push_back(sh.pts.c[0]);
    for (int k = 1; k <= 4; ++k) {
        points.insert(points.end(), static_cast<size_t>(sh.q) + 1, sh.pts.c[k]);
    }
    for (int k = 0; k < 4; ++k) {
        points.push_back(sh.ring[static_cast<size_t>(k * sh.q)]);
        for (int i = k * sh.q; i < (k + 1) * sh.q; ++i) {
            points.push_back(sh.ring[static_cast<size_t>(i)]);
        }
    }
    points.push_back(sh.ring[0]);
    uint16_t meshFlags = GM_MESH_ALWAYS;
    if (sh.rec.flags & GM_RCRED_RECT_HIDDEN) {
        meshFlags |= GM_MESH_EDGE1_HIDDEN;
    }
    if (sh.rec.flags & GM_RCRED_CIRCLE_HIDDEN) {
        meshFlags |= GM_MESH_EDGE2_HIDDEN;
    }
    if (gm_model_prealloc(target, 2 * n) != 0) {
        return -2;
    }
    for (int i = 0; i < 2 * n; ++i) {
        const uint16_t type = i == 0 ? GMNODE_MESH_STARTPOINT : i == 2 * n - 1 ? GMNODE_MESH_ENDPOINT : GMNODE_MESH_MIDPOINT;
        // The first four nodes carry the line pen, the row count 2, the row length n and the edge
        // flags in their pens.
        const uint16_t pen = i == 0 ? sh.rec.pen : i == 1 ? 2 : i == 2 ? static_cast<uint16_t>(n) : i == 3 ? meshFlags : 0;
        gm_model_append_node3(target, type, pen, &points[static_cast<size_t>(i)]);
    }
    return 0;
}

int gm_rcreduction_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Shape sh;
    if (!takeShape(source, index, segments, &sh)) {
        return -1;
    }
    // One header and 2 rows of s + 4 normal and point pairs: 1 + 4 * (s + 4). The columns pair up
    // as in the mesh, without its last column, which repeats the first.
    if (gm_model_prealloc(target, 4 * sh.s + 17) != 0) {
        return -2;
    }
    const gm_point header{2, static_cast<double>(sh.s + 4), 0};
    gm_model_append_node3(target, GMNODE_SURFACE_HEADER, 2, &header);
    auto pair = [&](const gm_point& normal, const gm_point& p) {
        gm_model_append_node3(target, GMNODE_SURFACE_NORMAL, 0, &normal);
        gm_model_append_node3(target, GMNODE_SURFACE_POINT, 0, &p);
    };
    for (int i = 0; i < sh.s; ++i) {
        gm_point normal;
        gm_unitvector_build(&sh.rec.pc, &sh.ring[static_cast<size_t>(i)], &normal);
        pair(normal, sh.ring[static_cast<size_t>(i)]);
        // The ring point at the start of each quarter is doubled, once for the side's triangle and
        // once for the fan that follows.
        if (i % sh.q == 0) {
            pair(normal, sh.ring[static_cast<size_t>(i)]);
        }
    }
    gm_point normal = sideNormal(sh, 0);
    pair(normal, sh.pts.c[0]);
    // The copies of corner c[k] begin with the normal of side k - 1 and change to that of side k
    // at copy number turn. With q = 4, turn is 3: copies 0 to 2 keep the old normal and 3 and 4
    // take the new one.
    const int turn = (sh.q + 1) / 2 + 1;
    for (int k = 1; k <= 4; ++k) {
        // The last corner is c[0] again and gets one copy fewer, as c[0] already opened the row: 1
        // + 3 * (q + 1) + q = s + 4.
        const int count = k == 4 ? sh.q : sh.q + 1;
        for (int e = 0; e < count; ++e) {
            if (e == turn) {
                normal = sideNormal(sh, k);
            }
            pair(normal, sh.pts.c[k]);
        }
    }
    return 0;
}

int gm_rcreduction_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    // The start is kept because the read moves *index past the run, and the nodes are rewritten in
    // place.
    const int start = *index;
    gm_rcreduction_rec rec;
    if (gm_rcreduction_read(model, index, &rec) != 0) {
        return -1;
    }
    const gm_point w = crossNormalized(rec.nr, rec.dr);
    const gmprim::Mapping map(cs, direction);
    auto length = [](double l) { return l < 1e-4 ? 0.0 : l; };
    // w and nr have unit length, so their mapped lengths are the scale factors of width and
    // height; a factor below 1e-4 counts as zero.
    const double lw = length(map.lengthOf(w)), ln = length(map.lengthOf(rec.nr));
    gm_point dc = map.vector(rec.dc), dr = map.vector(rec.dr), nr = map.vector(rec.nr);
    gm_vector_normalize(&dc);
    gm_vector_normalize(&dr);
    gm_vector_normalize(&nr);
    gm_node* n = model->nodes + start;
    gm_node_set_point(n[0], map.point(rec.pc));
    gm_node_set_point(n[1], dc);
    gm_node_set_point(n[2], map.point(rec.pr));
    gm_node_set_point(n[3], dr);
    gm_node_set_point(n[4], nr);
    // A circle cannot take two different factors, so it takes the smaller. With ln = 2 and lw = 3,
    // diameter 100, width 200 and height 150 become 200, 600 and 300.
    n[5].x = 2 * rec.r * std::min(ln, lw);
    n[5].y = rec.width * lw;
    n[5].z = rec.height * ln;
    return 0;
}

// The handlers stand in the order of gm_handler_kind; the count kinds after them stay null. The
// run length must agree with kNodes.
const gm_prim_entry gm_rcreduction_row = {GMNODE_RCREDUCTION_PC, "rcreduction", 6,
    {gm_model_handler<gm_rcreduction_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_rcreduction_to_meshmodel, gm_args::Segments>,
     gm_edgepic_handler<gm_rcreduction_to_edgepic, gm_args::Segments, gm_args::Step, gm_args::Flags>,
     gm_model_handler<gm_rcreduction_to_surfacemodel, gm_args::Segments>},
    gm_scale_handler<gm_rcreduction_scale>};
