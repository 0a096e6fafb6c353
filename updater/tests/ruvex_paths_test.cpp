// Server addresses and installation paths, and the names from the server
// that would lead out of the installation.
#include "ruvex_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ruvex_state.h"
#include "ruvex_test_files.h"
#include "ruvex_versionfile.h"

namespace {

// Checks how ruvex_url and ruvex_localpath build lower-case addresses and paths from a folder
// index, a section's folders and a file name, and that names leading out of the installation are
// refused. A refusal is -1 with an empty result, both when a path is built and when
// ruvex_read_appsection reads such a key. The helper here lowers ASCII letters only, so that the
// mixed-case installation root can be compared with those results.
std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

ruvex_appsection appWithPaths()
{
    // The braces empty all other folders; the local path case with index 2 relies on that.
    ruvex_appsection app{};
    std::strcpy(app.Path[0], "Program");
    std::strcpy(app.Path[1], "Data\\Tech");
    return app;
}

TEST(RuvexPaths, AddressesAreLowerCasedWhole)
{
    ruvextest::Installation inst("HTTP://Updates.Example/Base");
    const ruvex_appsection app = appWithPaths();
    char url[RUVEX_URL_SIZE];
    ASSERT_EQ(ruvex_url(0, &app, "TavDesign.CAB", url), 0);
    EXPECT_STREQ(url, "http://updates.example/base/program/tavdesign.cab");
    // Index 100 without a file gives the folder of Path[0] itself, with no slash at the end.
    ASSERT_EQ(ruvex_url(100, &app, nullptr, url), 0);
    EXPECT_STREQ(url, "http://updates.example/base/program");
    ASSERT_EQ(ruvex_url(1, &app, "x.cab", url), 0);
    EXPECT_STREQ(url, "http://updates.example/base/data\\tech/x.cab");
    ASSERT_EQ(ruvex_url(RUVEX_INDEX_INTERNET, &app, "Tools.txt", url), 0);
    EXPECT_STREQ(url, "http://updates.example/base/internet/version/tools.txt");
    for (int index : {5, 99, 102, -1}) {
        // The old text shows that a refused index clears the buffer instead of leaving it as it
        // was.
        std::strcpy(url, "x");
        EXPECT_EQ(ruvex_url(index, &app, "a", url), -1) << index;
        EXPECT_STREQ(url, "");
    }
}

TEST(RuvexPaths, LocalPathsLieInTheInstallation)
{
    ruvextest::Installation inst;
    const ruvex_appsection app = appWithPaths();
    const std::string root = lower(inst.root());
    const struct {
        int index;
        const char* file;
        std::string expected;
    } cases[] = {
        {0, "Version.dat", root + "\\program\\version.dat"},
        {100, nullptr, root + "\\program"},
        {1, "a.dat", root + "\\data\\tech\\a.dat"},
        {2, "b.dat", root + "\\b.dat"},  // an empty folder is the installation folder
        {RUVEX_INDEX_INTERNET, "Ruvex.INI", root + "\\internet\\ruvex.ini"},
        {RUVEX_INDEX_DOWNLOAD, "f.cab", root + "\\internet\\update\\f.cab"},
        {5, "a", ""},
        {103, "a", ""},
    };
    for (const auto& c : cases) {
        char path[RUVEX_PATH_SIZE];
        // An empty expected text stands for a refusal, so one table covers both results.
        EXPECT_EQ(ruvex_localpath(c.index, &app, c.file, path), c.expected.empty() ? -1 : 0) << c.index;
        EXPECT_EQ(std::string(path), c.expected) << c.index;
    }
}

TEST(RuvexPaths, ServerNamesLeavingTheInstallationAreRefused)
{
    ruvextest::Installation inst;
    // Covers parents, drives, shares, rooted names and a character Windows forbids.
    // "Program\\..\\.." goes down one folder and up two, so it ends above the root.
    for (const char* folder : {"..", "..\\Other", "Program\\..\\..", "C:\\x", "c:x", "\\\\host\\share", "\\Root",
                               "/root", "a|b"}) {
        ruvex_appsection app = appWithPaths();
        // Set directly, not read from a section, so ruvex_localpath has to refuse the folder by
        // itself.
        std::strcpy(app.Path[0], folder);
        char path[RUVEX_PATH_SIZE] = "x";
        EXPECT_EQ(ruvex_localpath(0, &app, "f.dat", path), -1) << folder;
        EXPECT_STREQ(path, "");
        EXPECT_EQ(ruvex_safe_folder(folder), 0) << folder;
    }
    const ruvex_appsection app = appWithPaths();
    // File names have a stricter rule than folders: no separator at all and not empty, while
    // "Program\\Data" and "" are good folders.
    for (const char* file : {"a\\b", "a/b", "..", "..\\x", "C:\\x", "c:x", "\\\\host\\share\\x", "", "x?.dat"}) {
        char path[RUVEX_PATH_SIZE] = "x";
        EXPECT_EQ(ruvex_localpath(0, &app, file, path), -1) << file;
        EXPECT_EQ(ruvex_safe_file(file), 0) << file;
    }
    EXPECT_EQ(ruvex_safe_file("tavdesign.exe"), 1);
    EXPECT_EQ(ruvex_safe_folder("Program\\Data"), 1);
    EXPECT_EQ(ruvex_safe_folder(""), 1);
}

// The same rule holds for the section keys that name files in the
// application's folder, and for its folders.
TEST(RuvexPaths, SectionWithEscapingKeysIsNotRead)
{
    ruvextest::Installation inst;
    const std::string tools = inst.path("tools.txt");
    const std::string base = "[APP]\r\ncurrentVersion=2017.11.03\r\ndifferenceList=d\r\ncompositionListPrefix=c\r\n";
    ruvex_appsection app;
    ASSERT_TRUE(ruvextest::writeText(tools, base + "Path0=Program\r\nexecutable=App.exe\r\n"));
    // The base text must be readable with ordinary names, so each refusal below comes from the one
    // line added to it.
    ASSERT_EQ(ruvex_read_appsection("APP", tools.c_str(), &app), 0);
    // "bin\\app.exe" would stay inside the installation but is refused too, since these keys take
    // a plain file name.
    for (const char* line : {"executable=..\\evil.exe", "iniFile=C:\\x.ini", "comServerName=\\\\host\\share\\x.dll",
                             "executable=bin\\app.exe", "Path0=..", "Path3=C:\\Windows", "Path1=\\\\host\\share"}) {
        ASSERT_TRUE(ruvextest::writeText(tools, base + line + "\r\n"));
        EXPECT_EQ(ruvex_read_appsection("APP", tools.c_str(), &app), -1) << line;
        // app still holds the version of the good read before the loop, and the text has one as
        // well; a refusal must leave neither.
        EXPECT_STREQ(app.currentVersion, "") << line;
    }
}

} // namespace
