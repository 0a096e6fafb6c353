// The IDA capacity table: settings, the power-law fit of K and n, and the
// tab-separated wide text the clipboard receives.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

// Settings of the export, kept for the process.
typedef struct ida_settingstype {
    int16_t heating_allowed; // 0 when the product's coil cannot heat
    int16_t fixed_airflow;   // 1 for a method number ending in 12 or 16
    int16_t opcase;          // 0 cooling, 1 heating
    float dp[3];             // chamber pressures, Pa
    float troom[3];          // room temperatures, degrees C
    float qmw;               // water mass flow, kg/s
} ida_settingstype;

void ida_settings_defaults(ida_settingstype* s);

// One calculated point of the table.
typedef struct ida_pointtype {
    float qv;    // airflow, l/s
    float power; // W
    float tin;   // water inlet temperature
    float tout;  // water outlet temperature
} ida_pointtype;

// What the table needs of the design calculation: the airflow at a chamber
// pressure (or 0 airflow when fixed) and the capacity at a room
// temperature. Each returns 0, or -1 after its own message.
typedef struct ida_calcstype {
    void* ctx;
    int (*airflow)(void* ctx, int fixed, float dp);
    int (*capacity)(void* ctx, float troom, ida_pointtype* point);
} ida_calcstype;

// Signed logarithmic mean difference between water and room; the arithmetic
// difference when inlet and outlet are equal. -1 when the water crosses the
// room temperature (no logarithm), else 0.
int ida_log_difference(float troom, float tin, float tout, double* delta);
// K and n of P = K dT^n through three points: 0, or -1 when the points
// cannot give them (a power or difference not above 0, the first and third
// difference equal).
int ida_fit(const double power[3], const double delta[3], double* k, double* n);
// Appends one data line: eight columns, ten when K or n reaches 0.0001;
// every '.' of the line becomes the separator.
void ida_append_line(std::wstring* text, float troom, const ida_pointtype* point, double delta, double k, double n,
                     wchar_t separator);
// The header line.
const wchar_t* ida_header(void);
// The user's decimal separator when it is one character, else '.'.
wchar_t ida_decimal_separator(void);
// The whole table through the calculation: 0, or -1 after a message
// (owner's box) with text left as far as it got.
int ida_table_build(HWND owner, const ida_settingstype* s, const ida_calcstype* calcs, wchar_t separator,
                    std::wstring* text);
