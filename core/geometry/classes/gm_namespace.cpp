// The namespace Gm: module settings read and written through the kernel's module functions, and
// the arc functions.
#include "geometry/classes/gm_namespace.h"

#include <cmath>

// Reads and changes settings that the kernel holds for the whole module, and works out arc
// centres, end points and angles. A setter for one tolerance fetches the full set, alters its own
// fields and writes the set back, so the other tolerances survive. The arc functions either turn
// kernel status 0 into true or compute directly with vectors. calcArcEndPoint takes its limit from
// equPointTole, so its result follows the current setting.
double Gm::equPointTole()
{
    gm_tolerances t;
    gm_tolerances_get(&t);
    return t.point;
}

double Gm::equFiiTole()
{
    gm_tolerances t;
    gm_tolerances_get(&t);
    return t.angleRad;
}

bool Gm::setEquPointTole(double t)
{
    gm_tolerances tol;
    gm_tolerances_get(&tol);
    tol.point = t;
    tol.line = 5 * t;
    tol.fourth = t;
    gm_tolerances_set(&tol);
    return true;
}

bool Gm::setEquFiiTole(double a)
{
    gm_tolerances tol;
    gm_tolerances_get(&tol);
    tol.angleRad = a;
    gm_tolerances_set(&tol);
    return true;
}

void Gm::setWarningMode(int m)
{
    // The kernel keeps a 16-bit mode: a value such as 65536 must not wrap round to "off".
    gm_warningmode_set(m != 0 ? 1 : 0);
}

void Gm::getDefaultHideOptions(short& hiddenLinetype, short& resolution, double& tolerance1, double& tolerance2)
{
    gm_hide_options o;
    gm_edgepic_hide_get_default_options(&o);
    hiddenLinetype = static_cast<short>(o.hiddenLinetype);
    resolution = static_cast<short>(o.resolution);
    tolerance1 = o.tolerance1;
    tolerance2 = o.tolerance2;
}

void Gm::setDefaultHideOptions(short hiddenLinetype, short resolution, double tolerance1, double tolerance2)
{
    gm_hide_options o;
    o.hiddenLinetype = static_cast<uint16_t>(hiddenLinetype);
    o.resolution = static_cast<uint16_t>(resolution);
    o.tolerance1 = tolerance1;
    o.tolerance2 = tolerance2;
    gm_edgepic_hide_set_default_options(&o);
}

bool Gm::calcArcCenter(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, CGmPoint& centre)
{
    return gm_arc_circlecenter(&p1, &p2, &p3, &centre, nullptr) == 0;
}

bool Gm::calcArcCenterAndNormal(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, CGmPoint& centre,
                                CGmVector& normal)
{
    return gm_arc_circlecenter(&p1, &p2, &p3, &centre, &normal) == 0;
}

bool Gm::calcArcEndPoint(const CGmPoint& centre, const CGmPoint& start, const CGmVector& normal, double angle,
                         CGmPoint& end)
{
    const CGmVector r = start - centre;
    const double tol = equPointTole();
    // Squared lengths are compared, which spares a square root; a radius exactly equal to the
    // tolerance still counts as an arc.
    if (r.dotProduct(r) < tol * tol) {
        end = start;
        return false;
    }
    // The rotation formula's term along the normal is left out, as it is zero for a perpendicular
    // r. Centre (0,0,0), start (2,0,0), normal +Z and a quarter turn give (0,2,0).
    end = centre + r * std::cos(angle) + normal.crossProduct(r) * std::sin(angle);
    return true;
}

double Gm::arcFii(const CGmPoint& centre, const CGmVector& normal, const CGmPoint& start, const CGmPoint& p)
{
    CGmVector u;
    u.buildUnitVector(centre, start);
    const CGmVector v = normal.normCrossProduct(u);
    return (p - centre).angleAtPlane(u, v);
}

double Gm::arcFii(double a, double b)
{
    const double d = b - a;
    // From a = 6.0 to b = 0.5 the difference -5.5 becomes about 0.783; equal angles give 0, not a
    // full turn.
    return d < 0 ? d + GM_2PI : d;
}
