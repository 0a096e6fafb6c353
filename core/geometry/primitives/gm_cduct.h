// The circular duct: a straight cylinder, its builder and its generator handlers.
//
// A duct is three nodes: 2521 centre P of the axis (pen: the duct pen), 2522 unit axis direction D (pen:
// duct flags), 2523 diameter d, length L, 0. The end circles have radius d/2 about E1 = P - D L/2 (the
// back end) and E2 = P + D L/2 (the front end); their rings of n points start at the default normal of
// D, so that point k of one lies opposite point k of the other. The conventions of gm_box.h hold.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Duct flags (pen field of node 2522).
constexpr uint16_t GM_CDUCT_BACK_HIDDEN = 0x01;   // back end circle not drawn (pen 99, mesh edge 0)
constexpr uint16_t GM_CDUCT_FRONT_HIDDEN = 0x02;  // front end circle not drawn
constexpr uint16_t GM_CDUCT_BACK_JOINED = 0x04;   // back end joined to a further part: half its circle drawn
constexpr uint16_t GM_CDUCT_FRONT_JOINED = 0x08;  // front end joined
constexpr uint16_t GM_CDUCT_BACK_CAP = 0x10;      // back end closed by a cap
constexpr uint16_t GM_CDUCT_FRONT_CAP = 0x20;     // front end closed by a cap
constexpr uint16_t GM_CDUCT_AXIS = 0x80;          // edge pictures draw the axis in pen 97
constexpr uint16_t GM_CDUCT_FINE_HIDING = 0x100;  // one hiding face per facet instead of the outline faces
constexpr uint16_t GM_CDUCT_HIDDEN_EDGES = 0x200; // hidden edges in pen 98

struct gm_cduct_data {
    gm_point centre;
    gm_point direction;
    double diameter, length;
    uint16_t pen;
    uint16_t flags;
};

// Appends a duct: -1 and nothing appended for a length or diameter below the point tolerance (or not a
// number), a centre that is not finite or a zero or non-finite direction; -2 and nothing appended when
// memory runs out; else 0. The direction is stored as a unit vector.
KESTRUM_CAPI int gm_cduct(gm_model* model, const gm_point* centre, const gm_point* direction, double diameter,
                          double length, uint16_t pen, uint16_t flags);
// Reads the duct whose header is at index: 0, or -1 when its three nodes do not fit the model.
KESTRUM_CAPI int gm_cduct_read(const gm_model* model, int index, gm_cduct_data* duct);

// Handlers (gm_prim_handler.h). The mantle as n quads (end edges in the duct pen, or 99 for an end not
// drawn, facet edges 96) and a fan for each capped end.
KESTRUM_CAPI int gm_cduct_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
// A two-row mesh for the mantle and one for each cap; generator flag 0x1000 closes the rows by the flag.
KESTRUM_CAPI int gm_cduct_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags);
// A closed grid surface for the mantle and a closed fan for each cap.
KESTRUM_CAPI int gm_cduct_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
// The silhouette lines and end circles seen from the eye, and the hiding faces (outline faces, or one
// per facet with flag 0x100). Generator flag 0x01 draws the hidden halves in pen 98 for this call.
KESTRUM_CAPI int gm_cduct_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                     gm_model* shadow, int segments, double step, int flags);
// The nodes of the face, mesh and surface models at n segments.
KESTRUM_CAPI int gm_cduct_count_face_nodes(const gm_model* source, int* index, int segments);
KESTRUM_CAPI int gm_cduct_count_mesh_nodes(const gm_model* source, int* index, int segments);
KESTRUM_CAPI int gm_cduct_count_surface_nodes(const gm_model* source, int* index, int segments);
// Maps the duct through cs in place: the length follows the mapped axis, the diameter the shorter
// mapped normal.
KESTRUM_CAPI int gm_cduct_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_cduct_row;
