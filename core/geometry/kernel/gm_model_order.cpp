// Pen exchange and the drawing order of node models: groups by filter, runs by colour.
#include "geometry/kernel/gm_model_order.h"

#include <cmath>
#include <utility>
#include <vector>

#include "geometry/kernel/gm_model_util.h"

namespace {

using Nodes = std::vector<gm_node>;

// The node types whose pen field holds the pen of what they draw.
bool holdsPen(uint16_t t)
{
    switch (t) {
    case 1001: case 1002: case 1011: case 1021:
    case 2001: case 2002: case 2003: case 2011: case 2012: case 2021: case 2022: case 2023: case 2031: case 2032:
    case 2041: case 2042: case 2043: case 2044: case 2045: case 2051: case 2052: case 2054:
    case 2061: case 2062: case 2063: case 2064: case 2071: case 2072: case 2074:
    case 2501: case 2511: case 2521: case 2531: case 2541: case 2551: case 2561: case 2571: case 2572: case 2581:
    case 2591: case 2601: case 2615: case 3001:
        return true;
    default:
        return false;
    }
}

bool isColour(const gm_node& n)
{
    return n.type == GMNODE_SURFACE_COLOR;
}

bool isMaterialOrTexture(const gm_node& n)
{
    return n.type >= GMNODE_TEXTURE_INFO && n.type <= GMNODE_TEXTURE_ID;
}

bool sameColour(const gm_node& a, const gm_node& b)
{
    constexpr double kWithin = 0.001;
    return a.pen == b.pen && std::fabs(a.x - b.x) <= kWithin && std::fabs(a.y - b.y) <= kWithin &&
           std::fabs(a.z - b.z) <= kWithin;
}

// Drops each colour that repeats the last colour kept with no material or texture between them.
Nodes dropRepeatedColours(const Nodes& in)
{
    Nodes out;
    out.reserve(in.size());
    bool haveColour = false, materialSince = false;
    gm_node lastColour{};
    for (const gm_node& n : in) {
        if (isColour(n)) {
            if (haveColour && !materialSince && sameColour(lastColour, n)) {
                continue;
            }
            lastColour = n;
            haveColour = true;
            materialSince = false;
        } else if (isMaterialOrTexture(n)) {
            materialSince = true;
        }
        out.push_back(n);
    }
    return out;
}

// The nodes before the first colour, then one run per colour in the order the colours first occur:
// the colour node and every stretch that follows a node of that colour.
Nodes regroupByColour(const Nodes& in)
{
    struct Run {
        gm_node colour;
        Nodes nodes;
    };
    Nodes out;
    std::vector<Run> runs;
    Nodes* into = &out;
    for (const gm_node& n : in) {
        if (!isColour(n)) {
            into->push_back(n);
            continue;
        }
        Run* run = nullptr;
        for (Run& r : runs) {
            if (sameColour(r.colour, n)) {
                run = &r;
                break;
            }
        }
        if (!run) {
            runs.push_back({n, {}});
            run = &runs.back();
        }
        into = &run->nodes;
    }
    for (const Run& r : runs) {
        out.push_back(r.colour);
        out.insert(out.end(), r.nodes.begin(), r.nodes.end());
    }
    return out;
}

Nodes orderGroup(const Nodes& group)
{
    bool colour = false, material = false;
    for (const gm_node& n : group) {
        colour = colour || isColour(n);
        material = material || isMaterialOrTexture(n);
    }
    if (!colour) {
        return group;
    }
    return material ? dropRepeatedColours(group) : regroupByColour(group);
}

Nodes reorder(const gm_model* m)
{
    const Nodes all(m->nodes, m->nodes + m->count);
    for (const gm_node& n : all) {
        if (n.type == GMNODE_SKIN_HEADER || n.type == GMNODE_PATHSKIN_HEADER) {
            return dropRepeatedColours(all);
        }
    }
    // Group 0 holds what no filter covers; every other group opens with the first filter node of its
    // value and gathers the stretches behind all filter nodes of that value.
    std::vector<std::pair<uint16_t, Nodes>> groups(1);
    size_t current = 0;
    for (const gm_node& n : all) {
        if (n.type != GMNODE_FILTER) {
            groups[current].second.push_back(n);
            continue;
        }
        if (n.pen == 0) {
            current = 0;
            continue;
        }
        current = 0;
        for (size_t g = 1; g < groups.size(); ++g) {
            if (groups[g].first == n.pen) {
                current = g;
            }
        }
        if (current == 0) {
            groups.push_back({n.pen, Nodes{n}});
            current = groups.size() - 1;
        }
    }
    Nodes out;
    out.reserve(all.size());
    for (const auto& group : groups) {
        const Nodes ordered = orderGroup(group.second);
        out.insert(out.end(), ordered.begin(), ordered.end());
    }
    return out;
}

} // namespace

void gm_model_change_linetype(gm_model* m, short fromPen, short toPen)
{
    auto matches = [&](long pen) { return pen == fromPen || (fromPen == 0 && pen < 95); };
    for (int i = 0; i < m->count; ++i) {
        gm_node& n = m->nodes[i];
        if (n.type == GMNODE_SKIN_HEADER) {
            const double y = n.y;
            if (std::fabs(y) < 1e9 && matches(static_cast<long>(std::floor(y + 0.1)))) {
                n.y = toPen;
            }
        } else if (holdsPen(n.type) && matches(n.pen)) {
            n.pen = static_cast<uint16_t>(toPen);
        }
    }
}

int gmk::reorderModel(gm_model* m)
{
    if (m->count == 0) {
        return 0;
    }
    return guardMemory([&] { return replaceNodes(m, reorder(m)); });
}

void gm_model_optimize_order(gm_model* m)
{
    gmk::reorderModel(m);
}
