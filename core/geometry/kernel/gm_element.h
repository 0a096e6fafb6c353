// Flat drawing elements in node models: lines, polylines, rectangles, arcs, ellipses and circles.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// Every builder appends at the end of the model and returns 0. Lines, polylines, rectangles, arcs
// and circles make room for their whole run first: when memory runs out they append nothing and
// return -2. Refused input returns -1 and appends nothing.

// End-point flag: a closed outline that the generators may fill.
constexpr uint16_t GM_PLINE_FILL = 0x200;
// Arc flag: a filled arc.
constexpr uint16_t GM_ARC_FILLED = 0x01;

// 1001 p1, 1003 p2; -1 when the points are closer than the point tolerance or not finite.
KESTRUM_CAPI int gm_line(gm_model* m, uint16_t pen, const gm_point* p1, const gm_point* p2);
// 1001, 1002 ..., 1003 (flags 0); one point gives a single 1003; n below 1 appends nothing (0).
KESTRUM_CAPI int gm_poly(gm_model* m, uint16_t pen, const gm_point* points, int n);
KESTRUM_CAPI int gm_poly_startpoint(gm_model* m, const gm_point* p, uint16_t pen);
KESTRUM_CAPI int gm_poly_midpoint(gm_model* m, const gm_point* p, uint16_t pen);
KESTRUM_CAPI int gm_poly_endpoint(gm_model* m, const gm_point* p);
KESTRUM_CAPI int gm_poly_endpoint_flags(gm_model* m, const gm_point* p, uint16_t flags);
// The closed outline p1 p2 p3 p4 p1.
KESTRUM_CAPI int gm_rect(gm_model* m, uint16_t pen, const gm_point* p1, const gm_point* p2, const gm_point* p3,
                         const gm_point* p4);

// Elliptic arc from parameter start to end; -1 when |end - start| is within the angle tolerance,
// the major axis is within the point tolerance or not a number, or an angle, the ratio, the centre,
// the normal or the axis is not finite.
KESTRUM_CAPI int gm_ellipse_ex(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* normal,
                               const gm_point* majorAxis, double start, double end, double ratio, uint16_t flags);
KESTRUM_CAPI int gm_ellipse(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* normal,
                            const gm_point* majorAxis, double start, double end, double ratio);
// Circular arc about centre from startPoint towards endPoint's direction, counter-clockwise about
// normal, with startPoint's radius; -1 for a start on the centre, a zero sweep or points that
// give no angle (not numbers).
KESTRUM_CAPI int gm_arc_ex(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* normal,
                           const gm_point* startPoint, const gm_point* endPoint, uint16_t flags);
KESTRUM_CAPI int gm_arc(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* normal,
                        const gm_point* startPoint, const gm_point* endPoint);
// The arc through throughPoint, or about centre the short way when throughPoint is null; -1
// when the points give no arc or both centre and throughPoint are null.
KESTRUM_CAPI int gm_arc_3p(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* startPoint,
                           const gm_point* throughPoint, const gm_point* endPoint);
// -1 when radius is within the point tolerance or not a number, or the radius, the centre or the
// normal is not finite.
KESTRUM_CAPI int gm_circle(gm_model* m, uint16_t pen, const gm_point* centre, const gm_point* normal, double radius);
