// Settings from TAV.INI and the registry of the test prefix: each case
// writes an ini file into a scratch program folder and sets a registry
// state, runs the start-up's settings steps, and checks the record and what
// Wine's reg.exe reads back from the program's branch.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <map>
#include <string>

#include "app_settings.h"
#include "env/qa_appenv.h"
#include "shell_test_support.h"
#include "tav_test_support.h"

namespace {

using Values = std::map<std::string, std::string>;

// A program folder "prog" inside a parent folder, both scratch.
class ProgramFolder {
public:
    // CreateDirectoryA makes one level at a time, so the parent has to come first. The extra level
    // "inst" keeps a path that climbs out of the program folder with ".." inside the scratch
    // directory.
    ProgramFolder()
    {
        parent_ = shelltest::narrow(dir_.path()) + "\\inst";
        program_ = parent_ + "\\prog";
        CreateDirectoryA(parent_.c_str(), nullptr);
        CreateDirectoryA(program_.c_str(), nullptr);
    }
    const std::string& program() const { return program_; }
    const std::string& parent() const { return parent_; }
    // {P} and {D} in a text become the program and the parent folder.
    std::string expand(std::string text) const
    {
        // The search starts again at the front after every replacement, so a text may hold a key
        // several times. It ends because the folder paths do not contain the keys themselves. For
        // example "{D}\\SHARED" becomes the path of "inst" followed by \SHARED.
        for (auto [key, value] : {std::pair<std::string, std::string>{"{P}", program_}, {"{D}", parent_}})
            for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
                text.replace(at, key.size(), value);
        return text;
    }

private:
    tavtest::TempDir dir_;
    std::string parent_;
    std::string program_;
};

// The settings record pointed at the folder, as app_init leaves it before
// the ini file is read.
void pointSettingsAt(const ProgramFolder& folder)
{
    app_settingstype& s = app_settings();
    // The whole record is reset first, so no field set by an earlier case can pass for a value
    // read in this one.
    s = app_settingstype{};
    // The class name is needed later: the directories step stores it and also builds the program's
    // file name from it.
    wcscpy(s.classname, L"TAVDESIGN");
    app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, folder.program().c_str());
    app_copy_text(s.parentfolder, APP_PROGRAM_FOLDER_SIZE, folder.parent().c_str());
}

// Steps 11 and 12 of the start-up.
std::string runSettingsStartup()
{
    // The shared folder comes back through this buffer as well as through the settings record, and
    // the table cases compare both.
    char shared[APP_PATH_SIZE];
    // The order decides which source wins. The ini file fills the record first, then a complete
    // user profile in the registry overrides it, and an incomplete one is written anew from what
    // the ini gave.
    app_read_ini("TAV.INI", shared);
    app_load_user_profile();
    app_write_directories();
    return shared;
}

// These five values together make a profile complete. With only user and language present, as in
// IncompleteProfileRewrittenFromIni, the stored values are dropped and the ini's "Ini Person" and
// EURO are used and written back. The offline mode is not one of the five, so cases can add it
// without changing which source wins.
const Values kCompleteProfile = {{"user", "Reg User"},      {"company", "Reg Co"},
                                 {"language", "ENGLISH_BR"}, {"unitSystem", "SI"},
                                 {"productProfile", "7"}};

// One row of the table. For the text fields null and "" differ: null leaves the field unchecked,
// while "" demands that it is empty, as for a refused shared folder. The offline mode is compared
// in every row.
struct SettingsCase {
    const char* name;
    const char* ini;           // null: no TAV.INI at all
    Values registry;           // userProfile values before start-up
    int16_t offlineBefore;     // offline mode set earlier in the start-up
    // Expected fields ({P}, {D} expanded); null skips the check.
    const char* language;
    const char* units;
    const char* person;
    const char* data;
    const char* shared;
    const char* offline;
    int16_t offlineMode;
    // Expected registry values of userProfile after start-up.
    Values after;
};

// The letters differ so that a failure shows where a text came from: 'p' is used in the ini file
// and 'r' in the registry.
const std::string kLong150(150, 'p');
const std::string kLong250(250, 'r');

// With no language from the ini or a complete profile, the choice falls in steps. SUOMI is kept
// when the set is empty or lists it, then the English entry is tried, then the first one listed:
// "DEUTSCH,SVENSKA" gives DEUTSCH. A listed ini language is taken as it is written there, so
// "Svenska" matches SVENSKA but keeps its own case. The later rows fix how folder values are
// resolved and which source decides the offline mode.
const SettingsCase kCases[] = {
    {"NoIniEveryDefault", nullptr, {}, 0, "SUOMI", "NORDIC", "Uknown", "{P}\\", "", "{D}\\Offline", 0,
     {{"user", "Uknown"}, {"company", "Uknown"}, {"language", "SUOMI"}, {"unitSystem", "NORDIC"},
      {"productProfile", "0"}, {"offlineMode", "0"}}},
    {"SuomiKeptWithEmptyLanguageSet", "[SETTINGS]\r\nUnits=SI\r\n", {}, 0, "SUOMI", "SI", nullptr, nullptr, "",
     nullptr, 0, {{"language", "SUOMI"}, {"unitSystem", "SI"}}},
    {"EnglishBrWhenListedAndSuomiNot", "[SETTINGS]\r\nLanguageSet=SVENSKA, ENGLISH_BR\r\n", {}, 0, "ENGLISH_Br",
     nullptr, nullptr, nullptr, nullptr, nullptr, 0, {{"language", "ENGLISH_Br"}}},
    {"FirstListedWhenNeitherIs", "[SETTINGS]\r\nLanguageSet=DEUTSCH,SVENSKA\r\n", {}, 0, "DEUTSCH", nullptr, nullptr,
     nullptr, nullptr, nullptr, 0, {{"language", "DEUTSCH"}}},
    {"IniLanguageListedIsTaken", "[SETTINGS]\r\nLANGUAGE=Svenska\r\nLanguageSet=DEUTSCH,SVENSKA\r\n", {}, 0,
     "Svenska", nullptr, nullptr, nullptr, nullptr, nullptr, 0, {{"language", "Svenska"}}},
    {"RegistryLanguageKeptInItsOwnCase", "[SETTINGS]\r\nLanguageSet=ENGLISH_BR,SUOMI\r\n",
     {{"user", "U"}, {"company", "C"}, {"language", "english_br"}, {"unitSystem", "US"}, {"productProfile", "3"}}, 0,
     "english_br", "US", "U", nullptr, nullptr, nullptr, 0,
     {{"language", "english_br"}, {"unitSystem", "US"}, {"productProfile", "3"}}},
    {"RegistryOverIni", "[SETTINGS]\r\nPerson=Ini Person\r\nUnits=EURO\r\n", kCompleteProfile, 0, "ENGLISH_BR", "SI",
     "Reg User", nullptr, nullptr, nullptr, 0, {{"user", "Reg User"}, {"company", "Reg Co"}}},
    {"IncompleteProfileRewrittenFromIni", "[SETTINGS]\r\nPerson=Ini Person\r\nUnits=EURO\r\n",
     {{"user", "Reg User"}, {"language", "ENGLISH_BR"}}, 0, "SUOMI", "EURO", "Ini Person", nullptr, nullptr, nullptr,
     0, {{"user", "Ini Person"}, {"unitSystem", "EURO"}, {"offlineMode", "0"}}},
    {"Data2ClimbingToLowerCaseShared", "[SETTINGS]\r\nData2=..\\shared\r\n", {}, 0, nullptr, nullptr, nullptr,
     nullptr, "{D}\\SHARED", nullptr, 0, {}},
    {"Data2WithoutTheWord", "[SETTINGS]\r\nData2=..\\Common\r\n", {}, 0, nullptr, nullptr, nullptr, nullptr, "",
     nullptr, 0, {}},
    {"Data2AbsoluteBesideProgramFolder", "[SETTINGS]\r\nData2={D}\\Shared\r\n", {}, 0, nullptr, nullptr, nullptr,
     nullptr, "{D}\\SHARED", nullptr, 0, {}},
    {"Data2AbsoluteElsewhereRefused", "[SETTINGS]\r\nData2=C:\\windows\\shared\r\n", {}, 0, nullptr, nullptr,
     nullptr, nullptr, "", nullptr, 0, {}},
    {"Data2WithDotDotRefused", "[SETTINGS]\r\nData2={D}\\x\\..\\SHARED\r\n", {}, 0, nullptr, nullptr, nullptr,
     nullptr, "", nullptr, 0, {}},
    {"Data2SharedNotTheLastNameRefused", "[SETTINGS]\r\nData2=..\\SharedData\r\n", {}, 0, nullptr, nullptr, nullptr,
     nullptr, "", nullptr, 0, {}},
    {"Data1BareNameInsideProgramFolder", "[SETTINGS]\r\nData1=data\r\n", {}, 0, nullptr, nullptr, nullptr,
     "{P}\\data", nullptr, nullptr, 0, {}},
    {"OfflineWithDriveLetterUnchanged", "[SETTINGS]\r\nOffline=D:\\Docs\\Off\r\n", {}, 0, nullptr, nullptr, nullptr,
     nullptr, nullptr, "D:\\Docs\\Off", 0, {}},
    {"OfflineEmptyBesideProgramFolder", "[SETTINGS]\r\nOffline=\r\n", {}, 0, nullptr, nullptr, nullptr, nullptr,
     nullptr, "{D}\\Offline", 0, {}},
    {"OfflineBareNameInsideProgramFolder", "[SETTINGS]\r\nOffline=Pages.old\r\n", {}, 0, nullptr, nullptr, nullptr,
     nullptr, nullptr, "{P}\\Pages", 0, {}},
    {"OfflineModeZeroDoesNotClear", "[SETTINGS]\r\n",
     [] {
         // The mode was already raised to 1 earlier in the start-up. A stored "0" does not lower
         // it, so the record ends at 1 while the registry keeps "0".
         Values v = kCompleteProfile;
         v["offlineMode"] = "0";
         return v;
     }(),
     1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1, {{"offlineMode", "0"}}},
    {"OfflineModeOneSets", "[SETTINGS]\r\n",
     [] {
         // Starting from 0, a stored "1" is enough to raise the mode.
         Values v = kCompleteProfile;
         v["offlineMode"] = "1";
         return v;
     }(),
     0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1, {{"offlineMode", "1"}}},
    {"IniOfflineModeStartsANewProfileOffline", "[SETTINGS]\r\nOfflineMode=1\r\n", {}, 0, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, 1, {{"offlineMode", "1"}}},
    {"IniOfflineModeLeavesTheUsersOnlineChoice", "[SETTINGS]\r\nOfflineMode=1\r\n",
     [] {
         // The ini asks for offline mode but the complete profile holds "0", and the user's value
         // wins. The row before has no profile at all, and there the ini's 1 is taken and stored.
         Values v = kCompleteProfile;
         v["offlineMode"] = "0";
         return v;
     }(),
     0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, {{"offlineMode", "0"}}},
    {"IniOfflineModeZeroKeepsOnline", "[SETTINGS]\r\nOfflineMode=0\r\n", {}, 0, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, 0, {{"offlineMode", "0"}}},
};

class SettingsTable : public ::testing::TestWithParam<SettingsCase> {
protected:
    // The branch outlives a test process, so it is cleared before a case as well as after it: an
    // interrupted run may have left values that would count as a profile.
    void SetUp() override { shelltest::clearProgramBranch(); }
    void TearDown() override { shelltest::clearProgramBranch(); }
};

TEST_P(SettingsTable, IniAndRegistryGiveTheFieldsAndTheStoredProfile)
{
    const SettingsCase& c = GetParam();
    ProgramFolder folder;
    // A null ini writes no file, which is a different start from a file with an empty section.
    if (c.ini)
        shelltest::writeText(folder.program() + "\\TAV.INI", folder.expand(c.ini));
    if (!c.registry.empty())
        shelltest::setRegistryValues("userProfile", c.registry);
    pointSettingsAt(folder);
    // Set after pointSettingsAt, which resets the record and would wipe it out.
    app_settings().offlinemode = c.offlineBefore;

    const std::string shared = runSettingsStartup();
    const app_settingstype& s = app_settings();
    if (c.language) {
        EXPECT_STREQ(s.language, c.language);
    }
    if (c.units) {
        EXPECT_STREQ(s.units, c.units);
    }
    if (c.person) {
        EXPECT_STREQ(s.person, c.person);
    }
    if (c.data) {
        EXPECT_STREQ(s.datafolder, folder.expand(c.data).c_str());
    }
    // Data2 is accepted only when it leads to a folder named Shared directly in the parent folder.
    // "..\\shared" and "{D}\\Shared" both give {D}\SHARED, while "..\\SharedData", a folder under
    // C:\windows and an absolute path with ".." in it leave the field empty.
    if (c.shared) {
        // Data2 is resolved from its upper-case form.
        EXPECT_STRCASEEQ(shared.c_str(), folder.expand(c.shared).c_str());
        EXPECT_STRCASEEQ(s.sharedfolder, folder.expand(c.shared).c_str());
    }
    if (c.offline) {
        EXPECT_STREQ(s.offlinefolder, folder.expand(c.offline).c_str());
    }
    EXPECT_EQ(s.offlinemode, c.offlineMode);

    // Rows without expected registry values end here. For the others only the named values are
    // compared, so the start-up may store more than a row lists.
    if (c.after.empty())
        return;
    const Values stored = shelltest::regQuery("userProfile");
    for (const auto& [name, value] : c.after) {
        auto it = stored.find(name);
        // This has to be an assertion that ends the test, because the next line reads through the
        // iterator.
        ASSERT_NE(it, stored.end()) << name << " missing in the registry";
        EXPECT_EQ(it->second, value) << name;
    }
}

// The row's name becomes part of the test's name. It therefore has to be unique in the table and
// made of letters, digits or underscores, which is what the test framework accepts.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

// For cases that do not fit the table. Every test gets its own fixture object and so its own
// folder, which has no TAV.INI until the test writes one.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::clearProgramBranch();
        pointSettingsAt(folder_);
    }
    void TearDown() override { shelltest::clearProgramBranch(); }
    ProgramFolder folder_;
};

TEST_F(SettingsTest, DirectoriesNameTheProgramAndItsClass)
{
    runSettingsStartup();
    const Values dirs = shelltest::regQuery("directories");
    ASSERT_EQ(dirs.count("exe"), 1u);
    // The file name is built from the window class, not from the running module, which here is the
    // test program.
    EXPECT_EQ(dirs.at("exe"), folder_.program() + "\\TAVDESIGN.EXE");
    EXPECT_EQ(dirs.at("class"), "TAVDESIGN");
}

TEST_F(SettingsTest, LongIniAndRegistryValuesAreCutAtTheirFields)
{
    shelltest::writeText(folder_.program() + "\\TAV.INI",
                         "[SETTINGS]\r\nPerson=" + kLong150 + "\r\nLANGUAGE=" + kLong150 + "\r\n");
    runSettingsStartup();
    // A text that is too long is cut to the field's size less one, leaving room for the
    // terminating zero, and is not rejected.
    EXPECT_EQ(std::string(app_settings().person), kLong150.substr(0, APP_PERSON_SIZE - 1));
    EXPECT_EQ(std::string(app_settings().language), kLong150.substr(0, APP_NAME_SIZE - 1));

    // The second half sends long values through the registry. The profile is complete, so it
    // overrides the ini file that is still in the folder, and "Reg User" in the person field
    // confirms that.
    Values profile = kCompleteProfile;
    profile["company"] = kLong250;
    profile["unitSystem"] = kLong250;
    shelltest::setRegistryValues("userProfile", profile);
    // Without this reset the values of the first run would still be in the record.
    pointSettingsAt(folder_);
    runSettingsStartup();
    EXPECT_EQ(std::string(app_settings().company), kLong250.substr(0, APP_PERSON_SIZE - 1));
    EXPECT_EQ(std::string(app_settings().units), kLong250.substr(0, APP_NAME_SIZE - 1));
    EXPECT_STREQ(app_settings().person, "Reg User");
}

TEST_F(SettingsTest, FlagsLookAtTheFirstCharacterOnly)
{
    // The first character decides: "1 yes" and "10" switch their flags on, while "x1" leaves its
    // flag off although a 1 follows. WarningLevel=2 gives 1, so for that key a first character
    // other than '1' can also switch it on.
    shelltest::writeText(folder_.program() + "\\TAV.INI",
                         "[SETTINGS]\r\nExportMode=1 yes\r\nWarningLevel=2\r\nAdminMode=10\r\nIdaExport=0\r\n"
                         "ETOBeam=x1\r\nShowZUDVersion=1\r\nPrintLogo=LOGO.BMP\r\nnewsChannel=http://news\r\n");
    char shared[APP_PATH_SIZE];
    // Only the ini step runs, as these flags are checked without a user profile.
    app_read_ini("TAV.INI", shared);
    const app_settingstype& s = app_settings();
    EXPECT_EQ(s.exportmode, 1);
    EXPECT_EQ(s.warninglevel, 1);
    EXPECT_EQ(qa_get_adminmode(), 1);
    EXPECT_EQ(s.idaexport, 0);
    EXPECT_EQ(s.etobeam, 0);
    EXPECT_EQ(s.showzudversion, 1);
    EXPECT_STREQ(s.printlogo, "LOGO.BMP");
    EXPECT_STREQ(s.newschannel, "http://news");

    // The new file has no ExportMode or AdminMode, and both must return to 0. Reading the ini
    // therefore resets a missing flag and does not keep its earlier value. "0 but" is judged by
    // its first character again.
    shelltest::writeText(folder_.program() + "\\TAV.INI", "[SETTINGS]\r\nWarningLevel=0 but\r\n");
    app_read_ini("TAV.INI", shared);
    EXPECT_EQ(app_settings().warninglevel, 0);
    EXPECT_EQ(app_settings().exportmode, 0);
    EXPECT_EQ(qa_get_adminmode(), 0);
}

TEST_F(SettingsTest, ResolvePathFollowsTheFolderRule)
{
    struct {
        const char* value;
        int result;
        const char* path;
    } cases[] = {
        {"C:\\Data", 0, "C:\\Data"},
        {"..\\Offline", 1, "{D}\\Offline"},
        {"x\\..\\y\\Name.ext", 1, "{D}\\Name"},
        {"data", 1, "{P}\\data"},
        {".", 1, "{P}\\"},
        {"sub\\folder", 1, "{P}\\folder"},
        {"C:rel", 0, "C:rel"},
    };
    for (const auto& c : cases) {
        char out[APP_PATH_SIZE];
        EXPECT_EQ(app_resolve_path(c.value, out), c.result) << c.value;
        EXPECT_STREQ(out, folder_.expand(c.path).c_str()) << c.value;
    }
}

TEST_F(SettingsTest, EngineerViewColumns)
{
    // Kind 0 is stored as engineerRCol and kind 1 as engineerVAVRCol. A missing value and an
    // unknown kind both read as -1, while a text that is no number reads as 0.
    EXPECT_EQ(app_regget_engview_columns(0), -1) << "missing";
    shelltest::setRegistryValues("userProfile", {{"engineerRCol", "abc"}, {"engineerVAVRCol", "12"}});
    EXPECT_EQ(app_regget_engview_columns(0), 0) << "not a number";
    EXPECT_EQ(app_regget_engview_columns(1), 12);
    EXPECT_EQ(app_regget_engview_columns(2), -1) << "another kind";
    // Negative numbers are accepted and stored as text; only the kind is checked, as the next call
    // shows.
    EXPECT_EQ(app_regset_engview_columns(0, -3), 0);
    EXPECT_EQ(app_regset_engview_columns(5, 1), -1);
    EXPECT_EQ(shelltest::regQuery("userProfile").at("engineerRCol"), "-3");
}

TEST_F(SettingsTest, ProjectFolderIsKeptOnlyWhileItExists)
{
    // Nothing is stored yet: the result is -1, but the record still gets a usable folder, the
    // program's own.
    EXPECT_EQ(app_read_project_folder(), -1);
    EXPECT_STREQ(app_settings().projectfolder, folder_.program().c_str());

    shelltest::setRegistryValues("directories", {{"prjPath", folder_.parent()}});
    EXPECT_EQ(app_read_project_folder(), 0);
    EXPECT_STREQ(app_settings().projectfolder, folder_.parent().c_str());

    // The stored folder does not exist. The result is still 0, because a value was found, so a
    // caller cannot tell from it that the program folder was put in instead.
    shelltest::setRegistryValues("directories", {{"prjPath", folder_.parent() + "\\gone"}});
    EXPECT_EQ(app_read_project_folder(), 0);
    EXPECT_STREQ(app_settings().projectfolder, folder_.program().c_str());

    // Writing applies the same test: a folder that is gone is not stored, the program folder is.
    app_copy_text(app_settings().projectfolder, APP_PATH_SIZE, (folder_.parent() + "\\gone").c_str());
    EXPECT_EQ(app_write_project_folder(), 0);
    EXPECT_EQ(shelltest::regQuery("directories").at("prjPath"), folder_.program());
}

TEST_F(SettingsTest, InternetExplorerMajorVersion)
{
    // The major version is the whole number before the first dot, so "11.0.9600.16384" gives 11
    // and not 1. The comparison has three results: 1 for at least, 0 for older, and -1 when no
    // version can be read, as for "" and "x.1". A caller that tests it for non-zero would take the
    // unknown version for a new one.
    struct {
        const char* version;
        int major;
        int atLeast7;
    } cases[] = {{"11.0.9600.16384", 11, 1}, {"6.0.2900", 6, 0}, {"", 0, -1}, {"x.1", 0, -1}, {"7", 7, 1}};
    for (const auto& c : cases) {
        app_copy_text(app_settings().ieversion, APP_IE_VERSION_SIZE, c.version);
        EXPECT_EQ(app_ie_major(), c.major) << c.version;
        EXPECT_EQ(app_ie_version_at_least(7), c.atLeast7) << c.version;
    }
    HKEY key;
    // This value lies outside the program's own branch and belongs to the whole machine, so it is
    // read first and written back afterwards.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer", 0, nullptr, 0,
                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    char previous[200] = "";
    DWORD size = sizeof previous;
    bool had = RegQueryValueExA(key, "Version", nullptr, nullptr, reinterpret_cast<BYTE*>(previous), &size) ==
               ERROR_SUCCESS;
    // The size counts bytes with the terminating zero: six characters and one more make 7.
    RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("9.11.1"), 7);
    app_read_ie_version();
    EXPECT_STREQ(app_settings().ieversion, "9.11.1");
    if (had)
        RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(previous),
                       static_cast<DWORD>(strlen(previous) + 1));
    RegCloseKey(key);
}

} // namespace
