// Tests of the language texts on a small database that the suite builds with
// the database tools from tests/data, and on the sample databases of bin/data.
#include "env/qa_appenv.h"
#include "language/qlg_database.h"
#include "language/qlg_details.h"
#include "language/qlg_dialog.h"
#include "language/qlg_message.h"
#include "language/qlg_texts.h"

#include "modal_ui_harness.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each wide character is narrowed to one char, so this holds only for paths in plain ASCII.
std::string narrow(const std::wstring& path)
{
    return std::string(path.begin(), path.end());
}

// The language names qlg_get_all_languages lists, in its order.
std::vector<std::string> allLanguages()
{
    // The array has to be initialized before it is filled and released afterwards; the names are
    // copied into strings before the release.
    gwszarray names;
    gwptrarray_init(&names);
    qlg_get_all_languages(&names);
    std::vector<std::string> listed;
    char name[QLG_NAME_SIZE];
    for (int32_t i = 0; i < names.count; ++i) {
        gwszarray_get(&names, i, name, sizeof name);
        listed.push_back(name);
    }
    gwszarray_release(&names);
    return listed;
}

// The language database of the tests, built once for the suite.
class QlgTest : public ::testing::Test {
protected:
    // Builds the dictionary first, because the second program needs it to create the data file
    // from the list of texts. If the first program fails, the second is not started. The outcome
    // is only recorded here; SetUp reports it for each test.
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<tavtest::TempDir>();
        const std::wstring data = tavtest::sourcePath(L"appsupport/language/tests/data");
        dictionary_ = narrow(dir_->file(L"QLGFIX.DDQ"));
        texts_ = narrow(dir_->file(L"QLGFIX.QLG"));
        built_ = tavtest::runProgram(L"ddqbuild.exe", L"\"" + data + L"\\qlgfix.txt\" \"" + dir_->file(L"QLGFIX.DDQ") +
                                                          L"\"") == 0 &&
                 tavtest::runProgram(L"qbdatabuild.exe", L"\"" + dir_->file(L"QLGFIX.DDQ") + L"\" \"" +
                                                             dir_->file(L"QLGFIX.QLG") + L"\" \"" + data +
                                                             L"\\qlgfix_texts.txt\"") == 0;
    }
    // Gives up the directory when the suite ends instead of leaving it to the destruction of
    // statics at program exit.
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override
    {
        // The environment is saved before the assertions because TearDown runs even when one of
        // them fails, and would otherwise put back an empty environment.
        saved_ = qa_env();
        ASSERT_TRUE(built_) << "the test database could not be built";
        ASSERT_EQ(qlg_init(dictionary_.c_str(), texts_.c_str()), 0);
        // The current language outlives qlg_init and qlg_release, so it is set explicitly;
        // otherwise a test that chose 1513 would affect the next one.
        qlg_current_language() = QLG_LANGUAGE_DEFAULT;
    }
    void TearDown() override
    {
        qlg_release();
        qlg_current_language() = QLG_LANGUAGE_DEFAULT;
        qa_env() = saved_;
    }

    // Static because the suite builds the database once, while googletest creates a new fixture
    // object for each test.
    static std::unique_ptr<tavtest::TempDir> dir_;
    static std::string dictionary_;
    static std::string texts_;
    static bool built_;

private:
    // The application environment as it was before the test; the title test changes it.
    qa_appenv saved_{};
};

std::unique_ptr<tavtest::TempDir> QlgTest::dir_;
std::string QlgTest::dictionary_;
std::string QlgTest::texts_;
bool QlgTest::built_ = false;

// Plain fetches report a missing text with null and an emptied buffer; the forms with a default
// return the buffer in every case of the table.
TEST_F(QlgTest, FetchFormsAndTheirDefaults)
{
    char text[100];
    EXPECT_STREQ(qlg_copy(text, 100, sizeof text), "Hello");
    EXPECT_EQ(qlg_copy(text, 999, sizeof text), nullptr);
    EXPECT_STREQ(text, "");

    struct Case {
        int32_t number;
        const char* expected;
    };
    // Text 103 comes back with its bar: splitting belongs to the column functions, not to the
    // fetch.
    const Case cases[] = {
        {100, "Hello"},
        {0, "Default"},   // no language text
        {999, "Default"}, // missing
        {104, "First line\r\nSecond line"},
        {103, "Position|Product code"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(qlg_copy_def(text, c.number, sizeof text, "Default"), c.expected) << c.number;
        wchar_t wide[100];
        // The expected text is widened character by character, which works because all the texts
        // in the table are ASCII.
        const std::string expected = c.expected;
        EXPECT_EQ(std::wstring(qlg_copy_wsz_def(wide, c.number, sizeof wide, "Default")),
                  std::wstring(expected.begin(), expected.end()))
            << c.number;
    }
}

// Four places hold three characters and the terminator, in narrow and in wide form. Texts and
// defaults are cut alike, and a null default gives an empty text.
TEST_F(QlgTest, TextsAndDefaultsAreCutToTheBuffer)
{
    char text[4] = "xyz";
    EXPECT_STREQ(qlg_copy(text, 100, sizeof text), "Hel");
    EXPECT_STREQ(qlg_copy_def(text, 999, sizeof text, "Longer default"), "Lon");
    EXPECT_STREQ(qlg_copy_def(text, 999, sizeof text, nullptr), "");
    wchar_t wide[4];
    EXPECT_STREQ(qlg_copy_wsz(wide, 100, sizeof wide), L"Hel");
    EXPECT_STREQ(qlg_copy_wsz_def(wide, 999, sizeof wide, "Longer default"), L"Lon");
    char first[4];
    char second[4];
    // "Pos" and "Pro" show that the split comes before the cut. Cutting the whole text to the
    // buffer first would leave "Pos" alone and an empty second column.
    qlg_copy_columns_def(first, second, 103, sizeof first, "");
    EXPECT_STREQ(first, "Pos");
    EXPECT_STREQ(second, "Pro");
}

// A message's text followed by the values it fills in: the language text or
// the default, then the details as formatted, all cut to the buffer.
TEST_F(QlgTest, TextsWithDetailsFollowTheTextWithTheValues)
{
    struct Case {
        int32_t number;
        int32_t size;
        const char* expected;
    };
    // The size passed is smaller than the real buffer in the last two cases. Size 10 leaves 5
    // bytes after "Hello", enough for " 12 ". With size 4 the text itself is cut to "Hel", and the
    // one byte left takes just the terminator.
    const Case cases[] = {
        {100, 100, "Hello 12 Pa: name"},
        {999, 100, "Default 12 Pa: name"},
        {0, 100, "Default 12 Pa: name"},
        {100, 10, "Hello 12 "},
        {100, 4, "Hel"},
    };
    for (const Case& c : cases) {
        char text[100];
        EXPECT_STREQ(qlg_copy_def_details(text, c.number, c.size, "Default", " %d Pa: %s", 12, "name"), c.expected)
            << c.number << " in " << c.size;
    }
    char text[100];
    // Null details skip the formatting and leave the text alone.
    EXPECT_STREQ(qlg_copy_def_details(text, 100, sizeof text, "Default", nullptr), "Hello");
}

// Text 101 yields nothing under language 1513. Neither form then tries another language: one
// returns null and the other the caller's default.
TEST_F(QlgTest, LanguageWithoutTheTextGivesTheDefaultNotEnglish)
{
    EXPECT_EQ(qlg_set_language("RUSSKIY"), 1513);
    EXPECT_EQ(qlg_get_language_id(), 1513);
    char text[100];
    EXPECT_STREQ(qlg_copy_def(text, 101, sizeof text, "Default"), "Default");
    EXPECT_EQ(qlg_copy(text, 101, sizeof text), nullptr);
}

TEST_F(QlgTest, ChoiceOfLanguageIgnoresCaseAndKeepsItForAnUnknownName)
{
    // The unknown name is tried once under 1512 and once under 1513, which shows that it keeps the
    // current language and does not go back to the default. A null name is handled like an unknown
    // one.
    EXPECT_EQ(qlg_set_language("Klingon"), QLG_LANGUAGE_DEFAULT);
    EXPECT_EQ(qlg_set_language("russkiy"), 1513);
    EXPECT_EQ(qlg_set_language("Klingon"), 1513);
    EXPECT_EQ(qlg_set_language(nullptr), 1513);
    EXPECT_EQ(qlg_set_language("ENGLISH"), 1512);

    // The list follows the order of the ids, not the order of choice, and gives the names as
    // stored, whatever case they were chosen with.
    EXPECT_EQ(allLanguages(), (std::vector<std::string>{"English", "Russkiy"}));
}

TEST_F(QlgTest, CodePage1251TextReadWideAsPythonDecodesIt)
{
    // Apart from blank lines and lines starting with "#", the file holds two lines: the stored
    // bytes of the text in hexadecimal, and the wide characters expected from them.
    std::ifstream oracle(narrow(tavtest::sourcePath(L"appsupport/language/tests/data/qlgfix_cp1251.txt")));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(oracle, line))
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    std::string bytes;
    // Bytes are written as pairs of digits without separators, so "41" becomes one char; the wide
    // units on the second line are separated by blanks.
    for (size_t i = 0; i + 1 < lines[0].size(); i += 2)
        bytes += static_cast<char>(std::strtoul(lines[0].substr(i, 2).c_str(), nullptr, 16));
    std::wstring decoded;
    std::istringstream units(lines[1]);
    std::string unit;
    while (units >> unit)
        decoded += static_cast<wchar_t>(std::strtoul(unit.c_str(), nullptr, 16));

    // The narrow fetch has to return the stored bytes unconverted, while the wide fetch converts
    // them by the character set of the attribute.
    ASSERT_EQ(qlg_set_language("Russkiy"), 1513);
    char text[100];
    ASSERT_NE(qlg_copy(text, 100, sizeof text), nullptr);
    EXPECT_EQ(std::string(text), bytes) << "narrow texts come as stored";
    wchar_t wide[100];
    ASSERT_NE(qlg_copy_wsz(wide, 100, sizeof wide), nullptr);
    EXPECT_EQ(std::wstring(wide), decoded);

    // English is made current again so that the Russian text can come only from the SAP code. "de"
    // and "D" both lead to 1513.
    qlg_set_language("English");
    ASSERT_NE(qlg_copy_saplng_wsz(wide, 100, sizeof wide, "de"), nullptr);
    EXPECT_EQ(std::wstring(wide), decoded);
    ASSERT_NE(qlg_copy_saplng(text, 100, sizeof text, "D"), nullptr);
    EXPECT_EQ(std::string(text), bytes);
}

// Covers upper and lower case, codes of one and two letters, and the three ways to the default: an
// empty code, a null code and a letter without an entry.
TEST_F(QlgTest, SapLettersAsATable)
{
    struct Case {
        const char* code;
        uint16_t id;
    };
    const Case cases[] = {{"en", 1512}, {"", 1512},  {nullptr, 1512}, {"D", 1513}, {"de", 1513}, {"f", 1516},
                          {"I", 1527},  {"k", 1515}, {"N", 1521},     {"o", 1529}, {"P", 1530},  {"u", 1510},
                          {"V", 1511},  {"x", 1512}};
    for (const Case& c : cases)
        EXPECT_EQ(qlg_attId_for_sapLng(c.code), c.id) << (c.code ? c.code : "null");
    // An SAP code reads as strictly as the current language does: text 101 is missing for "D" and
    // gives null.
    char text[100];
    EXPECT_STREQ(qlg_copy_saplng(text, 100, sizeof text, "en"), "Hello");
    EXPECT_EQ(qlg_copy_saplng(text, 101, sizeof text, "D"), nullptr);
}

// The database text wins over the default "A|B" for 103 and 105. Text 105 has no bar, so all of it
// lands in the first column and the second is emptied.
TEST_F(QlgTest, ColumnsSplitAtTheBar)
{
    char first[50];
    char second[50];
    qlg_copy_columns_def(first, second, 103, sizeof first, "A|B");
    EXPECT_STREQ(first, "Position");
    EXPECT_STREQ(second, "Product code");
    qlg_copy_columns_def(first, second, 105, sizeof first, "A|B");
    EXPECT_STREQ(first, "No column mark");
    EXPECT_STREQ(second, "");
    // The default is split in the same way as a stored text; of "A|B|C" the part after the second
    // bar is dropped.
    qlg_copy_columns_def(first, second, 999, sizeof first, "A|B|C");
    EXPECT_STREQ(first, "A");
    EXPECT_STREQ(second, "B") << "the second column ends at a further bar";

    // The wide columns are checked with a Cyrillic text, written as escapes so that the encoding
    // of the source file does not matter.
    ASSERT_EQ(qlg_set_language("Russkiy"), 1513);
    wchar_t wideFirst[50];
    wchar_t wideSecond[50];
    qlg_copy_columns_wsz_def(wideFirst, wideSecond, 103, sizeof wideFirst, "");
    EXPECT_STREQ(wideFirst, L"\u041f\u043e\u0437\u0438\u0446\u0438\u044f");
    EXPECT_STREQ(wideSecond, L"\u041a\u043e\u0434");
}

// The two opens bring the count to 2. The fetch raises it to 3 and back to 2 with its own bracket,
// the first close leaves 1 with the file still open, and the second reaches 0 and ends the read.
TEST_F(QlgTest, BracketsNestAndCloseTotally)
{
    EXPECT_EQ(qlg_is_quickread(), 0);
    const int16_t handle = qlg_openDOS();
    EXPECT_GE(handle, 0);
    EXPECT_EQ(qlg_openDOS(), handle);
    EXPECT_EQ(qlg_is_quickread(), 1);
    char text[100];
    EXPECT_STREQ(qlg_copy(text, 100, sizeof text), "Hello");
    EXPECT_EQ(qlg_is_quickread(), 1) << "a fetch inside a bracket keeps the file open";
    qlg_closeDOS();
    EXPECT_EQ(qlg_is_quickread(), 1);
    qlg_closeDOS();
    EXPECT_EQ(qlg_is_quickread(), 0);

    qlg_openDOS();
    qlg_openDOS();
    // Two levels are open, and a total close ends both at once.
    qlg_closeDOStotally();
    EXPECT_EQ(qlg_is_quickread(), 0);
    // This close takes the count from 0 to -1. The next open raises it to 0 before counting
    // itself, so one close is again enough to end the read.
    qlg_closeDOS(); // one close too many is mended by the next open
    qlg_openDOS();
    EXPECT_EQ(qlg_is_quickread(), 1);
    qlg_closeDOS();
    EXPECT_EQ(qlg_is_quickread(), 0);
}

// A window with two static items, standing in for a dialog.
class ItemWindow {
public:
    // The predefined STATIC class spares the test a window class and a dialog resource. For a
    // child window the menu argument carries the control id, by which the dialog item functions
    // find it in any parent window. The window is created without WS_VISIBLE and stays hidden.
    ItemWindow()
    {
        window_ = CreateWindowExW(0, L"STATIC", L"window", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        for (int id : {10, 11})
            CreateWindowExW(0, L"STATIC", L"resource", WS_CHILD, 0, 0, 100, 20, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    // Destroying the parent destroys its two children with it.
    ~ItemWindow() { DestroyWindow(window_); }
    // A copy would hold the same window handle and destroy the window a second time.
    ItemWindow(const ItemWindow&) = delete;
    ItemWindow& operator=(const ItemWindow&) = delete;
    HWND window() const { return window_; }
    std::wstring item(int id) const
    {
        // The text starts empty, so an unknown id gives an empty string.
        wchar_t text[200] = L"";
        GetDlgItemTextW(window_, id, text, 200);
        return text;
    }
    std::wstring title() const
    {
        wchar_t text[300] = L"";
        GetWindowTextW(window_, text, 300);
        return text;
    }

private:
    HWND window_ = nullptr;
};

TEST_F(QlgTest, DialogItemsTakeFoundTextsOnly)
{
    ItemWindow dialog;
    // A missing number and number 0 both leave the item as the window was created, with
    // "resource".
    qlg_setdlgitemname(dialog.window(), 10, 999);
    qlg_setdlgitemname(dialog.window(), 11, 0);
    EXPECT_EQ(dialog.item(10), L"resource");
    EXPECT_EQ(dialog.item(11), L"resource");
    // Two pairs, the second with a missing text: item 10 changes and item 11 keeps its text, so
    // one failure does not affect the other pairs. The _def form afterwards replaces it with the
    // default.
    const int32_t pairs[] = {10, 100, 11, 999};
    qlg_set_dlgitem_txts(dialog.window(), pairs, 2);
    EXPECT_EQ(dialog.item(10), L"Hello");
    EXPECT_EQ(dialog.item(11), L"resource");
    qlg_setdlgitemname_def(dialog.window(), 11, 999, "Default");
    EXPECT_EQ(dialog.item(11), L"Default");

    ASSERT_EQ(qlg_set_language("Russkiy"), 1513);
    // An item takes the text of 103 with its bar, since nothing splits it on this path.
    const int32_t widePairs[] = {10, 103};
    qlg_set_dlgitem_wtxts(dialog.window(), widePairs, 1);
    EXPECT_EQ(dialog.item(10), L"\u041f\u043e\u0437\u0438\u0446\u0438\u044f|\u041a\u043e\u0434");
    qlg_setdlgitemname_wsz_def(dialog.window(), 11, 101, "Fallback");
    EXPECT_EQ(dialog.item(11), L"Fallback");
}

TEST_F(QlgTest, TitlesAndBoxCaptionsFollowTheApplicationTitle)
{
    ItemWindow window;
    // The title is cleared because captions are read from it when a box is shown. TearDown puts
    // the saved environment back.
    qa_env().title[0] = '\0';
    {
        // The ids listed are the answers the boxes return, one for each box in the order shown.
        tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
        EXPECT_EQ(qlg_okmsg(nullptr, 100, "Default"), IDOK);
        EXPECT_EQ(qlg_okcancelmsg(nullptr, 999, "Sure?"), IDCANCEL);
        ASSERT_EQ(harness.seen().size(), 2u);
        EXPECT_EQ(harness.seen()[0].caption, L"") << "no title before qa_init_paths";
        EXPECT_NE(harness.seen()[0].text.find(L"Hello"), std::wstring::npos);
        // Only the type and icon bits are compared, because a box without an owner also carries
        // MB_TASKMODAL.
        EXPECT_EQ(harness.seen()[0].flags & (MB_TYPEMASK | MB_ICONMASK), UINT(MB_OK | MB_ICONINFORMATION));
        EXPECT_NE(harness.seen()[1].text.find(L"Sure?"), std::wstring::npos);
        EXPECT_EQ(harness.seen()[1].flags & (MB_TYPEMASK | MB_ICONMASK), UINT(MB_OKCANCEL | MB_ICONQUESTION));
    }
    qa_env_copy_text(qa_env().title, QA_TITLE_SIZE, "Tav Designer");
    {
        tavtest::ModalUiHarness harness({IDOK});
        // Number 0 shows the default text, and the owner has to be the window passed in.
        EXPECT_EQ(qlg_okmsg(window.window(), 0, "Default"), IDOK);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].caption, L"Tav Designer");
        EXPECT_EQ(harness.seen()[0].owner, window.window());
    }

    // Without a text the title is the application title alone, with no dangling " - ".
    qlg_setdlgname(window.window(), 999);
    EXPECT_EQ(window.title(), L"Tav Designer");
    qlg_setdlgname(window.window(), 100);
    EXPECT_EQ(window.title(), L"Tav Designer - Hello");
    qlg_setdlgname_extra_wsz(window.window(), 100, L" [project]");
    EXPECT_EQ(window.title(), L"Tav Designer - Hello [project]");
    // The extra follows directly, without a separator, whether or not a text was found.
    qlg_setdlgname_extra_wsz(window.window(), 999, L"+extra");
    EXPECT_EQ(window.title(), L"Tav Designer+extra");
    qlg_setdlgname_wsz(window.window(), 100);
    EXPECT_EQ(window.title(), L"Tav Designer - Hello");
    // "Tav Designer - Hello" has 20 characters, so with the extra the title would be 320 long; it
    // is cut to 199.
    const std::wstring longExtra(300, L'e');
    qlg_setdlgname_extra_wsz(window.window(), 100, longExtra.c_str());
    EXPECT_EQ(window.title().size(), size_t(QLG_TITLE_SIZE - 1));
}

// SetUp has opened a working database, and the first failed init already closes it. The three
// calls fail at different points: a missing data file, a null dictionary name, and a file that
// exists but cannot be opened.
TEST_F(QlgTest, MissingOrDamagedFilesLeaveTheDatabaseClosed)
{
    tavtest::TempDir dir;
    const std::string damaged = narrow(dir.file(L"DAMAGED.QLG"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"DAMAGED.QLG"), std::string(5000, '\x5a')));
    const std::string missing = narrow(dir.file(L"MISSING.QLG"));
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(qlg_init(dictionary_.c_str(), missing.c_str()), -1);
    EXPECT_EQ(qlg_init(nullptr, texts_.c_str()), -1);
    EXPECT_EQ(qlg_init(dictionary_.c_str(), damaged.c_str()), -1);
    ASSERT_EQ(harness.seen().size(), 3u);
    EXPECT_EQ(harness.seen()[0].text, L"Cannot find file\r\n" + dir.file(L"MISSING.QLG"));
    EXPECT_EQ(harness.seen()[0].caption, L"Tav");
    // The null name is printed as an empty one. The dictionary is checked before the data file, so
    // the existing texts_ is not looked at.
    EXPECT_EQ(harness.seen()[1].text, L"Cannot find file\r\n");
    EXPECT_EQ(harness.seen()[2].text, L"Cannot open " + dir.file(L"DAMAGED.QLG"));

    // The old content shows that a failed fetch empties the buffer. No box is added because the
    // fetch asks for the database before it opens a bracket.
    char text[20] = "old";
    EXPECT_EQ(qlg_copy(text, 100, sizeof text), nullptr);
    EXPECT_STREQ(qlg_copy_def(text, 100, sizeof text, "Default"), "Default");
    EXPECT_EQ(harness.seen().size(), 3u) << "fetches of a closed database show nothing";
}

// Opening a bracket, choosing a language and listing the languages each show the warning once, so
// three boxes are expected. The language stays at the default and the list stays empty.
TEST_F(QlgTest, ClosedDatabaseIsReportedByTheBracket)
{
    qlg_release();
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(qlg_openDOS(), -1);
    EXPECT_EQ(qlg_set_language("Russkiy"), QLG_LANGUAGE_DEFAULT);
    gwszarray names;
    gwptrarray_init(&names);
    qlg_get_all_languages(&names);
    EXPECT_EQ(names.count, 0);
    gwszarray_release(&names);
    ASSERT_EQ(harness.seen().size(), 3u);
    for (const tavtest::ModalSeen& seen : harness.seen()) {
        EXPECT_EQ(seen.text, L"Language file not initialized!");
        EXPECT_EQ(seen.caption, L"");
        EXPECT_EQ(seen.flags & MB_ICONMASK, UINT(MB_ICONWARNING));
    }
}

// The numbered information boxes show the chosen language's text with the
// values after it, in the caller's gw box or TavApi's box, and the English
// default where the language has no text.
TEST(QlgSampleTest, NumberedBoxesSpeakTheChosenLanguage)
{
    const std::string data = narrow(tavtest::binPath()) + "\\data\\";
    // These tests do not use the fixture, so they open the sample database themselves and also
    // have to release it.
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    struct Case {
        const char* language;
        std::vector<std::wstring> texts;
    };
    // Each row gives the expected texts in the order of the four calls below. The file name comes
    // from the details and is the same in both languages. The last number has no text in either
    // language, so both rows expect the default.
    const Case cases[] = {
        {"Suomi", {L"Listaikkunaa ei voi luoda", L"Mallia ei l\u00f6ydy\r\nbeam.qmd", L"Metatiedostoa ei voi luoda!",
                   L"Not a text"}},
        {"english_br", {L"Cannot create listwindow", L"Model not found\r\nbeam.qmd", L"Cannot create metafile!",
                        L"Not a text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        qlg_set_language(c.language);
        // One answer for each of the four boxes.
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK, IDOK});
        EXPECT_EQ(qlg_gwmsg_info(nullptr, 26124, "Cannot create listwindow"), IDOK);
        EXPECT_EQ(qlg_gwmsg_infof(nullptr, 26128, "Model not found", "\r\n%s", "beam.qmd"), IDOK);
        EXPECT_EQ(qlg_qamsg_info(nullptr, 26131, "Cannot create metafile!"), IDOK);
        EXPECT_EQ(qlg_gwmsg_info(nullptr, 999999, "Not a text"), IDOK);
        // The number of boxes is asserted before they are read by index.
        ASSERT_EQ(harness.seen().size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(harness.seen()[i].text, c.texts[i]);
            EXPECT_EQ(harness.seen()[i].flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));
        }
        EXPECT_EQ(harness.seen()[2].caption, L"Tav") << "TavApi's box";
    }
    qlg_release();
    // The release does not reset the current language, which would otherwise stay as the last row
    // set it for later tests.
    qlg_current_language() = QLG_LANGUAGE_DEFAULT;
}

TEST(QlgSampleTest, SampleLanguageAndCharacterSetDatabases)
{
    const std::string data = narrow(tavtest::binPath()) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    char text[100];
    EXPECT_STREQ(qlg_copy(text, 1071, sizeof text), "Print");
    // The stored name is in capitals, so the choice again depends on ignoring case.
    EXPECT_EQ(qlg_set_language("english_br"), 1512);

    // The second language: listed after English; a text it has shows in it
    // (a text it lacks is held by the fixture tests above: the sample's
    // texts are all in both languages).
    EXPECT_EQ(allLanguages(), (std::vector<std::string>{"ENGLISH_BR", "SUOMI"}));
    EXPECT_EQ(qlg_set_language("Suomi"), 1513);
    // The defaults passed here are English, so a Finnish result proves that the text came from the
    // database.
    wchar_t wide[100];
    EXPECT_STREQ(qlg_copy_wsz_def(wide, 1071, sizeof wide, "Print"), L"Tulosta");
    EXPECT_STREQ(qlg_copy_wsz_def(wide, 9340, sizeof wide, "Value is out of range"),
                 L"Arvo on alueen ulkopuolella");
    EXPECT_STREQ(qlg_copy_wsz_def(wide, 5701, sizeof wide, "Every product"), L"Kaikki tuotteet");
    EXPECT_STREQ(qlg_copy_wsz_def(wide, 10, sizeof wide, "TAV_UK"), L"TAV_FI") << "its own product pages";
    qlg_release();

    ASSERT_EQ(zud_init((data + "TAVQCQ.DDQ").c_str(), (data + "TAV_UK.ZUD").c_str()), 0);
    // The handle is available as soon as the database is open, without a read bracket.
    const int16_t handle = zud_handle();
    EXPECT_GE(handle, 0);
    // Nested opens return that same handle. After two of them the first close leaves the count at
    // 1 and the file open, and the second ends the read.
    EXPECT_EQ(zud_openDOS(), handle);
    EXPECT_EQ(zud_openDOS(), handle);
    zud_closeDOS();
    EXPECT_EQ(zud_is_quickread(), 1);
    zud_closeDOS();
    EXPECT_EQ(zud_is_quickread(), 0);
    // A total close from one level returns the count to 0, so the update below starts with no read
    // bracket open.
    zud_openDOS();
    zud_closeDOStotally();
    EXPECT_EQ(zud_is_quickread(), 0);
    // The update is not closed here; zud_release ends a lock on a file that is still open before
    // it closes the database.
    EXPECT_EQ(zud_open_for_update(), handle);
    zud_release();
    EXPECT_EQ(zud_handle(), -1);

    // The harness catches the one box expected from here on, shown because the database has been
    // released.
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(zud_openDOS(), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Cannot read qcq file");
    // The failed open did not raise the count, so this call has no lock to end and leaves the
    // state at 0.
    zud_closeDOStotally();
}

} // namespace
