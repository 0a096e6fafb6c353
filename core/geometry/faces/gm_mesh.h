// Meshes of a node model as polyfaces, and the node counts the generators reserve for them.
#pragma once

#include "geometry/kernel/gm_model.h"

// Converts the mesh whose first node (3001) is at *index into polyfaces, one per cell (P[r][c],
// P[r][c+1], P[r+1][c+1], P[r+1][c]): edges on the mesh border take the mesh's pen, inner edges 96; a
// cell whose top or bottom edge has collapsed becomes a triangle. The index first moves by one:
// -1 when it was at or beyond the end. A mesh whose counts do not fit the model (or cannot describe
// its own count nodes) is reported as "Erroneous meshmodel" and gives -1 with the index after its
// first node. Otherwise the index moves past the M times N nodes; 0, or -2 with nothing appended
// when memory runs out. flags is not read.
KESTRUM_CAPI int gm_mesh_facemodel(const gm_model* source, int* index, gm_model* target, int flags);
// The face nodes gm_mesh_facemodel writes for the mesh at *index: (4N - 4)(M - 1), or 4 when M or N is
// below 1; 0 when fewer than three nodes follow its first. The index moves past the mesh (at least by
// one, at most to the end). segments is not read.
KESTRUM_CAPI int gm_mesh_count_face_nodes(const gm_model* source, int* index, int segments);
// The surface nodes a mesh becomes (a curved grid: a header and a normal and a point per grid point):
// 2 M N + 1; 0 when fewer than three nodes follow its first. The index moves as for the face count.
KESTRUM_CAPI int gm_mesh_count_surface_nodes(const gm_model* source, int* index, int segments);
