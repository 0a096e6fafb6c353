// The update run's dialogs: the languages and scope (103), the update
// information (104) and the tool selection (105).
#pragma once

#include <windows.h>

#include <cstdint>

#include "gwarray.h"
#include "ruvex_appsection.h"
#include "ruvex_select.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUVEX_SCOPE_PROGRAM = 1,
    RUVEX_SCOPE_OFFLINE = 2,
    RUVEX_MAX_OFFERED = 100
};

// One offered language of dialog 103.
typedef struct ruvex_offered {
    char name[61];
    char mark[5];
    int16_t previous;  // 1 when it is in the installed LanguageSet
} ruvex_offered;

// The languages the application offers (LanguageSet and LanguageMark paired
// by position, at most 100) marked against the installed list, sorted
// previously selected first, then by name ignoring case. The count.
int ruvex_offered_languages(const ruvex_appsection* app, const char* installed, ruvex_offered* out);
// The directory entries (dot entries counted) of the Path0 folder of the
// last offline document set of the list (ruvex_appsection); 0 when none.
int ruvex_count_offline_files(const gwarray* apps);
// Dialog 103 for the application (its settings file gives the installed
// languages): 1 Cancel, 2 the languages changed, 0 not, -1 when the
// settings file cannot be read (no dialog). The selection and scope flags
// are filled on Continue.
int ruvex_langdialog(HWND owner, const ruvex_appsection* app, int offlinefiles, ruvex_langsel* selection,
                     int* scope);
// "%u Mb" for 1,000,000 bytes and more, else "%u kb" (out of 32 bytes).
void ruvex_size_text(uint64_t bytes, char* out);
// Dialog 104: 1 Continue, 2 Cancel.
int ruvex_update_dialogs(HWND owner, const char* publicname, const char* news, uint64_t bytes);
// Dialog 105 on the tools file: 0 with the chosen section and public name
// (RUVEX_NAME_SIZE each), 1 Cancel, -1 when the file cannot be read.
int ruvex_tool_dialog(HWND owner, const char* versionfile, char* section, char* publicname);

#ifdef __cplusplus
}
#endif
