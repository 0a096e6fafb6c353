// The nozzle-field jet of the displacement unit, followed step by step as
// the jet simulation does (attached to the floor, then free): its data are
// complete, and the throw to a terminal velocity falls as the airflow falls.
#include <gtest/gtest.h>

#include <math.h>

#include <string>

#include "sample_data_fixture.h"

namespace {

using namespace sampledata;

struct NozzleField {
    int16_t a[5];
    float c[4], k[5], e[2];
};

// Combines the rows of nozzles across the field as the root of a sum of bell curves. The n + 1
// terms lie a pitch p apart around the middle one: with n = 4 and c = 0 they sit at 2p, p, 0, -p
// and -2p, each divided by the jet width a * b.
double jetSpreadRows(double a, double b, double c, int rowSwitch, double p, double e, int n)
{
    // With the switch set, the pitch widens along the path b: at b = e it has doubled. This branch
    // needs e other than 0.
    if (rowSwitch)
        p = (b + e) * p / e;
    double f = floor(n * 0.5), sum = 0;
    for (int i = 0; i <= n; ++i) {
        double t = fabs((f * p + c - i * p) / a / b);
        // Beyond 9 widths the term would be below exp(-81), too small to count, so it is left out.
        sum += t > 9 ? 0 : exp(-t * t);
    }
    return sqrt(sum);
}

// Does for the layers what jetSpreadRows does for the rows. Layer i lies at height c - i * h; the
// first term takes its distance from the height dd, the second its own height. With c = dd = 1 and
// h = 0.5, layer 1 adds two terms at 0.5.
double jetSpreadLayers(double a, double b, double c, double dd, double h, int n)
{
    double d = dd - c, sum = 0;
    for (int i = 0; i <= n; ++i) {
        double t1 = (d + i * h) / a / b, t2 = (c - i * h) / a / b;
        sum += (fabs(t1) > 9 ? 0 : exp(-t1 * t1)) + (fabs(t2) > 9 ? 0 : exp(-t2 * t2));
    }
    return sqrt(sum);
}

// Path length (m) at which the jet of airflow q (l/s) and temperature
// difference dT0 (K) has slowed to u (m/s) in its free phase; 0 when the
// jet ends before it gets free.
double jetThrow(const NozzleField& f, double q, double dT0, double u)
{
    // Lengths are stored in thousandths of a metre and used in metres from here on.
    const double L1 = f.a[0] / 1000.0, L2 = f.a[1] / 1000.0, E = f.a[2] / 1000.0, L5 = f.a[4] / 1000.0;
    const int rowSwitch = f.a[3];
    const double d = f.c[3], A0 = 3.1415926535 * d * d * 0.25, r0 = sqrt(A0), p1 = f.c[0], p2 = f.c[1];
    // A length holds one more nozzle than it has whole pitches: 0.5 m at a pitch of 0.2 m gives 3.
    const int nr = static_cast<int>(floor(L2 / p1)) + 1, nl = static_cast<int>(floor(L1 / p2)) + 1;
    const double k1 = f.k[0], k2 = f.k[1], k3 = f.k[2], ds = f.k[3], zmin = f.k[4], zlim = f.e[0] / 1000.0;
    const double T = 20 + 273.15, w = 0.05;
    double vo = q / 1000.0 / A0 / (nr * nl * L5);
    // The path s starts at k2 * vo * r0, not at 0, and the returned throw includes this start. The
    // horizontal distance xt does start at 0 and ends both loops beyond 800 m.
    double s = k2 * vo * r0, zt = L1, xt = 0, dT = dT0;
    double ab = 9.81 / T * dT0 / vo * s, uh = vo, uv = -ab, vc = sqrt(uh * uh + uv * uv), v = vo;
    int phase = 1;
    while (phase == 1 && xt <= 800) {
        double s1 = s + ds, fz = 1;
        // The fall is scaled only when a limit height is given and differs from L1, which would
        // otherwise make the divisor 0.
        if (fabs(zlim) > 0.0001 && fabs(L1 - zlim) > 0.001)
            fz = (L1 - zmin) / (L1 - zlim);
        xt += ds * uh / vc;
        double zt1 = zt + ds * uv / vc * fz;
        if (zt1 <= zmin)
            zt1 = zmin;
        double zb1 = zt1 - L1;
        if (zb1 <= 0.000001 || fabs(zt1 - zmin) <= 0.000001)
            zb1 = 0;
        double h = zt1 / (nl - 1);
        // K is taken at the top height zt1 and drives the horizontal movement; kkc below is taken
        // at half of zt1 + zb1 and gives the velocity and temperature tested.
        double kk1y = jetSpreadRows(k1, s1, 0, rowSwitch, p1, E, nr);
        double K = kk1y * jetSpreadLayers(k1, s1, zt1, zt1, h, nl);
        double uh1 = k2 * vo * r0 / s1 * K;
        if (fabs(uh1) <= 0.02)
            uh1 = 0;
        // The downward velocity builds up from step to step, using the temperature difference and
        // speed of the previous step; both are replaced only further down.
        double ab1 = 9.81 / T * dT / vc * ds + ab;
        double uv1 = -ab1;
        if (fabs(uv1) <= 0.02)
            uv1 = 0;
        double vc1 = sqrt(uh1 * uh1 + uv1 * uv1);
        double kkc = jetSpreadLayers(k1, s1, zt1, (zt1 + zb1) * 0.5, h, nl) * kk1y;
        double ux = k2 * vo * r0 / s1 * kkc;
        if (fabs(ux) <= 0.02)
            ux = 0;
        v = sqrt(ux * ux + ab1 * ab1);
        double dT1 = k3 * dT0 * r0 / s1 * kkc;
        // The temperature difference may shrink in magnitude but not grow, even where the formula
        // gives a larger value near the outlet.
        dT = fabs(dT1) > fabs(dT) ? dT : dT1;
        s = s1, zt = zt1, uh = uh1, uv = uv1, vc = vc1, ab = ab1;
        // Slowness is tested first: a jet that reaches zmin in the same step in which it drops to
        // 0.05 m/s counts as ended, and the throw is 0.
        if (w >= v)
            phase = 3;
        else if (zmin >= zt1)
            phase = 2;
    }
    if (phase != 2)
        return 0;
    // Free phase: the velocity falls as sf / s (exponent 0) or as a power.
    const double vf = v, sf = s, ex = f.e[1];
    // Holds the last path length at which the jet was still fast enough. With vf = 0.25, sf = 4,
    // ds = 0.5, exponent 0 and u = 0.2, the velocity is 0.2 at 5 m and 0.18 at 5.5 m, so 5 is
    // returned.
    double before = s;
    for (; xt <= 800; xt += ds) {
        double s1 = s + ds;
        v = fabs(ex) > 0.0001 ? vf * pow(sf / s1, ex) : vf * sf / s1;
        if (u > v)
            return before;
        before = s1;
        s = s1;
        if (w >= v)
            break;
    }
    return 0;
}

TEST(SampleJets, NozzleFieldThrowFallsWithTheAirflow)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    Record r(db, "MEZ", "DIX-*");
    ASSERT_TRUE(r.found());
    NozzleField f{};
    std::string a = r.bytes(3610), c = r.bytes(3698), k = r.bytes(3699), e = r.bytes(3700);
    ASSERT_EQ(a.size(), 10u);
    for (int i = 0; i < 5; ++i)
        f.a[i] = i16At(a, 2u * i);
    EXPECT_GT(f.a[0], 0) << "without a1 the device is not simulated";
    EXPECT_GT(f.a[4], 0) << "the outlet velocity divides by a5";
    // The sizes of these three attributes are not asserted; a value missing at the end would be
    // read as 0.
    for (int i = 0; i < 4; ++i)
        f.c[i] = f32At(c, 4u * i);
    for (int i = 0; i < 5; ++i)
        f.k[i] = f32At(k, 4u * i);
    for (int i = 0; i < 2; ++i)
        f.e[i] = f32At(e, 4u * i);
    std::string duct = r.bytes(1650);
    double qvMin = f32At(duct, 6), qvMax = f32At(duct, 10);
    for (double dT : {0.5, 3.0, 6.0})
        for (double u : {0.2, 0.25, 0.3}) {
            // Infinity lets the first, largest airflow pass. The comparison is strict, so a throw
            // of 0 can pass only at the last airflow of a series: nothing that follows can be
            // smaller.
            double last = INFINITY;
            for (double q = qvMax; q >= qvMin; q -= (qvMax - qvMin) / 5) {
                double t = jetThrow(f, q, dT, u);
                EXPECT_TRUE(isfinite(t)) << q << " l/s";
                EXPECT_LT(t, last) << q << " l/s, " << dT << " K, " << u << " m/s";
                last = t;
            }
        }
    EXPECT_GT(jetThrow(f, qvMax, 3.0, 0.2), 0.5) << "the largest airflow throws at least half a metre";
}

} // namespace
