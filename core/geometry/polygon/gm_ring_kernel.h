// A point from which the whole of a closed outline in the plan view is seen (a point of the kernel
// of a star-shaped outline), for the ear search's quick proof that a ring is clear. Internal to the
// library.
#pragma once

#include <vector>

#include "geometry/kernel/gm_point.h"

namespace gm_ears {

// Looks for a point o on the inner side of every edge p-q of the closed outline pts[0..n-1] by at
// least `room`, measured as the cross product (p - o) x (q - o) times `turn` (1 for an outline
// that runs anticlockwise, -1 clockwise), within the outline's box. The search is a small linear
// program (incremental, over the edges in a scattered order); where it finds no such point, or
// gives up after a bounded amount of work, it returns false. What it returns is not exact: a
// caller that relies on the point must test it. scratch holds the edge lines between calls.
bool kernelPoint(const gm_point* pts, int n, int turn, double room, std::vector<double>& scratch, gm_point* found);

} // namespace gm_ears
