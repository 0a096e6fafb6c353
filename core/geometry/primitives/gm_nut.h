// The nut: a straight prism over a regular polygon of 5 to 20 sides, its builder and its handlers.
//
// A nut is four nodes: 2601 centre p (pen: the nut pen), 2602 unit direction u of the first polygon
// corner (pen: the number of sides n), 2603 unit normal v, the prism axis (pen: nut flags), 2604
// circumcircle diameter d, height h, 0. The top polygon lies about T = p + v h/2, its corners
// counter-clockwise about v from u; the bottom polygon is the top one moved by h against v. A height
// below the point tolerance makes a flat nut of the top polygon alone. The conventions of gm_box.h
// hold.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

constexpr uint16_t GM_NUT_HIDDEN_EDGES = 0x200; // edge pictures draw the hidden edges in pen 98
constexpr int GM_NUT_MIN_SIDES = 5;
constexpr int GM_NUT_MAX_SIDES = 20;

struct gm_nut_data {
    gm_point centre, direction, normal;
    int sides;
    double diameter, height;
    uint16_t pen;
    uint16_t flags;
};

// Appends a nut: -1 and nothing appended for a diameter below the point tolerance (or not a number)
// or a side count outside 5 .. 20, or a size, the centre or a direction that is not finite; -2 when
// memory runs out; else 0.
KESTRUM_CAPI int gm_nut(gm_model* model, const gm_point* centre, const gm_point* direction, const gm_point* normal,
                        uint16_t sides, double diameter, double height, uint16_t pen, uint16_t flags);
// Advances *index by 4 and reads the nut: 0, or -1 when the run passes the model's end.
KESTRUM_CAPI int gm_nut_scan(const gm_model* model, int* index, gm_nut_data* nut);

// Handlers (gm_prim_handler.h): the top cap, and for a nut with height the sides and the bottom cap.
KESTRUM_CAPI int gm_nut_to_facemodel(const gm_model* source, int* index, gm_model* target, int flags);
KESTRUM_CAPI int gm_nut_to_meshmodel(const gm_model* source, int* index, gm_model* target, int flags);
KESTRUM_CAPI int gm_nut_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int flags);
// The cap facing the eye, the silhouette down the sides and the visible vertical edges; generator flag
// 0x01 (or nut flag 0x200) adds the hidden edges in pen 98. -1 also for a degenerate polygon.
KESTRUM_CAPI int gm_nut_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                   gm_model* shadow, int flags);
KESTRUM_CAPI int gm_nut_count_face_nodes(const gm_model* source, int* index, int segments);
KESTRUM_CAPI int gm_nut_count_mesh_nodes(const gm_model* source, int* index);
KESTRUM_CAPI int gm_nut_count_surface_nodes(const gm_model* source, int* index);
// Maps the nut through cs in place: the diameter by the shorter mapped in-plane direction, the height
// by the mapped normal.
KESTRUM_CAPI int gm_nut_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_nut_row;
