// The drawing control's interface for hosts: instances with or without a window, their modes and
// services, and the view.
#pragma once

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_handle.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_lighting.h"
#include "drawing/control/qd_modes.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_texts.h"
#include "drawing/control/qd_wndproc.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_extents.h"
#include "drawing/view/qd_view_pan.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_rotate.h"
#include "drawing/view/qd_view_zoom.h"
