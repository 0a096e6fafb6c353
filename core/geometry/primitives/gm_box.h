// The box: the rectangular solid of node models, its builder and its generator handlers.
//
// A box is four nodes: 2501 centre C (pen: the box pen), 2502 unit length direction D (pen: box
// flags), 2503 unit height direction N (pen 0), 2504 length L (along D), width W, height H (along N).
// Its frame is X = D, Z = N, Y = unit(N x D), used as stored (D and N need not be perpendicular).
// Corners: c0 = C + D L/2 + Y W/2 + N H/2, and the others by the signs (D, Y, N)
//   c0 + + +   c1 + - +   c2 + - -   c3 + + -     (the front end, at +D)
//   c4 - + +   c5 - - +   c6 - - -   c7 - + -     (the back end, at -D)
//
// The conventions every primitive of the kernel follows, which the box sets:
//  - The builder refuses sizes below the point tolerance (and, here, zero or non-finite directions)
//    with -1, reserves its nodes first and returns 0, or -2 when memory runs out; nothing is appended
//    unless it returns 0.
//  - Each handler follows the protocol of gm_prim_handler.h: the index is advanced past the run first;
//    a cut run gives -1 and no output; otherwise 0, or -2 when an append ran out of memory.
//  - Pens 96 (facet edge of a curved surface), 97 (axis), 98 (hidden edge) and 99 (invisible edge)
//    are shared; any other pen is the primitive's own. Face models carry every edge once in a drawing
//    pen and once in 99; edge pictures write no element in pen 99.
//  - Hiding faces go to the shadow model as records of gm_hideface.h (the box's: kind bits 0, four
//    points).
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Box flags (pen field of node 2502).
constexpr uint16_t GM_BOX_BACK_EDGES_HIDDEN = 0x01;   // back end edges not drawn (pen 99, mesh side flag +4)
constexpr uint16_t GM_BOX_FRONT_EDGES_HIDDEN = 0x02;  // front end edges not drawn (pen 99, mesh side flag +1)
constexpr uint16_t GM_BOX_BACK_OPEN = 0x04;           // no back cap in meshes; never facing in edge pictures
constexpr uint16_t GM_BOX_FRONT_OPEN = 0x08;          // the same for the front end
constexpr uint16_t GM_BOX_AXIS = 0x80;                // edge pictures draw the axis in pen 97
constexpr uint16_t GM_BOX_HIDDEN_EDGES = 0x200;       // edge pictures draw the far edges in pen 98

// A box read from its four nodes.
struct gm_box_data {
    gm_point centre;
    gm_point direction; // D
    gm_point normal;    // N
    double length, width, height;
    uint16_t pen;
    uint16_t flags;
};

// Appends a box: -1 and nothing appended when a size is below the point tolerance (or not a number) or
// a direction is zero or not finite; -2 and nothing appended when memory runs out; else 0. The
// directions are stored as unit vectors.
KESTRUM_CAPI int gm_box(gm_model* model, const gm_point* centre, const gm_point* direction, const gm_point* normal,
                        double length, double width, double height, uint16_t pen, uint16_t flags);
// Reads the box whose header is at index: 0, or -1 when its four nodes do not fit the model.
KESTRUM_CAPI int gm_box_read(const gm_model* model, int index, gm_box_data* box);
// The eight corners c0..c7 of the table above.
KESTRUM_CAPI void gm_box_corners(const gm_box_data* box, gm_point corners[8]);

// Handlers (gm_prim_handler.h): six four-corner polyfaces (each edge in the box pen on one face and 99
// on the other; flags 0x01 and 0x02 put 99 on the end edges); generator flags are not read.
KESTRUM_CAPI int gm_box_to_facemodel(const gm_model* source, int* index, gm_model* target, int flags);
// Six 2 by 2 meshes (four sides, then the back and front caps unless their ends are open).
KESTRUM_CAPI int gm_box_to_meshmodel(const gm_model* source, int* index, gm_model* target);
// Six quadrilateral surfaces with their outward normals; generator flags are not read.
KESTRUM_CAPI int gm_box_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int flags);
// The edges seen from the eye (an end view or a view along an axis draws one outline; otherwise the
// twelve edges by which faces face the eye) and the faces towards the eye as hiding faces. Generator
// flag 0x01 draws the far edges in pen 98 for this call.
KESTRUM_CAPI int gm_box_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                   gm_model* shadow, int flags);
// Maps the box through cs in place (from cs when direction is non-zero, into it otherwise): the
// sizes follow the lengths the axes take, the directions are normalised again.
KESTRUM_CAPI int gm_box_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_box_row;
