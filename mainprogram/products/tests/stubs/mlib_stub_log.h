// What the stand-in method libraries of the host's tests share: they append
// the block fields they received as one line to the file named by
// TAV_STUB_LOG and answer the number in TAV_STUB_RESULT (0 without).
#pragma once

#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "ombr_methoddata.h"

inline void mlib_stub_log(const char* entry, const ombr_methoddatatype* block)
{
    char log[MAX_PATH] = "";
    if (GetEnvironmentVariableA("TAV_STUB_LOG", log, MAX_PATH) == 0)
        return;
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const char*>(&mlib_stub_log), &self);
    char path[MAX_PATH] = "";
    GetModuleFileNameA(self, path, MAX_PATH);
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    if (FILE* f = fopen(log, "ab")) {
        fprintf(f, "%s|%s|method=%d|profile=%s|kind=%c|eto=%d|pictures=%d|group=%d|edit=%d\n", name, entry,
                block->method, block->userprofile, block->kind ? block->kind : '0', block->etobeam,
                block->npictures, block->designstate, block->interactive);
        fclose(f);
    }
}

// With TAV_STUB_SEND set, the library sends WM_APP + 7 to the block's
// parent during its call, as a library's modal dialog would hand control
// back to the host while the call is still on the stack.
inline void mlib_stub_call_parent(const ombr_methoddatatype* block)
{
    char flag[8] = "";
    if (block->parent && GetEnvironmentVariableA("TAV_STUB_SEND", flag, sizeof flag) > 0)
        SendMessageA(block->parent, WM_APP + 7, 0, 0);
}

// With TAV_STUB_EDIT set, its number becomes the block's edit flag, as a
// design method sets it while it runs.
inline void mlib_stub_edit_flag(ombr_methoddatatype* block)
{
    char text[8] = "";
    if (GetEnvironmentVariableA("TAV_STUB_EDIT", text, sizeof text) > 0)
        block->editpossible = static_cast<int16_t>(atoi(text));
}

inline int16_t mlib_stub_result()
{
    char text[32] = "";
    if (GetEnvironmentVariableA("TAV_STUB_RESULT", text, sizeof text) == 0)
        return 0;
    return static_cast<int16_t>(atoi(text));
}
