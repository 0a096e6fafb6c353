// Hatching of polyfaces and circular faces with parallel lines.
#include "geometry/faces/gm_hatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/faces/gm_facemodel.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"

using namespace gmv;

namespace {

constexpr uint16_t kNoOutline = 99;
constexpr int kMaxCrossings = 30;
// A face that would take more hatch lines than this (a size near the top of the doubles, or not a
// number) keeps its outline and gets no lines: no pen draws them apart.
constexpr double kMostLines = 1e6;
// The given direction is used when it makes an angle of 10 to 170 degrees with the face's normal.
constexpr double kMinAngle = 0.17453292519943278, kMaxAngle = 2.9670597283903573;

struct Hatch {
    const gm_point* direction;
    double spacing;
    uint16_t hatchPen, outlinePen;
    gm_model* out;
};

// The direction of the hatch lines in the plane of the unit normal n.
gm_point lineDirection(const gm_point& n, const gm_point* direction)
{
    if (direction) {
        const double angle = gm_vector_angle(direction, &n);
        if (angle >= kMinAngle && angle <= kMaxAngle) {
            gm_point u = cross(n, cross(n, *direction));
            gm_vector_normalize(&u);
            return u;
        }
    }
    gm_point u;
    gm_vector_default_normal(&n, &u);
    return u;
}

gm_point unitCross(const gm_point& a, const gm_point& b)
{
    gm_point c = cross(a, b);
    gm_vector_normalize(&c);
    return c;
}

// The circular face whose three nodes start at c: its outline and the chords at offsets spacing - r,
// then every spacing while they stay below r - spacing / 10.
int hatchCircle(const Hatch& h, const gm_node* c)
{
    const gm_point centre = gm_node_point(c[0]);
    gm_point n = gm_node_point(c[1]);
    gm_vector_normalize(&n);
    const double r = c[2].y;
    const double tol = gm_equpoint_tolerance();
    if (!(r >= tol) || !(h.spacing >= tol)) {
        return 0;
    }
    int rc = 0;
    if (h.outlinePen != kNoOutline) {
        rc = gm_circle(h.out, h.outlinePen, &centre, &n, r);
    }
    const gm_point u = lineDirection(n, h.direction);
    const gm_point w = unitCross(n, u);
    const bool lines = 2 * r / h.spacing <= kMostLines;
    for (int k = 0; rc != -2 && lines; ++k) {
        const double t = h.spacing - r + k * h.spacing;
        if (!(t < r - h.spacing / 10)) {
            break;
        }
        const double half = std::sqrt(std::max(0.0, r * r - t * t));
        const gm_point mid = addScaled(centre, w, t);
        const gm_point a = addScaled(mid, u, -half), b = addScaled(mid, u, half);
        rc = gm_line(h.out, h.hatchPen, &a, &b);
    }
    return rc == -2 ? -2 : 0;
}

struct Crossing {
    double along;
    gm_point at;
};

// The polyface of the corners (a working model of the face's nodes): its outline, then the scan lines
// of its plane that the corners' edges cross, paired in order along each line.
int hatchFace(const Hatch& h, gm_model* face)
{
    const int corners = face->count;
    int rc = 0;
    if (h.outlinePen != kNoOutline) {
        std::vector<gm_point> ring;
        for (int k = 0; k <= corners; ++k) {
            ring.push_back(gm_node_point(face->nodes[k % corners]));
        }
        rc = gm_poly(h.out, h.outlinePen, ring.data(), corners + 1);
        if (rc != 0) {
            return rc;
        }
    }
    rc = gm_facemodel_add_normals(face);
    if (rc != 0) {
        return rc;
    }
    const gm_point normal = gm_node_point(face->nodes[0]);
    const gm_point u = lineDirection(normal, h.direction);
    const gm_point w = unitCross(u, normal);
    gm_cs cs;
    const gm_point origin = gm_node_point(face->nodes[1]);
    gm_cs_init(&cs, &origin, &w, nullptr, &normal);
    std::vector<gm_point> p(static_cast<size_t>(corners));
    for (int k = 0; k < corners; ++k) {
        const gm_point world = gm_node_point(face->nodes[k + 1]);
        gm_point_trans_to_cs(&world, &cs, &p[k]);
    }
    double xmin = p[0].x, xmax = p[0].x, ymin = p[0].y, ymax = p[0].y;
    for (const gm_point& q : p) {
        xmin = std::min(xmin, q.x);
        xmax = std::max(xmax, q.x);
        ymin = std::min(ymin, q.y);
        ymax = std::max(ymax, q.y);
    }
    std::vector<Crossing> crossings;
    const bool lines = (xmax - xmin) / h.spacing <= kMostLines;
    for (int k = 0; rc == 0 && lines; ++k) {
        const double x = xmin + k * h.spacing;
        if (!(x < xmax - h.spacing / 10)) {
            break;
        }
        const gm_point from{x, ymin - 100, 0}, to{x, ymax + 100, 0};
        crossings.clear();
        for (int e = 0; e < corners && static_cast<int>(crossings.size()) < kMaxCrossings; ++e) {
            gm_point at;
            if (gm_lineseg_intersection_xy(&from, &to, &p[e], &p[(e + 1) % corners], &at) == 0) {
                at.z = 0;
                crossings.push_back({at.y - from.y, at});
            }
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.along < b.along; });
        for (size_t c = 0; c + 1 < crossings.size() && rc != -2; c += 2) {
            gm_point a, b;
            gm_point_trans_from_cs(&crossings[c].at, &cs, &a);
            gm_point_trans_from_cs(&crossings[c + 1].at, &cs, &b);
            rc = gm_line(h.out, h.hatchPen, &a, &b) == -2 ? -2 : 0;
        }
    }
    return rc;
}

// The polyface starting at n[start]: its nodes up to the end node are taken; returns the index after
// them and writes its hatching when the face is whole.
int takeFace(const Hatch& h, const gm_model* m, int start, int* rc)
{
    int end = start + 1;
    while (end < m->count && m->nodes[end].type == GMNODE_PFACE_MIDPOINT) {
        ++end;
    }
    const bool whole = end < m->count && m->nodes[end].type == GMNODE_PFACE_ENDPOINT;
    if (!whole) {
        return end;
    }
    const int corners = end - start + 1;
    if (corners < 3 || !(h.spacing >= gm_equpoint_tolerance())) {
        return end + 1;
    }
    gmk::ScopedModel face;
    *rc = gm_model_prealloc(&face.m, corners + 1);
    for (int k = start; k <= end && *rc == 0; ++k) {
        gm_model_append_node(&face.m, &m->nodes[k]);
    }
    if (*rc == 0) {
        *rc = hatchFace(h, &face.m);
    }
    return end + 1;
}

} // namespace

int gm_model_hatch_faces(gm_model* model, const gm_point* direction, double spacing, uint16_t facePen,
                         uint16_t hatchPen, uint16_t outlinePen)
{
    return gmk::guardMemory([&] {
        gmk::ScopedModel out;
        int rc = gm_model_prealloc(&out.m, model->count);
        const Hatch h{direction, spacing, hatchPen, outlinePen, &out.m};
        for (int i = 0; i < model->count && rc == 0;) {
            const gm_node& n = model->nodes[i];
            if (n.type == GMNODE_PFACE_STARTPOINT && n.pen == facePen) {
                i = takeFace(h, model, i, &rc);
            } else if (n.type == GMNODE_CFACE_CENTER && i + 3 <= model->count && model->nodes[i + 1].pen == facePen) {
                rc = hatchCircle(h, model->nodes + i);
                i += 3;
            } else {
                rc = gm_model_append_node(&out.m, &n);
                ++i;
            }
        }
        if (rc != 0) {
            return rc;
        }
        std::swap(*model, out.m);
        return 0;
    });
}
