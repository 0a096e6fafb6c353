// The pictures of a design: the room with its devices, jets and persons
// and the engineering view's pictures, drawn into the call block's device
// contexts.
#include <windows.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "capacity/dsg_design_values.h"
#include "drawing/control/qd_modes.h"
#include "drawing/objects/qd_obj_edit.h"
#include "drawing/paint/qd_paint.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_zoom.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "eto/eto_jetdebug.h"
#include "geometry/kernel/gm_point.h"
#include "jets/jet_room.h"
#include "prepare/dsg_complete.h"
#include "prepare/dsg_prepare.h"
#include "services/dsg_view_services.h"
#include "support/dsg_support.h"

namespace dsg_pictures_detail {

// 40 degrees: a device facing along the room's width within it is seen
// from the side.
constexpr double kParallelTolerance = 0.6981317;

// GetObjectType gives 0 for a handle that is not a live GDI object, so a stale context is refused
// as well as a null one.
bool usableDc(HDC dc)
{
    return dc != nullptr && GetObjectType(dc) != 0;
}

// Only -2 and -3 have codes of their own; any other non-zero placement result becomes the general
// -1.
int16_t placementCode(int rc)
{
    switch (rc) {
    case 0:
        return 0;
    case -2:
        return DSG_WATER_OUT_OF_RANGE;
    case -3:
        return DSG_CEILING_TOO_CLOSE;
    default:
        return -1;
    }
}

void drawRoom(qd_handle_type* qd, const ombr_methoddatatype* block)
{
    loc_roomtype* room = &dsg_st.locroom;
    engview_draw_room_3d(qd, room);
    engview_draw_room_grid(qd, room);
    engview_draw_room_dims(qd, room);
    engview_draw_floor_ruler(qd, room);
    jet_room_simulate(dsg_st.dbh, qd, room);
    if (block->person.hiu >= 1)
        room3d_model_add(qd, &block->layout, room, &block->person);
}

// Places the devices for picture i, rebuilds the drawing from nothing and paints it into dc[i]. A
// placement failure returns before that context is touched.
int16_t picture(ombr_methoddatatype* block, const dsg_valuestype* values, int i)
{
    // For a panel only picture 0 shows the room; its later pictures leave out room, jets and
    // persons. Other kinds draw the room in every picture.
    const bool full = i == 0 || dsg_st.kind != DSG_KIND_PANEL;
    loc_roomtype* room = &dsg_st.locroom;
    room_device_aq_calc(room, dsg_st.category, i, &block->room, values);
    const int16_t rc = placementCode(room_devices_calc(room, &block->layout, values, &block->room, &block->userlimits,
                                                       block->modelfiles[0], room->air_temp, room->ceiling_temp, i));
    if (rc != 0)
        return rc;
    room->person_count = block->person.hiu;
    // Only the lowest bit counts: an ivf of 3 gives 1, an ivf of 2 gives 0.
    room->show_flag = static_cast<int16_t>(block->layout.ivf & 1);
    qd_handle_type* qd = dsg_st.qdh;
    // Must follow the placement, since the direction is worked out from the devices in locroom.
    dsg_view_direction();
    qd_vpoint_set(qd, dsg_st.viewdir[0], dsg_st.viewdir[1], dsg_st.viewdir[2]);
    engview_tools(qd);
    // The handle is shared by all pictures and kept between calls, so objects of the picture
    // before would otherwise show up in this one.
    qd_obj_delete_all(qd);
    if (full)
        drawRoom(qd, block);
    engview_qd_limits(qd);
    qd_regen(qd);
    qd_zoom_extents(qd);
    HDC dc = block->dc[i];
    const RECT all = {0, 0, block->picwidth, block->picheight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    qd_draw_to_hdc(qd, dc);
    // The context is already painted here, so a failure code from this step still leaves a picture
    // behind.
    return engview_draw_pictures(qd, block, values, i) != 0 ? int16_t(DSG_AIRFLOW_OUT_OF_RANGE) : int16_t(0);
}

} // namespace dsg_pictures_detail

// The block needs this many usable contexts. The zunt test comes first and holds even without a
// block.
int16_t dsg_picture_count(const ombr_methoddatatype* block)
{
    if (dsg_st.zunt_series)
        return 3;
    if (block && dsg_st.kind == DSG_KIND_PANEL && dsg_device_count(&block->layout) > 0)
        return 2;
    return 1;
}

// Leaves a unit vector in dsg_st.viewdir. Outside view mode 1 it is a fixed oblique view: (1,
// -0.5, 0.4) has length 1.187 and becomes about (0.84, -0.42, 0.34).
void dsg_view_direction(void)
{
    double* v = dsg_st.viewdir;
    const gwarray* devices = &dsg_st.locroom.devices;
    const int32_t n = devices->count;
    if (dsg_st.viewmode != 1) {
        v[0] = 1.0;
        v[1] = -0.5;
        v[2] = 0.4;
    } else if (n < 1) {
        v[0] = 1.0;
        v[1] = v[2] = 0.0;
    } else {
        auto held = std::make_unique<loc_devicetype>();
        gwarray_get(devices, 0, held.get());
        const loc_devicetype* first = held.get();
        const gm_point dir = {first->direction[0], first->direction[1], first->direction[2]};
        const gm_point across = {0.0, -1.0, 0.0};
        bool side = gm_vector_are_parallel(&dir, &across, dsg_pictures_detail::kParallelTolerance) != 0;
        if (n > 1 && first->jet_count > 3) {
            const double back[3] = {-first->direction[0], -first->direction[1], -first->direction[2]};
            double found[3];
            const bool ahead = jet_find_opposite(devices, first->id, first->position, first->direction, nullptr,
                                                 nullptr, found) == 0;
            const bool behind =
                jet_find_opposite(devices, first->id, first->position, back, nullptr, nullptr, found) == 0;
            // A first device with more than three jets and neighbours both ahead and behind is
            // seen from the other of the two directions.
            if (ahead && behind)
                side = !side;
        }
        v[0] = side ? 1.0 : 0.0;
        v[1] = side ? 0.0 : -1.0;
        v[2] = 0.0;
    }
    // The length cannot be 0, as each branch sets one component to 1 or -1.
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

// Returns 0, -1 or the code of the first picture that fails. After such a failure earlier pictures
// stay painted and the design values stay stored, but layout and code are not written back.
int16_t dsg_pictures(ombr_methoddatatype* block, const dsg_valuestype* values)
{
    if (!block || !values)
        return -1;
    dsg_design_values_store(block, values, dsg_st.opcase != 0 ? 1 : 0);
    const int16_t n = dsg_picture_count(block);
    // Every context is checked before the first is drawn, so a missing one leaves no half-finished
    // set.
    for (int i = 0; i < n; ++i)
        if (!dsg_pictures_detail::usableDc(block->dc[i]))
            return -1;
    if (!dsg_st.qdh) {
        dsg_st.qdh = engview_qd_create(dsg_st.parent);
        if (!dsg_st.qdh)
            return -1;
    }
    qd_set_text3Dmode(dsg_st.qdh, 1);
    if (block->layout.ivp == 1)
        qd_hidemode_set(dsg_st.qdh, 1);
    if (dsg_st.eto_beam)
        jet_debug_table_reset();
    for (int i = 0; i < n; ++i) {
        const int16_t rc = dsg_pictures_detail::picture(block, values, i);
        if (rc != 0)
            return rc;
    }
    // The layout is copied whole, so it must come before the code writeback, which sets
    // layout.code; the other way round the copy would overwrite that code.
    block->layout = dsg_st.layout;
    engview_supply_values(block);
    // With 0 only the current case's code field is written: cooling for operating case 0, heating
    // for the others.
    dsg_code_writeback(block, 0);
    return 0;
}
