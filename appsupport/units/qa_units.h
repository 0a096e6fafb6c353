// Unit systems: labels, decimals and conversions between SI values and the
// display units of the chosen system, by property number (10 to 32), and the
// older conversions by transform request code.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

enum {
    UNIT_PROPERTY_FIRST = 10,
    UNIT_PROPERTY_LAST = 32,
    UNIT_LABEL_SIZE = 22, // longest label and its terminating zero
    UNIT_NAME_SIZE = 100, // unit-system name read from the registry or ini file
    UNIT_NUMBER_TEXT_SIZE = 32, // buffer of the texts converted in place between inches and millimetres
};

// Reads "unitSystem" of the user profile, else [SETTINGS] Units of the ini
// file (default "NORDIC"), and chooses the system by that name.
TAVAPI_INTERNAL void unit_startup(void);

// Chooses the system by name: the upper-cased name (cut to 99 characters) is
// tested for "SI", "EURO", "EUROSPE", "NORDIC", "US" in this order and the
// last match wins; no match (or null) keeps the system.
TAVAPI_CAPI void unit_set_system(const char* name);
// 0 SI, 1 EURO, 2 EUROSPE, 3 NORDIC, 4 US.
TAVAPI_CAPI int16_t unit_get_system(void);
// Sets the system by number, for hosts and tests that hold one already (any
// value is kept; the functions report one outside 0 to 4).
TAVAPI_INTERNAL void unit_set_system_number(int16_t system);

// The label (code page 1252, superscript digits, label mark-up) into out (at
// least UNIT_LABEL_SIZE bytes); an unknown property or system is reported
// and out is left as it was.
TAVAPI_CAPI void unit_get_label(int property, char* out);
// The label as wide text into out (size bytes, terminated within them).
TAVAPI_CAPI void unit_get_label_wsz(int property, wchar_t* out, int32_t size);
// Decimals of the property's display value; 0 and a report for an unknown
// property or system.
TAVAPI_CAPI int unit_get_ndes(int property);
// SI to display units (toSi 0) or back (toSi nonzero). Under SI values pass
// unchanged; an unknown property, property 25 or 32, or an unknown system is
// reported and the value returned unchanged.
TAVAPI_CAPI float unit_trans(int property, float value, int toSi);

// The display value with the property's decimals, with " label" when
// withLabel is nonzero. out holds at least 64 bytes.
TAVAPI_CAPI void unit_set_sz(char* out, int property, float siValue, int withLabel);
// As unit_set_sz in wide text, at most count characters with the terminating zero.
TAVAPI_CAPI void unit_set_wsz(wchar_t* out, int32_t count, int property, float siValue, int withLabel);
// Writes the display value into an edit item, whose text it leaves
// unlimited so that unit_get_edit reads all of a paste, and the label into
// labelItem when it is 1 or more.
TAVAPI_CAPI void unit_set_edit(HWND dialog, int valueItem, int labelItem, int property, float siValue);
// As unit_set_edit for a static item (no limit).
TAVAPI_CAPI void unit_set_static(HWND dialog, int valueItem, int labelItem, int property, float siValue);
// Writes the label only.
TAVAPI_CAPI void unit_set_static_label(HWND dialog, int item, int property);
// Reads the item's whole typed value ("," taken as ".") back into SI: 0 and *out set (the
// value as typed, not clamped) when it lies within siMin * 0.999 and
// siMax * 1.001; else -1, silently (report 0 or less), with a beep and the
// focus on the item (1), or with the range shown in a box and the focus on
// the item (2 or more).
// The item must hold one number and nothing else but blanks ("16.017.0"
// reads nothing).
TAVAPI_CAPI int unit_get_edit(HWND dialog, int item, int property, float* out, float siMin, float siMax, int report);
// As unit_get_edit with the range shown in a box, the field's name before
// it ("Room length: 1.0 ... 100.0 m").
TAVAPI_CAPI int unit_get_edit_named(HWND dialog, int item, const char* name, int property, float* out, float siMin,
                                    float siMax);
// Converts the number in text in place ("%0.0f", cut to fit a buffer of
// UNIT_NUMBER_TEXT_SIZE bytes): 0, or -1 and the text unchanged when it holds
// no number.
TAVAPI_CAPI int unit_sz_inch_to_mm(char* text);
TAVAPI_CAPI int unit_sz_mm_to_inch(char* text);
// Room attenuation of sound levels in dB: EURO 8, US 10, otherwise 4.
TAVAPI_CAPI float unit_active_room_attenuation(void);

// Older conversions by transform request code (see qa_vtr.cpp); the
// direction flag as for unit_trans.
TAVAPI_CAPI float v_tr(int request, float value, int toSi);
// The display value of a request with the given decimals into out; returns out.
TAVAPI_CAPI char* v_tosz(int request, float siValue, int decimals, char* out);
// Fits a positive value to two significant digits in display units: mode 0
// rounds, 1 rounds up, -1 rounds down; returns it in SI. A value of 0 or less
// is returned unchanged.
TAVAPI_CAPI float v_fit(int request, float siValue, int mode);
