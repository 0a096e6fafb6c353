// Node models as text for golden dumps: one node a line, "type pen x y z" with six decimals, and a
// comparison with a golden file that TAV_UPDATE_GOLDEN=1 writes instead.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>

#include "geometry/kernel/gm_model.h"
#include "tav_test_support.h"

inline std::string dumpNodes(const gm_model& m)
{
    std::string out;
    char line[160];
    for (int i = 0; i < m.count; ++i) {
        const gm_node& n = m.nodes[i];
        // Values that round to zero are written as 0, so that -0.000000 does not differ from 0.000000.
        auto tidy = [](double v) { return v > -5e-7 && v < 5e-7 ? 0.0 : v; };
        std::snprintf(line, sizeof line, "%u %u %.6f %.6f %.6f\n", unsigned(n.type), unsigned(n.pen), tidy(n.x),
                      tidy(n.y), tidy(n.z));
        out += line;
    }
    return out;
}

// Empty when the text equals the golden file at sourcePath(relative), else a message.
inline std::string compareWithGoldenText(const std::string& text, const std::wstring& relative)
{
    const std::wstring path = tavtest::sourcePath(relative);
    const char* update = std::getenv("TAV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        return tavtest::writeFileBytes(path, text) ? "" : "the golden dump could not be written";
    }
    const std::string golden = tavtest::readFileBytes(path);
    if (golden == text) {
        return "";
    }
    size_t at = 0;
    while (at < golden.size() && at < text.size() && golden[at] == text[at]) {
        ++at;
    }
    const size_t line = static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
    return "differs from the golden dump at line " + std::to_string(line);
}
