// The library's process-wide environment: the title, folders and ini file the
// host hands over at start-up, the registry branch, the offline and
// administrator flags, and the state of the library's start-up.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

enum {
    QA_TITLE_SIZE = 80,   // application title, with its terminating zero
    QA_PATH_SIZE = 300,   // folders and the ini file name
    QA_BRANCH_SIZE = 100, // registry branch name
    QA_NETUSER_SIZE = 10, // download user name and password
    QA_BASEURL_SIZE = 300, // model and web base URLs
    QA_TESTURL_SIZE = 600, // model and thumbnail test URLs
};

// Units of the display (the unit system's numbers are stored in qa_appenv).
enum { QA_UNITS_SI, QA_UNITS_EURO, QA_UNITS_EUROSPE, QA_UNITS_NORDIC, QA_UNITS_US };

// One per process; set on the user-interface thread, read by other threads.
struct qa_appenv {
    char title[QA_TITLE_SIZE];
    char programfolder[QA_PATH_SIZE];
    char inifile[QA_PATH_SIZE];
    char datafolder[QA_PATH_SIZE];
    char offlinefolder[QA_PATH_SIZE];
    char branch[QA_BRANCH_SIZE];
    uint16_t offline;
    uint16_t adminmode;
    // Download settings: Basic authorisation (an empty user sends none), the
    // service's model and product base URLs, and test URLs that replace every
    // model or thumbnail URL while set.
    char netuser[QA_NETUSER_SIZE];
    char netpassword[QA_NETUSER_SIZE];
    char modelbaseurl[QA_BASEURL_SIZE];
    char webbaseurl[QA_BASEURL_SIZE];
    char modeltesturl[QA_TESTURL_SIZE];
    char thumbtesturl[QA_TESTURL_SIZE];
    ULONG_PTR gdiplustoken;
    int16_t unitsystem;
};

// The environment of this process.
TAVAPI_INTERNAL qa_appenv& qa_env();
// Copies text (null counts as empty) into a field of size bytes, cut to
// size - 1 characters.
TAVAPI_INTERNAL void qa_env_copy_text(char* field, int32_t size, const char* text);

// Copies the five texts into the environment (each cut to its field, null
// counts as empty), then runs the unit-system start-up.
TAVAPI_CAPI void qa_init_paths(const char* title, const char* programFolder, const char* dataFolder,
                               const char* offlineFolder, const char* iniFile);
// The ini file name into out (at least QA_PATH_SIZE bytes); empty before
// qa_init_paths.
TAVAPI_CAPI void qa_getinifilename(char* out);
// Runs the unit-system start-up again, after the host changed the units.
TAVAPI_CAPI void qa_ini_modified(void);
// Stores the administrator flag for the host and returns it.
TAVAPI_CAPI uint16_t qa_set_adminmode(uint16_t flag);
// The administrator flag (0 until set).
TAVAPI_CAPI uint16_t qa_get_adminmode(void);
// The offline flag: nonzero means no web access.
TAVAPI_CAPI void qa_set_offline(uint16_t flag);
TAVAPI_CAPI uint16_t qa_get_offline(void);
// The application title ("" before qa_init_paths); the text lives in the environment.
TAVAPI_CAPI const char* qa_get_apptitle(void);
// The program, data and offline folders (search order of the file search).
TAVAPI_CAPI const char* qa_get_programfolder(void);
TAVAPI_CAPI const char* qa_get_datafolder(void);
TAVAPI_CAPI const char* qa_get_offlinefolder(void);
// The registry branch, "Tav" until qareg_set_tav_branch_name.
TAVAPI_CAPI const char* qa_get_tav_branch_name(void);
