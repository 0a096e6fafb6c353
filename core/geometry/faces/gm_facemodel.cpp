// Normals of the polyfaces of a face model, and the distinct points of a model.
#include "geometry/faces/gm_facemodel.h"
#include "geometry/faces/gm_facemodel_impl.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"

using namespace gmv;

namespace {

bool farther(const gm_point& a, const gm_point& b)
{
    return dist2(a, b) > gm_module_state_ptr()->pointTolSq;
}

gm_point unitOf(gm_point v)
{
    gm_vector_normalize(&v);
    return v;
}

// The normal of the polyface whose start node is n[i]: d1 from the first corner that is not the
// start to the start, d2 from that corner to a later one; the first d2 not parallel to d1 gives
// d2 x d1. (0, 0, 1) for a face without two such edges.
gm_point faceNormal(const gm_node* n, int count, int i)
{
    const gm_point up{0, 0, 1};
    const gm_point p0 = gm_node_point(n[i]);
    int j = i + 1;
    while (j < count && n[j].type == GMNODE_PFACE_MIDPOINT && !farther(p0, gm_node_point(n[j]))) {
        ++j;
    }
    if (j >= count || n[j].type != GMNODE_PFACE_MIDPOINT) {
        return up;
    }
    const gm_point p1 = gm_node_point(n[j]);
    const gm_point d1 = unitOf(sub(p0, p1));
    const double angleTol = gm_module_state_ptr()->angleTol;
    for (int k = j + 1; k < count; ++k) {
        const uint16_t t = n[k].type;
        if (t != GMNODE_PFACE_MIDPOINT && t != GMNODE_PFACE_ENDPOINT) {
            break;
        }
        const gm_point pk = gm_node_point(n[k]);
        if (farther(pk, p1)) {
            const gm_point d2 = unitOf(sub(pk, p1));
            if (!gm_vector_are_parallel(&d1, &d2, angleTol)) {
                return unitOf(cross(d2, d1));
            }
        }
        if (t == GMNODE_PFACE_ENDPOINT) {
            break;
        }
    }
    return up;
}

gm_node normalNode(const gm_point& v)
{
    gm_node node;
    gm_node_init(&node, GMNODE_PFACE_NORMAL, 0, v.x, v.y, v.z);
    return node;
}

bool isFacePoint(uint16_t t)
{
    return (t >= 1001 && t <= 1003) || (t >= 2001 && t <= 2003) || (t >= 3001 && t <= 3003) || t == 3013;
}

// The points collected so far in a grid of cells one tolerance wide, so that the points within the
// tolerance of a new one lie in its cell or a neighbouring one.
class PointGrid {
public:
    explicit PointGrid(double cell) : m_cell(cell) {}

    // true when no collected point lies closer than the tolerance; then p is collected.
    bool addIfNew(const gm_point& p, double tolSq)
    {
        long long key[3];
        if (!cellOf(p, key)) {
            return true; // a point that is not a number is never near another
        }
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                for (long long dz = -1; dz <= 1; ++dz) {
                    auto it = m_cells.find(hash(key[0] + dx, key[1] + dy, key[2] + dz));
                    if (it == m_cells.end()) {
                        continue;
                    }
                    for (const gm_point& q : it->second) {
                        if (dist2(p, q) < tolSq) {
                            return false;
                        }
                    }
                }
            }
        }
        m_cells[hash(key[0], key[1], key[2])].push_back(p);
        return true;
    }

private:
    bool cellOf(const gm_point& p, long long key[3]) const
    {
        const double c[3] = {p.x / m_cell, p.y / m_cell, p.z / m_cell};
        for (int k = 0; k < 3; ++k) {
            if (!(std::fabs(c[k]) < 1e15)) {
                return false;
            }
            key[k] = static_cast<long long>(std::floor(c[k]));
        }
        return true;
    }
    // Distinct cells may share a hash; the distance test above keeps that harmless.
    static unsigned long long hash(long long x, long long y, long long z)
    {
        return static_cast<unsigned long long>(x) * 73856093ULL ^ static_cast<unsigned long long>(y) * 19349663ULL ^
               static_cast<unsigned long long>(z) * 83492791ULL;
    }

    double m_cell;
    std::unordered_map<unsigned long long, std::vector<gm_point>> m_cells;
};

} // namespace

int gm_facemodel_count_missing_normals(const gm_model* m)
{
    int starts = 0, normals = 0;
    for (int i = 0; i < m->count; ++i) {
        starts += m->nodes[i].type == GMNODE_PFACE_STARTPOINT;
        normals += m->nodes[i].type == GMNODE_PFACE_NORMAL;
    }
    return starts > normals ? starts - normals : 0;
}

// The walk stops when fewer than three nodes remain, and after a face it goes on behind the face's
// first three nodes.
void gmface::appendWithNormals(const gm_node* n, int count, std::vector<gm_node>& out)
{
    int i = 0;
    while (count - i >= 3) {
        if (n[i].type != GMNODE_PFACE_STARTPOINT) {
            out.push_back(n[i++]);
            continue;
        }
        const gm_node normal = normalNode(faceNormal(n, count, i));
        if (!out.empty() && out.back().type == GMNODE_PFACE_NORMAL) {
            out.back() = normal;
        } else {
            out.push_back(normal);
        }
        out.insert(out.end(), n + i, n + i + 3);
        i += 3;
    }
    out.insert(out.end(), n + i, n + count);
}

int gm_facemodel_add_normals(gm_model* m)
{
    return gmk::guardMemory([&] {
        std::vector<gm_node> out;
        out.reserve(static_cast<size_t>(m->count) + gm_facemodel_count_missing_normals(m));
        gmface::appendWithNormals(m->nodes, m->count, out);
        return gmk::replaceNodes(m, out);
    });
}

int gm_model_get_face_points(const gm_model* source, gm_model* points)
{
    gm_model_release(points);
    const int rc = gmk::guardMemory([&] {
        int r = gm_model_prealloc(points, source->count);
        if (r != 0) {
            return r;
        }
        const gm_module_state* s = gm_module_state_ptr();
        PointGrid grid(s->pointTol > 0 ? s->pointTol : 1e-5);
        for (int i = 0; i < source->count; ++i) {
            const gm_node& n = source->nodes[i];
            const gm_point p = gm_node_point(n);
            if (isFacePoint(n.type) && grid.addIfNew(p, s->pointTolSq)) {
                gm_model_append_node3(points, 0, 0, &p);
            }
        }
        return 0;
    });
    if (rc != 0) {
        gm_model_release(points);
        return rc;
    }
    return points->count > 0 ? 0 : -1;
}
