// The arc face: a circular arc swept along its axis over a width, a strip of a cylinder wall; its
// builder and its generator handlers.
//
// An arc face is five nodes, each pen field the pen of one edge of the band (99: not drawn):
//   2041 centre C of the arc       pen of the arc edge U on the +N side
//   2042 unit axis N               pen of the arc edge L on the -N side
//   2043 start point S of the arc  pen of the straight edge at the END point
//   2044 end point E of the arc    pen of the straight edge at the START point
//   2045 width w, 0, 0             pen of silhouette lines
// The arc runs from S to E counter-clockwise about N with radius R = |S - C|; the band lies between its
// copies moved by +-N w/2. The conventions of gm_box.h hold.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

struct gm_arcface_data {
    gm_point centre, normal, start, end;
    double width;
    uint16_t plusArcPen, minusArcPen, startEdgePen, endEdgePen, silhouettePen;
};

// Appends an arc face from a centre (the arc about it shorter than half a circle) or, when centre is
// null, from the circle through start, through and end: -1 and nothing appended when no centre and
// normal can be found (coinciding or collinear points, a sweep about a centre of 179.9 degrees or more)
// or a point or the width is not finite; -2 and nothing appended when memory runs out; else 0. The pens
// are stored in argument order, so penEndEdge goes with the start point and penStartEdge with the end
// point.
KESTRUM_CAPI int gm_arcface(gm_model* model, const gm_point* centre, const gm_point* start, const gm_point* through,
                            const gm_point* end, double width, uint16_t penPlusArc, uint16_t penMinusArc,
                            uint16_t penEndEdge, uint16_t penStartEdge, uint16_t penSilhouette);
// Reads the arc face whose header is at index: 0, or -1 when its five nodes do not fit the model.
KESTRUM_CAPI int gm_arcface_read(const gm_model* model, int index, gm_arcface_data* face);

// Handlers (gm_prim_handler.h). One quad per arc step, the arc edges in their pens, the straight edges
// in theirs at the two ends and 96 between the quads.
KESTRUM_CAPI int gm_arcface_to_facemodel(const gm_model* source, int* index, gm_model* target, double step);
// One mesh of two columns, the rows from the end of the arc to its start.
KESTRUM_CAPI int gm_arcface_to_meshmodel(const gm_model* source, int* index, gm_model* target, double step);
// One open grid surface of two rows with the cylinder's normals.
KESTRUM_CAPI int gm_arcface_to_surfacemodel(const gm_model* source, int* index, gm_model* target, double step);
// The band's edges and silhouettes as the eye sees them, the parts of its far edge that the band itself
// covers left out (or, with generator flag 0x01, drawn in pen 98), and its facets as hiding faces.
KESTRUM_CAPI int gm_arcface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                       gm_model* shadow, double step, int flags);
// The face nodes of the face model at the step.
KESTRUM_CAPI int gm_arcface_count_face_nodes(const gm_model* source, int* index, double step);
// Maps the arc face through cs in place; the arc stays circular.
KESTRUM_CAPI int gm_arcface_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_arcface_row;
