// The namespace Gm: the kernel's module settings (tolerances, warnings, hidden-line defaults) and
// three arc functions, over the value classes.
#pragma once

#include "geometry/kernel/gm_point_vector.h"
#include "geometry/kernel/gm_module.h"

namespace Gm {

// The point tolerance (1e-5 after start-up) and the angle tolerance in radians (0.1 degree).
KESTRUM_API double equPointTole();
KESTRUM_API double equFiiTole();
// Point tolerance t, line tolerance 5 t, fourth tolerance t; the angle tolerance stays. true.
KESTRUM_API bool setEquPointTole(double t);
// Angle tolerance a (radians); the others stay. true.
KESTRUM_API bool setEquFiiTole(double a);
// 0 switches the kernel's warning boxes off, any other value on.
KESTRUM_API void setWarningMode(int m);

// The module's default hidden-line options.
KESTRUM_API void getDefaultHideOptions(short& hiddenLinetype, short& resolution, double& tolerance1,
                                       double& tolerance2);
// Takes the linetype and tolerances; the resolution only when it is 16, 24, 32, 48 or 64.
KESTRUM_API void setDefaultHideOptions(short hiddenLinetype, short resolution, double tolerance1, double tolerance2);

// The centre (and unit normal) of the circle through three points; false when they give none.
KESTRUM_API bool calcArcCenter(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, CGmPoint& centre);
KESTRUM_API bool calcArcCenterAndNormal(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, CGmPoint& centre,
                                        CGmVector& normal);
// start turned about the centre by angle (radians) counter-clockwise about the unit normal, which
// must be perpendicular to start - centre. false, with end = start, when start lies on the centre.
KESTRUM_API bool calcArcEndPoint(const CGmPoint& centre, const CGmPoint& start, const CGmVector& normal,
                                 double angle, CGmPoint& end);
// The angle 0..2 pi of p about the centre, from the start direction counter-clockwise about normal.
KESTRUM_API double arcFii(const CGmPoint& centre, const CGmVector& normal, const CGmPoint& start, const CGmPoint& p);
// b - a, one turn added when negative (so a difference below -2 pi stays negative).
KESTRUM_API double arcFii(double a, double b);

} // namespace Gm
