// Beam capacity: the plain, minimum, boost and two-half paths over the coil
// preparation and the water-side solver.
#include "capacity/beam_capacity.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "air/air_moist.h"
#include "beams/beam_heating_element.h"
#include "beams/beam_water_dp.h"
#include "beams/nozzle_beam.h"
#include "beams/nozzle_table.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "capacity/dsg_current_product.h"
#include "capacity/panel_sections.h"
#include "coil/coil_air.h"
#include "coil/coil_power.h"
#include "coil/coil_prepare.h"
#include "coil/coil_solve.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsg_placelist.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "gwarray.h"
#include "jet/jet_model.h"
#include "params/dsg_partext.h"
#include "readers/dsg_recset.h"

namespace beam_capacity_detail {

constexpr double kCpWater = 4187.0;
constexpr double kCpAir = 1005.0;

// Holds just the last successful lookup. The key is code and text without the database handle, and
// valid keeps the empty start state from matching.
struct Attr1315Cache {
    std::string code, partext;
    bool valid = false;
    float slope = 0.0f, offset = 0.0f;
};

// The lookup and the clear function both work through this reference, so clearing affects the very
// entry the next lookup compares with.
Attr1315Cache& attr1315Cache()
{
    static Attr1315Cache cache;
    return cache;
}

// Changeover counts as heating here: the water gives off heat, so its outlet lies below its inlet.
// beam_capacity_calc still tells the two apart when it picks the heating element path.
bool heatingCase(int16_t opcase)
{
    return opcase == COIL_HEATING || opcase == COIL_CHANGEOVER;
}

bool zuntPelmo()
{
    return hbn_is_zunt_pelmo_beam(dsg_st.code) == 1;
}

// Two chambers give the mean weighted by airflow: 30 l/s at 16 degC and 10 l/s at 20 degC make 17
// degC. Without a positive airflow there is nothing to weight, and the first chamber's temperature
// stands.
double supplyTemperature(const dsg_valuestype& v)
{
    const double q = double(v.qv1) + v.qv2;
    if (!dsg_st.twochamber || zuntPelmo() || !(q > 0.0))
        return v.supply1;
    return (double(v.supply1) * v.qv1 + double(v.supply2) * v.qv2) / q;
}

// For a Zunt Pelmo beam airflow_case selects the flow: 0 the minimum, 1 the first chamber alone,
// anything else both chambers. Other beams get the sum whatever the case is.
double totalAirflow(const dsg_valuestype& v)
{
    if (zuntPelmo()) {
        if (v.airflow_case == 0)
            return v.qv_min;
        if (v.airflow_case == 1)
            return v.qv1;
    }
    return double(v.qv1) + v.qv2;
}

// Airflow per metre of coil (m3/s per metre) of an airflow (l/s, all
// devices); 0 for a length of 0.5 mm or less.
double perMetre(double qv, int16_t devices, double length_mm)
{
    if (length_mm <= 0.5)
        return 0.0;
    // Divides by the devices, then turns l/s into m3/s and mm into m: 30 l/s on one device with
    // 2250 mm give 0.0133 m3/s per metre.
    return qv / devices / 1000.0 / (length_mm / 1000.0);
}

// A null layout is accepted: it counts as one device at installation height 0.
coil_layouttype coilLayout(const dsg_layouttype* layout)
{
    coil_layouttype cl = {};
    cl.layout = layout;
    cl.devices = beam_layout_devices(layout);
    cl.install_height = layout ? layout->iih : 0.0;
    return cl;
}

// The air leaving a beam: the plume of a passive beam, else the mix of the
// nozzle air and the induced air that left the coil.
double outletAir(int16_t opcase, const dsg_valuestype& v, double nozzle_pm, double t_supply, double t_device,
                 double density, double length_mm, coil_calctype* rec)
{
    const double len = length_mm / 1000.0;
    // A passive beam ends here, before rec->t_air_out is written. The plume takes the water heat
    // per metre, and a zero length counts as no heat instead of dividing by zero.
    if (v.category40)
        return plume_temperature(len > 0.0 ? rec->water_heat / len : 0.0, 0.0, t_device);
    // coil_airflow is per metre like nozzle_pm, so it is multiplied by the length to match
    // water_heat, which is for the whole coil. The mix below can use both flows per metre as they
    // are.
    const double t_coil = air_outlet_temperature(opcase, rec->coil_airflow * len, density, rec->water_heat, kCpAir,
                                                 t_device);
    rec->t_air_out = t_coil;
    return air_mix_temperature(nozzle_pm, t_supply, rec->coil_airflow, t_coil);
}

// The inputs that stay the same through all steps of a calculation. Both public entry points fill
// it by position, so a change of the field order must be made there too. Room sizes are in m,
// while coil lengths elsewhere are in mm.
struct Conditions {
    int16_t opcase;
    const dsg_layouttype* layout;
    double t_room, t_device, rh, length, width, height;
};

// The air side of one step: the device count, the moist-air density at
// the device, the supply temperature and the total and nozzle airflows.
struct StepAir {
    int16_t devices;
    double density, t_supply, total, nozzle;
};

// The result depends on v.airflow_case through the total, so callers set the case first. False
// means that the nozzle split failed and a->nozzle must not be used.
bool stepAir(const Conditions& c, const dsg_valuestype& v, StepAir* a)
{
    a->devices = beam_layout_devices(c.layout);
    a->density = air_density(0.0, c.t_device, c.rh);
    a->t_supply = supplyTemperature(v);
    a->total = totalAirflow(v);
    double aq = 0.0;
    return beam_airflow_split(&v, &a->nozzle, &aq) == 0;
}

// Prepares the coil record, solves the water side per device and writes the group of the index,
// and nothing into r before the solution stands. The optional outs hand the solved record and the
// air side to the custom nozzle step.
int16_t standardStep(const Conditions& c, int16_t index, const dsg_valuestype& v, dsg_capacitytype* r,
                     coil_calctype* solved, StepAir* stepair)
{
    const int g = index == 0 ? 0 : 1;
    StepAir air;
    if (!stepAir(c, v, &air))
        return BEAM_CAP_FAILED;
    const int16_t devices = air.devices;
    const double density = air.density, t_supply = air.t_supply, total = air.total, nozzle = air.nozzle;
    const bool byMass = v.massflow_given != 0;
    // The values carry the mass flow of all devices, the solver works on one. The flow stored in r
    // is again that of one device.
    const double m = v.massflow / devices;
    const double factor = beam_voj_factor(&v, c.layout, c.length, c.width);
    const coil_layouttype cl = coilLayout(c.layout);
    coil_calctype rec;
    if (coil_calc_prepare(dsg_st.dbh, c.t_room, c.t_device, t_supply, c.rh, nozzle, c.opcase, 0, &v, &cl, c.length,
                          c.width, c.height, factor, &rec) != 0)
        return BEAM_CAP_FAILED;
    const double L = dsg_st.beam_coil_len;
    const double nozzle_pm = perMetre(nozzle, devices, L);
    const double total_pm = perMetre(total, devices, L);
    // coil_solve changes rec, so the untouched copy is kept as the starting point of a second
    // solution at a flow limit.
    const coil_calctype prepared = rec;
    // The second argument tells the solver which pair follows: 0 for mass flow and inlet, 1 for
    // inlet and outlet temperature.
    int code = byMass ? coil_solve(c.opcase, 0, m, v.inlet, nozzle_pm, total_pm, L / 1000.0, &rec)
                      : coil_solve(c.opcase, 1, v.inlet, v.outlet, nozzle_pm, total_pm, L / 1000.0, &rec);
    if (code == COIL_BAD_DATA || code == COIL_NO_SOLUTION)
        return static_cast<int16_t>(code);
    // A given mass flow is not replaced by a limit of the range, so a negative code goes straight
    // back with nothing written to r.
    if (code < 0 && byMass)
        return static_cast<int16_t>(code);
    // The wanted outlet needs a flow outside the range. The coil is solved again from the prepared
    // state with the flow held at that end, and the outlet becomes a result. The limit code itself
    // is kept and returned with these values.
    if (code == COIL_AT_LOWER || code == COIL_AT_UPPER) {
        const double limit = code == COIL_AT_LOWER ? prepared.massflow_min : prepared.massflow_max;
        rec = prepared;
        if (coil_solve(c.opcase, 0, limit, v.inlet, nozzle_pm, total_pm, L / 1000.0, &rec) != COIL_SOLVED)
            return BEAM_CAP_FAILED;
    } else if (code != COIL_SOLVED) {
        return BEAM_CAP_FAILED;
    }
    // outletAir also stores the coil's air temperature in rec, so it runs before rec is copied to
    // the caller.
    r->t_air_out[g] = static_cast<float>(outletAir(c.opcase, v, nozzle_pm, t_supply, c.t_device, density, L, &rec));
    r->group[g].primary = static_cast<float>(rec.primary_power);
    r->group[g].water = static_cast<float>(rec.sec_power + rec.water_heat);
    r->t_water_out[g] = static_cast<float>(rec.outlet);
    r->massflow = static_cast<float>(rec.massflow);
    if (solved)
        *solved = rec;
    if (stepair)
        *stepair = air;
    return static_cast<int16_t>(code);
}

// A custom nozzle between two standard ones: both are computed at their own
// chamber pressure and the water capacity is interpolated at the design's.
int16_t customNozzleStep(const Conditions& c, int16_t index, const dsg_valuestype& v, dsg_capacitytype* r)
{
    const nozzle_tabletype* table = nozzle_table();
    const int g = index == 0 ? 0 : 1;
    dsg_capacitytype part[2] = {};
    coil_calctype rec[2];
    StepAir air[2];
    float pressure[2];
    int16_t codes[2];
    {
        // keep lives only in this block, so it ends, on the early returns too, before the code
        // below reads dsg_st again. The selection of both nozzles has to stay inside the block.
        DsgCurrentProduct keep;
        for (int k = 0; k < 2; ++k) {
            if (nozzle_select(k) != 0)
                return BEAM_CAP_FAILED;
            // Each nozzle is rated on its own copy with both chambers at the pressure of its row.
            // The design pressure in v is needed unchanged for the interpolation.
            dsg_valuestype own = v;
            pressure[k] = table->rows[table->pair + k].pressure;
            own.chamber1 = own.chamber2 = pressure[k];
            codes[k] = standardStep(c, index, own, &part[k], &rec[k], &air[k]);
            if (codes[k] == BEAM_CAP_FAILED || codes[k] == BEAM_CAP_NO_CONVERGENCE)
                return codes[k];
        }
    }
    const double w0 = part[0].group[g].water, w1 = part[1].group[g].water;
    const double span = double(pressure[1]) - pressure[0];
    // Linear in the chamber pressure: with 400 W at 80 Pa and 300 W at 40 Pa a design at 60 Pa
    // gets 400 - 100 * (-20 / -40) = 350 W. Two rows of equal pressure would divide by zero, so
    // the first one's capacity is taken.
    const double water = fabs(span) > 1e-6 ? w0 + (w1 - w0) * (v.chamber1 - pressure[0]) / span : w0;
    const bool heating = heatingCase(c.opcase);
    double m = part[0].massflow, outlet = part[0].t_water_out[g];
    // The water balance must hold for the interpolated capacity, so the quantity that was not
    // given is recalculated. A given flow gets a new outlet; given temperatures get a new flow,
    // for example 350 W over 1.5 K gives 0.0557 kg/s.
    if (v.massflow_given) {
        const double rise = m > 0.0 ? water / (m * kCpWater) : 0.0;
        outlet = heating ? v.inlet - rise : v.inlet + rise;
    } else {
        const double dt = heating ? v.inlet - v.outlet : v.outlet - v.inlet;
        m = fabs(dt) > 1e-9 ? water / (dt * kCpWater) : 0.0;
    }
    r->group[g].primary = part[0].group[g].primary;
    r->group[g].water = static_cast<float>(water);
    r->massflow = static_cast<float>(m);
    r->t_water_out[g] = static_cast<float>(outlet);
    // The air side is not interpolated: it comes from one of the two nozzles, the one
    // table->second points to.
    const int k = table->second ? 1 : 0;
    coil_calctype& chosen = rec[k];
    coil_evaluate(c.opcase, 1, &chosen);
    // Set after coil_evaluate, so that the outlet air below rests on the interpolated capacity
    // whatever that call leaves in the record.
    chosen.water_heat = water;
    const double L = dsg_st.beam_coil_len;
    const double nozzle_pm = perMetre(air[k].nozzle, air[k].devices, L);
    // With category40 cleared on the copy, outletAir takes the branch that mixes nozzle and coil
    // air, not the plume.
    dsg_valuestype plain = v;
    plain.category40 = 0;
    r->t_air_out[g] = static_cast<float>(
        outletAir(c.opcase, plain, nozzle_pm, air[k].t_supply, c.t_device, air[k].density, L, &chosen));
    return codes[0];
}

// The custom nozzle step calls standardStep directly and not this function, since mode1 is still
// set in its copies and would lead back into it.
int16_t step(const Conditions& c, int16_t index, const dsg_valuestype& v, dsg_capacitytype* r)
{
    if (nozzle_custom_is_active(v.mode1))
        return customNozzleStep(c, index, v, r);
    return standardStep(c, index, v, r, nullptr, nullptr);
}

// The boost group of a Zunt Pelmo beam: the coil in two parts at the
// partial length, the water running through both.
int16_t twoPartStep(const Conditions& c, const dsg_valuestype& v, dsg_capacitytype* r)
{
    StepAir air;
    if (!stepAir(c, v, &air))
        return BEAM_CAP_FAILED;
    const int16_t devices = air.devices;
    const double density = air.density, t_supply = air.t_supply, total = air.total, nozzle = air.nozzle;
    const double L = dsg_st.beam_coil_len;
    // The first part's length is held between 0 and the coil length, so the share of the air it
    // gets stays between 0 and 1. With 1500 of 2250 mm the share is 2/3.
    const double l1 = std::min<double>(std::max<int16_t>(dsg_st.beam_len3, 0), L);
    const double share = L > 0.5 ? l1 / L : 1.0;
    const coil_layouttype cl = coilLayout(c.layout);
    // This path always solves with a given flow; plainPath has put the flow of the normal case,
    // for all devices, into v.
    const double m = v.massflow / devices;
    coil_calctype rec;
    if (coil_calc_prepare(dsg_st.dbh, c.t_room, c.t_device, t_supply, c.rh, nozzle * share, c.opcase, 1, &v, &cl,
                          c.length, c.width, c.height, 0.0, &rec) != 0)
        return BEAM_CAP_FAILED;
    double nozzle_pm = perMetre(nozzle * share, devices, l1);
    int code = coil_solve(c.opcase, 0, m, v.inlet, nozzle_pm, perMetre(total * share, devices, l1), l1 / 1000.0,
                          &rec);
    if (code == COIL_BAD_DATA || code == COIL_NO_SOLUTION)
        return static_cast<int16_t>(code);
    double primary = rec.primary_power;
    double water = rec.sec_power + rec.water_heat;
    // Read from the first part's record before the second part overwrites it; 0.94 stands in when
    // the record has none. It multiplies the water power of both parts together, so 500 W become
    // 470 W.
    const double correction = rec.correction > 0.0f ? rec.correction : 0.94;
    // A remainder of half a millimetre or less is no second part, and perMetre would return 0 for
    // it.
    if (L - l1 > 0.5) {
        // The air falls to the parts by length: of 60 l/s with a share of 2/3 the remaining part
        // gets 20 l/s.
        const double rest = total * (1.0 - share);
        // The water leaves the first part and enters the second at this temperature, with the same
        // flow. It is saved here because the next preparation reuses rec.
        const double first_outlet = rec.outlet;
        if (coil_calc_prepare(dsg_st.dbh, c.t_room, c.t_device, t_supply, c.rh, rest, c.opcase, 1, &v, &cl,
                              c.length, c.width, c.height, 0.0, &rec) != 0)
            return BEAM_CAP_FAILED;
        nozzle_pm = perMetre(rest, devices, L - l1);
        code = coil_solve(c.opcase, 0, m, first_outlet, nozzle_pm, nozzle_pm, (L - l1) / 1000.0, &rec);
        if (code == COIL_BAD_DATA || code == COIL_NO_SOLUTION)
            return static_cast<int16_t>(code);
        primary += rec.primary_power;
        water += rec.sec_power + rec.water_heat;
    }
    r->t_air_out[2] = static_cast<float>(
        outletAir(c.opcase, v, nozzle_pm, t_supply, c.t_device, density, std::max(L, l1), &rec));
    // The boost path adds its air to the normal nozzles': corrected or not,
    // the coil gives no less than at the normal airflow.
    water = std::max(water * correction, double(r->group[1].water));
    r->group[2].primary = static_cast<float>(primary);
    r->group[2].water = static_cast<float>(water);
    // The outlet is worked out from the final power and not taken from the solver, because the
    // correction and the lower bound have changed the power since. Without a flow the outlet
    // equals the inlet.
    const double rise = m > 0.0 ? water / (m * kCpWater) : 0.0;
    r->t_water_out[2] = static_cast<float>(heatingCase(c.opcase) ? v.inlet - rise : v.inlet + rise);
    return BEAM_CAP_OK;
}

// Rates the normal airflow first, since the other groups are calculated with the water flow it
// finds. A Zunt Pelmo beam then gets its minimum and boost groups; other beams have only group 1.
int16_t plainPath(const Conditions& c, const dsg_valuestype& values, dsg_capacitytype* r)
{
    dsg_valuestype v = values;
    v.airflow_case = 1;
    const int16_t normal = step(c, 1, v, r);
    // Codes for a flow limit do not stop here: the values at the limit are valid input for the
    // other groups, and the code is returned at the end.
    if (normal == BEAM_CAP_FAILED || normal == BEAM_CAP_NO_CONVERGENCE)
        return normal;
    r->dp = static_cast<float>(beam_water_pressure_drop(r->massflow, dsg_st.beam_coil_len));
    v.massflow_given = 1;
    // standardStep and twoPartStep divide by the device count, so the flow per device is
    // multiplied up first: two devices at 0.05 kg/s give 0.1 kg/s. From here on the flow is given,
    // also when the design gave temperatures.
    v.massflow = static_cast<float>(beam_layout_devices(c.layout) * double(r->massflow));
    v.airflow_case = 0;
    const bool zunt = zuntPelmo();
    // The minimum airflow is rated by the coil at that airflow, as the normal
    // and the boost airflow are: less primary air induces less room air.
    if (zunt && v.qv_min > 0.5f) {
        const int16_t code = step(c, 0, v, r);
        if (code != BEAM_CAP_OK)
            return code;
    }
    if (!zunt)
        return normal;
    v.airflow_case = 2;
    // The boost step uses group 1 as a lower bound for its water power, so the normal step has to
    // be done by now. Below 0.5 l/s of second airflow the boost group is simply a copy of the
    // normal one.
    if (v.qv2 >= 0.5f) {
        const int16_t code = twoPartStep(c, v, r);
        if (code != BEAM_CAP_OK)
            return code;
    } else {
        r->t_air_out[2] = r->t_air_out[1];
        r->group[2] = r->group[1];
        r->t_water_out[2] = r->t_water_out[1];
    }
    return normal;
}

// A heating element instead of a coil: its capacity and outlet air from the
// row of its length, the primary air as usual.
int16_t heatingElementPath(const Conditions& c, const dsg_valuestype& v, dsg_capacitytype* r)
{
    StepAir air;
    if (!stepAir(c, v, &air))
        return BEAM_CAP_FAILED;
    const double L = dsg_st.beam_coil_len;
    float row[4];
    // A missing row is no failure: the element's outputs stay as the caller left them and the
    // primary air is still calculated. Only a row that is found but cannot be calculated ends the
    // path.
    if (beam_heating_element_row(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, L / 1000.0, row) == 0 &&
        beam_heating_element_calc(row, c.t_device, air.nozzle, L, &r->heating_element, &r->t_air_out[1]) != 0)
        return BEAM_CAP_FAILED;
    const double total_pm = perMetre(air.total, air.devices, L);
    // The supply capacity is taken for one metre, with the airflow back in l/s, and multiplied by
    // the length in m.
    r->group[1].primary = static_cast<float>(
        L / 1000.0 * air_supply_capacity(c.t_room, c.rh, total_pm * 1000.0, air.t_supply, 0.0, true));
    return BEAM_CAP_OK;
}

// The nozzle beams of class 4: the nozzles induce room air by their own
// law, and the induced air passes the coil.
int16_t nozzleBeamPath(const Conditions& c, const dsg_valuestype& v, dsg_capacitytype* r)
{
    StepAir air;
    // Both airflows must be positive, and the nozzles cannot pass more than the total; the small
    // margin lets rounding in the split through.
    if (!stepAir(c, v, &air) || !(air.total > 0.0) || !(air.nozzle > 0.0) || air.nozzle > air.total + 1e-6)
        return BEAM_CAP_FAILED;
    // All in l/s per device. qo is the air that does not go through the nozzles: 30 in total with
    // 24 through the nozzles leave 6.
    const double qn = air.nozzle / air.devices, q = air.total / air.devices, qo = q - qn;
    nozzle_beam_datatype data;
    if (nozzle_beam_coil_data(c.opcase, &data) < 0)
        return BEAM_CAP_FAILED;
    const double ratio = nozzle_beam_induction(&data, v.outer_pos, v.qez1);
    if (!isfinite(ratio) || ratio < 0.0)
        return BEAM_CAP_FAILED;
    const double qi = qn * ratio;
    // The temperature of the non-nozzle air mixed with the induced air: 6 l/s at 16 degC and 72
    // l/s at 25 degC give 24.3 degC.
    const double t_coil = qo + qi > 0.0 ? (qo * air.t_supply + qi * c.t_device) / (qo + qi) : c.t_device;
    const double conductance = data.k * pow(qi, data.e) * qi;
    double water = 0.0;
    int16_t limited = BEAM_CAP_OK;
    // Without a water coil the power stays 0 and only the air side is calculated.
    if (hbn_get_beam_coil_state(dsg_st.params) != 0) {
        // m and outlet go in as the given values and may come back changed; massflow_given tells
        // which of the two is fixed.
        double m = v.massflow / air.devices, outlet = v.outlet, power = 0.0;
        int code = nozzle_beam_water(c.opcase, &data, conductance, t_coil, c.t_device, v.inlet,
                                     v.massflow_given, &m, &outlet, &power);
        if (code == NOZZLE_BEAM_AT_MIN_FLOW || code == NOZZLE_BEAM_AT_MAX_FLOW) {
            // No flow of the range gives the outlet: as the coil models
            // answer a flow limited to its range, the values are those at
            // that end of the range with the outlet it gives, and the code
            // says so.
            limited = code == NOZZLE_BEAM_AT_MAX_FLOW ? BEAM_CAP_AT_MAX_FLOW : BEAM_CAP_AT_MIN_FLOW;
            m = code == NOZZLE_BEAM_AT_MAX_FLOW ? data.massflow_max : data.massflow_min;
            code = nozzle_beam_water(c.opcase, &data, conductance, t_coil, c.t_device, v.inlet, 1, &m, &outlet,
                                     &power);
            if (code != 0)
                return BEAM_CAP_FAILED;
        }
        if (code < 0)
            return BEAM_CAP_FAILED;
        r->massflow = static_cast<float>(m);
        // With a positive code the flow is still reported, but the water power remains 0 and no
        // outlet is written.
        if (code == 0) {
            r->t_water_out[1] = static_cast<float>(outlet);
            water = power;
        }
    }
    const double t_induced = air_outlet_temperature(c.opcase, qi / 1000.0, air.density, water, kCpAir, c.t_device);
    r->t_air_out[1] = static_cast<float>(air_mix_temperature(qn / 1000.0, air.t_supply, qi / 1000.0, t_induced));
    r->group[1].water = static_cast<float>(water);
    r->group[1].primary =
        static_cast<float>(air_supply_capacity(c.t_device, c.rh, q, air.t_supply, 0.0, heatingCase(c.opcase)));
    r->dp = static_cast<float>(beam_water_pressure_drop(r->massflow, dsg_st.beam_coil_len));
    return limited;
}

// Two-sided beams: each side takes half of the airflow, the water runs
// through the first side, then the second.
int16_t twoHalfPath(const Conditions& c, const dsg_valuestype& values, dsg_capacitytype* r)
{
    dsg_valuestype first = values, second = values;
    // Only qv1 is halved. Clearing qez2 in one copy and qez1 in the other leaves each side with
    // its own setting.
    first.qv1 = second.qv1 = values.qv1 / 2.0f;
    first.qez2 = 0;
    second.qez1 = 0;
    dsg_capacitytype a = {}, b = {};
    const int16_t code = plainPath(c, first, &a);
    // This includes the flow limit codes, which are negative: a side at its limit ends the
    // calculation before r is written.
    if (code < 0)
        return code;
    // The water runs in series, so the first side's outlet is the second side's inlet. That is why
    // the sides cannot be calculated in the other order, and why the flow is taken from one side
    // and not added up.
    second.inlet = a.t_water_out[1];
    const int16_t code2 = plainPath(c, second, &b);
    if (code2 < 0)
        return code2;
    r->group[1].primary = a.group[1].primary + b.group[1].primary;
    r->group[1].water = a.group[1].water + b.group[1].water;
    r->t_air_out[1] = b.t_air_out[1];
    r->massflow = b.massflow;
    r->t_water_out[1] = b.t_water_out[1];
    r->dp = static_cast<float>(beam_water_pressure_drop(b.massflow, dsg_st.beam_coil_len));
    return code2 != BEAM_CAP_OK ? code2 : code;
}

} // namespace beam_capacity_detail

// Never less than 1, so the many divisions by the device count need no check of their own.
int16_t beam_layout_devices(const dsg_layouttype* layout)
{
    return layout && layout->nsupply > 0 ? layout->nsupply : 1;
}

double beam_water_pressure_drop(double massflow, double length_mm)
{
    return beam_water_dp(dsg_st.dbh, dsg_st.code, dsg_st.params, massflow, length_mm, 0);
}

int16_t beam_airflow_split(const dsg_valuestype* values, double* nozzle, double* second)
{
    if (!values || !nozzle || !second)
        return -1;
    // Both outs are set to the unsplit case first. A product without an AQ opening is finished
    // with that, and a failing split leaves them so, as its results go to local variables.
    const double total = beam_capacity_detail::totalAirflow(*values);
    *nozzle = total;
    *second = 0.0;
    if (qpbe_has_aq(dsg_st.params) != 1)
        return 0;
    // The tags are added to a local copy, so the design's own parameter text stays as it is.
    // strncpy does not terminate a text that fills the buffer, hence the explicit zero.
    char text[DSG_PARAMS_SIZE];
    strncpy(text, dsg_st.params, sizeof text - 1);
    text[sizeof text - 1] = 0;
    dsg_params_add_tags(text, sizeof text, -1.0f, values->outer_pos, values->second_position, values->boost);
    float qn = 0.0f, qaq = 0.0f;
    if (qpbe_get_devided_airflows(dsg_st.dbh, dsg_st.code, text, values->aq_split, static_cast<float>(total), &qn,
                                  &qaq) != 0)
        return -1;
    *nozzle = qn;
    *second = qaq;
    return 0;
}

int16_t beam_techdata_attr1315(int16_t handle, const char* code, const char* partext, float* slope, float* offset)
{
    using namespace beam_capacity_detail;
    *slope = *offset = 0.0f;
    if (!code || !code[0])
        return 0;
    // Null and empty text become the same key and the same request.
    const std::string text = partext ? partext : "";
    Attr1315Cache& cache = attr1315Cache();
    if (cache.valid && cache.code == code && cache.partext == text) {
        *slope = cache.slope;
        *offset = cache.offset;
        return 1;
    }
    float f[2] = {};
    uint16_t n = 0;
    DsgRecordSet set;
    // The record must open before the attribute is read, and exactly two values count as found. A
    // miss leaves the cache alone, so it is looked up again on the next call.
    if (set.open(handle, "NEJ", code, text.c_str()) != 0 ||
        qpdrecset_findatt(set.get(), handle, 1315, &n, f, sizeof f) != 1 || n != 2)
        return 0;
    cache.code = code;
    cache.partext = text;
    cache.slope = f[0];
    cache.offset = f[1];
    cache.valid = true;
    *slope = f[0];
    *offset = f[1];
    return 1;
}

void beam_techdata_attr1315_clear(void)
{
    beam_capacity_detail::attr1315Cache() = {};
}

double beam_voj_spacing(const dsg_layouttype* layout, double room_length, double room_width)
{
    if (!layout || dsg_st.beam_w <= 0)
        return -1.0;
    gwarray list;
    gwarray_init(&list, sizeof(layout_placetype));
    // The list is released on this failure path and again after the placements are copied out;
    // dsg_placements has to run before that release.
    if (layout_place(&list, 40, layout->iln, room_length, room_width, layout->inc, layout->inr) != 0) {
        gwarray_release(&list);
        return -1.0;
    }
    // layout_sort_rows gets a copy, so the caller's layout is not rearranged.
    dsg_layouttype copy = *layout;
    layout_sort_rows(&copy, static_cast<float>(room_length), static_cast<float>(room_width), 40, &list);
    const std::vector<layout_placetype> placed = dsg_placements(&list);
    gwarray_release(&list);
    if (placed.empty())
        return 0.0;
    const int16_t edge = dsg_blow_of(placed.front());
    const int n = beam_layout_devices(layout);
    const double w = dsg_st.beam_w;
    // The edge of the first placed device decides for all. For 3 and 9 the room length is shared
    // by the devices per inc, otherwise the width by those per inr. Four devices with inc 2 in a 6
    // m room, each 1500 mm wide, give 6000 / (2 * 1500) = 2.
    if (edge == 3 || edge == 9) {
        const int per = layout->inc > 0 ? n / layout->inc : 0;
        return per > 0 ? room_length * 1000.0 / (per * w) : 0.0;
    }
    const int per = layout->inr > 0 ? n / layout->inr : 0;
    return per > 0 ? room_width * 1000.0 / (per * w) : 0.0;
}

double beam_voj_factor(const dsg_valuestype* values, const dsg_layouttype* layout, double room_length,
                       double room_width)
{
    if (!values || !values->category40 || values->voj_count <= 0)
        return 0.0;
    float slope = 0.0f, offset = 0.0f;
    beam_techdata_attr1315(dsg_st.dbh, dsg_st.code, dsg_st.params, &slope, &offset);
    const double s = beam_voj_spacing(layout, room_length, room_width);
    // Covers both the -1 of a layout that cannot be placed and the 0 of an empty one.
    if (s < 0.0001)
        return 0.0;
    // The spacing term grows from 0.5 and is capped at 1 from a ratio of 5 on; a ratio of 2 gives
    // 0.7.
    const double f = std::min(1.0, 0.1 * s + 0.5);
    double factor = (double(values->voj[2]) * slope + offset) * f;
    // At 4 the power term is exactly 1, so the factor has no jump there. At 2 it is 0.5 to the
    // power 0.2, about 0.87.
    if (values->voj[0] <= 4.0f)
        factor *= pow(values->voj[0] * 0.25, 0.2);
    return factor;
}

int16_t beam_capacity_step(int16_t opcase, int16_t index, const dsg_valuestype* values,
                           const dsg_layouttype* layout, double t_room, double t_device, double rh,
                           double room_length, double room_width, double room_height, dsg_capacitytype* result)
{
    if (!values || !result)
        return BEAM_CAP_FAILED;
    const beam_capacity_detail::Conditions c = {opcase,      layout,     t_room,     t_device,
                                                rh,          room_length, room_width, room_height};
    return beam_capacity_detail::step(c, index, *values, result);
}

int16_t beam_capacity_calc(int16_t opcase, const dsg_valuestype* values, const dsg_layouttype* layout,
                           double t_room, double t_device, double rh, double room_length, double room_width,
                           double room_height, dsg_capacitytype* result)
{
    using namespace beam_capacity_detail;
    if (!values || !result || opcase < COIL_COOLING || opcase > COIL_CHANGEOVER)
        return BEAM_CAP_FAILED;
    // The order of these tests is the priority. Panels leave before any beam property is looked
    // at, and a heating element goes ahead of class 4 and two-sided beams. Changeover heating does
    // not use the element path.
    if (dsg_st.kind == DSG_KIND_PANEL)
        return panel_sections_calc(opcase, values, layout, t_room, t_device, rh, room_length, room_width,
                                   room_height, result);
    const Conditions c = {opcase, layout, t_room, t_device, rh, room_length, room_width, room_height};
    if (opcase == COIL_HEATING && hbn_get_beam_coil_state(dsg_st.params) == 3)
        return heatingElementPath(c, *values, result);
    if (values->class4 || dsg_st.kind == DSG_KIND_DIFFUSER_COIL)
        return nozzleBeamPath(c, *values, result);
    if (values->twosided)
        return twoHalfPath(c, *values, result);
    return plainPath(c, *values, result);
}

int16_t beam_capacity_of_row(const dsg_valuestype* values, const dsg_roomdatatype* room,
                             const dsg_layouttype* layout, dsg_capacitytype* result)
{
    if (!result)
        return BEAM_CAP_FAILED;
    // Cleared before the inputs are checked, so missing values or room data also leave a zero
    // result.
    memset(result, 0, sizeof *result);
    if (!values || !room)
        return BEAM_CAP_FAILED;
    // The case comes from the design record, and everything but cooling reads the heating entries
    // of the room.
    const bool heating = dsg_st.opcase != COIL_COOLING;
    const double t = heating ? room->rtw : room->rts;
    const double offset = heating ? room->rdw : room->rds;
    const double rh = heating ? room->rrw : room->rrs;
    // The device temperature is the room temperature plus the room's offset: 24 and 1 give 25
    // degC.
    const int16_t code = beam_capacity_calc(dsg_st.opcase, values, layout, t, t + offset, rh, room->rle, room->rwi,
                                            room->rhe, result);
    // A flow limit counts as a failure here too: the values at the limit are dropped and only the
    // code tells of it.
    if (code != BEAM_CAP_OK)
        memset(result, 0, sizeof *result);
    return code;
}
