// The point and vector value classes: arithmetic here, everything else through the kernel's functions.
// The members that take the classes of the layers above (coordinate systems, lines, planes, point
// arrays, the namespace's tolerances) are defined with those classes, in gm_point_vector_relations.cpp.
#include "geometry/kernel/gm_point_vector.h"

#include "geometry/kernel/gm_kernel.h"

// CGmPoint

CGmPoint& CGmPoint::operator=(const double* p)
{
    // The three values are read before the kernel writes, so p may point at this object's own
    // coordinates.
    gm_point_set(this, p[0], p[1], p[2]);
    return *this;
}

void CGmPoint::set(double x_, double y_, double z_)
{
    gm_point_set(this, x_, y_, z_);
}

CGmPoint CGmPoint::operator+(const CGmVector& v) const
{
    return CGmPoint(x + v.x, y + v.y, z + v.z);
}

CGmPoint CGmPoint::operator-(const CGmVector& v) const
{
    return CGmPoint(x - v.x, y - v.y, z - v.z);
}

CGmVector CGmPoint::operator-(const CGmPoint& q) const
{
    // The result points from q to this point: (5, 2, 0) minus (1, 2, 0) gives (4, 0, 0).
    return CGmVector(x - q.x, y - q.y, z - q.z);
}

CGmPoint& CGmPoint::operator+=(const CGmVector& v)
{
    // The sum is complete in a temporary before it is assigned, so the arithmetic stays in
    // operator+ alone; operator-= works the same way through operator-.
    return *this = *this + v;
}

CGmPoint& CGmPoint::operator-=(const CGmVector& v)
{
    return *this = *this - v;
}

// Both coordinates are passed on by value, so q may be this point, which then simply drops to z =
// 0.
void CGmPoint::copyXy(const CGmPoint& q)
{
    set(q.x, q.y, 0);
}

// Every mean is computed before set writes, so this point may itself be a or b. With x values 2
// and 6 the new x is 4.
void CGmPoint::setMidOf(const CGmPoint& a, const CGmPoint& b)
{
    set((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5);
}

void CGmPoint::setFromTo(const CGmPoint& a, const CGmPoint& b, double d)
{
    // The kernel lets the output be one of its inputs, so this point may be a or b and can be
    // moved along the connection in place.
    gm_point_move_p(this, &a, &b, d);
}

void CGmPoint::move(const CGmPoint& p, const CGmVector& v, double d)
{
    gm_point_move_v(this, &p, &v, d);
}

void CGmPoint::move(const CGmVector& v, double d)
{
    // This point is both source and target, which the kernel's point functions allow.
    gm_point_move_v(this, this, &v, d);
}

void CGmPoint::rotateByX(double angle)
{
    gm_point_rotate_by_x(this, angle);
}

void CGmPoint::rotateByY(double angle)
{
    gm_point_rotate_by_y(this, angle);
}

void CGmPoint::rotateByZ(double angle)
{
    gm_point_rotate_by_z(this, angle);
}

void CGmPoint::swapWith(CGmPoint& o)
{
    gm_point_swap(this, &o);
}

double CGmPoint::distanceTo(const CGmPoint& q) const
{
    return gm_distance(this, &q);
}

double CGmPoint::distanceToXy(const CGmPoint& q) const
{
    return gm_distance_xy(this, &q);
}

// CGmVector

CGmVector& CGmVector::operator=(const double* p)
{
    gm_vector_set(this, p[0], p[1], p[2]);
    return *this;
}

void CGmVector::set(double x_, double y_, double z_)
{
    gm_vector_set(this, x_, y_, z_);
}

// The order of the subtraction sets the direction, from a to b: a = (1, 1, 0) and b = (4, 5, 0)
// give (3, 4, 0), with its full length of 5.
void CGmVector::build(const CGmPoint& a, const CGmPoint& b)
{
    *this = b - a;
}

double CGmVector::buildUnitVector(const CGmPoint& a, const CGmPoint& b)
{
    // The kernel snaps the unit vector to the axes, so scaling it by the returned distance need
    // not reproduce b exactly.
    return gm_unitvector_build(&a, &b, this);
}

CGmVector CGmVector::operator*(double f) const
{
    return CGmVector(x * f, y * f, z * f);
}

CGmVector CGmVector::operator/(double f) const
{
    // f must not be zero, as it is used without a test.
    return CGmVector(x / f, y / f, z / f);
}

CGmVector& CGmVector::operator*=(double f)
{
    return *this = *this * f;
}

CGmVector& CGmVector::operator/=(double f)
{
    return *this = *this / f;
}

double CGmVector::length() const
{
    return gm_vector_get_len(this);
}

bool CGmVector::setLength(double len)
{
    // The kernel answers 0 for success and -1 for a zero vector; the comparison turns that into
    // true and false. norm() does the same.
    return gm_vector_set_len(this, len) == 0;
}

bool CGmVector::norm()
{
    return gm_vector_normalize(this) == 0;
}

CGmVector CGmVector::normCopy() const
{
    CGmVector v;
    // The status is not passed on, so a caller that has to detect a zero vector should use norm()
    // instead.
    gm_vector_normalcopy(&v, this);
    return v;
}

CGmVector CGmVector::normCopyXy() const
{
    CGmVector v;
    gm_vector_normalcopy_xy(&v, this);
    return v;
}

void CGmVector::negate()
{
    gm_vector_negation(this);
}

CGmVector CGmVector::negaCopy() const
{
    CGmVector v;
    gm_vector_negacopy(&v, this);
    return v;
}

double CGmVector::dotProduct(const CGmVector& v) const
{
    return gm_vector_dotproduct(this, &v);
}

CGmVector CGmVector::crossProduct(const CGmVector& v) const
{
    CGmVector out;
    // The kernel's out must not be one of the operands. The local keeps that rule even for a =
    // a.crossProduct(b), because a is assigned only after the product is finished.
    gm_vector_crossproduct(this, &v, &out);
    return out;
}

CGmVector CGmVector::normCrossProduct(const CGmVector& v) const
{
    CGmVector out;
    // A product shorter than 1e-4 is not normalised, so nearly parallel operands do not give a
    // unit vector: two unit vectors 0.00005 radians apart have a product of about that length.
    gm_vector_crossproduct_normalized(this, &v, &out);
    return out;
}

CGmVector CGmVector::normDirBetween(const CGmVector& v) const
{
    CGmVector out;
    // Opposite directions have no bisector. The kernel reports them by a status that is not passed
    // on here, so callers must rule that case out first.
    gm_vector_normalized_midway(this, &v, &out);
    return out;
}

CGmVector CGmVector::defaultNormal() const
{
    CGmVector out;
    gm_vector_default_normal(this, &out);
    return out;
}

double CGmVector::angleTo(const CGmVector& v) const
{
    return gm_vector_angle(this, &v);
}

double CGmVector::angleAtPlane(const CGmVector& a, const CGmVector& b) const
{
    // a serves as the zero direction and b as the quarter turn, so b itself lies at pi/2 and its
    // opposite at 3 pi/2. Swapping the two axes reverses the sense of the angle.
    return gm_vector_angle_at_plane(this, &a, &b);
}

bool CGmVector::isParallelTo(const CGmVector& v, double tolerance) const
{
    return gm_vector_are_parallel(this, &v, tolerance) != 0;
}

bool CGmVector::isOppositeTo(const CGmVector& v, double tolerance) const
{
    return gm_vector_are_against(this, &v, tolerance) != 0;
}

bool CGmVector::isPerpendicularTo(const CGmVector& v, double tolerance) const
{
    return gm_vector_are_perpendicular(this, &v, tolerance) != 0;
}

bool CGmVector::isHorizontal(double tolerance) const
{
    return gm_vector_is_horizontal(this, tolerance) != 0;
}

bool CGmVector::isVertical(double tolerance) const
{
    return gm_vector_is_vertical(this, tolerance) != 0;
}
