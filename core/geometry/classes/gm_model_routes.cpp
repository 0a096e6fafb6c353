// The model class: curves and duct routes (the cup methods).
#include <new>
#include <vector>

#include "geometry/classes/gm_double_array.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_model_internal.h"
#include "geometry/curves/gm_curve.h"
#include "geometry/curves/gm_polyarc.h"
#include "geometry/curves/gm_polyarc_draw.h"
#include "geometry/primitives/gm_polyarc_build.h"

using gm_model_detail::pointsOf;
using gm_model_detail::u16;

namespace {

// The pens as 16-bit values; empty when n is below 1 or memory runs out.
template <class Pen>
std::vector<uint16_t> narrowed(const Pen* pens, int n)
{
    // The kernel wants an array of unsigned 16-bit pens, while callers hold short or int ones, so
    // the values need a converted copy. A pen of -1 becomes 65535, and an int of 65537 becomes 1.
    std::vector<uint16_t> out;
    if (n < 1 || !pens) {
        return out;
    }
    try {
        out.assign(pens, pens + n);
    } catch (const std::bad_alloc&) {
        // Running out of memory is turned into an empty result here, so the exception does not
        // reach the callers. They take empty to mean "nothing to do".
        out.clear();
    }
    return out;
}

} // namespace

bool CGmModel::addCurveStartPoint(const CGmPoint& p, short pen, int flags)
{
    // A curve is made over several calls, one for each point, all adding to this model. Only the
    // start point takes flags, which are cut to 16 bits like the pen.
    return gm_curve_startpoint(&m_model, u16(pen), &p, u16(flags)) == 0;
}

bool CGmModel::addCurveMidPoint(const CGmPoint& p, short pen)
{
    return gm_curve_midpoint(&m_model, u16(pen), &p) == 0;
}

bool CGmModel::addCurveArcPoint(const CGmPoint& p, short pen)
{
    // An arc point goes through a kernel call of its own, so the model can tell it from a plain
    // mid point.
    return gm_curve_arcpoint(&m_model, u16(pen), &p) == 0;
}

bool CGmModel::addCurveEndPoint(const CGmPoint& p, short pen)
{
    return gm_curve_endpoint(&m_model, u16(pen), &p) == 0;
}

bool CGmModel::cupBuild(const CGmPointArray& pts, double radiusH, double radiusV, const CGmVector& axis,
                        double angleTol, double diameter, short ductPen, short elbowPen)
{
    // The old contents go before the input is checked, so a false result never leaves the previous
    // route in place. With fewer than two points the && stops before the kernel is called and the
    // model stays empty.
    gm_model_release(&m_model);
    return pts.length() >= 2 && gm_polyarc_build_hv(&m_model, pointsOf(pts), pts.length(), radiusH, radiusV, &axis,
                                                    angleTol, diameter, u16(ductPen), u16(elbowPen)) == 0;
}

bool CGmModel::cupBuild(const CGmPointArray& pts, const double* radii, double radius, double diameter, short ductPen,
                        short elbowPen)
{
    // This overload takes radii as an array next to a single radius. The array is passed on with
    // no length of its own: the kernel is told only the number of points, so radii must be laid
    // out to match pts.
    gm_model_release(&m_model);
    return pts.length() >= 2 && gm_polyarc_build(&m_model, pointsOf(pts), radii, pts.length(), radius, diameter,
                                                 u16(ductPen), u16(elbowPen)) == 0;
}

bool CGmModel::cupBuildBevelled(const CGmPointArray& pts, double sizeH, double sizeV, const CGmVector& axis,
                                double angleTol, short pen)
{
    // As in cupBuild, the model is emptied first and a route needs at least two points. There is
    // only one pen here, and no diameter.
    gm_model_release(&m_model);
    return pts.length() >= 2 && gm_polyarc_build_bevelled_hv(&m_model, pointsOf(pts), pts.length(), sizeH, sizeV,
                                                             &axis, angleTol, u16(pen)) == 0;
}

bool CGmModel::cupBuildBevelled(const CGmPointArray& pts, const double* sizes, double size, short pen)
{
    // The sizes array follows the same rule as radii in cupBuild: its length is not passed, only
    // that of pts.
    gm_model_release(&m_model);
    return pts.length() >= 2 &&
           gm_polyarc_build_bevelled(&m_model, pointsOf(pts), sizes, pts.length(), size, u16(pen)) == 0;
}

double CGmModel::cupLength() const
{
    return gm_polyarc_length(&m_model);
}

double CGmModel::cupLengthToPoint(const CGmPoint& p) const
{
    // A negative length means that the point is not on the route. lengthsAlong relies on this.
    return gm_polyarc_length_to_point(&m_model, &p);
}

bool CGmModel::cupGetPointAtLength(double len, CGmPoint& p) const
{
    // Goes the opposite way to cupLengthToPoint, from a length to a point. The point is meaningful
    // only when the result is true.
    return gm_polyarc_point_at_len(&m_model, &p, len) == 0;
}

bool CGmModel::cupCutAtLength(double len, bool keepEnd)
{
    // Changes this model itself, so a caller who needs both parts must cut a copy. keepEnd is
    // handed on to choose the part that stays.
    return gm_polyarc_cut_at_dist(&m_model, len, keepEnd) == 0;
}

bool CGmModel::cupCutAtPoint(const CGmPoint& p, bool keepEnd)
{
    return gm_polyarc_cut_at_point(&m_model, &p, keepEnd) == 0;
}

// The raster is made in a model of its own, so that out may be this model.
void CGmModel::cupCreateRaster(double width, double spacing, const CGmVector& axis, CGmModel& out) const
{
    // The kernel reads this model while writing the raster, so out is replaced only when the
    // raster is done.
    CGmModel raster;
    gm_polyarc_raster(&m_model, raster, width, spacing, &axis);
    out.takeNodesFrom(raster);
}

bool CGmModel::cupGetBasePoints(CGmPointArray& pts) const
{
    pts.reset();
    CGmModel points;
    // The kernel delivers the points as nodes of a temporary model. The || order matters: room is
    // reserved only after the call has succeeded and the node count can be used.
    if (gm_polyarc_get_basepoints(&m_model, points) != 0 || !pts.preAlloc(points.nmbOfNodes())) {
        return false;
    }
    for (int i = 0; i < points.nmbOfNodes(); ++i) {
        if (!pts.append(CGmPoint(gm_node_point(points.m_model.nodes[i])))) {
            return false;
        }
    }
    return true;
}

bool CGmModel::cupGetBasePointDistances(CGmDoubleArray& d) const
{
    d.reset();
    CGmModel lengths;
    if (gm_polyarc_get_basepoints_distances(&m_model, lengths) != 0 || !d.preAlloc(lengths.nmbOfNodes())) {
        return false;
    }
    for (int i = 0; i < lengths.nmbOfNodes(); ++i) {
        // Each length comes back in the x field of a node, so y and z are not read.
        if (!d.append(lengths.m_model.nodes[i].x)) {
            return false;
        }
    }
    return true;
}

void CGmModel::cupAdjustLinetypes(const double* dist, const short* pens, int n)
{
    const std::vector<uint16_t> p = narrowed(pens, n);
    // An empty copy covers n below 1, null pens and lack of memory, and in each case the route is
    // left unchanged. Otherwise the copy holds exactly n pens, matching the count passed on with
    // dist.
    if (!p.empty()) {
        gm_polyarc_adjust_linetype(&m_model, dist, p.data(), n);
    }
}

void CGmModel::cupAdjustLinetypes(const double* dist, const int* pens, int n)
{
    // Same steps as the short overload. Only the width of the pens coming in differs, and narrowed
    // handles both.
    const std::vector<uint16_t> p = narrowed(pens, n);
    if (!p.empty()) {
        gm_polyarc_adjust_linetype(&m_model, dist, p.data(), n);
    }
}

namespace {

// The lengths along the route at which the points lie; empty when one is off the route, none are
// given or memory runs out.
std::vector<double> lengthsAlong(const gm_model* route, const CGmPointArray& pts)
{
    std::vector<double> lengths;
    try {
        for (int i = 0; i < pts.length(); ++i) {
            const CGmPoint p = pts[i];
            const double len = gm_polyarc_length_to_point(route, &p);
            if (len < 0) {
                // One point off the route drops the lengths already found. Skipping just that
                // point would shift the later lengths against their pens.
                return {};
            }
            lengths.push_back(len);
        }
    } catch (const std::bad_alloc&) {
        lengths.clear();
    }
    return lengths;
}

} // namespace

bool CGmModel::cupAdjustLinetypes(const CGmPointArray& pts, const short* pens)
{
    const std::vector<double> lengths = lengthsAlong(&m_model, pts);
    // An array without points also ends here, so false covers no points, a point off the route and
    // lack of memory. The model has not been touched by then.
    if (lengths.empty()) {
        return false;
    }
    // A list that is not empty has one length for each point, so pts.length() is the right count
    // for both lengths and pens. The pointer selects the overload taking distances.
    cupAdjustLinetypes(lengths.data(), pens, pts.length());
    return true;
}

bool CGmModel::cupAdjustLinetypes(const CGmPointArray& pts, const int* pens)
{
    const std::vector<double> lengths = lengthsAlong(&m_model, pts);
    if (lengths.empty()) {
        return false;
    }
    // The int pens are passed on as they are and narrowed in the overload called here.
    cupAdjustLinetypes(lengths.data(), pens, pts.length());
    return true;
}

// The first curve, or the first arc read as an elliptic arc of its four nodes.
bool CGmModel::getCurveAsPoly(CGmPointArray& pts, short& pen, double step)
{
    pts.reset();
    // Set before the search, so pen is 0 when nothing is found and also when an arc is read, as
    // only the curve branch sets it.
    pen = 0;
    for (int i = 0; i < m_model.count; ++i) {
        const gm_node& n = m_model.nodes[i];
        if (n.type == GMNODE_CURVE_HEADER || n.type == GMNODE_CURVE_STARTPOINT) {
            uint16_t flags = 0;
            // The position is passed by pointer, so the kernel gets a copy of the loop index.
            int at = i;
            const bool ok = gm_curve_to_points(&m_model, &at, step, &pts, &flags);
            // The pen is taken from the 16-bit value handed back by the conversion, and it is set
            // whether or not the conversion succeeded.
            pen = static_cast<short>(flags);
            return ok;
        }
        if (n.type == GMNODE_ARC_CENTER) {
            // An arc takes four nodes in a row. If it starts at node 7 of a model of 10, only
            // three remain and reading arc[3] would run past the end.
            if (m_model.count - i < 4) {
                return false;
            }
            const gm_node* arc = m_model.nodes + i;
            // The first node is the centre point, the next two are read as vectors, and the three
            // coordinates of the last are used as plain numbers, not as a position.
            return pts.buildEllipseArc(CGmPoint(gm_node_point(arc[0])), CGmVector(gm_node_point(arc[1])),
                                       CGmVector(gm_node_point(arc[2])), arc[3].x, arc[3].y, arc[3].z, step);
        }
    }
    return false;
}
