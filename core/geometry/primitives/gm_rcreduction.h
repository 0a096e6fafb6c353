// The circular-to-rectangular reduction: the transition from a round duct to a rectangular one, its
// builder, its shared geometry and its generator handlers.
//
// Six nodes: 2551 circular end centre (pen: the pen), 2552 unit axis direction dc towards the
// rectangular end (pen: reduction flags), 2553 rectangular end centre, 2554 unit direction dr of the
// rectangular end pointing away from the circular end, 2555 unit height direction nr of the rectangle
// (outward normal of its side c0 c1), 2556 diameter, width, height.
//
// The side surface joins rectangle side k (ck to ck+1) to ring point k q and corner ck+1 to the ring
// points k q .. (k + 1) q, with q = S / 4 for S segments per circle.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Reduction flags (pen field of node 2552).
constexpr uint16_t GM_RCRED_CIRCLE_HIDDEN = 0x01;    // circular rim not drawn (pen 99, mesh flag 0x04)
constexpr uint16_t GM_RCRED_RECT_HIDDEN = 0x02;      // rectangular rim not drawn (pen 99, mesh flag 0x01)
constexpr uint16_t GM_RCRED_CIRCLE_JOINED = 0x04;    // circular end facing the eye: the near half only
constexpr uint16_t GM_RCRED_RECT_JOINED = 0x08;      // rectangular end facing the eye: its two near sides only
constexpr uint16_t GM_RCRED_FACETED_HIDING = 0x100;  // hiding faces are the facets only

struct gm_rcreduction_rec {
    gm_point pc, pr;     // circular and rectangular end centres
    gm_point dc, dr, nr; // axis, rectangular end direction, rectangle height direction
    uint16_t pen, flags;
    double r, width, height;
};

// The points every handler works from: corners c[0..3] (c[4] = c[0]), width axis w and the ring of S
// points (ring[S] = ring[0]).
struct gm_rcreduction_points_rec {
    gm_point c[5];
    gm_point w;
};

// Appends a reduction: -1 and nothing written for a diameter, width or height below the point tolerance;
// -2 when memory runs out; else 0. The directions are stored as unit vectors, turned so that dc points
// from the circular end towards the rectangle and dr away from it.
KESTRUM_CAPI int gm_rcreduction(gm_model* model, const gm_point* pc, const gm_point* dc, double diameter,
                                const gm_point* pr, const gm_point* dr, const gm_point* nr, double width,
                                double height, uint16_t pen, uint16_t flags);
// Reads the six nodes at *index and moves it past them (also when they are malformed): 0, or -1 when the
// first node is not 2551 or the nodes do not fit the model.
KESTRUM_CAPI int gm_rcreduction_read(const gm_model* model, int* index, gm_rcreduction_rec* rec);
// Corners and width axis; ring (when given) receives the segments + 1 ring points.
KESTRUM_CAPI void gm_rcreduction_points(const gm_rcreduction_rec* rec, int segments, gm_rcreduction_points_rec* pts,
                                        gm_point* ring);

// Handlers (gm_prim_handler.h).
KESTRUM_CAPI int gm_rcreduction_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_rcreduction_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_rcreduction_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_rcreduction_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye,
                                           gm_model* edges, gm_model* shadow, int segments, double step, int flags);
// Maps the reduction through cs in place: the width follows the mapped width axis, the height the mapped
// height direction and the diameter the shorter of the two.
KESTRUM_CAPI int gm_rcreduction_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// The outline in the picture plane (all points in eye coordinates, z = 0): P rectangle centre, C the four
// corners. Fills visible[4] (side k from C[k] to C[k + 1]), index[8] and contact[8]; -1 when the whole
// rectangle lies within the ellipse, 0 when the ellipse lies within the rectangle, else the number of
// corner tangents.
struct gm_conic;
KESTRUM_CAPI int gm_rcreduction_outline(const gm_point* P, const gm_point* C, const gm_conic* E, int* visible,
                                        int* index, gm_point* contact);
// The contact point of the tangent from the corner C to E, seen from the side of the midpoint M.
KESTRUM_CAPI void gm_rcreduction_corner_tangent(const gm_point* P, const gm_point* C, const gm_conic* E,
                                                const gm_point* M, gm_point* out);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_rcreduction_row;
