// Room absorption: the five fixed absorption classes (dead to live) with
// their coefficients in the eight octave bands 63 Hz to 8 kHz, the
// user-defined class 5, and the dialog in which the user picks a class or
// types the coefficients.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ombr_methoddata.h"
#include "tavapi_api.h"

enum {
    QA_ABSORPTION_CLASSES = 6,     // 0 dead ... 4 live, 5 user defined
    QA_ABSORPTION_USER = 5,
    QA_ABSORPTION_DEFAULT = 2,     // the class of every new room
    QA_ABSORPTION_NAME_MAX = 19,   // characters of a class name
};

// Fills the eight coefficients of classes 0 to 4 from the table; class 5
// gives eight zeros; any other class (or a null out) leaves them unchanged.
TAVAPI_CAPI void qa_absorption_class_values(int16_t absorptionClass, float* out);
// Gives the room class 2 and its coefficients (a null room is ignored).
TAVAPI_CAPI void qa_absorption_set_default(dsg_roomdatatype* room);
// Runs the absorption dialog owned by owner. 0 with the chosen class and
// coefficients written back; -1 when cancelled, the dialog cannot be shown
// or an argument is null (nothing written).
TAVAPI_CAPI int qa_absorption_dlg(HWND owner, int16_t* absorptionClass, float* coefficients);

// The class's name in the current language (wide, at most
// QA_ABSORPTION_NAME_MAX characters) into out of size bytes; "Unknown" for a
// number outside 0 to 5.
TAVAPI_INTERNAL void qa_absorption_class_name(int16_t absorptionClass, wchar_t* out, int32_t size);
