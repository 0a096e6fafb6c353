// The jet debug outputs: every computed path appended to "JETDEBUG.TXT"
// when that file exists in the application's search folders, and a text per
// jet for the engineering tool's jet debug table. Neither changes a result.
#pragma once

#include <stdint.h>

#include <string>

#include "jet/jet_model.h"

// Appends one jet to the trace file at path; a jet of index 0 first writes
// its device's header. The first opening after loading empties the file.
void jet_trace_file(const jet_spacetype* space, const jet_outlettype* outlet, const jet_pathtype* path,
                    const char* file, int16_t jet);
// The debug-table text of one jet, whole however long its path.
std::string jet_trace_table_text(const jet_spacetype* space, const jet_outlettype* outlet, const jet_pathtype* path,
                                 int16_t jet);
// Builds the jet's text and adds it to the jet debug table.
void jet_trace_table(const jet_spacetype* space, const jet_outlettype* outlet, const jet_pathtype* path, int16_t jet,
                     int16_t device_no);
// Both outputs of a measured path, each when it is asked for: the file
// when "JETDEBUG.TXT" was found (looked for once per loaded module), the
// table text for ETO beams of device number 0.
void jet_trace_after_measure(const jet_spacetype* space, const jet_outlettype* outlet, const jet_pathtype* path,
                             int16_t jet, int16_t device_no);
// Forgets the search for the trace file and its first opening, as after
// loading the module.
void jet_trace_restart(void);
