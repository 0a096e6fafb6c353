// The torus: the surface swept by a tube circle of radius r whose centre runs round a centre circle of
// radius R; its builder and its handlers.
//
// A torus is three nodes: 2591 centre c (pen: the torus pen), 2592 unit normal n of the centre circle
// (pen: a flags word kept for the callers), 2593 R, r, 0. Ring k of the face, mesh and surface forms is
// the tube circle at the k-th of S points of the centre circle, starting on its outer side. The
// conventions of gm_box.h hold.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

struct gm_torus_data {
    gm_point centre, normal;
    double big, small; // R and r
    uint16_t pen;
    uint16_t flags;
};

// Appends a torus: -1 and nothing appended for R or r below the point tolerance (or not a number), or
// a radius, the centre or the normal that is not finite; -2 when memory runs out; else 0. The
// normal is stored as a unit vector.
KESTRUM_CAPI int gm_torus(gm_model* model, const gm_point* centre, const gm_point* normal, double bigRadius,
                          double smallRadius, uint16_t pen, uint16_t flags);
// Advances *index by 3 and reads the torus: 0, or -1 when the run passes the model's end.
KESTRUM_CAPI int gm_torus_scan(const gm_model* model, int* index, gm_torus_data* torus);

// Handlers (gm_prim_handler.h). S by S quadrilaterals with no visible edge.
KESTRUM_CAPI int gm_torus_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
// One mesh of S + 1 rings, every line invisible; generator flag 0x1000 closes the rows by the flag.
KESTRUM_CAPI int gm_torus_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments,
                                       int flags);
KESTRUM_CAPI int gm_torus_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
// Maps a torus, or a circular face (the same three-node shape), through cs in place: both numbers of
// the third node by the smaller mapped in-plane direction.
KESTRUM_CAPI int gm_torus_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// The view of a torus from an eye: n turned to face the eye, a the angle between n and the view
// direction (at least pi/2), w1 across the picture, w2 the view direction's projection into the
// torus plane (away from the eye), w3 the picture's up direction.
struct gm_torus_view {
    gm_torus_data t;
    bool alongAxis, sideOn;
    double a;
    gm_point dir, w1, w2, w3;
};

// Fills the view fields of the record from the eye.
KESTRUM_CAPI void gm_torus_view_prepare(gm_torus_view* view, const gm_eyeinfo* eye);
// The circles of radii R - r and R + r along the axis, four half arcs side-on, else the outline and
// the hole contours; hiding faces cover the seen area.
KESTRUM_CAPI int gm_torus_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                     gm_model* shadow, int segments, double step);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_torus_row;
