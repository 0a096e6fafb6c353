// The update reminder settings (dialog 112): reminder on or off and the
// days between reminders.
#pragma once

#include <windows.h>

// After OK the profile is written with nextDate today + daysBetween: 1;
// cancelled: 0.
int upd_settings_dialog(HWND owner);
