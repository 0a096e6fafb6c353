// Helpers of the DXF writer tests: files in bin/dxfw-out written in the writer's calling order, their
// group pairs read back, and the .expect files the host-side reader check (check_dxfw.py) reads.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dxfw_entities.h"
#include "dxfw_writer.h"
#include "tav_test_support.h"

namespace dxfwtest {

inline std::wstring outPath(const std::string& name)
{
    const std::wstring dir = tavtest::binPath() + L"\\dxfw-out";
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir + L"\\" + std::wstring(name.begin(), name.end());
}

// One whole file in the calling order of the writer: the caller's layers, then its entities.
// The result of dxfw_end, or -1 when the file could not be created.
inline int writeFile(const std::wstring& path, const std::function<void(FILE*)>& layers,
                     const std::function<void(FILE*)>& entities, const wchar_t* mode = L"w+t")
{
    FILE* f = _wfopen(path.c_str(), mode);
    if (!f)
        return -1;
    const gm_point lo{-5000, -5000, 0}, hi{5000, 5000, 0};
    dxfw_header_section(f, &lo, &hi, 50);
    dxfw_classes_and_tables(f);
    dxfw_begin_layer_table(f);
    if (layers)
        layers(f);
    dxfw_end_layer_table(f);
    dxfw_style_table(f);
    dxfw_block_record_table(f, 0);
    dxfw_blocks_section(f);
    dxfw_end_section(f);
    dxfw_begin_entities(f);
    if (entities)
        entities(f);
    const int result = dxfw_end(f);
    std::fclose(f);
    dxfw_reset();
    return result;
}

using Pair = std::pair<int, std::string>;

// The group pairs of a file written in text mode (CR LF line ends).
inline std::vector<Pair> pairsOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    std::vector<Pair> pairs;
    for (size_t k = 0; k + 1 < lines.size(); k += 2)
        pairs.emplace_back(std::atoi(lines[k].c_str()), lines[k + 1]);
    return pairs;
}

using Entity = std::vector<Pair>;

// The entities of the ENTITIES section, each from its 0 pair on.
inline std::vector<Entity> entitiesOf(const std::string& bytes)
{
    const std::vector<Pair> pairs = pairsOf(bytes);
    size_t i = pairs.size();
    for (size_t k = 0; k + 1 < pairs.size(); ++k) {
        if (pairs[k] == Pair{0, "SECTION"} && pairs[k + 1] == Pair{2, "ENTITIES"}) {
            i = k + 2;
            break;
        }
    }
    std::vector<Entity> out;
    for (; i < pairs.size() && pairs[i] != Pair{0, "ENDSEC"}; ++i) {
        if (pairs[i].first == 0)
            out.emplace_back();
        out.back().push_back(pairs[i]);
    }
    return out;
}

// The first value of a group in an entity; "" when it has none.
inline std::string valueOf(const Entity& e, int code)
{
    for (const Pair& p : e) {
        if (p.first == code)
            return p.second;
    }
    return "";
}

inline bool hasGroup(const Entity& e, int code)
{
    for (const Pair& p : e) {
        if (p.first == code)
            return true;
    }
    return false;
}

// Lines of the .expect file beside <name>.dxf for the host-side reader check.
inline void leaveExpect(const std::string& name, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    ASSERT_TRUE(tavtest::writeFileBytes(outPath(name + ".expect"), text));
}

} // namespace dxfwtest
