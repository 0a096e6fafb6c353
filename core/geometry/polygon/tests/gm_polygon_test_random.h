// Random numbers for the polygon tests: a small linear congruential generator, so that the
// polygons made from it are the same on every machine.
#pragma once

#include <cstdint>

namespace gm_polygon_test {

class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    double uniform()
    {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / 16777216.0;
    }
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    uint32_t s_;
};

} // namespace gm_polygon_test
