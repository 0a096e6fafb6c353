// The nut: builder, reader, and its face, mesh, surface, edge-picture, count and scale handlers.
#include "geometry/primitives/gm_nut.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

// Stores a nut as a run of four nodes, turns that run into faces, meshes, surfaces and edge
// pictures, counts the nodes of the first three forms and maps the nut in place. gm_nut writes the
// run and gm_nut_scan reads it back. The face, mesh and surface handlers go on through takePrism,
// which builds both corner rings, while the edge picture builds its own ring on the cap turned to
// the eye. The count handlers read the nodes directly, so they also give a number for a run cut
// off by the model's end.
constexpr int kNutNodes = 4;
// Tolerance in radians for two views: nearly along the axis, where only the cap is drawn, and
// nearly square to it, where the cap shrinks to a line.
constexpr double kNutAxisView = 0.0017453292519943279; // 0.1 degree
constexpr double kFlat = 0.0001;                    // the counters' height of a nut with sides

// The polygons of a nut: top corners about T, bottom corners about B.
struct Prism {
    gm_nut_data d;
    gm_point top, bottom;
    std::vector<gm_point> t, b;
    bool sides;
};

// Corner i of b is corner i of t moved down the axis, so a side face uses the same two indices in
// both rings. Only gm_nut limits the side count to 5 to 20; a run written otherwise can hold
// another number, and the check for at least one corner protects the modulo by n in the callers.
bool takePrism(const gm_model* m, int* index, Prism* p)
{
    if (gm_nut_scan(m, index, &p->d) != 0) {
        return false;
    }
    const int n = p->d.sides;
    p->top = addScaled(p->d.centre, p->d.normal, p->d.height / 2);
    p->bottom = addScaled(p->d.centre, p->d.normal, -p->d.height / 2);
    p->t = gmprim::ringPoints(p->top, p->d.diameter / 2, p->d.normal, &p->d.direction, n);
    p->b.clear();
    for (const gm_point& q : p->t) {
        p->b.push_back(addScaled(q, p->d.normal, -p->d.height));
    }
    p->sides = p->d.height >= gm_equpoint_tolerance();
    return n >= 1;
}

// The side count of a possibly cut run: 6 when its direction node lies past the end.
int sidesOf(const gm_model* m, int index)
{
    return index + 1 < m->count ? m->nodes[index + 1].pen : 6;
}

// A cut run reads as height 0, so the counts treat it as a flat nut.
double heightOf(const gm_model* m, int index)
{
    return index + 3 < m->count ? m->nodes[index + 3].y : 0;
}

} // namespace

int gm_nut(gm_model* model, const gm_point* centre, const gm_point* direction, const gm_point* normal,
           uint16_t sides, double diameter, double height, uint16_t pen, uint16_t flags)
{
    // The diameter test is negated so that a value that is not a number fails it too. The checks
    // come before the first append, so a refused nut leaves the model as it was.
    if (!(diameter >= gm_equpoint_tolerance()) || !std::isfinite(diameter) || !std::isfinite(height) ||
        sides < GM_NUT_MIN_SIDES || sides > GM_NUT_MAX_SIDES || !gmprim::finite(*centre) ||
        !gmprim::finite(*direction) || !gmprim::finite(*normal)) {
        return -1;
    }
    // Room for all four nodes is taken first, because the results of the appends below are not
    // looked at.
    const int rc = gm_model_prealloc(model, kNutNodes);
    if (rc != 0) {
        return rc;
    }
    gm_point u = *direction, v = *normal;
    gm_vector_normalize(&u);
    gm_vector_normalize(&v);
    const gm_point dim{diameter, height, 0};
    gm_model_append_node3(model, GMNODE_NUT_P, pen, centre);
    gm_model_append_node3(model, GMNODE_NUT_DIRECTION, sides, &u);
    gm_model_append_node3(model, GMNODE_NUT_NORMAL, flags, &v);
    gm_model_append_node3(model, GMNODE_NUT_DIM, 0, &dim);
    return 0;
}

int gm_nut_scan(const gm_model* model, int* index, gm_nut_data* nut)
{
    const int start = *index;
    // The start is kept because the run is read from there after *index has moved. A negative
    // start is refused before takeRun is called, so *index then stays put.
    if (start < 0 || !gmprim::takeRun(model, index, kNutNodes)) {
        return -1;
    }
    const gm_node* n = model->nodes + start;
    nut->centre = gm_node_point(n[0]);
    nut->pen = n[0].pen;
    nut->direction = gm_node_point(n[1]);
    nut->sides = n[1].pen;
    nut->normal = gm_node_point(n[2]);
    nut->flags = n[2].pen;
    nut->diameter = n[3].x;
    nut->height = n[3].y;
    return 0;
}

int gm_nut_to_facemodel(const gm_model* source, int* index, gm_model* target, int)
{
    Prism p;
    if (!takePrism(source, index, &p)) {
        return -1;
    }
    const int n = p.d.sides;
    gmprim::Appends out;
    out(gm_emit_ring_fan(target, &p.top, p.t.data(), n, p.d.pen));
    if (p.sides) {
        out(gm_emit_ring_strip(target, p.b.data(), GM_PEN_INVISIBLE, p.t.data(), GM_PEN_INVISIBLE,
                               GM_PEN_FACET_EDGE, n));
        // The bottom ring has the top's order, which looks clockwise from below. Reversing it
        // makes the bottom fan turn counter-clockwise about its own outward direction, as the top
        // one does.
        const std::vector<gm_point> reversed(p.b.rbegin(), p.b.rend());
        out(gm_emit_ring_fan(target, &p.bottom, reversed.data(), n, p.d.pen));
    }
    return out.result();
}

int gm_nut_to_meshmodel(const gm_model* source, int* index, gm_model* target, int flags)
{
    Prism p;
    if (!takePrism(source, index, &p)) {
        return -1;
    }
    const int n = p.d.sides;
    const int closed = (flags & 0x1000) ? 1 : 0;
    gmprim::Appends out;
    // Each cap is a grid of two rows, the centre repeated n times and the ring, so its cells
    // shrink to triangles at the centre.
    const std::vector<gm_point> top(static_cast<size_t>(n), p.top), bottom(static_cast<size_t>(n), p.bottom);
    out(gm_emit_mesh_grid(target, top.data(), p.t.data(), n, p.d.pen, 0, 1, 0, closed));
    if (p.sides) {
        out(gm_emit_mesh_grid(target, bottom.data(), p.b.data(), n, p.d.pen, 0, 1, 0, closed));
        for (int i = 0; i < n; ++i) {
            // The modulo joins the last corner to the first: with six sides, face 5 uses corners 5
            // and 0.
            const int j = (i + 1) % n;
            out(gm_emit_mesh_quad(target, &p.t[i], &p.t[j], &p.b[i], &p.b[j], p.d.pen, 37));
        }
    }
    return out.result();
}

int gm_nut_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int)
{
    Prism p;
    if (!takePrism(source, index, &p)) {
        return -1;
    }
    const int n = p.d.sides;
    gmprim::Appends out;
    out(gm_emit_surface_poly(target, GM_SURFACE_CLOSED_FAN, &p.d.normal, &p.top, p.t.data(), n));
    if (p.sides) {
        const gm_point down = scale(p.d.normal, -1);
        // The corners are not reversed here as in the face form; the negated count goes with the
        // downward normal instead.
        out(gm_emit_surface_poly(target, GM_SURFACE_CLOSED_FAN, &down, &p.bottom, p.b.data(), -n));
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            gm_point along;
            gm_unitvector_build(&p.t[i], &p.t[j], &along);
            // The ring runs counter-clockwise about the normal, so this cross product points
            // outwards: an edge along +x on the -y side with normal +z gives -y.
            const gm_point normal = crossNormalized(along, p.d.normal);
            out(gm_emit_surface_quad(target, &normal, &p.t[i], &p.t[j], &p.b[j], &p.b[i]));
        }
    }
    return out.result();
}

int gm_nut_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow,
                      int flags)
{
    gm_nut_data d;
    if (gm_nut_scan(source, index, &d) != 0 || d.sides < 1) {
        return -1;
    }
    const int n = d.sides;
    const bool hiddenEdges = (d.flags & GM_NUT_HIDDEN_EDGES) || (flags & 0x01);
    const gm_point dir = gmprim::viewDirection(eye);
    const double a = gm_unitvector_angle(&dir, &d.normal);
    // vt is the normal or its opposite, whichever makes at least a right angle with the view
    // direction. The ring is then built about vt, so its corners run counter-clockwise on
    // whichever cap was chosen and the walks below need no second case.
    const gm_point vt = a > GM_PI_2 ? d.normal : scale(d.normal, -1);
    const gm_point cap = addScaled(d.centre, vt, d.height / 2);
    const std::vector<gm_point> q = gmprim::ringPoints(cap, d.diameter / 2, vt, &d.direction, n);
    std::vector<gm_point> outline(q);
    outline.push_back(q[0]);
    gmprim::PictureOut pic{eye, edges, shadow, {}};
    // Along the axis the sides are seen edge-on and the cross product below would be close to
    // zero, so the cap alone makes the picture.
    if (a < kNutAxisView || a > GM_PI - kNutAxisView) {
        pic.poly(d.pen, outline);
        if (shadow) {
            pic.out(gm_hideface_header(shadow, &cap, &vt, 0));
            pic.out(gm_hideface_points(shadow, q.data(), n));
        }
        return pic.out.result();
    }
    // w points sideways in the cap's plane. Take six corners, vt = +z, the first corner at +x and
    // a view towards +y and a little down: w is +x, corner 0 has angle 0 and becomes iMin, corner
    // 3 has 180 degrees and becomes iMax. The near walk is then 3, 4, 5, 0.
    const gm_point w = crossNormalized(dir, vt);
    int iMax = -1, iMin = -1;
    double largest = -1, smallest = 10;
    for (int i = 0; i < n; ++i) {
        gm_point u;
        gm_unitvector_build(&cap, &q[i], &u);
        const double angle = gm_unitvector_angle(&u, &w);
        if (angle > largest) {
            largest = angle;
            iMax = i;
        }
        if (angle < smallest) {
            smallest = angle;
            iMin = i;
        }
    }
    // A single corner, or angles that are not numbers, give no two distinct ends, and the walks
    // below need both.
    if (iMax < 0 || iMin < 0 || iMax == iMin) {
        return -1;
    }
    const bool sides = d.height > gm_equpoint_tolerance();
    std::vector<gm_point> s;
    for (const gm_point& c : q) {
        s.push_back(addScaled(c, vt, -d.height));
    }
    auto next = [n](int i) { return (i + 1) % n; };
    const bool sideOn = std::fabs(a - GM_PI_2) < kNutAxisView;
    if (edges) {
        if (!sideOn) {
            pic.poly(d.pen, outline);
        } else {
            // Side-on, only the near half of the cap's outline is drawn, from iMax to iMin.
            std::vector<gm_point> top;
            for (int i = iMax;; i = next(i)) {
                top.push_back(q[i]);
                if (i == iMin) {
                    break;
                }
            }
            pic.poly(d.pen, top);
        }
        if (sides) {
            std::vector<gm_point> silhouette;
            if (!sideOn) {
                // In other views the silhouette runs down one outer edge, along the far polygon
                // and up the other: q3, s3, s4, s5, s0, q0 in the example above.
                silhouette.push_back(q[iMax]);
            }
            for (int i = iMax;; i = next(i)) {
                silhouette.push_back(s[i]);
                if (i == iMin) {
                    break;
                }
            }
            if (!sideOn) {
                silhouette.push_back(q[iMin]);
            }
            pic.poly(d.pen, silhouette);
            // The silhouette already holds the verticals at iMax and iMin unless the view is
            // side-on. So the loop draws corners 4 and 5 of the example, or 3, 4, 5 and 0 side-on,
            // where it breaks only after drawing iMin.
            const int first = sideOn ? iMax : next(iMax);
            for (int i = first; sideOn ? true : i != iMin; i = next(i)) {
                pic.line(d.pen, q[i], s[i]);
                if (sideOn && i == iMin) {
                    break;
                }
            }
            // The far walk goes on from iMin to iMax: polygon edges through 0, 1, 2, 3 and
            // verticals at 1 and 2.
            if (!sideOn && hiddenEdges) {
                std::vector<gm_point> back;
                for (int i = iMin;; i = next(i)) {
                    back.push_back(s[i]);
                    if (i == iMax) {
                        break;
                    }
                }
                pic.poly(GM_PEN_HIDDEN, back);
                for (int i = next(iMin); i != iMax; i = next(i)) {
                    pic.line(GM_PEN_HIDDEN, q[i], s[i]);
                }
            }
        }
    }
    if (shadow) {
        if (!sideOn) {
            pic.out(gm_hideface_header(shadow, &cap, &vt, 0));
            pic.out(gm_hideface_points(shadow, q.data(), n));
        }
        if (sides) {
            // Only the side faces of the near walk are written, here 3-4, 4-5 and 5-0.
            for (int i = iMax; i != iMin; i = next(i)) {
                const int j = next(i);
                gm_point along;
                gm_unitvector_build(&s[i], &s[j], &along);
                const gm_point normal = crossNormalized(along, vt);
                pic.out(gm_hideface_header(shadow, &s[i], &normal, 0));
                pic.out(gm_hideface_corners(shadow, &q[i], &s[i], &s[j], &q[j]));
            }
        }
    }
    return pic.out.result();
}

int gm_nut_count_face_nodes(const gm_model* source, int* index, int)
{
    const int start = *index;
    *index += kNutNodes;
    const int n = std::max(1, sidesOf(source, start));
    // A cap counts 3n and the sides together 4n, so six sides give 60, or 18 when flat. A side
    // count of 0 is taken as 1.
    return heightOf(source, start) > kFlat ? 10 * n : 3 * n;
}

int gm_nut_count_mesh_nodes(const gm_model* source, int* index)
{
    const int start = *index;
    *index += kNutNodes;
    const int n = sidesOf(source, start);
    // A cap counts two rows of n + 1 points and a side face 4 nodes: six sides give 2 * 14 + 24 =
    // 52, or 14 when flat.
    return heightOf(source, start) > kFlat ? 8 * n + 4 : 2 * n + 2;
}

int gm_nut_count_surface_nodes(const gm_model* source, int* index)
{
    const int start = *index;
    *index += kNutNodes;
    const int n = sidesOf(source, start);
    // A cap counts n + 3 nodes and a side face 6: six sides give 2 * 9 + 36 = 54, or 9 when flat.
    return heightOf(source, start) > kFlat ? 8 * n + 6 : n + 3;
}

int gm_nut_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    const int start = *index;
    gm_nut_data d;
    if (gm_nut_scan(model, index, &d) != 0) {
        return -1;
    }
    const gmprim::Mapping map(cs, direction);
    const gm_point w = crossNormalized(d.normal, d.direction);
    gm_point u = map.vector(d.direction), v = map.vector(d.normal);
    // The polygon stays regular, so it takes one factor, the smaller of its two in-plane
    // stretches. Stretches of 2 along the direction, 3 along w and 4 along the normal turn
    // diameter 10 into 20 and height 5 into 20. The lengths must be taken before u and v are
    // normalized.
    const double k = std::min(std::sqrt(dot(u, u)), map.lengthOf(w));
    const double hv = std::sqrt(dot(v, v));
    gm_vector_normalize(&u);
    gm_vector_normalize(&v);
    gm_node* nodes = model->nodes + start;
    gm_node_set_point(nodes[0], map.point(d.centre));
    gm_node_set_point(nodes[1], u);
    gm_node_set_point(nodes[2], v);
    nodes[3].x = d.diameter * k;
    nodes[3].y = d.height * hv;
    return 0;
}

// The handlers are told apart by position: the edge picture stands before the surface form, and
// the counts follow.
const gm_prim_entry gm_nut_row = {GMNODE_NUT_P, "nut", 4,
    {gm_model_handler<gm_nut_to_facemodel, gm_args::Flags>, gm_model_handler<gm_nut_to_meshmodel, gm_args::Flags>,
     gm_edgepic_handler<gm_nut_to_edgepic, gm_args::Flags>, gm_model_handler<gm_nut_to_surfacemodel, gm_args::Flags>,
     gm_count_handler<gm_nut_count_face_nodes, gm_args::Segments>, gm_count_handler<gm_nut_count_mesh_nodes>,
     gm_count_handler<gm_nut_count_surface_nodes>},
    gm_scale_handler<gm_nut_scale>};
