// The entries of the 3-D model view that the product view uses before that
// view exists. Each records what it was given (the shell's call record) and
// shows nothing of its own.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "model/engine/qm_api.h"

struct mlib_methodtype;
struct ombr_methoddatatype;
struct qpcexetype;

enum { MODELVIEW_ID = 398 };

// The 3-D model view: a plain child window of the main window.
void modelview_create(HWND parent, int x, int y, int width, int height);
void modelview_close();
bool modelview_exists();
void modelview_setpos(int x, int y, int width, int height);
void modelview_paint_frame(HDC dc);
// Shows a model with a configuration and sub-product configuration.
void modelview_show(qm_handle model, const qpcexetype* config, const qpcexetype* sub, int changed);
// The model the view was last given (null: none).
qm_handle modelview_model();

