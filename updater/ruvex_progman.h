// The program group, program item and shortcuts of a newly installed tool,
// through the program manager's DDE interface.
#pragma once

#include <windows.h>

#include "gwarray.h"
#include "ruvex_appsection.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUVEX_DDE_EXECUTE = 0,
    RUVEX_DDE_GROUPS = 1,
    RUVEX_GROUP_SIZE = 256
};

// One conversation with "PROGMAN": kind 0 executes the command, kind 1
// requests "groups" into the buffer (at most size - 1 bytes and a zero). 0,
// or a negative code for the step that failed.
int ruvex_dde_progman(HWND owner, const char* command, char* buffer, int size, int kind);
// 1 when the text may go into a DDE command: none of " ( ) [ ] , and no
// control character.
int ruvex_dde_text_safe(const char* text);
// The distinct group names of the program manager's list text (lines cut of
// blanks, at most 254 characters, case ignored), appended to names.
void ruvex_group_names(const char* text, gwszarray* names);
// Dialog 106: 0 with the chosen group (RUVEX_GROUP_SIZE), -1 when the list
// cannot be fetched, -2 on Cancel.
int ruvex_group_dialog(HWND owner, const char* defaultgroup, char* group);
// The program item and the desktop shortcut: -2 for an empty group, -3 (and
// a message) for a group or public name a DDE command cannot hold, else 0.
int ruvex_make_program_item(HWND owner, const char* program, const char* publicname, const char* group);
// Dialog 106 and the program item for the application's ProgramGroup; its
// failures are told and the run goes on.
void ruvex_program_group(HWND owner, const ruvex_appsection* app);

#ifdef __cplusplus
}
#endif
