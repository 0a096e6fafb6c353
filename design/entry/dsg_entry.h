// The design module's method entry and its dispatch: the opener of the
// technical database, the design branch, the unit module grid branch and
// the K-Conf setting; the module's load and unload; the one interactive
// state that batch paths consult before anything could wait on a modal box.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ombr_methoddata.h"

// Result codes of the method entry.
enum {
    DSG_OK = 0,
    DSG_CHANGED = 1,
    DSG_CANCELLED = 999,
    DSG_FAILED = -1,
    DSG_REFUSED = -3,
};

// The exported method entry (as "_ombr_entry@4"). A null block, or one whose
// pair counts lie outside 0 to QA_PROPAR_SLOTS, gives -1.
extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block);

// The technical database handle, opened on first use with the room
// attenuation of the active unit system; negative when its files are not
// found (the user is told of the first one missing) or do not open.
int16_t dsg_tavqtd_open(void);
// The design branch: decoding, preparation, dialog or range check and
// pictures.
int16_t dsg_design_run(ombr_methoddatatype* block);
// The branch of methods 501 and 502.
int16_t dsg_module_grid_entry(ombr_methoddatatype* block);
// Key "K-Conf" of [SETTINGS] in the application's ini file as a number; -1
// when missing, empty or not a number.
float dsg_read_kconf(void);

// Whether the call under way may show modal boxes and dialogs: set by the
// method entry from its block, cleared by the batch paths.
int16_t dsg_interactive(void);
void dsg_set_interactive(int16_t on);

// Module load for this instance: the gw library with the caption "TAV", the
// window classes and the quick selection's result arrays.
void dsg_module_attach(HINSTANCE instance);
// Module unload: the gw library's resources and the result arrays.
void dsg_module_detach(void);

// Steps of a design call reached through hooks, so a test can watch which
// of them a method runs.
typedef struct dsg_entryhooks {
    void (*coil_log_open)(void);
    void (*coil_log_close)(void);
    int (*write_subparams)(const qa_propar* pairs, const char* accessories, int16_t count, char* text, int32_t size);
} dsg_entryhooks;

extern dsg_entryhooks dsg_entry_hooks;
