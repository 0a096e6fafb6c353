// The plane faces: handlers of the polyface, the poly-arc face and the circular face (their builders
// are in polygon/gm_pface.h).
//
// Polyface: 2001 first corner, 2002 further corners, 2003 last corner; each corner's pen is that of
// the edge leaving it (99: an invisible edge). Handlers treat it as planar and convex: every split
// fans out from the first corner.
// Poly-arc face: 2051 first corner, 2052 further corners, 2054 last corner; a 2053 node between two
// corners is a point the edge between them runs through as a circular arc, in the pen of the node
// before it.
// Circular face: 2011 centre (pen of the inner circle), 2012 unit normal (pen of the outer circle),
// 2013 (inner radius, outer radius, 0). An inner radius up to the point tolerance makes a disc in
// every form; above it the face is an annulus.
// All handlers follow gm_prim_handler.h: 0, -1 for a face that cannot be handled (cut by the model's
// end, fewer than three corners, no normal), -2 when an append ran out of memory.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// The run of a polyface at *index: up to its first 2003 node or the model's last node. Writes the
// index of its last node, its corner count and whether any corner's pen differs from 99, and moves
// *index past it.
KESTRUM_CAPI void gm_pface_scan(const gm_model* m, int* index, int* last, int* count, int* visible);
// The unit normal of n corners from the first two edges at corner 1 that are not parallel (within
// 0.1 degree): unit(c0 - c1) x unit(ck - c1). 0, or -1 when there are fewer than 3 corners or none.
KESTRUM_CAPI int gm_pface_normal(const gm_node* corners, int n, gm_point* normal);
// The hiding-face records of a convex polygon, the normal turned against the view: one record for a
// triangle (and a quadrilateral in mode 0); otherwise fanned from c0 into quadrilaterals (mode 0) or
// triangles (mode 1). -1 when the corners give no normal.
KESTRUM_CAPI int gm_pface_hidefaces(const gm_node* corners, int n, const gm_eyeinfo* eye, gm_model* shadow, int mode);
// The edges of a polygon seen edge-on: each visible edge as a line unless it lies on the far side of
// the face's centroid as seen along the view direction.
KESTRUM_CAPI int gm_pface_edgeon_edges(const gm_node* corners, int n, const gm_point* normal, const gm_eyeinfo* eye,
                                       gm_model* edges);

KESTRUM_CAPI int gm_pface_to_facemodel(const gm_model* source, int* index, gm_model* target);
KESTRUM_CAPI int gm_pface_to_meshmodel(const gm_model* source, int* index, gm_model* target);
KESTRUM_CAPI int gm_pface_to_surfacemodel(const gm_model* source, int* index, gm_model* target);
KESTRUM_CAPI int gm_pface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                     gm_model* shadow);
KESTRUM_CAPI int gm_pface_count_face_nodes(const gm_model* source, int* index);
KESTRUM_CAPI int gm_pface_count_mesh_nodes(const gm_model* source, int* index);
KESTRUM_CAPI int gm_pface_count_surface_nodes(const gm_model* source, int* index);

// The run of a poly-arc face at *index up to its first 2054 node (or the model's last): as
// gm_pface_scan, with the number of arc points (2053) besides.
KESTRUM_CAPI void gm_paface_scan(const gm_model* m, int* index, int* last, int* count, int* arcs, int* visible);
// Appends to target the polyface of the n poly-arc nodes, each arc replaced by its points at the step.
KESTRUM_CAPI int gm_paface_expand(const gm_node* nodes, int n, gm_model* target, double step);

KESTRUM_CAPI int gm_paface_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_paface_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_paface_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_paface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                      gm_model* shadow, int segments, double step);
KESTRUM_CAPI int gm_paface_count_face_nodes(const gm_model* source, int* index, int segments);
KESTRUM_CAPI int gm_paface_count_mesh_nodes(const gm_model* source, int* index, int segments);
KESTRUM_CAPI int gm_paface_count_surface_nodes(const gm_model* source, int* index, int segments);

// Circular face: S quadrilaterals of the annulus (radial edges 99) or S triangles of the disc.
KESTRUM_CAPI int gm_cface_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
// A mesh of two rows, inner ring (the centre repeated for a disc) and outer ring; generator flag
// 0x1000 closes the rows by the flag.
KESTRUM_CAPI int gm_cface_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags);
// A closed fan (kind 6) for a disc, a closed two-row grid (kind 4) for an annulus.
KESTRUM_CAPI int gm_cface_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
// The outer circle and the inner one, or edge-on the near half of the outer circle; the disc or the
// annulus as hiding faces.
KESTRUM_CAPI int gm_cface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                     gm_model* shadow, int segments);
KESTRUM_CAPI int gm_cface_count_face_nodes(const gm_model* source, int* index, int segments);
KESTRUM_CAPI int gm_cface_count_surface_nodes(const gm_model* source, int* index, int segments);

// Their rows of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_pface_row;
extern const gm_prim_entry gm_cface_row;
extern const gm_prim_entry gm_paface_row;
