// Asking the user for one point: the kinds of rubber band, the start, every mouse move, accepting
// and cancelling, and the angle snap of direction askings.
//
// Kinds: 0 plain point, 1 cross-hair, 2 line from the point list, 3 circle radius, 4 rectangle
// from a corner, 5 arc, 6 stretch of the point list, 7 dragged picture, 8 and 9 dragged picture
// along one or two directions, 10 and 11 marks on the point list, 12 regular polygon, 13 centred
// rectangle, 14 direction.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Flags of an asking.
enum : uint16_t {
    QD_ASK_CROSSHAIR = 0x01,   // with qd_point_ask: kind 1
    QD_ASK_VERTICAL_Z = 0x02,  // kinds 2 and 6: the Z key moves the point up and down the base
    QD_ASK_ELEVATION_Z = 0x04, // releasing the Z key snaps the elevation to the point's level
    QD_ASK_PLANE = 0x08,       // the point lies on the point-asking plane
    QD_ASK_RIGHT_ENDS = 0x10,  // a right press ends the asking (code 104)
    QD_ASK_NO_SNAPTIP = 0x20,  // no snap-mark tooltips while asking
    QD_ASK_SQUARE = 0x40,      // kinds 4 and 13: Shift makes the rectangle square
};

// Starts an asking: -1 for a bad handle, when the host refuses code 131, when an edit mode other
// than a point asking runs (it is left as it is) or for a kind above 14 (warning "Erroneous
// getpointmode"); else 0. A point asking already running is closed first without a code. Null
// points and directions are taken as zero; prompt may be null.
KESTRUM_CAPI int qd_point_ask_run(qd_handle_type* h, int kind, uint16_t flags, const gm_point* base,
                                  const gm_point* second, const gm_point* normal, const gm_point* dir1,
                                  const gm_point* dir2, const wchar_t* prompt);

// The host's askers. Each ends the view tools first and returns what qd_point_ask_run returns, or
// -1 for too few points. Narrow prompts are converted in the ANSI code page.
KESTRUM_CAPI int qd_point_ask(qd_handle_type* h, uint16_t flags, const char* prompt);
KESTRUM_CAPI int qd_point_ask_w(qd_handle_type* h, uint16_t flags, const wchar_t* prompt);
// A line from the last of the points (kind 2); the points become the point list.
KESTRUM_CAPI int qd_point_ask_line(qd_handle_type* h, const gm_point* points, int count, const char* prompt);
KESTRUM_CAPI int qd_point_ask_line_w(qd_handle_type* h, uint16_t flags, const gm_point* points, int count,
                                     const wchar_t* prompt);
// A circle about centre in the plane of normal (kind 3).
KESTRUM_CAPI int qd_point_ask_radius_w(qd_handle_type* h, uint16_t flags, const gm_point* centre,
                                       const gm_point* normal, const wchar_t* prompt);
// A regular polygon of corners corners about centre (kind 12).
KESTRUM_CAPI int qd_point_ask_polygon_w(qd_handle_type* h, uint16_t flags, uint16_t corners, const gm_point* centre,
                                        const gm_point* normal, const wchar_t* prompt);
// Rectangles from a corner (kind 4) or about a centre (kind 13); the directions are (1,0,0) and
// (0,1,0) unless both are given.
KESTRUM_CAPI int qd_point_ask_rect_w(qd_handle_type* h, uint16_t flags, const gm_point* corner, const gm_point* dir1,
                                     const gm_point* dir2, const wchar_t* prompt);
KESTRUM_CAPI int qd_point_ask_centered_rect_w(qd_handle_type* h, uint16_t flags, const gm_point* centre,
                                              const gm_point* dir1, const gm_point* dir2, const wchar_t* prompt);
// A direction from base, angle zero along zeroDirection (kind 14); the angle is read with
// qd_point_ask_angle_get.
KESTRUM_CAPI int qd_point_ask_dir_w(qd_handle_type* h, uint16_t flags, const gm_point* base,
                                    const gm_point* zeroDirection, const wchar_t* prompt);
// An arc from start through the cursor to end (kind 5); the point list is emptied.
KESTRUM_CAPI int qd_point_ask_arc(qd_handle_type* h, const gm_point* start, const gm_point* end, const char* prompt);
// An arc from the last of the points; the points before it are drawn as a polyline when there are
// at least two of them, else the point list is emptied.
KESTRUM_CAPI int qd_point_ask_arc_w(qd_handle_type* h, uint16_t flags, const gm_point* points, int count,
                                    const gm_point* end, const wchar_t* prompt);
// A rectangle from a corner along the window's edges (kind 4): the world's X and Y in the plan
// view, else the directions of the window's rows and columns.
KESTRUM_CAPI int qd_point_ask_winrect(qd_handle_type* h, const gm_point* corner, const char* prompt);
KESTRUM_CAPI int qd_point_ask_winrect_w(qd_handle_type* h, uint16_t flags, const gm_point* corner,
                                        const wchar_t* prompt);
// The inner points of the polyline moved by the displacement from base (kind 6); at least 3 points.
KESTRUM_CAPI int qd_point_ask_stretch_w(qd_handle_type* h, uint16_t flags, const gm_point* points, int count,
                                        const gm_point* base, const wchar_t* prompt);
// Marks on the points while asking: crosses for mark type 1 (kind 11), else circles (kind 10).
KESTRUM_CAPI int qd_point_ask_marks_w(qd_handle_type* h, uint16_t flags, int markType, const gm_point* points,
                                      int count, const wchar_t* prompt);
// The model dragged with its origin at the cursor (kind 7).
KESTRUM_CAPI int qd_point_ask_pic(qd_handle_type* h, const gm_model* model, const char* prompt);
// The model dragged from base in whole snap steps along direction, or along the nearer of direction
// and second (kind 9, second may be null for kind 8); a line follows from every anchor point.
KESTRUM_CAPI int qd_point_ask_pic_dir2_w(qd_handle_type* h, uint16_t flags, const gm_model* model,
                                         const gm_point* base, const gm_point* direction, const gm_point* second,
                                         const gm_point* anchors, int anchorCount, const wchar_t* prompt);
KESTRUM_CAPI int qd_point_ask_pic_dir_w(qd_handle_type* h, uint16_t flags, const gm_model* model,
                                        const gm_point* base, const gm_point* direction, const gm_point* anchors,
                                        int anchorCount, const wchar_t* prompt);

// The current point: the accepted one after code 132. 0.
KESTRUM_CAPI int qd_point_get_last(qd_handle_type* h, gm_point* point);
// The world point under the mouse now on the plane z = elevation; zeros and -1 for a bad handle.
KESTRUM_CAPI int qd_point_get_cursor_pos(qd_handle_type* h, gm_point* point);
// The angle of the last direction asking in degrees (+-1001 for straight up or down); 0.0 for a bad handle.
KESTRUM_CAPI double qd_point_ask_angle_get(qd_handle_type* h);

// Snaps the direction from base to point against zeroDirection (horizontal) in steps of step
// degrees: the snapped angle in degrees, the unit direction in *out. A point on the base gives 0
// and the zero direction.
KESTRUM_CAPI double qd_angle_snap(const gm_point* base, const gm_point* point, const gm_point* zeroDirection,
                                  double step, gm_point* out);

// The handlers of the running asking (interaction mode 5), driven by the mode dispatch.
KESTRUM_CAPI void qd_point_ask_mouse_move(qd_handle_type* h, int px, int py);
KESTRUM_CAPI void qd_point_ask_accept(qd_handle_type* h);
KESTRUM_CAPI void qd_point_ask_cancel(qd_handle_type* h);
// Erases a shown band and releases the mouse, leaving the mode as it is.
KESTRUM_CAPI void qd_point_ask_hide(qd_handle_type* h);
// The Z key was released while asking with QD_ASK_ELEVATION_Z.
KESTRUM_CAPI void qd_elevation_snap_key(qd_handle_type* h);
