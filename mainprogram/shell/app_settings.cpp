/*
 * Holds the process's one settings record and fills it from the ini file and the registry. The
 * program and parent folders must be set before app_read_ini, which builds its paths from them and
 * leaves the ini values as defaults. app_load_user_profile comes after it, because it lays the
 * registry's profile over those values and reads the ini file again through the path stored there.
 * Strings go into the record's fixed fields cut to fit, and registry access runs through one pair
 * of helpers.
 */
#include "app_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gwpath.h"
#include "gwstr.h"
#include "env/qa_appenv.h"
#include "env/qareg.h"

namespace app_settings_detail {

// Maker and product form the registry branch of all the program's own values; changing either
// would leave stored profiles and folders unfound.
const char kMaker[] = "Arvela";
const char kProduct[] = "Tav";
const char kUserProfile[] = "userProfile";
const char kDirectories[] = "directories";
const char kSection[] = "SETTINGS";

std::string ini_path(const char* iniFileName)
{
    // A full path is needed: Windows looks for an ini file given by bare name in its own folder.
    return std::string(app_settings().programfolder) + "\\" + iniFileName;
}

void ini_read(const std::string& ini, const char* key, const char* def, char* out, int32_t size)
{
    GetPrivateProfileStringA(kSection, key, def, out, static_cast<DWORD>(size), ini.c_str());
}

// Looks at the first character only, so "1" and "10" both count as '1'. A missing key reads as
// "0".
bool first_is(const std::string& ini, const char* key, char c)
{
    char value[APP_NAME_SIZE];
    ini_read(ini, key, "0", value, sizeof value);
    return value[0] == c;
}

// Reads a value of a group; empty text and -1 when missing or unreadable.
int reg_get(const char* group, const char* value, char* out, int32_t size)
{
    qareg_location loc;
    qareg_init(kMaker, kProduct, group, value, &loc);
    return qareg_get_data(HKEY_CURRENT_USER, &loc, size, out) == 0 ? 0 : -1;
}

int reg_set(const char* group, const char* value, const char* text)
{
    qareg_location loc;
    qareg_init(kMaker, kProduct, group, value, &loc);
    return qareg_set_data(HKEY_CURRENT_USER, &loc, text) == 0 ? 0 : -1;
}

bool folder_exists(const char* path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string upper(const char* text)
{
    // The copy includes the terminator, because gwstr_upper works in place on a zero-terminated
    // text.
    std::vector<char> buf(text, text + strlen(text) + 1);
    gwstr_upper(buf.data());
    return buf.data();
}

// The entries of a comma-separated list, blanks around them cut; at most
// 100 entries of at most 128 characters.
std::vector<std::string> list_entries(const char* list)
{
    std::vector<std::string> out;
    const char* p = list;
    while (*p != '\0' && out.size() < 100) {
        const char* end = strchr(p, ',');
        std::string entry = end ? std::string(p, end) : std::string(p);
        size_t a = entry.find_first_not_of(' ');
        size_t b = entry.find_last_not_of(' ');
        // For " FI " the first non-blank is at 1 and the last at 2, so substr(1, 2) gives "FI". An
        // entry of blanks only becomes empty but keeps its place in the list.
        entry = a == std::string::npos ? std::string() : entry.substr(a, b - a + 1);
        if (entry.size() > 128)
            entry.resize(128);
        out.push_back(entry);
        if (!end)
            break;
        p = end + 1;
    }
    return out;
}

bool listed(const std::vector<std::string>& entries, const char* name)
{
    std::string u = upper(name);
    // Empty entries are passed over, so an empty name is never found in a list such as "A,,B".
    for (const std::string& e : entries)
        if (!e.empty() && upper(e.c_str()) == u)
            return true;
    return false;
}

} // namespace app_settings_detail

app_settingstype& app_settings()
{
    // A static object starts zeroed: before anything is read, texts are empty and switches are 0.
    static app_settingstype settings;
    return settings;
}

void app_copy_text(char* field, int32_t size, const char* text)
{
    if (size <= 0)
        return;
    if (!text)
        text = "";
    // One byte is held back for the terminator: a field of 4 bytes takes "ABC" from "ABCDE".
    size_t n = strnlen(text, static_cast<size_t>(size - 1));
    memcpy(field, text, n);
    field[n] = '\0';
}

int app_resolve_path(const char* value, char* out)
{
    // The first character is checked so that the second is read only when the text has one.
    if (value[0] != '\0' && value[1] == ':') {
        app_copy_text(out, APP_PATH_SIZE, value);
        return 0;
    }
    char name[GW_PATH_CHARS + 1];
    gwpath_name(name, value);
    const app_settingstype& s = app_settings();
    // With the parent folder "C:\Apps" the value "..\Offline" becomes "C:\Apps\Offline". Only the
    // last name of the value is used; folders between are dropped.
    std::string path = std::string(strstr(value, "..") ? s.parentfolder : s.programfolder) + "\\" + name;
    app_copy_text(out, APP_PATH_SIZE, path.c_str());
    return 1;
}

bool app_shared_folder_acceptable(const char* path, int relative)
{
    namespace d = app_settings_detail;
    if (path[0] == '\0' || strstr(path, ".."))
        return false;
    char name[GW_PATH_CHARS + 1];
    gwpath_name(name, path);
    // gwpath_name cuts at the first ".", so "SHARED.OLD" would pass as SHARED. Comparing its
    // length, 6, with that of the uncut last name, 10, rejects it.
    if (d::upper(name) != "SHARED" || strlen(name) != strlen(strrchr(path, '\\') ? strrchr(path, '\\') + 1 : path))
        return false;
    if (relative)
        return true;
    char dir[GW_PATH_CHARS + 1];
    gwpath_dir(dir, path);
    // A path given in full must lie directly in the parent folder. For relative forms
    // app_resolve_path has already put the folder under the parent or program folder.
    return _stricmp(dir, app_settings().parentfolder) == 0;
}

void app_default_offline_folder()
{
    app_settingstype& s = app_settings();
    if (s.offlinefolder[0] == '\0')
        app_resolve_path("..\\Offline", s.offlinefolder);
}

void app_read_ini(const char* iniFileName, char* sharedOut)
{
    namespace d = app_settings_detail;
    app_settingstype& s = app_settings();
    const std::string ini = d::ini_path(iniFileName);
    app_copy_text(s.inifile, APP_PATH_SIZE, ini.c_str());
    // Emptied first, so that the caller gets an empty text on each way that finds no acceptable
    // folder.
    sharedOut[0] = '\0';

    char value[APP_INI_PATH_READ];
    d::ini_read(ini, "Data1", ".", value, sizeof value);
    app_resolve_path(value, s.datafolder);

    d::ini_read(ini, "Data2", ".", value, sizeof value);
    // strstr heeds case, so the value is raised first; an accepted folder taken from it is stored
    // in capitals too.
    gwstr_upper(value);
    if (value[0] != '\0' && strstr(value, "SHARED")) {
        char shared[APP_PATH_SIZE];
        int relative = app_resolve_path(value, shared);
        if (app_shared_folder_acceptable(shared, relative))
            app_copy_text(sharedOut, APP_PATH_SIZE, shared);
    }
    app_copy_text(s.sharedfolder, APP_PATH_SIZE, sharedOut);

    d::ini_read(ini, "Offline", "", value, sizeof value);
    s.offlinefolder[0] = '\0';
    if (value[0] != '\0')
        app_resolve_path(value, s.offlinefolder);

    d::ini_read(ini, "newsChannel", "", value, sizeof value);
    app_copy_text(s.newschannel, APP_PATH_SIZE, value);
    d::ini_read(ini, "LANGUAGE", "SUOMI", s.language, APP_NAME_SIZE);
    d::ini_read(ini, "Units", "NORDIC", s.units, APP_NAME_SIZE);
    d::ini_read(ini, "UserProfile", "0", s.productprofile, APP_NAME_SIZE);
    d::ini_read(ini, "Person", "Uknown", s.person, APP_PERSON_SIZE);
    d::ini_read(ini, "Company", "Uknown", s.company, APP_PERSON_SIZE);
    char logo[APP_NAME_SIZE];
    d::ini_read(ini, "PrintLogo", "", logo, sizeof logo);
    // An absent logo leaves the field as it was instead of clearing it.
    if (logo[0] != '\0')
        app_copy_text(s.printlogo, APP_NAME_SIZE, logo);
    s.exportmode = d::first_is(ini, "ExportMode", '1') ? 1 : 0;
    // The opposite test of the other switches: anything not beginning with '0' turns the level on,
    // so "2" gives 1 here but 0 for ExportMode. A missing key gives 0 in both.
    s.warninglevel = d::first_is(ini, "WarningLevel", '0') ? 0 : 1;
    qa_set_adminmode(d::first_is(ini, "AdminMode", '1') ? 1 : 0);
    s.idaexport = d::first_is(ini, "IdaExport", '1') ? 1 : 0;
    s.etobeam = d::first_is(ini, "ETOBeam", '1') ? 1 : 0;
    s.showzudversion = d::first_is(ini, "ShowZUDVersion", '1') ? 1 : 0;
    d::ini_read(ini, "LanguageSet", "", s.languageset, APP_LIST_SIZE);
    d::ini_read(ini, "UnitsSet", "", s.unitsset, APP_LIST_SIZE);
    // Comes last, so that the default folder is used only when the ini file named none.
    app_default_offline_folder();
}

int app_read_user_profile()
{
    namespace d = app_settings_detail;
    app_settingstype& s = app_settings();
    char user[APP_REG_READ_SIZE], company[APP_REG_READ_SIZE], language[APP_REG_READ_SIZE];
    char units[APP_REG_READ_SIZE], profile[APP_REG_READ_SIZE], offline[APP_REG_READ_SIZE];
    // All five values are read before any is copied, so an incomplete profile leaves the ini
    // values in the record untouched. A missing offlineMode is no failure.
    if (d::reg_get(d::kUserProfile, "user", user, sizeof user) != 0 ||
        d::reg_get(d::kUserProfile, "company", company, sizeof company) != 0 ||
        d::reg_get(d::kUserProfile, "language", language, sizeof language) != 0 ||
        d::reg_get(d::kUserProfile, "unitSystem", units, sizeof units) != 0 ||
        d::reg_get(d::kUserProfile, "productProfile", profile, sizeof profile) != 0)
        return -1;
    app_copy_text(s.units, APP_NAME_SIZE, units);
    app_copy_text(s.language, APP_NAME_SIZE, language);
    app_copy_text(s.person, APP_PERSON_SIZE, user);
    app_copy_text(s.company, APP_PERSON_SIZE, company);
    app_copy_text(s.productprofile, APP_NAME_SIZE, profile);
    // A "0" leaves an offline mode chosen earlier in this start-up in place.
    if (d::reg_get(d::kUserProfile, "offlineMode", offline, sizeof offline) == 0 && strcmp(offline, "1") == 0)
        s.offlinemode = 1;
    return 0;
}

// Stops at the first value that cannot be written; the ones before it stay in the registry.
int app_write_user_profile()
{
    namespace d = app_settings_detail;
    const app_settingstype& s = app_settings();
    if (d::reg_set(d::kUserProfile, "user", s.person) != 0 ||
        d::reg_set(d::kUserProfile, "company", s.company) != 0 ||
        d::reg_set(d::kUserProfile, "language", s.language) != 0 ||
        d::reg_set(d::kUserProfile, "unitSystem", s.units) != 0 ||
        d::reg_set(d::kUserProfile, "productProfile", s.productprofile) != 0 ||
        d::reg_set(d::kUserProfile, "offlineMode", s.offlinemode ? "1" : "0") != 0)
        return -1;
    return 0;
}

// Makes sure the stored language is one of the ini file's LanguageSet and replaces it, in record
// and registry, if not. 0 means the language was listed or replaced; -1 means there was no stored
// language or no set to check against.
int app_validate_language()
{
    namespace d = app_settings_detail;
    app_settingstype& s = app_settings();
    char language[128];
    char set[APP_LIST_SIZE];
    if (d::reg_get(d::kUserProfile, "language", language, sizeof language) != 0)
        return -1;
    d::ini_read(s.inifile, "LanguageSet", "", set, sizeof set);
    if (set[0] == '\0')
        return -1;
    const std::vector<std::string> entries = d::list_entries(set);
    if (d::listed(entries, language))
        return 0;
    char taken[APP_NAME_SIZE];
    // Read from the ini file again, since s.language may by now hold the registry's value.
    d::ini_read(s.inifile, "LANGUAGE", "ENGLISH_Br", taken, sizeof taken);
    // With the set "SUOMI,SVENSKA" and no LANGUAGE key, ENGLISH_Br is not listed and SUOMI, the
    // first entry, is taken.
    if (!d::listed(entries, taken))
        app_copy_text(taken, sizeof taken, entries.empty() ? "" : entries.front().c_str());
    app_copy_text(s.language, APP_NAME_SIZE, taken);
    d::reg_set(d::kUserProfile, "language", s.language);
    return 0;
}

void app_load_user_profile()
{
    namespace d = app_settings_detail;
    if (app_read_user_profile() != 0) {
        // A new profile starts in the document source the installation
        // gives; after that the user's own choice in the registry rules.
        app_settingstype& s = app_settings();
        if (d::first_is(s.inifile, "OfflineMode", '1'))
            s.offlinemode = 1;
        app_write_user_profile();
    }
    // Runs after the profile was written, because it checks the language in the registry, not the
    // one in the record.
    app_validate_language();
}

int app_write_directories()
{
    namespace d = app_settings_detail;
    const app_settingstype& s = app_settings();
    std::string exe = std::string(s.programfolder) + "\\TAVDESIGN.EXE";
    char cls[APP_NAME_SIZE];
    WideCharToMultiByte(CP_ACP, 0, s.classname, -1, cls, sizeof cls, nullptr, nullptr);
    // WideCharToMultiByte leaves the text without a terminator when the room runs out, so the last
    // byte is set in any case.
    cls[sizeof cls - 1] = '\0';
    if (d::reg_set(d::kDirectories, "exe", exe.c_str()) != 0 || d::reg_set(d::kDirectories, "class", cls) != 0)
        return -1;
    return 0;
}

int app_read_project_folder()
{
    namespace d = app_settings_detail;
    app_settingstype& s = app_settings();
    // The program folder is set first and stays in force when the registry has no path or the
    // folder is gone. The latter still returns 0.
    app_copy_text(s.projectfolder, APP_PATH_SIZE, s.programfolder);
    char path[APP_PROGRAM_FOLDER_SIZE];
    if (d::reg_get(d::kDirectories, "prjPath", path, sizeof path) != 0)
        return -1;
    if (path[0] != '\0' && d::folder_exists(path))
        app_copy_text(s.projectfolder, APP_PATH_SIZE, path);
    return 0;
}

int app_write_project_folder()
{
    namespace d = app_settings_detail;
    app_settingstype& s = app_settings();
    // A project folder that no longer exists is replaced in the record as well, so record and
    // registry agree afterwards.
    if (s.projectfolder[0] == '\0' || !d::folder_exists(s.projectfolder))
        app_copy_text(s.projectfolder, APP_PATH_SIZE, s.programfolder);
    return d::reg_set(d::kDirectories, "prjPath", s.projectfolder);
}

int16_t app_regget_engview_columns(int kind)
{
    namespace d = app_settings_detail;
    if (kind != 0 && kind != 1)
        return -1;
    char value[APP_REG_READ_SIZE];
    if (d::reg_get(d::kUserProfile, kind == 0 ? "engineerRCol" : "engineerVAVRCol", value, sizeof value) != 0)
        return -1;
    // atoi gives 0 for a text that is no number, which keeps it apart from the -1 for no value.
    return static_cast<int16_t>(atoi(value));
}

int app_regset_engview_columns(int kind, int16_t number)
{
    namespace d = app_settings_detail;
    if (kind != 0 && kind != 1)
        return -1;
    char value[16];
    // The longest text, "-32768", takes 7 bytes with its terminator.
    snprintf(value, sizeof value, "%hd", number);
    return d::reg_set(d::kUserProfile, kind == 0 ? "engineerRCol" : "engineerVAVRCol", value);
}

void app_read_ie_version()
{
    app_settingstype& s = app_settings();
    qareg_location loc;
    qareg_init("Microsoft", "Internet Explorer", "", "Version", &loc);
    if (qareg_get_data(HKEY_LOCAL_MACHINE, &loc, APP_IE_VERSION_SIZE, s.ieversion) != 0)
        s.ieversion[0] = '\0';
}

int app_ie_major()
{
    char field[APP_IE_VERSION_SIZE];
    // The major number is the part before the first dot: "9.11.9600" gives 9. An unread version
    // gives 0.
    if (!gwstr_field(field, app_settings().ieversion, '.', 0, sizeof field))
        return 0;
    return atoi(field);
}

// Three answers: 1 yes, 0 no and -1 unknown. Callers must compare with 1, as -1 also counts as
// true.
int app_ie_version_at_least(int major)
{
    int known = app_ie_major();
    if (known <= 0)
        return -1;
    return known >= major ? 1 : 0;
}

// Maker and product are fixed inside, so callers reach only the program's own branch under
// HKEY_CURRENT_USER.
int app_reg_get(const char* group, const char* value, char* out, int32_t size)
{
    return app_settings_detail::reg_get(group, value, out, size);
}

int app_reg_set(const char* group, const char* value, const char* text)
{
    return app_settings_detail::reg_set(group, value, text);
}
