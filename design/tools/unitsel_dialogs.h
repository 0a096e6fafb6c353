// The unit-selection dialogs: the airflow a ventilation unit must deliver,
// from clean-room design data ("JIQ") or from face velocities ("MAK", "WAQ").
#pragma once

#include <windows.h>

// Opens the dialog of the product's unit; 0, or -1 with "Function isn't
// supported with current product!" for any other product.
int unitsel_dialog_open(HWND parent, const char* code);
// Required airflow of a clean room, l/s: persons x clothing / level x 1000.
float unitsel_cleanroom_airflow(int persons, float clothing, int level);
// Required airflow of a ceiling area given as "<width>x<height>" in mm, with
// 0.4 m of outer zone along every edge, l/s; 0 with *ok false when the text
// lacks a part.
float unitsel_area_airflow(const char* size, float outer, float inner, bool* ok);
