// The polygon-area engine: planar areas with holes as contours of vertices that carry identities,
// brought to a common topology and combined by intersection, union and difference; their
// triangulation and their split into convex pieces. All tests are in the XY plane; z is carried.
//
// Two vertices with the same id are one topological point. Two positions coincide when their
// squared XY distance is at most 1.01 times the square of the kernel's point tolerance.
//
// Memory: the records own their arrays (kernel memory); the lists own heap copies of what is
// appended. A failed allocation empties the container it was growing and answers false; the
// combining operations then clear their output and return GM_AREA_FAILED.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_point.h"

// Where a vertex lies against the other contour of an operation.
enum gm_area_class : uint8_t { GM_AREA_OUTSIDE = 0, GM_AREA_ON = 1, GM_AREA_INSIDE = 2 };

// Results of the combining operations (the values of CGmPolyAreaArray::retValue).
enum gm_area_result : int {
    GM_AREA_DONE = 0,
    // A contour or hole with fewer than three distinct vertices, or an outline that does not reduce
    // to one simple piece where one is required.
    GM_AREA_DEGENERATE = 1,
    // Out of memory, or edges that do not chain into closed contours.
    GM_AREA_FAILED = 2,
};

// Combining operations; a difference is the first minus the second.
enum gm_area_op : int { GM_AREA_INTERSECTION = 1, GM_AREA_UNION = 2, GM_AREA_DIFFERENCE = 3 };

// Flag of gm_area_boolean: only areas that interact. Boxes apart make a union or a difference
// empty, and so does a union whose outlines have every vertex outside the other.
constexpr int GM_AREA_INTERACTING = 0x100;

// Orientation arguments: -1 outlines counter-clockwise and holes clockwise, 1 the reverse.
constexpr int GM_AREA_CCW_OUTLINES = -1;
constexpr int GM_AREA_CW_OUTLINES = 1;

struct gm_area_vertex {
    uint32_t id; // topological identity
    double x, y, z;
    uint8_t cls; // gm_area_class against the other contour
};

// A closed ring: the last vertex joins the first.
struct gm_area_contour {
    int32_t count;
    int32_t capacity; // grows by 50 slots
    gm_area_vertex* vertices;
    int32_t orientation; // cached: 0 unknown, 1 clockwise, -1 counter-clockwise or no area
    gm_point boxMin, boxMax; // z 0
    uint8_t boxValid;
    uint8_t selfTouching; // a vertex was inserted into its own edge, or two apart coincide
    uint8_t knownSimple;  // made by chaining or found simple; cleared by cleaning and crossings
};

// Lists own heap copies of their entries; an index out of range reads the shared empty entry.
struct gm_area_contour_list {
    int32_t count;
    int32_t capacity; // grows by 100 entries
    gm_area_contour** items;
};

// An outline and its holes: the engine's form of a CGmPolyArea.
struct gm_area_region {
    gm_area_contour outline;
    gm_area_contour_list holes;
};

struct gm_area_region_list {
    int32_t count;
    int32_t capacity;
    gm_area_region** items;
};

// An edge of one of the contours being combined; the pointers point into their vertex arrays,
// which must not grow or move while the edge is used.
struct gm_area_edge {
    gm_area_vertex* start;
    gm_area_vertex* end;
    uint8_t source; // 1 the first contour of the operation, 2 the second
    uint8_t cls;    // the edge's class, or GM_AREA_ON for edges kept along the other border
};

struct gm_area_edge_list {
    int32_t count;
    int32_t capacity; // grows by 50 edges
    gm_area_edge* items;
};

static_assert(offsetof(gm_area_contour_list, items) == offsetof(gm_area_region_list, items) &&
                  offsetof(gm_area_contour_list, items) == offsetof(gm_area_edge_list, items),
              "the lists share one head, which gm_area_list_init clears");

// --- Contours ---------------------------------------------------------------------------------

// Frees the vertices and zeroes every field.
KESTRUM_CAPI void gm_area_contour_reset(gm_area_contour* c);
// Resets c and, with bit 0 of freeFlags, frees the record itself (it must come from the engine).
KESTRUM_CAPI void gm_area_contour_destroy(gm_area_contour* c, int freeFlags);
// target becomes a deep copy of source with room for 50 more vertices; false and an empty target
// when memory runs out.
KESTRUM_CAPI bool gm_area_contour_copy(gm_area_contour* target, const gm_area_contour* source);
// Appends a vertex; false, with the contour emptied, when memory runs out.
KESTRUM_CAPI bool gm_area_contour_append_vertex(gm_area_contour* c, const gm_point* p, uint32_t id, uint8_t cls);
KESTRUM_CAPI bool gm_area_contour_append_vertex_rec(gm_area_contour* c, const gm_area_vertex* v);
// Inserts after position i (i below 0 counts as 0); appends when i is at or past the end.
KESTRUM_CAPI bool gm_area_contour_insert_vertex(gm_area_contour* c, int i, const gm_point* p, uint32_t id,
                                                uint8_t cls);
// Removes vertex i; an index out of range is ignored.
KESTRUM_CAPI void gm_area_contour_remove_vertex(gm_area_contour* c, int i);
// Vertex i, or null out of range; valid until the contour next changes.
KESTRUM_CAPI gm_area_vertex* gm_area_contour_vertex_at(const gm_area_contour* c, int i);
// i + 1, or 0 after the last vertex.
KESTRUM_CAPI int gm_area_contour_next_index(const gm_area_contour* c, int i);
KESTRUM_CAPI bool gm_area_contour_has_vertex(const gm_area_contour* c, uint32_t id);
// Some vertex with id a is followed (cyclically) by one with id b.
KESTRUM_CAPI bool gm_area_contour_has_edge(const gm_area_contour* c, uint32_t a, uint32_t b);
// The edges joining a and b in either direction.
KESTRUM_CAPI int gm_area_contour_count_edge(const gm_area_contour* c, uint32_t a, uint32_t b);
// Every vertex has the class (true for an empty contour).
KESTRUM_CAPI bool gm_area_contour_all_of_class(const gm_area_contour* c, uint8_t cls);
// Cleaning: drops repeated points and collinear vertices, and gives vertices that coincide with a
// later one that vertex's position and id (flagging the contour self-touching).
KESTRUM_CAPI void gm_area_contour_remove_repeats(gm_area_contour* c);
// Removes vertices that lie on the segment between their neighbours; with doublingBack also a
// vertex whose successor turns back onto its edge.
KESTRUM_CAPI void gm_area_contour_remove_dummies(gm_area_contour* c, bool doublingBack);
// 1 clockwise, -1 counter-clockwise or no area, 0 below 3 vertices; cached.
KESTRUM_CAPI int gm_area_contour_orientation(gm_area_contour* c);
// Reverses the contour when its orientation differs from the one asked.
KESTRUM_CAPI void gm_area_contour_orient(gm_area_contour* c, int orientation);
KESTRUM_CAPI void gm_area_contour_reverse(gm_area_contour* c);
// Computes and caches the XY box.
KESTRUM_CAPI void gm_area_contour_bbox(gm_area_contour* c);
// Whether the boxes overlap: with touching, boxes within the tolerance of each other count;
// without, they must overlap by more than the tolerance.
KESTRUM_CAPI bool gm_area_contour_bbox_overlap(gm_area_contour* a, gm_area_contour* b, bool touching);
// 0 outside, 1 on the border, 2 inside. fine: a tolerance 10,000 times smaller, no edge test, and
// points on a slit that the contour runs along both ways count as inside.
KESTRUM_CAPI int gm_area_contour_point_inside(const gm_area_contour* c, const gm_point* p, bool fine);
// Sets the class of every vertex of a against b.
KESTRUM_CAPI void gm_area_contour_classify(gm_area_contour* a, const gm_area_contour* b);

// --- Topology ---------------------------------------------------------------------------------

// Inserts the contour's own vertices that lie inside its own edges; false when memory runs out.
KESTRUM_CAPI bool gm_area_insert_touch_points(gm_area_contour* c);
// Vertices of b that coincide with a vertex of a take its x, y and id (the last such vertex of a).
KESTRUM_CAPI void gm_area_share_vertex_ids(gm_area_contour* b, const gm_area_contour* a);
// Inserts every crossing of the two contours into both, with new ids from *ids where a crossing is
// at no vertex; false when memory runs out.
KESTRUM_CAPI bool gm_area_insert_crossings(gm_area_contour* a, gm_area_contour* b, uint32_t* ids);

// --- Lists and regions ------------------------------------------------------------------------

// Zeroes count, capacity and array of a gm_area_contour_list, gm_area_region_list or gm_area_edge_list.
KESTRUM_CAPI void gm_area_list_init(void* list);
// Appends a deep copy; false on memory failure (the copy freed and the list emptied).
KESTRUM_CAPI bool gm_area_contour_list_append(gm_area_contour_list* l, const gm_area_contour* c);
KESTRUM_CAPI bool gm_area_contour_list_append_all(gm_area_contour_list* l, const gm_area_contour_list* from);
KESTRUM_CAPI bool gm_area_contour_list_copy(gm_area_contour_list* l, const gm_area_contour_list* from);
// Frees entry i; false out of range.
KESTRUM_CAPI bool gm_area_contour_list_remove_at(gm_area_contour_list* l, int i);
// Frees every entry and the array.
KESTRUM_CAPI void gm_area_contour_list_clear(gm_area_contour_list* l);
KESTRUM_CAPI void gm_area_contour_list_reset(gm_area_contour_list* l);
// Entry i, or the shared empty contour out of range.
KESTRUM_CAPI gm_area_contour* gm_area_contour_list_at(const gm_area_contour_list* l, int i);
KESTRUM_CAPI gm_area_contour* gm_area_empty_contour(void);

KESTRUM_CAPI void gm_area_region_init(gm_area_region* r);
// Frees the outline and the holes (not the record).
KESTRUM_CAPI void gm_area_region_free(gm_area_region* r);
KESTRUM_CAPI bool gm_area_region_copy(gm_area_region* target, const gm_area_region* source);
KESTRUM_CAPI bool gm_area_region_list_append(gm_area_region_list* l, const gm_area_region* r);
KESTRUM_CAPI bool gm_area_region_list_append_all(gm_area_region_list* l, const gm_area_region_list* from);
// Appends a region made of one outline without holes.
KESTRUM_CAPI bool gm_area_region_list_append_contour(gm_area_region_list* l, const gm_area_contour* outline);
KESTRUM_CAPI bool gm_area_region_list_copy(gm_area_region_list* l, const gm_area_region_list* from);
KESTRUM_CAPI bool gm_area_region_list_remove_at(gm_area_region_list* l, int i);
KESTRUM_CAPI void gm_area_region_list_clear(gm_area_region_list* l);
KESTRUM_CAPI void gm_area_region_list_reset(gm_area_region_list* l);
KESTRUM_CAPI gm_area_region* gm_area_region_list_at(const gm_area_region_list* l, int i);
KESTRUM_CAPI gm_area_region* gm_area_empty_region(void);

// --- Edges and combining ----------------------------------------------------------------------

// Appends an edge; false, with the list emptied, when memory runs out.
KESTRUM_CAPI bool gm_area_edge_list_append(gm_area_edge_list* l, gm_area_vertex* start, gm_area_vertex* end,
                                           uint8_t source, uint8_t cls);
KESTRUM_CAPI void gm_area_edge_list_free(gm_area_edge_list* l);
// Distributes the edges of a against b: those of class keepClass into keep (with source), those on
// b's border into on; slits (an edge that a also runs backwards on a self-touching a) disappear.
KESTRUM_CAPI bool gm_area_contour_sort_edges(gm_area_contour* a, gm_area_edge_list* keep, gm_area_edge_list* on,
                                             const gm_area_contour* b, uint8_t keepClass, uint8_t source);
// Moves into keep, once, the edges that both sources have along a common border in one direction.
KESTRUM_CAPI bool gm_area_edge_list_shared(gm_area_edge_list* keep, gm_area_edge_list* on);
// The first edge of l that starts at end and does not lead back to start: true with its index.
// Without one, an edge from end back to start (the last of them) is removed from l.
KESTRUM_CAPI bool gm_area_edge_find_next(gm_area_edge_list* l, uint32_t start, uint32_t end, int* index);
// Chains edges of l into one closed contour (taking them out of l); false when the round limit is
// reached. c is left empty when no contour closes.
KESTRUM_CAPI bool gm_area_edges_to_contour(gm_area_edge_list* l, gm_area_contour* c);
// Chains all edges of l into contours and makes regions of them: the contours running in
// orientation o are outlines, the others holes. GM_AREA_DONE or GM_AREA_FAILED.
KESTRUM_CAPI int gm_area_edges_to_contours(gm_area_edge_list* l, int orientation, gm_area_region_list* out);

// The regions of a op b (a gm_area_op); flags 0 or GM_AREA_INTERACTING. out is cleared first.
KESTRUM_CAPI int gm_area_boolean(gm_area_region_list* out, const gm_area_contour* a, const gm_area_contour* b,
                                 int op, int flags, uint32_t* ids, int orientation);
// The simple regions of an outline that may touch itself.
KESTRUM_CAPI int gm_area_make_simple(gm_area_region_list* out, const gm_area_contour* c, int orientation);
// Replaces the region's outline by its one simple piece and adds that piece's holes;
// GM_AREA_DEGENERATE when the outline does not reduce to exactly one region.
KESTRUM_CAPI int gm_area_contour_simplify(gm_area_region* r, int orientation);
// Each contour of l minus c into out; when c lies wholly inside one of them, that hole goes to
// islands and the contours after it to out unchanged.
KESTRUM_CAPI int gm_area_subtract_contours(const gm_area_contour_list* l, const gm_area_contour* c, uint32_t* ids,
                                           gm_area_contour_list* out, gm_area_contour_list* islands);
// The hole pieces of the union of a and b (the union of their outlines is the caller's).
KESTRUM_CAPI int gm_area_union_regions(const gm_area_region* a, const gm_area_region* b, uint32_t* ids,
                                       gm_area_contour_list* out, gm_area_contour_list* islands);
KESTRUM_CAPI int gm_area_intersect_regions(gm_area_region_list* out, const gm_area_region* a,
                                           const gm_area_region* b, uint32_t* ids);
KESTRUM_CAPI int gm_area_difference_regions(gm_area_region_list* out, const gm_area_region* a,
                                            const gm_area_region* b, uint32_t* ids);
// Moves each hole into the first region whose outline holds its first vertex; holes that fit no
// region stay in the list. GM_AREA_DONE or GM_AREA_FAILED.
KESTRUM_CAPI int gm_area_assign_holes(gm_area_region_list* regions, gm_area_contour_list* holes);
// A vertex of a hole of the first region that has holes, preferably one its outline does not
// share; false when no region has holes.
KESTRUM_CAPI bool gm_area_pick_hole_vertex(const gm_area_region_list* regions, gm_area_vertex* out);

// The list algorithms behind CGmPolyAreaArray; out is cleared first.
KESTRUM_CAPI int gm_area_list_union(gm_area_region_list* out, const gm_area_region_list* areas, uint32_t* ids);
KESTRUM_CAPI int gm_area_list_intersection(gm_area_region_list* out, const gm_area_region_list* a,
                                           const gm_area_region_list* b, uint32_t* ids);
KESTRUM_CAPI int gm_area_list_difference(gm_area_region_list* out, const gm_area_region_list* a,
                                         const gm_area_region_list* b, uint32_t* ids);

// --- Triangulation and convex pieces ----------------------------------------------------------

// Cuts c into triangles (three-vertex contours) by ears; 1 done, 0 failed.
KESTRUM_CAPI int gm_area_triangulate(gm_area_contour_list* triangles, const gm_area_contour* c);
// 1 when p lies in the three-vertex contour t, given the unit directions of its edges (first to
// second, second to third, third to first); inclusive: within the tolerance outside counts.
KESTRUM_CAPI int gm_area_point_in_triangle_xy(const gm_point* p, const gm_area_contour* t, const gm_point* e1,
                                              const gm_point* e2, const gm_point* e3, bool inclusive);
// Splits c into pieces that can be drawn as fans from their first corner; c is oriented
// counter-clockwise and renumbered 0 .. n-1 in place. 1 done, 0 failed.
KESTRUM_CAPI int gm_area_split_convex(gm_area_contour_list* pieces, gm_area_contour* c);

// --- Polyfaces ----------------------------------------------------------------------------------

// Appends each contour as a face at height z (fans of at most four corners with fanSplit): edges of
// the given polygon (ids idCount apart by one) get pen1, dividing edges pen2 once, the others 99.
// false when an append fails.
KESTRUM_CAPI bool gm_area_contours_to_pfaces(const gm_area_contour_list* l, gm_model* m, int idCount, short pen1,
                                             short pen2, bool fanSplit, double z);
// Appends the polygon of the n points, cleaned and split into convex pieces, as faces at height z
// with the pens of gm_area_contours_to_pfaces. GM_AREA_DONE, else GM_AREA_FAILED (also for a polygon
// that leaves too few vertices when cleaned); on failure the model may hold part of the faces.
KESTRUM_CAPI int gm_area_convex_pfaces_xy(gm_model* m, const double (*p)[3], int n, short pen1, short pen2,
                                          bool fanSplit, double z);
// One step of the split: cuts the next piece off the working contour, queueing what is left.
// visible is the n by n visibility matrix of the renumbered polygon.
KESTRUM_CAPI bool gm_area_cut_convex_piece(const gm_area_contour* work, gm_area_contour* piece,
                                           gm_area_contour_list* queue, const uint8_t* visible, int n);

// --- Test control -----------------------------------------------------------------------------

// For tests: the n-th allocation of the engine from now on fails (n below 1: none fails).
KESTRUM_CAPI void gm_area_fail_allocation_after(int n);
