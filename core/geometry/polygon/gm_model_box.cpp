// The bounding box of a node model: the points its elements draw, arcs through their tessellation.
#include "geometry/polygon/gm_model_box.h"

#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_poly.h"

namespace gm_model_box_detail {

using namespace gmv;

bool inRange(uint16_t t, uint16_t lo, uint16_t hi)
{
    return t >= lo && t <= hi;
}

// lo and hi start at zero, so any is what tells an empty box from one that holds just the origin;
// read the corners only once it is set.
struct Box {
    gm_point lo{}, hi{};
    bool any = false;
    void add(const gm_point& p) { growBox(lo, hi, p, any); }
};

// Both ends of each range count. The two box types are turned away first, so a box stored in the
// model cannot enlarge the result.
bool contributesPoint(uint16_t t)
{
    if (t == GMNODE_BBOX_MIN || t == GMNODE_BBOX_MAX) {
        return false;
    }
    return t == 99 || inRange(t, 1001, 1003) || inRange(t, 1101, 1929) || t == 1980 || inRange(t, 2001, 2003) ||
           inRange(t, 2051, 2054) || inRange(t, 2071, 2074) || t == 2591 || t == 2601 || inRange(t, 3001, 3003) || t == 3013;
}

// Reads four nodes from n on; the fourth carries three plain numbers in x, y and z, not a point.
void addArc(Box& box, const gm_node* n)
{
    const gm_point c = gm_node_point(n[0]), normal = gm_node_point(n[1]), axis = gm_node_point(n[2]);
    gm_point pts[64];
    int k = gm_poly_ellipse_nmax(&c, &normal, &axis, n[3].x, n[3].y, n[3].z, 0.2617993877991492, pts, 64);
    for (int j = 0; j < k; ++j) {
        box.add(pts[j]);
    }
}

void addCircle(Box& box, const gm_node* n)
{
    const gm_point c = gm_node_point(n[0]), normal = gm_node_point(n[1]);
    const double r = n[2].x;
    // The normal must have unit length for this comparison to work; its sign does not matter.
    // Across an axis, two opposite corners are exact: centre (5, 5, 0) and radius 2 with normal
    // (0, 0, 1) give (3, 3, 0) and (7, 7, 0).
    if (std::fabs(normal.z) > 0.99999) {
        box.add({c.x - r, c.y - r, c.z});
        box.add({c.x + r, c.y + r, c.z});
    } else if (std::fabs(normal.y) > 0.99999) {
        box.add({c.x - r, c.y, c.z - r});
        box.add({c.x + r, c.y, c.z + r});
    } else if (std::fabs(normal.x) > 0.99999) {
        box.add({c.x, c.y - r, c.z - r});
        box.add({c.x, c.y + r, c.z + r});
    } else {
        gm_point pts[24];
        gm_poly_circle(&c, r, &normal, nullptr, pts, 24);
        for (const gm_point& p : pts) {
            box.add(p);
        }
    }
}

// Position, X vector, Y vector, colour and font node (whose pen holds the alignment flags).
void addTextLine(Box& box, const gm_node* n)
{
    const gm_point x = gm_node_point(n[1]), y = gm_node_point(n[2]);
    const uint16_t f = n[4].pen;
    gm_point c = gm_node_point(n[0]);
    // The lower bit wins when both are set; with neither, the position is the start of the line.
    if (f & 0x01) {
        c = addScaled(c, x, -0.5);
    } else if (f & 0x02) {
        c = sub(c, x);
    }
    // With y = (0, 4, 0) and a position at height 10, the text spans 8 to 12 for 0x08, 6 to 10 for
    // 0x10, 10 to 14 for 0x04 and 9 to 13 with no flag.
    if (f & 0x08) {
        c = addScaled(c, y, -0.5);
    } else if (f & 0x10) {
        c = sub(c, y);
    } else if (!(f & 0x04)) {
        c = addScaled(c, y, -0.25);
    }
    // All four corners are needed, because a rotated line can reach farthest at c + x or c + y.
    box.add(c);
    box.add(add(c, x));
    box.add(add(c, y));
    box.add(add(add(c, x), y));
}

} // namespace gm_model_box_detail

int gm_model_get_bounding_box(const gm_model* m, gm_point* min, gm_point* max)
{
    using namespace gm_model_box_detail;
    Box box;
    const gm_node* n = m->nodes;
    for (int i = 0; i < m->count; ++i) {
        const uint16_t t = n[i].type;
        // A group is read only when it fits: with 10 nodes, an arc may start at 6 but not at 7. A
        // cut-short one falls through to the single-node test.
        if (t == GMNODE_ARC_CENTER && i + 4 <= m->count) {
            addArc(box, n + i);
            // Together with the loop's own step this passes the whole group, so its normal and
            // axis are not taken for points.
            i += 3;
        } else if (t == GMNODE_CIRCLE_CENTER && i + 3 <= m->count) {
            addCircle(box, n + i);
            i += 2;
        } else if (t == GMNODE_TXTLINE_POS && i + 5 <= m->count) {
            addTextLine(box, n + i);
            i += 4;
        } else if (t == GMNODE_XREF_POS && i + 3 <= m->count) {
            const gm_point p = gm_node_point(n[i]), x = gm_node_point(n[i + 1]), y = gm_node_point(n[i + 2]);
            box.add(p);
            box.add(add(p, x));
            box.add(add(p, y));
            box.add(add(add(p, x), y));
            i += 2;
        } else if (contributesPoint(t)) {
            box.add(gm_node_point(n[i]));
        }
    }
    // Without a single point, min and max stay unwritten.
    if (!box.any) {
        return -1;
    }
    *min = box.lo;
    *max = box.hi;
    return 0;
}
