// The members of the point-array class that take classes of the layers above it: coordinate systems
// and line segments.
#include "geometry/polygon/gm_point_array.h"

#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_line_plane.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/polygon/gm_polygon.h"

void CGmPointArray::transFrom(const CGmCoordSystem& cs)
{
    for (int i = 0; i < m_count; ++i) {
        gm_point_trans_from_cs(&m_points[i], &cs, &m_points[i]);
    }
}

void CGmPointArray::transTo(const CGmCoordSystem& cs)
{
    for (int i = 0; i < m_count; ++i) {
        gm_point_trans_to_cs(&m_points[i], &cs, &m_points[i]);
    }
}

bool CGmPointArray::lineSegInsideXy(const CGmLineSegment& s, double& v) const
{
    v = 0;
    if (m_count < 1 || !m_points) {
        return false;
    }
    const CGmPoint a = s.start(), b = s.end();
    return gm_poly_lineseg_inside_xy(&a, &b, m_points, m_count, &v) > 0;
}
