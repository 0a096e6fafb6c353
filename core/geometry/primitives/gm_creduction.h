// The circular reduction: the frustum of a cone between two circular ends whose planes may be tilted
// against the axis; its builder and its generator handlers.
//
// A reduction is five nodes: 2511 centre p1 of end 1 (pen: the reduction pen), 2512 unit normal N1 of
// end plane 1 (pen: reduction flags), 2513 centre p2, 2514 unit normal N2, 2515 (d1, d2, 0). The
// conventions of gm_box.h hold.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Reduction flags (pen field of node 2512).
constexpr uint16_t GM_CREDUCTION_END1_HIDDEN = 0x01; // end 1 not drawn (pen 99, mesh row invisible)
constexpr uint16_t GM_CREDUCTION_END2_HIDDEN = 0x02; // end 2 not drawn
constexpr uint16_t GM_CREDUCTION_END1_JOINED = 0x04; // end 1 facing the eye drawn as its half arc
constexpr uint16_t GM_CREDUCTION_END2_JOINED = 0x08; // end 2 likewise
constexpr uint16_t GM_CREDUCTION_AXIS = 0x80;        // edge pictures draw the axis in pen 97
constexpr uint16_t GM_CREDUCTION_FACETED = 0x100;    // one hiding face per facet instead of the outline

// The reduction as its handlers read it: both normals point along the axis u from p1 to p2 and both
// tilts lie in 0..pi/2.
struct gm_creduction_rec {
    gm_point p1, p2, n1, n2;
    uint16_t pen;
    uint16_t flags;
    double r1, r2;
    gm_point u;
    double t1, t2;
};

// Appends a reduction and returns 0; -1 and nothing appended when an end, a direction or a diameter
// is not finite. Centres closer than the point tolerance give the circular face
// (p1, dir1, min(d1, d2) / 2, max(d1, d2) / 2) instead, and its result.
KESTRUM_CAPI int gm_creduction(gm_model* model, const gm_point* p1, const gm_point* dir1, double diameter1,
                               const gm_point* p2, const gm_point* dir2, double diameter2, uint16_t pen,
                               uint16_t flags);
// Reads the reduction at *index and moves the index past its five nodes: 0, or -1 when the header is
// not 2511 or the run does not fit the model.
KESTRUM_CAPI int gm_creduction_read(const gm_model* model, int* index, gm_creduction_rec* rec);

// Handlers (gm_prim_handler.h).
KESTRUM_CAPI int gm_creduction_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
// Generator flag 0x1000 closes the rows by the flag.
KESTRUM_CAPI int gm_creduction_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments,
                                            int flags);
KESTRUM_CAPI int gm_creduction_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
// The outer tangents of the projected rims and the end arcs, and the hiding faces. Generator flag 0x01
// draws the hidden halves in pen 98.
KESTRUM_CAPI int gm_creduction_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye,
                                          gm_model* edges, gm_model* shadow, int segments, double step, int flags);
// Maps the reduction through cs in place; both diameters follow the shorter mapped normal of end 1.
KESTRUM_CAPI int gm_creduction_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_creduction_row;
