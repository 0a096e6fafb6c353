// Intersections and nearest points of lines, segments, planes, tubes and boxes.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_point.h"

// Results: 0 found, -1 degenerate or parallel, other codes as stated. Outputs are always written.

// Foot of the perpendicular from q on the line (linePoint, unitDir). Always 0.
KESTRUM_CAPI int gm_line_p_nearest_to_p(const gm_point* linePoint, const gm_point* unitDir, const gm_point* q,
                                        gm_point* out);
// Crossing of a line with a plane; -1 and out = linePoint within 0.1 degree of parallel.
KESTRUM_CAPI int gm_line_plane_intersection(const gm_point* linePoint, const gm_point* unitDir,
                                            const gm_point* planePoint, const gm_point* unitNormal, gm_point* out);
// The point of line 1 (p0, d1) at distance dist from line 2 (q, d2), on p0's side:
// 0 found, 1 the lines never come that close (out = nearest point), -1 parallel, -2 none.
KESTRUM_CAPI int gm_line_p_at_dist_from_line(const gm_point* p0, const gm_point* d1, const gm_point* q,
                                             const gm_point* d2, double dist, gm_point* out);
// The point of line 1 nearest to line 2; -1 for parallel lines.
KESTRUM_CAPI int gm_line_p_nearest_to_line(const gm_point* p0, const gm_point* d1, const gm_point* q,
                                           const gm_point* d2, gm_point* out);
// Where the line enters the tube on p0's side; 1 when it passes the tube.
KESTRUM_CAPI int gm_line_tube_intersection(const gm_point* p0, const gm_point* d1, const gm_point* axisPoint,
                                           const gm_point* axisDir, double diameter, gm_point* out);
// The point at distance dist from the line's point nearest to q, on p0's side;
// -1 when the line is nearly perpendicular to p0 - q.
KESTRUM_CAPI int gm_line_p_at_dist_from_nearest(const gm_point* p0, const gm_point* unitDir, const gm_point* q,
                                                double dist, gm_point* out);
// The face (1/2 length ends, 3/4 width sides, 5/6 top/bottom) of a box that the line meets,
// out at the crossing; minus the nearest face's number when the line misses the box.
KESTRUM_CAPI int gm_line_box_intersection(const gm_point* linePoint, const gm_point* lineDir,
                                          const gm_point* centre, const gm_point* lengthAxis,
                                          const gm_point* heightAxis, double length, double width, double height,
                                          gm_point* out);

// Plan view (XY). Crossing of segments A and B: 0 they cross, 1 the crossing lies outside A,
// 2 outside B, -1 degenerate or parallel. endA/endB (optional) tell which end (1 or 2) the crossing is at.
KESTRUM_CAPI int gm_lineseg_intersection_xy_ex(const gm_point* a1, const gm_point* a2, const gm_point* b1,
                                               const gm_point* b2, gm_point* out, int testOnly, uint16_t* endA,
                                               uint16_t* endB);
KESTRUM_CAPI int gm_lineseg_intersection_xy(const gm_point* a1, const gm_point* a2, const gm_point* b1,
                                            const gm_point* b2, gm_point* out);
// Crossing of two lines given by point and direction; 0 or -1.
KESTRUM_CAPI int gm_line_intersection_xy(const gm_point* p1, const gm_point* d1, const gm_point* p2,
                                         const gm_point* d2, gm_point* out);
// 2 at a, 3 at b, 1 on the segment, 0 elsewhere.
KESTRUM_CAPI int gm_lineseg_p_position_xy(const gm_point* a, const gm_point* b, const gm_point* p);
// 1 when q lies within the point tolerance of the segment from start along unitDir.
KESTRUM_CAPI int gm_lineseg_p_on(const gm_point* start, const gm_point* q, const gm_point* unitDir, double length);
KESTRUM_CAPI int gm_lineseg_p_on_xy(const gm_point* p, const gm_point* a, const gm_point* b);
// 1 when the segment rises at most maxAngle (0 to 88.2 degrees) from the plan.
KESTRUM_CAPI int gm_lineseg_is_horizontal(const gm_point* a, const gm_point* b, double maxAngle);
// 1 when the segment leans at most maxAngle from the vertical.
KESTRUM_CAPI int gm_lineseg_is_vertical(const gm_point* a, const gm_point* b, double maxAngle);

// Segments in space: 0 inside, 1 clamped to a, 2 clamped to b, -1 degenerate.
KESTRUM_CAPI int gm_lineseg_p_nearest_to_p(const gm_point* a, const gm_point* b, const gm_point* q, gm_point* out);
KESTRUM_CAPI int gm_lineseg_p_nearest_to_line(const gm_point* a, const gm_point* b, const gm_point* q,
                                              const gm_point* unitDir, gm_point* out);
KESTRUM_CAPI int gm_lineseg_p_nearest_to_lineseg(const gm_point* a, const gm_point* b, const gm_point* c,
                                                 const gm_point* e, gm_point* out);
