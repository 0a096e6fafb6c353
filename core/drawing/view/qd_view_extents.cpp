// Extents, centre and limits of the drawing.
#include "drawing/view/qd_view_extents.h"

#include "drawing/control/qd_instance.h"
#include "drawing/regen/qd_extents_dimtext.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/polygon/gm_poly.h"

#include <algorithm>
#include <cmath>

namespace {

// An axis-parallel box that grows point by point. While empty is true, min and max are only
// placeholders; the first point replaces both, so the origin does not slip into a box that lies
// away from it.
struct Box {
    gm_point min{}, max{};
    bool empty = true;

    void add(const gm_point& p)
    {
        if (empty) {
            min = max = p;
            empty = false;
            return;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

// Calls visit with the picture of each object in all the object lists, passing over objects whose
// picture has no nodes.
template <typename Visit>
void forEachPicture(const qd_handle_type* h, Visit visit)
{
    for (const qdarray& list : h->objectLists)
        for (int i = 0; i < list.count; ++i) {
            const qd_object& o = static_cast<const qd_object*>(list.items)[i];
            if (o.picture.count > 0)
                visit(o.picture);
        }
}

Box limitsBox(const qd_handle_type* h)
{
    Box box;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose the lower or upper limit for x, y and z: corner 5,
        // binary 101, takes upper x, lower y and upper z. All eight are needed because in a turned
        // view any of them can be an extreme.
        const gm_point p{h->limits[corner & 1].x, h->limits[(corner >> 1) & 1].y, h->limits[(corner >> 2) & 1].z};
        box.add(qd_world_to_view(h, &p));
    }
    return box;
}

// Works with squared distances, so that the square root is taken once at the end of
// qd_max_distance and not for every point.
void farthest(const gm_point& from, const gm_point& p, double& best)
{
    const double dx = p.x - from.x, dy = p.y - from.y, dz = p.z - from.z;
    best = std::max(best, dx * dx + dy * dy + dz * dz);
}

} // namespace

void qd_extents_update(qd_handle_type* h)
{
    gm_point min{}, max{};
    int first = 1;
    forEachPicture(h, [&](const gm_model& picture) { qd_picture_box_view(h, &picture, &min, &max, &first); });
    Box objects;
    // A cleared flag means that at least one picture supplied a box; otherwise min and max still
    // hold zeros and must not be added.
    if (!first) {
        objects.add(min);
        objects.add(max);
    }
    const Box limits = limitsBox(h);
    Box drawing = objects.empty ? limits : objects;
    if (!objects.empty) {
        drawing.add(limits.min);
        drawing.add(limits.max);
    }
    // The object extents fall back to the limits in an empty drawing, while the drawing box takes
    // in the limits in either case. Both are in view coordinates and so have to be computed again
    // after the view changes.
    const Box& extents = objects.empty ? limits : objects;
    h->objectExtents[0] = extents.min;
    h->objectExtents[1] = extents.max;
    h->drawingBox[0] = drawing.min;
    h->drawingBox[1] = drawing.max;
}

// p has to be in the coordinates of the pictures. Circles and arcs are measured at sample points,
// so the result for them is an approximation; -1 means that no point was found.
double qd_max_distance(const qd_handle_type* h, const gm_point* p)
{
    double best = -1.0;
    forEachPicture(h, [&](const gm_model& picture) {
        const gm_node* nodes = picture.nodes;
        for (int i = 0; i < picture.count; ++i) {
            const uint16_t type = nodes[i].type;
            if ((type >= GMNODE_PLINE_STARTPOINT && type <= GMNODE_PLINE_ENDPOINT) || type == GMNODE_SURFACE_POINT) {
                // A point node carries its position itself, so it is measured directly.
                farthest(*p, gm_node_point(nodes[i]), best);
            } else if (type == GMNODE_CIRCLE_CENTER && i + 2 < picture.count) {
                // A circle takes three nodes in a row: centre, normal, and the radius in the x of
                // the third. The test against count keeps a cut-off sequence from being read past
                // the end.
                const gm_point centre = gm_node_point(nodes[i]), normal = gm_node_point(nodes[i + 1]);
                gm_point ring[24];
                gm_poly_circle(&centre, nodes[i + 2].x, &normal, nullptr, ring, 24);
                for (const gm_point& q : ring)
                    farthest(*p, q, best);
            } else if (type == GMNODE_ARC_CENTER && i + 3 < picture.count) {
                const gm_point centre = gm_node_point(nodes[i]), normal = gm_node_point(nodes[i + 1]);
                const gm_point axis = gm_node_point(nodes[i + 2]), params = gm_node_point(nodes[i + 3]);
                gm_point arc[65];
                // The fourth node holds three numbers, not a position. The arc is sampled in steps
                // of at most 15 degrees, into no more than 65 points.
                const int n = gm_poly_ellipse_nmax(&centre, &normal, &axis, params.x, params.y, params.z,
                                                   GM_PI / 12, arc, 65);
                for (int k = 0; k < n; ++k)
                    farthest(*p, arc[k], best);
            }
        }
    });
    if (best < 0)
        return -1.0;
    return best < 1e-8 ? best : std::sqrt(best);
}

void qd_centre_update(qd_handle_type* h)
{
    Box box;
    forEachPicture(h, [&](const gm_model& picture) {
        gm_point a{}, b{};
        if (gm_model_get_bounding_box(&picture, &a, &b) == 0) {
            box.add(a);
            box.add(b);
        }
    });
    // Without a picture box the centre is the origin; the radius is then about 1732 outside
    // picture mode 1, and 1 in mode 1, where qd_max_distance returns -1.
    gm_point min{-1000, -1000, -1000}, max{1000, 1000, 1000};
    if (!box.empty) {
        min = box.min;
        max = box.max;
        if (h->picMode != 1) {
            // Outside picture mode 1 the pictures are in view coordinates. Once turned to world,
            // the two corners need no longer be the smaller and larger on each axis, but their
            // midpoint and half their distance, which are all that is used below, still hold.
            min = qd_view_to_world(h, &box.min);
            max = qd_view_to_world(h, &box.max);
        }
    }
    h->pictureCentre = {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
    const double radius = h->picMode != 1 ? gm_distance(&h->pictureCentre, &max) : qd_max_distance(h, &h->pictureCentre);
    // The lower bound of 1 keeps the radius positive for a single point and for the -1 of an empty
    // drawing.
    h->viewRadius = radius < 1.0 ? 1.0 : radius;
}

int qd_limits_set3d(qd_handle_type* h, double xmin, double ymin, double zmin, double xmax, double ymax, double zmax)
{
    if (!qd_check_handle(h))
        return -1;
    h->limits[0] = {xmin, ymin, zmin};
    // Each side is at least 10 long, which also settles an upper limit below the lower one: 0 and
    // 4 become 0 and 10, and so do 0 and -5.
    h->limits[1] = {std::max(xmax, xmin + 10), std::max(ymax, ymin + 10), std::max(zmax, zmin + 10)};
    // The extents depend on the limits, so they are brought up to date before the redraw is
    // requested.
    qd_extents_update(h);
    qd_invalidate(h);
    return 0;
}

int qd_limits_set(qd_handle_type* h, double xmin, double ymin, double xmax, double ymax)
{
    if (!qd_check_handle(h))
        return -1;
    // Passing on the stored z limits keeps the height range; the handle is checked first because
    // they are read from it here.
    return qd_limits_set3d(h, xmin, ymin, h->limits[0].z, xmax, ymax, h->limits[1].z);
}

int qd_get_bbox_vcs(qd_handle_type* h, gm_point* min, gm_point* max)
{
    *min = {0, 0, 0};
    *max = {1, 1, 1};
    if (!qd_check_handle(h))
        return -1;
    // Computed at each call, so the box fits the current view and objects without an earlier
    // update.
    qd_extents_update(h);
    *min = h->objectExtents[0];
    *max = h->objectExtents[1];
    return 0;
}

int qd_get_viewport_size(qd_handle_type* h, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (!qd_check_handle(h))
        return -1;
    // Sizes are taken as differences because the viewport rectangle need not start at (0, 0).
    const RECT r = qd_viewport_rect(h);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return 0;
}
