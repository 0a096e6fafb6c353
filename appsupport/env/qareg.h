// The registry layer: user settings kept under
// SOFTWARE\<maker>\<branch>\<group> of the current user.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

enum {
    QAREG_TEXT_SIZE = 300,    // key path and value name of a location
    QAREG_UNITSYSTEM_SIZE = 100,
};

// Where a value lives; the caller owns it, qareg_init fills it.
typedef struct qareg_location {
    char key[QAREG_TEXT_SIZE];
    char value[QAREG_TEXT_SIZE];
} qareg_location;

// Zero-fills the record, then builds "SOFTWARE\maker\branch\group" and the
// value name, each cut to the record's fields (null counts as empty).
TAVAPI_CAPI void qareg_init(const char* maker, const char* branch, const char* group, const char* valueName,
                            qareg_location* record);
// Reads a string value into out (size bytes, always terminated). out is
// emptied first. 0; -1 the key cannot be opened, size is 0 or less or an
// argument is null; -2 the value is missing, not a string, or needs more
// than size bytes (out empty).
TAVAPI_CAPI int qareg_get_data(HKEY root, const qareg_location* record, int32_t size, char* out);
// Writes text (null counts as empty) as a string value, creating the key when
// it cannot be opened. 0; -1 the key can be neither opened nor created; -2 the
// value cannot be written.
TAVAPI_CAPI int qareg_set_data(HKEY root, const qareg_location* record, const char* text);

// Values of the group "userProfile" under "Arvela" and the registry branch.
// The readers give 0, or -1 on any failure (out empty).
TAVAPI_CAPI int qareg_get_velda_path(char* out, int32_t size);
TAVAPI_CAPI int qareg_set_velda_path(const char* text);
TAVAPI_CAPI int qareg_get_userprofile_unitsystem(char* out, int32_t size);
// Replaces the registry branch (default "Tav", cut to 99 characters) for
// every later key of the fixed values.
TAVAPI_CAPI void qareg_set_tav_branch_name(const char* text);
// Builds the location of a value of "userProfile" under the current branch.
TAVAPI_INTERNAL void qareg_userprofile_location(const char* valueName, qareg_location* record);
