// The Bentley export's settings and their dialog (421).
#pragma once

#include <windows.h>

#include <stdint.h>

// The settings every export of the process shares; all start at 0.
typedef struct bentley_settingstype {
    int16_t placement; // 0 dynamic placement, 1 coordinates
    float x, y, z;
    int16_t choice;    // air direction: 0 none, 1 supply, 2 exhaust
} bentley_settingstype;

bentley_settingstype* bentley_settings(void);

// The dialog on the settings; supply and exhaust tell which directions the
// product's candidates offer. 0 on OK (the settings hold the user's
// values), -1 on Cancel (the settings unchanged).
int bentley_settings_dialog(HWND owner, bentley_settingstype* settings, bool supply, bool exhaust);
