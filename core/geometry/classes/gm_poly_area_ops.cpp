// The area operations of the list of areas: booleans of outlines, of areas with holes and of whole
// lists, through the polygon-area engine. Each converts its inputs first (so that a list may be
// given its own areas), then empties the list and fills it with the result.
#include "geometry/classes/gm_area_convert.h"
#include "geometry/classes/gm_poly_area.h"
#include "geometry/polygon/gm_area_internal.h"
#include "geometry/polygon/gm_area_steps.h"

using namespace gm_area_detail;

namespace {

using retValue = CGmPolyAreaArray::retValue;

// The result converted into the list, which a failure leaves empty.
retValue finish(CGmPolyAreaArray& out, int code, const gm_area_region_list* regions)
{
    out.reset();
    if (code == GM_AREA_DONE && !gm_area_region_list_to_polyareas(regions, &out)) {
        code = GM_AREA_FAILED;
    }
    if (code != GM_AREA_DONE) {
        out.reset();
    }
    return static_cast<retValue>(code);
}

retValue outlineBoolean(CGmPolyAreaArray& out, const CGmPointArray& a, const CGmPointArray& b, int op, int flags)
{
    uint32_t ids = 1;
    Contour ca, cb;
    RegionList result;
    int code = gm_area_contour_from_points(ca.get(), &a, &ids, true);
    if (code == GM_AREA_DONE) {
        code = gm_area_contour_from_points(cb.get(), &b, &ids, true);
    }
    if (code == GM_AREA_DONE) {
        code = gm_area_boolean(result.get(), ca.get(), cb.get(), op, flags, &ids, GM_AREA_CCW_OUTLINES);
    }
    return finish(out, code, result.get());
}

// A copy of the area with its border counter-clockwise and its holes clockwise.
CGmPolyArea oriented(const CGmPolyArea& a)
{
    CGmPolyArea out;
    CGmPointArray ring(a.border());
    if (ring.polygonOrientation() == 1) {
        ring.swapOrder();
    }
    out.setBorder(ring);
    for (int h = 0; h < a.holes().length(); ++h) {
        ring = a.holes()[h];
        if (ring.polygonOrientation() != 1) {
            ring.swapOrder();
        }
        out.addHole(ring);
    }
    return out;
}

// The region forms of intersection and difference of two areas with holes.
retValue areaBoolean(CGmPolyAreaArray& out, const CGmPolyArea& a, const CGmPolyArea& b, int op)
{
    uint32_t ids = 1;
    Region ra, rb;
    RegionList result;
    int code = gm_area_contour_from_points(&ra.get()->outline, &a.border(), &ids, true);
    if (code == GM_AREA_DONE) {
        code = gm_area_contour_from_points(&rb.get()->outline, &b.border(), &ids, true);
    }
    if (code != GM_AREA_DONE) {
        return finish(out, code, result.get());
    }
    if (!gm_area_contour_bbox_overlap(&ra.get()->outline, &rb.get()->outline, false)) {
        // Apart: nothing in common, and the first area is the difference as it is (turned to run
        // as the other results do).
        const CGmPolyArea first = oriented(a);
        out.reset();
        if (op == GM_AREA_DIFFERENCE && !out.append(first)) {
            out.reset();
            return CGmPolyAreaArray::failed;
        }
        return CGmPolyAreaArray::ok;
    }
    code = gm_area_contours_from_point_arrays(ra.get(), &a.holes(), &ids);
    if (code == GM_AREA_DONE) {
        code = gm_area_contours_from_point_arrays(rb.get(), &b.holes(), &ids);
    }
    if (code == GM_AREA_DONE) {
        code = op == GM_AREA_DIFFERENCE ? gm_area_difference_regions(result.get(), ra.get(), rb.get(), &ids)
                                        : gm_area_intersect_regions(result.get(), ra.get(), rb.get(), &ids);
    }
    return finish(out, code, result.get());
}

template <class F>
retValue listBoolean(CGmPolyAreaArray& out, const CGmPolyAreaArray& a, const CGmPolyAreaArray* b, F op)
{
    uint32_t ids = 1;
    RegionList ra, rb, result;
    int code = gm_area_region_list_from_polyareas(ra.get(), &a, &ids);
    if (code == GM_AREA_DONE && b) {
        code = gm_area_region_list_from_polyareas(rb.get(), b, &ids);
    }
    if (code == GM_AREA_DONE) {
        code = op(result.get(), ra.get(), rb.get(), &ids);
    }
    return finish(out, code, result.get());
}

} // namespace

CGmPolyAreaArray::retValue CGmPolyAreaArray::createFrom(const CGmPointArray& polygon, int)
{
    uint32_t ids = 1;
    Contour c;
    RegionList result;
    int code = gm_area_contour_from_points(c.get(), &polygon, &ids, true);
    if (code == GM_AREA_DONE && crossesItself(c.get())) {
        // Make-simple parts an outline where it touches itself; one that crosses itself has no
        // simple pieces to give.
        code = GM_AREA_DEGENERATE;
    }
    if (code == GM_AREA_DONE) {
        code = gm_area_make_simple(result.get(), c.get(), GM_AREA_CCW_OUTLINES);
    }
    return finish(*this, code, result.get());
}

CGmPolyAreaArray::retValue CGmPolyAreaArray::unionOf(const CGmPointArray& a, const CGmPointArray& b, int flags)
{
    return outlineBoolean(*this, a, b, GM_AREA_UNION, flags);
}

CGmPolyAreaArray::retValue CGmPolyAreaArray::intersectionOf(const CGmPointArray& a, const CGmPointArray& b, int flags)
{
    return outlineBoolean(*this, a, b, GM_AREA_INTERSECTION, flags);
}

CGmPolyAreaArray::retValue CGmPolyAreaArray::differenceOf(const CGmPointArray& a, const CGmPointArray& b, int flags)
{
    return outlineBoolean(*this, a, b, GM_AREA_DIFFERENCE, flags);
}

CGmPolyAreaArray::retValue CGmPolyAreaArray::intersectionOf(const CGmPolyArea& a, const CGmPolyArea& b, int flags)
{
    if (a.holes().length() == 0 && b.holes().length() == 0) {
        return outlineBoolean(*this, a.border(), b.border(), GM_AREA_INTERSECTION, flags);
    }
    return areaBoolean(*this, a, b, GM_AREA_INTERSECTION);
}

CGmPolyAreaArray::retValue CGmPolyAreaArray::differenceOf(const CGmPolyArea& a, const CGmPolyArea& b, int flags)
{
    if (a.holes().length() == 0 && b.holes().length() == 0) {
        return outlineBoolean(*this, a.border(), b.border(), GM_AREA_DIFFERENCE, flags);
    }
    return areaBoolean(*this, a, b, GM_AREA_DIFFERENCE);
}

CGmPolyAreaArray::retValue CGmPolyAreaArray::unionOf(const CGmPolyAreaArray& list, int)
{
    return listBoolean(*this, list, nullptr, [](gm_area_region_list* out, const gm_area_region_list* a,
                                                 const gm_area_region_list*, uint32_t* ids) {
        return gm_area_list_union(out, a, ids);
    });
}

CGmPolyAreaArray::retValue CGmPolyAreaArray::unionOf(const CGmPolyArea& a, const CGmPolyArea& b, int)
{
    CGmPolyAreaArray both;
    if (!both.append(a) || !both.append(b)) {
        reset();
        return failed;
    }
    return unionOf(both, 0);
}

CGmPolyAreaArray::retValue CGmPolyAreaArray::intersectionOf(const CGmPolyAreaArray& a, const CGmPolyAreaArray& b, int)
{
    return listBoolean(*this, a, &b, gm_area_list_intersection);
}

CGmPolyAreaArray::retValue CGmPolyAreaArray::differenceOf(const CGmPolyAreaArray& a, const CGmPolyAreaArray& b, int)
{
    return listBoolean(*this, a, &b, gm_area_list_difference);
}
