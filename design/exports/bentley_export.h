// The Bentley exports: the product's candidate shapes from the technical
// database and the test the main program makes before it offers the export.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <vector>

#include "exports/bentley_record.h"

// The candidate shapes of the product for the class-number text: one per
// class whose record set for the code has a shape (attribute 1110), with
// its note (attribute 1513). The last code and class read are kept and
// their attributes reused while both repeat.
std::vector<bentley_shapetype> bentley_candidates(int16_t handle, const char* numbers, const char* code);
// Forgets the kept code and class.
void bentley_candidates_forget(void);

// Opens the technical database (dsg_tavqtd_open); tests point it at their
// own database.
extern int16_t (*bentley_database_open)(void);

// Export: 1 when TavBentley has one of the product's candidate shapes,
// else 0 (also without the technical database, a candidate or TavBentley).
extern "C" int WINAPI is_bentley_export_available(const char* numbers, const char* code);
