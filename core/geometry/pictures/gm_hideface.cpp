// Emitters of hiding-face records.
#include "geometry/pictures/gm_hideface.h"

#include <cmath>
#include <vector>

#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/polygon/gm_poly.h"

using namespace gmv;

namespace {

// The normal turned against the view direction: negated when their dot product is positive, or also
// when it is zero (orZero: the faces that carry a centre as head point).
gm_point facing(gm_point n, const gm_eyeinfo* eye, bool orZero)
{
    const gm_point view{eye->direction[0], eye->direction[1], eye->direction[2]};
    const double d = dot(n, view);
    // Only the sign can change here. With direction (0,0,1), a normal (0,0,1) gives d = 1 and
    // becomes (0,0,-1), while (1,0,0) gives d = 0 and is turned just for orZero.
    return d > 0 || (orZero && d == 0) ? scale(n, -1) : n;
}

bool coincide(const gm_point& a, const gm_point& b)
{
    // Squared distances are compared, which saves a root; points exactly one tolerance apart count
    // as different.
    const double t = gm_equpoint_tolerance();
    return dist2(a, b) < t * t;
}

gm_point unitFromTo(const gm_point& a, const gm_point& b)
{
    gm_point u;
    gm_unitvector_build(&a, &b, &u);
    return u;
}

gm_point unitCross(const gm_point& u1, const gm_point& u2)
{
    // Swapping u1 and u2 would reverse the result. Callers pass it through facing, which settles
    // the sign unless the face is seen edge-on.
    gm_point n = cross(u1, u2);
    gm_vector_normalize(&n);
    return n;
}

int appendVertex(gm_model* shadow, const gm_point& p)
{
    return gm_model_append_node3(shadow, GMNODE_HIDEFACE_VERTEX, 0, &p);
}

} // namespace

int gm_hideface_header(gm_model* shadow, const gm_point* point, const gm_point* normal, uint16_t kind)
{
    const gm_point zero{0, 0, 0};
    // Room for the whole header is reserved before the first append, so a failure here returns
    // with none of its four nodes written.
    const int rc = gmk::reserveRun(shadow, 4);
    if (rc != 0) {
        return rc;
    }
    gm_model_append_node3(shadow, GMNODE_HIDEFACE_POINT, kind, point);
    gm_model_append_node3(shadow, GMNODE_HIDEFACE_NORMAL, 0, normal);
    gm_model_append_node3(shadow, GMNODE_HIDEFACE_BOXMIN, 0, &zero);
    return gm_model_append_node3(shadow, GMNODE_HIDEFACE_BOXMAX, 0, &zero);
}

int gm_hideface_corners(gm_model* shadow, const gm_point* p1, const gm_point* p2, const gm_point* p3,
                        const gm_point* p4)
{
    int rc = gm_model_prealloc(shadow, 4);
    if (rc != 0) {
        return rc;
    }
    appendVertex(shadow, *p1);
    appendVertex(shadow, *p2);
    rc = appendVertex(shadow, *p3);
    // For a triangle the result of the third append is the one returned.
    return p4 ? appendVertex(shadow, *p4) : rc;
}

int gm_hideface_points(gm_model* shadow, const gm_point* points, int count)
{
    if (count < 1) {
        return 0;
    }
    int rc = gm_model_prealloc(shadow, count);
    // A failed reservation skips the loop, and a failed append ends it with the earlier vertices
    // already written.
    for (int i = 0; i < count && rc == 0; ++i) {
        rc = appendVertex(shadow, points[i]);
    }
    return rc;
}

int gm_hideface_point(gm_model* shadow, const gm_point* point)
{
    return appendVertex(shadow, *point);
}

int gm_hideface_quad(gm_model* shadow, const gm_point* p1, const gm_point* p2, const gm_point* p3,
                     const gm_point* p4, const gm_eyeinfo* eye)
{
    const gm_point u1 = coincide(*p1, *p2) ? unitFromTo(*p1, *p3) : unitFromTo(*p1, *p2);
    // For p1 (0,0,0), p2 (1,0,0), p3 (1,1,0) the cross product is (0,0,1); a view along (0,0,1)
    // turns it to (0,0,-1). p4 has no part in the normal, so it must lie in the plane of the other
    // three.
    const gm_point n = facing(unitCross(u1, unitFromTo(*p2, *p3)), eye, false);
    int rc = gm_hideface_header(shadow, p1, &n, 0);
    return rc == 0 ? gm_hideface_corners(shadow, p1, p2, p3, p4) : rc;
}

int gm_hideface_polygon(gm_model* shadow, const gm_point* points, int count, const gm_point* normal,
                        const gm_eyeinfo* eye, uint16_t kind)
{
    if (count < 1) {
        return -1;
    }
    // The length is not adjusted, so the caller must pass a unit normal.
    const gm_point n = facing(*normal, eye, true);
    int rc = gm_hideface_header(shadow, &points[0], &n, kind);
    return rc == 0 ? gm_hideface_points(shadow, points, count) : rc;
}

int gm_hideface_circle(gm_model* shadow, const gm_point* centre, const gm_point* normal, double radius,
                       const gm_eyeinfo* eye, int segments, uint16_t kind)
{
    return gmk::guardMemory([&] {
        // Tested before the cast below, which would turn a negative count into a huge size.
        if (segments < 3) {
            return -1;
        }
        std::vector<gm_point> ring(static_cast<size_t>(segments));
        // The ring is built from the normal as given, not from the turned one that goes into the
        // record.
        gm_poly_circle(centre, radius, normal, nullptr, ring.data(), segments);
        const gm_point n = facing(*normal, eye, true);
        int rc = gm_hideface_header(shadow, centre, &n, static_cast<uint16_t>(kind | GM_HIDEFACE_ARC_RIM | GM_HIDEFACE_DISC));
        return rc == 0 ? gm_hideface_points(shadow, ring.data(), segments) : rc;
    });
}

int gm_hideface_arc(gm_model* shadow, const gm_point* centre, const gm_point* normal, const gm_point* start,
                    const gm_point* end, const gm_eyeinfo* eye, double step, uint16_t kind)
{
    return gmk::guardMemory([&] {
        // gm_poly_arc takes steps of 0.1 degree or less (and non-numbers) as 22.5 degrees.
        const double usable = std::isfinite(step) && step > 0.0017453292519943279 ? step : GM_PI / 8;
        // Sized for a full turn, whatever the arc's sweep: a step of GM_PI / 8 gives 16 + 3 = 19
        // points. The usable step serves this size alone; gm_poly_arc still gets the caller's
        // step.
        std::vector<gm_point> pts(static_cast<size_t>(std::ceil(GM_2PI / usable)) + 3);
        const int count = gm_poly_arc(centre, normal, start, end, step, pts.data());
        if (count < 3) {
            return count;
        }
        const gm_point n = facing(*normal, eye, true);
        int rc = gm_hideface_header(shadow, centre, &n, static_cast<uint16_t>(kind | GM_HIDEFACE_ARC_RIM));
        return rc == 0 ? gm_hideface_points(shadow, pts.data(), count) : rc;
    });
}

int gm_hideface_strip(gm_model* shadow, const gm_point* rowA, const gm_point* rowB, int count,
                      const gm_point* normal, const gm_eyeinfo* eye)
{
    int rc = 0;
    // A count of 3 gives two records; a count of 1 or less writes nothing and returns 0.
    for (int i = 0; i + 1 < count && rc == 0; ++i) {
        const gm_point &a0 = rowA[i], &a1 = rowA[i + 1], &b0 = rowB[i], &b1 = rowB[i + 1];
        gm_point n;
        if (normal) {
            // A given normal is stored unturned, so the caller must already have it facing against
            // the view; eye is not read in this case.
            n = *normal;
        } else {
            // Where the rows meet at a0 the diagonal to b1 replaces the missing edge. Where row A
            // stands still, as at the tip of a fan, row B supplies the direction along the strip.
            const gm_point u1 = coincide(a0, b0) ? unitFromTo(a0, b1) : unitFromTo(a0, b0);
            const gm_point u2 = coincide(a0, a1) ? unitFromTo(b0, b1) : unitFromTo(a0, a1);
            n = facing(unitCross(u1, u2), eye, false);
        }
        rc = gm_hideface_header(shadow, &a0, &n, 0);
        if (rc == 0) {
            // Down one side and back up the other keeps the vertices in order round the face; a0,
            // b0, a1, b1 would cross over.
            rc = gm_hideface_corners(shadow, &a0, &b0, &b1, &a1);
        }
    }
    return rc;
}

int gm_hideface_copy(gm_model* target, const gm_model* source, int omitMarkers, const gm_cs* cs)
{
    int rc = 0;
    for (int i = 0; i < source->count && rc == 0; ++i) {
        gm_node n = source->nodes[i];
        const bool marker = n.type == GMNODE_OBJECT_MARKER;
        // This range test relies on the record node types being numbered consecutively, from the
        // face point to the vertex.
        const bool record = n.type >= GMNODE_HIDEFACE_POINT && n.type <= GMNODE_HIDEFACE_VERTEX;
        if ((marker && omitMarkers) || (!marker && !record)) {
            continue;
        }
        // Object markers are copied unchanged even when cs is given.
        if (record && cs) {
            gm_point p = gm_node_point(n);
            if (n.type == GMNODE_HIDEFACE_NORMAL) {
                // A normal is a direction, so it goes through the vector transform rather than the
                // point transform used for the face point and vertices.
                gm_vector_trans_from_cs(&p, cs, &p);
            } else if (n.type == GMNODE_HIDEFACE_BOXMIN || n.type == GMNODE_HIDEFACE_BOXMAX) {
                p = {0, 0, 0};
                // The pen of the box minimum marks a prepared record; left at 1, it would make the
                // cleared box pass as filled. Without cs, box and pen are copied as they are.
                n.pen = 0;
            } else {
                gm_point_trans_from_cs(&p, cs, &p);
            }
            n.x = p.x;
            n.y = p.y;
            n.z = p.z;
        }
        rc = gm_model_append_node(target, &n);
    }
    return rc;
}
