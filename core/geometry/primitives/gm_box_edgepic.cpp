// The edge picture of a box: what an eye sees of its twelve edges, and its faces as hiding faces.
#include "geometry/primitives/gm_box.h"

#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/primitives/gm_prim_common.h"

using namespace gmv;

namespace {

constexpr int kBoxPicNodes = 4;
// A view within this of an axis (the cosine of about 2.6 degrees) sees one face only.
constexpr double kAxisView = 0.999;
constexpr uint16_t kAxisPen = 97;

// The box in its own frame, seen from the eye.
struct BoxView {
    gm_box_data box;
    gm_point c[8];      // corners in world coordinates
    gm_point axis[3];   // unit D, Y, N
    double half[3];     // L/2, W/2, H/2
    double e[3];        // unit vector towards the eye in box coordinates
    gm_model* edges;
    gm_model* shadow;
    gmprim::Appends out;

    // The centre of the face at sign along axis k.
    gm_point faceCentre(int k, int sign) const { return addScaled(box.centre, axis[k], sign * half[k]); }
    gm_point faceNormal(int k, int sign) const { return scale(axis[k], sign); }

    void line(uint16_t pen, int a, int b) { out(gm_edgepic_line(edges, pen, &c[a], &c[b])); }
    void rect(const int (&k)[4])
    {
        if (edges && box.pen != GM_PEN_INVISIBLE) {
            out(gm_rect(edges, box.pen, &c[k[0]], &c[k[1]], &c[k[2]], &c[k[3]]));
        }
    }
    void hide(int axisIndex, int sign, const int (&k)[4])
    {
        if (!shadow) {
            return;
        }
        const gm_point ref = faceCentre(axisIndex, sign), normal = faceNormal(axisIndex, sign);
        out(gm_hideface_header(shadow, &ref, &normal, 0));
        out(gm_hideface_corners(shadow, &c[k[0]], &c[k[1]], &c[k[2]], &c[k[3]]));
    }
};

// A view along one of the box's axes: one outline and one hiding face.
struct AxisView {
    int axis;  // 0 D, 1 Y, 2 N
    int sign;
    int face[4];      // the outline and the hiding face's corners
    int sides[2][2];  // the two edges along the view's face that the ends do not own
    int back[2];      // the edge on the back end
    int front[2];     // the edge on the front end
};

// In the order they are tried; the end views have no edge list of their own.
const AxisView kAxisViews[6] = {
    {0, 1, {0, 1, 2, 3}, {}, {}, {}},
    {0, -1, {4, 5, 6, 7}, {}, {}, {}},
    {2, 1, {4, 0, 1, 5}, {{0, 4}, {1, 5}}, {4, 5}, {0, 1}},
    {2, -1, {3, 2, 6, 7}, {{3, 7}, {2, 6}}, {7, 6}, {3, 2}},
    {1, 1, {0, 3, 7, 4}, {{0, 4}, {3, 7}}, {7, 4}, {3, 0}},
    {1, -1, {1, 2, 6, 5}, {{1, 5}, {2, 6}}, {6, 5}, {2, 1}},
};

void drawAxisView(BoxView& v, const AxisView& a)
{
    const uint16_t f = v.box.flags;
    const bool backHidden = f & GM_BOX_BACK_EDGES_HIDDEN, frontHidden = f & GM_BOX_FRONT_EDGES_HIDDEN;
    if (a.axis == 0) {
        if (!(backHidden && frontHidden)) {
            v.rect(a.face);
        }
    } else if (!backHidden && !frontHidden) {
        v.rect(a.face);
    } else {
        v.line(v.box.pen, a.sides[0][0], a.sides[0][1]);
        v.line(v.box.pen, a.sides[1][0], a.sides[1][1]);
        if (!backHidden) {
            v.line(v.box.pen, a.back[0], a.back[1]);
        }
        if (!frontHidden) {
            v.line(v.box.pen, a.front[0], a.front[1]);
        }
    }
    v.hide(a.axis, a.sign, a.face);
}

// Every edge in the box pen when a face beside it faces the eye, else in pen 98 when hidden edges are
// asked for; the end edges only when their end is drawn.
void drawGeneralView(BoxView& v)
{
    const double* e = v.e;
    const uint16_t f = v.box.flags;
    const bool front = e[0] > 0 && !(f & GM_BOX_FRONT_OPEN);
    const bool back = e[0] < 0 && !(f & GM_BOX_BACK_OPEN);
    const bool up = e[2] > 0, down = e[2] < 0, left = e[1] > 0, right = e[1] < 0;
    struct Edge {
        int a, b;
        bool seen;
        uint16_t end; // the flag that leaves the edge out, 0 for the long edges
    };
    const Edge edges[12] = {
        {4, 0, up || left, 0},
        {7, 3, down || left, 0},
        {5, 1, up || right, 0},
        {6, 2, down || right, 0},
        {0, 1, up || front, GM_BOX_FRONT_EDGES_HIDDEN},
        {2, 3, down || front, GM_BOX_FRONT_EDGES_HIDDEN},
        {0, 3, left || front, GM_BOX_FRONT_EDGES_HIDDEN},
        {1, 2, right || front, GM_BOX_FRONT_EDGES_HIDDEN},
        {4, 5, up || back, GM_BOX_BACK_EDGES_HIDDEN},
        {6, 7, down || back, GM_BOX_BACK_EDGES_HIDDEN},
        {4, 7, left || back, GM_BOX_BACK_EDGES_HIDDEN},
        {5, 6, right || back, GM_BOX_BACK_EDGES_HIDDEN},
    };
    for (const Edge& edge : edges) {
        if (edge.end && (f & edge.end)) {
            continue;
        }
        if (edge.seen) {
            v.line(v.box.pen, edge.a, edge.b);
        } else if (f & GM_BOX_HIDDEN_EDGES) {
            v.line(GM_PEN_HIDDEN, edge.a, edge.b);
        }
    }
}

// The faces whose outward normals point towards the eye (an open end still hides).
void hideGeneralView(BoxView& v)
{
    static const int kTop[4] = {0, 1, 5, 4}, kBottom[4] = {2, 3, 7, 6};
    static const int kFront[4] = {0, 1, 2, 3}, kBack[4] = {4, 5, 6, 7};
    static const int kLeft[4] = {0, 4, 7, 3}, kRight[4] = {1, 2, 6, 5};
    const double* e = v.e;
    if (e[2] > 0) {
        v.hide(2, 1, kTop);
    } else if (e[2] < 0) {
        v.hide(2, -1, kBottom);
    }
    if (e[0] > 0) {
        v.hide(0, 1, kFront);
    } else if (e[0] < 0) {
        v.hide(0, -1, kBack);
    }
    if (e[1] > 0) {
        v.hide(1, 1, kLeft);
    } else if (e[1] < 0) {
        v.hide(1, -1, kRight);
    }
}

} // namespace

int gm_box_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow,
                      int flags)
{
    BoxView v{};
    const int start = *index;
    if (!gmprim::takeRun(source, index, kBoxPicNodes) || gm_box_read(source, start, &v.box) != 0) {
        return -1;
    }
    if (flags & 0x01) {
        v.box.flags |= GM_BOX_HIDDEN_EDGES;
    }
    v.edges = edges;
    v.shadow = shadow;
    v.half[0] = v.box.length / 2;
    v.half[1] = v.box.width / 2;
    v.half[2] = v.box.height / 2;
    gm_cs cs;
    gm_cs_init(&cs, &v.box.centre, &v.box.direction, nullptr, &v.box.normal);
    gm_cs_get_vectors(&cs, nullptr, &v.axis[0], &v.axis[1], &v.axis[2]);
    gm_box_corners(&v.box, v.c);
    gm_point e;
    gm_eyeinfo_pos_in_cs(eye, &cs, &e);
    v.e[0] = e.x;
    v.e[1] = e.y;
    v.e[2] = e.z;

    if (v.box.flags & GM_BOX_AXIS) {
        const gm_point a = v.faceCentre(0, -1), b = v.faceCentre(0, 1);
        v.out(gm_edgepic_line(edges, kAxisPen, &a, &b));
    }
    for (const AxisView& a : kAxisViews) {
        if (a.sign * v.e[a.axis] > kAxisView) {
            drawAxisView(v, a);
            return v.out.result();
        }
    }
    drawGeneralView(v);
    hideGeneralView(v);
    return v.out.result();
}
