// Face models of areas: the triangles of an area with holes, and the convex pieces of a polygon
// drawn as fans.
#include "geometry/classes/gm_area_convert.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_poly_area.h"
#include "geometry/polygon/gm_area_internal.h"
#include "geometry/polygon/gm_area_steps.h"

using namespace gm_area_detail;

namespace {

// Writes each region: a triangle as it is, any other outline triangulated again.
bool writeRegions(const gm_area_region_list* regions, CGmModel& m, short pen, double z)
{
    for (int i = 0; i < regions->count; ++i) {
        const gm_area_contour* outline = &regions->items[i]->outline;
        if (outline->count == 3) {
            if (!gm_area_triangle_to_polyface(outline, &m, pen, z)) {
                return false;
            }
            continue;
        }
        ContourList triangles;
        if (!gm_area_triangulate(triangles.get(), outline) || !gm_area_triangles_to_polyfaces(triangles.get(), &m, pen, z)) {
            return false;
        }
    }
    return true;
}

// The triangles of the border, each with the holes taken out. A hole wholly inside a triangle
// splits the triangle in three about one of the hole's vertices, and the three go to the end of
// the list, to be cut by every hole in turn.
bool triangleModel(const CGmPolyArea& area, CGmModel& m, short pen, double z)
{
    uint32_t ids = 1;
    Contour border;
    if (gm_area_contour_from_points(border.get(), &area.border(), &ids, true) != GM_AREA_DONE) {
        return false;
    }
    if (area.holes().length() == 0) {
        // The triangles go straight into the model.
        return cutTriangles(border.get(), [&](const gm_area_vertex& a, const gm_area_vertex& b, const gm_area_vertex& c) {
            return m.appendNode(GMNODE_PFACE_STARTPOINT, pen, CGmPoint(a.x, a.y, z)) &&
                   m.appendNode(GMNODE_PFACE_MIDPOINT, pen, CGmPoint(b.x, b.y, z)) &&
                   m.appendNode(GMNODE_PFACE_ENDPOINT, pen, CGmPoint(c.x, c.y, z));
        });
    }
    ContourList t;
    if (!gm_area_triangulate(t.get(), border.get())) {
        return false;
    }
    Region holes;
    if (gm_area_contours_from_point_arrays(holes.get(), &area.holes(), &ids) != GM_AREA_DONE) {
        return false;
    }
    for (int ti = 0; ti < t->count; ++ti) {
        RegionList w;
        if (!gm_area_region_list_append_contour(w.get(), t->items[ti])) {
            return false;
        }
        bool split = false;
        for (int h = 0; h < holes->holes.count && !split; ++h) {
            RegionList next;
            for (int k = 0; k < w->count && !split; ++k) {
                RegionList d;
                if (gm_area_boolean(d.get(), &w->items[k]->outline, holes->holes.items[h], GM_AREA_DIFFERENCE, 0, &ids,
                                    GM_AREA_CCW_OUTLINES) != GM_AREA_DONE) {
                    return false;
                }
                gm_area_vertex v{};
                if (gm_area_pick_hole_vertex(d.get(), &v)) {
                    const gm_area_contour* tri = t->items[ti];
                    if (tri->count == 3) {
                        const gm_area_vertex c[3] = {tri->vertices[0], tri->vertices[1], tri->vertices[2]};
                        for (int e = 0; e < 3; ++e) {
                            Contour piece;
                            if (!gm_area_contour_append_vertex_rec(piece.get(), &c[e]) ||
                                !gm_area_contour_append_vertex_rec(piece.get(), &c[(e + 1) % 3]) ||
                                !gm_area_contour_append_vertex_rec(piece.get(), &v) ||
                                !gm_area_contour_list_append(t.get(), piece.get())) {
                                return false;
                            }
                        }
                        split = true;
                        break;
                    }
                }
                if (!gm_area_region_list_append_all(next.get(), d.get())) {
                    return false;
                }
            }
            if (!split && !gm_area_region_list_copy(w.get(), next.get())) {
                return false;
            }
        }
        if (!split && !writeRegions(w.get(), m, pen, z)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool CGmPolyArea::createTriangleModel(CGmModel& m, short pen, double z) const
{
    m.reset();
    return guarded([&] { return triangleModel(*this, m, pen, z) ? GM_AREA_DONE : GM_AREA_FAILED; }) == GM_AREA_DONE;
}

bool CGmPolyAreaArray::createTriangleModel(CGmModel& m, short pen, double z) const
{
    m.reset();
    for (int i = 0; i < m_count; ++i) {
        CGmModel one;
        if (!m_items[i]->createTriangleModel(one, pen, z)) {
            return false;
        }
        if (gm_model_append_model(m, one) != 0) {
            return false;
        }
    }
    return true;
}

bool CGmPointArray::buildConvexPolygonModelXy(CGmModel& m, short pen1, short pen2, bool fanSplit, double z) const
{
    m.reset();
    if (m_count < 3) {
        return false;
    }
    const double tol = gm_module_state_ptr()->pointTol;
    if (m_count == 3 || (m_count == 4 && gmv::dist2(m_points[0], m_points[3]) < tol * tol)) {
        // A triangle, also when given closed: one face at the points' own heights.
        return m.appendNode(GMNODE_PFACE_STARTPOINT, pen1, CGmPoint(m_points[0])) &&
               m.appendNode(GMNODE_PFACE_MIDPOINT, pen1, CGmPoint(m_points[1])) &&
               m.appendNode(GMNODE_PFACE_ENDPOINT, pen1, CGmPoint(m_points[2]));
    }
    return gm_area_convex_pfaces_xy(m, arrayPtr(), m_count, pen1, pen2, fanSplit, z) == GM_AREA_DONE;
}
