// The rings shared by the circular reduction's handlers (not exported).
#pragma once

#include <utility>
#include <vector>

#include "geometry/primitives/gm_creduction.h"

namespace gmcred {

using Rings = std::pair<std::vector<gm_point>, std::vector<gm_point>>;

// The resolution the handlers use: 3 to 64 points per ring.
int usableSegments(int segments);
// Rings 1 and 2 of the faces and surfaces: ring 2 starts from ring 1's start vector put into its plane.
Rings faceRings(const gm_creduction_rec& r, int n);
// Rings 1 and 2 of the meshes and facet hiding faces: each starts on its own default normal, ring 1's
// turned to lie on ring 2's side.
Rings meshRings(const gm_creduction_rec& r, int n);

} // namespace gmcred
