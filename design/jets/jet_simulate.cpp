// The room simulation: placing every jet, measuring each device's jets,
// sharing results between identical jets and reducing them to the room's
// throws, zone lists and head velocity.
#include "jets/jet_room.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "capacity/dsg_capservice_tests.h"
#include "entry/dsg_state.h"
#include "jet/jet_measure.h"
#include "jet/jet_outlet_data.h"
#include "jets/jet_draw.h"
#include "jets/jet_holders.h"
#include "services/dsg_jet_view_services.h"
#include "symbols/adevice.h"

namespace jet_simulate_detail {

// The reader lives in a function-local static and is returned by reference, so
// jet_room_set_outlet_reader assigns through it and jet_device_simulate_room calls whatever is set
// at that moment.
jet_outlet_reader& outletReader()
{
    static jet_outlet_reader reader = jet_outlet_fill;
    return reader;
}

loc_devicetype* deviceAt(loc_roomtype* room, int k)
{
    return static_cast<loc_devicetype*>(room->devices.items) + k;
}

// Clamps the stored count to 0..LOC_JETS, so a loop bounded by it stays inside jets[] even when
// the outlet data gave a negative or larger count.
int jetsOf(const loc_devicetype* device)
{
    return device->jet_count < LOC_JETS ? (device->jet_count > 0 ? device->jet_count : 0) : LOC_JETS;
}

// Resets results only; the placement fields (start, direction, reach, side distances) keep their
// values.
void clearResults(jet_type& jet)
{
    jet.v_zone = jet.v_wall = jet.v_floor = 0.0f;
    jet.done = 0;
    std::memset(jet.zone_point, 0, sizeof jet.zone_point);
    std::memset(jet.floor_point, 0, sizeof jet.floor_point);
}

// The room height a device's jets run in: the second group's when the
// design has accessories.
float heightFor(const loc_roomtype* room, float height, int k)
{
    // Both conditions are needed: without accessories in the design even devices past n_first run
    // in the ordinary height.
    return k >= room->n_first && dsg_st.accessory_count > 0 ? room->height2 : height;
}

// Isothermal readings of a jet: floor, zone and band velocities.
struct Isothermal {
    // The zeros are also what the lists receive when no isothermal pass is made or when it fails.
    float floor = 0.0f, zone = 0.0f, wall = 0.0f;
};

// What one device's routine gathers.
struct DeviceRun {
    // The negative throws mean that no jet has been measured yet; jet_device_simulate_room turns
    // them into 0 before they reach the room's results.
    double v = 0.2;           // design velocity
    double t_v = -1.0, dt_v = 0.0;
    double t_25 = -1.0;
    double end_h = 0.0;
    bool first = true;        // first group
    bool isothermalPass = false;
};

// Measures the jet a second time with the supply air at room temperature. Room and jet are copies,
// so the real results stay untouched; only the outlet record is changed in place and put back.
Isothermal isothermalReadings(const loc_roomtype* room, const loc_devicetype* device, jet_outlettype* outlet, int j,
                              bool run)
{
    Isothermal iso;
    if (!run)
        return iso;
    loc_roomtype flat = *room;
    flat.supply_temp = room->air_temp;
    const double supply = outlet->supply_temp;
    // The caller measures the real jet with this same record right afterwards, so the temperature
    // must be restored below whether or not the measurement succeeded.
    outlet->supply_temp = room->air_temp;
    jet_spacetype space;
    if (jet_device_dims(j, &flat, device, &space) == 0) {
        jet_type copy = device->jets[j];
        DsgHeldPath path;
        if (jet_path_measure(&space, outlet, &copy, &path.value, j, outlet->device_no) == 0) {
            iso.floor = copy.v_floor;
            iso.zone = copy.v_zone;
            iso.wall = copy.v_wall;
        }
    }
    outlet->supply_temp = supply;
    return iso;
}

// The room lists of one measured jet.
void roomLists(loc_roomtype* room, jet_type& jet, int j, bool first, const Isothermal& iso)
{
    loc_zonevaluetype(&lists)[3][2] = first ? room->zone_max : room->zone_max2;
    const float measuring = dsg_st.layout.iih;
    // Written as a negation so that a zone height that is not a number also lands here. In this
    // branch the jet's own zone and wall velocities are cleared along with the first list entries,
    // so later readers of the jet see 0 too.
    if (!(room->zone_height < measuring)) {
        lists[0][0].velocity = 0.0f;
        lists[1][0].velocity = 0.0f;
        jet.v_zone = 0.0f;
        jet.v_wall = 0.0f;
    } else {
        const loc_zonevaluetype floor = {jet.v_floor, jet.dt_floor, iso.floor};
        jet_zone_insert(lists[2], &floor);
        // Keeps the fastest zone reading among jets that meet an opposite jet; on a tie the
        // earlier jet stays.
        if (jet.meets_jet && jet.v_zone > room->collision_max.velocity)
            room->collision_max = {jet.v_zone, jet.dt_zone, iso.zone};
        const loc_zonevaluetype zone = {jet.v_zone, jet.dt_zone, iso.zone};
        // The near-wall value is offered only when the zone value was refused. With 0.31 already
        // listed, a zone velocity of 0.30 is within 0.02 of it and refused, so this jet's wall
        // velocity gets its chance.
        if (!jet_zone_insert(lists[0], &zone)) {
            const loc_zonevaluetype wall = {jet.v_wall, jet.dt_wall, iso.wall};
            jet_zone_insert(lists[1], &wall);
        }
    }
    if (first) {
        // Mode 1 gathers the maximum over the first group's jets, modes 2 and 3 give a fixed 0.05,
        // and all other cases give 0, as does a measuring height of 1.2 or less in any mode.
        if (room->v_head_mode == 1 && measuring > 1.2f)
            room->v_head = std::fmax(room->v_head, jet.v_head);
        else if ((room->v_head_mode == 2 || room->v_head_mode == 3) && measuring > 1.2f)
            room->v_head = 0.05f;
        else
            room->v_head = 0.0f;
    } else if (j == 3 && measuring > room->zone_height) {
        // Only jet index 3 of second-group devices counts. The height condition is the one of the
        // else branch above, so v_wall has not been cleared here.
        room->wall_max2 = std::fmax(room->wall_max2, jet.v_wall);
    }
}

// Each row holds a velocity in [0], the longest throw found for it in [2] and the temperature
// difference belonging to that throw in [1]. The two results are replaced together so they stay a
// pair; throws under 0.05 are ignored.
void zoneRows(loc_roomtype* room, const jet_pathtype* path)
{
    const int rows = room->zone_row_count < LOC_ZONE_ROWS ? room->zone_row_count : static_cast<int>(LOC_ZONE_ROWS);
    for (int r = 0; r < rows; ++r) {
        float* row = room->zone_rows[r];
        double dt = 0.0;
        const double t = jet_throw_at(path, row[0], &dt);
        if (t >= 0.05 && t > row[2]) {
            row[2] = static_cast<float>(t);
            row[1] = static_cast<float>(dt);
        }
    }
}

// The limit itself counts as equal, and a value that is not a number never does.
bool jsWithin(double a, double b, double within) { return std::fabs(a - b) <= within; }

// Compares placement only: what the jet meets on three sides, then its distances. Induction
// belongs to the outlet record and is compared by shareResults.
bool sameJet(const jet_type& a, const jet_type& b)
{
    return a.meets_jet == b.meets_jet && a.meets_left == b.meets_left && a.meets_right == b.meets_right &&
           jsWithin(a.reach, b.reach, 0.001) && jsWithin(a.across, b.across, 0.001) && jsWithin(a.room_h, b.room_h, 0.001) &&
           jsWithin(a.left_mm, b.left_mm, 0.1) && jsWithin(a.right_mm, b.right_mm, 0.1) &&
           jsWithin(a.ceiling_mm, b.ceiling_mm, 0.1) && jsWithin(a.start_z_mm, b.start_z_mm, 0.1);
}

// Hands the results of the computed jet to every identical jet not yet done.
void shareResults(qd_handle_type* qd, loc_roomtype* room, const jet_outlettype& outlet, const jet_type& computed,
                  int jc, const gm_model* model, bool draw)
{
    // With eto_beam set nothing is shared, so each jet is measured on its own.
    if (dsg_st.eto_beam)
        return;
    for (int32_t m = 0; m < room->devices.count; ++m) {
        loc_devicetype* other = deviceAt(room, m);
        if (other->hidden)
            continue;
        // This ends the sharing for the whole list, not just for this device; devices earlier in
        // the list keep what they were already given.
        if (other->count_a > 0 && other->count_b > 0 && other->count_a != other->count_b)
            return;
        const int n = other->jet_count > LOC_JETS ? 0 : other->jet_count;
        // Outlets of unequal size also end the sharing: sizes of 100.0 and 100.4 mm still count as
        // equal, 100.0 and 100.6 do not.
        for (int i = 1; i < n && i < JET_SIZES; ++i)
            if (std::fabs(outlet.sizes_mm[i] - outlet.sizes_mm[0]) > 0.5f)
                return;
        for (int j = 0; j < n; ++j) {
            jet_type& jet = other->jets[j];
            if (jet.done || !sameJet(jet, computed) || !jsWithin(outlet.induction[j], outlet.induction[jc], 0.001))
                continue;
            jet.v_floor = computed.v_floor;
            jet.v_zone = computed.v_zone;
            jet.v_wall = computed.v_wall;
            std::memcpy(jet.zone_point, computed.zone_point, sizeof jet.zone_point);
            std::memcpy(jet.floor_point, computed.floor_point, sizeof jet.floor_point);
            // Marks the jet so that the loop over a multi-jet device skips it later.
            jet.done = 1;
            if (draw && qd && model)
                jet_draw_object(qd, other, j, model);
        }
    }
}

// One jet through its path, measurement, readings and picture. -1 for a
// degenerate space.
int runJet(qd_handle_type* qd, loc_roomtype* room, int k, loc_devicetype& dev, jet_outlettype& outlet, int j,
           DeviceRun& run, bool multi)
{
    const Isothermal iso = isothermalReadings(room, &dev, &outlet, j, run.isothermalPass);
    jet_spacetype space;
    if (jet_device_dims(j, room, &dev, &space) != 0)
        return -1;
    DsgHeldPath path;
    jet_type& jet = dev.jets[j];
    jet_path_measure(&space, &outlet, &jet, &path.value, j, outlet.device_no);
    double dt = 0.0;
    const double t = jet_throw_at(&path.value, run.v, &dt);
    // The temperature difference is taken only together with a longer throw, so it describes the
    // same jet as the throw.
    if (t > run.t_v) {
        run.t_v = t;
        run.dt_v = dt;
    }
    run.t_25 = std::fmax(run.t_25, jet_throw_at(&path.value, 0.25, nullptr));
    zoneRows(room, &path.value);
    if (multi) {
        // Keeps the lowest jet end, which starts at the room height. In a 2.7 m room an end at 1.9
        // replaces 2.7, while one at -0.2 is ignored as lying more than 0.05 below the floor.
        const double e = jet_end_height(&path.value);
        if (e > -0.05 && e < run.end_h)
            run.end_h = e;
    }
    roomLists(room, jet, j, run.first, iso);
    // Of the multi-jet kinds this leaves 3 and 9. The tip reshapes the path's widths, so it comes
    // after the throws and the end height are read and before the outline is built from the path.
    if (multi && outlet.kind != 5 && outlet.kind != 6)
        jet_outline_tip(&dev, j < JET_SIZES ? outlet.sizes_mm[j] : 0.0f, &path.value);
    const bool draw = qd && jet_draw_enabled(&dev);
    DsgHeldModel model;
    if (draw) {
        jet_outline_model(j, room, &dev, &path.value, &model.value, multi ? 1 : 0);
        jet_draw_object(qd, &dev, j, &model.value);
    }
    jet.done = 1;
    // dev is the caller's local copy. It must be written back before sharing, because shareResults
    // works on the list and has to see this jet as done.
    gwarray_set(&room->devices, k, &dev);
    const jet_type computed = jet;
    shareResults(qd, room, outlet, computed, j, draw ? &model.value : nullptr, draw);
    // Sharing may have filled other jets of this same device in the list. Reading it back keeps
    // the local copy current; otherwise the next write-back would erase those results.
    gwarray_get(&room->devices, k, &dev);
    return 0;
}

int nozzleDevice(int16_t database, qd_handle_type* qd, loc_roomtype* room, int k, double v)
{
    loc_devicetype* device = deviceAt(room, k);
    if (device->hidden)
        return -4;
    device->jet_kind = 0;
    // The nozzle routines are reached through the view table, so one set with dsg_jet_views_set
    // takes effect here.
    const dsg_jet_viewstype* views = dsg_jet_views();
    jet_nozzlecoeffstype coeffs;
    if (views->nozzle_coeffs(database, device, &coeffs) != 0)
        return -1;
    views->nozzle_simulate(qd, room, device, &coeffs, jet_type_coeff(dsg_st.layout.ivl));
    room->result[0] = static_cast<float>(views->value_at(room, v));
    room->result[1] = static_cast<float>(views->value_at(room, 0.25));
    return 0;
}

} // namespace jet_simulate_detail

void jet_room_set_outlet_reader(jet_outlet_reader reader)
{
    jet_simulate_detail::outletReader() = reader ? reader : jet_outlet_fill;
}

int jet_zone_insert(loc_zonevaluetype list[2], const loc_zonevaluetype* value)
{
    // The negated comparison refuses negative velocities and ones that are not a number as well.
    if (!(value->velocity >= 0.002f))
        return 0;
    // Empty entries hold 0 and take part in this test, so an empty list also refuses 0.015.
    for (int i = 0; i < 2; ++i)
        if (std::fabs(list[i].velocity - value->velocity) <= 0.02f)
            return 0;
    // Takes the first entry smaller than the value and moves the rest down. Into {0.30, 0.10},
    // 0.20 gives {0.30, 0.20}, and 0.40 gives {0.40, 0.30}; the old 0.10 drops out in both cases.
    for (int i = 0; i < 2; ++i) {
        if (list[i].velocity < value->velocity) {
            for (int m = 1; m > i; --m)
                list[m] = list[m - 1];
            list[i] = *value;
            return 1;
        }
    }
    return 0;
}

// Works on a local copy of the device, reads its outlet data, runs its jets through runJet and
// folds the throws into room->result. The jets must already be placed, and the results are only
// raised or lowered, so jet_room_simulate has to reset them first.
int jet_device_simulate_room(int16_t database, qd_handle_type* qd, loc_roomtype* room, int k)
{
    using namespace jet_simulate_detail;
    if (!room || k < 0 || k >= room->devices.count)
        return -1;
    const bool first = k < room->n_first;
    const double classV = jet_type_coeff(dsg_st.layout.ivl);
    // Second-group devices are read at 0.2 m/s unless the attribute is 2; the first group uses the
    // class velocity.
    const double v = first || dsg_qtdid_attr3650() == 2 ? classV : 0.2;
    loc_devicetype dev = *deviceAt(room, k);
    if (dev.category == 70 || dev.category == 71)
        return nozzleDevice(database, qd, room, k, v);
    auto outlet = std::make_unique<jet_outlettype>();
    jet_outlet_init(outlet.get());
    if (outletReader()(database, room, &dev, outlet.get()) != 0)
        return -1;
    // The outlet data decide the device's jet kind and how many jets it blows.
    dev.jet_kind = outlet->kind;
    // Kind and count are set on the local copy and reach the room's list only when runJet writes
    // the device back.
    dev.jet_count = outlet->jet_count;
    DeviceRun run;
    run.v = v;
    run.first = first;
    run.end_h = room->height;
    // The isothermal readings cost a second measurement of each jet, so they are limited to these
    // three categories with opcase 0.
    run.isothermalPass = (dsg_st.category == 30 || dsg_st.category == 31 || dsg_st.category == 32) &&
                         dsg_st.opcase == 0;
    const int kind = outlet->kind;
    const bool multi = kind == 3 || kind == 5 || kind == 6 || kind == 9;
    int rc = 0;
    if (multi) {
        const int jets = dev.jet_count == 5 ? 4 : jetsOf(&dev);
        // Jets filled by sharing are skipped. When all are, the throws stay negative, become 0
        // below, and leave the room's maxima as they were.
        for (int j = 0; j < jets && rc == 0; ++j)
            if (!dev.jets[j].done)
                rc = runJet(qd, room, k, dev, *outlet, j, run, true);
    } else if (jetsOf(&dev) > 0) {
        rc = runJet(qd, room, k, dev, *outlet, 0, run, false);
    }
    if (rc != 0)
        return rc;
    if (run.t_v < 0.0) {
        run.t_v = 0.0;
        run.t_25 = 0.0;
    }
    if (run.t_25 < 0.0)
        run.t_25 = 0.0;
    // A jetvalue of 0 means that no drop has been found yet. Drops of 3.2, 2.5 and 4.0 in turn
    // leave 2.5.
    if (outlet->drop_s > 1e-4 && (dsg_st.jetvalue <= 0.0 || outlet->drop_s < dsg_st.jetvalue))
        dsg_st.jetvalue = outlet->drop_s;
    if (first) {
        room->result[0] = static_cast<float>(std::fmax(room->result[0], run.t_v));
        room->result[1] = static_cast<float>(std::fmax(room->result[1], run.t_25));
        if (multi)
            room->result[3] = static_cast<float>(std::fmin(room->result[3], run.end_h));
    } else {
        room->result[2] = static_cast<float>(std::fmax(room->result[2], run.t_v));
    }
    return 0;
}

void jet_room_table_results(loc_roomtype* room)
{
    // The tables name the jets as the labels in the room do: v3 where a jet
    // enters the occupied zone, v1 at the near-wall band, v2 near the floor;
    // the second entry of each list is the "b" column.
    static const int kJetTableEntryOfList[3] = {0, 2, 4};
    // List and entry together give the table row: list 1, entry 1 lands in row 2 + 1 = 3. The six
    // entries fill rows 0 to 5, and wall_max2 goes into row 6.
    const auto copy = [](const loc_zonevaluetype(&lists)[3][2], float(&out)[LOC_JET_RESULTS][3]) {
        for (int list = 0; list < 3; ++list)
            for (int e = 0; e < 2; ++e) {
                float* r = out[kJetTableEntryOfList[list] + e];
                r[0] = lists[list][e].velocity;
                r[1] = lists[list][e].dt;
                r[2] = lists[list][e].isothermal;
            }
    };
    copy(room->zone_max, room->jet_results);
    copy(room->zone_max2, room->aq_results);
    room->aq_results[6][0] = room->wall_max2;
    static_assert(sizeof room->jet_max == sizeof room->result, "the four throws");
    std::memcpy(room->jet_max, room->result, sizeof room->jet_max);
}

double jet_room_shortest_drop(void)
{
    return dsg_st.jetvalue;
}

// Runs in fixed phases: reset, symbols, start points, placement, measurement, tables, labels. Each
// phase covers the whole list before the next begins, because placement looks at other devices'
// starts and sharing at other devices' placement.
int jet_room_simulate(int16_t database, qd_handle_type* qd, loc_roomtype* room)
{
    using namespace jet_simulate_detail;
    if (!room)
        return 0;
    dsg_st.jetvalue = 0.0;
    std::memset(room->zone_max, 0, sizeof room->zone_max);
    std::memset(&room->collision_max, 0, sizeof room->collision_max);
    room->result[0] = room->result[1] = room->result[2] = 0.0f;
    // The lowest jet end is reduced with a minimum, so it starts at the height while the three
    // throws start at 0.
    room->result[3] = room->height;
    std::memset(room->jet_results, 0, sizeof room->jet_results);
    std::memset(room->aq_results, 0, sizeof room->aq_results);
    const int32_t count = room->devices.count;
    // Hides a device when another one with the same first three code letters lies ahead of it
    // along the view direction, leaving one of such a row visible.
    if (dsg_st.viewmode == 1) {
        for (int32_t k = 0; k < count; ++k) {
            loc_devicetype* device = deviceAt(room, k);
            char family[4];
            std::snprintf(family, sizeof family, "%.3s", device->code);
            if (jet_find_opposite(&room->devices, device->id, device->position, dsg_st.viewdir, nullptr, family,
                                  nullptr) == 0)
                device->hidden = 1;
        }
    }
    for (int32_t k = 0; k < count; ++k) {
        loc_devicetype* device = deviceAt(room, k);
        if (device->symbol_flag == 0 && qd)
            adevice_symbol_draw(qd, device);
        for (jet_type& jet : device->jets)
            clearResults(jet);
    }
    // The flag stops the run only after symbols are drawn and old results cleared, so the tables
    // show zeros rather than an earlier simulation.
    if (dsg_st.layoutflags & 0x02)
        return 0;
    for (int32_t k = 0; k < count; ++k) {
        loc_devicetype* device = deviceAt(room, k);
        // Dividing by 2.0 keeps the fraction: of five devices, indexes 3 and 4 form the second
        // half, the middle one counting to the first.
        const int second = k >= count / 2.0 ? 1 : 0;
        for (int j = 0; j < jetsOf(device); ++j) {
            device->jets[j].done = 0;
            jet_start_point(device, j, device->blow, device->jets[j].start, device->jets[j].dir, second, nullptr,
                            nullptr);
        }
    }
    const float height = room->height;
    jet_device_index_build(&room->devices);
    for (int32_t k = 0; k < count; ++k) {
        // The height is derived from the saved value because the loop overwrites room->height,
        // which the placement reads.
        room->height = heightFor(room, height, k);
        loc_devicetype* device = deviceAt(room, k);
        for (int j = 0; j < jetsOf(device); ++j)
            jet_room_place(room, device, j, &room->devices);
    }
    // The measuring loop writes devices back into the list, and the index holds only while the
    // list is unchanged, so it is dropped first.
    jet_device_index_drop();
    for (int32_t k = 0; k < count; ++k) {
        room->height = heightFor(room, height, k);
        // The return code is left aside: a device without outlet data does not keep the others
        // from being simulated.
        jet_device_simulate_room(database, qd, room, k);
    }
    room->height = height;
    jet_room_table_results(room);
    if (!(dsg_st.layoutflags & 0x01) && qd)
        jet_labels(qd, room);
    return 0;
}
