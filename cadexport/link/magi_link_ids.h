// The COM identities of AutoCAD and MagiCAD that the product insertion
// connects to: program identifiers and the interface identifiers asked for.
#pragma once

#include <windows.h>

enum { MAGI_ACAD_GENERATIONS = 10, MAGI_ACAD_PROGIDS = 7, MAGI_ACAD_FIRST_WITH_STATE = 6 };

// AutoCAD's application interfaces, oldest generation first; the last four
// have a state object and report their window as a 64-bit value on 64-bit
// Windows.
extern const IID magi_acad_iids[MAGI_ACAD_GENERATIONS];
// Tried in this order for the class of the running AutoCAD.
extern const wchar_t* const magi_acad_progids[MAGI_ACAD_PROGIDS];

extern const IID magi_drawing_iid;
extern const IID magi_magicad_iid;
extern const wchar_t magi_drawing_progid[];
extern const wchar_t magi_magicad_progid[];
