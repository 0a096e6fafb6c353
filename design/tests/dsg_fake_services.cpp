// Fakes of the services of the design dialogs and views.
#include "dsg_fake_services.h"

#include "drawing/control/qd_instance.h"
#include "drawing/objects/qd_obj_edit.h"
#include "drawing/pens/qd_pen_slots.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_model.h"
#include "room/loc_room.h"
#include "services/dsg_dialog_services.h"
#include "services/dsg_view_services.h"

namespace dsgtest {

// Gives the fakes and the tests one common object: a test sets the answers in it, runs the dialog
// or view code, then reads the counts and recorded arguments back.
FakeServices& fakes()
{
    // Created at the first call and kept until the process ends, so counts and lists carry over
    // between tests unless they are reset.
    static FakeServices f;
    return f;
}

} // namespace dsgtest

// The two lists grow together, so entries at the same index belong to the same call. Block and
// preset are both read and must not be null.
int16_t qsel_beams_dlg(ombr_methoddatatype* block, const dsg_qselpresettype* preset)
{
    dsgtest::fakes().beamsPresets.push_back(*preset);
    dsgtest::fakes().beamsMethods.push_back(block->method);
    return dsgtest::fakes().qselAnswer;
}

// Shares its answer with the beams dialog; only the call count tells which of the two was opened.
int16_t qsel_dlg_320(ombr_methoddatatype*)
{
    ++dsgtest::fakes().qsel320Calls;
    return dsgtest::fakes().qselAnswer;
}

int32_t qsel_beams_result_size(void)
{
    return 64;
}

int32_t qsel_320_result_size(void)
{
    return 48;
}

void dsg_block_set_dc_modes(ombr_methoddatatype*)
{
    ++dsgtest::fakes().dcModeCalls;
}

int16_t layout_max_spacing(const dsg_layouttype*)
{
    return dsgtest::fakes().maxSpacing;
}

// The views' pictures: a windowless drawing whose room is its box of edges.
qd_handle_type* engview_qd_create(HWND)
{
    auto& f = dsgtest::fakes();
    // The failure switch is tested before counting, so a refused drawing does not appear in
    // drawingsMade.
    if (f.drawingFails)
        return nullptr;
    ++f.drawingsMade;
    return qd_create_without_wnd(0, 0, f.drawingWidth, f.drawingHeight);
}

void engview_tools(qd_handle_type* qd)
{
    // Number 1 is also the one that engview_draw_room_3d gives to gm_line for the room's edges.
    qd_create_pen(qd, 1, PS_SOLID, -1, 0, 0, 0);
}

void engview_qd_limits(qd_handle_type*) {}

void engview_draw_room_3d(qd_handle_type* qd, const loc_roomtype* room)
{
    ++dsgtest::fakes().room3dCalls;
    // The room is in metres and the drawing in millimetres: a length of 6 becomes 6000.
    const double x = room->length * 1000.0, y = room->width * 1000.0, z = room->height * 1000.0;
    // Corners 0 to 3 go round the floor, and corner i + 4 lies above corner i.
    const gm_point corner[8] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                                {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
    // Four floor edges, four ceiling edges, then the four uprights joining i to i + 4.
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    gm_model model;
    gm_model_init(&model);
    for (const auto& e : edges)
        gm_line(&model, 1, &corner[e[0]], &corner[e[1]]);
    // Unit axes at the origin leave the box in room coordinates.
    const gm_point origin = {0, 0, 0}, xaxis = {1, 0, 0}, zaxis = {0, 0, 1};
    qd_obj_add(qd, 0, &origin, &xaxis, &zaxis, &model, 9);
    gm_model_release(&model);
}

void engview_draw_room_grid(qd_handle_type*, const loc_roomtype*) {}

void engview_draw_room_dims(qd_handle_type*, const loc_roomtype*)
{
    ++dsgtest::fakes().dimsCalls;
}

void engview_draw_floor_ruler(qd_handle_type*, const loc_roomtype*) {}

int room3d_model_add(qd_handle_type*, const dsg_layouttype*, const loc_roomtype*, const dsg_persontype*)
{
    ++dsgtest::fakes().personModels;
    return 0;
}

// Records the lookup before answering, so failed ones are listed as well. The places list must not
// be null, as its count is read.
int person_pos_for_layout(const dsg_persontype* person, const dsg_roomdatatype*, const dsg_layouttype*,
                          const gwarray* places, double position[3], double direction[3])
{
    dsgtest::FakeServices& f = dsgtest::fakes();
    f.personLookups.push_back({person->hiu, static_cast<int>(places->count)});
    for (int i = 0; i < 3; ++i) {
        // Any answer other than 0 zeroes position and direction, so no earlier values remain in
        // the caller's arrays.
        position[i] = f.personAnswer == 0 ? f.personPosition[i] : 0.0;
        direction[i] = f.personAnswer == 0 ? f.personFacing[i] : 0.0;
    }
    return f.personAnswer;
}

int engview_draw_pictures(qd_handle_type*, ombr_methoddatatype*, const dsg_valuestype*, int)
{
    ++dsgtest::fakes().enginePictures;
    return dsgtest::fakes().picturesAnswer;
}

void engview_supply_values(ombr_methoddatatype*)
{
    ++dsgtest::fakes().supplyValueCalls;
}

void dsg_person_init(dsg_persontype* person)
{
    ++dsgtest::fakes().personInits;
    *person = dsg_persontype{};
    // Must follow the clearing above, which would wipe the status.
    person->status = 1;
}

void dsg_person_reset(dsg_persontype*, int, int)
{
    ++dsgtest::fakes().personResets;
}

void room_device_aq_calc(loc_roomtype*, int16_t, int, const dsg_roomdatatype*, const dsg_valuestype*) {}

int room_devices_calc(loc_roomtype*, const dsg_layouttype*, const dsg_valuestype*, const dsg_roomdatatype*,
                      const dsg_userlimitstype*, const char*, float, float, int picture)
{
    // Keeps the picture argument of each call, in call order.
    dsgtest::fakes().roomCalcPictures.push_back(picture);
    return dsgtest::fakes().roomCalcAnswer;
}

// A missing placements list is recorded as -1, which keeps it apart from an empty one, recorded as
// 0.
void room_devices_place(loc_roomtype* room, float airflow, float aqpos, const dsg_layouttype* layout,
                        const gwarray* placements)
{
    dsgtest::fakes().placings.push_back(
        {airflow, aqpos, room->main_count, placements ? static_cast<int>(placements->count) : -1, layout});
}
