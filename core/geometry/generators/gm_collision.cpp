// The collision test of face models: faces cut pairwise, their segments of overlap written as lines.
//
// Every pair of faces whose boxes meet is tested; pairs whose boxes are apart by more than the point
// tolerance cannot share a segment and are left out, so a model pair with a small region of overlap
// costs a sort and a sweep instead of all n x m face tests. The lines come out in the order of the
// full pairwise test.
#include "geometry/generators/gm_collision.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/polygon/gm_poly.h"

using namespace gmv;

namespace {

constexpr double kCosParallel = 0.9999984769132877; // cos 0.1 degree
constexpr uint16_t kLinePen = 1;

struct Face {
    gm_point corners[4];
    int n;
    gm_point normal;
    gm_point lo, hi;
};

// The faces of a face model in order: the error text of the first malformed face (null when none) and
// the faces before it.
struct Faces {
    std::vector<Face> list;
    const char* fault = nullptr;
};

Faces readFaces(const gm_model* m, int which)
{
    Faces out;
    const gm_node* nodes = m->nodes;
    for (int k = 2; k < m->count; ++k) {
        if (nodes[k].type != GMNODE_PFACE_NORMAL) {
            continue;
        }
        if (k + 1 >= m->count || nodes[k + 1].type != GMNODE_PFACE_STARTPOINT) {
            out.fault = which == 1 ? "Polyface startpoint excepted(1)" : "Polyface startpoint excepted(2)";
            return out;
        }
        int j = k + 2;
        while (j < m->count && nodes[j].type == GMNODE_PFACE_MIDPOINT) {
            ++j;
        }
        const int corners = j - k;
        if (j >= m->count || nodes[j].type != GMNODE_PFACE_ENDPOINT || corners < 3 || corners > 4) {
            out.fault = which == 1 ? "Polyface endpoint excepted(1)" : "Polyface endpoint excepted(2)";
            return out;
        }
        Face f{};
        f.n = corners;
        f.normal = gm_node_point(nodes[k]);
        for (int c = 0; c < corners; ++c) {
            f.corners[c] = gm_node_point(nodes[k + 1 + c]);
        }
        gm_poly_bounding_box(f.corners, f.n, &f.lo, &f.hi);
        out.list.push_back(f);
        k = j;
    }
    return out;
}

bool boxesMeet(const gm_point& lo1, const gm_point& hi1, const gm_point& lo2, const gm_point& hi2, double margin)
{
    return lo2.x <= hi1.x + margin && lo1.x <= hi2.x + margin && lo2.y <= hi1.y + margin &&
           lo1.y <= hi2.y + margin && lo2.z <= hi1.z + margin && lo1.z <= hi2.z + margin;
}

// The model boxes only touch or lie apart on some axis.
bool modelsApart(const gm_model* m1, const gm_model* m2)
{
    const gm_point lo1 = gm_node_point(m1->nodes[0]), hi1 = gm_node_point(m1->nodes[1]);
    const gm_point lo2 = gm_node_point(m2->nodes[0]), hi2 = gm_node_point(m2->nodes[1]);
    return lo2.x >= hi1.x || lo1.x >= hi2.x || lo2.y >= hi1.y || lo1.y >= hi2.y || lo2.z >= hi1.z || lo1.z >= hi2.z;
}

bool hasBoxes(const gm_model* m)
{
    return m->count >= 2 && m->nodes[0].type == GMNODE_BBOX_MIN && m->nodes[1].type == GMNODE_BBOX_MAX;
}

// Faces of the second model sorted by the low x of their boxes, for the sweep.
struct Sweep {
    const std::vector<Face>& faces;
    std::vector<int> byLowX;

    explicit Sweep(const std::vector<Face>& f) : faces(f), byLowX(f.size())
    {
        for (size_t i = 0; i < byLowX.size(); ++i) {
            byLowX[i] = static_cast<int>(i);
        }
        std::sort(byLowX.begin(), byLowX.end(), [&](int a, int b) { return faces[size_t(a)].lo.x < faces[size_t(b)].lo.x; });
    }

    // The faces whose boxes meet the face's box, in model order.
    void candidates(const Face& f, double margin, std::vector<int>& out) const
    {
        out.clear();
        for (int i : byLowX) {
            const Face& g = faces[size_t(i)];
            if (g.lo.x > f.hi.x + margin) {
                break;
            }
            if (boxesMeet(f.lo, f.hi, g.lo, g.hi, margin)) {
                out.push_back(i);
            }
        }
        std::sort(out.begin(), out.end());
    }
};

int segment(const Face& a, const Face& b, gm_model* result)
{
    return gm_face_collision_segment(a.corners, a.n, &a.normal, b.corners, b.n, &b.normal, result);
}

int compare(const gm_model* m1, const gm_model* m2, gm_model* result, gm_point* centre)
{
    gm_model_reset(result);
    if (m1->count == 0 || m2->count == 0) {
        return 0;
    }
    if (m1->count == 1 || m2->count == 1) {
        return -1;
    }
    if (!hasBoxes(m1) || !hasBoxes(m2)) {
        gm_warning("Missing bounding boxes");
        return -1;
    }
    if (modelsApart(m1, m2)) {
        return 0;
    }
    const Faces f1 = readFaces(m1, 1);
    const Faces f2 = readFaces(m2, 2);
    int hits = 0;
    // The pairwise test meets a fault of the first model at its face, and one of the second model while
    // testing the first face of the first model against it.
    if (f2.fault && !f1.list.empty()) {
        for (const Face& b : f2.list) {
            hits += segment(f1.list.front(), b, result);
        }
    }
    const char* fault = f1.list.empty() ? f1.fault : f2.fault ? f2.fault : f1.fault;
    if (!f2.fault) {
        const double margin = gm_equpoint_tolerance();
        const gm_point lo2 = gm_node_point(m2->nodes[0]), hi2 = gm_node_point(m2->nodes[1]);
        const Sweep sweep(f2.list);
        std::vector<int> near;
        for (const Face& a : f1.list) {
            if (!boxesMeet(a.lo, a.hi, lo2, hi2, margin)) {
                continue;
            }
            sweep.candidates(a, margin, near);
            for (int i : near) {
                hits += segment(a, f2.list[size_t(i)], result);
            }
        }
    }
    if (fault) {
        gm_warning(fault);
        return -1;
    }
    if (hits == 0) {
        return 0;
    }
    gm_point lo{0, 0, 0}, hi{0, 0, 0};
    gm_model_get_bounding_box(result, &lo, &hi);
    gm_point_copy_mid(centre, &lo, &hi);
    return 1;
}

} // namespace

int gm_face_plane_crossing(const gm_point* corners, int n, const gm_point* planePoint, const gm_point* planeNormal,
                           gm_point* a, gm_point* b)
{
    const double tol = gm_equpoint_tolerance();
    bool haveA = false;
    for (int e = 0; e < n; ++e) {
        // The closing edge first, then first to second and on.
        const gm_point& p1 = corners[e == 0 ? n - 1 : e - 1];
        const gm_point& p2 = corners[e == 0 ? 0 : e];
        gm_point u, x;
        const double l = gm_unitvector_build(&p1, &p2, &u);
        if (gm_line_plane_intersection(&p1, &u, planePoint, planeNormal, &x) != 0) {
            continue;
        }
        if (std::sqrt(dist2(p1, x)) > l || std::sqrt(dist2(p2, x)) > l) {
            continue;
        }
        if (!haveA) {
            *a = x;
            haveA = true;
        } else if (std::sqrt(dist2(*a, x)) > tol) {
            *b = x;
            return 2;
        }
    }
    return 0;
}

int gm_face_collision_segment(const gm_point* corners1, int n1, const gm_point* normal1, const gm_point* corners2,
                              int n2, const gm_point* normal2, gm_model* result)
{
    if (std::fabs(dot(*normal1, *normal2)) > kCosParallel) {
        return 0;
    }
    gm_point a1, b1, a2, b2;
    if (gm_face_plane_crossing(corners1, n1, &corners2[0], normal2, &a1, &b1) != 2 ||
        gm_face_plane_crossing(corners2, n2, &corners1[0], normal1, &a2, &b2) != 2) {
        return 0;
    }
    const double tol = gm_equpoint_tolerance();
    gm_point u;
    const double L = gm_unitvector_build(&a1, &b1, &u);
    auto along = [&](const gm_point& p) { return dot(u, sub(p, a1)); };
    auto dist = [](const gm_point& p, const gm_point& q) { return std::sqrt(dist2(p, q)); };
    auto nearer = [&](const gm_point& from, const gm_point& p, const gm_point& q) {
        return dist(from, p) <= dist(from, q) ? p : q;
    };
    gm_point from, to;
    if (dist(a2, a1) < tol) {
        if (along(b2) < 0) {
            return 0;
        }
        from = a1;
        to = nearer(a1, b1, b2);
    } else if (dist(b2, a1) < tol) {
        if (along(a2) < 0) {
            return 0;
        }
        from = a1;
        to = nearer(a1, b1, a2);
    } else if (along(a2) >= 0 && along(b2) < 0) {
        from = a1;
        to = nearer(a1, a2, b1);
    } else if (along(a2) >= 0) {
        if (dist(a1, a2) < L) {
            from = a2;
            to = nearer(a2, b2, b1);
        } else if (dist(a1, b2) < L) {
            from = b2;
            to = b1;
        } else {
            return 0;
        }
    } else {
        if (along(b2) < 0) {
            return 0;
        }
        from = a1;
        to = nearer(a1, b1, b2);
    }
    gm_line(result, kLinePen, &from, &to);
    return 1;
}

int gm_facemodel_collision_cmp(const gm_model* faces1, const gm_model* faces2, gm_model* result, gm_point* centre)
{
    return gmk::guardMemory([&] { return compare(faces1, faces2, result, centre); });
}

int gm_model_collision_cmp(const gm_model* model1, const gm_model* model2, gm_model* result, gm_point* centre)
{
    gmk::ScopedModel f1, f2;
    constexpr int kBoxAndNormals = GM_GEN_BOUNDING_BOX | GM_GEN_NORMALS;
    int rc = gm_model_create_facemodel(model1, &f1.m, kBoxAndNormals);
    if (rc == 0) {
        rc = gm_model_create_facemodel(model2, &f2.m, kBoxAndNormals);
    }
    return rc != 0 ? rc : gm_facemodel_collision_cmp(&f1.m, &f2.m, result, centre);
}
