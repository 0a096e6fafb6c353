// The coordinate-system class: frames, moves, local rotations, inverses and the axis and angle
// of the rotation between two direction pairs.
#include "geometry/classes/gm_coord_system.h"

#include <cmath>

namespace {

// The degree factor of the local rotations (not exactly pi / 180 in its last digits).
constexpr double kDegree = 0.017453292519943278;
constexpr double kCsTenthDegree = 0.0017453292519943296;
constexpr double kPiLessTenthDegree = 3.139847324337799;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

// Below this length the antisymmetric part of a rotation matrix (twice the sine of its angle along
// its axis) no longer gives a reliable direction: the rotation is a half turn.
constexpr double kHalfTurnAxis = 1e-6;

double at(const gm_cs& cs, int row, int col)
{
    return cs.m[4 * row + col];
}

// The axis of a half turn M from its symmetric part, (M + M^T) / 2 - cos(angle) I = (1 - cos) k k^T:
// the column with the largest diagonal value, normalised, turned towards hint.
CGmVector halfTurnAxis(const gm_cs& M, const CGmVector& hint)
{
    const double cosAngle = (at(M, 0, 0) + at(M, 1, 1) + at(M, 2, 2) - 1) / 2;
    int best = 0;
    for (int j = 1; j < 3; ++j) {
        if (at(M, j, j) > at(M, best, best)) {
            best = j;
        }
    }
    double col[3];
    for (int i = 0; i < 3; ++i) {
        col[i] = (at(M, i, best) + at(M, best, i)) / 2 - (i == best ? cosAngle : 0.0);
    }
    CGmVector axis(col);
    axis.norm();
    if (axis.dotProduct(hint) < 0) {
        axis.negate();
    }
    return axis;
}

} // namespace

CGmCoordSystem::CGmCoordSystem() : gm_cs()
{
    setIdentity();
}

CGmCoordSystem::CGmCoordSystem(const CGmCoordSystem& o) : gm_cs()
{
    gm_cs_copy(this, &o);
}

CGmCoordSystem& CGmCoordSystem::operator=(const CGmCoordSystem& o)
{
    gm_cs_copy(this, &o);
    return *this;
}

CGmCoordSystem& CGmCoordSystem::operator=(const double (*rows)[4])
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[4 * r + c] = rows[r][c];
        }
    }
    return *this;
}

void CGmCoordSystem::init(const CGmPoint& origin, const CGmVector& x, const CGmVector& z)
{
    gm_cs_init(this, &origin, &x, nullptr, &z);
}

void CGmCoordSystem::set(const CGmPoint& origin, const CGmVector& x, const CGmVector& y, const CGmVector& z)
{
    setOrigo(origin);
    setX(x);
    setY(y);
    setZ(z);
}

void CGmCoordSystem::setOrigo(const CGmPoint& origin)
{
    gm_cs_set_origo(this, &origin);
}

void CGmCoordSystem::setX(const CGmVector& v)
{
    gm_cs_set_x(this, &v);
}

void CGmCoordSystem::setY(const CGmVector& v)
{
    gm_cs_set_y(this, &v);
}

void CGmCoordSystem::setZ(const CGmVector& v)
{
    gm_cs_set_z(this, &v);
}

void CGmCoordSystem::get(CGmPoint& origin, CGmVector& x, CGmVector& y, CGmVector& z) const
{
    gm_cs_get_vectors(this, &origin, &x, &y, &z);
}

CGmPoint CGmCoordSystem::origo() const
{
    CGmPoint p;
    gm_cs_get_origo(this, &p);
    return p;
}

CGmVector CGmCoordSystem::x() const
{
    CGmVector v;
    gm_cs_get_x(this, &v);
    return v;
}

CGmVector CGmCoordSystem::y() const
{
    CGmVector v;
    gm_cs_get_y(this, &v);
    return v;
}

CGmVector CGmCoordSystem::z() const
{
    CGmVector v;
    gm_cs_get_z(this, &v);
    return v;
}

void CGmCoordSystem::setIdentity()
{
    gm_cs_identity(this);
}

void CGmCoordSystem::initForMove(double dx, double dy, double dz)
{
    setIdentity();
    setOrigo(CGmPoint(-dx, -dy, -dz));
}

void CGmCoordSystem::initForMoveAndRotate(const CGmPoint& oA, const CGmVector& xA, const CGmVector& zA,
                                          const CGmPoint& oB, const CGmVector& xB, const CGmVector& zB)
{
    CGmCoordSystem a, b;
    a.init(oA, xA, zA);
    b.init(oB, xB, zB);
    b.inverse();
    gm_cs_multiply(&a, &b, this);
}

void CGmCoordSystem::initForRotate(const CGmVector& xA, const CGmVector& zA, const CGmVector& xB,
                                   const CGmVector& zB)
{
    const CGmPoint origin;
    initForMoveAndRotate(origin, xA, zA, origin, xB, zB);
}

bool CGmCoordSystem::inverse()
{
    return gm_cs_inverse(this, this) == 0;
}

bool CGmCoordSystem::setInversedOf(const CGmCoordSystem& o)
{
    return gm_cs_inverse(&o, this) == 0;
}

void CGmCoordSystem::multiplyWith(const CGmCoordSystem& o)
{
    *this = multipliedWith(o);
}

CGmCoordSystem CGmCoordSystem::multipliedWith(const CGmCoordSystem& o) const
{
    CGmCoordSystem product;
    gm_cs_multiply(this, &o, &product);
    return product;
}

// this = this * R, R the rotation by deg about axis 0 (X), 1 (Y) or 2 (Z): the rotation acts in
// the system's own frame.
void CGmCoordSystem::rotateBy(int axis, float deg)
{
    const double a = static_cast<double>(deg) * kDegree;
    const double c = std::cos(a), s = std::sin(a);
    // The two other axes in cyclic order: the rotation turns i towards j.
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    CGmCoordSystem r;
    r.m[4 * i + i] = c;
    r.m[4 * i + j] = -s;
    r.m[4 * j + i] = s;
    r.m[4 * j + j] = c;
    multiplyWith(r);
}

void CGmCoordSystem::rotateByX(float deg)
{
    rotateBy(0, deg);
}

void CGmCoordSystem::rotateByY(float deg)
{
    rotateBy(1, deg);
}

void CGmCoordSystem::rotateByZ(float deg)
{
    rotateBy(2, deg);
}

void CGmCoordSystem::buildRotationAxisAndAngle(const CGmVector& a1, const CGmVector& a2, const CGmVector& b1,
                                               const CGmVector& b2, CGmVector& axis, double& angle)
{
    const double t = a1.angleTo(b1);
    if (t < kCsTenthDegree) {
        // The first directions agree: a turn about a1 brings a2 onto b2.
        axis = a1;
        angle = a2.angleTo(b2);
        const CGmVector c = a2.crossProduct(a1);
        if (c.angleTo(b2) < kHalfPi) {
            angle = -angle;
        }
        return;
    }
    if (t > kPiLessTenthDegree) {
        // The first directions are opposite: a half turn about an axis across a1.
        const double s = a2.angleTo(b2);
        if (s < kCsTenthDegree) {
            axis = a2;
        } else if (s > kPiLessTenthDegree) {
            axis = a2.normCrossProduct(a1);
        } else {
            axis = a2.normDirBetween(b2);
        }
        angle = kPi;
        return;
    }
    CGmCoordSystem M;
    M.initForRotate(a1, a2, b1, b2);
    const CGmVector X = M.x(), Y = M.y(), Z = M.z();
    // The antisymmetric part of M: the axis of the rotation that M undoes, that is of a onto b.
    axis.set(Z.y - Y.z, X.z - Z.x, Y.x - X.y);
    if (std::sqrt(axis.dotProduct(axis)) < kHalfTurnAxis) {
        // A half turn leaves no antisymmetric part; its axis comes from the symmetric part.
        axis = halfTurnAxis(M, axis);
    } else {
        axis.norm();
    }
    const CGmVector n = axis.defaultNormal();
    const CGmVector w = n.crossProduct(axis);
    CGmVector turned = n;
    turned.transTo(M);
    // The angle between n and its turned copy, from sine and cosine: an arc cosine alone loses
    // half the digits near a half turn.
    const CGmVector sine = n.crossProduct(turned);
    angle = std::atan2(std::sqrt(sine.dotProduct(sine)), n.dotProduct(turned));
    if (turned.angleTo(w) < kHalfPi) {
        angle = -angle;
    }
}
