// The product profile and language settings (dialog 113) and the profile
// list it offers, read from the language database.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "gwarray.h"

// A product profile of the language database.
struct app_profiletype {
    int32_t id;
    char code[7];         // at most 6 characters
    char languages[201];  // allowed languages, comma-separated; empty: all
    wchar_t name[41];     // the profile's text in the current language
};

// Empties the list (a gwarray of app_profiletype the caller made) and reads
// the profiles from id first on, stopping at the first id without a record
// or code (at most 500). With names, each gets its language text, in English
// where the current language has none. 0, or -1 when the database cannot be
// read (the list is then empty).
int app_read_profiles(int32_t first, gwarray* profiles, int names);
// The languages of LanguageSet (comma-separated) that the profile of that
// code allows, in order; -1 when the profile is not in the list or allows
// none. Unless testing, combo box 111 of the dialog gets them and the one
// beginning with language (else the first) is selected and copied back into
// language (size bytes).
int app_fill_language_combo(HWND dialog, const gwarray* profiles, const char* languageSet, const char* code,
                            int test, char* language, int32_t size);
// Dialog 113: 0 when the new profile, language and unit system were applied;
// -1 when cancelled or when the language could not be set (the previous one
// is then back).
int app_profile_dialog(HWND owner);
