// Every language text the program and its design, plug-in and CAD modules
// read by number with a default is in the sample language database, in
// English and in Finnish, and none of them is a "#" placeholder. The table of
// texts is gathered from the sources at build time (collect_texts.py).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "databuild.h"
#include "sample_data_fixture.h"
#include "tav_test_support.h"

namespace {

using namespace sampledata;

struct ProgramText {
    long number;
    const char* fallback;  // the default the code gives
    const char* where;     // source file and line
};

const ProgramText kProgramTexts[] = {
#include "program_texts.inc"
};

constexpr short kEnglish = 1512;
constexpr short kFinnish = 1513;

// One line per text number the language lacks or has only as a placeholder:
// the number, the code's default and where it is asked for.
std::vector<std::string> missingTexts(const Database& db, short language, const std::vector<ProgramText>& texts)
{
    std::vector<std::string> missing;
    std::set<long> reported;
    for (const ProgramText& t : texts) {
        if (reported.count(t.number))
            continue;
        const std::string text = Record(db, "S", std::to_string(t.number)).text(language);
        if (!text.empty() && text[0] != '#')
            continue;
        reported.insert(t.number);
        missing.push_back(std::to_string(t.number) + " \"" + t.fallback + "\" (" + t.where + ")" +
                          (text.empty() ? "" : ": placeholder \"" + text + "\""));
    }
    return missing;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += "  " + line + "\n";
    return out;
}

TEST(SampleProgramTexts, EveryTextTheModulesReadIsInBothLanguages)
{
    const std::vector<ProgramText> texts(std::begin(kProgramTexts), std::end(kProgramTexts));
    Database db(L"TAVQLG.DDQ", L"TAVQLG.QLG");
    ASSERT_TRUE(db.ok());
    for (short language : {kEnglish, kFinnish}) {
        const std::vector<std::string> missing = missingTexts(db, language, texts);
        EXPECT_TRUE(missing.empty()) << missing.size() << " texts missing in language " << language << ":\n"
                                     << joined(missing);
    }
}

// The table reaches into every module that reads texts: the main program,
// the design module, the plug-ins, the CAD export and TavApi.
TEST(SampleProgramTexts, TheTableCoversEveryModule)
{
    struct Expected {
        long number;
        const char* fallback;
        const char* file;
    };
    const Expected expected[] = {
        {1902, "Profile and language settings", "mainprogram/shell/app_profile.cpp"},
        {20440, "#OFF", "design/dialogs/dsgdlg_beam.cpp"},
        {20627, "Near ceiling temperature", "design/engview/engview_dialog.cpp"},
        {7216, "Print out with minimum airflow rates", "mainprogram/beamlist/beamlist_print.cpp"},
        {20030, "Warning", "plugins/tavdgr/dgr_values.cpp"},
        {24126, "Warning: Device pressure might be slightly incorrect in MagiCAD when multiple connections exists.",
         "cadexport/productdb/magi_productdb.cpp"},
        {23040, "Dead", "appsupport/absorption/qa_absorption.cpp"},
    };
    EXPECT_GT(std::size(kProgramTexts), 1000u);
    for (const Expected& e : expected) {
        bool found = false;
        for (const ProgramText& t : kProgramTexts)
            found = found || (t.number == e.number && std::string(t.where).rfind(e.file, 0) == 0 &&
                              std::string(t.fallback).find(e.fallback) != std::string::npos);
        EXPECT_TRUE(found) << e.number << " " << e.fallback << " in " << e.file;
    }
}

// A language set without a text, or with a "#" placeholder, is refused with
// the numbers named; a text the language has passes.
TEST(SampleProgramTexts, MissingAndPlaceholderTextsAreNamed)
{
    tavtest::TempDir dir;
    const std::wstring table = dir.file(L"texts.txt");
    ASSERT_TRUE(tavtest::writeFileBytes(table, "[0 0]\n1512 = \"ENGLISH_BR\"\n"
                                               "[S 1001]\n1512 = \"&File\"\n1513 = \"&Tiedosto\"\n"
                                               "[S 20440]\n1512 = \"#OFF\"\n"));
    std::string message;
    ASSERT_TRUE(qb_build_datafile(dataPath(L"TAVQLG.DDQ"), {table}, dir.file(L"texts.qlg"), message)) << message;
    const std::vector<ProgramText> texts = {
        {1001, "&File", "a.cpp:1"}, {20440, "#OFF", "b.cpp:2"}, {20441, "Gone", "c.cpp:3"}, {20441, "Gone", "d.cpp:4"}};
    Database db(L"TAVQLG.DDQ", dir.file(L"texts.qlg").c_str());
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(missingTexts(db, kEnglish, texts),
              (std::vector<std::string>{"20440 \"#OFF\" (b.cpp:2): placeholder \"#OFF\"", "20441 \"Gone\" (c.cpp:3)"}));
    EXPECT_EQ(missingTexts(db, kFinnish, texts),
              (std::vector<std::string>{"20440 \"#OFF\" (b.cpp:2)", "20441 \"Gone\" (c.cpp:3)"}));
}

} // namespace
