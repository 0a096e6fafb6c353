// Hiding-face records of shadow pictures: the emitters that primitive handlers write them with.
//
// One record describes one convex planar face that may hide lines:
//   501 point of the face plane (the centre for disc and arc faces), pen = face kind bits
//   502 unit normal, turned against the view direction
//   503, 504 the face's box in eye coordinates: zero until gm_edgepic_hide_init_shadow fills it
//            (which also sets the pen of 503 to 1, so a record is prepared only once)
//   505 ...  three or more vertices in order round the face; the record ends at the first other node
// Only the eye's direction is read by the emitters. Each returns the result of its last append (0, or
// -2 after "Out of memory"); a record may then be incomplete.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// 501 (point, kind bits), 502 (the normal as given), 503 and 504 (zero).
KESTRUM_CAPI int gm_hideface_header(gm_model* shadow, const gm_point* point, const gm_point* normal, uint16_t kind);
// 505 for p1, p2, p3 and p4 when given (room for four reserved first).
KESTRUM_CAPI int gm_hideface_corners(gm_model* shadow, const gm_point* p1, const gm_point* p2, const gm_point* p3,
                                     const gm_point* p4);
// One 505 per point, in order; nothing (0) for a count below 1.
KESTRUM_CAPI int gm_hideface_points(gm_model* shadow, const gm_point* points, int count);
KESTRUM_CAPI int gm_hideface_point(gm_model* shadow, const gm_point* point);
// A whole record of the triangle p1 p2 p3 or the quadrilateral p1 p2 p3 p4, kind bits 0, head point
// p1, normal from the first two edges turned against the view.
KESTRUM_CAPI int gm_hideface_quad(gm_model* shadow, const gm_point* p1, const gm_point* p2, const gm_point* p3,
                                  const gm_point* p4, const gm_eyeinfo* eye);
// A whole record: head point the first point, the count points as vertices.
KESTRUM_CAPI int gm_hideface_polygon(gm_model* shadow, const gm_point* points, int count, const gm_point* normal,
                                     const gm_eyeinfo* eye, uint16_t kind);
// The disc: S vertices on the circle (the first on the default normal of the face normal), head
// point the centre, kind bits with 0x0A added. -1 and nothing written for S below 3.
KESTRUM_CAPI int gm_hideface_circle(gm_model* shadow, const gm_point* centre, const gm_point* normal, double radius,
                                    const gm_eyeinfo* eye, int segments, uint16_t kind);
// The face between an arc and its chord: the arc's points at the step angle as vertices, head point
// the centre, kind bit 0x02 added. When the arc gives fewer than 3 points nothing is written and
// their number is returned.
KESTRUM_CAPI int gm_hideface_arc(gm_model* shadow, const gm_point* centre, const gm_point* normal,
                                 const gm_point* start, const gm_point* end, const gm_eyeinfo* eye, double step,
                                 uint16_t kind);
// count - 1 records, one per quadrilateral A[i] B[i] B[i+1] A[i+1]; the normal as given, or computed
// per quadrilateral when null.
KESTRUM_CAPI int gm_hideface_strip(gm_model* shadow, const gm_point* rowA, const gm_point* rowB, int count,
                                   const gm_point* normal, const gm_eyeinfo* eye);
// Copies the object markers (unless omitMarkers) and all records of source to the end of target.
// With cs the records are brought from cs into world coordinates and their boxes are cleared, so
// they must be prepared again.
KESTRUM_CAPI int gm_hideface_copy(gm_model* target, const gm_model* source, int omitMarkers, const gm_cs* cs);
