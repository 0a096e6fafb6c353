// CQ3dGeometry: the view as two angles, the drawing control's kept view and zooming.
#include "model/classes/q3d_geometry.h"

#include <cmath>

#include "geometry/kernel/gm_point_vector.h"

namespace q3d_geometry_view_detail {
constexpr double kPi = 3.14159265358979323846;
// Multiplying by this turns degrees into radians; dividing turns radians back into degrees.
constexpr double kDegree = kPi / 180.0;
} // namespace q3d_geometry_view_detail

// Turns the two angles into a unit direction, pointing from the viewer into the scene, and an up
// vector at right angles to it. Horizontal 270 and vertical 0 give the direction (0, 1, 0) and up
// (0, 0, 1).
void CQ3dGeometry::getViewDirection(CGmVector& dir, CGmVector& up) const
{
    using q3d_geometry_view_detail::kDegree;
    const double h = m_viewAngleHorizontal * kDegree, v = m_viewAngleVertical * kDegree;
    CGmVector base(-std::cos(h), -std::sin(h), 0);
    // Close to straight down or up the direction is nearly parallel to the z axis and the cross
    // product below would vanish, so up is taken from the horizontal angle. At 270 it is (0, 1, 0)
    // looking down and the opposite looking up, which continues the general case without a jump.
    if (m_viewAngleVertical > 89.9f) {
        dir.set(0, 0, -1);
        up = base.normCopy();
        return;
    }
    if (m_viewAngleVertical < -89.9f) {
        dir.set(0, 0, 1);
        up = base.normCopy().negaCopy();
        return;
    }
    const double c = std::fabs(std::cos(v));
    dir = CGmVector(-std::cos(h) * c, -std::sin(h) * c, -std::sin(v)).normCopy();
    up = dir.crossProduct(CGmVector(0, 0, 1)).crossProduct(dir).normCopy();
}

// The inverse of getViewDirection: (0, 1, 0) gives vertical 0 and horizontal 270. The length of
// the vector does not matter, as it is normalised first.
void CQ3dGeometry::setViewDirection(const CGmVector& direction)
{
    using q3d_geometry_view_detail::kDegree;
    const CGmVector d = direction.normCopy();
    // Directions within about 8 degrees of the vertical snap to it. They say little about the
    // horizontal angle, so it is fixed at 270, which puts the y axis upwards in a view from above.
    if (d.z < -0.99) {
        m_viewAngleHorizontal = 270;
        m_viewAngleVertical = 90;
        return;
    }
    if (d.z > 0.99) {
        m_viewAngleHorizontal = 270;
        m_viewAngleVertical = -90;
        return;
    }
    m_viewAngleVertical = static_cast<float>(std::asin(-d.z) / kDegree);
    const CGmVector flat = CGmVector(d.x, d.y, 0).normCopy();
    // The clamp keeps rounding from pushing the value outside -1 to 1, where acos gives no number.
    // acos covers only 0 to 180, so the sign of y picks the other half of the circle.
    double h = std::acos(std::fmax(-1.0, std::fmin(1.0, -flat.x))) / kDegree;
    if (flat.y > 0)
        h = 360 - h;
    m_viewAngleHorizontal = static_cast<float>(h);
}

void CQ3dGeometry::setDefaultViewDirection()
{
    CGmPoint viewPoint;
    // The view point is where the viewer stands; negated, it is the direction from there to the
    // origin. Without a default view point the angles stay as they were.
    if (m_model.getDefaultViewPoint(viewPoint))
        setViewDirection(CGmVector(-viewPoint.x, -viewPoint.y, -viewPoint.z));
}

void CQ3dGeometry::getViewAngle(float& horizontal, float& vertical) const
{
    horizontal = m_viewAngleHorizontal;
    vertical = m_viewAngleVertical;
}

// Each angle is checked by itself, and one out of range leaves the old value in place. Horizontal
// values above 359.9 become 0, so the full circle and the start are the same angle.
void CQ3dGeometry::setViewAngle(float horizontal, float vertical)
{
    if (horizontal >= 0 && horizontal <= 360)
        m_viewAngleHorizontal = horizontal > 359.9f ? 0.0f : horizontal;
    if (vertical >= -90 && vertical <= 90)
        m_viewAngleVertical = vertical;
}

// Wraps round the circle: 350 plus 20 gives 10, and 0 minus 15 gives 345.
void CQ3dGeometry::rotateViewAngleHorizontal(float degrees)
{
    float h = m_viewAngleHorizontal + degrees;
    while (h < -0.00001f)
        h += 360;
    while (h > 360.00001f)
        h -= 360;
    // Angles close to the full circle snap to 0 so that stepping round comes back to the start.
    if (std::fabs(h) < 0.5f || std::fabs(h - 360) < 0.5f)
        h = 0;
    m_viewAngleHorizontal = h;
}

void CQ3dGeometry::rotateViewAngleVertical(float degrees)
{
    const float v = m_viewAngleVertical + degrees;
    // The vertical angle stops at the poles instead of wrapping: 80 plus 20 gives 90.
    m_viewAngleVertical = v < -90 ? -90.0f : v > 90 ? 90.0f : v;
}

void CQ3dGeometry::setViewMode(int mode, bool resetView)
{
    if (mode == m_viewMode)
        return;
    // The picture was made for the old mode, so it is dropped. Clearing m_viewInitialized as well
    // makes the next drawing fit the view afresh.
    m_pic.reset();
    m_viewMode = static_cast<int8_t>(mode);
    if (resetView)
        m_viewInitialized = 0;
}

void CQ3dGeometry::saveBrennoZoomInfo(const double v[4])
{
    for (int i = 0; i < 4; ++i)
        m_viewInfo[i] = v[i];
    m_viewInitialized = 1;
}

// Lays out the ten numbers the control takes: four kept ones, the direction negated so that it
// points towards the viewer, and up. The array is filled even when the result is false, meaning
// that no view has been kept yet.
bool CQ3dGeometry::getBrennoViewInfo(double out[10]) const
{
    CGmVector dir, up;
    getViewDirection(dir, up);
    for (int i = 0; i < 4; ++i)
        out[i] = m_viewInfo[i];
    out[4] = -dir.x;
    out[5] = -dir.y;
    out[6] = -dir.z;
    out[7] = up.x;
    out[8] = up.y;
    out[9] = up.z;
    return m_viewInitialized != 0;
}

bool CQ3dGeometry::getViewState(double out[6]) const
{
    for (int i = 0; i < 4; ++i)
        out[i] = m_viewInfo[i];
    out[4] = m_viewAngleHorizontal;
    out[5] = m_viewAngleVertical;
    return m_viewInitialized != 0;
}

// Takes the six numbers in the order getViewState gives them and marks the view as kept, so the
// next drawing uses it instead of fitting one.
void CQ3dGeometry::setViewState(const double in[6])
{
    for (int i = 0; i < 4; ++i)
        m_viewInfo[i] = in[i];
    m_viewAngleHorizontal = static_cast<float>(in[4]);
    m_viewAngleVertical = static_cast<float>(in[5]);
    m_viewInitialized = 1;
}

// Before a view is kept, the factor replaces the initial coefficient, so 2 and then 3 leave 3.
// Afterwards factors multiply up, here to 6, and the first two numbers of the view stay untouched.
void CQ3dGeometry::zoom(float factor)
{
    if (!m_viewInitialized) {
        m_initialZoomCoeff = factor;
        return;
    }
    m_viewInfo[2] *= factor;
    m_viewInfo[3] *= factor;
}

// Only notes the request; configureView carries it out once at the next drawing with a kept view.
// A second call before then replaces the first.
void CQ3dGeometry::setZoomPlusPoint(long x, long y, float factor)
{
    m_zoomPlusPointSet = 1;
    m_zoomPlusX = x;
    m_zoomPlusY = y;
    m_zoomPlusFactor = factor;
}

bool CQ3dGeometry::hasZoomPlusPoint(long& x, long& y, float& factor) const
{
    x = m_zoomPlusX;
    y = m_zoomPlusY;
    factor = m_zoomPlusFactor;
    return m_zoomPlusPointSet != 0;
}

void CQ3dGeometry::resetZoomPlusPoint()
{
    m_zoomPlusPointSet = 0;
    m_zoomPlusX = m_zoomPlusY = 0;
    m_zoomPlusFactor = 0;
}
