// What the design core uses of the design views. The module links their
// real implementations (or, until they exist, ones that answer "not
// available": registration and drawing fail); the tests link fakes.
#pragma once

#include <windows.h>

#include "gwarray.h"
#include "coil/dsg_values.h"
#include "entry/dsg_state.h"
#include "ombr_methoddata.h"

// Registers the room location window class QLOCWND (location/locwnd.cpp);
// 0, also when it is registered already, or -1.
int locwnd_registerclass(HINSTANCE instance);
// Anisotropic mapping, origin 0 and a transparent background on the block's
// three device contexts; the picture size 1,500 x 1,700.
void dsg_block_set_dc_modes(ombr_methoddatatype* block);
// The maximum-spacing code of the current product's layout; 0 on failure.
int16_t layout_max_spacing(const dsg_layouttype* layout);

// The pictures of a design, drawn by the views.
// The views' windowless drawing of the pictures; null on failure.
qd_handle_type* engview_qd_create(HWND parent);
// The views' pens and fonts in the drawing.
void engview_tools(qd_handle_type* qd);
// The drawing limits of the pictures.
void engview_qd_limits(qd_handle_type* qd);
// The room box with the occupied zone, the accessories' ceiling grid, the
// dimension lines and the floor rulers of the room.
void engview_draw_room_3d(qd_handle_type* qd, const loc_roomtype* room);
void engview_draw_room_grid(qd_handle_type* qd, const loc_roomtype* room);
void engview_draw_room_dims(qd_handle_type* qd, const loc_roomtype* room);
void engview_draw_floor_ruler(qd_handle_type* qd, const loc_roomtype* room);
// The person figure of the record's placement and posture as drawing
// object 34 where the person stands; 0 (also when no position is found).
int room3d_model_add(qd_handle_type* qd, const dsg_layouttype* layout, const loc_roomtype* room,
                     const dsg_persontype* person);
// Where the person of the record stands among the plan's placements
// (layout_placetype, each a passive beam at the layout's installation
// height; skipped places hold none) in a room of the room data's size: 0
// with the position in metres from the room corner (x along the length, y
// across the width, z 0) and the facing (x across the width, y along the
// length); -1 (outputs zero) for no person, no beam or no room for it.
int person_pos_for_layout(const dsg_persontype* person, const dsg_roomdatatype* roomdata,
                          const dsg_layouttype* layout, const gwarray* places, double position[3],
                          double direction[3]);
// The engineering-view page of picture i: its values, ETO mark and data
// page, drawn over the room in the block's device context i: 0, or
// non-zero when the values of a beam cannot be computed.
int engview_draw_pictures(qd_handle_type* qd, ombr_methoddatatype* block, const dsg_valuestype* values, int picture);
// The engineering view's supply values of the block's current device.
void engview_supply_values(ombr_methoddatatype* block);
// The person record: cleared and taken into use; or cleared unless the
// record is kept, then a standing posture (1) becomes seated (0) unless
// standing is kept.
void dsg_person_init(dsg_persontype* person);
void dsg_person_reset(dsg_persontype* person, int keep_standing, int keep_record);
// The room values of the picture (room/devices/room_devices.h): sizes,
// zone, absorption, the case's airflow, temperatures and humidity.
void room_device_aq_calc(loc_roomtype* room, int16_t category, int picture, const dsg_roomdatatype* roomdata,
                         const dsg_valuestype* values);
// Places the layout's devices in the room and calculates them for the
// picture with the air and ceiling temperatures (degC): 0, -1 (no placement,
// capacity failed), -2 (capacity refused or water flow out of range), -3
// (accessories above the devices). model: the symbol model file, empty for
// the family's own.
int room_devices_calc(loc_roomtype* room, const dsg_layouttype* layout, const dsg_valuestype* values,
                      const dsg_roomdatatype* roomdata, const dsg_userlimitstype* limits, const char* model,
                      float t_air, float t_ceiling, int picture);
// Appends the accessories of the main devices in the room's list: those of
// the design's accessory code (none: nothing), at their own row points when
// the design has an accessory row, else one per main device by the product
// family and its outlet attribute, and keeps their number in the design
// state. airflow: the design airflow (l/s); placements: the layout's places
// (layout_placetype).
void room_devices_place(loc_roomtype* room, float airflow, float aqpos, const dsg_layouttype* layout,
                        const gwarray* placements);
