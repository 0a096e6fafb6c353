// An incremental linear program of two unknowns: the lines are taken one by one, and after each the
// point lowest in x of the region the lines so far allow is known. When that point lies on the
// wrong side of the next line, the new lowest point lies on that line, between the bounds the lines
// before put on it. Over a shuffled order this costs a few passes over the lines on average.
#include "geometry/polygon/gm_ring_kernel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

bool gm_ears::kernelPoint(const gm_point* pts, int n, int turn, double room, std::vector<double>& scratch,
                          gm_point* found)
{
    if (n < 3) {
        return false;
    }
    double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, pts[i].x);
        x1 = std::max(x1, pts[i].x);
        y0 = std::min(y0, pts[i].y);
        y1 = std::max(y1, pts[i].y);
    }
    const double cx = 0.5 * (x0 + x1), cy = 0.5 * (y0 + y1), hx = 0.5 * (x1 - x0), hy = 0.5 * (y1 - y0);
    // Each line as a x + b y <= c in coordinates from the box's centre, three numbers a line: the
    // four sides of the box, then the edges.
    const size_t count = static_cast<size_t>(n) + 4;
    scratch.resize(3 * count);
    double* line = scratch.data();
    auto set = [line](size_t k, double a, double b, double c) {
        line[3 * k] = a;
        line[3 * k + 1] = b;
        line[3 * k + 2] = c;
    };
    set(0, -1, 0, hx);
    set(1, 1, 0, hx);
    set(2, 0, -1, hy);
    set(3, 0, 1, hy);
    // The edges in an order that jumps around the outline by a step near n times the golden
    // ratio, prime to n: the lines that bound the region come early, which a shuffle would also
    // give on average, and one outline always gives the same point.
    size_t step = static_cast<size_t>(0.618 * n) + 1;
    while (std::gcd(step, static_cast<size_t>(n)) != 1) {
        ++step;
    }
    const double s = turn > 0 ? 1.0 : -1.0;
    const size_t corners = static_cast<size_t>(n);
    for (size_t k = 4, i = 0; k < count; ++k, i = i + step < corners ? i + step : i + step - corners) {
        const gm_point &p = pts[i], &q = pts[i + 1 == corners ? 0 : i + 1];
        const double px = p.x - cx, py = p.y - cy, qx = q.x - cx, qy = q.y - cy;
        // turn ((p - o) x (q - o)) = turn (p x q - o x (q - p)) >= room
        set(k, s * (qy - py), -s * (qx - px), s * (px * qy - py * qx) - room);
    }
    // The lowest point of the box; a bound on the work, which an order that happens to be bad for
    // the outline could otherwise make quadratic.
    double x = -hx, y = -hy;
    size_t work = 0;
    const size_t budget = 16 * count + 1024;
    for (size_t k = 4; k < count; ++k) {
        const double a = line[3 * k], b = line[3 * k + 1], c = line[3 * k + 2];
        if (a * x + b * y <= c) {
            continue;
        }
        const double nn = a * a + b * b;
        work += k;
        if (!(nn > 0) || work > budget) {
            return false;
        }
        // The line as p + t d.
        const double px = a * c / nn, py = b * c / nn, dx = -b, dy = a;
        double lo = -HUGE_VAL, hi = HUGE_VAL;
        bool parallelOut = false;
        for (size_t j = 0; j < k; ++j) {
            const double aj = line[3 * j], bj = line[3 * j + 1], cj = line[3 * j + 2];
            const double den = aj * dx + bj * dy, num = cj - (aj * px + bj * py);
            const double bound = num / den;
            // Without branches on the side, which the lines leave too mixed to guess.
            hi = den > 0 && bound < hi ? bound : hi;
            lo = den < 0 && bound > lo ? bound : lo;
            parallelOut |= den == 0 && num < 0;
        }
        if (parallelOut || !(lo <= hi)) {
            return false;
        }
        // The lowest in x; along a line of constant x, the middle.
        const double t = dx > 0 ? lo : dx < 0 ? hi : 0.5 * (lo + hi);
        x = px + t * dx;
        y = py + t * dy;
    }
    *found = {cx + x, cy + y, 0};
    return std::isfinite(found->x) && std::isfinite(found->y);
}
