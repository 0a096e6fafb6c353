// Contours written as polyfaces into node models, and the convex pieces of a polygon as fans.
#include "geometry/polygon/gm_area.h"

#include "geometry/kernel/gm_model.h"
#include "geometry/polygon/gm_area_internal.h"

namespace gm_area_pfaces_detail {

// The line type of the edges that neither belong to the polygon nor divide it once.
constexpr short kUnseenEdgePen = 99;

} // namespace gm_area_pfaces_detail

bool gm_area_contours_to_pfaces(const gm_area_contour_list* l, gm_model* m, int idCount, short pen1, short pen2,
                                bool fanSplit, double z)
{
    constexpr short kUnseen = gm_area_pfaces_detail::kUnseenEdgePen;
    for (int ci = 0; ci < l->count; ++ci) {
        const gm_area_contour* c = l->items[ci];
        const int n = c->count;
        if (n < 3) {
            continue;
        }
        auto edgePen = [&](int k) -> short {
            const uint32_t id = c->vertices[k].id, next = c->vertices[(k + 1) % n].id;
            if (next == id + 1 || (id == static_cast<uint32_t>(idCount - 1) && next == 0)) {
                return pen1;
            }
            return next > id ? pen2 : kUnseen;
        };
        auto put = [&](int k, uint16_t type, short pen) {
            const gm_point p{c->vertices[k].x, c->vertices[k].y, z};
            return gm_model_append_node3(m, type, static_cast<uint16_t>(pen), &p) == 0;
        };
        int corners = 0; // corners of the face being written
        for (int k = 0; k < n; ++k) {
            bool ok;
            if (k == n - 1) {
                ok = put(k, GMNODE_PFACE_ENDPOINT, edgePen(k));
            } else if (corners == 0) {
                ok = put(k, GMNODE_PFACE_STARTPOINT, edgePen(k));
                corners = 1;
            } else if (fanSplit && corners == 3) {
                // The fourth corner closes the face; the diagonal back to vertex 0 is not drawn.
                ok = put(k, GMNODE_PFACE_ENDPOINT, kUnseen) && put(0, GMNODE_PFACE_STARTPOINT, kUnseen) &&
                     put(k, GMNODE_PFACE_MIDPOINT, edgePen(k));
                corners = 2;
            } else {
                ok = put(k, GMNODE_PFACE_MIDPOINT, edgePen(k));
                ++corners;
            }
            if (!ok) {
                return false;
            }
        }
    }
    return true;
}

int gm_area_convex_pfaces_xy(gm_model* m, const double (*p)[3], int n, short pen1, short pen2, bool fanSplit,
                             double z)
{
    return gm_area_detail::guarded([&] {
        uint32_t ids = 0;
        gm_area_detail::Contour c;
        gm_area_detail::ContourList pieces;
        if (gm_area_detail::contourFromCoords(c.get(), p, n, &ids, true) != GM_AREA_DONE ||
            !gm_area_split_convex(pieces.get(), c.get())) {
            return GM_AREA_FAILED;
        }
        return gm_area_contours_to_pfaces(pieces.get(), m, c->count, pen1, pen2, fanSplit, z) ? GM_AREA_DONE
                                                                                              : GM_AREA_FAILED;
    });
}
