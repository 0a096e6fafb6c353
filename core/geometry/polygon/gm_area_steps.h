// Steps of the combining operations shared by the files of the polygon-area engine. Internal to
// the library.
#pragma once

#include <functional>
#include <optional>

#include "geometry/polygon/gm_area.h"
#include "geometry/polygon/gm_area_index.h"
#include "geometry/polygon/gm_area_internal.h"
#include "geometry/polygon/gm_area_scratch.h"

namespace gm_area_detail {

// The other side of an operation, which edges and points are classified against: an outline
// followed by its holes (none for a plain contour).
struct OtherSide {
    ScratchVector<const gm_area_contour*> contours;
    // Indexes of the contours, one each, for many point tests without the fine flag; where they are
    // not made, the tests read the contours.
    ScratchVector<ContourIndex> indexes;
};

// Receives the triangles of a triangulation; false stops it.
using TriangleSink = std::function<bool(const gm_area_vertex&, const gm_area_vertex&, const gm_area_vertex&)>;

// Cuts c (of 3 vertices or more) into triangles by ears, counter-clockwise, handing each to emit;
// false when it fails or emit stops it.
bool cutTriangles(const gm_area_contour* c, const TriangleSink& emit);

// A vertex's index in its contour and one of its coordinates, to order the vertices by.
struct VertexAt {
    double at;
    int index;
};

// The vertices of a in ascending x.
ScratchVector<VertexAt> orderByX(const gm_area_contour* a);

// gm_area_share_vertex_ids with a's vertices in ascending x given (orderByX of a as it is).
void shareVertexIds(gm_area_contour* b, const gm_area_contour* a, const ScratchVector<VertexAt>& byX);

// Whether two edges of the contour cross inside both (touching at a vertex is no crossing).
bool crossesItself(const gm_area_contour* c);

// Where each vertex a contour was given with stands after vertices were inserted into it.
using Places = ScratchVector<int>;

// gm_area_insert_crossings, telling where the vertices given to a and b stand afterwards (with
// null, not).
bool insertCrossings(gm_area_contour* a, gm_area_contour* b, uint32_t* ids, Places* placesA, Places* placesB);

// The outline in the orientation given, the holes the other way.
void orientRegion(gm_area_region* r, int orientation);

// 0 outside, 1 on the border, 2 inside the outline and outside every hole.
int regionPointInside(const OtherSide& other, const gm_point& p, bool fine);

// regionPointInside where the answer for the outline alone is known.
int regionPointInsideFrom(const OtherSide& other, const gm_point& p, bool fine, int inOutline);

// gm_area_contour_sort_edges against an outline and its holes.
bool sortEdges(gm_area_contour* a, gm_area_edge_list* keep, gm_area_edge_list* on, const OtherSide& other,
               uint8_t keepClass, uint8_t source);

// Chains the edges of l into contours and sorts them into regions (see assignToOutlines).
// GM_AREA_DONE or GM_AREA_FAILED; out is appended to.
int chainRegions(gm_area_edge_list* l, int orientation, gm_area_region_list* out);

// The number of regions chainRegions would make of l, without making them.
int countChainedRegions(gm_area_edge_list* l, int orientation, int* count);

// Makes a region of each outline, in order, and gives each hole to the smallest outline that holds
// it (no vertex of the hole outside the outline), so that a hole lands in the innermost outline
// around it. A hole no outline holds is kept as a region of its own, turned to run as an outline:
// its area is not lost. Appends to out.
int assignToOutlines(gm_area_region_list* out, gm_area_contour_list* outlines, gm_area_contour_list* holes,
                     int orientation);

// The two outlines of a boolean with their self-touch points inserted, kept for a boolean of the
// regions they are the outlines of, which then need not insert them again.
// With crossed, also the crossing of the two outlines, for a boolean of the regions to take
// where the outlines come to it the same: b before the crossing (ids shared, oriented), both after
// it with where their vertices went, and the ids it took. The vertices given keep the classes they
// had against the other outline. With the crossing, the indexes the outlines were classified
// through (bound to no contour until taken).
struct TouchedOutlines {
    Contour a, b;
    bool made = false;
    bool crossed = false;
    Contour bBefore, aAfter, bAfter;
    Places placesA, placesB;
    uint32_t firstId = 0, taken = 0;
    std::optional<ContourIndex> aIndex, bIndex;
};

// gm_area_boolean's result for two contours as a number of regions only: the same code, the same
// ids taken, the regions left unmade where that saves work. With touched, the outlines are kept
// there once their touch points are in.
int countBooleanRegions(const gm_area_contour* a, const gm_area_contour* b, int op, int flags, uint32_t* ids,
                        int orientation, int* count, TouchedOutlines* touched = nullptr);

// The regions of a op b for two regions with holes (holes inside their outline, apart from each
// other): every contour of both brought to a common topology, edges selected by their class
// against the other region, chained and sorted into regions. Appends to out.
// With touched (made from these outlines), their touch points are taken from there, and the
// outlines' crossing where it can be: what it holds is taken over (left empty).
int regionBoolean(gm_area_region_list* out, const gm_area_region* a, const gm_area_region* b, int op, uint32_t* ids,
                  int orientation, TouchedOutlines* touched = nullptr);

} // namespace gm_area_detail
