// The design core behind the panel dialogs in tests: a capacity result set
// by each test, the water limits, the outlet range and the water panels,
// and the shared state of a 10 x 5 x 3 m room with a panel layout.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "coil/dsg_values.h"

namespace dsgdlgtest {

struct PanelCore {
    int16_t code = 0;
    float water = 100.0f;             // W per panel
    float primary = 0.0f;             // W of air per supply panel
    float massflow = 0.05f;           // kg/s per group
    float outlet = 17.0f;
    float dp = 5000.0f;               // Pa
    uint8_t laminar = 0;
    float failing = 0.005f;
    float data[5] = {0.01f, 0.1f, 10.0f, 60.0f, 0.0f};
    float outletLow = 15.0f, outletHigh = 19.0f;
    int uninsulated = 0;
    std::vector<dsg_valuestype> calls;   // the design values of each capacity call
};
extern PanelCore g_panel;

// The double behind the dialogs' seams, the design record of a panel
// (device class 6, category 90) and the cleared shared state with the room
// and a layout for it, installed at the ceiling; no coverage ratio stored.
void enterPanelCore();
// The design core's routines back, the states released.
void leavePanelCore();
// A value as the dialogs show it in the unit, with or without its label.
std::wstring unitText(int property, float value, int label);
// The top of a control in its dialog's client coordinates.
int controlTop(HWND dlg, int id);
// The top of the control's place as dialog 210 recorded it at opening.
int recordedTop(int id);
// Selects a page of a tab control as a click on it does.
void selectTab(HWND dlg, int id, int index);

} // namespace dsgdlgtest
