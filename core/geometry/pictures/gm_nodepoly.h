// Point location in the XY outline of a convex face given as consecutive nodes (the vertices of a
// hiding-face record), with the vertex numbering that tells whether two boundary points share an edge.
#pragma once

#include "geometry/kernel/gm_model.h"

// 0 outside, 1 on the boundary, 2 inside; only x and y are read. Vertices are numbered from 1 and
// each edge by the vertex where it starts (the closing edge by count). On a vertex, vertexNo gets
// its number and prevNo that of the edge ending there (count for the first vertex); on an edge,
// vertexNo gets the edge's number and prevNo 0; both 0 otherwise. Either may be null. Fewer than
// 3 vertices: 0. The outline must be convex: a change of turning direction is taken as outside.
KESTRUM_CAPI int gm_nodepoly_point_locate_xy(const gm_point* p, const gm_node* vertices, int count, int* vertexNo,
                                             int* prevNo);
// 0 outside, 1 inside or on the boundary.
KESTRUM_CAPI int gm_nodepoly_point_in_area_xy(const gm_point* p, const gm_node* vertices, int count);
// 1 when two boundary points, given by the numbers the locate test gave them, lie on a common edge.
KESTRUM_CAPI int gm_nodepoly_same_edge(int vertexNo1, int prevNo1, int vertexNo2, int prevNo2);
