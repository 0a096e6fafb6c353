// Formulas of the jet kinds, the correction factors, mixing and buoyancy and
// the plume of the beam plume kind.
#include "jet/jet_model.h"

#include <cfloat>
#include <cmath>

namespace jet_formulas_detail {

double jfRad(double deg) { return deg * JET_PI / 180.0; }

// Kind 9 is not listed because it takes m straight from p1, although jet_coeffs_at still gives it
// the circular e.
bool jfGeneralCircular(int kind)
{
    return kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 8;
}

bool jfSlot(int kind) { return kind == 5 || kind == 6; }

bool jfValidJet(const jet_outlettype* o, int jet) { return o && jet >= 0 && jet < JET_MAX_JETS; }

// E(k) of the parallel-jet factor.
double jfParallelTerm(int k, double a, double c, double s)
{
    const double r = k * a / c / s;
    return std::exp(-(r * r));
}

} // namespace jet_formulas_detail

extern "C" {

// Air density from a temperature in degrees Celsius, inversely proportional to the absolute
// temperature: 20 gives 352.989 / 293 = 1.205.
double jet_rho(double t) { return 352.989 / (t + 273.0); }

double jet_archimedes(double s, double v, double dt, double t_room)
{
    if (v == 0.0)
        return 0.0;
    const double ar = s * 9.81 * dt / (v * v) / (t_room + 273.0);
    // Small values count as no buoyancy at all. With s 0.1, dt 10 and a room at 20, a velocity of
    // 1 gives 0.033 and returns 0, while 0.5 gives 0.134 and is kept.
    return std::fabs(ar) < 0.1 ? 0.0 : ar;
}

double jet_erfc(double x)
{
    // The series is evaluated for |x| only; negative x is mirrored through erfc(-x) = 2 - erfc(x).
    const double z = std::fabs(x);
    const double t = 1.0 / (1.0 + 0.5 * z);
    const double ans = t * std::exp(-z * z - 1.26551223 +
        t * (1.00002368 + t * (0.37409196 + t * (0.09678418 + t * (-0.18628806 +
        t * (0.27886807 + t * (-1.13520398 + t * (1.48851587 + t * (-0.82215223 +
        t * 0.17087277)))))))));
    return x >= 0.0 ? ans : 2.0 - ans;
}

double jet_erf(double x)
{
    return x >= 0.0 ? 1.0 - jet_erfc(x) : jet_erfc(-x) - 1.0;
}

double jet_ar_crit(int kind)
{
    switch (kind) {
    case 1: case 2: case 4: return 0.3;
    case 3: case 9: return 0.18;
    case 5: case 6: return 0.23;
    default: return 0.0;
    }
}

double jet_outline_coeff(int outline_kind, double c)
{
    switch (outline_kind) {
    case 1: case 4: return 0.082;
    case 3: case 5: case 6: return 0.1;
    default: return c <= 0.0 ? 1.0 : c;
    }
}

double jet_m_circular(const jet_outlettype* o, int jet)
{
    using namespace jet_formulas_detail;
    if (!jfValidJet(o, jet))
        return 1.0;
    const double a = jfRad(o->alpha);
    const double c0 = o->c0[jet];
    const double d = (std::cos(a) * c0 + std::sin(a) * std::sqrt(JET_PI)) * c0 * JET_PI;
    // Written as a negation so that a NaN also ends here, before the square root and the division.
    // A c0 of 0 gives d = 0 and so returns 1.
    if (!(d >= 1e-9))
        return 1.0;
    return std::cos(jfRad(o->beta)) * o->k_circ *
           std::sqrt(jet_rho(o->supply_temp) / jet_rho(o->room_temp)) / std::sqrt(d);
}

double jet_m_slot(double c0)
{
    return c0 > 0.0 ? 1.0 / std::sqrt(std::sqrt(JET_PI) * c0) : 4.8;
}

// Near the outlet k is large, both erf values are close to 1 and m grows about as s / sqrt(w * l).
// Far away each erf falls as 1 / s, which cancels the s, and m levels off near 6.88 * p1 * p2.
// Because m depends on s, it has to be computed again at each step.
double jet_m_rect(double w, double l, double s, double p1, double p2)
{
    double wl = w * l;
    if (wl <= 0.0)
        wl = 0.1;
    double k;
    if (s <= 0.0) {
        k = 0.1;
        s = 0.2;
    } else {
        k = 6.097560975609756 / s;
    }
    const double ew = k * w > 0.0 ? jet_erf(k * w) : 0.1;
    const double el = k * l > 0.0 ? jet_erf(k * l) : 0.1;
    return std::sqrt(el * ew) * (s / std::sqrt(wl)) * p2 * p1;
}

// Turns m back into a spread coefficient, the inverse of jet_m_circular for zero angles and k_circ
// 1: with equal temperatures, c0 = 0.08 gives m = 7.05 there, and 7.05 gives 0.08 here.
double jet_c_rect(double m, double supply_temp, double room_temp)
{
    if (!(m > 0.1))
        return 0.082;
    return std::sqrt(jet_rho(supply_temp) / jet_rho(room_temp)) / m / std::sqrt(JET_PI);
}

double jet_e_circular(double c, double alpha_deg, double beta_deg)
{
    using namespace jet_formulas_detail;
    const double a = jfRad(alpha_deg);
    const double cb = std::cos(jfRad(beta_deg));
    return c * 2.0 * JET_PI * (std::cos(a) * c + std::sin(a) * std::sqrt(JET_PI / 2.0)) / (cb * cb);
}

double jet_e_slot(double c0, double l) { return std::sqrt(2.0 * JET_PI) * c0 * l; }

// The distance at which jet_decay_velocity comes out as exactly u0. For an area of 0.01 and m = 6
// it is 0.1 * 6 = 0.6; at 1.2 the velocity has dropped to half of u0. Slots decay with the square
// root of s, hence the m * m.
double jet_core_length(const jet_outlettype* o, int jet, double m)
{
    using namespace jet_formulas_detail;
    if (!jfValidJet(o, jet) || o->kind == 7)
        return 0.0;
    if (jfSlot(o->kind))
        return m * m * o->b[jet];
    return std::sqrt(std::fmax(o->area[jet], 0.0)) * m;
}

double jet_decay_velocity(const jet_outlettype* o, int jet, double u0, double m, double s)
{
    using namespace jet_formulas_detail;
    if (!jfValidJet(o, jet))
        return 0.0;
    // Tested before s, because the plume has a velocity at distance 0 too, whereas the formulas
    // below divide by s.
    if (o->kind == 7)
        return plume_velocity(o->plume_power, s);
    if (s <= 0.0)
        return 0.0;
    if (jfSlot(o->kind))
        return std::sqrt(std::fmax(o->b[jet], 0.0) / s) * u0 * m;
    return std::sqrt(std::fmax(o->area[jet], 0.0)) * u0 * m / s;
}

double jet_ks(double d, double s, double c)
{
    // The factor applies only once s exceeds ten times the distance d. It then lies between 1 and
    // sqrt(2), the largest value being reached at d = 0.
    if (!(10.0 * std::fabs(d) < s && c > 1e-6))
        return 1.0;
    const double r = 2.0 * std::fabs(d) / c / s;
    const double q = r * r;
    // Far from the surface exp(-q) vanishes: the formula's own limit.
    if (q > 700.0)
        return 1.0;
    return std::sqrt(1.0 + std::exp(-q));
}

double jet_ki(double s, int32_t n, double a, double c)
{
    using namespace jet_formulas_detail;
    if (n < 2 || s < 10.0 * a || !(c > 0.0) || !(s > 0.0))
        return 1.0;
    double sum = 1.0 + 2.0 * jfParallelTerm(2, a, c, s);
    if (n >= 3) {
        // Devices side by side at spacing 0 would never thin out: the
        // run stops at a bound far beyond any room's device count.
        for (int k = 4; k <= 2000; k += 2) {
            const double e = jfParallelTerm(k, a, c, s);
            // For an even n the term k == n closes the sum and counts once, while the terms before
            // it count twice: n = 4 gives 1 + 2 E(2) + E(4). A term of 0.0005 or less ends the sum
            // early.
            if ((n % 2 == 0 && k == n) || e <= 0.0005) {
                sum += e;
                break;
            }
            sum += 2.0 * e;
        }
    }
    return std::sqrt(sum);
}

double jet_kc(const jet_outlettype* o, double x, double h, double m, double ks, double kconf)
{
    // A kconf of 0 or more replaces the whole calculation; a negative one asks for the computed
    // factor.
    if (kconf >= 0.0)
        return kconf;
    const int kind = o ? o->kind : 0;
    double r = h;
    // For slots the height used shrinks linearly from h at a k_ratio of 0.55 to h / 2 at 0.7, so
    // 0.625 gives 0.75 h and there is no jump at either limit.
    if ((kind == 5 || kind == 6) && o->k_ratio > 0.55) {
        if (o->k_ratio > 0.7)
            r = h / 2.0;
        else
            r = h - ((o->k_ratio - 0.55) / 0.15) * h / 2.0;
    }
    const double den = (m * ks) * (m * ks) * r;
    // When the denominator is 0, a positive x counts as very far, which leads to the lower limit
    // 0.2, and x = 0 as the very start.
    const double q = den > 0.0 ? x / den : (x > 0.0 ? 1e9 : 0.0);
    double kc;
    if (kind == 3 || kind == 9) {
        kc = 0.829 - 0.253 * q;
    } else if (kind == 5 || kind == 6) {
        kc = 0.9131 - 0.8342 * q;
    } else {
        if (q < 0.1)
            return 1.0;
        if (q >= 0.8)
            return 0.2;
        // The pieces meet at their borders: 1 at q = 0.1, 0.7 at 0.3 and 0.2 at 0.8. Keep them
        // matched when changing a constant, or kc jumps between two steps.
        kc = q < 0.3 ? 1.0 - ((q - 0.1) / 0.2) * 0.3 : 0.7 - (q - 0.3);
    }
    return std::fmin(std::fmax(kc, 0.2), 1.0);
}

double jet_kb(int16_t opposite, int kind, int not_cooling, double a_w_deg, double d, double s)
{
    (void)kind; // d already carries the kind's size (b for slots, d otherwise)
    if (opposite != 1 || !(d >= 1e-6))
        return 1.0;
    const double f = (s / d) * 0.0019 + 0.56;
    if (f < 1.0 && std::fabs(a_w_deg) <= 90.0) {
        // Blends from f at angle 0 to 1 at 90 degrees. With s / d = 100, f is 0.75, and an angle
        // of 45 gives 0.875.
        double kb = (std::fabs(a_w_deg) / 90.0) * (1.0 - f) + f;
        if (not_cooling)
            kb += 0.15;
        return kb;
    }
    return 1.0;
}

// Fills m, c, e and ki for the distance in st->s, which the caller must set first. The order
// matters: kind 4 derives c from m, and both e and ki use c. ks is not set here, though jet_dq
// needs it as well.
void jet_coeffs_at(jet_statetype* st, const jet_spacetype* sp, const jet_outlettype* o, int jet)
{
    using namespace jet_formulas_detail;
    if (!st || !sp || !jfValidJet(o, jet))
        return;
    const int kind = o->kind;
    const double c0 = o->c0[jet];
    if (jfGeneralCircular(kind))
        st->m = jet_m_circular(o, jet);
    else if (kind == 4)
        st->m = jet_m_rect(o->b[jet], o->l[jet], st->s, o->p1, o->p2);
    else if (jfSlot(kind))
        st->m = jet_m_slot(c0);
    else if (kind == 9)
        st->m = o->p1;
    else
        st->m = 0.0;
    st->c = kind == 4 ? jet_c_rect(st->m, sp->supply_temp, sp->room_temp) : c0;
    if (jfSlot(kind))
        st->e = jet_e_slot(c0, o->l[jet]);
    else if (kind == 7)
        st->e = 0.0;
    else
        st->e = jet_e_circular(st->c, o->alpha, o->beta);
    st->ki = jet_ki(st->s, sp->n_diff_w, sp->diff_w, st->c);
}

double jet_dq(const jet_statetype* prev, const jet_statetype* cur, int kind, int attached)
{
    using namespace jet_formulas_detail;
    // Inside the core a free jet draws in no room air; an attached one skips this test.
    if (!attached && cur->s < prev->s0)
        return 0.0;
    if (kind == 7)
        return 0.0;
    if (jfSlot(kind))
        return cur->ks > 0.0 ? prev->v * cur->e * prev->step / cur->ks : 0.0;
    const double kk = (cur->ki * cur->ks) * (cur->ki * cur->ks);
    if (!(kk > 0.0))
        return 0.0;
    if (kind == 4) {
        // Uses the distance at the start of the step, unless that still lies within the core.
        const double sa = cur->s - prev->step > prev->s0 ? cur->s - prev->step : cur->s;
        return prev->v * cur->e * prev->step * sa / kk;
    }
    // With x the distance past the core, (2x + step) * step equals (x + step)^2 - x^2, the growth
    // of the square over the step: x = 1 and step = 0.1 give 0.21.
    return ((cur->s - prev->s0) * 2.0 + prev->step) * prev->v * cur->e * prev->step / kk;
}

// Needs cur->s, step and dq from the current step, and prev complete. The new temperature is the
// airflow-weighted mean: 0.1 at 16 degrees mixed with 0.1 of room air at 24 gives 20, so dt
// becomes 4. Within the core the temperature is carried over unchanged.
void jet_mix(const jet_statetype* prev, jet_statetype* cur, double t_room, int phase)
{
    const bool past_core = cur->s >= prev->s0;
    const double total = cur->dq + prev->q;
    if (past_core && total != 0.0)
        cur->t = (cur->dq * t_room + prev->q * prev->t) / total;
    else
        cur->t = prev->t;
    cur->dt = t_room - cur->t;
    if (std::fabs(cur->dt) <= 1e-6)
        cur->dt = 0.0;
    if (phase == 2 || phase == 3 || phase == 6) {
        cur->gr_step = prev->v != 0.0 ? (9.81 / (t_room + 273.0)) * cur->dt / prev->v * cur->step : 0.0;
        // dt is positive for a jet colder than the room, so with a positive velocity cooling
        // lowers gr and heating raises it.
        cur->gr = prev->gr - cur->gr_step;
        // Once the temperature difference has nearly gone, gr fades towards 0 a little at each
        // step instead of keeping its last value.
        if ((past_core || phase == 3) && std::fabs(cur->dt) < 0.1 && std::fabs(cur->gr) > 1e-6 &&
            cur->s + cur->step != 0.0)
            cur->gr = cur->gr * cur->s / (cur->s + cur->step);
        if (std::fabs(cur->gr) < 1e-6)
            cur->gr = 0.0;
    }
    cur->q = prev->q + cur->dq;
}

double plume_velocity(double p, double s)
{
    const double g = p > 0.0 ? std::pow(p * 1.636308e-05 / 1.2019, 0.3333) : 0.0;
    double u = 2.45 * g - 2.45 * g * 0.127;
    if (s >= 0.127)
        u -= (s + 0.2) * 0.035;
    // The subtraction grows with s, so a weak or long plume would otherwise turn negative.
    return u < 0.0 ? 0.0 : u;
}

double plume_airflow(double p, double s)
{
    return p > 0.0 ? 13.0 * std::pow(p, 0.3333) * s : 0.0;
}

double plume_temperature(double p, double s, double t_room)
{
    if (!(p >= 1.0))
        return t_room;
    // The plume is colder than the room. The drop shrinks as 1 / s but is held constant over the
    // first metre, so s = 0 does not divide by zero: p = 100 gives about 1.96 there and 0.98 at s
    // = 2.
    return t_room - 0.094 * std::pow(p, 0.66) / std::fmax(s, 1.0);
}

int jet_outlet_areas(jet_outlettype* o)
{
    if (!o)
        return -1;
    const int count = o->jet_count;
    // Clamped so that a bad jet count cannot index past the arrays; entries beyond the count keep
    // their old values.
    const int n = count < 0 ? 0 : (count > static_cast<int>(JET_MAX_JETS) ? static_cast<int>(JET_MAX_JETS) : count);
    const int kind = o->geo_kind;
    // Kind 7 divides by geo_b - geo_a, so equal values are treated like an unknown kind: all
    // entries are zeroed and -1 is returned.
    const bool known = kind == 3 || kind == 4 || kind == 5 || kind == 8 ||
                       (kind == 7 && o->geo_b != o->geo_a);
    if (!known) {
        for (int i = 0; i < JET_MAX_JETS; ++i) {
            o->d[i] = 0.0;
            o->area[i] = 0.0;
        }
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        switch (kind) {
        case 3: {
            const double dd = o->geo_e * o->geo_c + o->geo_d;
            o->d[i] = dd;
            o->area[i] = dd * dd * JET_PI / 4.0;
            break;
        }
        case 4:
            o->area[i] = (o->geo_c * o->geo_e + o->geo_d) * JET_PI;
            o->d[i] = o->geo_e * 1000.0;
            break;
        case 7:
            // Kinds 7 and 8 multiply by the d already stored in the outlet, so it must be set
            // before the call; kinds 3 and 4 write d themselves.
            o->area[i] = o->d[i] * ((o->geo_e - o->geo_d) / (o->geo_b - o->geo_a) * o->geo_c / 1000.0) * JET_PI;
            break;
        case 8:
            o->area[i] = o->d[i] * JET_PI * (o->geo_d * o->geo_c + o->geo_e);
            break;
        default:
            break;
        }
    }
    return 0;
}

double jet_interp(double x, double x1, double y1, double x2, double y2)
{
    // Coincident x: the largest double (printed 1.79769313486232e+308).
    if (std::fabs(x2 - x1) < 1e-5)
        return DBL_MAX;
    return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

int jet_is_stopped(double v) { return v < 0.05 ? 1 : 0; }

double jet_speed(double vx, double vz)
{
    const double sq = vx * vx + vz * vz;
    // Speeds up to 0.01 return exactly 0, which jet_is_stopped also counts as stopped, its own
    // limit being 0.05.
    return sq > 0.0001 ? std::sqrt(sq) : 0.0;
}

} // extern "C"
