// The coordinate-system class: the kernel's gm_cs with building, moving, rotating and inverting.
#pragma once

#include "geometry/kernel/gm_point_vector.h"
#include "geometry/kernel/gm_cs.h"

// The matrix as rows of four doubles, the form in which the class hands its values out.
typedef double GmMatrix4[4][4];

// A coordinate system. It is a gm_cs and nothing more (the kernel record is its only base and it
// adds no fields), so &cs can be given to every kernel function that takes a gm_cs. A system S
// carries local coordinates into world coordinates: world = S * local.
class KESTRUM_API CGmCoordSystem : public gm_cs {
public:
    // The identity.
    CGmCoordSystem();
    CGmCoordSystem(const CGmCoordSystem& o);
    CGmCoordSystem& operator=(const CGmCoordSystem& o);
    // The 16 doubles of four rows.
    CGmCoordSystem& operator=(const double (*rows)[4]);

    operator GmMatrix4&() { return *reinterpret_cast<GmMatrix4*>(m); }
    operator const GmMatrix4&() const { return *reinterpret_cast<const GmMatrix4*>(m); }

    // Origin, X and Z normalised; Y = Z x X.
    void init(const CGmPoint& origin, const CGmVector& x, const CGmVector& z);
    // The four columns as given, not normalised.
    void set(const CGmPoint& origin, const CGmVector& x, const CGmVector& y, const CGmVector& z);
    void setOrigo(const CGmPoint& origin);
    void setX(const CGmVector& v);
    void setY(const CGmVector& v);
    void setZ(const CGmVector& v);
    void get(CGmPoint& origin, CGmVector& x, CGmVector& y, CGmVector& z) const;
    CGmPoint origo() const;
    CGmVector x() const;
    CGmVector y() const;
    CGmVector z() const;
    void setIdentity();

    // The identity with origin (-dx, -dy, -dz).
    void initForMove(double dx, double dy, double dz);
    // this = A * B^-1 for the frames A (oA, xA, zA) and B (oB, xB, zB), as init builds them:
    // transforming out of this system carries geometry placed at frame B onto frame A.
    void initForMoveAndRotate(const CGmPoint& oA, const CGmVector& xA, const CGmVector& zA, const CGmPoint& oB,
                              const CGmVector& xB, const CGmVector& zB);
    // The same with both origins at (0, 0, 0).
    void initForRotate(const CGmVector& xA, const CGmVector& zA, const CGmVector& xB, const CGmVector& zB);

    // this = this^-1; false, unchanged, for a singular matrix.
    bool inverse();
    // this = o^-1; false, unchanged, for a singular o.
    bool setInversedOf(const CGmCoordSystem& o);
    // this = this * o.
    void multiplyWith(const CGmCoordSystem& o);
    CGmCoordSystem multipliedWith(const CGmCoordSystem& o) const;

    // Turns the system about its own X, Y or Z axis through its own origin; the angle in degrees.
    void rotateByX(float deg);
    void rotateByY(float deg);
    void rotateByZ(float deg);

    // The axis and signed angle (radians) of the rotation that turns the direction pair (a1, a2)
    // onto (b1, b2): rotating a1 and a2 about axis by angle gives b1 and b2. The pairs are
    // expected perpendicular and unit; first directions within 0.1 degree of agreeing or of
    // opposite are taken as exactly so.
    static void buildRotationAxisAndAngle(const CGmVector& a1, const CGmVector& a2, const CGmVector& b1,
                                          const CGmVector& b2, CGmVector& axis, double& angle);

private:
    void rotateBy(int axis, float deg);
};

static_assert(sizeof(CGmCoordSystem) == 128, "16 doubles");
static_assert(std::is_standard_layout<CGmCoordSystem>::value, "laid out as gm_cs");
