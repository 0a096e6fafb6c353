// The triangles of a body: a node model turned into its surface model, each surface and mesh cut
// into triangles turned consistently outwards, their enclosed volume, and a binary STL file of them
// for the host's mesh checker.
#pragma once

#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_model.h"

namespace qmdtest {

struct Triangle {
    gm_point a, b, c;
};

// The volume the triangles enclose (positive when they face outwards), by the divergence theorem.
inline double enclosedVolume(const std::vector<Triangle>& triangles)
{
    double v = 0;
    for (const Triangle& t : triangles)
        v += t.a.x * (t.b.y * t.c.z - t.b.z * t.c.y) - t.a.y * (t.b.x * t.c.z - t.b.z * t.c.x) +
             t.a.z * (t.b.x * t.c.y - t.b.y * t.c.x);
    return v / 6;
}

namespace stl_detail {

inline gm_point pointOf(const gm_node& n)
{
    return {n.x, n.y, n.z};
}

inline gm_point triangleNormal(const Triangle& t)
{
    const double ux = t.b.x - t.a.x, uy = t.b.y - t.a.y, uz = t.b.z - t.a.z;
    const double vx = t.c.x - t.a.x, vy = t.c.y - t.a.y, vz = t.c.z - t.a.z;
    return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

// Appends the triangle unless it has no area.
inline void addTriangle(std::vector<Triangle>& out, const gm_point& a, const gm_point& b, const gm_point& c)
{
    const gm_point n = triangleNormal({a, b, c});
    const double span = std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) + std::fabs(b.x - c.x) +
                        std::fabs(b.y - c.y) + std::fabs(b.z - c.z);
    if (std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) > 1e-12 * span * span)
        out.push_back({a, b, c});
}

inline void addQuad(std::vector<Triangle>& out, const gm_point& a, const gm_point& b, const gm_point& c,
                    const gm_point& d)
{
    addTriangle(out, a, b, c);
    addTriangle(out, a, c, d);
}

// Surface kinds 1 to 4: a grid of rows x cols points (kinds 1 and 2 with a normal before every
// point, whose first pen may collapse the first or last row to its first point), closed across
// the columns for the even kinds.
inline void addGrid(std::vector<Triangle>& out, const gm_node* nodes, int kind, int rows, int cols)
{
    const bool paired = kind <= 2, closed = kind % 2 == 0;
    const uint16_t caps = paired && rows > 2 ? nodes[1].pen : 0;
    auto point = [&](int r, int c) {
        if ((r == 0 && (caps & 1)) || (r == rows - 1 && (caps & 2)))
            c = 0;
        return pointOf(paired ? nodes[2 + 2 * (r * cols + c)] : nodes[2 + r * cols + c]);
    };
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c < (closed ? cols : cols - 1); ++c)
            addQuad(out, point(r, c), point(r + 1, c), point(r + 1, (c + 1) % cols), point(r, (c + 1) % cols));
}

// Vertex numbers with points closer than tol merged (each point looks into the neighbouring cells
// of a grid of that size).
class VertexIndex {
public:
    explicit VertexIndex(double tol) : tol_(tol) {}
    int of(const gm_point& p)
    {
        const long long cx = cell(p.x), cy = cell(p.y), cz = cell(p.z);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    auto found = cells_.find(key(cx + dx, cy + dy, cz + dz));
                    if (found == cells_.end())
                        continue;
                    for (int v : found->second)
                        if (std::fabs(points_[v].x - p.x) <= tol_ && std::fabs(points_[v].y - p.y) <= tol_ &&
                            std::fabs(points_[v].z - p.z) <= tol_)
                            return v;
                }
        points_.push_back(p);
        cells_[key(cx, cy, cz)].push_back(static_cast<int>(points_.size()) - 1);
        return static_cast<int>(points_.size()) - 1;
    }

    const gm_point& point(int v) const { return points_[static_cast<size_t>(v)]; }
    const std::vector<gm_point>& points() const { return points_; }

private:
    long long cell(double v) const { return static_cast<long long>(std::floor(v / tol_)); }
    static std::string key(long long x, long long y, long long z)
    {
        return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z);
    }
    double tol_;
    std::vector<gm_point> points_;
    std::map<std::string, std::vector<int>> cells_;
};

// Every corner moved onto the first point within tol of it.
inline void weldPoints(std::vector<Triangle>& triangles, double tol)
{
    VertexIndex index(tol);
    for (Triangle& t : triangles)
        for (gm_point* p : {&t.a, &t.b, &t.c})
            *p = index.point(index.of(*p));
}

// A triangle whose edge passes through corners of others (a face that meets its neighbours only
// geometrically) is split at them, so that every edge is shared corner to corner.
inline void splitAtPassingCorners(std::vector<Triangle>& triangles, double tol)
{
    std::vector<gm_point> corners;
    {
        VertexIndex index(tol);
        for (const Triangle& t : triangles)
            for (const gm_point& p : {t.a, t.b, t.c})
                index.of(p);
        corners = index.points();
    }
    // The first corner strictly inside the edge from a to b, if any.
    auto inside = [&](const gm_point& a, const gm_point& b, gm_point* hit) {
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z, len2 = dx * dx + dy * dy + dz * dz;
        for (const gm_point& p : corners) {
            const double s = ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / len2;
            if (s <= 0 || s >= 1)
                continue;
            const double ex = a.x + s * dx - p.x, ey = a.y + s * dy - p.y, ez = a.z + s * dz - p.z;
            const double along = std::sqrt(len2) * std::min(s, 1 - s);
            if (along > tol && ex * ex + ey * ey + ez * ez <= tol * tol) {
                *hit = p;
                return true;
            }
        }
        return false;
    };
    std::vector<Triangle> done, todo = triangles;
    while (!todo.empty()) {
        const Triangle t = todo.back();
        todo.pop_back();
        const gm_point c[3] = {t.a, t.b, t.c};
        gm_point hit;
        int k = 0;
        while (k < 3 && !inside(c[k], c[(k + 1) % 3], &hit))
            ++k;
        if (k == 3) {
            done.push_back(t);
            continue;
        }
        todo.push_back({c[k], hit, c[(k + 2) % 3]});
        todo.push_back({hit, c[(k + 1) % 3], c[(k + 2) % 3]});
    }
    triangles = done;
}

// Turns triangles so that neighbours (sharing an edge corner to corner) run that edge in opposite
// senses, then turns each connected part outwards (positive volume).
inline void orient(std::vector<Triangle>& triangles, double tol)
{
    VertexIndex index(tol);
    std::vector<std::array<int, 3>> v;
    for (const Triangle& t : triangles)
        v.push_back({index.of(t.a), index.of(t.b), index.of(t.c)});
    std::map<std::pair<int, int>, std::vector<int>> edges;
    for (size_t i = 0; i < v.size(); ++i)
        for (int k = 0; k < 3; ++k)
            edges[std::minmax(v[i][k], v[i][(k + 1) % 3])].push_back(static_cast<int>(i));
    // Whether triangle i (as it now stands) runs from a to b.
    auto runs = [&](int i, int a, int b) {
        for (int k = 0; k < 3; ++k)
            if (v[i][k] == a && v[i][(k + 1) % 3] == b)
                return true;
        return false;
    };
    std::vector<bool> seen(v.size(), false);
    for (size_t seed = 0; seed < v.size(); ++seed) {
        if (seen[seed])
            continue;
        std::vector<int> todo = {static_cast<int>(seed)}, members;
        seen[seed] = true;
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            members.push_back(i);
            for (int k = 0; k < 3; ++k) {
                const int a = v[i][k], b = v[i][(k + 1) % 3];
                for (int j : edges[std::minmax(a, b)]) {
                    if (seen[j])
                        continue;
                    if (runs(j, a, b)) {
                        std::swap(v[j][1], v[j][2]);
                        std::swap(triangles[j].b, triangles[j].c);
                    }
                    seen[j] = true;
                    todo.push_back(j);
                }
            }
        }
        std::vector<Triangle> part;
        for (int i : members)
            part.push_back(triangles[i]);
        if (enclosedVolume(part) < 0)
            for (int i : members)
                std::swap(triangles[i].b, triangles[i].c);
    }
}

} // namespace stl_detail

// The triangles of a surface model's surfaces and meshes, as they come; an empty list when a run
// is cut off.
inline std::vector<Triangle> surfaceTriangles(const gm_model* m)
{
    using namespace stl_detail;
    std::vector<Triangle> out;
    const gm_node* nodes = m->nodes;
    const int count = m->count;
    for (int i = 0; i < count;) {
        const gm_node& h = nodes[i];
        if (h.type == GMNODE_SURFACE_HEADER) {
            const int kind = h.pen, a = static_cast<int>(std::floor(h.x + 0.1)), b = static_cast<int>(std::floor(h.y + 0.1));
            const int used = kind <= 2 ? 2 * a * b + 1 : kind <= 4 ? a * b + 2 : b + 3;
            if (kind < 1 || kind > 6 || a < 1 || b < 1 || used > count - i)
                return {};
            if (kind <= 4) {
                addGrid(out, nodes + i, kind, a, b);
            } else {
                for (int k = 0; k < (kind == 6 ? b : b - 1); ++k)
                    addTriangle(out, pointOf(nodes[i + 2]), pointOf(nodes[i + 3 + k]), pointOf(nodes[i + 3 + (k + 1) % b]));
            }
            i += used;
        } else if (h.type == GMNODE_MESH_STARTPOINT && i + 3 < count) {
            const int rows = static_cast<int16_t>(nodes[i + 1].pen), cols = static_cast<int16_t>(nodes[i + 2].pen);
            if (rows < 1 || cols < 1 || rows * cols > count - i)
                return {};
            auto at = [&](int r, int c) { return pointOf(nodes[i + r * cols + c]); };
            for (int r = 0; r + 1 < rows; ++r)
                for (int c = 0; c + 1 < cols; ++c)
                    addQuad(out, at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
            i += rows * cols;
        } else {
            ++i;
        }
    }
    return out;
}

// The triangles of the surface model of a node model (segments per circle by the generator flags),
// with points within tol of each other made one, split where an edge passes another's corner, and
// turned consistently and outwards.
inline std::vector<Triangle> bodyTriangles(const gm_model* source, int flags, double tol)
{
    gm_model surfaces;
    gm_model_init(&surfaces);
    std::vector<Triangle> out;
    if (gm_model_create_surfacemodel(source, &surfaces, flags) == 0)
        out = surfaceTriangles(&surfaces);
    gm_model_release(&surfaces);
    stl_detail::weldPoints(out, tol);
    stl_detail::splitAtPassingCorners(out, tol);
    stl_detail::orient(out, tol);
    return out;
}

// A binary STL file of the triangles.
inline bool writeStl(const std::wstring& path, const std::vector<Triangle>& triangles)
{
    std::vector<char> bytes(84, 0);
    const uint32_t n = static_cast<uint32_t>(triangles.size());
    std::memcpy(&bytes[80], &n, 4);
    for (const Triangle& t : triangles) {
        const gm_point nv = stl_detail::triangleNormal(t);
        const double len = std::sqrt(nv.x * nv.x + nv.y * nv.y + nv.z * nv.z);
        const float f[12] = {static_cast<float>(nv.x / len), static_cast<float>(nv.y / len), static_cast<float>(nv.z / len),
                             static_cast<float>(t.a.x), static_cast<float>(t.a.y), static_cast<float>(t.a.z),
                             static_cast<float>(t.b.x), static_cast<float>(t.b.y), static_cast<float>(t.b.z),
                             static_cast<float>(t.c.x), static_cast<float>(t.c.y), static_cast<float>(t.c.z)};
        const size_t at = bytes.size();
        bytes.resize(at + 50, 0);
        std::memcpy(&bytes[at], f, sizeof f);
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(file);
    return ok && put == bytes.size();
}

} // namespace qmdtest
