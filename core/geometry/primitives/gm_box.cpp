// The box: builder, reader, corners, and its face, mesh, surface and scale handlers.
#include "geometry/primitives/gm_box.h"

#include <cmath>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

// Stores a box as four nodes (centre, direction, normal, sizes) and turns it into faces, meshes or
// surfaces. The model handlers start with takeBox, which reads the run, moves the index past it
// and computes the eight corners; they then pick corners by number from fixed tables. The corner
// numbering in gm_box_corners is therefore shared by all of those tables and cannot change alone.
// The width axis is not stored but derived from normal and direction wherever it is needed.
constexpr int kBoxNodes = 4;
constexpr uint16_t kBoxInvisible = 99;

gm_point neg(const gm_point& v)
{
    return {-v.x, -v.y, -v.z};
}

// Y = N x D makes D, Y, N a right-handed set. The order matters: swapping the factors would flip
// Y, mirror the corners and turn the faces inside out.
gm_point widthAxis(const gm_box_data& b)
{
    gm_point y;
    gm_vector_crossproduct_normalized(&b.normal, &b.direction, &y);
    return y;
}

// The box run at *index with its corners, the index moved past it; false for a run cut by the model's end.
bool takeBox(const gm_model* m, int* index, gm_box_data* b, gm_point c[8])
{
    // takeRun moves *index, so the header's position is kept for the reader.
    const int start = *index;
    if (!gmprim::takeRun(m, index, kBoxNodes) || gm_box_read(m, start, b) != 0) {
        return false;
    }
    gm_box_corners(b, c);
    return true;
}

} // namespace

int gm_box(gm_model* model, const gm_point* centre, const gm_point* direction, const gm_point* normal, double length,
           double width, double height, uint16_t pen, uint16_t flags)
{
    const double tol = gm_equpoint_tolerance();
    // Written as negated comparisons so that a NaN size is rejected too.
    if (!(length >= tol) || !(width >= tol) || !(height >= tol) || !gmprim::finite(*centre)) {
        return -1;
    }
    gm_point d, n;
    // Each vector is normalized on its own and neither may be null. They should come in
    // perpendicular, since the corners are built from them as stored.
    if (!gmprim::unitDirection(*direction, &d) || !gmprim::unitDirection(*normal, &n)) {
        return -1;
    }
    // Reserving before the first append means a failure returns with nothing added to the model.
    const int rc = gm_model_prealloc(model, 5);
    if (rc != 0) {
        return rc;
    }
    const gm_point sizes{length, width, height};
    gm_model_append_node3(model, GMNODE_BOX_CENTER, pen, centre);
    // The box flags travel in the pen field of the direction node, where the reader picks them up;
    // the pen fields of the last two nodes are unused and stay 0.
    gm_model_append_node3(model, GMNODE_BOX_DIRECTION, flags, &d);
    gm_model_append_node3(model, GMNODE_BOX_NORMAL, 0, &n);
    gm_model_append_node3(model, GMNODE_BOX_LWH, 0, &sizes);
    return 0;
}

int gm_box_read(const gm_model* model, int index, gm_box_data* box)
{
    // The whole run has to fit, not just its header, because all four nodes are read below.
    if (index < 0 || index + kBoxNodes > model->count) {
        return -1;
    }
    const gm_node* n = model->nodes + index;
    box->centre = gm_node_point(n[0]);
    box->pen = n[0].pen;
    box->direction = gm_node_point(n[1]);
    box->flags = n[1].pen;
    box->normal = gm_node_point(n[2]);
    box->length = n[3].x;
    box->width = n[3].y;
    box->height = n[3].z;
    return 0;
}

void gm_box_corners(const gm_box_data* box, gm_point corners[8])
{
    // The sizes are full extents around the centre, so each axis contributes half. For length 4,
    // width 2 and height 6, c0 is the centre + 2 D + 1 Y + 3 N.
    const gm_point d = scale(box->direction, box->length / 2);
    const gm_point y = scale(widthAxis(*box), box->width / 2);
    const gm_point n = scale(box->normal, box->height / 2);
    // Signs along D, Y and N of c0..c7.
    static const int kSigns[8][3] = {{1, 1, 1},   {1, -1, 1},   {1, -1, -1},  {1, 1, -1},
                                     {-1, 1, 1},  {-1, -1, 1},  {-1, -1, -1}, {-1, 1, -1}};
    // c0 to c3 go round the front end (+D) and c4 to c7 round the back in the same order, so c[k +
    // 4] is always the corner straight behind c[k].
    for (int k = 0; k < 8; ++k) {
        gm_point p = addScaled(box->centre, d, kSigns[k][0]);
        p = addScaled(p, y, kSigns[k][1]);
        corners[k] = addScaled(p, n, kSigns[k][2]);
    }
}

// Each face runs counter-clockwise seen from outside; each edge carries the box pen on one of its
// two faces and 99 on the other, the end edges 99 on both when their end is not drawn.
int gm_box_to_facemodel(const gm_model* source, int* index, gm_model* target, int)
{
    gm_box_data b;
    gm_point c[8];
    if (!takeBox(source, index, &b, c)) {
        return -1;
    }
    const uint16_t P = b.pen, H = kBoxInvisible;
    // E1 serves the four edges of the back end and E2 those of the front end; the four long edges
    // always take the box pen.
    const uint16_t E1 = (b.flags & GM_BOX_BACK_EDGES_HIDDEN) ? H : P;
    const uint16_t E2 = (b.flags & GM_BOX_FRONT_EDGES_HIDDEN) ? H : P;
    struct Face {
        int corner[4];
        uint16_t pen[4];
    };
    // Each pen belongs to the edge from its corner to the next. Edge 0-4, for example, is drawn by
    // the top face as 0 to 4, while side +Y passes it as 4 to 0 with 99, so it appears once.
    const Face faces[6] = {
        {{0, 4, 5, 1}, {P, H, P, H}},   // top (+N)
        {{3, 2, 6, 7}, {H, P, H, P}},   // bottom (-N)
        {{1, 5, 6, 2}, {H, E1, H, E2}}, // side -Y
        {{0, 3, 7, 4}, {E2, H, E1, H}}, // side +Y
        {{0, 1, 2, 3}, {E2, H, E2, H}}, // front end (+D)
        {{4, 7, 6, 5}, {H, E1, H, E1}}, // back end (-D)
    };
    gmprim::Appends out;
    for (const Face& f : faces) {
        out(gm_pface_4(target, &c[f.corner[0]], f.pen[0], &c[f.corner[1]], f.pen[1], &c[f.corner[2]], f.pen[2],
                       &c[f.corner[3]], f.pen[3]));
    }
    return out.result();
}

int gm_box_to_meshmodel(const gm_model* source, int* index, gm_model* target)
{
    gm_box_data b;
    gm_point c[8];
    if (!takeBox(source, index, &b, c)) {
        return -1;
    }
    // The first row of each side lies on the front end, the second on the back end.
    uint16_t sideFlags = 32;
    // Bit 4 goes with the second row of a side mesh and bit 1 with the first, so hiding the edges
    // of one end leaves the other end drawn.
    sideFlags |= (b.flags & GM_BOX_BACK_EDGES_HIDDEN) ? 4 : 0;
    sideFlags |= (b.flags & GM_BOX_FRONT_EDGES_HIDDEN) ? 1 : 0;
    // Corners are listed row by row, not round the face: {0, 1, 4, 5} is the front row 0-1 and the
    // back row 4-5. The order round the face used by the other two models would give a twisted
    // quad here.
    static const int kSides[4][4] = {{0, 1, 4, 5}, {1, 2, 5, 6}, {2, 3, 6, 7}, {3, 0, 7, 4}};
    gmprim::Appends out;
    for (const auto& s : kSides) {
        out(gm_emit_mesh_quad(target, &c[s[0]], &c[s[1]], &c[s[2]], &c[s[3]], b.pen, sideFlags));
    }
    constexpr uint16_t kCapFlags = 63;
    // An end marked open gets no cap. The caps use the same flag value whatever the edge flags
    // say, since the side meshes already handle the end edges.
    if (!(b.flags & GM_BOX_BACK_OPEN)) {
        out(gm_emit_mesh_quad(target, &c[4], &c[5], &c[7], &c[6], b.pen, kCapFlags));
    }
    if (!(b.flags & GM_BOX_FRONT_OPEN)) {
        out(gm_emit_mesh_quad(target, &c[1], &c[0], &c[2], &c[3], b.pen, kCapFlags));
    }
    return out.result();
}

int gm_box_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int)
{
    gm_box_data b;
    gm_point c[8];
    if (!takeBox(source, index, &b, c)) {
        return -1;
    }
    const gm_point y = widthAxis(b);
    struct Side {
        gm_point normal;
        int corner[4];
    };
    // Corners go round each side in the same sense as in the face model, some from another
    // starting corner. Each side brings its own normal, so the box keeps sharp edges when shaded.
    const Side sides[6] = {
        {b.normal, {1, 0, 4, 5}},         {neg(b.normal), {6, 7, 3, 2}},
        {y, {0, 3, 7, 4}},                {neg(y), {5, 6, 2, 1}},
        {b.direction, {1, 2, 3, 0}},      {neg(b.direction), {4, 7, 6, 5}},
    };
    gmprim::Appends out;
    for (const Side& s : sides) {
        out(gm_emit_surface_quad(target, &s.normal, &c[s.corner[0]], &c[s.corner[1]], &c[s.corner[2]],
                                 &c[s.corner[3]]));
    }
    return out.result();
}

int gm_box_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    gm_box_data b;
    const int start = *index;
    if (!gmprim::takeRun(model, index, kBoxNodes) || gm_box_read(model, start, &b) != 0) {
        return -1;
    }
    const gmprim::Mapping map(cs, direction);
    const gm_point centre = map.point(b.centre);
    gm_point d = map.vector(b.direction), n = map.vector(b.normal);
    // The width axis has to be mapped from the old axes to find its stretch. Only its length is
    // used, because the reader's callers derive Y again from the new normal and direction.
    const gm_point y = map.vector(widthAxis(b));
    gm_node* nodes = model->nodes + start;
    // Each size grows by the stretch of its own axis: factors 2, 3 and 1 along D, Y and N turn 4 x
    // 2 x 6 into 8 x 6 x 6. This must come before normalizing, which sets the lengths of d and n
    // to 1.
    nodes[3].x = b.length * std::sqrt(dot(d, d));
    nodes[3].y = b.width * std::sqrt(dot(y, y));
    nodes[3].z = b.height * std::sqrt(dot(n, n));
    gm_vector_normalize(&d);
    gm_vector_normalize(&n);
    gm_node_set_point(nodes[0], centre);
    gm_node_set_point(nodes[1], d);
    gm_node_set_point(nodes[2], n);
    return 0;
}

// The handlers stand in a fixed order: face, mesh, edge picture, surface. The box supplies no
// face-count handler, so the list ends after the surface handler.
const gm_prim_entry gm_box_row = {GMNODE_BOX_CENTER, "box", 4,
    {gm_model_handler<gm_box_to_facemodel, gm_args::Flags>, gm_model_handler<gm_box_to_meshmodel>,
     gm_edgepic_handler<gm_box_to_edgepic, gm_args::Flags>, gm_model_handler<gm_box_to_surfacemodel, gm_args::Flags>},
    gm_scale_handler<gm_box_scale>};
