// One application of the server version file "tools.txt", and the entries of
// the tool selection.
#pragma once

#include <cstdint>

#include "gwlockfile.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUVEX_NAME_SIZE = 128, // section names, file names, folders, versions
    RUVEX_LIST_SIZE = 1024 // Uses, LanguageSet, LanguageMark
};

typedef struct ruvex_appsection {
    int16_t newinstall;                        // 1: a new installation (set by the tools check)
    char section[RUVEX_NAME_SIZE];
    char PublicName[RUVEX_NAME_SIZE];
    char iniFile[RUVEX_NAME_SIZE];             // lower-cased
    char executable[RUVEX_NAME_SIZE];          // lower-cased
    char comServerName[RUVEX_NAME_SIZE];       // lower-cased
    char newsFileName[RUVEX_NAME_SIZE];        // lower-cased
    char currentVersion[RUVEX_NAME_SIZE];
    char serverversion[RUVEX_NAME_SIZE];       // a copy of currentVersion
    char differenceList[RUVEX_NAME_SIZE];      // lower-cased
    char compositionListPrefix[RUVEX_NAME_SIZE]; // lower-cased
    char ProgramGroup[RUVEX_NAME_SIZE];
    char Path[5][RUVEX_NAME_SIZE];             // Path0 to Path4
    char Uses[RUVEX_LIST_SIZE];
    char LanguageSet[RUVEX_LIST_SIZE];
    char LanguageMark[RUVEX_LIST_SIZE];
    gwlockfile lock;                           // the application's lock while it is updated
} ruvex_appsection;

// A row of the tool selection.
typedef struct ruvex_toolentry {
    char publicname[RUVEX_NAME_SIZE];
    char display[RUVEX_NAME_SIZE];  // the public name, " (Not installed)" added without a version.dat
    char section[RUVEX_NAME_SIZE];  // upper case
} ruvex_toolentry;

#ifdef __cplusplus
}
#endif
