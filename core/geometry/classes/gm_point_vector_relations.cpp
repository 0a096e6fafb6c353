// The members of the point and vector value classes that take classes of the layers above theirs:
// coordinate systems, lines, segments, planes, point arrays and the namespace's default tolerances.
#include "geometry/kernel/gm_point_vector.h"

#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_line_plane.h"
#include "geometry/classes/gm_namespace.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/polygon/gm_point_array.h"

// Gives points and vectors their member forms of operations that need richer classes, each by a
// single forward. Changes of coordinate system go to the kernel with the object as both source and
// destination, so they overwrite it. Distances are asked of the other shape, with the point as the
// argument. The direction tests of a vector call their own overload that takes a tolerance, which
// is read from Gm::equFiiTole() at each call.
void CGmPoint::transFrom(const CGmCoordSystem& cs)
{
    gm_point_trans_from_cs(this, &cs, this);
}

void CGmPoint::transTo(const CGmCoordSystem& cs)
{
    gm_point_trans_to_cs(this, &cs, this);
}

double CGmPoint::distanceTo(const CGmLine& line) const
{
    return line.distanceTo(*this);
}

double CGmPoint::distanceTo(const CGmLineSegment& seg) const
{
    return seg.distanceTo(*this);
}

double CGmPoint::distanceTo(const CGmPlane& plane) const
{
    return plane.distanceTo(*this);
}

double CGmPoint::distanceTo(const CGmPointArray& pa) const
{
    return pa.distanceTo(*this);
}

double CGmPoint::distanceToXy(const CGmLine& line) const
{
    return line.distanceToXy(*this);
}

double CGmPoint::distanceToXy(const CGmLineSegment& seg) const
{
    return seg.distanceToXy(*this);
}

// CGmVector

bool CGmVector::isParallelTo(const CGmVector& v) const
{
    // The second argument selects the overload that takes a tolerance; without it the call would
    // resolve to this same method and recurse without end.
    return isParallelTo(v, Gm::equFiiTole());
}

bool CGmVector::isOppositeTo(const CGmVector& v) const
{
    return isOppositeTo(v, Gm::equFiiTole());
}

bool CGmVector::isPerpendicularTo(const CGmVector& v) const
{
    return isPerpendicularTo(v, Gm::equFiiTole());
}

bool CGmVector::isHorizontal() const
{
    return isHorizontal(Gm::equFiiTole());
}

bool CGmVector::isVertical() const
{
    return isVertical(Gm::equFiiTole());
}

void CGmVector::transFrom(const CGmCoordSystem& cs)
{
    gm_vector_trans_from_cs(this, &cs, this);
}

void CGmVector::transTo(const CGmCoordSystem& cs)
{
    gm_vector_trans_to_cs(this, &cs, this);
}
