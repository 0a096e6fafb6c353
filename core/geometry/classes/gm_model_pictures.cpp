// The model class: operations on edge pictures, the nearest-point picks and the collision tests.
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_model_internal.h"
#include "geometry/generators/gm_collision.h"
#include "geometry/pictures/gm_edgepic_ops.h"

using gm_model_detail::u16;

namespace {

// Factor from radians to degrees, 180 divided by pi. It is applied to an angle on its way into the
// kernel.
constexpr double kDegreesPerRadian = 57.29577951308232;

// The kernel takes the direction towards the viewer; the methods take the one the viewer looks in.
CGmVector towardsViewer(const CGmVector& view)
{
    // Turns the vector round without scaling it, so (0, 0, -1), looking down, becomes (0, 0, 1),
    // pointing up at the viewer.
    return CGmVector(-view.x, -view.y, -view.z);
}

} // namespace

bool CGmModel::edgePicToPlanPic()
{
    return gm_edgepic_to_planpic(&m_model) == 0;
}

bool CGmModel::edgePicToPolyPic(double maxStep)
{
    // The step is an angle in radians here and in degrees in the kernel: 0.1 becomes about 5.73.
    return gm_edgepic_to_polypic(&m_model, maxStep * kDegreesPerRadian) == 0;
}

void CGmModel::removeLinesOfType(short pen)
{
    // The pen is compared in the kernel as an unsigned 16-bit value, so a short of -1 is passed as
    // 65535.
    gm_edgepic_remove_lines(&m_model, u16(pen));
}

void CGmModel::orderByHiddens()
{
    gm_edgepic_order_by_hidden(&m_model);
}

// The result is true only when the kernel reports 0, so a caller should test it before using out.
bool CGmModel::getNearestCenterPoint(const CGmPoint& pick, const CGmVector& view, CGmPoint& out) const
{
    const CGmVector d = towardsViewer(view);
    return gm_edgepic_nearest_centerpoint(&m_model, &pick, &d, &out) == 0;
}

bool CGmModel::getNearestEndPoint(const CGmPoint& pick, const CGmVector& view, CGmPoint& out) const
{
    const CGmVector d = towardsViewer(view);
    // The kernel call also has a place for a vector that this method does not hand back, so a
    // local one receives it.
    CGmVector scratch;
    return gm_edgepic_nearest_endpoint(&m_model, &pick, &d, &out, &scratch) == 0;
}

bool CGmModel::getNearestEdgePoint(const CGmPoint& pick, const CGmVector& view, CGmPoint& out) const
{
    // Shares the search of getNearestEdgePointAndDir and drops the direction, so both give the
    // same point for the same pick.
    CGmVector scratch;
    return getNearestEdgePointAndDir(pick, view, out, scratch);
}

bool CGmModel::getNearestEdgePoint(const CGmPoint& pick, CGmPoint& out) const
{
    CGmVector scratch;
    return getNearestEdgePointAndDir(pick, out, scratch);
}

bool CGmModel::getNearestEdgePointAndDir(const CGmPoint& pick, const CGmVector& view, CGmPoint& out,
                                         CGmVector& dir) const
{
    const CGmVector d = towardsViewer(view);
    return gm_edgepic_nearest_point(&m_model, &pick, &d, &out, &dir) == 0;
}

bool CGmModel::getNearestEdgePointAndDir(const CGmPoint& pick, CGmPoint& out, CGmVector& dir) const
{
    // The null pointer stands for "no view direction". It selects the search without a view, while
    // the overload above passes a reversed view vector.
    return gm_edgepic_nearest_point(&m_model, &pick, nullptr, &out, &dir) == 0;
}

bool CGmModel::getNearestQuadrantPoint(const CGmPoint& pick, const CGmVector& view, const CGmVector& a,
                                       const CGmVector& b, CGmPoint& out) const
{
    const CGmVector d = towardsViewer(view);
    return gm_edgepic_nearest_quadrantpoint(&m_model, &pick, &d, &a, &b, &out) == 0;
}

bool CGmModel::getNearestEdgeIntersection(const CGmPoint& p1, const CGmPoint& p2, const CGmVector& v,
                                          CGmPoint& out) const
{
    // Unlike the view vectors of the other picks, v goes to the kernel as given, without being
    // reversed.
    return gm_edgepic_nearest_intersection_xy(&m_model, &p1, &p2, &v, &out) == 0;
}

int CGmModel::collisionCmp(const CGmModel& o, CGmModel& lines, CGmPoint& at) const
{
    // The kernel's int is returned unchanged, not turned into a bool as in the picks, so callers
    // must not read it as true for success.
    return gm_model_collision_cmp(&m_model, o, lines, &at);
}

int CGmModel::faceModelCollisionCmp(const CGmModel& o, CGmModel& lines, CGmPoint& at) const
{
    return gm_facemodel_collision_cmp(&m_model, o, lines, &at);
}
