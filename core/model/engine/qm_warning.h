// The engine's warning mode and its message box.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"

// Shows text in a task-modal box titled "Pyrrin" owned by owner, only while the warning mode is on.
KESTRUM_CAPI void qm_msg(HWND owner, const char* text);
KESTRUM_CAPI void qm_msgw(HWND owner, const wchar_t* text);
