// Conversions between the polygon-area engine's contours and regions and the point-array, polygon-area
// and model classes.
#include "geometry/classes/gm_area_convert.h"

#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_poly_area.h"
#include "geometry/polygon/gm_area_internal.h"

// Carries polygons into the area engine and its results back out. On the way in, borders and holes
// become contours grouped into regions, and one id counter is passed through all of them; on the
// way out, regions become polygon areas again, or contours become polyface nodes in a model.
// Inward calls return a GM_AREA code and outward calls a bool, and both stop at the first failure.
int gm_area_contour_from_points(gm_area_contour* c, const CGmPointArray* points, uint32_t* ids, bool clean)
{
    return gm_area_detail::contourFromCoords(c, points->arrayPtr(), points->length(), ids, clean);
}

bool gm_area_contour_to_points(const gm_area_contour* c, CGmPointArray* points)
{
    points->reset();
    // An empty contour skips the reservation and succeeds with an empty array.
    if (c->count > 0 && !points->preAlloc(c->count)) {
        return false;
    }
    for (int i = 0; i < c->count; ++i) {
        const gm_area_vertex& v = c->vertices[i];
        if (!points->append(CGmPoint(v.x, v.y, v.z))) {
            return false;
        }
    }
    return true;
}

// Holes appended before a failing one stay in the region, so the caller has to discard or accept a
// partly filled region.
int gm_area_contours_from_point_arrays(gm_area_region* r, const CGmPointArrayArray* arrays, uint32_t* ids)
{
    for (int i = 0; i < arrays->length(); ++i) {
        gm_area_detail::Contour c;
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
        gm_area_detail::Region r;
        // The outline is converted before the holes and so draws its ids first. A degenerate
        // outline or hole ends the whole list, with the regions already appended left in it.
        int code = gm_area_contour_from_points(&r.get()->outline, &area.border(), ids, true);
        if (code == GM_AREA_DONE) {
            code = gm_area_contours_from_point_arrays(r.get(), &area.holes(), ids);
        }
        if (code != GM_AREA_DONE) {
            return code;
        }
        if (!gm_area_region_list_append(l, r.get())) {
            return GM_AREA_FAILED;
        }
    }
    return GM_AREA_DONE;
}

// The area is put together locally and appended last, so a failed conversion adds nothing to the
// array.
bool gm_area_region_to_polyarea(const gm_area_region* r, CGmPolyAreaArray* areas)
{
    CGmPolyArea area;
    CGmPointArray points;
    if (!gm_area_contour_to_points(&r->outline, &points) || !area.setBorder(points)) {
        return false;
    }
    for (int h = 0; h < r->holes.count; ++h) {
        // The same point array serves every contour, since each conversion resets it first.
        if (!gm_area_contour_to_points(r->holes.items[h], &points) || !area.addHole(points)) {
            return false;
        }
    }
    return areas->append(area);
}

bool gm_area_region_list_to_polyareas(const gm_area_region_list* l, CGmPolyAreaArray* areas)
{
    for (int i = 0; i < l->count; ++i) {
        if (!gm_area_region_to_polyarea(l->items[i], areas)) {
            return false;
        }
    }
    return true;
}

bool gm_area_triangle_to_polyface(const gm_area_contour* t, CGmModel* m, short pen, double z)
{
    if (t->count != 3) {
        return false;
    }
    const short types[3] = {GMNODE_PFACE_STARTPOINT, GMNODE_PFACE_MIDPOINT, GMNODE_PFACE_ENDPOINT};
    for (int i = 0; i < 3; ++i) {
        // The vertex's own z is replaced by the given height. When an append fails, the nodes
        // already written stay in the model.
        if (!m->appendNode(types[i], pen, CGmPoint(t->vertices[i].x, t->vertices[i].y, z))) {
            return false;
        }
    }
    return true;
}

bool gm_area_triangles_to_polyfaces(const gm_area_contour_list* l, CGmModel* m, short pen, double z)
{
    for (int i = 0; i < l->count; ++i) {
        // Contours without exactly three vertices are skipped and are not an error: counts of 3, 4
        // and 3 give two faces and true.
        if (l->items[i]->count == 3 && !gm_area_triangle_to_polyface(l->items[i], m, pen, z)) {
            return false;
        }
    }
    return true;
}

bool gm_area_contours_to_polyfaces(const gm_area_contour_list* l, CGmModel* m, int idCount, short pen1, short pen2,
                                   bool fanSplit, double z)
{
    return gm_area_contours_to_pfaces(l, *m, idCount, pen1, pen2, fanSplit, z);
}
