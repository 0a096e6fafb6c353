// The curve and formula models of coil power.
#include "coil/coil_power.h"

#include <ctype.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "air/air_moist.h"
#include "beams/nozzle_table.h"
#include "coil/coil_curve.h"
#include "coil/coil_log.h"
#include "coil/coil_panel.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "language/qlg_message.h"

namespace coil_power_detail {

// Computes the heat a coil gives the room for one state of a calculation record. coil_evaluate is
// the entry: it fills the water heat and temperature differences first, then branches on
// block.valid. With a curve block the power is a product of interpolated factors, from
// coil_panel_power or coil_beam_power. Without one, the coil airflow and water velocity are
// derived and coil_formula_power reads them back from the record. The panel path also depends on
// shared state: the design record's pairs and code, and the coverage ratio left by an earlier
// sectioned panel calculation.
double curve(const coil_curvetype& c, int16_t n, double x)
{
    return coil_curve_eval(&c, n, x, 0);
}

// dT^n for a positive difference, as exp(n ln dT).
double law(double dt, double n)
{
    return dt > 0.0 ? exp(n * log(dt)) : 0.0;
}

void log_beam(const coil_calctype* rec, double kqez, double kcw, double kck, double kref, double kdt, double kn,
              double power)
{
    if (!coil_log_is_open()) {
        return;
    }
    coil_log_line("");
    coil_log_line("***New beam coil calculation debug***");
    coil_log_line("L_coil = %0.1lf m", rec->length);
    coil_log_line("T_room = %0.1lf C", rec->t_device);
    coil_log_line("Tw1 = %0.5lf C", rec->inlet);
    coil_log_line("Tw2 = %0.5lf C", rec->outlet);
    coil_log_line("Qmw = %0.4lf kg/s", rec->massflow);
    coil_log_line("Chamber pressure = %0.0lf Pa", rec->chamber);
    coil_log_line("");
    coil_log_line("k_qez = %0.4lf", kqez);
    coil_log_line("k_cw = %0.4lf", kcw);
    coil_log_line("k_ck = %0.4lf", kck);
    coil_log_line("k_ref = %0.4lf", kref);
    coil_log_line("k_dt = %0.4lf", kdt);
    coil_log_line("k_n = %0.4lf", kn);
    coil_log_line("Power = %0.0lf", power);
}

void log_panel(const coil_calctype* rec, double area, double kcw, double kref, double kdt, double kn,
               double power)
{
    if (!coil_log_is_open()) {
        return;
    }
    coil_log_line("");
    coil_log_line("***New panel coil calculation debug***");
    coil_log_line("A_eff = %0.2lf m2", area);
    coil_log_line("T_room = %0.1lf C", rec->t_device);
    coil_log_line("Tw1 = %0.5lf C", rec->inlet);
    coil_log_line("Tw2 = %0.5lf C", rec->outlet);
    coil_log_line("Qmw = %0.4lf kg/s", rec->massflow);
    coil_log_line("");
    coil_log_line("k_cw = %0.4lf", kcw);
    coil_log_line("k_ref = %0.4lf", kref);
    coil_log_line("k_dt = %0.4lf", kdt);
    coil_log_line("k_n = %0.4lf", kn);
    coil_log_line("Power = %0.0lf", power);
}

// Parameter of the design record's pairs as a number; 0 when missing.
double pair_number(const char* key)
{
    // Bounded by the slot count as well as the stored count, so a count that is too large cannot
    // run past the array.
    for (int i = 0; i < dsg_st.pairs.count && i < QA_PROPAR_SLOTS; ++i) {
        if (strcmp(dsg_st.pairs.pairs[i].key, key) == 0) {
            return atof(dsg_st.pairs.pairs[i].value);
        }
    }
    return 0.0;
}

// Compares the first three letters without regard to case; a match makes coil_panel_power multiply
// its result by 1.0621 instead of 1.0.
bool panel_family_factor(const char* code)
{
    static const char* const families[] = {"ZEK", "MUQ", "ZOK"};
    for (const char* f : families) {
        // The length test comes first, so a short code is never read past its end.
        if (strlen(code) >= 3 && toupper(static_cast<unsigned char>(code[0])) == f[0] &&
            toupper(static_cast<unsigned char>(code[1])) == f[1] &&
            toupper(static_cast<unsigned char>(code[2])) == f[2]) {
            return true;
        }
    }
    return false;
}

} // namespace coil_power_detail

// The sign is chosen so that a positive result means heat flows the way the case wants. Cooling
// with 14/17 degC water in 26 degC air gives 26 - 15.5 = 10.5; heating with 50/40 in 20 gives 45 -
// 20 = 25.
double coil_temperature_difference(int16_t opcase, double inlet, double outlet, double air)
{
    const double mean = (inlet + outlet) / 2.0;
    switch (opcase) {
    case COIL_COOLING:
        return air - mean;
    case COIL_HEATING:
    case COIL_CHANGEOVER:
        return mean - air;
    default:
        return 0.0;
    }
}

// Positive when the water changes temperature in the direction of the case, to match the sign of
// the coil power it is balanced against. Example: 4187 x 0.05 kg/s x 3 K = 628 W.
double coil_water_heat(int16_t opcase, double cp, double massflow, double inlet, double outlet)
{
    switch (opcase) {
    case COIL_COOLING:
        return (outlet - inlet) * cp * massflow;
    case COIL_HEATING:
    case COIL_CHANGEOVER:
        return cp * massflow * (inlet - outlet);
    default:
        return 0.0;
    }
}

// Multiplies the curve factors by a term of the temperature difference. In heating that difference
// depends on the air rise at the coil, which itself depends on the power, so the two are iterated
// together.
double coil_beam_power(int16_t opcase, coil_calctype* rec)
{
    namespace d = coil_power_detail;
    // The chamber pressure is a divisor in the heating iteration, so it must be kept away from
    // zero here.
    if (!rec || rec->chamber < 0.05 || rec->massflow < 0.0005 || rec->length < 0.05) {
        return 0.0;
    }
    const coil_curveblocktype& b = rec->block;
    const double kqez = d::curve(b.qez, b.nqez, b.qez_value);
    const double kcw = d::curve(b.water, b.nwater, rec->massflow);
    const double kck = d::curve(b.pressure, b.npressure, rec->chamber);
    // The curve is read at the coil length and multiplied by it, so the power covers the whole
    // coil and the caller must not apply the length again.
    const double kref = d::curve(b.reference, b.nreference, rec->length) * rec->length;
    const double kn = d::curve(b.exponent, b.nexponent, rec->chamber);
    const double factors = kcw * kqez * kck * kref;
    double kdt = 0.0, power = 0.0;
    if (opcase == COIL_HEATING) {
        // First guess of the air rise. It is added to the air temperature and so lowers the
        // driving difference: 50/40 degC water in 20 degC air starts from 45 - 23 = 22 K.
        double rise = 3.0;
        int pass = 0;
        for (;;) {
            kdt = coil_temperature_difference(opcase, rec->inlet, rec->outlet, rec->t_device + rise);
            if (kdt < 0.0001) {
                return 0.0;
            }
            power = coil_power_of(kdt, kn) * factors;
            // Without a rise curve there is nothing to iterate, and the 3 K guess stands.
            if (b.nheatdiff < 1) {
                break;
            }
            const double f = d::curve(b.heatdiff, b.nheatdiff, power / rec->chamber);
            // Accepts a rise within 0.2 K of the curve; the power kept is the one computed from
            // the rise, not from the curve's new value.
            if (fabs(rise - f) <= 0.2) {
                break;
            }
            // The flag lets the bisections tell a failed iteration from a true zero power and stop
            // with COIL_NO_SOLUTION.
            if (++pass >= COIL_HEATING_PASSES) {
                rec->unsettled = 1;
                if (dsg_interactive()) {
                    qlg_gwmsg_info(nullptr, 1995, "Error power calc dT iteration failed!");
                }
                return 0.0;
            }
            // Moves only halfway to the curve value to damp oscillation: a rise of 3 against a
            // curve value of 5 continues with 4.
            rise = (rise + f) / 2.0;
        }
    } else {
        kdt = coil_temperature_difference(opcase, rec->inlet, rec->outlet, rec->t_device);
        if (kdt < 0.0001) {
            return 0.0;
        }
        power = coil_power_of(kdt, kn) * factors;
    }
    d::log_beam(rec, kqez, kcw, kck, kref, kdt, kn, power);
    return power;
}

// Works per area, not per length: curve factors at the stored coverage ratio times the effective
// area. A missing "L" or "W" leaves the area, and so the power, at 0.
double coil_panel_power(int16_t opcase, coil_calctype* rec)
{
    namespace d = coil_power_detail;
    if (!rec) {
        return 0.0;
    }
    const coil_curveblocktype& b = rec->block;
    const double kcw = d::curve(b.water, b.nwater, rec->massflow);
    const double l = d::pair_number("L"), w = d::pair_number("W");
    double area = 0.0;
    if (l > 0.0 && w > 0.0) {
        // frame[1] comes off the width and frame[0] off the length, in mm. For W 600 and L 1200
        // with deductions of 10 and 20 the area is 0.59 x 1.18 = 0.696 m2; without a frame entry
        // it is 0.72 m2.
        area = b.nframe != 0 ? (w - b.frame[1]) / 1000.0 * (l - b.frame[0]) / 1000.0 : w / 1000.0 * l / 1000.0;
    }
    // The sectioned panel calculation must have stored its ratio before this call, otherwise the
    // curves are read at 0.
    const double x = coil_last_value();
    const int first_only = (rec->flags & COIL_BY_RANGE) ? 0 : 1;
    // Reference and exponent curves belong together, so one flag switches both.
    const bool alt = (rec->flags & COIL_PANEL_ALTERNATIVE) != 0;
    const double kref = alt ? coil_curve_eval(&b.panel_reference, b.npanel_reference, x, first_only)
                            : coil_curve_eval(&b.reference, b.nreference, x, first_only);
    const double kn = alt ? coil_curve_eval(&b.panel_exponent, b.npanel_exponent, x, first_only)
                          : coil_curve_eval(&b.exponent, b.nexponent, x, first_only);
    const double kdt = coil_temperature_difference(opcase, rec->inlet, rec->outlet, rec->t_device);
    const double g = d::panel_family_factor(dsg_st.code) ? 1.0621 : 1.0;
    const double power = kdt > 0.0 ? coil_power_of(kdt, kn) * kref * kcw * g * area : 0.0;
    d::log_panel(rec, area, kcw, kref, kdt, kn, power);
    return power;
}

// Reads dt_device, rel_airflow and water_velocity as coil_evaluate left them, so those must be
// current. The extra factor dt makes the total exponent of the temperature difference n_dt + 1.
double coil_formula_power(const coil_calctype* rec)
{
    namespace d = coil_power_detail;
    if (!rec) {
        return 0.0;
    }
    const double dt = rec->dt_device;
    if (dt < 0.001 || fabs(rec->rel_airflow) < 0.001 || fabs(rec->water_velocity) < 0.001) {
        return 0.0;
    }
    return rec->sk_factor * rec->geometry_factor * rec->k * d::law(dt, rec->n_dt) *
           d::law(rec->rel_airflow, rec->n_air) * d::law(rec->water_velocity, rec->n_w) * rec->c * dt;
}

void coil_evaluate(int16_t opcase, int nozzle, coil_calctype* rec)
{
    if (!rec) {
        return;
    }
    // These four values are set for both models; dt_device has to precede the formula branch,
    // which uses it for the airflow and the power.
    rec->water_heat = coil_water_heat(opcase, rec->cp_water, rec->massflow, rec->inlet, rec->outlet);
    rec->t_mean = (rec->inlet + rec->outlet) / 2.0;
    rec->dt_device = coil_temperature_difference(opcase, rec->inlet, rec->outlet, rec->t_device);
    rec->dt_room = coil_temperature_difference(opcase, rec->inlet, rec->outlet, rec->t_room);
    if (rec->block.valid) {
        const double ratio = nozzle ? nozzle_scale_airflow(static_cast<float>(rec->block.qez_ratio)) : rec->block.qez_ratio;
        const double flow = rec->airflow * ratio;
        // A negative ratio would give a negative airflow, so it is held at 0.
        rec->coil_airflow = flow > 0.0 ? flow : 0.0;
        rec->power = (rec->flags & COIL_PANEL) ? coil_panel_power(opcase, rec) : coil_beam_power(opcase, rec);
        return;
    }
    const double d = rec->pipe_d;
    // Velocity from mass flow with a density of 1000 kg/m3: 0.03 kg/s in a 0.01 m pipe gives about
    // 0.38 m/s. A zero diameter gives 0, which makes the formula power 0.
    rec->water_velocity = d > 0.0 ? 4.0 * rec->massflow / (d * 3.14159 * d * 1000.0) : 0.0;
    const double induction = nozzle ? nozzle_scale_airflow(static_cast<float>(rec->induction)) : rec->induction;
    // Two parts add up: one driven by the temperature difference, which remains without primary
    // air, and one induced by the primary airflow.
    const double flow = coil_power_detail::law(rec->dt_device, rec->fc_exp) * rec->fc_coef + rec->airflow * induction;
    rec->coil_airflow = flow > 0.0 ? flow : 0.0;
    rec->rel_airflow = rec->refflow > 0.0
                           ? rec->coil_airflow / rec->refflow * air_density(0.0, rec->t_device, rec->rh)
                           : 0.0;
    // The formula gives W/m, so the length is applied here, unlike in the curve branch.
    rec->power = coil_formula_power(rec) * rec->length;
}

// Independent of water flow and length, which lets coil_secondary_flow solve for the flow
// directly.
double coil_secondary_power(int16_t opcase, double inlet, double outlet, const coil_calctype* rec)
{
    if (!rec) {
        return 0.0;
    }
    const double dt = coil_temperature_difference(opcase, inlet, outlet, rec->t_device);
    if (dt < 0.0) {
        return 0.0;
    }
    return rec->sec_count * rec->sec_coef * coil_power_of(dt, rec->sec_exp);
}
