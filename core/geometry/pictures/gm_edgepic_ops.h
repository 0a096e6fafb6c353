// Operations on finished edge pictures: box, drawing order, removing a pen, flattening to a plan
// picture, arcs and circles as polylines, and the nearest-point searches of object snapping.
//
// A pick ray is a point P and a direction D (normalised on entry); a candidate's distance is its
// distance from the infinite line through P along D. Ties within the point tolerance T go to the
// candidate farthest along D.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// What gm_model_get_bounding_box gives for the picture.
KESTRUM_CAPI int gm_edgepic_get_bounding_box(const gm_model* picture, gm_point* min, gm_point* max);
// Reorders the picture so that everything in pen 98 comes first; polylines that change between pen
// 98 and another pen are cut there. 0; -1 for a malformed picture (a polyline holding another node
// before its end, an unfinished polyline, an arc or circle running past the end), -2 when memory runs
// out: the picture is then left unchanged.
KESTRUM_CAPI int gm_edgepic_order_by_hidden(gm_model* picture);
// Deletes every polyline segment, arc and circle in the pen; polylines are cut where it interrupts them.
KESTRUM_CAPI void gm_edgepic_remove_lines(gm_model* picture, uint16_t pen);
// Flattens the picture into the XY plane in place: z 0, segments shorter than T removed, circles and
// arcs re-expressed as plan ellipses or lines. 0, or -1 when an arc or circle runs past the end (the
// nodes before it are converted).
KESTRUM_CAPI int gm_edgepic_to_planpic(gm_model* picture);
// Replaces arcs and circles by polylines in their pens; the step (degrees) is clamped to 2..45 and a
// circle gets floor(360 / step + 0.1) segments. 0, or -2 when memory runs out.
KESTRUM_CAPI int gm_edgepic_to_polypic(gm_model* picture, double stepDegrees);

// Nearest polyline node to the ray; dirOut (may be null) gets the unit direction to the next node of
// its polyline (to the node before for an end node). -1 and out zero without polyline nodes.
KESTRUM_CAPI int gm_edgepic_nearest_endpoint(const gm_model* picture, const gm_point* P, const gm_point* D,
                                             gm_point* out, gm_point* dirOut);
// Nearest centre of an arc or circle; -1 and out zero without any.
KESTRUM_CAPI int gm_edgepic_nearest_centerpoint(const gm_model* picture, const gm_point* P, const gm_point* D,
                                                gm_point* out);
// Nearest point on a segment, circle or arc, measured from the ray (from P when D is null), with the
// element's unit direction there in dirOut (may be null). -1 when the picture has no element.
KESTRUM_CAPI int gm_edgepic_nearest_point(const gm_model* picture, const gm_point* P, const gm_point* D,
                                          gm_point* out, gm_point* dirOut);
// Nearest quadrant point of a circle or arc: the points in the directions of axis1 and axis2 (and
// their negations) within each element's plane, for an arc only those on it. -1 and out zero when none.
KESTRUM_CAPI int gm_edgepic_nearest_quadrantpoint(const gm_model* picture, const gm_point* P, const gm_point* D,
                                                  const gm_point* axis1, const gm_point* axis2, gm_point* out);
// The crossing of the search line P-Q with the picture's segments, circles and arcs, seen along the
// view direction D, nearest to P; P itself when P lies on an element. -1 when P and Q coincide in the
// view or nothing is crossed.
KESTRUM_CAPI int gm_edgepic_nearest_intersection_xy(const gm_model* picture, const gm_point* P, const gm_point* Q,
                                                    const gm_point* D, gm_point* out);

// The point of segment A-B nearest to the ray (to P when D is null), its distance returned; dirOut
// gets (1, 0, 0) for a segment shorter than T. Lines parallel to the ray take the end nearer the ray,
// or within e of equal distances the end farther along D.
KESTRUM_CAPI double gm_lineseg_nearest_to_ray(const gm_point* A, const gm_point* B, const gm_point* P,
                                              const gm_point* D, gm_point* out, gm_point* dirOut, double e);
// The quadrant directions of a circle with unit normal n: each axis not within 10 degrees of the
// normal, projected into the circle's plane, and its negation. Returns their number (0, 2 or 4).
KESTRUM_CAPI int gm_circle_quadrant_dirs(const gm_point* n, const gm_point* axis1, const gm_point* axis2,
                                         gm_point dirs[4]);
// The ellipse parameter at which an ellipse of the axis ratio reaches the polar angle.
KESTRUM_CAPI double gm_ellipse_param_of_angle(double angle, double ratio);
