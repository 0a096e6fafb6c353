// The server version file: sections, the tools list and used sections.
#include "ruvex_versionfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ruvex_test_files.h"

namespace {

// The sections differ on purpose. "Tool A" must lose its blank to match [TOOLA], and "offline_fi"
// and "tav" differ from their sections in case. BROKEN lacks both differenceList and
// compositionListPrefix. HELPDOCS is not in the tools line and is reached through the Uses key of
// TAV. NEEDSMISSING is not in that line either, and one of the two names it uses has no section.
const char kTools[] =
    "[TOOLS]\r\n"
    "tools=TAV, Tool A ,offline_fi,BROKEN\r\n"
    "[TAV]\r\n"
    "PublicName=Arvela Tav\r\n"
    "executable=TavDesign.EXE\r\n"
    "iniFile=TAV.INI\r\n"
    "newsFileName=News.TXT\r\n"
    "currentVersion=2017.12.01\r\n"
    "differenceList=TavDiff\r\n"
    "compositionListPrefix=TavFull\r\n"
    "Path0=Program\r\n"
    "Path1=Data\r\n"
    "Uses=HELPDOCS\r\n"
    "[TOOLA]\r\n"
    "PublicName=Tool A\r\n"
    "currentVersion=2017.10.01\r\n"
    "differenceList=adiff\r\n"
    "compositionListPrefix=afull\r\n"
    "Path0=ToolA\r\n"
    "Uses=OFFLINE_FI, tav\r\n"
    "LanguageSet=Suomi,Svenska\r\n"
    "LanguageMark=FI,SV\r\n"
    "[OFFLINE_FI]\r\n"
    "PublicName=Documents FI\r\n"
    "currentVersion=2017.09.01\r\n"
    "differenceList=odiff\r\n"
    "compositionListPrefix=ofull\r\n"
    "Path0=Offline\r\n"
    "[HELPDOCS]\r\n"
    "PublicName=Help\r\n"
    "currentVersion=2017.09.01\r\n"
    "differenceList=hdiff\r\n"
    "compositionListPrefix=hfull\r\n"
    "Path0=Help\r\n"
    "[BROKEN]\r\n"
    "PublicName=No list\r\n"
    "currentVersion=2017.09.01\r\n"
    "[NEEDSMISSING]\r\n"
    "currentVersion=2017.09.01\r\n"
    "differenceList=n\r\n"
    "compositionListPrefix=n\r\n"
    "Uses=HELPDOCS,NOSUCH\r\n";

class VersionFileTest : public ::testing::Test {
protected:
    // The file is written anew for each test, so a test may overwrite or delete it without
    // disturbing the others.
    void SetUp() override { ASSERT_TRUE(ruvextest::writeText(file_, kTools)); }

    // Reads the tools list in the given mode and copies the entries into a vector, so that the
    // gwarray is released here and the tests can compare plain values. The return code is checked
    // with EXPECT, not ASSERT, so the release is reached even when the code is wrong.
    std::vector<ruvex_toolentry> tools(int mode, int expected = 0)
    {
        gwarray list;
        gwarray_init(&list, sizeof(ruvex_toolentry));
        EXPECT_EQ(ruvex_read_tools(file_.c_str(), mode, &list), expected);
        // The vector gets its full size first, because gwarray_get writes each entry into storage
        // that must already exist.
        std::vector<ruvex_toolentry> out(static_cast<size_t>(list.count));
        for (int32_t i = 0; i < list.count; ++i)
            gwarray_get(&list, i, &out[static_cast<size_t>(i)]);
        gwarray_release(&list);
        return out;
    }

    // Gives the section names in the order in which ruvex_read_app_with_uses appended them. The
    // order matters to the callers: the application comes first, then what it uses.
    std::vector<std::string> appsWithUses(const char* name, int expected)
    {
        gwarray apps;
        gwarray_init(&apps, sizeof(ruvex_appsection));
        EXPECT_EQ(ruvex_read_app_with_uses(name, file_.c_str(), &apps), expected) << name;
        std::vector<std::string> out;
        ruvex_appsection app;
        for (int32_t i = 0; i < apps.count; ++i) {
            gwarray_get(&apps, i, &app);
            out.push_back(app.section);
        }
        gwarray_release(&apps);
        return out;
    }

    // Must stay above file_: members are initialised in the order of their declaration, and the
    // initialiser of file_ calls inst_.path.
    ruvextest::Installation inst_;
    std::string file_ = inst_.path("tools.txt");
};

TEST_F(VersionFileTest, SectionKeysDefaultsAndLowerCasing)
{
    ruvex_appsection app;
    ASSERT_EQ(ruvex_read_appsection("TAV", file_.c_str(), &app), 0);
    EXPECT_STREQ(app.section, "TAV");
    EXPECT_STREQ(app.PublicName, "Arvela Tav");
    // File and list names are lower-cased on reading, so "TavDesign.EXE" becomes "tavdesign.exe".
    // PublicName and the Path values keep their case.
    EXPECT_STREQ(app.executable, "tavdesign.exe");
    EXPECT_STREQ(app.iniFile, "tav.ini");
    EXPECT_STREQ(app.newsFileName, "news.txt");
    EXPECT_STREQ(app.differenceList, "tavdiff");
    EXPECT_STREQ(app.compositionListPrefix, "tavfull");
    EXPECT_STREQ(app.currentVersion, "2017.12.01");
    // The file has no serverversion key; the field takes the value of currentVersion.
    EXPECT_STREQ(app.serverversion, "2017.12.01");
    EXPECT_STREQ(app.Path[0], "Program");
    EXPECT_STREQ(app.Path[1], "Data");
    EXPECT_STREQ(app.Path[2], "");
    // [TAV] has neither language key, and both fields then read as "*".
    EXPECT_STREQ(app.LanguageSet, "*");
    EXPECT_STREQ(app.LanguageMark, "*");
    EXPECT_EQ(app.newinstall, 0);
    // Reading a section opens no lock, but the handle is set to the invalid value, not left as it
    // was in the uninitialised struct.
    EXPECT_EQ(app.lock.handle, INVALID_HANDLE_VALUE);
    // One code, -1, covers a section without its list names, an unknown section and a missing
    // file.
    EXPECT_EQ(ruvex_read_appsection("BROKEN", file_.c_str(), &app), -1);
    EXPECT_EQ(ruvex_read_appsection("NOSUCH", file_.c_str(), &app), -1);
    EXPECT_EQ(ruvex_read_appsection("TAV", inst_.path("missing.txt").c_str(), &app), -1);
}

TEST_F(VersionFileTest, ValuesLongerThanTheirFieldsAreRefused)
{
    // These keys are enough for a successful read, so a refusal below comes from the one line
    // added to them.
    const std::string base = "[APP]\r\ncurrentVersion=1\r\ndifferenceList=d\r\ncompositionListPrefix=c\r\n";
    ruvex_appsection app;
    // The longest PublicName that is accepted: 127 characters. With 128 the whole section is
    // refused; the value is not cut to fit.
    ASSERT_TRUE(ruvextest::writeText(file_, base + "PublicName=" + std::string(127, 'p') + "\r\n"));
    EXPECT_EQ(ruvex_read_appsection("APP", file_.c_str(), &app), 0);
    for (const std::string& line : {"PublicName=" + std::string(128, 'p'), "Uses=" + std::string(1024, 'u'),
                                    "LanguageSet=" + std::string(5000, 'l')}) {
        ASSERT_TRUE(ruvextest::writeText(file_, base + line + "\r\n"));
        EXPECT_EQ(ruvex_read_appsection("APP", file_.c_str(), &app), -1) << line.substr(0, 12);
    }
    ASSERT_TRUE(ruvextest::writeText(file_, std::string("[APP]\r\ncurrent\x01\xff\0Version=1\r\n", 30)));
    EXPECT_EQ(ruvex_read_appsection("APP", file_.c_str(), &app), -1);
}

TEST_F(VersionFileTest, ToolsListForSelectionAndWhole)
{
    // A folder with a version.dat makes TOOLA count as installed, so its display text is the bare
    // public name. OFFLINE_FI has no folder and gets the "(Not installed)" ending.
    CreateDirectoryA(inst_.path("ToolA").c_str(), nullptr);
    ASSERT_TRUE(ruvextest::writeText(inst_.path("ToolA\\version.dat"), "[VERSION]\r\ncurrentVersion=2017.01.01\r\n"));
    const std::vector<ruvex_toolentry> selection = tools(RUVEX_TOOLS_SELECTION);
    ASSERT_EQ(selection.size(), 2u);  // TAV left out, BROKEN unreadable
    EXPECT_STREQ(selection[0].section, "TOOLA");
    EXPECT_STREQ(selection[0].publicname, "Tool A");
    EXPECT_STREQ(selection[0].display, "Tool A");
    EXPECT_STREQ(selection[1].section, "OFFLINE_FI");
    EXPECT_STREQ(selection[1].display, "Documents FI (Not installed)");
    // The whole list also takes in TAV, and after the listed tools HELPDOCS, which TAV uses.
    // OFFLINE_FI and TAV, used by TOOLA, are not repeated.
    const std::vector<ruvex_toolentry> all = tools(RUVEX_TOOLS_ALL);
    std::vector<std::string> sections;
    for (const ruvex_toolentry& t : all)
        sections.push_back(t.section);
    EXPECT_EQ(sections, (std::vector<std::string>{"TAV", "TOOLA", "OFFLINE_FI", "HELPDOCS"}));

    // An empty tools line and a missing file give the same result: -1 and no entries.
    ASSERT_TRUE(ruvextest::writeText(file_, "[TOOLS]\r\ntools=\r\n"));
    EXPECT_TRUE(tools(RUVEX_TOOLS_ALL, -1).empty());
    DeleteFileA(file_.c_str());
    EXPECT_TRUE(tools(RUVEX_TOOLS_ALL, -1).empty());
}

TEST_F(VersionFileTest, ApplicationWithTheSectionsItUses)
{
    EXPECT_EQ(appsWithUses(" t a v ", 0), (std::vector<std::string>{"TAV", "HELPDOCS"}));
    // Uses is followed one level only: TOOLA brings in TAV, but not the HELPDOCS that TAV itself
    // uses.
    EXPECT_EQ(appsWithUses("toola", 0), (std::vector<std::string>{"TOOLA", "OFFLINE_FI", "TAV"}));
    // An unknown name is not an error here: the code is 0 and the array is empty, so the count has
    // to be looked at too.
    EXPECT_TRUE(appsWithUses("NOT LISTED", 0).empty());
    // A used section already in the list is not read twice.
    gwarray apps;
    gwarray_init(&apps, sizeof(ruvex_appsection));
    ruvex_appsection tav, toola;
    ASSERT_EQ(ruvex_read_appsection("TAV", file_.c_str(), &tav), 0);
    ASSERT_EQ(ruvex_read_appsection("TOOLA", file_.c_str(), &toola), 0);
    // Blanks are put into the stored name to show that the duplicate check ignores them, and case
    // too: " t a v" must match the "tav" in the Uses key of TOOLA.
    std::strcpy(tav.section, " t a v");
    gwarray_append(&apps, &tav);
    EXPECT_EQ(ruvex_add_uses(file_.c_str(), &toola, &apps), 0);
    // TAV from before plus OFFLINE_FI. The application passed in is not appended itself.
    ASSERT_EQ(apps.count, 2);
    gwarray_get(&apps, 1, &toola);
    EXPECT_STREQ(toola.section, "OFFLINE_FI");
    // Emptied so that the count below covers only what the next call appends.
    gwarray_reset(&apps);
    ruvex_appsection needs;
    ASSERT_EQ(ruvex_read_appsection("NEEDSMISSING", file_.c_str(), &needs), 0);
    // A failure does not undo the sections already appended, so after -1 the array may hold part
    // of the list.
    EXPECT_EQ(ruvex_add_uses(file_.c_str(), &needs, &apps), -1);
    EXPECT_EQ(apps.count, 1);  // HELPDOCS was read before NOSUCH failed
    gwarray_release(&apps);
}

TEST(RuvexVersionFile, OfflineSetsAndNameLists)
{
    // The test is for the prefix OFFLINE in either case: the bare word counts, and one letter less
    // does not.
    EXPECT_EQ(ruvex_is_offline("offline_fi"), 1);
    EXPECT_EQ(ruvex_is_offline("OFFLINE"), 1);
    EXPECT_EQ(ruvex_is_offline("OFFLIN"), 0);
    EXPECT_EQ(ruvex_is_offline("TAV"), 0);
    gwszarray names;
    gwptrarray_init(&names);
    // Blanks go, empty and over-long names are skipped.
    const std::string list = " a b ,,c," + std::string(130, 'x') + ",d";
    // The five parts are " a b ", an empty one, "c", 130 letters and "d"; AB, C and D remain.
    EXPECT_EQ(ruvex_split_names(list.c_str(), &names), 3);
    char name[RUVEX_NAME_SIZE];
    gwszarray_get(&names, 0, name, sizeof name);
    EXPECT_STREQ(name, "AB");
    // Skipped names leave no gaps, so D is at index 2 although it was the fifth part.
    gwszarray_get(&names, 2, name, sizeof name);
    EXPECT_STREQ(name, "D");
    gwszarray_release(&names);
}

} // namespace
