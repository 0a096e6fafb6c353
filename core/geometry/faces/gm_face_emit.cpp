// Polyface strips and fans, tube mantles, meshes and surfaces written for the handlers.
#include "geometry/faces/gm_face_emit.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_poly.h"

using namespace gmv;

namespace {

// Appends nodes into room reserved up front, so that a run is either written whole or not at all.
struct Reserved {
    gm_model* m;
    // Writers must test this before the first add: 0 means the room is there, anything else is
    // returned to the caller with no node appended.
    int rc;
    // The count arrives as long long so that products such as 4LL * n cannot overflow before the
    // limit is tested. Above 0x7ffff000 the result is -2 and the narrowing cast is never reached.
    Reserved(gm_model* model, long long n) : m(model), rc(n > 0x7ffff000 ? -2 : gmk::reserveRun(model, static_cast<int>(n))) {}
    // The result of the append is dropped, so a failure here would go unnoticed; the reservation
    // has to cover each node added.
    void add(uint16_t type, uint16_t pen, const gm_point& p) { gm_model_append_node3(m, type, pen, &p); }
    void add(uint16_t type, uint16_t pen, double x, double y, double z)
    {
        const gm_point p{x, y, z};
        add(type, pen, p);
    }
};

// Corners of a polyface with the pens of the edges that leave them.
void addFace(Reserved& out, const gm_point* const* corners, const uint16_t* pens, int n)
{
    for (int k = 0; k < n; ++k) {
        // The start test comes first, so a run needs at least two corners to receive an end node.
        // The callers pass 3 or 4.
        const uint16_t type = k == 0 ? GMNODE_PFACE_STARTPOINT : k == n - 1 ? GMNODE_PFACE_ENDPOINT : GMNODE_PFACE_MIDPOINT;
        out.add(type, pens[k], *corners[k]);
    }
}

// The pen field of mesh node i of total: the mesh pen, then M, N and the flags, then 0.
uint16_t meshPen(int i, uint16_t pen, int rows, int columns, uint16_t flags)
{
    switch (i) {
    case 0:
        return pen;
    case 1:
        return static_cast<uint16_t>(rows);
    case 2:
        return static_cast<uint16_t>(columns);
    case 3:
        return flags;
    default:
        return 0;
    }
}

// A mesh of rows * columns points (at least four), row by row.
int writeMesh(gm_model* target, const gm_point* points, int rows, int columns, uint16_t pen, uint16_t flags)
{
    const int total = rows * columns;
    Reserved out(target, total);
    if (out.rc != 0) {
        return out.rc;
    }
    for (int i = 0; i < total; ++i) {
        // Type and pen field are chosen independently: in a 2 by 2 mesh node 3 is the end point
        // and also carries the flags.
        const uint16_t type = i == 0 ? GMNODE_MESH_STARTPOINT : i == total - 1 ? GMNODE_MESH_ENDPOINT : GMNODE_MESH_MIDPOINT;
        out.add(type, meshPen(i, pen, rows, columns, flags), points[i]);
    }
    return 0;
}

} // namespace

int gm_emit_ring_strip(gm_model* target, const gm_point* ring1, uint16_t pen1, const gm_point* ring2, uint16_t pen2,
                       uint16_t sidePen, int n)
{
    if (n < 1) {
        return 0;
    }
    Reserved out(target, 4LL * n);
    if (out.rc != 0) {
        return out.rc;
    }
    const uint16_t pens[4] = {pen1, sidePen, pen2, sidePen};
    for (int k = 0; k < n; ++k) {
        // The last face wraps to the start of the rings: with n = 4 and k = 3, next is 0 and the
        // corners are ring1[3], ring1[0], ring2[0], ring2[3].
        const int next = (k + 1) % n;
        const gm_point* corners[4] = {&ring1[k], &ring1[next], &ring2[next], &ring2[k]};
        addFace(out, corners, pens, 4);
    }
    return 0;
}

int gm_emit_tube_faces(gm_model* target, const gm_point* centre1, const gm_point* normal1, double radius1,
                       uint16_t pen1, const gm_point* centre2, const gm_point* normal2, double radius2, uint16_t pen2,
                       uint16_t sidePen, short n)
{
    if (n < 1) {
        return 0;
    }
    gm_point axis1, n2;
    gm_vector_default_normal(normal1, &axis1);
    gm_vector_normalcopy(&n2, normal2);
    // Removes the part of axis1 along n2, which needs n2 at unit length. For axis1 (1, 0, 0) and
    // n2 (0.6, 0, 0.8) the dot product is 0.6, leaving (0.64, 0, -0.48), which normalizes to (0.8,
    // 0, -0.6).
    gm_point axis2 = addScaled(axis1, n2, -dot(axis1, n2));
    // When axis1 is parallel to n2 the projection leaves nothing to normalize, so the second ring
    // takes a default axis of its own plane.
    if (gm_vector_normalize(&axis2) != 0) {
        gm_vector_default_normal(&n2, &axis2);
    }
    return gmk::guardMemory([&] {
        std::vector<gm_point> ring1(n), ring2(n);
        gm_poly_circle(centre1, radius1, normal1, &axis1, ring1.data(), n);
        gm_poly_circle(centre2, radius2, normal2, &axis2, ring2.data(), n);
        return gm_emit_ring_strip(target, ring1.data(), pen1, ring2.data(), pen2, sidePen, n);
    });
}

int gm_emit_ring_fan(gm_model* target, const gm_point* centre, const gm_point* ring, int n, uint16_t pen)
{
    if (n < 1) {
        return 0;
    }
    Reserved out(target, 3LL * n);
    if (out.rc != 0) {
        return out.rc;
    }
    const uint16_t pens[3] = {pen, 99, 99};
    for (int k = 0; k < n; ++k) {
        // The centre comes last so that the first edge, the one drawn in pen, lies on the rim.
        const gm_point* corners[3] = {&ring[k], &ring[(k + 1) % n], centre};
        addFace(out, corners, pens, 3);
    }
    return 0;
}

int gm_emit_mesh_grid(gm_model* target, const gm_point* ring1, const gm_point* ring2, int n, uint16_t pen, int edge1,
                      int edge2, int edge3, int closedByFlag)
{
    const int columns = closedByFlag ? n : n + 1;
    // Two columns give the four nodes that meshPen needs for pen, M, N and flags. An open ring of
    // n = 1 passes with its repeated point; a closed one does not.
    if (n < 1 || columns < 2) {
        return -1;
    }
    // With edge1 = 0, edge2 = 1, edge3 = 0 and closedByFlag set, the flags become 0x20 + 0x01 +
    // 0x18 + 0x40 = 0x79.
    uint16_t flags = GM_MESH_ALWAYS;
    flags |= edge1 == 0 ? GM_MESH_EDGE1_HIDDEN : 0;
    flags |= edge2 == 0 ? GM_MESH_EDGE2_HIDDEN : 0;
    flags |= edge3 == 0 ? GM_MESH_EDGE3_HIDDEN : 0;
    flags |= closedByFlag ? GM_MESH_CLOSED_BY_FLAG : 0;
    return gmk::guardMemory([&] {
        std::vector<gm_point> points;
        points.reserve(2 * static_cast<size_t>(columns));
        for (const gm_point* ring : {ring1, ring2}) {
            points.insert(points.end(), ring, ring + n);
            if (!closedByFlag) {
                points.push_back(ring[0]);
            }
        }
        return writeMesh(target, points.data(), 2, columns, pen, flags);
    });
}

int gm_emit_mesh_quad(gm_model* target, const gm_point* p1, const gm_point* p2, const gm_point* p3, const gm_point* p4,
                      uint16_t pen, uint16_t flags)
{
    // The flags go out as given; GM_MESH_ALWAYS is not added here as it is in the grid writer.
    const gm_point points[4] = {*p1, *p2, *p3, *p4};
    return writeMesh(target, points, 2, 2, pen, flags);
}

int gm_emit_surface_poly(gm_model* target, uint16_t kind, const gm_point* normal, const gm_point* centre,
                         const gm_point* rim, int n)
{
    if (kind != GM_SURFACE_FAN && kind != GM_SURFACE_CLOSED_FAN) {
        return -1;
    }
    const int count = std::abs(n);
    // The three extra nodes are header, normal and centre; for n = 0 they are the whole run.
    Reserved out(target, count + 3LL);
    if (out.rc != 0) {
        return out.rc;
    }
    out.add(GMNODE_SURFACE_HEADER, kind, 2, count, 0);
    out.add(GMNODE_SURFACE_NORMAL, 0, *normal);
    out.add(GMNODE_SURFACE_POINT, 0, *centre);
    for (int k = 0; k < count; ++k) {
        // For n = -3 the rim is read as 2, 1, 0. This turns the winding round, while the normal is
        // written unchanged.
        out.add(GMNODE_SURFACE_POINT, 0, rim[n > 0 ? k : count - 1 - k]);
    }
    return 0;
}

int gm_emit_surface_quad(gm_model* target, const gm_point* normal, const gm_point* p1, const gm_point* p2,
                         const gm_point* p3, const gm_point* p4)
{
    Reserved out(target, 6);
    if (out.rc != 0) {
        return out.rc;
    }
    out.add(GMNODE_SURFACE_HEADER, GM_SURFACE_QUAD, 2, 2, 0);
    out.add(GMNODE_SURFACE_NORMAL, 0, *normal);
    // Strip order, not outline order: the pairs p1, p4 and p2, p3 are opposite sides of the
    // outline p1, p2, p3, p4. Writing the points in outline order would cross the strip.
    for (const gm_point* p : {p1, p4, p2, p3}) {
        out.add(GMNODE_SURFACE_POINT, 0, *p);
    }
    return 0;
}

int gm_emit_surface_triangle(gm_model* target, const gm_point* normal, const gm_point* p1, const gm_point* p2,
                             const gm_point* p3)
{
    Reserved out(target, 5);
    if (out.rc != 0) {
        return out.rc;
    }
    // The second 2 counts the rim points p2 and p3, just as gm_emit_surface_poly would write it
    // for n = 2 with p1 as centre.
    out.add(GMNODE_SURFACE_HEADER, GM_SURFACE_FAN, 2, 2, 0);
    out.add(GMNODE_SURFACE_NORMAL, 0, *normal);
    for (const gm_point* p : {p1, p2, p3}) {
        out.add(GMNODE_SURFACE_POINT, 0, *p);
    }
    return 0;
}
