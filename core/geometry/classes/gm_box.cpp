// The oriented box: construction from unit directions and sizes, the line crossing and the transforms.
#include "geometry/classes/gm_box.h"

#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_line_plane.h"
#include "geometry/kernel/gm_kernel.h"

CGmBox::CGmBox() : m_centre(), m_lengthAxis(1, 0, 0), m_heightAxis(0, 0, 1), m_width(1.0) {}

CGmBox::CGmBox(const CGmPoint& centre, const CGmVector& direction, const CGmVector& normal, double length,
               double width, double height)
{
    set(centre, direction, normal, length, width, height);
}

void CGmBox::set(const CGmPoint& centre, const CGmVector& direction, const CGmVector& normal, double length,
                 double width, double height)
{
    m_centre = centre;
    m_lengthAxis = direction.normCopy() * length;
    m_heightAxis = normal.normCopy() * height;
    m_width = width;
}

void CGmBox::get(CGmPoint& centre, CGmVector& direction, CGmVector& normal, double& length, double& width,
                 double& height) const
{
    centre = m_centre;
    direction = m_lengthAxis.normCopy();
    normal = m_heightAxis.normCopy();
    length = m_lengthAxis.length();
    width = m_width;
    height = m_heightAxis.length();
}

bool CGmBox::getIntersectionPoint(const CGmLine& line, CGmPoint& out, int& code) const
{
    const CGmPoint p = line.point();
    const CGmVector u = line.direction();
    const CGmVector lengthDir = m_lengthAxis.normCopy(), heightDir = m_heightAxis.normCopy();
    const int r = gm_line_box_intersection(&p, &u, &m_centre, &lengthDir, &heightDir, m_lengthAxis.length(), m_width,
                                           m_heightAxis.length(), &out);
    code = r >= 0 ? r : -r;
    return r >= 0;
}

// The centre moves as a point and the three axes as vectors; the width is read back from the
// moved width axis, so the sizes follow any scaling of the system.
void CGmBox::transform(const CGmCoordSystem& cs, bool fromSystem)
{
    // Normalised here rather than by normCrossProduct, which leaves a cross product shorter than
    // 1e-4 as it is: a box whose length times height is below that would lose its width.
    CGmVector w = m_heightAxis.crossProduct(m_lengthAxis);
    w.norm();
    w *= m_width;
    if (fromSystem) {
        m_centre.transFrom(cs);
        m_lengthAxis.transFrom(cs);
        m_heightAxis.transFrom(cs);
        w.transFrom(cs);
    } else {
        m_centre.transTo(cs);
        m_lengthAxis.transTo(cs);
        m_heightAxis.transTo(cs);
        w.transTo(cs);
    }
    m_width = w.length();
}

void CGmBox::transFrom(const CGmCoordSystem& cs)
{
    transform(cs, true);
}

void CGmBox::transTo(const CGmCoordSystem& cs)
{
    transform(cs, false);
}
