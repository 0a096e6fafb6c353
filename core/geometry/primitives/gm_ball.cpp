// The ball: builder, reader, and its face, mesh, surface, edge-picture, count and scale handlers.
#include "geometry/primitives/gm_ball.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

// Stores a ball as two nodes and turns it into facets, a mesh, a smooth surface, an outline or a
// node count, or maps it in place. The handlers claim their run at index before they use it. The
// face, mesh and surface handlers cut the ball into the rings of latitudeRings and add the two
// poles themselves. usableSegments has to come first, because the ring count and the node count
// rely on an even number of at least 4.
constexpr int kBallNodes = 2;
constexpr gm_point kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

bool takeBall(const gm_model* m, int* index, gm_ball_data* b)
{
    const int start = *index;
    return gmprim::takeRun(m, index, kBallNodes) && gm_ball_read(m, start, b) == 0;
}

// The latitude rings 1 .. n/2 - 1 from the top, each of n points.
std::vector<std::vector<gm_point>> latitudeRings(const gm_ball_data& b, int n)
{
    // One angular step serves both around and down the ball: n = 8 gives 45 degrees and rings at
    // 45, 90 and 135; n = 4 leaves the equator alone.
    const double s = GM_2PI / n;
    std::vector<std::vector<gm_point>> rings;
    for (int k = 1; k <= n / 2 - 1; ++k) {
        const double theta = k * s;
        gm_point centre = addScaled(b.centre, kZ, b.radius * std::cos(theta));
        double radius = b.radius * std::sin(theta);
        // The equator takes the exact centre and radius in place of rounded cosines and sines.
        // Other rings lie at least s / 2 from it, so s / 5 catches no other.
        if (std::fabs(theta - GM_PI_2) < s / 5) {
            centre = b.centre;
            radius = b.radius;
        }
        // The same reference direction goes to each ring, so that points of equal index lie below
        // each other and can be joined.
        rings.push_back(gmprim::ringPoints(centre, radius, kZ, &kX, n));
    }
    return rings;
}

gm_point pole(const gm_ball_data& b, int sign)
{
    return addScaled(b.centre, kZ, sign * b.radius);
}

// A generator's segment count made usable: even and at least 4.
int usableSegments(int segments)
{
    // 7 becomes 6, while 3, 0 and negative counts become 4.
    return std::max(4, segments - segments % 2);
}

} // namespace

int gm_ball(gm_model* model, const gm_point* centre, double radius, uint16_t pen, uint16_t flags)
{
    // Written as a negated comparison so that a NaN radius fails too.
    if (!(radius >= gm_equpoint_tolerance()) || !std::isfinite(radius) || !gmprim::finite(*centre)) {
        return -1;
    }
    // Reserving both nodes first means a lack of memory leaves no half ball in the model.
    const int rc = gm_model_prealloc(model, kBallNodes);
    if (rc != 0) {
        return rc;
    }
    const gm_point dim{radius, 0, 0};
    gm_model_append_node3(model, GMNODE_BALL_P, pen, centre);
    // The flags travel in the pen field of the second node, where gm_ball_read picks them up.
    gm_model_append_node3(model, GMNODE_BALL_DIM, flags, &dim);
    return 0;
}

int gm_ball_read(const gm_model* model, int index, gm_ball_data* ball)
{
    if (index < 0 || index + kBallNodes > model->count) {
        return -1;
    }
    const gm_node* n = model->nodes + index;
    ball->centre = gm_node_point(n[0]);
    ball->pen = n[0].pen;
    ball->radius = n[1].x;
    ball->flags = n[1].pen;
    return 0;
}

int gm_ball_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_ball_data b;
    if (!takeBall(source, index, &b)) {
        return -1;
    }
    const int n = usableSegments(segments);
    const auto rings = latitudeRings(b, n);
    constexpr uint16_t F = GM_PEN_FACET_EDGE;
    const gm_point top = pole(b, 1), bottom = pole(b, -1);
    gmprim::Appends out;
    // There is at least one ring because n is at least 4, so front and back are valid.
    const std::vector<gm_point>& first = rings.front();
    for (int i = 0; i < n; ++i) {
        // The index wraps, so i = 0 joins the last point of the ring to the first and closes the
        // cap.
        out(gm_pface_3(target, &top, F, &first[(i + n - 1) % n], F, &first[i], F));
    }
    // Quads join neighbouring rings. With n = 4 the single ring gives none, and the ball is two
    // caps of four triangles.
    for (size_t k = 1; k < rings.size(); ++k) {
        const std::vector<gm_point>&up = rings[k - 1], &down = rings[k];
        for (int i = 0; i < n; ++i) {
            const int prev = (i + n - 1) % n;
            out(gm_pface_4(target, &up[prev], F, &down[prev], F, &down[i], F, &up[i], F));
        }
    }
    const std::vector<gm_point>& last = rings.back();
    for (int i = 0; i < n; ++i) {
        out(gm_pface_3(target, &bottom, F, &last[(i + n - 1) % n], F, &last[i], F));
    }
    return out.result();
}

int gm_ball_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags)
{
    gm_ball_data b;
    if (!takeBall(source, index, &b)) {
        return -1;
    }
    const int n = usableSegments(segments);
    const bool closed = flags & 0x1000;
    // An open mesh needs one more column, which repeats each ring's first point so that the seam
    // meets.
    const int columns = closed ? n : n + 1;
    const int rows = n / 2 + 1;
    std::vector<gm_point> points;
    points.reserve(static_cast<size_t>(rows) * columns);
    // A pole is repeated across its whole row, since the grid needs rows of equal length: n = 8
    // gives 5 rows, three rings and two poles.
    points.insert(points.end(), columns, pole(b, 1));
    for (const std::vector<gm_point>& ring : latitudeRings(b, n)) {
        points.insert(points.end(), ring.begin(), ring.end());
        if (!closed) {
            points.push_back(ring.front());
        }
    }
    points.insert(points.end(), columns, pole(b, -1));
    const uint16_t meshFlags = closed ? 101 : 37;
    return gm_emit_mesh_rows(target, points.data(), rows, columns, b.pen, meshFlags) == -2 ? -2 : 0;
}

int gm_ball_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_ball_data b;
    if (!takeBall(source, index, &b)) {
        return -1;
    }
    const int n = usableSegments(segments);
    const int rows = n / 2 + 1;
    std::vector<gm_point> normals, points;
    normals.reserve(static_cast<size_t>(rows) * n);
    points.reserve(static_cast<size_t>(rows) * n);
    // Normals and points are filled in step, so equal positions belong together. The poles take
    // the axis directions directly.
    normals.insert(normals.end(), n, kZ);
    points.insert(points.end(), n, pole(b, 1));
    for (const std::vector<gm_point>& ring : latitudeRings(b, n)) {
        for (const gm_point& p : ring) {
            gm_point u;
            gm_unitvector_build(&b.centre, &p, &u);
            normals.push_back(u);
            points.push_back(p);
        }
    }
    normals.insert(normals.end(), n, scale(kZ, -1));
    points.insert(points.end(), n, pole(b, -1));
    return gm_emit_surface_grid(target, GM_SURFACE_CLOSED_GRID, normals.data(), points.data(), rows, n) == -2 ? -2
                                                                                                             : 0;
}

int gm_ball_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow,
                       int segments)
{
    gm_ball_data b;
    if (!takeBall(source, index, &b)) {
        return -1;
    }
    gmprim::PictureOut pic{eye, edges, shadow, {}};
    const gm_point v = gmprim::viewDirection(eye);
    // The outline is taken as the circle about the centre, square to the view direction, with the
    // ball's own radius; segments matters only to the hiding face.
    pic.circle(b.pen, b.centre, v, b.radius);
    if (shadow) {
        pic.out(gm_hideface_circle(shadow, &b.centre, &v, b.radius, eye, segments, 0));
    }
    return pic.out.result();
}

int gm_ball_count_face_nodes(const gm_model* source, int* index, int segments)
{
    if (!gmprim::takeRun(source, index, kBallNodes)) {
        return 0;
    }
    const int n = usableSegments(segments);
    // Two caps of n triangles give 6n nodes and n / 2 - 2 bands of n quads give 4n each, together
    // (2n - 2)n. For n = 8 that is 48 + 64 = 112.
    return (2 * n - 2) * n;
}

int gm_ball_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    gm_ball_data b;
    const int start = *index;
    if (!takeBall(model, index, &b)) {
        return -1;
    }
    const gmprim::Mapping map(cs, direction);
    // A ball has one radius, so an uneven mapping uses its smallest axis stretch: stretches of 2,
    // 3 and 4 turn a radius of 5 into 10.
    const double factor = std::min({map.lengthOf(kX), map.lengthOf(kY), map.lengthOf(kZ)});
    gm_node* nodes = model->nodes + start;
    gm_node_set_point(nodes[0], map.point(b.centre));
    // Only x is written, which leaves the flags in this node's pen field as they were.
    nodes[1].x = b.radius * factor;
    return 0;
}

// The handlers stand in the order face, mesh, edge picture, surface, count. The mesh entry also
// names Flags, which carries the closed-mesh bit 0x1000.
const gm_prim_entry gm_ball_row = {GMNODE_BALL_P, "ball", 2,
    {gm_model_handler<gm_ball_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_ball_to_meshmodel, gm_args::Segments, gm_args::Flags>,
     gm_edgepic_handler<gm_ball_to_edgepic, gm_args::Segments>, gm_model_handler<gm_ball_to_surfacemodel, gm_args::Segments>,
     gm_count_handler<gm_ball_count_face_nodes, gm_args::Segments>},
    gm_scale_handler<gm_ball_scale>};
