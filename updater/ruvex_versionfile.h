// The server version file "tools.txt": the application sections, the tools
// list and the sections an application uses.
#pragma once

#include "gwarray.h"
#include "ruvex_appsection.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUVEX_MAX_NAMES = 100,
    // Tools list modes.
    RUVEX_TOOLS_SELECTION = 0, // every application but "TAV"
    RUVEX_TOOLS_ALL = 2        // "TAV" too, and the sections the applications use
};

// Clears the record and reads the section (name as given) of the file. -1
// when the file cannot be opened for reading, currentVersion,
// differenceList or compositionListPrefix is missing, a value is longer than
// its field, or a folder or file key (Path0 to Path4, executable, iniFile,
// comServerName) would lead out of the installation. The record holds no
// lock.
int ruvex_read_appsection(const char* section, const char* versionfile, ruvex_appsection* out);
// Appends a ruvex_toolentry for each readable section of [TOOLS] tools
// (blanks removed, upper case); mode RUVEX_TOOLS_SELECTION or
// RUVEX_TOOLS_ALL. -1 when the file cannot be read or the key is empty or
// too long.
int ruvex_read_tools(const char* versionfile, int mode, gwarray* tools);
// Appends to a list of ruvex_appsection the sections named in the record's
// Uses that the list does not hold yet; -1 as soon as one cannot be read.
int ruvex_add_uses(const char* versionfile, const ruvex_appsection* app, gwarray* apps);
// Appends the section named (blanks and case ignored) in the full tools list
// and every section of its Uses. 0, also with nothing appended when the name
// is not listed; -1 when a section cannot be read.
int ruvex_read_app_with_uses(const char* name, const char* versionfile, gwarray* apps);
// 1 for an offline document set (a section name beginning with "OFFLINE",
// any case), else 0.
int ruvex_is_offline(const char* section);
// Splits a comma-separated list of names (blanks removed, upper case, at most
// RUVEX_MAX_NAMES, each shorter than RUVEX_NAME_SIZE; longer names are
// skipped) into a string array. The number of names.
int ruvex_split_names(const char* list, gwszarray* names);

#ifdef __cplusplus
}
#endif
