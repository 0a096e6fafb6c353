// The preview control "QM_PREVIEW_WND": a child window that shows the edge picture of a model, a node
// model or a ready edge picture, drawn by qm_draw_edgepic_dc. The host registers the class with its own
// instance; every other function finds the control by its dialog and id and does nothing when the
// control or its record is missing.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"

struct pyrrin_datatype;

constexpr wchar_t QM_PREVIEW_CLASS[] = L"QM_PREVIEW_WND";
constexpr int QM_PREVIEW_PENS = 20;

// The class atom, 0 on failure.
KESTRUM_CAPI ATOM qm_prwcontrol_register_class(HINSTANCE instance);
// Nonzero when the class was unregistered.
KESTRUM_CAPI BOOL qm_prwcontrol_unregister_class(HINSTANCE instance);
// Replaces pen 1..20 by a new pen (CreatePen's arguments): the new pen; 0 for a missing control or
// record; another pen number changes nothing and gives a nonzero value that is no pen.
KESTRUM_CAPI HPEN qm_prwcontrol_init_pen(HWND dialog, int id, int pen, int style, int width, COLORREF colour);
// Sets the dimension text colour without repainting: nonzero when done.
KESTRUM_CAPI BOOL qm_prwcontrol_init_dimtextcolor(HWND dialog, int id, COLORREF colour);
// Empties the picture and repaints.
KESTRUM_CAPI void qm_prwcontrol_reset_pic(HWND dialog, int id);
// Shows a copy of the edge picture (eye coordinates: x right, y up).
KESTRUM_CAPI void qm_prwcontrol_set_edgepic(HWND dialog, int id, const gm_model* edgePicture);
// Shows the self-hidden edge picture of the node model seen along the direction.
KESTRUM_CAPI void qm_prwcontrol_set_gmmodel(HWND dialog, int id, const gm_model* model, const gm_point* direction);
// Shows the self-hidden edge picture of the calculated model seen from its default view point, after
// resetting its parameters when setDefaults is nonzero: 0, or -1 when the control, its record, the
// defaults or the picture fail (the control is then empty).
KESTRUM_CAPI int qm_prwcontrol_set_pyrrin(HWND dialog, int id, pyrrin_datatype* h, int setDefaults);
