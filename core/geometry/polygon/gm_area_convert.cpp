// Conversions between the engine's regions and the polygon-area classes.
#include "geometry/classes/gm_poly_area.h"
#include "geometry/polygon/gm_area_internal.h"

using namespace gm_area_detail;

// Ids are drawn through the one counter behind ids, array after array. The first failure ends the
// loop with its own code, and holes appended before it stay in r; no arrays at all counts as done.
int gm_area_contours_from_point_arrays(gm_area_region* r, const CGmPointArrayArray* arrays, uint32_t* ids)
{
    for (int i = 0; i < arrays->length(); ++i) {
        Contour c;
        const int code = gm_area_contour_from_points(c.get(), &(*arrays)[i], ids, true);
        if (code != GM_AREA_DONE) {
            return code;
        }
        if (!gm_area_contour_list_append(&r->holes, c.get())) {
            return GM_AREA_FAILED;
        }
    }
    return GM_AREA_DONE;
}

int gm_area_region_list_from_polyareas(gm_area_region_list* l, const CGmPolyAreaArray* areas, uint32_t* ids)
{
    for (int i = 0; i < areas->length(); ++i) {
        const CGmPolyArea& area = (*areas)[i];
        Region r;
        // The outline is converted before the holes, with the same ids pointer carried through
        // both and on to the next area.
        int code = gm_area_contour_from_points(&r.get()->outline, &area.border(), ids, true);
        if (code == GM_AREA_DONE) {
            code = gm_area_contours_from_point_arrays(r.get(), &area.holes(), ids);
        }
        if (code != GM_AREA_DONE) {
            return code;
        }
        // A region joins l only once its outline and every hole have converted, so a failure
        // leaves just the complete earlier regions there.
        if (!gm_area_region_list_append(l, r.get())) {
            return GM_AREA_FAILED;
        }
    }
    return GM_AREA_DONE;
}

bool gm_area_region_to_polyarea(const gm_area_region* r, CGmPolyAreaArray* areas)
{
    CGmPolyArea area;
    CGmPointArray points;
    if (!gm_area_contour_to_points(&r->outline, &points) || !area.setBorder(points)) {
        return false;
    }
    for (int h = 0; h < r->holes.count; ++h) {
        if (!gm_area_contour_to_points(r->holes.items[h], &points) || !area.addHole(points)) {
            return false;
        }
    }
    // The area is appended last, so a bad border or hole adds nothing to areas.
    return areas->append(area);
}

// Stops at the first region that fails, keeping the areas already appended; an empty list gives
// true.
bool gm_area_region_list_to_polyareas(const gm_area_region_list* l, CGmPolyAreaArray* areas)
{
    for (int i = 0; i < l->count; ++i) {
        if (!gm_area_region_to_polyarea(l->items[i], areas)) {
            return false;
        }
    }
    return true;
}
