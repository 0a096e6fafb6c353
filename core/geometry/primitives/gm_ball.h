// The ball: the sphere of node models, its builder and its generator handlers.
//
// A ball is two nodes: 2581 centre C (pen: the ball pen), 2582 radius r, 0, 0 (pen: ball flags, which
// no handler reads). It has no orientation: every tessellation uses the world axes. At n segments per
// circle (n even, step s = 2 pi / n) ring k, k = 1 .. n/2 - 1, lies at the polar angle k s from +Z with
// centre C + Z r cos(k s) and radius r sin(k s), point i at the angle i s about Z from X; the ring within
// s/5 of the equator is the equator itself (centre C, radius r exactly). The poles are C +- Z r.
// The conventions of gm_box.h hold.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

struct gm_ball_data {
    gm_point centre;
    double radius;
    uint16_t pen;
    uint16_t flags;
};

// Appends a ball: -1 and nothing appended for a radius below the point tolerance (or not a number) or a
// centre that is not finite; -2 and nothing appended when memory runs out; else 0.
KESTRUM_CAPI int gm_ball(gm_model* model, const gm_point* centre, double radius, uint16_t pen, uint16_t flags);
// Reads the ball whose header is at index: 0, or -1 when its two nodes do not fit the model.
KESTRUM_CAPI int gm_ball_read(const gm_model* model, int index, gm_ball_data* ball);

// Handlers (gm_prim_handler.h). Triangles at the poles and quads between the rings, every edge in pen 96.
KESTRUM_CAPI int gm_ball_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
// One mesh of n/2 + 1 rows (a pole row, the rings, a pole row); generator flag 0x1000 closes the rows by
// the mesh flag instead of a repeated first point.
KESTRUM_CAPI int gm_ball_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags);
// One closed grid surface of the same rows with the sphere's normals.
KESTRUM_CAPI int gm_ball_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
// The outline circle seen from any eye (unless the pen is 99) and a disc as hiding face.
KESTRUM_CAPI int gm_ball_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                    gm_model* shadow, int segments);
// The face nodes of the face model: (2n - 2) n.
KESTRUM_CAPI int gm_ball_count_face_nodes(const gm_model* source, int* index, int segments);
// Maps the ball through cs in place; the radius follows the shortest mapped unit axis.
KESTRUM_CAPI int gm_ball_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_ball_row;
