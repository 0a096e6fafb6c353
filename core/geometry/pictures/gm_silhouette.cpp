// Silhouette arcs: which pieces of a circle between its start, end and the two
// silhouette points an edge picture draws.
#include "geometry/pictures/gm_silhouette.h"

#include "geometry/kernel/gm_kernel.h"

namespace {

constexpr double kAlmostFullTurn = 6.265732014659637; // 359 degrees
constexpr double kPastHalfTurn = 3.1590459461097335;  // 181 degrees

} // namespace

void gm_emit_silhouette_arcs(gm_model* m, const gm_point* centre, const gm_point* normal, double r,
                             const gm_point* start, const gm_point* end, double a, double b, const gm_point* axis,
                             uint16_t pen)
{
    const gm_point p{centre->x + axis->x * r, centre->y + axis->y * r, centre->z + axis->z * r};
    const gm_point q{centre->x - axis->x * r, centre->y - axis->y * r, centre->z - axis->z * r};
    if (a >= GM_PI) {
        if (b > a) {
            gm_arc(m, pen, centre, normal, start, end);
            return;
        }
        if (a < kAlmostFullTurn) {
            gm_arc(m, pen, centre, normal, start, &p);
        }
    }
    if (b > kPastHalfTurn) {
        gm_arc(m, pen, centre, normal, &q, end);
    } else if (a > b && a < GM_PI) {
        gm_arc(m, pen, centre, normal, &q, &p);
    }
}
