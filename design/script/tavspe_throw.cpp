// Throws of a scripted calculation: one device of the product in the
// script's room (or in a large room for the isothermal run), the room jet
// simulation per row, and the minimum spacing of two devices.
#include "script/tavspe_calc.h"

#include "beams/dsg_row_checks.h"
#include "beams/qpbe_code.h"
#include "dialogs/dsg_accessory.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "jet/jet_outlet_data.h"
#include "jets/jet_room.h"
#include "readers/dsg_tdcache.h"
#include "room/loc_room.h"
#include "services/dsg_view_services.h"
#include "varbuf/qa_varbuf.h"
#include "views/layout_place.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace tavspe_throw_detail {

constexpr double kIsoRoom = 100.0;   // m, the isothermal run's cube
constexpr double kSpacingRoom = 99.0;
constexpr double kWallNear = 0.1;    // m

// A room for the simulation, released when it goes.
struct Room {
    loc_roomtype room{};
    Room() { room_init(&room); }
    ~Room() { room_release(&room); }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
};

// The "$C" item of the parameter text as a boost setting; 0 without it.
float boostSetting(const char* params)
{
    if (qpbe_is_boost_available(params) != 1)
        return -1.0f;
    char value[32] = "";
    float c = 0.0f;
    if (qa_varbuf_find_sz(params, "$C", value, sizeof value) == 1)
        std::sscanf(value, "%f", &c);
    return c;
}

// The product as a device of the room at position (mm).
std::unique_ptr<loc_devicetype> deviceOf(const tavspe_worktype& w, const tavspe_rowtype& row, bool iso,
                                         const double position[3])
{
    const tavspe_statetype& s = tavspe_st;
    auto d = std::make_unique<loc_devicetype>();
    std::memset(d.get(), 0, sizeof *d);
    d->id = 1;
    d->category = w.category;
    std::snprintf(d->code, sizeof d->code, "%s", w.product.code);
    std::snprintf(d->tdclass, sizeof d->tdclass, "%s", w.cls);
    const int pairs = std::min<int>(w.product.nparams, QA_PROPAR_SLOTS);
    for (int i = 0; i < pairs; ++i) {
        std::snprintf(d->pairs[i].key, sizeof d->pairs[i].key, "%.*s", 2, w.product.params[i].key);
        std::snprintf(d->pairs[i].value, sizeof d->pairs[i].value, "%.*s", 10, w.product.params[i].value);
    }
    d->pair_count = static_cast<int16_t>(pairs);
    const int16_t group = layout_category_group(w.category);
    d->mount = group < 0 ? 0 : group;
    const int16_t jets = dsg_search_code_check(w.dbh, w.cls, w.product.code, w.params, 0, 0);
    d->jet_count = jets > 0 ? jets : 1;
    if (tavspe_throw_direction(w.category, jets, d->direction) != 0)
        d->direction[0] = 1.0;
    d->up[2] = 1.0;
    d->tlo_value = -999.0f;
    std::memcpy(d->position, position, sizeof d->position);
    d->install_mm = static_cast<float>(position[2]);
    // A row without a capacity has no jet air temperature of its own.
    d->supply_temp = iso ? s.tr : row.tjet != 0.0f ? row.tjet : s.ts;
    d->heat_w = row.pw;
    d->unit_length = static_cast<float>(w.activelength);
    d->side_first = d->side_last = row.ind;
    d->geo_setting = row.a;
    const bool aq = qpbe_has_aq(w.params) == 1 && row.aq >= 0.0f;
    d->qv = aq ? row.qvn : row.qv;
    d->boost = boostSetting(w.params);
    return d;
}

// The room of the script (or the isothermal cube) with its conditions.
void roomOf(loc_roomtype* room, bool iso, double length, double width, double height)
{
    const tavspe_statetype& s = tavspe_st;
    room->length = static_cast<float>(length);
    room->width = static_cast<float>(width);
    room->height = static_cast<float>(height);
    room->zone_height = s.ozheight;
    room->zone_wall_distance = s.ozdistance;
    room->air_temp = s.tr;
    room->supply_temp = iso ? s.tr : s.ts;
    room->humidity = s.rhr;
    room->n_first = 100;
    room_device_outline(room);
}

// One horizontal coordinate (0 to size) kept against the near wall, else
// as its offset from the centre, in the isothermal cube.
double isoCoordinate(double c, double size)
{
    if (c <= kWallNear)
        return c;
    if (size - c <= kWallNear)
        return kIsoRoom - (size - c);
    return kIsoRoom / 2.0 + (c - size / 2.0);
}

bool anyJetComputed(const loc_devicetype& d)
{
    return std::any_of(std::begin(d.jets), std::end(d.jets), [](const jet_type& j) { return j.done != 0; });
}

// Runs the simulation for the devices of the room; the jets' shortest
// throw (0 when no jet leaves the ceiling), or -1 when none of the first
// device's jets could be set up.
double simulate(const tavspe_worktype& w, loc_roomtype* room, float velocity)
{
    int key = jet_type_key(velocity);
    if (std::fabs(jet_type_coeff(key) - velocity) > 0.005)
        key = jet_type_key(0.2);
    dsg_st.layout.ivl = static_cast<int16_t>(key);
    jet_room_simulate(w.dbh, nullptr, room);
    auto first = std::make_unique<loc_devicetype>();
    gwarray_get(&room->devices, 0, first.get());
    return anyJetComputed(*first) ? jet_room_shortest_drop() : -1.0;
}

// A passive beam's room (category 40) takes the devices of the layout
// record beside the product: the layout's places are those of the first
// pattern of its category, the product the room's one main device. The
// design record's layout is the one of the script's room (as the capacity
// step makes it): left cleared it counted no device, and a supply device
// of the beam's own was put on the beam itself. The devices added are the
// second group, whose throw the simulation reports as its third result;
// they run in the whole room, the script's room having no perforated
// ceiling.
void placeLayoutDevices(const tavspe_worktype& w, const loc_devicetype& device, float aqpos, loc_roomtype* room)
{
    const tavspe_statetype& s = tavspe_st;
    dsg_layouttype& layout = dsg_st.layout;
    layout_init(&layout, s.room[0], s.room[1], s.room[2], w.category);
    layout.iih = static_cast<float>(s.inst[2]);
    dsg_code_copy(layout.code, w.product.code);
    gwarray places;
    gwarray_init(&places, sizeof(layout_placetype));
    layout_patternlisttype list{};
    if (layout_patterns_for(w.category, dsg_layoutinputs.panel_layout_kind, dsg_st.searchcode_state, &list) > 0)
        layout_place(&places, w.category, list.ids[0], room->length, room->width, 1, 1);
    room->main_count = 1;
    room->n_first = room->main_count;
    room->height2 = room->height;
    room_devices_place(room, device.qv, aqpos, &layout, &places);
    gwarray_release(&places);
}

bool hasAccessory(const tavspe_worktype& w)
{
    char accessory[DSG_CODE_SIZE] = "";
    return dsg_accessory_code(w.product.code, w.params, 0, accessory, nullptr, nullptr) == 1;
}

} // namespace tavspe_throw_detail

int tavspe_throw_direction(int16_t category, int16_t searchcode_kind, double direction[3])
{
    // The placement reads the kind from the design record, as the design's
    // own layout does.
    dsg_st.searchcode_state = searchcode_kind;
    layout_patternlisttype list{};
    if (layout_patterns_for(category, dsg_layoutinputs.panel_layout_kind, searchcode_kind, &list) < 1)
        return -1;
    gwarray places;
    gwarray_init(&places, sizeof(layout_placetype));
    int rc = -1;
    if (layout_place(&places, category, list.ids[0], 10.0, 10.0, 1, 1) == 0 && places.count > 0) {
        layout_placetype first{};
        gwarray_get(&places, 0, &first);
        if (first.direction_count > 0) {
            dsg_row_direction(first.directions[0], direction);
            rc = 0;
        }
    }
    gwarray_release(&places);
    return rc;
}

int tavspe_throw_of(const tavspe_worktype* w, const tavspe_rowtype* row, int isothermal, float velocity,
                    tavspe_throwtype* out)
{
    namespace td = tavspe_throw_detail;
    const tavspe_statetype& s = tavspe_st;
    *out = tavspe_throwtype{};
    const bool iso = isothermal != 0;
    td::Room r;
    double p[3] = {s.inst[0], s.inst[1], s.inst[2]};
    double size[3] = {s.room[0], s.room[1], s.room[2]};
    if (iso) {
        for (int i = 0; i < 2; ++i)
            p[i] = td::isoCoordinate(p[i], size[i]);
        p[2] = p[2] < 0.005 ? 0.0 : td::kIsoRoom - (size[2] - p[2]);
        size[0] = size[1] = size[2] = td::kIsoRoom;
    }
    td::roomOf(&r.room, iso, size[0], size[1], size[2]);
    const double position[3] = {(p[1] - size[1] / 2.0) * 1000.0, (p[0] - size[0] / 2.0) * 1000.0, p[2] * 1000.0};
    const auto device = td::deviceOf(*w, *row, iso, position);
    if (gwarray_append(&r.room.devices, device.get()) < 0)
        return -1;
    if (w->category == 40)
        td::placeLayoutDevices(*w, *device, row->aq, &r.room);
    const double ld = td::simulate(*w, &r.room, velocity);
    if (ld < 0.0)
        return -1;
    out->ld = static_cast<float>(ld);
    out->t02 = r.room.result[0];
    out->t025 = r.room.result[1];
    out->accessory_throw = r.room.result[2];
    return 0;
}

int tavspe_min_spacing(const tavspe_worktype* w, const tavspe_rowtype* row, float* spacing)
{
    namespace td = tavspe_throw_detail;
    *spacing = 0.0f;
    const double height = tavspe_st.inst[2] * 1000.0;
    const double centre[3] = {0.0, 0.0, height};
    for (int step = 0; 1.0 + 0.5 * step < 50.0; ++step) {
        const double d = 1.0 + 0.5 * step;
        td::Room r;
        td::roomOf(&r.room, false, td::kSpacingRoom, td::kSpacingRoom, tavspe_st.room[2]);
        auto first = td::deviceOf(*w, *row, false, centre);
        auto second = std::make_unique<loc_devicetype>(*first);
        second->id = 2;
        for (int i = 0; i < 3; ++i)
            second->position[i] += d * 1000.0 * first->direction[i];
        if (gwarray_append(&r.room.devices, first.get()) < 0 || gwarray_append(&r.room.devices, second.get()) < 0)
            return -1;
        if (td::simulate(*w, &r.room, 0.2f) < 0.0)
            return -1;
        if (r.room.zone_max[0][0].velocity < 0.25f) {
            *spacing = static_cast<float>(d);
            return 0;
        }
    }
    return 0;
}

void tavspe_throws(tavspe_worktype* w)
{
    const tavspe_statetype& s = tavspe_st;
    const bool warm = tavspe_has_output("LD") || tavspe_has_output("L02") || tavspe_has_output("L025") ||
                      tavspe_throw_detail::hasAccessory(*w);
    const bool iso = tavspe_has_output("IL02") || tavspe_has_output("IL025");
    if (!warm && !iso)
        return;
    for (int i = 0; i < 3; ++i)
        if (s.inst[i] < 0.0 || s.inst[i] > s.room[i]) {
            tavspe_write_error(w, "Installation point outside of room");
            return;
        }
    bool warmFailed = false, isoFailed = false;
    for (int i = 0; i < w->nrows; ++i) {
        tavspe_rowtype& row = w->rows[i];
        tavspe_throwtype t{};
        if (warm && !warmFailed) {
            if (tavspe_throw_of(w, &row, 0, 0.2f, &t) != 0) {
                warmFailed = true;
            } else {
                row.ld = t.ld;
                row.l02 = t.t02;
                row.l025 = t.t025;
                // The supply devices' jets beside the beam take part of its
                // water capacity, by their throw in per cent of its active
                // length.
                if (t.accessory_throw > 0.0f && w->activelength > 0) {
                    const float percent = t.accessory_throw * 1000.0f / w->activelength * 100.0f;
                    row.pw *= dsg_attr1661(w->product.code, w->cls, percent);
                    row.pt = row.pa + row.pw;
                }
            }
        }
        if (iso && !isoFailed) {
            if (tavspe_throw_of(w, &row, 1, 0.2f, &t) != 0) {
                isoFailed = true;
            } else {
                row.il02 = t.t02;
                row.il025 = t.t025;
            }
        }
    }
    if (warmFailed)
        tavspe_write_error(w, "Erroneous flowpattern data");
    if (isoFailed)
        tavspe_write_error(w, "Erroneous isothermic flowpattern data");
}
