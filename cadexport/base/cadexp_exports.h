// The module's exports, bound by the main program under their decorated
// names.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "base/cadfamily_records.h"
#include "ombr_methoddata.h"

extern "C" {
int16_t WINAPI tavmagi_create_db(const char* datafile);
int WINAPI tavmagi_create_group(int16_t handle, const cadfamily_group* group);
int WINAPI tavmagi_begin_family(int16_t handle, const cadfamily_def* def);
int WINAPI tavmagi_save_family_member(int16_t handle, const cadfamily_member* member);
int WINAPI tavmagi_end_family(int16_t handle);
int WINAPI tavmagi_close_db(int16_t handle);
int WINAPI tavcads_create_db(const char* folder);
int WINAPI tavcads_begin_family(const cadfamily_def* def);
int WINAPI tavcads_save_family_member(const cadfamily_member* member);
int WINAPI tavcads_end_family(void);
int WINAPI tavcads_close_db(void);
int WINAPI magidrop_export(ombr_methoddatatype* data, int rfamode);
// module: the hood group record (hood_grouptype) of the design module.
int WINAPI magidrop_module_export(HWND owner, const void* module);
int WINAPI magirevit_export(ombr_methoddatatype* data, int rfamode);
}
