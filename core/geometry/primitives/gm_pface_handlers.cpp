// The polyface's handlers: its face, mesh, surface and edge-picture forms, its hiding faces and its
// node counts.
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_face_common.h"
#include "geometry/primitives/gm_plane_faces.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;
using gmface::kInvisible;

namespace {

// Converts a polyface, stored as a run of corner nodes, into its other forms and counts the nodes
// they take. Each handler and count starts with takeFace, which lets gm_pface_scan find the run
// and move the index past it, then works on the source's nodes in place. Faces of more than four
// corners are split from corner 0; the face form, its node count and the hiding faces share
// forEachFanPiece, so the count matches what is emitted. Normals come from cornerNormal,
// right-handed for surfaces and the opposite way for edge pictures.
constexpr double kCosParallel = 0.9999984769132877;  // cos 0.1 degree
constexpr double kPfaceCosEdgeOn = 0.0017453283658998159; // cos 89.9 degrees

gm_point dirOf(const gm_eyeinfo* eye)
{
    return {eye->direction[0], eye->direction[1], eye->direction[2]};
}

// The corners of a polyface run, the index moved past it.
struct Face {
    // Points into the source model's node array, so it holds only as long as that array is neither
    // moved nor freed.
    const gm_node* c = nullptr;
    int n = 0;
    bool visible = false;

    gm_point at(int k) const { return gm_node_point(c[k]); }
};

Face takeFace(const gm_model* m, int* index)
{
    Face f;
    // Kept because the scan moves *index. A start at or past the model's end leaves n at 0, which
    // the form handlers refuse as fewer than three corners.
    const int first = *index;
    int last = 0, count = 0, visible = 0;
    gm_pface_scan(m, index, &last, &count, &visible);
    if (first >= 0 && first < m->count) {
        f.c = m->nodes + first;
        f.n = count;
        f.visible = visible != 0;
    }
    return f;
}

// The pieces of the fan split of n corners from c0: quadrilaterals c0 ck ck+1 ck+2 from k = 1 on,
// each starting at the last corner of the one before, a triangle when only two corners remain.
template <typename Piece>
void forEachFanPiece(int n, Piece piece)
{
    // Seven corners give (0,1,2,3), (0,3,4,5) and the triangle (0,5,6); six give two
    // quadrilaterals and no triangle. Fewer than three corners give no piece.
    for (int k = 1; k < n - 1;) {
        if (k + 2 <= n - 1) {
            piece(k, 4);
            k += 2;
        } else {
            piece(k, 3);
            k += 1;
        }
    }
}

// The normal from the corners at corner 1: the first corner k whose direction is not parallel to
// that of c0; right-handed (d2 x d1) when rightHand, else d1 x d2.
int cornerNormal(const gm_node* c, int n, bool rightHand, gm_point* normal)
{
    if (n < 3) {
        return -1;
    }
    const gm_point c1 = gm_node_point(c[1]);
    gm_point d1, d2;
    const gm_point c0 = gm_node_point(c[0]);
    gm_unitvector_build(&c1, &c0, &d1);
    for (int k = 2; k < n; ++k) {
        const gm_point ck = gm_node_point(c[k]);
        gm_unitvector_build(&c1, &ck, &d2);
        // The absolute value also skips corners that carry straight on. With c0 (0,0), c1 (1,0),
        // c2 (2,0) and c3 (2,1), c2 gives a dot product of -1 and is passed over; c3 gives about
        // -0.71 and is used. Right-handed, that normal is +z.
        if (std::fabs(dot(d1, d2)) < kCosParallel) {
            gm_point v = rightHand ? cross(d2, d1) : cross(d1, d2);
            gm_vector_normalize(&v);
            *normal = v;
            return 0;
        }
    }
    // All corners lie on one line through corner 1; normal is left unwritten.
    return -1;
}

} // namespace

void gm_pface_scan(const gm_model* m, int* index, int* last, int* count, int* visible)
{
    const int first = *index;
    int k = first;
    int anyVisible = 0;
    for (; k < m->count; ++k) {
        // The pen is looked at before the test for the end node, so the last corner's edge counts
        // towards visibility too. Node types between the start and the end node are not checked.
        anyVisible |= m->nodes[k].pen != kInvisible;
        if (m->nodes[k].type == GMNODE_PFACE_ENDPOINT) {
            break;
        }
    }
    if (k >= m->count) {
        // No end node was found, so the run stops at the model's last node. With 5 nodes and a
        // start of 7, k becomes 4, the count 0 and the index 8: the index moves on even when there
        // is no run.
        k = m->count - 1;
    }
    *last = k;
    *count = k >= first ? k - first + 1 : 0;
    *visible = anyVisible;
    *index = k >= first ? k + 1 : first + 1;
}

int gm_pface_normal(const gm_node* corners, int n, gm_point* normal)
{
    // Corners running counterclockwise as seen from +z give -z here, the reverse of the normal the
    // surface form uses.
    return cornerNormal(corners, n, false, normal);
}

int gm_pface_hidefaces(const gm_node* corners, int n, const gm_eyeinfo* eye, gm_model* shadow, int mode)
{
    gm_point normal;
    if (gm_pface_normal(corners, n, &normal) != 0) {
        return -1;
    }
    // After this turn the direction in which the corners run no longer affects the records.
    if (dot(dirOf(eye), normal) > 0) {
        normal = scale(normal, -1);
    }
    const gm_point head = gm_node_point(corners[0]);
    gmprim::Appends out;
    // Each record is a header followed by its points. All pieces lie in one plane, so they share
    // the same head point and normal.
    auto record = [&](std::initializer_list<int> ks) {
        out(gm_hideface_header(shadow, &head, &normal, 0));
        for (int k : ks) {
            const gm_point p = gm_node_point(corners[k]);
            out(gm_hideface_point(shadow, &p));
        }
    };
    if (n == 3) {
        record({0, 1, 2});
    } else if (n == 4 && mode == 0) {
        record({0, 1, 2, 3});
    } else if (mode == 0) {
        forEachFanPiece(n, [&](int k, int size) {
            size == 4 ? record({0, k, k + 1, k + 2}) : record({0, k, k + 1});
        });
    } else {
        // Any mode other than 0 gives triangles only: five corners become (0,1,2), (0,2,3) and
        // (0,3,4), where mode 0 gives (0,1,2,3) and (0,3,4).
        for (int k = 1; k + 1 < n; ++k) {
            record({0, k, k + 1});
        }
    }
    return out.result();
}

int gm_pface_edgeon_edges(const gm_node* corners, int n, const gm_point* normal, const gm_eyeinfo* eye,
                          gm_model* edges)
{
    (void)normal;
    if (!edges || n < 1) {
        return 0;
    }
    gm_point m{0, 0, 0};
    for (int k = 0; k < n; ++k) {
        m = add(m, gm_node_point(corners[k]));
    }
    m = scale(m, 1.0 / n);
    const double tol = gm_equpoint_tolerance();
    const gm_point dir = dirOf(eye);
    gmprim::Appends out;
    for (int k = 0; k < n; ++k) {
        if (corners[k].pen == kInvisible) {
            continue;
        }
        // The pen of corner k belongs to the edge from k to k + 1; the modulo closes the last edge
        // back to corner 0.
        const gm_point p = gm_node_point(corners[k]), q = gm_node_point(corners[(k + 1) % n]);
        gm_point u;
        if (gm_unitvector_build(&p, &q, &u) < tol) {
            continue;
        }
        // The foot is the point on the edge's line nearest the centroid, so toFoot tells on which
        // side of the centroid the edge lies.
        const gm_point foot = addScaled(p, u, dot(sub(m, p), u));
        gm_point toFoot;
        const double d = gm_unitvector_build(&m, &foot, &toFoot);
        // For a unit square in the xy plane seen along +y, the edge at y = 1 is dropped, the one
        // at y = 0 is kept, and the two side edges, with a dot product of 0, are kept as well. An
        // edge whose line runs through the centroid has no side and is kept.
        if (d > tol && dot(dir, toFoot) > 0) {
            continue;
        }
        out(gm_edgepic_line(edges, corners[k].pen, &p, &q));
    }
    return out.result();
}

int gm_pface_to_facemodel(const gm_model* source, int* index, gm_model* target)
{
    const Face f = takeFace(source, index);
    if (f.n < 3) {
        return -1;
    }
    if (f.n <= 4) {
        // Up to four corners the nodes are copied as they are. The room is reserved first, so the
        // single appends need no check.
        const int rc = gmk::reserveRun(target, f.n);
        for (int k = 0; k < f.n && rc == 0; ++k) {
            gm_model_append_node(target, &f.c[k]);
        }
        return rc;
    }
    gmprim::Appends out;
    forEachFanPiece(f.n, [&](int k, int size) {
        const gm_point c0 = f.at(0);
        // The cuts between pieces must stay invisible. The edge c0 c1 is real only in the first
        // piece, and the edge back to c0 only in the last. Six corners give the pens c0, c1, c2,
        // 99 and then 99, c3, c4, c5.
        const uint16_t pen0 = k == 1 ? f.c[0].pen : kInvisible;
        const int lastCorner = k + size - 2;
        const uint16_t closing = lastCorner == f.n - 1 ? f.c[lastCorner].pen : kInvisible;
        const gm_point a = f.at(k), b = f.at(k + 1);
        if (size == 4) {
            const gm_point d = f.at(k + 2);
            out(gm_pface_4(target, &c0, pen0, &a, f.c[k].pen, &b, f.c[k + 1].pen, &d, closing));
        } else {
            out(gm_pface_3(target, &c0, pen0, &a, f.c[k].pen, &b, closing));
        }
    });
    return out.result();
}

int gm_pface_to_meshmodel(const gm_model* source, int* index, gm_model* target)
{
    const Face f = takeFace(source, index);
    if (f.n < 3) {
        return -1;
    }
    // A mesh is written with a single pen, that of the first visible edge; hidden edges are
    // expressed through the flags instead.
    uint16_t pen = kInvisible;
    for (int k = 0; k < f.n; ++k) {
        if (f.c[k].pen != kInvisible) {
            pen = f.c[k].pen;
            break;
        }
    }
    auto hidden = [&](int k) { return f.c[k].pen == kInvisible; };
    if (f.n <= 4) {
        const bool triangle = f.n == 3;
        uint16_t flags = 0;
        flags |= hidden(0) ? 0x01 : 0;
        flags |= hidden(1) ? 0x20 : 0;
        flags |= hidden(2) ? 0x04 : 0;
        flags |= triangle || hidden(3) ? 0x08 : 0;
        // The grid is stored row by row, so its second row runs from c3 to c2, against the corner
        // order. A triangle puts c0 in the place of c3, which leaves a fourth edge without length;
        // flag 0x08 is therefore set for it in every case.
        return gmface::writeMesh(target, {f.at(0), f.at(1), triangle ? f.at(0) : f.at(3), f.at(2)}, 2, 2, pen, flags);
    }
    uint16_t flags = 63;
    if (f.visible) {
        flags = 26;
        flags |= hidden(0) ? 0x01 : 0;
        flags |= hidden(f.n - 1) ? 0x04 : 0;
        // One flag stands for the whole outline from c1 to the last corner, so it is set only when
        // all of those edges are hidden. A single visible edge among them keeps it clear.
        bool outlineHidden = true;
        for (int k = 1; k <= f.n - 2; ++k) {
            outlineHidden = outlineHidden && hidden(k);
        }
        flags |= outlineHidden ? 0x20 : 0;
    }
    std::vector<gm_point> rows;
    rows.reserve(2 * static_cast<size_t>(f.n - 1));
    for (int k = 1; k < f.n; ++k) {
        rows.push_back(f.at(0));
        rows.push_back(f.at(k));
    }
    // The rows are (c0, ck), so the grid is written c0 c1 c0 c2 ...; as stored its second node is c1.
    return gmface::writeMesh(target, rows, f.n - 1, 2, pen, flags);
}

int gm_pface_to_surfacemodel(const gm_model* source, int* index, gm_model* target)
{
    const Face f = takeFace(source, index);
    gm_point normal;
    // The corner count is tested first, so the corner reads that follow have nodes behind them.
    if (f.n < 3 || cornerNormal(f.c, f.n, true, &normal) != 0) {
        return -1;
    }
    const gm_point c0 = f.at(0), c1 = f.at(1), c2 = f.at(2);
    if (f.n == 3) {
        return gm_emit_surface_triangle(target, &normal, &c0, &c1, &c2);
    }
    if (f.n == 4) {
        const gm_point c3 = f.at(3);
        return gm_emit_surface_quad(target, &normal, &c0, &c1, &c2, &c3);
    }
    // Corner 0 is passed as the hub of the fan, so the rim holds the other n - 1 corners.
    std::vector<gm_point> rim;
    for (int k = 1; k < f.n; ++k) {
        rim.push_back(f.at(k));
    }
    return gm_emit_surface_poly(target, GM_SURFACE_FAN, &normal, &c0, rim.data(), static_cast<int>(rim.size()));
}

int gm_pface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow)
{
    const Face f = takeFace(source, index);
    if (f.n < 3) {
        return -1;
    }
    // Nothing could be drawn or recorded, so this succeeds before a normal is asked for, even for
    // corners that have none.
    if (!f.visible && !shadow) {
        return 0;
    }
    gm_point normal;
    if (gm_pface_normal(f.c, f.n, &normal) != 0) {
        return -1;
    }
    // Within 0.1 degree of edge-on the face covers no area worth hiding behind: only its edges are
    // drawn and shadow gets nothing.
    if (std::fabs(dot(dirOf(eye), normal)) < kPfaceCosEdgeOn) {
        return gm_pface_edgeon_edges(f.c, f.n, &normal, eye, edges);
    }
    gmprim::Appends out;
    if (edges && f.visible) {
        int first = 0;
        // f.visible guarantees a corner with a visible pen, which ends this loop inside the run.
        while (f.c[first].pen == kInvisible) {
            ++first;
        }
        int last = f.n - 1;
        while (last > first && f.c[last].pen == kInvisible) {
            --last;
        }
        // Invisible edges at both ends are trimmed, those in between stay in the polyline with
        // their pen. With pens 99, 1, 99, 2, 99 it runs c1, c2, c3 and ends at c4, four nodes.
        // When the last corner's edge is visible it ends at c0.
        int rc = gmk::reserveRun(edges, last - first + 2);
        for (int k = first; k <= last && rc == 0; ++k) {
            const gm_point p = f.at(k);
            rc = k == first ? gm_poly_startpoint(edges, &p, f.c[k].pen) : gm_poly_midpoint(edges, &p, f.c[k].pen);
        }
        if (rc == 0) {
            const gm_point end = f.at(last == f.n - 1 ? 0 : last + 1);
            rc = gm_poly_endpoint(edges, &end);
        }
        out(rc);
    }
    if (shadow) {
        out(gm_pface_hidefaces(f.c, f.n, eye, shadow, 0));
    }
    return out.result();
}

int gm_pface_count_face_nodes(const gm_model* source, int* index)
{
    const Face f = takeFace(source, index);
    if (f.n < 5) {
        return f.n;
    }
    int nodes = 0;
    // Seven corners give 4 + 4 + 3 = 11 nodes; corners on the cuts are counted once in each piece
    // that uses them.
    forEachFanPiece(f.n, [&](int, int size) { nodes += size; });
    return nodes;
}

int gm_pface_count_mesh_nodes(const gm_model* source, int* index)
{
    const Face f = takeFace(source, index);
    // The grid has n - 1 rows of two nodes, so five corners give 8; smaller faces use one grid of
    // 2 by 2.
    return f.n > 4 ? 2 * f.n - 2 : 4;
}

int gm_pface_count_surface_nodes(const gm_model* source, int* index)
{
    return takeFace(source, index).n + 2;
}

const gm_prim_entry gm_pface_row = {GMNODE_PFACE_STARTPOINT, "pface", 0,
    {gm_model_handler<gm_pface_to_facemodel>, gm_model_handler<gm_pface_to_meshmodel>,
     gm_edgepic_handler<gm_pface_to_edgepic>, gm_model_handler<gm_pface_to_surfacemodel>,
     gm_count_handler<gm_pface_count_face_nodes>, gm_count_handler<gm_pface_count_mesh_nodes>,
     gm_count_handler<gm_pface_count_surface_nodes>},
    nullptr};
