// The settings every point computation uses (snap, grid, ortho, elevation, the point-asking plane,
// the coordinate scale and units, dragging), the cursor's position and the last edit system.
// Each returns -1 for a bad handle unless it says otherwise.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

KESTRUM_CAPI int qd_snap_set_step(qd_handle_type* h, double step);
// -1.0 for a bad handle.
KESTRUM_CAPI double qd_snap_get_step(qd_handle_type* h);
// Both end the view tools, hide the running mode's feedback and repaint with erase.
KESTRUM_CAPI int qd_grid_set_mode(qd_handle_type* h, uint16_t mode);
KESTRUM_CAPI int qd_grid_set_step(qd_handle_type* h, double step);
KESTRUM_CAPI int16_t qd_grid_get_mode(qd_handle_type* h);
// -1.0 for a bad handle.
KESTRUM_CAPI double qd_grid_get_step(qd_handle_type* h);
// 0 off, 1 on, 2 toggles; another value changes nothing. 0.
KESTRUM_CAPI int qd_ortho_set_mode(qd_handle_type* h, int mode);
KESTRUM_CAPI int qd_ortho_get_mode(qd_handle_type* h);
KESTRUM_CAPI int qd_elevation_set(qd_handle_type* h, double z);
// Stores z; with redraw the rendered picture is rebuilt and the window repainted with erase.
KESTRUM_CAPI int qd_elevation_update(qd_handle_type* h, double z, int redraw);
// 0.0 for a bad handle.
KESTRUM_CAPI double qd_elevation_get(qd_handle_type* h);
// The plane of askings with flag 8; the normal is stored normalised.
KESTRUM_CAPI int qd_set_pointask_plane(qd_handle_type* h, const gm_point* point, const gm_point* normal);
// Coordinate scale and decimals of the cursor texts; a label of 1 to 39 characters or none.
KESTRUM_CAPI int qd_ucs_scale_set(qd_handle_type* h, double scale, int32_t decimals, const char* label);
// 0 metric, 1 US; another value is ignored. 0.
KESTRUM_CAPI int qd_ucs_set_unitsystem(qd_handle_type* h, int system);
KESTRUM_CAPI int qd_dragdelay_set(qd_handle_type* h, uint16_t milliseconds);
KESTRUM_CAPI int16_t qd_dragdelay_get(qd_handle_type* h);
// 0 drag only in the plan view, 1 in every view, 2 never; -3 for another value.
KESTRUM_CAPI int qd_dragallowedmode_set(qd_handle_type* h, int mode);
KESTRUM_CAPI int qd_dragallowedmode_get(qd_handle_type* h);
KESTRUM_CAPI int qd_get_last_edit_cs(qd_handle_type* h, gm_cs* cs);
// The host's cursor and its id for the cursor choice of the modes.
KESTRUM_CAPI int qd_cursor_set(qd_handle_type* h, HCURSOR cursor, uint16_t id);
// 11 rectangle selection, 13 zoom at cursor, 12 zoom window, 14 interactive zoom, 15 pan,
// 16 view rotation, else the interaction mode.
KESTRUM_CAPI int qd_editmode_get(qd_handle_type* h);
// The cursor's world position kept by the mouse-move handler.
KESTRUM_CAPI int qd_curpos_get(qd_handle_type* h, double* x, double* y);
KESTRUM_CAPI int qd_curpos_get_3d(qd_handle_type* h, gm_point* point);
// The cursor's x and y as "X=..." and "Y=..." (scaled, with decimals and label) or as inch texts in
// the US system; -1 when a buffer of size characters cannot hold its text (nothing written).
KESTRUM_CAPI int qd_curpos_get_ucs(qd_handle_type* h, wchar_t* xText, wchar_t* yText, int size);
