// The family exports of the CAD export module TavMagi, bound by their
// decorated names from "TavMagi.DLL" in the program folder.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "cadfamily_records.h"

// The eleven entries the family export drives: the MagiCAD data file and the
// CADS files.
struct cadexp_family_exports {
    int16_t(WINAPI* magi_create_db)(const char* datafile);
    int(WINAPI* magi_begin_family)(int16_t handle, const cadfamily_def* def);
    int(WINAPI* magi_save_family_member)(int16_t handle, const cadfamily_member* member);
    int(WINAPI* magi_end_family)(int16_t handle);
    int(WINAPI* magi_create_group)(int16_t handle, const cadfamily_group* group);
    int(WINAPI* magi_close_db)(int16_t handle);
    int(WINAPI* cads_create_db)(const char* folder);
    int(WINAPI* cads_begin_family)(const cadfamily_def* def);
    int(WINAPI* cads_save_family_member)(const cadfamily_member* member);
    int(WINAPI* cads_end_family)(void);
    int(WINAPI* cads_close_db)(void);
};

// 0 when TavMagi is bound (kept for the whole run once bound). -1 with
// "Export module not found" when it cannot be loaded, or with "Not
// compatible Export module" when an entry is missing; the module is then
// forgotten, so the next command loads it again.
int cadexp_bind_family_module(HWND window);
// The bound entries; null before a successful bind.
const cadexp_family_exports* cadexp_family_module_exports();
// Frees the module (at program end, and for the tests' own modules).
void cadexp_family_module_release();
