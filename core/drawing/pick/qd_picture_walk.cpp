// The walk over the counted parts of a display picture.
#include "drawing/pick/qd_picture_walk.h"

#include "drawing/pick/qd_pick.h"

#include <vector>

namespace {

// Pens are compared by number: 99 is left out in every view, 98 only when qd_pick_hidden_pen names
// it for the current view.
constexpr int kPenInvisible = 99;
constexpr int kPenHidden = 98;

bool counts(int pen, int hiddenPen)
{
    return pen != kPenInvisible && pen != hiddenPen;
}

// The last node of the run of types first .. last that starts at i (stops after an end node).
int runEnd(const gm_model& m, int i, uint16_t mid, uint16_t end)
{
    // Returns i itself when no middle or end node follows, so a lone start node gives no segment
    // and the walk still moves on. Start at 4, middles at 5 and 6, end at 7 gives 7; without an
    // end node the run stops before the first node of another type.
    int k = i;
    while (k + 1 < m.count && (m.nodes[k + 1].type == mid || m.nodes[k + 1].type == end)) {
        ++k;
        if (m.nodes[k].type == end)
            break;
    }
    return k;
}

} // namespace

bool qd_inside_polygon_xy(const gm_point* corners, int n, double x, double y)
{
    bool inside = false;
    // j trails i by one corner and starts at n - 1, so the closing edge is tested too.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const gm_point& a = corners[i];
        const gm_point& b = corners[j];
        // The first comparison skips horizontal edges, which keeps the divisor b.y - a.y from
        // being zero, and counts a shared corner once. For the square 0..4 and the point (1, 2)
        // only the edge at x = 4 lies to the right, so there is one toggle and the point is
        // inside.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

int qd_pick_hidden_pen(const qd_handle_type* h)
{
    if (h->hiddenLineMode == 2 || (h->hiddenLineMode == 0 && h->planView != 1))
        return kPenHidden;
    return -1;
}

void qd_picture_walk(const qd_handle_type* h, const qd_object& o, qd_picture_visitor& visitor)
{
    const gm_model& m = o.picture;
    const int hiddenPen = qd_pick_hidden_pen(h);
    bool selectedOnly = false;
    int i = 0;
    while (i < m.count) {
        const gm_node& node = m.nodes[i];
        // Must come before the skip below: the node with pen 0 that ends a selected-only stretch
        // would otherwise be skipped with it.
        if (node.type == GMNODE_BRENNO_SELECTED_ONLY) {
            selectedOnly = node.pen != 0;
            ++i;
            continue;
        }
        if (selectedOnly && !o.selected) {
            ++i;
            continue;
        }
        switch (node.type) {
        case GMNODE_PLINE_STARTPOINT: {
            const int last = runEnd(m, i, GMNODE_PLINE_MIDPOINT, GMNODE_PLINE_ENDPOINT);
            // The pen of node k decides the segment from k to k + 1, so the last node's own pen
            // plays no part.
            for (int k = i; k < last; ++k)
                if (counts(m.nodes[k].pen, hiddenPen) &&
                    visitor.segment(gm_node_point(m.nodes[k]), gm_node_point(m.nodes[k + 1])))
                    return;
            i = last + 1;
            break;
        }
        case GMNODE_PFACE_STARTPOINT: {
            const int last = runEnd(m, i, GMNODE_PFACE_MIDPOINT, GMNODE_PFACE_ENDPOINT);
            std::vector<gm_point> corners;
            std::vector<uint8_t> counted;
            for (int k = i; k <= last; ++k) {
                corners.push_back(gm_node_point(m.nodes[k]));
                counted.push_back(counts(m.nodes[k].pen, hiddenPen) ? 1 : 0);
            }
            // All corners are handed over, even those of undrawn edges; counted lets the visitor
            // choose. Runs of fewer than three corners are dropped.
            if (corners.size() >= 3 && visitor.face(corners.data(), counted.data(), static_cast<int>(corners.size())))
                return;
            i = last + 1;
            break;
        }
        case GMNODE_TXTLINE_POS:
        case GMNODE_XREF_ID: {
            gm_point corners[4];
            const int found = node.type == GMNODE_TXTLINE_POS ? qd_textline_box(h, &m, i, corners, nullptr)
                                                              : qd_xref_box(&m, i, corners);
            // A box that cannot be built is passed over and the walk continues with the next node.
            if (found == 0 && visitor.box(corners))
                return;
            ++i;
            break;
        }
        default:
            ++i;
            break;
        }
    }
}
