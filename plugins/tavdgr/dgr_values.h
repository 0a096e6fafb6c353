// The operating-point dialogs of an interactive call: the Values dialog with
// its coupled rows (airflow, position, adjustment, pressure, velocity) and the
// one-row pressure dialog of the opening diagram. The values reach the
// diagram state only on OK.
#pragma once

#include <windows.h>

#include <stdint.h>

// One row: scroll bar, edit, minimum and maximum labels and a name label.
// Values in SI units; the controls show them in the row's unit.
struct dgr_slidertype {
    int16_t active;
    int16_t minlabel, maxlabel, namelabel, edit, scroll;
    wchar_t name[200];
    int16_t reversed;   // the minimum given lies above the maximum
    float minimum, maximum, value;
    int16_t decimals;   // the scroll bar counts in steps of 10^-decimals
    int32_t unitproperty; // 0: shown as stored
    float warnthreshold;
    wchar_t warncaption[80];
    wchar_t warntext[200];
    HWND tooltip;
};

// Parts of a row to show (dgr_slider_show, dgr_slider_set).
enum {
    DGR_SHOW_RANGE = 1,
    DGR_SHOW_NAME = 2,
    DGR_SHOW_EDIT = 4,
    DGR_SHOW_SCROLL = 8,
    DGR_SHOW_ALL = 15,
};

// The Values dialog's state: cleared before each dialog.
struct dgr_valuesstatetype {
    int16_t dialog;            // template 1 to 7
    float pressureceiling;     // 0 when none
    float positionminimum;
    dgr_slidertype airflow, velocity, pressure, position, adjustment;
    int16_t busy;
};

extern dgr_valuesstatetype dgr_values;

// ids: minimum label, maximum label, name label, edit, scroll bar.
void dgr_slider_init(dgr_slidertype* row, const int16_t ids[5], const wchar_t* name, float minimum, float maximum,
                     float value, int16_t decimals, int32_t unitproperty);
void dgr_slider_show(HWND dialog, dgr_slidertype* row, int parts);
// shown: the value in the row's unit; turned into SI and limited to the range.
void dgr_slider_set(HWND dialog, dgr_slidertype* row, float shown, int parts);
void dgr_slider_set_range(dgr_slidertype* row, float minimum, float maximum);
// The scroll-bar step of a row from its range: 1, 10 above 100 steps, 100 above 1000.
int dgr_slider_page(const dgr_slidertype* row);

// Coupling of the rows through the product's data in the diagram state.
void dgr_pressure_range(void);
void dgr_pressure_from_position(HWND dialog, int renewairflow);
void dgr_position_from_pressure(HWND dialog);
void dgr_limit_position(HWND dialog);
void dgr_after_position_change(HWND dialog);

// Sets up the rows from the diagram state (dgr_values_dialog without running it).
void dgr_values_setup(void);
// 0 on OK (the operating point of the diagram state set), -1 otherwise.
int16_t dgr_values_dialog(void);
// The opening diagram's pressure (template 10); 0 on OK, -1 otherwise.
int16_t dgr_pressure_dialog(void);

INT_PTR CALLBACK dgr_values_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK dgr_pressure_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
