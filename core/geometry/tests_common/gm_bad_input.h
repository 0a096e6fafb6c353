// Walking exported geometry functions with inputs no drawing should hold: not-a-number and infinite
// coordinates, coordinates near the top of the double range, denormal sizes and points that all
// coincide. Each entry point is a row: a call that takes a list of points (scalar arguments are read
// from them too) and answers an int, and what it must answer for each kind of bad input. A call that
// traps ends the test executable, one that throws fails its row; either shows which row it was.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/kernel/gm_point.h"

namespace gm_bad_input {

using Points = std::vector<gm_point>;

// An answer the table does not fix: the call must only come back.
constexpr int kAny = INT_MIN;
// What a call reports when it answered a failure but left output that the failure should have cleared.
constexpr int kOutputLeft = INT_MIN + 1;

// The answers of a call for each kind of input.
struct Answers {
    int nonFinite;  // NaN or an infinity in x or y of one point
    int nonFiniteZ; // the same in z
    int far;        // 1e300 or -1e300 in x or y of one point
    int huge;       // every coordinate times 1e300
    int tiny;       // every coordinate times the smallest denormal
    int equal;      // every point equal to the first
};

struct Row {
    const char* name;
    Points base; // a sane input, which the call must accept
    int sane;    // its answer there
    std::function<int(Points&)> call;
    Answers bad;
    size_t spoilAt = 1; // the point whose coordinates are spoiled one at a time
};

// Failure messages name the row by its entry point.
inline void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.name;
}

// One spoiled input and the answer its kind asks for.
struct Case {
    std::string what;
    Points pts;
    int want;
};

inline std::vector<Case> casesOf(const Row& r)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Case> out;
    const char* axis[3] = {"x", "y", "z"};
    const size_t at = r.spoilAt < r.base.size() ? r.spoilAt : 0;
    for (int c = 0; c < 3; ++c) {
        const int want = c == 2 ? r.bad.nonFiniteZ : r.bad.nonFinite;
        for (double v : {nan, inf, -inf}) {
            Points p = r.base;
            (&p[at].x)[c] = v;
            out.push_back({std::string(axis[c]) + "=" + std::to_string(v), p, want});
        }
        if (c < 2) {
            for (double v : {1e300, -1e300}) {
                Points p = r.base;
                (&p[at].x)[c] = v;
                out.push_back({std::string(axis[c]) + "=" + std::to_string(v).substr(0, 6), p, r.bad.far});
            }
        }
    }
    auto scaled = [&](double f, const char* what, int want) {
        Points p = r.base;
        for (gm_point& q : p) {
            q = {q.x * f, q.y * f, q.z * f};
        }
        out.push_back({what, p, want});
    };
    scaled(1e300, "all times 1e300", r.bad.huge);
    scaled(std::numeric_limits<double>::denorm_min(), "all times the denormal", r.bad.tiny);
    Points same(r.base.size(), r.base.front());
    out.push_back({"all equal", same, r.bad.equal});
    return out;
}

// Runs every case of the row; a mismatch names the row and the case.
inline void walk(const Row& r)
{
    SCOPED_TRACE(r.name);
    {
        Points p = r.base;
        int got = 0;
        EXPECT_NO_THROW(got = r.call(p)) << "sane input";
        EXPECT_EQ(r.sane, got) << "sane input";
    }
    for (Case& c : casesOf(r)) {
        int got = kAny;
        EXPECT_NO_THROW(got = r.call(c.pts)) << c.what;
        if (c.want != kAny) {
            EXPECT_EQ(c.want, got) << c.what;
        }
        EXPECT_NE(kOutputLeft, got) << c.what;
    }
}

// The test name of a row: its entry point.
inline std::string rowName(const ::testing::TestParamInfo<Row>& i)
{
    return i.param.name;
}

// Whether every coordinate of the points is a finite number.
inline bool allFinite(const gm_point* p, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y) || !std::isfinite(p[i].z)) {
            return false;
        }
    }
    return true;
}

} // namespace gm_bad_input
