// The main program's settings record: folders, the ini file and its
// [SETTINGS] values, the user profile kept in the registry, the online mode,
// the zoom and the language state. One per process.
#pragma once

#include <windows.h>

#include <stdint.h>

enum {
    APP_PATH_SIZE = 300,          // folders, ini path, project folder
    APP_PROGRAM_FOLDER_SIZE = 400, // program and parent folder
    APP_CMDLINE_SIZE = 300,       // the command-line argument
    APP_NAME_SIZE = 80,           // language, unit system, product profile, logo
    APP_PERSON_SIZE = 100,        // person and company
    APP_TITLE_SIZE = 120,         // the program title (wide)
    APP_CLASS_SIZE = 40,          // the main window class name (wide)
    APP_CODEPAGE_NAME_SIZE = 40,  // font code-page names
    APP_LIST_SIZE = 1024,         // LanguageSet and UnitsSet
    APP_IE_VERSION_SIZE = 200,    // the Internet Explorer version text
    APP_INI_PATH_READ = 261,      // room a path value of the ini file is read with
    APP_REG_READ_SIZE = 300,      // room a registry value is read with
};

struct app_settingstype {
    wchar_t classname[APP_CLASS_SIZE];
    char title[APP_TITLE_SIZE];
    wchar_t wtitle[APP_TITLE_SIZE];
    char programfolder[APP_PROGRAM_FOLDER_SIZE];
    char parentfolder[APP_PROGRAM_FOLDER_SIZE];
    char cmdarg[APP_CMDLINE_SIZE];
    int16_t runupdate;
    char inifile[APP_PATH_SIZE];
    char datafolder[APP_PATH_SIZE];
    char sharedfolder[APP_PATH_SIZE];
    char offlinefolder[APP_PATH_SIZE];
    char newschannel[APP_PATH_SIZE];
    char language[APP_NAME_SIZE];
    char units[APP_NAME_SIZE];
    char productprofile[APP_NAME_SIZE];
    char person[APP_PERSON_SIZE];
    char company[APP_PERSON_SIZE];
    char printlogo[APP_NAME_SIZE];
    char languageset[APP_LIST_SIZE];
    char unitsset[APP_LIST_SIZE];
    uint8_t exportmode;
    uint8_t warninglevel;
    int16_t idaexport;
    uint8_t etobeam;
    uint8_t showzudversion;
    int16_t offlinemode;
    char projectfolder[APP_PATH_SIZE];
    char ieversion[APP_IE_VERSION_SIZE];
    char fontcodepage[APP_CODEPAGE_NAME_SIZE];
    char charsetname[APP_CODEPAGE_NAME_SIZE];
    int16_t zoom;
    int16_t pixelfontheight;
    HICON smallicon;
    HICON tinyicon;
    void* printlogodib;
};

// The settings of this process.
app_settingstype& app_settings();

// Copies text (null counts as empty) into a field of size bytes, cut at the
// field.
void app_copy_text(char* field, int32_t size, const char* text);

// The folder rule: a value whose second character is ":" is the path (0);
// otherwise its last name (after the last "\" or ":", cut at its first ".")
// goes under the parent folder when the value holds "..", else under the
// program folder (1). out holds APP_PATH_SIZE bytes.
int app_resolve_path(const char* value, char* out);

// Reads the [SETTINGS] keys of the file of that name in the program folder
// into the settings record; the shared folder goes to sharedOut
// (APP_PATH_SIZE bytes, empty unless Data2 names an acceptable one). Sets
// TavApi's administrator mode.
void app_read_ini(const char* iniFileName, char* sharedOut);
// When the offline folder is empty, "..\Offline" resolved.
void app_default_offline_folder();
// Whether a resolved shared folder may be offered for deletion: its last
// name is SHARED (any case), it holds no "..", and it was reached by a
// relative form (relative != 0) or lies beside the program folder.
bool app_shared_folder_acceptable(const char* path, int relative);

// The user profile in HKCU\SOFTWARE\Arvela\Tav\userProfile.
int app_read_user_profile();
int app_write_user_profile();
int app_validate_language();
// The registry's profile over the ini values; a missing or incomplete one is
// written from the ini values, in offline mode when the ini's OfflineMode
// begins with "1" (the installation's first document source).
void app_load_user_profile();
// HKCU\SOFTWARE\Arvela\Tav\directories: exe and class; prjPath.
int app_write_directories();
int app_read_project_folder();
int app_write_project_folder();
// Visible right-list columns of the engineer view (kind 0 beams, 1 VAV
// dampers): the stored number, 0 when it is not a number, -1 for another
// kind or a missing value.
int16_t app_regget_engview_columns(int kind);
int app_regset_engview_columns(int kind, int16_t number);
// The installed Internet Explorer version from HKLM.
void app_read_ie_version();
int app_ie_major();
int app_ie_version_at_least(int major);
// A string value of a group of the program's branch: 0, or -1 (out empty)
// when missing; writing gives 0 or -1.
int app_reg_get(const char* group, const char* value, char* out, int32_t size);
int app_reg_set(const char* group, const char* value, const char* text);
