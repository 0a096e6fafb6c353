// The engineering tool dialogs: user limits (235), installation options
// (237) and the altitude of the site (238).
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "ombr_methoddata.h"

// Installation options of the jet drawing.
typedef struct eto_installationtype {
    int16_t freeheight;   // free installation height
    float attachlen;      // ceiling attachment length, mm; 0: jets not drawn attached
} eto_installationtype;

// Dialog 235 on a copy of the limits: OK copies back and gives 0, Reset
// clears the record and gives 0, Cancel gives -1.
int eto_user_limits_dlg(HWND parent, dsg_userlimitstype* limits);
// Dialog 237: OK copies back and gives 0, else -1.
int eto_installation_dlg(HWND parent, eto_installationtype* options);
// Dialog 238 on the altitude in metres: OK copies back and gives 0, else -1.
int eto_altitude_dlg(HWND parent, float* altitude);

// A dialog text: item (0 the dialog itself), language text number and the
// English default.
typedef struct eto_texttype {
    int id;
    int32_t number;
    const char* deftext;
} eto_texttype;

// Sets the n texts of the table.
void eto_set_texts(HWND dlg, const eto_texttype* texts, size_t n);
// The language text of the number (the default when missing) as the text
// of a dialog item, or of the dialog itself for id 0.
void eto_set_text(HWND dlg, int id, int32_t number, const char* deftext);
