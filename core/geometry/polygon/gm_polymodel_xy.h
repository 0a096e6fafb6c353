// Polygon models in the plan view: triangulation of a polygon into polyfaces, areas, outer
// borders and clean-up of face models, and the region two triangle models have in common.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// A polygon model holds polyfaces (2001, 2002 ..., 2003). Only x and y are compared and measured.

// Clears m and fills it with triangles covering the polygon points[0..n-1] (closed implicitly), in
// the polygon's orientation, with the pen on every edge, x and y of the points and height z; three
// points give their own triangle, z included. 0; -1 fewer than 3 distinct points, or an x or y that
// is not a finite number; -2 the outline crosses itself or an ear has coinciding corners; -3 it
// turns back on itself; -9 no ear found.
// On failure m keeps the triangles made so far.
KESTRUM_CAPI int gm_pface_triangles_xy(gm_model* m, const gm_point* points, int n, uint16_t pen, double z);

// Sum of the plan areas of the polylines and faces of m; 0 for an empty model; -1.0 when a run has
// 100 points or more or is not closed before the end of the model.
KESTRUM_CAPI double gm_polymodel_area_xy(const gm_model* m);

// The outer border of the region the faces of m cover: a new block of *n points, counter-clockwise,
// from the leftmost (then lowest) point, z 0, the first point not repeated. Nodes of different faces
// closer than tol count as one point (tol <= 0: 100 times the point tolerance). Null and *n = 0 for
// fewer than 3 nodes, faces that are not well formed (a corner not finite in x or y among them), a
// walk that does not close or no memory.
// The caller frees the block with gm_free_mem (gm_poly_release frees it as well).
KESTRUM_CAPI gm_point* gm_polymodel_border_xy(const gm_model* m, int* n, double tol);

// Keeps only the faces that enclose an area, dropping every other node. 0, or -1 with m unchanged
// when a face has 100 points or more or is not closed.
KESTRUM_CAPI int gm_polymodel_remove_dummy_faces_xy(gm_model* m);

// n >= 3: removes the faces whose mean point lies inside or on the border polygon; n = 2: the faces
// with an edge along the segment border[0]-border[1]; n < 2: gm_polymodel_remove_dummy_faces_xy.
// Nodes outside faces are dropped; when no face was removed the dummy faces are removed too.
// 0, or -1 with m unchanged as for gm_polymodel_remove_dummy_faces_xy (or for a null border).
KESTRUM_CAPI int gm_polymodel_remove_faces_in_border_xy(gm_model* m, const gm_point* border, int n);

// Clears out and sets *area to the total area of the common regions of every face of a with every
// face of b; each region of 3 or more points is appended to out as a face (asFaces non-zero) or as a
// polyline, with the pen. 0; -1 when a or b has fewer than 3 nodes; -9 when a face has fewer than
// 3 points or is not closed (out and *area keep what was made before).
KESTRUM_CAPI int gm_triangles_union_xy(const gm_model* a, const gm_model* b, gm_model* out, int asFaces,
                                       uint16_t pen, double* area);
// The area the faces of a and b have in common; -1.0 or -9.0 as the failure codes above.
KESTRUM_CAPI double gm_triangles_unionarea_xy(const gm_model* a, const gm_model* b);
// The common regions as faces with the pen of a's first node; -1 with out untouched when a or b
// has fewer than 3 nodes; otherwise the result of gm_triangles_union_xy.
KESTRUM_CAPI int gm_triangles_unionpic_xy(const gm_model* a, const gm_model* b, gm_model* out);
