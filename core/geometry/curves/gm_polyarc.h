// Polyarc routes: a duct run along a polyline of corner points, with a bend at every corner. Built
// (primitives/gm_polyarc_build.h) as circular ducts and elbows (solid form), as lines and arcs along
// its centre line (line form), or as polylines with bevelled corners; here measured along its length,
// cut, and its corner points recovered.
//
// Every arc of a route starts at angle 0: its base axis (1013) points from the centre to the arc's
// start with the radius as its length, and its parameter node (1014) holds (0, sweep, 1). The measuring,
// cutting and corner functions walk the polylines (1001 ... 1003) and arcs (1011 and the three nodes
// after it) in node order and pass over every other node, ducts and elbows included.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// Measures.

// The sum of the polyline segments and the arc lengths (sweep times radius).
KESTRUM_CAPI double gm_polyarc_length(const gm_model* m);
// The point at length len from the start: 0, or -1 with out = (0, 0, 0) when len exceeds the route. A
// negative len gives a point before the start on the line (or circle) of the first element.
KESTRUM_CAPI int gm_polyarc_point_at_len(const gm_model* m, gm_point* out, double len);
// The length from the start to p, or -1 when p is not within 5 point tolerances of the route.
KESTRUM_CAPI double gm_polyarc_length_to_point(const gm_model* m, const gm_point* p);

// Cutting: keeps the part after length d (keepEnd != 0) or before it. 0; -1 with m unchanged when d is
// at the route's start or end or beyond it, or m is empty; -2 when memory ran out.
KESTRUM_CAPI int gm_polyarc_cut_at_dist(gm_model* m, double d, int keepEnd);
// The same at the length of point p on the route; -1 when p is not on it.
KESTRUM_CAPI int gm_polyarc_cut_at_point(gm_model* m, const gm_point* p, int keepEnd);

// Corner points: clears out and writes nodes of type 0 and pen 0 at the route's start, each corner
// (where the legs of a bend or a bevel meet) and its end. 0 when at least 2 were written, else -1.
KESTRUM_CAPI int gm_polyarc_get_basepoints(const gm_model* route, gm_model* out);
// The lengths along the route at which those points are reached, as nodes (length, 0, 0).
KESTRUM_CAPI int gm_polyarc_get_basepoints_distances(const gm_model* route, gm_model* out);

// Parts of the measures, exported for the model class and for tests.

// The length from a to p when p lies on segment a-b within D (t: the tolerance at the ends), else -1.
KESTRUM_CAPI double gm_lineseg_length_to_point(const gm_point* a, const gm_point* b, const gm_point* p, double D,
                                               double t);
// Removes the nodes before index k: 0, -1 for k out of range, -2 (m unchanged) when memory ran out.
KESTRUM_CAPI int gm_model_keep_from(gm_model* m, int k);
