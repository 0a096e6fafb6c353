// Conversions between the polygon-area engine (polygon/gm_area.h) and the classes: contours from and
// to point arrays, regions from and to polygon areas, and contours written as polyfaces into models.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/polygon/gm_area.h"

class CGmPointArray;
class CGmPointArrayArray;
class CGmPolyAreaArray;
class CGmModel;

// The polygon's points as vertices with ids from *ids on (class 0), cleaned when clean is set.
// GM_AREA_DONE, GM_AREA_DEGENERATE (fewer than 3 vertices left, or an x or y that is not a finite
// number: then the contour stays empty) or GM_AREA_FAILED (memory).
KESTRUM_CAPI int gm_area_contour_from_points(gm_area_contour* c, const CGmPointArray* points, uint32_t* ids,
                                             bool clean);
// Clears the array and appends the vertex positions; false when an append fails.
KESTRUM_CAPI bool gm_area_contour_to_points(const gm_area_contour* c, CGmPointArray* points);
// Appends one cleaned hole contour per point array to the region; the first non-zero code of
// gm_area_contour_from_points ends it.
KESTRUM_CAPI int gm_area_contours_from_point_arrays(gm_area_region* r, const CGmPointArrayArray* arrays,
                                                    uint32_t* ids);
// Each area becomes a region of cleaned contours; the first non-zero code ends it.
KESTRUM_CAPI int gm_area_region_list_from_polyareas(gm_area_region_list* l, const CGmPolyAreaArray* areas,
                                                    uint32_t* ids);
// Appends an area with the outline's positions as border and the holes' as holes.
KESTRUM_CAPI bool gm_area_region_to_polyarea(const gm_area_region* r, CGmPolyAreaArray* areas);
KESTRUM_CAPI bool gm_area_region_list_to_polyareas(const gm_area_region_list* l, CGmPolyAreaArray* areas);

// Writes the triangle as one polyface (pen on every edge, height z); false unless it has 3 vertices.
KESTRUM_CAPI bool gm_area_triangle_to_polyface(const gm_area_contour* t, CGmModel* m, short pen, double z);
KESTRUM_CAPI bool gm_area_triangles_to_polyfaces(const gm_area_contour_list* l, CGmModel* m, short pen, double z);
// Writes each contour as a face (fans of at most four corners with fanSplit); the edges of the
// given polygon (ids m apart by one) get pen1, dividing edges pen2 once, the others 99.
KESTRUM_CAPI bool gm_area_contours_to_polyfaces(const gm_area_contour_list* l, CGmModel* m, int idCount,
                                                short pen1, short pen2, bool fanSplit, double z);
