// The circle faces: sector, segment and ring-sector faces, bounded by one circular arc that runs from
// its start point to its end point counter-clockwise about the unit normal.
//
// Sector face: 2021 centre (pen of the arc), 2022 normal (pen of the start radius), 2023 start point
// (pen of the end radius), 2024 end point.
// Segment face: 2031 centre (pen of the arc), 2032 normal (pen of the chord), 2033 start, 2034 end.
// Ring-sector face: 2061 centre (pen of the start side), 2062 normal (pen of the end side), 2063 start
// point (pen of the inner arc), 2064 end point (pen of the outer arc), 2065 (thickness, 0, 0) with the
// side mode in its pen: the start and end points lie on the outer arc, the inner arc has the radius
// less the thickness; side mode 1 puts the sides on the chord line through start and end where it
// reaches the inner circle, any other mode on the radii.
// Handlers follow gm_prim_handler.h: 0, -1 for a cut run (or, in edge pictures, a start point on the
// centre where the view needs a radius), -2 when an append ran out of memory.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Builders: the arc runs about centre, or, with a null centre, through the through point. 0; -1 and
// nothing appended when no centre and normal can be found (start and end together, a point on the
// centre, or more than 179.9 degrees about a given centre); -2 and nothing appended when memory runs
// out.
KESTRUM_CAPI int gm_sectorface(gm_model* model, const gm_point* centre, const gm_point* start, const gm_point* through,
                               const gm_point* end, uint16_t startRadiusPen, uint16_t endRadiusPen, uint16_t arcPen);
KESTRUM_CAPI int gm_segmentface(gm_model* model, const gm_point* centre, const gm_point* start,
                                const gm_point* through, const gm_point* end, uint16_t chordPen, uint16_t arcPen);
// A thickness beyond the radius (centre to start) makes a sector face of the outer arc instead, with
// the start-side, end-side and outer-arc pens.
KESTRUM_CAPI int gm_ringsectorface(gm_model* model, const gm_point* centre, const gm_point* start,
                                   const gm_point* through, const gm_point* end, double thickness,
                                   uint16_t startSidePen, uint16_t endSidePen, uint16_t innerArcPen,
                                   uint16_t outerArcPen, uint16_t sideMode);

// The ends of the inner arc of a ring sector of centre c, start s, end e, radius r and thickness t.
KESTRUM_CAPI void gm_ringsector_inner_ends(const gm_point* c, const gm_point* s, const gm_point* e, double r, double t,
                                           int sideMode, gm_point* innerStart, gm_point* innerEnd);

KESTRUM_CAPI int gm_sectorface_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_sectorface_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_sectorface_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_sectorface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                          gm_model* shadow, int segments, double step);
KESTRUM_CAPI int gm_sectorface_count_face_nodes(const gm_model* source, int* index, int segments);
// Scales a sector or a segment face through cs; it stays circular with the smallest factor in its plane.
KESTRUM_CAPI int gm_sectorface_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

KESTRUM_CAPI int gm_segmentface_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_segmentface_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_segmentface_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_segmentface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye,
                                           gm_model* edges, gm_model* shadow, int segments, double step);
KESTRUM_CAPI int gm_segmentface_count_face_nodes(const gm_model* source, int* index, int segments);

KESTRUM_CAPI int gm_ringsectorface_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_ringsectorface_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_ringsectorface_to_surfacemodel(const gm_model* source, int* index, gm_model* target,
                                                   int segments);
KESTRUM_CAPI int gm_ringsectorface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye,
                                              gm_model* edges, gm_model* shadow, int segments, double step);
KESTRUM_CAPI int gm_ringsectorface_count_face_nodes(const gm_model* source, int* index, int segments);
// Scales a ring sector as gm_sectorface_scale does, its thickness by the same factor.
KESTRUM_CAPI int gm_ringsectorface_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// Their rows of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_sectorface_row;
extern const gm_prim_entry gm_segmentface_row;
extern const gm_prim_entry gm_ringsectorface_row;
