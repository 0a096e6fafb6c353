// The group calculation over the design core's answers for each beam.
#include "beamgroups/beam_group_calc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "language/qlg_message.h"

namespace beam_group_calc_detail {

// Slot numbers of the beams in rising order, at most 1, 3 and 5; infill units are left out. The
// water path in serialBeams depends on this order.
std::vector<int> beamSlots(const beam_group_worktype* work)
{
    std::vector<int> slots;
    for (int s = 0; s < BEAM_GROUP_SLOTS; ++s) {
        if (beam_slot_is_beam(work->slots, s))
            slots.push_back(s);
    }
    return slots;
}

// A copy of the row for one half of the beam: both cases' airflows halved.
dsg_devicetype halfOf(const dsg_devicetype& row)
{
    dsg_devicetype half = row;
    // Only the airflows are halved, say 40 l/s to 20. The length stays whole, and the core learns
    // which half is meant from a separate argument.
    for (int c = 0; c < 2; ++c) {
        for (beam_casefield f : {BEAM_AIRFLOW, BEAM_OPENING_AIRFLOW})
            beam_row_put(&half, c, f, beam_row_get(&row, c, f) / 2.0f);
    }
    return half;
}

// The beam row takes both halves' capacities, the first half's inlet and
// the second half's outlet and water pressure drop.
void combineHalves(beam_group_worktype* work, dsg_devicetype& row, const dsg_devicetype& first,
                   const dsg_devicetype& second)
{
    const int c = work->opcase;
    const float air = beam_row_get(&first, c, BEAM_AIR_CAPACITY) + beam_row_get(&second, c, BEAM_AIR_CAPACITY);
    const float coil = beam_row_get(&first, c, BEAM_COIL_CAPACITY) + beam_row_get(&second, c, BEAM_COIL_CAPACITY);
    beam_row_put(&row, c, BEAM_AIR_CAPACITY, air);
    beam_row_put(&row, c, BEAM_COIL_CAPACITY, coil);
    // Water enters through the first half and leaves through the second, so the beam's own inlet
    // and outlet come from different halves.
    beam_row_put(&row, c, BEAM_INLET_TEMP, beam_row_get(&first, c, BEAM_INLET_TEMP));
    beam_row_put(&row, c, BEAM_OUTLET_TEMP, beam_row_get(&second, c, BEAM_OUTLET_TEMP));
    beam_row_put(&row, c, BEAM_WATER_DROP, beam_row_get(&second, c, BEAM_WATER_DROP));
    // bp7 is summed for heating only; in cooling the row keeps its value.
    if (c)
        row.bp7 = first.bp7 + second.bp7;
    // Adds to running totals, so beam_group_calculate must clear them before the beams are rated.
    work->air_capacity += air;
    work->coil_capacity += coil;
}

// One half with its inlet water temperature; its outlet into *outlet.
bool halfCapacity(beam_group_worktype* work, dsg_devicetype& half, int which, float inlet, float* outlet)
{
    // The inlet must be in the row before the core rates it, since the outlet is read back from
    // the same row. On failure *outlet keeps its old value.
    beam_row_put(&half, work->opcase, BEAM_INLET_TEMP, inlet);
    if (beam_group_core()->half_capacity(&work->block, &half, work->opcase, which) != 0)
        return false;
    *outlet = beam_row_get(&half, work->opcase, BEAM_OUTLET_TEMP);
    return true;
}

// A beam with its own water connection is rated whole, at the group's inlet
// water temperature, as its own design rates it: the group then shows the
// figures the beam's row holds once the group is stored.
bool parallelBeams(beam_group_worktype* work)
{
    const int c = work->opcase;
    for (int s : beamSlots(work)) {
        dsg_devicetype& row = work->slots[s];
        // Serial beams are left to serialBeams; rating them here too would count their capacity
        // twice.
        if (beam_row_is_serial(&row))
            continue;
        beam_row_put(&row, c, BEAM_INLET_TEMP, work->inlet_temp);
        // A failure stops at this beam, and the totals keep what the earlier beams added.
        if (beam_group_core()->beam_capacity(&work->block, &row, c) != 0)
            return false;
        work->air_capacity += beam_row_get(&row, c, BEAM_AIR_CAPACITY);
        work->coil_capacity += beam_row_get(&row, c, BEAM_COIL_CAPACITY);
    }
    return true;
}

// The water runs through the first halves of the serial beams in slot order
// and back through their second halves.
bool serialBeams(beam_group_worktype* work)
{
    std::vector<int> serial;
    for (int s : beamSlots(work)) {
        if (beam_row_is_serial(&work->slots[s]))
            serial.push_back(s);
    }
    // Holds the rated first halves until the water comes back; firsts[i] belongs to serial[i].
    std::vector<dsg_devicetype> firsts;
    float running = work->inlet_temp;
    for (int s : serial) {
        firsts.push_back(halfOf(work->slots[s]));
        // The inlet is passed by value, so running can also take the outlet, which becomes the
        // next beam's inlet.
        if (!halfCapacity(work, firsts.back(), 0, running, &running))
            return false;
    }
    // Backwards, so with beams in slots 1 and 3 the water passes 1, 3, 3, 1. The test comes before
    // the decrement, which lets the unsigned index reach 0 without wrapping and skips an empty
    // list.
    for (size_t i = serial.size(); i-- > 0;) {
        dsg_devicetype& row = work->slots[serial[i]];
        dsg_devicetype second = halfOf(row);
        if (!halfCapacity(work, second, 1, running, &running))
            return false;
        // The row is written only after both halves are rated. Its airflow stays whole, as the
        // halves were copies.
        combineHalves(work, row, firsts[i], second);
    }
    return true;
}

// False when a beam cannot be rated at the chamber pressure.
bool sound(beam_group_worktype* work)
{
    const int c = work->opcase;
    // All beams share one chamber pressure, so it is settled before any airflow is derived from
    // it.
    work->chamber_pressure = beam_group_chamber_pressure(work, c);
    // Cleared first, so a beam that fails below leaves 0 and not the level of an earlier
    // calculation.
    work->sound = 0.0f;
    std::vector<qpca_lwspectrumtype> spectra;
    for (int s : beamSlots(work)) {
        dsg_devicetype& row = work->slots[s];
        beam_row_set_mode(&row, c, work->mode);
        beam_row_put(&row, c, BEAM_CHAMBER_PRESSURE, work->chamber_pressure);
        float total = 0.0f, opening = 0.0f;
        if (beam_group_core()->airflows_at(&row, c, work->chamber_pressure, &total, &opening) != 0 ||
            total < 0.01f)
            return false;
        // The airflows at this pressure go into the row before point_sound gets it, and they stay
        // there for the capacity step.
        beam_row_put(&row, c, BEAM_AIRFLOW, total);
        beam_row_put(&row, c, BEAM_OPENING_AIRFLOW, opening);
        qpca_lwspectrumtype lw{};
        if (beam_group_core()->point_sound(&row, c, &lw) != 0)
            return false;
        spectra.push_back(lw);
    }
    qpca_lwspectrumtype group{};
    beam_group_sound_sum(spectra.data(), static_cast<int>(spectra.size()), &group);
    // A group without beams shows 0 instead of a level worked out from an empty spectrum.
    work->sound = spectra.empty() ? 0.0f : qpca_LpA(&group);
    return true;
}

} // namespace beam_group_calc_detail

void beam_group_read_beam_data(beam_group_worktype* work)
{
    const beam_group_coretype* core = beam_group_core();
    // Both cases are read, whichever one is active. The supply limits use the room's rts for
    // cooling and rtw for heating.
    for (int c = 0; c < 2; ++c) {
        core->beam_data(work->block.productcode, c, work->beamdata[c]);
        core->supply_limits(work->block.productcode, c, c ? work->block.room.rtw : work->block.room.rts,
                            &work->supply_min[c], &work->supply_max[c]);
    }
}

void beam_group_limits(beam_group_worktype* work)
{
    const int c = work->opcase;
    // The limits are sums over the beams, so they start from zero on each call.
    work->airflow_min = work->airflow_max = work->nozzle_min = work->nozzle_max = 0.0f;
    for (int s : beam_group_calc_detail::beamSlots(work)) {
        const dsg_devicetype& row = work->slots[s];
        float qmin = 0.0f, qmax = 0.0f, nmin = 0.0f, nmax = 0.0f;
        // Told once in the dialog: every recalculation would ask again.
        const int interactive = work->split_told ? 0 : 1;
        const int read = beam_group_core()->flow_limits(&row, c, interactive, &qmin, &qmax, &nmin, &nmax);
        // A beam whose limits cannot be read adds nothing, and the group limits cover the
        // remaining beams.
        if (read < 0)
            continue;
        // Marked as told only when this call was allowed to ask.
        if (read == 1 && interactive)
            work->split_told = 1;
        // The nozzle limits are per metre of coil. Each beam is rounded outwards before summing:
        // 2600 mm with 7.5 to 20.5 per metre gives 19.5 to 53.3, taken as 19 to 54.
        const double metres = row.blc / 1000.0;
        work->airflow_min += qmin;
        work->airflow_max += qmax;
        work->nozzle_min += static_cast<float>(std::floor(metres * nmin));
        work->nozzle_max += static_cast<float>(std::ceil(metres * nmax));
    }
    // This range in Pa stays in force when the coefficients cannot be read or there is no beam.
    work->chamber_min = 20.0f;
    work->chamber_max = 300.0f;
    float p = 0.0f, q = 0.0f;
    if (beam_group_pressure_coeffs(work, c, &p, &q) == 0 && q > 0.0f) {
        // Nozzle airflow is q times the root of the pressure, so the pressure is (airflow / q)
        // squared. With q 4, limits of 30 and 60 l/s give 56.25 and 225 Pa, rounded outwards to 56
        // and 225.
        work->chamber_min = static_cast<float>(std::floor(std::pow(work->nozzle_min / q, 2.0f)));
        work->chamber_max = static_cast<float>(std::ceil(std::pow(work->nozzle_max / q, 2.0f)));
    }
}

int beam_group_pressure_coeffs(beam_group_worktype* work, int opcase, float* p, float* q)
{
    // Each beam follows pressure = k * airflow squared. At a common pressure the airflows add, so
    // the values of 1 / sqrt(k) add as well: k of 0.01 and 0.04 give 10 + 5 = 15, or 150 l/s at
    // 100 Pa.
    double sp = 0.0, sq = 0.0;
    for (int s : beam_group_calc_detail::beamSlots(work)) {
        double k1 = 0.0, k2 = 0.0;
        // Written as a negated comparison so that a NaN coefficient is refused along with zero and
        // negative ones.
        if (beam_group_core()->airflow_coeffs(&work->slots[s], opcase, &k1, &k2) != 0 || !(k1 > 0.0) ||
            !(k2 > 0.0)) {
            // Told once per edit: every recalculation would ask again.
            if (!work->coeffs_told)
                qlg_gwmsg_info(work->window, 1989, "Error in Chamber pressure calculation data reading!");
            // One unreadable beam voids the whole sum, because a partial one would give a wrong
            // pressure for the group.
            work->coeffs_told = 1;
            *p = *q = 0.0f;
            return -1;
        }
        sp += std::sqrt(1.0 / k1);
        sq += std::sqrt(1.0 / k2);
    }
    *p = static_cast<float>(sp);
    *q = static_cast<float>(sq);
    // Also reached without any beam, with both sums 0; beam_group_limits therefore tests q before
    // dividing by it.
    return 0;
}

float beam_group_chamber_pressure(beam_group_worktype* work, int opcase)
{
    // In mode 2 the pressure is the entered value, so no coefficients are read and no message can
    // appear.
    if (work->mode == 2)
        return work->chamber_pressure;
    float p = 0.0f, q = 0.0f;
    // 0 marks a pressure that could not be worked out.
    if (beam_group_pressure_coeffs(work, opcase, &p, &q) != 0)
        return 0.0f;
    return beam_group_chamber_pressure_of(work->mode, work->total_airflow, work->nozzle_airflow,
                                          work->chamber_pressure, p, q);
}

int beam_group_calculate(beam_group_worktype* work, int sound, int capacity)
{
    namespace d = beam_group_calc_detail;
    // Checked before anything is changed: on -1 the rows and totals are as they were.
    if (beam_group_serial_check(work->slots) != 0)
        return -1;
    // A step that fails keeps the values it reached, but the group is not
    // designed: its zeros are no result.
    bool complete = true;
    // Sound comes before capacity because it writes the airflows at the chamber pressure into the
    // rows, and the capacity step rates the beams from those rows.
    if (sound)
        complete = d::sound(work);
    if (capacity) {
        work->air_capacity = work->coil_capacity = 0.0f;
        // complete stands last so that the capacities are still worked out after a sound failure.
        // A failed parallel beam does skip the serial ones.
        complete = d::parallelBeams(work) && d::serialBeams(work) && complete;
    }
    return complete ? 0 : -2;
}

void beam_group_design_values(beam_group_worktype* work, int keep)
{
    const int c = work->opcase;
    // The entered airflow of the active mode is kept, so that the rounded sum of the beams does
    // not overwrite what the user typed. Without keep, both airflows come from the rows.
    const bool keepTotal = keep && work->mode == 0, keepNozzle = keep && work->mode == 1;
    if (!keep) {
        // A group without beams ends with these zeros.
        work->chamber_pressure = work->pressure_drop = work->supply_temp = work->inlet_temp = 0.0f;
        work->mode = 0;
    }
    float total = 0.0f, nozzle = 0.0f;
    const dsg_devicetype* first = nullptr;
    for (int s : beam_group_calc_detail::beamSlots(work)) {
        const dsg_devicetype& row = work->slots[s];
        const float airflow = beam_row_get(&row, c, BEAM_AIRFLOW);
        total += airflow;
        // What does not leave through the adjustable opening goes through the nozzles: 40 l/s with
        // 10 through the opening counts 30.
        nozzle += airflow - beam_row_get(&row, c, BEAM_OPENING_AIRFLOW);
        // The first beam alone supplies the values shared by the group; later beams only add to
        // the airflow sums.
        if (first)
            continue;
        first = &row;
        // Taken from the row even with keep, unlike the temperatures and the mode.
        work->chamber_pressure = beam_row_get(&row, c, BEAM_CHAMBER_PRESSURE);
        if (!keep) {
            work->supply_temp = beam_row_get(&row, c, BEAM_SUPPLY_TEMP);
            work->inlet_temp = beam_row_get(&row, c, BEAM_INLET_TEMP);
            work->mode = static_cast<int8_t>(beam_row_mode(&row, c));
        }
    }
    if (!keepTotal)
        work->total_airflow = std::floor(total + 0.5f);
    if (!keepNozzle)
        work->nozzle_airflow = std::floor(nozzle + 0.5f);
    // Must follow the total airflow above, which the pressure drop uses.
    work->pressure_drop =
        first ? beam_group_pressure_drop_of(beam_row_get(first, c, BEAM_TOTAL_PRESSURE),
                                            beam_row_get(first, c, BEAM_AIRFLOW), work->chamber_pressure,
                                            work->total_airflow)
              : 0.0f;
}
