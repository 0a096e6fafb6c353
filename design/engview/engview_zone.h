// The engineering view's silencer and damper rows (mode 1 of the engine):
// a supply zone and, for the NIQ family, an extract zone, each with its
// airflow, minimum airflow, pressure drop, damper position and sound, and
// an optional user silencer.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "gwarray.h"
#include "ombr_methoddata.h"

// Prepare, pre-check, silencer selection or edit dialog, and apply; the
// engine's results.
int16_t engview_zone_calc(HWND parent, gwarray* rows, const char* command, const wchar_t* caption,
                          gwarray* messages);
// The airflow (l/s) and pressure (Pa) limits of a side (1 supply, 2
// extract) on the row's product: 0, or -1 when its flow data are not
// found (the defaults 1 and 9999 then stay).
int16_t engview_zone_airflow_limits(ombr_methoddatatype* row, int16_t side, float* lo, float* hi);
int16_t engview_zone_pressure_limits(ombr_methoddatatype* row, int16_t side, float* lo, float* hi);
