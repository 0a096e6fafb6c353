// The hide context and the steps of hidden-line removal, shared by its sources (not exported).
//
// The context keeps its picture as nodes in eye coordinates. Split points that hiding inserts into a
// segment are kept in a list per segment start node, so that inserting one never moves the picture;
// they join the nodes when the result is collected. Each polyline segment and each arc or circle with
// its point run is one item with an XY box; a grid over the items hands every face only the items
// its box can reach. Items it cannot reach are not hidden by it, which is what the face-by-face walk
// over the whole picture would find for them.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/pictures/gm_hidden.h"

namespace gmhide {

// Arc centres of partly hidden arcs carry this pen (-97): they are rebuilt from their point runs.
constexpr uint16_t kRebuildPen = 0xFF9F;

struct Node {
    uint16_t type;
    uint16_t pen;
    gm_point p;
};

struct Item {
    int first;     // segment: its start node; arc or circle: its centre node
    int last;      // segment: its end node; arc: the last node of its point run (runStart - 1 without one)
    int runStart;  // arc or circle: first node of the point run; -1 for a segment
    bool runGone;  // the run was dropped because the arc's pen is left alone
    gm_point lo, hi;
};

// Items by XY cells; items that span many cells are kept apart and offered to every face.
class Grid {
public:
    void build(const std::vector<Item>& items, const gm_point& lo, const gm_point& hi);
    // The items whose box may overlap [lo, hi] in XY, ascending; all items when there is no grid.
    void query(const gm_point& lo, const gm_point& hi, std::vector<int>& out);

private:
    int nx_ = 0, ny_ = 0, total_ = 0;
    double x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1;
    std::vector<int> start_, cells_, wide_;
    std::vector<uint32_t> stamp_;
    uint32_t now_ = 0;
    static int cellIndex(double v, int n);
    void cellRange(const gm_point& lo, const gm_point& hi, int& i0, int& i1, int& j0, int& j1) const;
};

struct Face {
    gm_point P, N, B0, B1;
    const gm_node* verts;
    int nv;
    int rims;
    double R1sq, R2sq;
    bool disc, inPlane;
    int t; // behind threshold: 0 with in-plane, -1 without
};

} // namespace gmhide

struct gm_hide_context {
    int status = 0;
    bool outOfMemory = false; // hiding ran out of memory: the picture is incomplete and gives no result
    bool eyeDown = false;
    gm_cs eyeSystem{};
    uint16_t hiddenType = 98;
    uint16_t excluded1 = 0, excluded2 = 0;
    bool selfHide = false;
    double gap = 1.0, shortest = 1.0, shortestSq = 1.0;
    int resolution = 16;
    double step = 0;
    std::vector<gmhide::Node> nodes;
    std::vector<int> splitSlot;                    // per node: index into splits, -1 for none
    std::vector<std::vector<gmhide::Node>> splits; // split points after a node, in order along its segment
    std::vector<gmhide::Item> items;
    gm_point boxMin{}, boxMax{};
    gmhide::Grid grid;

    bool leftAlone(uint16_t pen) const
    {
        return pen == hiddenType || pen == 99 || pen == 95 || (pen == 97 && selfHide) ||
               (pen == 98 && excluded1 != 0);
    }
    // The pen of hidden pieces of a segment in this pen.
    uint16_t hiddenPenFor(uint16_t pen) const { return pen == 97 ? 99 : hiddenType; }
};

namespace gmhide {

// Whether any piece of the item is still tested by hiding.
bool itemLive(const gm_hide_context& c, const Item& item);
// Hides every item in cands against the face; sets visibleSeen and changed as the walk finds them.
void hideItems(gm_hide_context& c, const Face& f, const std::vector<int>& cands, bool& visibleSeen,
               bool& changed);
// The final picture of the context, in eye coordinates.
std::vector<gm_node> collect(const gm_hide_context& c);
// gm_edgepic_hide_create that tells why it made no context: *rc -1 when the picture holds no line,
// -2 when memory ran out (0 with a context).
gm_hide_context* createContext(const gm_model* picture, const gm_eyeinfo* eye, const gm_hide_options* options,
                               uint16_t excluded1, uint16_t excluded2, int* rc);

} // namespace gmhide
