// The jet debug table the jet simulation fills, one text per jet of each
// device, for the plain and the isothermal jets and three airflow cases,
// and the dialog that shows it.
#pragma once

#include <windows.h>

#include <stdint.h>

enum {
    JET_CASE_MIN = 0,
    JET_CASE_NORMAL = 1,
    JET_CASE_BOOST = 2,
    JET_DEBUG_DEVICES = 100,
    JET_DEBUG_JETS = 5,
};

// Adds the text of one jet: jet 0 of the normal case starts the next device
// of its set. 0; -1 for a jet index outside 0 to 4, an airflow case outside
// 0 to 2, a full table (100 devices) or no device yet.
int jet_debug_table_add(int32_t jet, const char* text, int16_t aircase, int16_t isothermal);
// Frees every text and zeroes the counters.
void jet_debug_table_reset(void);
// The text of an entry, or null when it is empty.
const char* jet_debug_table_text(int16_t device, int16_t jet, int16_t aircase, int16_t isothermal);
// Devices of a set and the largest jet index + 1.
int16_t jet_debug_table_devices(int16_t isothermal);
int16_t jet_debug_table_jets(void);
// Shows the text of an entry in a dialog control (empty when none).
void jet_debug_table_show(HWND dlg, int id, int16_t device, int16_t jet, int16_t aircase, int16_t isothermal);
// Dialog 236 over the table; 0.
int eto_jet_debug_dlg(HWND parent);
