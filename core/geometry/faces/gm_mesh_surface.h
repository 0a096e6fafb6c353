// Meshes as curved surfaces: a normal for every grid point from the directions to its neighbours.
#pragma once

#include "geometry/kernel/gm_model.h"

// The surface handler of meshes. Converts the mesh (M rows of N points, 3001 first) at *index into
// a surface header (3011, pen 2 for closed rows else 1, x = M, y = N) and a normal (3012) and a point
// (3013) per grid point, the normal the mean of those of the cells around the point. The index moves
// past the mesh (by one when fewer than four nodes are left); -1 with nothing written when the mesh
// does not fit the model, 0, or -2 when memory runs out.
KESTRUM_CAPI int gm_mesh_to_surfacemodel(const gm_model* source, int* index, gm_model* target);
