// The curve smoother. Each segment between two given points is filled by
// halving: the point between two known points follows from their tangent
// directions, so the curve keeps the turn of its neighbours and passes
// through every given point.
#include "diagram/qpdg_curve.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = kPi / 10000.0;

struct Node {
    double x = 0, y = 0;
    double dir = 0; // tangent direction, 0 ... 2 pi
    bool set = false;
};

double wrap(double angle) // into 0 ... 2 pi
{
    angle = std::fmod(angle, 2 * kPi);
    return angle < 0 ? angle + 2 * kPi : angle;
}

double turn(double from, double to) // into -pi ... pi
{
    double t = std::fmod(to - from, 2 * kPi);
    if (t > kPi)
        t -= 2 * kPi;
    else if (t < -kPi)
        t += 2 * kPi;
    return t;
}

// Direction of the chord from a to b; straight up or down when it barely
// moves in x.
double chord(double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    if (std::fabs(dx) < std::fabs(ax) / 10000.0)
        return dy < 0 ? wrap(-kPi / 2) : kPi / 2;
    return wrap(std::atan2(dy, dx));
}

// Direction at a point between a predecessor and a successor: the chord in
// turned by half the turn to the chord out.
double through(const Node& before, const Node& at, const Node& after)
{
    const double in = chord(before.x, before.y, at.x, at.y);
    const double out = chord(at.x, at.y, after.x, after.y);
    return wrap(in + turn(in, out) / 2);
}

// Where the lines through p with direction dp and through q with direction
// dq meet.
std::optional<std::pair<double, double>> meet(const Node& p, double dp, const Node& q, double dq)
{
    const double ux = std::cos(dp), uy = std::sin(dp);
    const double vx = std::cos(dq), vy = std::sin(dq);
    const double den = ux * vy - uy * vx;
    if (std::fabs(den) < 1e-12)
        return std::nullopt;
    const double s = ((q.x - p.x) * vy - (q.y - p.y) * vx) / den;
    return std::make_pair(p.x + s * ux, p.y + s * uy);
}

// The point between a and b; false when the tangents do not meet.
bool middle(const Node& a, const Node& b, Node* c)
{
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const double phi = chord(a.x, a.y, b.x, b.y);
    const double ta = turn(a.dir, phi);
    const double tb = turn(phi, b.dir);
    const bool flatA = std::fabs(ta) < kTiny, flatB = std::fabs(tb) < kTiny;
    if (flatA && flatB) {
        *c = {mx, my, phi, true};
        return true;
    }
    if (!flatA && !flatB && (ta < 0) != (tb < 0)) {
        // An inflection: the point divides the chord towards the end that turns less.
        const double f = std::clamp(std::fabs(ta) / (std::fabs(ta) + std::fabs(tb)), 0.25, 0.75);
        *c = {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), wrap(f <= 0.5 ? phi + ta / 2 : phi - tb / 2), true};
        return true;
    }
    const auto x = meet(a, flatA ? phi : a.dir, b, flatB ? phi : b.dir);
    if (!x)
        return false;
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    const double mxd = std::hypot(x->first - mx, x->second - my);
    const double h = ab > 0 ? mxd / ab : 0;
    double t;
    if (h < 0.1)
        t = 0.5;
    else if (h < 1)
        t = 0.5 - (h - 0.1) * 0.2 / 0.9;
    else
        t = std::min(0.5 * ab / mxd, 0.3 * std::pow(h, -0.68));
    c->x = mx + t * (x->first - mx);
    c->y = my + t * (x->second - my);
    c->set = true;
    c->dir = flatA || flatB ? phi : through(a, *c, b);
    return true;
}

void fill(std::vector<Node>& parts, size_t a, size_t b)
{
    if (b - a < 2)
        return;
    const size_t c = (a + b) / 2;
    if (!middle(parts[a], parts[b], &parts[c]))
        return;
    fill(parts, a, c);
    fill(parts, c, b);
}

struct Curve {
    std::vector<Node> out;
    size_t next = 0;
};

std::optional<Curve> gCurve;

} // namespace

int qpdg_curve_start(int n, const float* points, bool logx, bool logy, int resolution)
{
    gCurve.reset();
    if (n < 2 || !points)
        return -1;
    try {
        std::vector<Node> given(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double x = points[2 * i], y = points[2 * i + 1];
            if ((logx && !(x > 0)) || (logy && !(y > 0)))
                return -1;
            given[i] = {logx ? std::log10(x) : x, logy ? std::log10(y) : y, 0, true};
        }
        std::vector<double> chords(static_cast<size_t>(n - 1));
        for (int i = 0; i + 1 < n; ++i)
            chords[i] = chord(given[i].x, given[i].y, given[i + 1].x, given[i + 1].y);
        for (int i = 1; i + 1 < n; ++i)
            given[i].dir = through(given[i - 1], given[i], given[i + 1]);
        // The ends turn back by half the turn at their neighbour.
        given[0].dir = n > 2 ? wrap(chords[0] - turn(chords[0], chords[1]) / 2) : chords[0];
        given[n - 1].dir = n > 2 ? wrap(chords[n - 2] + turn(chords[n - 3], chords[n - 2]) / 2) : chords[n - 2];

        const int k = resolution < 2 ? 1 : std::min(resolution, 6);
        const size_t nparts = size_t{1} << k;
        Curve curve;
        curve.out.push_back(given[0]);
        for (int i = 0; i + 1 < n; ++i) {
            std::vector<Node> parts(nparts + 1);
            parts.front() = given[i];
            parts.back() = given[i + 1];
            fill(parts, 0, nparts);
            for (size_t p = 1; p <= nparts; ++p)
                if (parts[p].set)
                    curve.out.push_back(parts[p]);
        }
        for (Node& node : curve.out) {
            if (logx)
                node.x = std::pow(10.0, node.x);
            if (logy)
                node.y = std::pow(10.0, node.y);
        }
        gCurve = std::move(curve);
    } catch (const std::bad_alloc&) {
        gCurve.reset();
        return -1;
    }
    return 0;
}

int qpdg_curve_first(float* x, float* y)
{
    if (!gCurve || gCurve->out.empty())
        return 0;
    gCurve->next = 0;
    return qpdg_curve_next(x, y);
}

int qpdg_curve_next(float* x, float* y)
{
    if (!gCurve || gCurve->next >= gCurve->out.size())
        return 0;
    const Node& node = gCurve->out[gCurve->next++];
    *x = static_cast<float>(node.x);
    *y = static_cast<float>(node.y);
    return 1;
}

void qpdg_curve_end(void)
{
    gCurve.reset();
}
