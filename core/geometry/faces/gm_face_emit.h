// Writers of the face-like runs that primitive handlers and generators share: polyface strips and fans
// between rings of points, tube mantles, meshes and the surfaces of the 3-D renderer.
//
// Mesh run (M rows of N points, stored row by row, M * N nodes): 3001 first point (pen of the mesh),
// then 3002 nodes whose pen fields hold M (second node), N (third node) and the mesh flags (fourth
// node), 0 for the rest, and 3003 for the last point.
// Surface run: 3011 header (pen = kind; x, y = two counts), 3012 unit normal, then 3013 points. Kind 3
// is a 2 by 2 quadrilateral strip, kind 5 an open fan (centre first, then the rim), kind 6 a fan the
// renderer closes back to its first rim point.
//
// Every writer reserves its nodes first and returns 0, or -2 with nothing appended when memory runs
// out; refused input returns -1 and appends nothing.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// Mesh flags as the grid builder sets them.
constexpr uint16_t GM_MESH_EDGE1_HIDDEN = 0x01;   // first edge setting 0
constexpr uint16_t GM_MESH_EDGE2_HIDDEN = 0x04;   // second edge setting 0
constexpr uint16_t GM_MESH_EDGE3_HIDDEN = 0x18;   // third edge setting 0
constexpr uint16_t GM_MESH_ALWAYS = 0x20;
constexpr uint16_t GM_MESH_CLOSED_BY_FLAG = 0x40; // rows closed by the flag, not by a repeated point

// Surface kinds written here.
constexpr uint16_t GM_SURFACE_QUAD = 3;
constexpr uint16_t GM_SURFACE_FAN = 5;
constexpr uint16_t GM_SURFACE_CLOSED_FAN = 6;

// n quadrilaterals between two closed rings of n points: face k is ring1[k], ring1[k+1], ring2[k+1],
// ring2[k] (k + 1 wrapping to 0) with the edge pens pen1, sidePen, pen2, sidePen. Nothing for n below 1.
KESTRUM_CAPI int gm_emit_ring_strip(gm_model* target, const gm_point* ring1, uint16_t pen1, const gm_point* ring2,
                                    uint16_t pen2, uint16_t sidePen, int n);
// The mantle of a tube between two circles of n points each; the second ring starts from the first
// ring's start axis projected into its plane, so that the rings correspond. Nothing for n below 1.
KESTRUM_CAPI int gm_emit_tube_faces(gm_model* target, const gm_point* centre1, const gm_point* normal1,
                                    double radius1, uint16_t pen1, const gm_point* centre2, const gm_point* normal2,
                                    double radius2, uint16_t pen2, uint16_t sidePen, short n);
// n triangles ring[k], ring[k+1], centre (the ring closed), the rim edge in pen, both edges to the
// centre in 99. Nothing for n below 1.
KESTRUM_CAPI int gm_emit_ring_fan(gm_model* target, const gm_point* centre, const gm_point* ring, int n, uint16_t pen);

// A mesh of two rows, ring1 then ring2. With closedByFlag each row holds the n points and flag 0x40 is
// set; otherwise each row repeats its first point at its end. Flags from the edge settings (0 hides).
// -1 for a mesh of fewer than four nodes (n below 2, or below 1 when the rows repeat their first point).
KESTRUM_CAPI int gm_emit_mesh_grid(gm_model* target, const gm_point* ring1, const gm_point* ring2, int n,
                                   uint16_t pen, int edge1, int edge2, int edge3, int closedByFlag);
// A 2 by 2 mesh: p1 (3001, pen), p2 (M = 2), p3 (N = 2), p4 (3003, flags).
KESTRUM_CAPI int gm_emit_mesh_quad(gm_model* target, const gm_point* p1, const gm_point* p2, const gm_point* p3,
                                   const gm_point* p4, uint16_t pen, uint16_t flags);

// A fan surface of kind 5 or 6 (-1 for any other kind): header (x = 2, y = |n|), normal, centre and the
// rim points, in reverse order for a negative n.
KESTRUM_CAPI int gm_emit_surface_poly(gm_model* target, uint16_t kind, const gm_point* normal, const gm_point* centre,
                                      const gm_point* rim, int n);
// A quadrilateral surface of kind 3 (x = 2, y = 2): the normal, then p1, p4, p2, p3.
KESTRUM_CAPI int gm_emit_surface_quad(gm_model* target, const gm_point* normal, const gm_point* p1,
                                      const gm_point* p2, const gm_point* p3, const gm_point* p4);
// A triangle as a fan surface of kind 5 (x = 2, y = 2): the normal, then p1 (the centre), p2, p3.
KESTRUM_CAPI int gm_emit_surface_triangle(gm_model* target, const gm_point* normal, const gm_point* p1,
                                          const gm_point* p2, const gm_point* p3);
