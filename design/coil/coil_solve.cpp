// Coil set-up and the water-side bisections.
#include "coil/coil_solve.h"

#include <math.h>

#include "air/air_moist.h"
#include "coil/coil_power.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"

namespace coil_solve_detail {

// Sets a record up for a case and finds the water state at which coil power equals the heat the
// water carries. coil_solve is the top: mode 0 goes from flow and inlet to the outlet, any other
// mode from inlet and outlet to the flow. Water passes the secondary element first, if there is
// one, and then the main coil. The bisections write each trial state into the record and call
// coil_evaluate, so the record ends up holding the last state tried. Failures are negative codes
// that callers pass on or use to steer the search.
const double kCpWater = 4187.0;
const double kCpAir = 1005.0;
// Accepted gap between power and water heat, in W.
const double kBalance = 0.001;
// Distance in K at which a trial outlet counts as having reached the end of its bracket.
const double kEdge = 0.0001;

bool heating(int16_t opcase)
{
    return opcase == COIL_HEATING || opcase == COIL_CHANGEOVER;
}

// Also protects the regime arithmetic: the flow span it divides by is positive and the lower flow
// is not zero.
bool has_regime(const coil_calctype* rec)
{
    return rec->regime_low > 0.0001 && rec->regime_high > rec->regime_low + 0.00001 && rec->regime_factor > 0.0001;
}

// Copies the formula model's coefficients; a curve block is copied separately by the caller.
void take(coil_calctype* rec, const coil_coeftype& c)
{
    rec->c = c.c;
    rec->refflow = c.refflow;
    rec->pipe_d = c.pipe_d;
    rec->induction = c.induction;
    rec->fc_coef = c.fc_coef;
    rec->fc_exp = c.fc_exp;
    rec->k = c.k;
    rec->n_dt = c.n_dt;
    rec->n_air = c.n_air;
    rec->n_w = c.n_w;
}

// The outlet bracket of the bisections: cooling around the air temperature
// from the default inlet, heating from 1 degC to the inlet.
void outlet_bracket(int16_t opcase, double inlet, const coil_calctype* rec, double* lo, double* hi, double* start)
{
    // With a 45 degC inlet the heating bracket is 1 to 45, starting at 43. Cooling with a default
    // inlet of 14 in 26 degC air searches 14 to 38, starting at 26; at 38 the mean water
    // temperature equals the air and the power is gone.
    if (heating(opcase)) {
        *lo = 1.0;
        *hi = inlet;
        *start = inlet - 2.0;
    } else {
        *lo = rec->default_inlet;
        *hi = 2.0 * rec->t_device - rec->default_inlet;
        *start = (*lo + *hi) / 2.0;
    }
}

// Bisection on the outlet: power(outlet) against water heat(outlet).
template <typename Balance>
int bisect_outlet(int16_t opcase, double inlet, const coil_calctype* rec, double* outlet, Balance balance)
{
    double lo0, hi0, x;
    outlet_bracket(opcase, inlet, rec, &lo0, &hi0, &x);
    // The original ends are kept because the edge tests below compare with them, not with the
    // moving bounds.
    double lo = lo0, hi = hi0;
    for (int pass = 0; pass < COIL_SOLVE_PASSES; ++pass) {
        *outlet = x;
        double power = 0.0, heat = 0.0;
        if (!balance(x, &power, &heat)) {
            return COIL_NO_SOLUTION;
        }
        if (fabs(power - heat) < kBalance) {
            return COIL_SOLVED;
        }
        // A lower outlet raises the water heat in heating and lowers it in cooling. So the outlet
        // is too high when heating power exceeds the water heat, or when cooling water heat
        // exceeds the power.
        const bool upper = heating(opcase) ? power > heat : heat > power;
        (upper ? hi : lo) = x;
        x = (lo + hi) / 2.0;
        // Closing in on an original end means that no balance lies inside the bracket, and the
        // code tells the caller at which end.
        if (fabs(x - lo0) < kEdge) {
            return COIL_AT_LOWER;
        }
        if (fabs(x - hi0) < kEdge) {
            return COIL_AT_UPPER;
        }
    }
    return COIL_NO_SOLUTION;
}

// The regime's lower flow from the inlet: its outlet and water heat.
int regime_lower(int16_t opcase, double inlet, coil_calctype* rec)
{
    // The record is left at the regime's lower flow, with its outlet and water heat, which both
    // solvers read afterwards.
    rec->massflow = rec->regime_low;
    rec->inlet = inlet;
    return coil_bisect_outlet(opcase, rec);
}

} // namespace coil_solve_detail

int coil_calc_setup(int16_t opcase, int16_t boost, double t_room, double t_device, double t_supply, double rh,
                    double primary_qv, const coil_techdatatype* entry, coil_calctype* rec)
{
    namespace d = coil_solve_detail;
    // The range test relies on cooling and changeover being the first and last case values.
    if (!entry || !rec || opcase < COIL_COOLING || opcase > COIL_CHANGEOVER) {
        return -1;
    }
    // Only panels may lack airflow limits.
    if (!entry->has_airlimits && dsg_st.kind != DSG_KIND_PANEL) {
        return -1;
    }
    rec->t_device = t_device;
    rec->t_room = t_room;
    rec->rh = rh;
    rec->primary_qv = primary_qv;
    for (int i = 0; i < 4; ++i) {
        rec->reflen[i] = entry->airlimits.reflen[i] / 1000.0;
    }
    const bool cool_model = entry->coolblock.valid || entry->has_coolcoef;
    const bool heat_model = entry->heatblock.valid || entry->has_heatcoef;
    // Changeover needs the cooling model and cooling water data, plus the heating limits for its
    // default temperatures.
    const bool ok = opcase == COIL_COOLING   ? entry->has_coolwater && cool_model
                    : opcase == COIL_HEATING ? entry->has_heatlimits && heat_model
                                             : entry->has_heatlimits && entry->has_coolwater && cool_model;
    if (!ok) {
        return -1;
    }
    float boost_ratio;
    if (opcase == COIL_HEATING) {
        d::take(rec, entry->heatcoef);
        rec->block = entry->heatblock;
        // The heating flow range is fixed here, while the other cases take theirs from the coil
        // data.
        rec->massflow_min = 0.01;
        rec->massflow_max = 0.04;
        rec->default_inlet = entry->heatlimits[2];
        rec->default_second = entry->heatlimits[3];
        rec->airflow_min = entry->heatlimits[4] / 1000.0;
        rec->airflow_max = entry->heatlimits[5] / 1000.0;
        rec->correction = entry->corr_heat;
        rec->t_air_out = t_supply;
        boost_ratio = entry->boost_heat;
    } else {
        d::take(rec, entry->coolcoef);
        rec->block = entry->coolblock;
        rec->massflow_min = entry->coolwater[0];
        rec->massflow_max = entry->coolwater[1];
        // Both arrays hold the default temperatures at positions 2 and 3, so changeover runs the
        // cooling coefficients with heating temperatures.
        const float* defaults = opcase == COIL_COOLING ? entry->coolwater + 2 : entry->heatlimits + 2;
        rec->default_inlet = defaults[0];
        rec->default_second = defaults[1];
        rec->airflow_min = entry->airlimits.qmin / 1000.0;
        rec->airflow_max = entry->airlimits.qmax / 1000.0;
        rec->correction = entry->corr_cool;
        boost_ratio = entry->boost_cool;
    }
    // The formula model divides by both; without them its data are missing.
    if (!rec->block.valid && (!(rec->pipe_d > 0.0) || !(rec->refflow > 0.0))) {
        return -1;
    }
    // Replaces the induction just taken from the coefficients, so it must follow them; a ratio
    // near 0 counts as no data.
    if (boost && boost_ratio > 0.0005) {
        rec->induction = boost_ratio;
    }
    rec->cp_water = d::kCpWater;
    rec->cp_air = d::kCpAir;
    rec->t_supply = t_supply;
    // Starting state only: coil_solve overwrites airflow and length, and the solvers replace the
    // water values.
    rec->massflow = rec->massflow_min;
    rec->airflow = rec->airflow_min;
    rec->inlet = rec->default_inlet;
    rec->outlet = rec->default_inlet + 2.0;
    rec->length = rec->reflen[0];
    return 0;
}

// Inlet and outlet stay fixed while the flow is halved in. A balance outside the range ends as
// COIL_NO_SOLUTION after the last pass, not as an edge code.
int coil_bisect_flow(int16_t opcase, coil_calctype* rec)
{
    if (!rec) {
        return COIL_BAD_DATA;
    }
    rec->unsettled = 0;
    // Widened slightly so that a balance exactly at a limit can still be reached.
    double lo = rec->massflow_min - 0.0001, hi = rec->massflow_max + 0.0001;
    double m = (lo + hi) / 2.0;
    for (int pass = 0; pass < COIL_SOLVE_PASSES; ++pass) {
        rec->massflow = m;
        coil_evaluate(opcase, 0, rec);
        if (rec->unsettled) {
            return COIL_NO_SOLUTION;
        }
        if (fabs(rec->power - rec->water_heat) < coil_solve_detail::kBalance) {
            return COIL_SOLVED;
        }
        (rec->power > rec->water_heat ? lo : hi) = m;
        m = (lo + hi) / 2.0;
    }
    return COIL_NO_SOLUTION;
}

// Flow and inlet must already be in the record; the solved outlet is left there too.
int coil_bisect_outlet(int16_t opcase, coil_calctype* rec)
{
    if (!rec) {
        return COIL_BAD_DATA;
    }
    rec->unsettled = 0;
    double outlet = rec->outlet;
    return coil_solve_detail::bisect_outlet(opcase, rec->inlet, rec, &outlet, [&](double x, double* p, double* w) {
        // The trial outlet has to be in the record before the evaluation, which reads it from
        // there.
        rec->outlet = x;
        coil_evaluate(opcase, 0, rec);
        *p = rec->power;
        *w = rec->water_heat;
        return rec->unsettled == 0;
    });
}

// Takes flow and inlet as arguments and writes only sec_power to the record, so the caller must
// store the outlet and flow it wants kept.
int coil_secondary_outlet(int16_t opcase, double massflow, double inlet, double* outlet, coil_calctype* rec)
{
    if (!rec || !outlet) {
        return COIL_BAD_DATA;
    }
    return coil_solve_detail::bisect_outlet(opcase, inlet, rec, outlet, [&](double x, double* p, double* w) {
        *p = coil_secondary_power(opcase, inlet, x, rec);
        *w = coil_water_heat(opcase, rec->cp_water, massflow, inlet, x);
        rec->sec_power = *p;
        return true;
    });
}

// Needs no bisection, because the secondary power does not depend on the flow: 628 W over a 3 K
// change gives 628 / (3 x 4187) = 0.05 kg/s.
int coil_secondary_flow(int16_t opcase, double* massflow, double inlet, double outlet, coil_calctype* rec)
{
    if (!rec || !massflow) {
        return COIL_BAD_DATA;
    }
    rec->sec_power = coil_secondary_power(opcase, inlet, outlet, rec);
    const double change = coil_solve_detail::heating(opcase) ? inlet - outlet : outlet - inlet;
    if (!(change > 0.0)) {
        // No water flow carries heat without a temperature change.
        *massflow = 0.0;
        // Power without a temperature change would need an endless flow, hence the upper edge; no
        // power needs none.
        return rec->sec_power > 0.0 ? COIL_AT_UPPER : COIL_AT_LOWER;
    }
    *massflow = rec->sec_power / (change * coil_solve_detail::kCpWater);
    if (*massflow < rec->massflow_min - 0.0001) {
        return COIL_AT_LOWER;
    }
    if (*massflow > rec->massflow_max + 0.0001) {
        return COIL_AT_UPPER;
    }
    return COIL_SOLVED;
}

int coil_solve_outlet(int16_t opcase, double massflow, double inlet, coil_calctype* rec)
{
    namespace d = coil_solve_detail;
    if (!rec) {
        return COIL_BAD_DATA;
    }
    // The secondary element has done all the work, and coil_solve has already stored its outlet
    // and flow.
    if (rec->flags & COIL_SECONDARY_ONLY) {
        return COIL_SOLVED;
    }
    // Above the regime's lower flow the heat is not bisected but scaled from the solution at that
    // lower flow.
    if (opcase == COIL_COOLING && d::has_regime(rec) && massflow > rec->regime_low) {
        const int code = d::regime_lower(opcase, inlet, rec);
        if (code < 0) {
            return code;
        }
        const double q = rec->water_heat, f = rec->regime_factor;
        // The heat grows linearly from q to f x q between the two flows and stays there above.
        // With q 500 W, f 1.2 and flows of 0.02 and 0.06, a flow of 0.04 gives 550 W.
        const double heat = massflow > rec->regime_high
                                ? f * q
                                : q + (massflow - rec->regime_low) / (rec->regime_high - rec->regime_low) * (f * q - q);
        // Both sides of the balance get the same value, since this state is solved by definition.
        rec->water_heat = rec->power = heat;
        rec->massflow = massflow;
        rec->outlet = rec->inlet + heat / (d::kCpWater * massflow);
        return COIL_SOLVED;
    }
    rec->massflow = massflow;
    rec->inlet = inlet;
    const int code = coil_bisect_outlet(opcase, rec);
    // Codes of 0 and above are folded into COIL_SOLVED; negative ones go up unchanged.
    return code < 0 ? code : COIL_SOLVED;
}

int coil_solve_flow(int16_t opcase, double inlet, double outlet, coil_calctype* rec)
{
    namespace d = coil_solve_detail;
    if (!rec) {
        return COIL_BAD_DATA;
    }
    if (rec->flags & COIL_SECONDARY_ONLY) {
        return COIL_SOLVED;
    }
    if (opcase == COIL_COOLING && d::has_regime(rec)) {
        const int code = d::regime_lower(opcase, inlet, rec);
        if (code < 0) {
            return code;
        }
        const double e = rec->outlet;
        // A cooling outlet below the one at the lower flow needs more water than that, so the
        // regime applies; otherwise the normal flow search follows.
        if (outlet < e) {
            const double q = rec->water_heat, f = rec->regime_factor;
            // Temperature rise of the water at the regime's upper flow, where it carries f x q.
            const double r = f * q / (d::kCpWater * rec->regime_high);
            // This rise must be smaller than the one at the lower flow, or the interpolation below
            // would divide by zero or run backwards.
            if (r > e - inlet - 0.0001) {
                return COIL_BAD_DATA;
            }
            // An even smaller requested rise would need more than the upper flow.
            if (r - 0.001 > outlet - inlet) {
                return COIL_AT_UPPER;
            }
            // Linear in the temperature rise, from f x q at r to q at the lower flow's rise. With
            // q 500 W, f 1.2, r 2.39 K and 5.97 K at the lower flow, a rise of 4.18 K gives 550 W
            // and then about 0.031 kg/s.
            const double p = (1.0 - (outlet - inlet - r) / (e - inlet - r)) * (f * q - q) + q;
            rec->outlet = outlet;
            rec->water_heat = rec->power = p;
            rec->massflow = p / ((outlet - inlet) * d::kCpWater);
            return COIL_SOLVED;
        }
    }
    rec->inlet = inlet;
    rec->outlet = outlet;
    const int code = coil_bisect_flow(opcase, rec);
    return code < 0 ? code : COIL_SOLVED;
}

// Needs a record from coil_calc_setup. In mode 0 the arguments first and second are flow and
// inlet, otherwise inlet and outlet.
int coil_solve(int16_t opcase, int16_t mode, double first, double second, double airflow, double total_airflow,
               double length, coil_calctype* rec)
{
    namespace d = coil_solve_detail;
    if (!rec || opcase < COIL_COOLING || opcase > COIL_CHANGEOVER) {
        return COIL_BAD_DATA;
    }
    rec->airflow = airflow;
    rec->length = length;
    rec->sec_power = 0.0;
    const bool secondary = rec->sec_count > 0.0;
    if (mode == 0) {
        double start = second;
        if (secondary) {
            const int code = coil_secondary_outlet(opcase, first, second, &start, rec);
            if (code != COIL_SOLVED) {
                return code;
            }
            // Stored for the secondary-only case, where the next call returns without touching the
            // record.
            rec->outlet = start;
            rec->massflow = first;
        }
        const int code = coil_solve_outlet(opcase, first, start, rec);
        if (code < 0) {
            return code;
        }
    } else {
        const double t1 = first, t2 = second;
        // The bracket of the temperature between secondary element and main coil, ordered so that
        // lo is the colder end in either case.
        double lo = d::heating(opcase) ? t2 : t1, hi = d::heating(opcase) ? t1 : t2;
        bool solved = false;
        // Without a secondary element this ends in the first pass, either solved or with the main
        // coil's error.
        for (int pass = 0; pass < COIL_SOLVE_PASSES && !solved; ++pass) {
            int code = COIL_SOLVED;
            double o = t1, q2 = 0.0;
            if (secondary) {
                // Alone, the secondary element takes the whole change down to t2; otherwise the
                // temperature between the two is halved in.
                o = (rec->flags & COIL_SECONDARY_ONLY) ? t2 : (lo + hi) / 2.0;
                code = coil_secondary_flow(opcase, &q2, t1, o, rec);
                if (code == COIL_SOLVED) {
                    rec->outlet = o;
                    rec->massflow = q2;
                }
            }
            if (code == COIL_SOLVED) {
                const int main = coil_solve_flow(opcase, o, t2, rec);
                if (main < 0) {
                    if (!secondary || main == COIL_BAD_DATA || main == COIL_NO_SOLUTION) {
                        return main;
                    }
                    // The main coil wanting too much flow means the secondary element has too
                    // little, so the code is turned round to describe the secondary side.
                    code = main == COIL_AT_UPPER ? COIL_AT_LOWER : COIL_AT_UPPER;
                } else if (!secondary || (rec->flags & COIL_SECONDARY_ONLY) || fabs(q2 - rec->massflow) < 0.001) {
                    solved = true;
                    // Leaves the bounds alone; the loop condition then ends the search.
                    continue;
                } else {
                    // Both parts carry the same water, so their flows must agree within 0.001
                    // kg/s. A larger main flow calls for a smaller change across the secondary
                    // element, which raises its flow.
                    code = rec->massflow > q2 ? COIL_AT_LOWER : COIL_AT_UPPER;
                }
            }
            // -3 moves the bound the heating side calls lower, -4 the other.
            const bool move_lo = (code == COIL_AT_LOWER) == d::heating(opcase);
            (move_lo ? lo : hi) = o;
        }
        if (!solved) {
            return COIL_NO_SOLUTION;
        }
    }
    // Panels use the airflow per device from the set-up; beams use the airflow per metre times the
    // length, turned into l/s.
    const double qv = (rec->flags & COIL_PANEL) ? rec->primary_qv : total_airflow * 1000.0 * length;
    rec->primary_power = air_supply_capacity(rec->t_device, rec->rh, qv, rec->t_supply, rec->altitude,
                                             opcase != COIL_COOLING ? 1 : 0);
    return COIL_SOLVED;
}
