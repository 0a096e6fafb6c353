// The air-supply accessories of the room's main devices: one per main
// device (or per point of their own row), built beside the device, at its
// point, as an added length or an added jet, or copied from the previous
// one when the main devices are alike.
#include "room/devices/room_devices.h"

#include <cstring>
#include <memory>

#include "beams/dsg_row_checks.h"
#include "beams/qpbe_airflow.h"
#include "dialogs/dsg_accessory.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_numeric.h"
#include "dialogs/dsg_placement.h"
#include "entry/dsg_state.h"
#include "jet/jet_outlet_data.h"
#include "symbols/adevice.h"
#include "varbuf/qa_propar.h"

namespace room_accessories_detail {

// AQ positions above this open the accessory's own airflow.
constexpr float kAqOpen = 0.05f;

// The accessory's product as the builders hand it to begin. Only the first count pairs are in use;
// the others stay zero.
struct Accessory {
    char code[LOC_CODE_SIZE] = {};
    qa_propar pairs[QA_PROPAR_SLOTS] = {};
    int16_t count = 0;
};

// The fields every builder sets, and the code and parameters.
void begin(const loc_roomtype* room, const loc_devicetype* main, const Accessory& acc, int16_t category,
           loc_devicetype* d)
{
    // Clearing comes first, so whatever a builder doesn't set, or can't work out, stays zero.
    // Callers must set their own fields after begin, not before.
    std::memset(d, 0, sizeof *d);
    // Numbers the accessories on from the main devices: with 4 mains, the accessory of main 2 gets
    // id 6.
    d->id = static_cast<int16_t>(room->main_count + main->id);
    std::strcpy(d->family, "MEZ");
    d->accessory = 1;
    d->category = category;
    d->mount = layout_category_group(category);
    d->pos_index = main->pos_index;
    d->tlo_value = -999.0f;
    // The size is taken from the target, so the arrays of Accessory must be at least as large as
    // those of the device.
    std::memcpy(d->code, acc.code, sizeof d->code);
    std::memcpy(d->pairs, acc.pairs, sizeof d->pairs);
    d->pair_count = acc.count;
}

void copyVector(double* to, const double* from)
{
    // The arrays arrive as pointers, so the length of three doubles has to be written out; sizeof
    // to would give the size of a pointer.
    std::memcpy(to, from, 3 * sizeof(double));
}

void mainPlace(const loc_devicetype* main, loc_devicetype* d)
{
    copyVector(d->position, main->position);
    copyVector(d->axis_x, main->axis_x);
    copyVector(d->up, main->up);
    copyVector(d->direction, main->direction);
}

// The outlet offset and distances of the main device's symbol model.
void outletOfMain(const loc_devicetype* main, loc_devicetype* d)
{
    // The model is built in a scratch device so that only the outlet fields reach d. If it fails,
    // d keeps the zeros set by begin.
    auto placed = std::make_unique<loc_devicetype>();
    if (adevice_symbol_model(main, placed.get()) != 0)
        return;
    copyVector(d->offset, placed->offset);
    d->off_u = placed->off_u;
    d->off_a = placed->off_a;
    d->off_b = placed->off_b;
}

int16_t searchCodeJets(const loc_devicetype* d)
{
    const int16_t n = dsg_search_code_check(dsg_st.dbh, "MEZ", d->code, "", 0, 0);
    // A failed check (negative) counts as no jets, and more than 2 are cut to 2.
    return n < 0 ? int16_t(0) : n > 2 ? int16_t(2) : n;
}

// The second share of the main devices' airflow split at the AQ position:
// true with it in *second.
bool splitSecond(float aqpos, float airflow, int16_t main_count, float* second)
{
    float first = 0.0f;
    *second = 0.0f;
    // The split works on one device's share: 120 l/s over 4 mains is 30 each. Without mains the
    // whole airflow is used, which avoids a division by zero.
    const float each = main_count > 0 ? airflow / main_count : airflow;
    // The split uses the design's code and parameters from dsg_st, not those of the accessory; the
    // first share is dropped.
    return qpbe_get_devided_airflows(dsg_st.dbh, dsg_st.code, dsg_st.params, aqpos, each, &first, second) == 0;
}

} // namespace room_accessories_detail

void room_accessory_beside(const loc_roomtype* room, const loc_devicetype* main, const char* code,
                           const qa_propar* pairs, int16_t pair_count, loc_devicetype* out)
{
    using namespace room_accessories_detail;
    Accessory acc;
    dsg_code_copy(acc.code, code);
    // Limited to the slots before the copy, as the count also sets the number of bytes copied
    // below.
    acc.count = pair_count < 0 ? int16_t(0) : pair_count > QA_PROPAR_SLOTS ? int16_t(QA_PROPAR_SLOTS) : pair_count;
    std::memcpy(acc.pairs, pairs, sizeof(qa_propar) * static_cast<size_t>(acc.count));
    begin(room, main, acc, 10, out);
    // The accessory's own product: its outlet data are read in its class.
    std::strcpy(out->tdclass, "MEZ");
    // Has to follow begin, which puts the code being looked up into out.
    out->jet_count = searchCodeJets(out);
    copyVector(out->position, main->position);
    // Across the main device when its axes x and z span the room's x.
    const double crossX = main->axis_x[1] * main->direction[2] - main->axis_x[2] * main->direction[1];
    // Axes x (0,1,0) and z (0,0,-1) give crossX -1 and so hour 12; x (-1,0,0) with the same z
    // gives 0 and so hour 3. The category set by begin decides how room_device_axes uses the hour.
    room_device_axes(crossX != 0.0 ? 12 : 3, 0, out);
    outletOfMain(main, out);
    out->qv = main->qv;
}

void room_accessory_at_point(const loc_roomtype* room, const loc_devicetype* main, const char* code,
                             const qa_propar* pairs, int16_t pair_count, const layout_placetype* point,
                             loc_devicetype* out)
{
    // Builds the whole device first; the move below then replaces position and axes, while jets,
    // airflow and the outlet data of the main device's symbol stay.
    room_accessory_beside(room, main, code, pairs, pair_count, out);
    // In a perforated ceiling when there is one, else at the room's ceiling.
    const float height = room->accessory_kind != 0 ? room->accessory_height : room->height;
    room_device_move(point, room->length, room->width, height, 0, out);
}

void room_accessory_length_add(const loc_roomtype* room, const loc_devicetype* main, float airflow, float aqpos,
                               loc_devicetype* out)
{
    using namespace room_accessories_detail;
    Accessory acc;
    // The added length is a piece of the design's own product, so it carries that code and not the
    // accessory's.
    dsg_code_copy(acc.code, dsg_st.code);
    begin(room, main, acc, 10, out);
    out->jet_count = 2;
    out->row_a = out->row_b = 1;
    mainPlace(main, out);
    outletOfMain(main, out);
    const bool long_add = std::strncmp(main->family, "MUW", 3) == 0 || std::strncmp(main->family, "ZUM", 3) == 0;
    // begin has copied an empty parameter list, so L is the only pair; it is 300 for families
    // starting with MUW or ZUM and 150 for others.
    qa_set_propar(out->pairs, &out->pair_count, "L", long_add ? "300" : "150");
    float second = 0.0f;
    // If the split fails, both airflows stay 0 and the device is still returned.
    if (splitSecond(aqpos, airflow, room->main_count, &second)) {
        out->qv = second;
        out->supply_airflow = second;
    }
}

void room_accessory_jet_add(const loc_roomtype* room, const loc_devicetype* main, float airflow, float aqpos,
                            loc_devicetype* out)
{
    using namespace room_accessories_detail;
    Accessory acc;
    dsg_code_copy(acc.code, dsg_st.code);
    begin(room, main, acc, 50, out);
    out->jet_count = 5;
    mainPlace(main, out);
    outletOfMain(main, out);
    // Distance from the main device up to the ceiling in mm: a room of 2.7 m and a device at 2400
    // give 300.
    const double raise = room->height * 1000.0 - main->position[2];
    // Only the outlet moves up; the position stays that of the main device.
    out->offset[2] += raise;
    float second = 0.0f;
    // Without a share there is nothing to work out a throw from, so the throw values and the jet
    // factor stay zero.
    if (!splitSecond(aqpos, airflow, room->main_count, &second))
        return;
    out->supply_airflow = second;
    float lowest = 0.0f, largest = 0.0f;
    qpbe_get_aqpos_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, &lowest, &largest);
    // The throw functions get the same distance in metres, 0.3 for the 300 mm above.
    const float h = static_cast<float>(raise / 1000.0);
    out->throw_a = layout_jet_throw_a(second, aqpos, largest, h);
    // Unlike in the other builders, qv takes a throw value here; the airflow itself is in
    // supply_airflow.
    out->qv = layout_jet_throw_b(second, aqpos, largest, h);
    out->jet_factor = layout_jet_factor(aqpos, largest);
}

void room_accessory_copy(const loc_roomtype* room, const loc_devicetype* previous, const loc_devicetype* main,
                         loc_devicetype* out)
{
    *out = *previous;
    // Id and position are set after the full copy, which would overwrite them. Everything else,
    // axes and airflow included, is the previous accessory's, so the caller must first make sure
    // that the two main devices are alike.
    out->id = static_cast<int16_t>(room->main_count + main->id);
    room_accessories_detail::copyVector(out->position, main->position);
}

// Appends the accessories to the list that already holds the main devices. It first settles the
// accessory's code, then the number of places, one per main device or one per point of an own row,
// and then picks a builder for each place.
void room_devices_place(loc_roomtype* room, float airflow, float aqpos, const dsg_layouttype* layout,
                        const gwarray* placements)
{
    using namespace room_accessories_detail;
    Accessory acc;
    // The list rule looks the design's accessory code up.
    char found[DSG_CODE_SIZE] = {};
    // One byte less than the array is copied, so the zero from the initialiser always ends the
    // text.
    std::memcpy(found, dsg_st.accessory_code, sizeof found - 1);
    if (dsg_accessory_code(dsg_st.code, dsg_st.params, 1, found, acc.pairs, &acc.count) != 1)
        return;
    dsg_code_copy(acc.code, found);
    // Must be read before the loop, since each appended accessory raises devices.count.
    const int32_t mains = room->devices.count;
    if (mains < 1)
        return;
    int32_t n = room->main_count;
    gwarray points;
    gwarray_init(&points, sizeof(layout_placetype));
    const bool own = dsg_st.accessory_b > 0;
    if (own) {
        int16_t flags = 0;
        dsg_mmrangetype side{}, end{};
        if (layout_row_positions(placements, layout, room->length, room->width, dsg_st.category, &flags, &side,
                                 &end) != 0) {
            gwarray_release(&points);
            return;
        }
        // The stored distance is kept only while the side is unchanged and the value lies within
        // that side's range; otherwise it is worked out anew. The range must be chosen after the
        // toggle, which may change accessory_a.
        const bool changed = layout_toggle_flag(&dsg_st.accessory_a, flags) != 0;
        const dsg_mmrangetype& range = dsg_st.accessory_a == DSG_SUPPLY_SIDE ? side : end;
        if (changed || dsg_st.accessory_value < range.low || dsg_st.accessory_value > range.high)
            dsg_st.accessory_value = static_cast<float>(layout_wall_distance(
                placements, layout, room->length, room->width, dsg_st.category, dsg_st.accessory_a));
        layout_device_points(dsg_st.accessory_a, static_cast<int32_t>(dsg_st.accessory_value), layout, placements,
                             &points);
        // From here on the points decide how many accessories are made, whatever the number of
        // main devices.
        n = points.count;
    }
    const int attr3650 = dsg_dlgcore_hooks.qtdid_attr3650();
    auto main = std::make_unique<loc_devicetype>();
    auto previousMain = std::make_unique<loc_devicetype>();
    auto built = std::make_unique<loc_devicetype>();
    auto previous = std::make_unique<loc_devicetype>();
    bool havePrevious = false;
    for (int32_t i = 0; i < n; ++i) {
        // When there are more points than main devices, the last one serves the rest: with 3 mains
        // and 5 points, places 3 and 4 use index 2.
        gwarray_get(&room->devices, i < mains ? i : mains - 1, main.get());
        bool made = true;
        if (own) {
            layout_placetype p;
            gwarray_get(&points, i, &p);
            room_accessory_at_point(room, main.get(), acc.code, acc.pairs, acc.count, &p, built.get());
        } else if (i > 0 && havePrevious && aqpos > kAqOpen && room_devices_alike(main.get(), previousMain.get())) {
            // Tried before the builders below, so a run of like devices is built once and then
            // copied. The first place can't get here, as nothing has been built yet.
            room_accessory_copy(room, previous.get(), main.get(), built.get());
        } else if (std::strncmp(main->family, "YUN", 3) == 0 || std::strncmp(main->family, "JUK", 3) == 0) {
            room_accessory_beside(room, main.get(), acc.code, acc.pairs, acc.count, built.get());
        } else if (attr3650 == 2 && aqpos > kAqOpen) {
            room_accessory_length_add(room, main.get(), airflow, aqpos, built.get());
        } else if (attr3650 >= 5 && aqpos > kAqOpen) {
            room_accessory_jet_add(room, main.get(), airflow, aqpos, built.get());
        } else {
            // Reached by other families when the AQ position is 0.05 or less, or when attr3650 is
            // neither 2 nor at least 5; the main device then gets no accessory.
            made = false;
        }
        if (made) {
            // A failed append ends the loop; the accessories added so far stay in the list.
            if (gwarray_append(&room->devices, built.get()) != 0)
                break;
            *previous = *built;
            havePrevious = true;
        }
        *previousMain = *main;
    }
    gwarray_release(&points);
    // Counted from the list itself, so skipped places and an early end of the loop are allowed
    // for.
    dsg_st.accessory_devices = static_cast<int16_t>(room->devices.count - room->main_count);
}
