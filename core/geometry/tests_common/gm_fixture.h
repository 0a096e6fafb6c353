// Reading the text fixtures of the geometry tests: a line holds a tag and its values.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "geometry/kernel/gm_point.h"
#include "tav_test_support.h"

// A polygon written as its point count and then x and y of each point; z is 0.
inline std::vector<gm_point> readPointsXy(std::istringstream& in)
{
    int n = 0;
    in >> n;
    std::vector<gm_point> p(static_cast<size_t>(n > 0 ? n : 0), gm_point{});
    for (gm_point& q : p) {
        in >> q.x >> q.y;
    }
    return p;
}

// The cases of a fixture file (a path below the source folder): a line "case ID KIND" opens a case
// (Case has the fields id and kind), and every later line goes to read(case, tag, rest of line).
template <class Case, class Read>
std::vector<Case> readCaseFile(const std::wstring& path, Read read)
{
    std::istringstream file(tavtest::readFileBytes(tavtest::sourcePath(path)));
    std::vector<Case> cases;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "case") {
            cases.emplace_back();
            in >> cases.back().id >> cases.back().kind;
        } else if (!cases.empty()) {
            read(cases.back(), tag, in);
        }
    }
    return cases;
}
