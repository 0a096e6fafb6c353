// The room outline and the distance from a ray to the walls.
#include "room/loc_room.h"

#include <cmath>

// Lays the room outline out as a rectangle about the floor centre and finds where a plan ray first
// meets it. The crossing search reads the corners written to the room here, in mm from sizes in
// metres: a width of 6 gives x from -3000 to 3000. Corner order matters, since each wall runs from
// one corner to the next and the last joins the first.
void room_device_outline(loc_roomtype* room)
{
    const double w = room->width * 500.0, l = room->length * 500.0;
    const double corners[LOC_OUTLINE][2] = {{-w, -l}, {w, -l}, {w, l}, {-w, l}};
    room->outline_count = LOC_OUTLINE;
    for (int k = 0; k < LOC_OUTLINE; ++k) {
        room->outline[k][0] = corners[k][0];
        room->outline[k][1] = corners[k][1];
        room->outline[k][2] = 0.0;
    }
}

int room_wall_crossing(const loc_roomtype* room, const double from[3], const double through[3], double* distance,
                       double edge_start[3], double edge_end[3])
{
    if (distance)
        *distance = 0.0;
    if (!room || !from || !through)
        return -1;
    const double ux0 = through[0] - from[0], uy0 = through[1] - from[1];
    const double d0 = std::hypot(ux0, uy0);
    // Coinciding points give no direction; written this way, the test also rejects NaN.
    if (!(d0 > 0.0) || !std::isfinite(d0))
        return -1;
    const double ux = ux0 / d0, uy = uy0 / d0;
    const double reach = d0 + 1000000.0;
    const int n = room->outline_count <= LOC_OUTLINE ? static_cast<int>(room->outline_count) : LOC_OUTLINE;
    double best = HUGE_VAL;
    int bestEdge = -1;
    for (int k = 0; k < n; ++k) {
        const double* a = room->outline[k == 0 ? n - 1 : k - 1];
        const double* b = room->outline[k];
        const double ex = b[0] - a[0], ey = b[1] - a[1];
        // from + t u = a + s e, solved by Cramer's rule.
        const double det = ex * uy - ey * ux;
        if (std::fabs(det) < 1e-12)
            continue;
        // t is in mm because u has length 1; s is the fraction along the wall, so 0 to 1 lies
        // between its corners.
        const double rx = a[0] - from[0], ry = a[1] - from[1];
        const double t = (ex * ry - ey * rx) / det;
        const double s = (ux * ry - uy * rx) / det;
        if (t < 0.0 || t > reach || s < 0.0 || s > 1.0)
            continue;
        if (t < best) {
            best = t;
            bestEdge = k;
        }
    }
    if (bestEdge < 0)
        return -1;
    // Counted from the through point: with 1000 mm between the points and a wall 3000 mm from the
    // start, this gives 2000.
    if (distance)
        *distance = best - d0;
    if (edge_start && edge_end) {
        const double* a = room->outline[bestEdge == 0 ? n - 1 : bestEdge - 1];
        for (int c = 0; c < 3; ++c) {
            edge_start[c] = a[c];
            edge_end[c] = room->outline[bestEdge][c];
        }
    }
    return 0;
}
