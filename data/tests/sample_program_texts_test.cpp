// Every language text the program and its design, plug-in and CAD modules
// read by number with a default is in the sample language database, in
// English and in Finnish, and none of them is a "#" placeholder. The table of
// texts is gathered from the sources at build time (collect_texts.py).
#include <gtest/gtest.h>

#include <cctype>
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

// Whether a text holds a word: a run of four or more letters, lower case
// after the first.
bool hasWord(const std::string& text)
{
    size_t run = 0;
    bool lower = true;
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        if (std::isalpha(c)) {
            lower = lower && (run == 0 || std::islower(c));
            ++run;
            continue;
        }
        if (run >= 4 && lower)
            return true;
        run = 0;
        lower = true;
    }
    return false;
}

// One line per text number whose Finnish text is its English one although
// it holds words, but for the numbers that read the same in both languages.
std::vector<std::string> untranslatedTexts(const Database& db, const std::vector<ProgramText>& texts,
                                           const std::set<long>& same)
{
    std::vector<std::string> untranslated;
    std::set<long> reported;
    for (const ProgramText& t : texts) {
        if (reported.count(t.number) || same.count(t.number))
            continue;
        const Record record(db, "S", std::to_string(t.number));
        const std::string english = record.text(kEnglish);
        if (english.empty() || record.text(kFinnish) != english || !hasWord(english))
            continue;
        reported.insert(t.number);
        untranslated.push_back(std::to_string(t.number) + " \"" + english + "\" (" + t.where + ")");
    }
    return untranslated;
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

// A Finnish user meets no English text the modules read: every text with
// words has its Finnish form, but names and symbols that read the same.
TEST(SampleProgramTexts, EveryTextWithWordsIsFinnishInFinnish)
{
    const std::set<long> same = {
        1004,  // "&Internet"
        // symbols: "Pair", "dPwater", "vlim:", "Vmin" ...
        9064, 9076, 9078, 9080, 9082, 9084, 9100, 9512, 9518, 20010, 20012, 20106, 20374, 20488, 24220, 24222,
        24256, 24258,
        20506, // "Isovel", the term
        23876, // "&Velda...", the database manager's name
    };
    const std::vector<ProgramText> texts(std::begin(kProgramTexts), std::end(kProgramTexts));
    Database db(L"TAVQLG.DDQ", L"TAVQLG.QLG");
    ASSERT_TRUE(db.ok());
    const std::vector<std::string> untranslated = untranslatedTexts(db, texts, same);
    EXPECT_TRUE(untranslated.empty()) << untranslated.size() << " texts read English in Finnish:\n"
                                      << joined(untranslated);
}

// Characters of a UTF-8 text.
size_t characters(const std::string& text)
{
    size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Texts the modules take into fields of a fixed length: a longer text is
// cut there ("Käyttäjän määrittäm" for a class name of 19 characters), in
// either language.
TEST(SampleProgramTexts, TextsReadIntoFixedFieldsFitTheirFields)
{
    struct Field {
        long first, last, step;  // text numbers
        size_t limit;            // characters the field holds
        const char* what;
    };
    const Field fields[] = {
        {23040, 23050, 2, 19, "room absorption class names"},
        {2001, 2004, 1, 31, "message box button texts"},
        {4118, 4118, 1, 79, "countdown of the timed message windows"},
        {1071, 1071, 1, 127, "print item of the popup menus"},
        {1106, 1106, 1, 100, "colour setup"},
        {20820, 20820, 1, 100, "optimization message"},
        {9040, 9102, 2, 40, "engineering view column titles"},
        {9041, 9103, 2, 200, "engineering view column descriptions"},
        {9512, 9522, 2, 40, "engineering view column titles"},
        {9513, 9523, 2, 200, "engineering view column descriptions"},
    };
    Database db(L"TAVQLG.DDQ", L"TAVQLG.QLG");
    ASSERT_TRUE(db.ok());
    int checked = 0;
    for (const Field& f : fields) {
        for (long number = f.first; number <= f.last; number += f.step) {
            for (short language : {kEnglish, kFinnish}) {
                const std::string text = Record(db, "S", std::to_string(number)).text(language);
                if (text.empty())
                    continue;
                EXPECT_LE(characters(text), f.limit) << f.what << ": " << number << " \"" << text << "\"";
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 100);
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

// A Finnish text that is the English one is named when it holds a word and
// its number is not one that reads the same; symbols and numbers pass.
TEST(SampleProgramTexts, UntranslatedTextsAreNamed)
{
    tavtest::TempDir dir;
    const std::wstring table = dir.file(L"texts.txt");
    ASSERT_TRUE(tavtest::writeFileBytes(table, "[0 0]\n1512 = \"ENGLISH_BR\"\n"
                                               "[S 1001]\n1512 = \"&File\"\n1513 = \"&File\"\n"
                                               "[S 1002]\n1512 = \"Edit\"\n1513 = \"Muokkaa\"\n"
                                               "[S 1003]\n1512 = \"Qv2, Tin\"\n1513 = \"Qv2, Tin\"\n"
                                               "[S 1004]\n1512 = \"&Internet\"\n1513 = \"&Internet\"\n"
                                               "[S 1005]\n1512 = \"dPwater\"\n1513 = \"dPwater\"\n"));
    std::string message;
    ASSERT_TRUE(qb_build_datafile(dataPath(L"TAVQLG.DDQ"), {table}, dir.file(L"texts.qlg"), message)) << message;
    const std::vector<ProgramText> texts = {{1001, "&File", "a.cpp:1"}, {1002, "Edit", "b.cpp:2"},
                                            {1003, "Qv2, Tin", "c.cpp:3"}, {1004, "&Internet", "d.cpp:4"},
                                            {1005, "dPwater", "e.cpp:5"},  {1001, "&File", "f.cpp:6"}};
    Database db(L"TAVQLG.DDQ", dir.file(L"texts.qlg").c_str());
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(untranslatedTexts(db, texts, {1004}), (std::vector<std::string>{"1001 \"&File\" (a.cpp:1)"}));
}

} // namespace
