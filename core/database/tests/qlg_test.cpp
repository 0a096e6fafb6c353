// Tests of the language texts: prompts, language ids and names, the folder of
// the language files, and the language database fixture.
#include <string.h>
#include <wchar.h>

#include <string>

#include <gtest/gtest.h>

#include "database/qlg.h"
#include "database/qlg_names.h"
#include "base/wsz.h"
#include "database/velda_access.h"
#include "qlg_fixture.h"
#include "tav_test_support.h"

namespace {

// The parts of a prompt are a pointer and a length into the whole text. The first part of
// "left|right" is not terminated at the bar, so it cannot be compared as a plain string.
std::wstring part(const wchar_t* p, int n)
{
    return std::wstring(p, static_cast<size_t>(n));
}

// A text without a bar is all first part, and a bar at the end gives the same result. In "a|b|c"
// the second part is "b", and the third part is dropped.
TEST(QlgPrompt, SplitsAtTheFirstBarAndEndsTheSecondPartAtTheNext)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* first;
        const wchar_t* second;
    } cases[] = {
        {L"left|right", L"left", L"right"},
        {L"left", L"left", L""},
        {L"left|", L"left", L""},
        {L"a|b|c", L"a", L"b"},
        {L"|unit", L"", L"unit"},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        QlgPromptParts p = qlg_split_prompt(c.text);
        EXPECT_EQ(part(p.first, p.firstLength), c.first) << c.text;
        EXPECT_EQ(part(p.second, p.secondLength), c.second) << c.text;
    }
    QlgPromptParts none = qlg_split_prompt(nullptr);
    EXPECT_EQ(none.firstLength, 0);
    EXPECT_EQ(none.secondLength, 0);
}

// Both limits belong to the range, so each is tested together with its neighbour outside.
TEST(QlgLanguage, IdsRunFrom1501To1599)
{
    EXPECT_FALSE(qlg_is_language(1500));
    EXPECT_TRUE(qlg_is_language(1501));
    EXPECT_TRUE(qlg_is_language(1512));
    EXPECT_TRUE(qlg_is_language(1599));
    EXPECT_FALSE(qlg_is_language(1600));
    EXPECT_FALSE(qlg_is_language(-1512));
}

// The whole name has to match: a missing last letter or an extra blank makes it different. A null
// stored name matches no language.
TEST(QlgLanguage, NamesMatchWithoutCaseOfTheLettersAToZOnly)
{
    struct Case {
        const char* stored;
        const char* wanted;
        bool same;
    } cases[] = {
        {"English", "english", true},
        {"English", "ENGLISH", true},
        {"English", "Englis", false},
        {"English", "English ", false},
        {"Suomi", "English", false},
        {"\xC4\xE4", "\xC4\xE4", true},  // other bytes compare exactly
        {"\xC4", "\xE4", false},         // so 1252 A-umlaut is not its lower case
        {"", "", true},
        {nullptr, "English", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qlg_same_language_name(c.stored, c.wanted), c.same)
            << (c.stored ? c.stored : "(null)") << " / " << c.wanted;
}

// Restores an empty folder of the language files after each test.
class QlgFolder : public ::testing::Test {
protected:
    void TearDown() override { Qlg_setBinFolder(nullptr); }

    // Returns a marker on failure, so that a failed call is not mistaken for an empty path. The
    // 400 characters are enough even for a folder of the full length with a short name.
    static std::wstring path(const wchar_t* name)
    {
        wchar_t out[400];
        return qlg_file_path(name, out, 400) ? std::wstring(out) : std::wstring(L"(failed)");
    }
};

// A single backslash anywhere is enough for a name to be used as it stands, so "sub\texts.dat" is
// not placed under the folder.
TEST_F(QlgFolder, NamesWithoutABackslashAreTakenFromTheFolder)
{
    EXPECT_EQ(path(L"texts.ddq"), L"\\texts.ddq"); // no folder: the root of the current drive
    Qlg_setBinFolder(L"C:\\suite\\bin");
    EXPECT_EQ(path(L"texts.ddq"), L"C:\\suite\\bin\\texts.ddq");
    EXPECT_EQ(path(L"D:\\other\\texts.dat"), L"D:\\other\\texts.dat");
    EXPECT_EQ(path(L"sub\\texts.dat"), L"sub\\texts.dat");
}

// The cut happens when the folder is set, or at the latest when it is used, and it is silent: the
// path still builds, with 299 characters of folder in front of the name.
TEST_F(QlgFolder, ALongFolderIsCutTo299Characters)
{
    Qlg_setBinFolder(std::wstring(350, L'x').c_str());
    EXPECT_EQ(path(L"a"), std::wstring(QLG_MAX_FOLDER, L'x') + L"\\a");
}

// The full path with "texts.ddq" has 16 characters and needs 17 with its terminator, so 13 are too
// few. The start value "junk" shows that a failure really empties the buffer.
TEST_F(QlgFolder, APathThatDoesNotFitGivesFalseAndAnEmptyBuffer)
{
    Qlg_setBinFolder(L"C:\\bin");
    wchar_t out[13] = L"junk";
    EXPECT_FALSE(qlg_file_path(L"texts.ddq", out, 13));
    EXPECT_EQ(out[0], 0);
    EXPECT_FALSE(qlg_file_path(L"t.ddq", out, 12)); // "C:\bin\t.ddq" needs 13 with its terminator
    EXPECT_TRUE(qlg_file_path(L"t.ddq", out, 13));
    EXPECT_STREQ(out, L"C:\\bin\\t.ddq");
    EXPECT_FALSE(qlg_file_path(nullptr, out, 13));
}

// The fixture read back through the flat record API: what the class's
// tests rely on is really in the file, in each language's own charset.
class QlgFixture : public ::testing::Test {
protected:
    // Each test builds its own database here and opens it with the flat API, independent of the
    // suite folder that LanguageTest shares.
    void SetUp() override
    {
        ASSERT_TRUE(qlgtest::buildLanguageDatabase(dir_.path()));
        file_ = qbopendatabasew(dir_.file(L"texts.ddq").c_str(), dir_.file(L"texts.dat").c_str(), 0);
        ASSERT_GE(file_, 0);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed. The start value -1 of file_ then keeps an unopened
        // handle from being closed.
        if (file_ >= 0)
            qbclosedatabase(file_);
    }

    // The record of a text id; null when there is none. Freed by the caller.
    qb_record* find(long id) const
    {
        // The key is the 32-bit number itself, as the fixture stored it.
        int32_t key = static_cast<int32_t>(id);
        return qbfindrec(file_, "A0", reinterpret_cast<const char*>(&key), 0);
    }
    // A language of a record as wide text in the attribute's charset; "(absent)" when missing.
    std::wstring wide(const qb_record* r, short language) const
    {
        // The size is passed in bytes. The text is copied into the returned string before the
        // local buffer goes away.
        wchar_t buffer[300];
        return qbcopywsz(file_, r, language, buffer, sizeof buffer, -1) ? buffer : L"(absent)";
    }
    // The stored bytes of a language of a record.
    std::string bytes(const qb_record* r, short language) const
    {
        // The stored bytes have no terminator, so the string is built from the count. A missing
        // attribute gives an empty string.
        char buffer[600] = {};
        uint16_t count = 0;
        return qbcopyatt(file_, r, language, &count, buffer, sizeof buffer) ? std::string(buffer, count)
                                                                             : std::string();
    }

    // The folder outlives the open file: TearDown closes the file first, and the members are
    // destroyed after that.
    tavtest::TempDir dir_;
    qb_file_handle file_ = -1;
};

TEST_F(QlgFixture, RecordZeroNamesTheThreeLanguages)
{
    qb_record* names = find(0);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(bytes(names, qlgtest::kEnglish), "English");
    EXPECT_EQ(bytes(names, qlgtest::kSuomi), "Suomi");
    EXPECT_EQ(bytes(names, qlgtest::kRussian), "Russian");
    EXPECT_EQ(bytes(names, 1515), "");
    qbreleaseatt(names);
}

TEST_F(QlgFixture, EveryTextReadsBackInEachLanguageAndOneIsMissingInSuomi)
{
    // The 20 texts and record 0 with the language names make 21.
    EXPECT_EQ(qbgetnrecs(file_), qlgtest::kTextCount + 1);
    for (long id = 1; id <= qlgtest::kTextCount; ++id) {
        const qlgtest::Text& t = qlgtest::text(id);
        // Checks the order of the table, on which text() relies when it turns an id into an index.
        ASSERT_EQ(t.id, id);
        qb_record* r = find(id);
        ASSERT_NE(r, nullptr) << id;
        EXPECT_EQ(wide(r, qlgtest::kEnglish), t.english) << id;
        EXPECT_EQ(wide(r, qlgtest::kSuomi), t.suomi ? t.suomi : L"(absent)") << id;
        EXPECT_EQ(wide(r, qlgtest::kRussian), t.russian) << id;
        qbreleaseatt(r);
    }
    EXPECT_EQ(qlgtest::text(qlgtest::kNotInSuomi).suomi, nullptr);
    EXPECT_EQ(find(qlgtest::kMissingText), nullptr);
}

// The same text takes a different number of bytes in each charset. The 10 letters before the bar
// in the Finnish text take 12 bytes in UTF-8, two for each umlaut, while code page 1251 uses one
// byte for each Cyrillic letter.
TEST_F(QlgFixture, EachLanguageIsStoredInItsOwnCharset)
{
    qb_record* r = find(10); // "Pressure drop|Pa", "Painehäviö|Pa", "Потеря давления|Па"
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(bytes(r, qlgtest::kSuomi), "Paineh\xC3\xA4vi\xC3\xB6|Pa");                                  // UTF-8
    EXPECT_EQ(bytes(r, qlgtest::kRussian), "\xCF\xEE\xF2\xE5\xF0\xFF \xE4\xE0\xE2\xEB\xE5\xED\xE8\xFF|\xCF\xE0"); // 1251
    qbreleaseatt(r);
}

// --- CQlg on the fixture ---

using qlgtest::LanguageTest;

// Puts what is left in out between the marks, so "(missing:)" proves both that the call failed and
// that the old "junk" was cleared.
std::wstring textOf(CQlg& qlg, long id)
{
    CWsz out(L"junk");
    return qlg.getText(id, out) ? std::wstring(out.wsz()) : L"(missing:" + std::wstring(out.wsz()) + L")";
}

TEST_F(LanguageTest, EveryTextComesInTheActiveLanguageOrElseInEnglish)
{
    // 1515 is a valid language id for which the fixture stores nothing, so all 20 texts have to
    // come from English. In Suomi only text 16 does.
    for (short language : {qlgtest::kEnglish, qlgtest::kSuomi, qlgtest::kRussian, short(1515)}) {
        ASSERT_TRUE(qlg_.setActiveLanguage(language));
        for (long id = 1; id <= qlgtest::kTextCount; ++id) {
            const qlgtest::Text& t = qlgtest::text(id);
            const wchar_t* own = language == qlgtest::kSuomi     ? t.suomi
                                 : language == qlgtest::kRussian ? t.russian
                                                                 : t.english;
            EXPECT_EQ(textOf(qlg_, id), own ? own : t.english) << "language " << language << ", text " << id;
        }
        EXPECT_EQ(textOf(qlg_, qlgtest::kMissingText), L"(missing:)") << language;
    }
}

TEST_F(LanguageTest, TheFallbackIsUsedOnlyForATextMissingInTheActiveLanguage)
{
    ASSERT_TRUE(qlg_.setActiveLanguage(qlgtest::kSuomi));
    // Fetches the record once; the two calls below read a given language from it and do not fall
    // back. The fallback to English is the work of getText, as the later line shows.
    ASSERT_TRUE(qlg_.fetchTextObject(qlgtest::kNotInSuomi));
    CWsz out;
    EXPECT_FALSE(qlg_.getCurrentTextInLng(qlgtest::kSuomi, out));
    EXPECT_TRUE(qlg_.getCurrentTextInLng(qlgtest::kRussian, out));
    EXPECT_STREQ(out.wsz(), L"Предварительный просмотр");
    EXPECT_EQ(textOf(qlg_, qlgtest::kNotInSuomi), L"Print preview");
    EXPECT_FALSE(qlg_.fetchTextObject(qlgtest::kMissingText));
}

TEST_F(LanguageTest, LanguageIdsOutside1501To1599AreRefused)
{
    struct Case {
        short id;
        bool accepted;
    } cases[] = {{1500, false}, {1501, true}, {1599, true}, {1600, false}, {0, false}};
    for (const Case& c : cases) {
        // Going back to Russian before each case shows that a refused id leaves the active
        // language as it was.
        ASSERT_TRUE(qlg_.setActiveLanguage(qlgtest::kRussian));
        EXPECT_EQ(qlg_.setActiveLanguage(c.id), c.accepted) << c.id;
        EXPECT_EQ(qlg_.activeLanguageId(), c.accepted ? c.id : qlgtest::kRussian) << c.id;
    }
}

// Every case starts in English, so an unknown name must leave English active. "Suom" is refused
// because the beginning of a name is not enough, and an empty name finds nothing.
TEST_F(LanguageTest, ALanguageIsChosenByItsNameWithoutCase)
{
    struct Case {
        const char* name;
        bool found;
        short active;
    } cases[] = {
        {"suomi", true, qlgtest::kSuomi},     {"RUSSIAN", true, qlgtest::kRussian},
        {"English", true, qlgtest::kEnglish}, {"Klingon", false, qlgtest::kEnglish},
        {"", false, qlgtest::kEnglish},       {"Suom", false, qlgtest::kEnglish},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(qlg_.setActiveLanguage(qlgtest::kEnglish));
        EXPECT_EQ(qlg_.setActiveLanguage(c.name), c.found) << c.name;
        EXPECT_EQ(qlg_.activeLanguageId(), c.active) << c.name;
    }
    ASSERT_TRUE(qlg_.setActiveLanguage("russian"));
    EXPECT_EQ(textOf(qlg_, 20), L"Язык");
}

TEST_F(LanguageTest, PromptsSplitAtTheBar)
{
    ASSERT_TRUE(qlg_.setActiveLanguage(qlgtest::kRussian));
    struct Case {
        long id;
        bool found;
        const wchar_t* first;
        const wchar_t* second;
    } cases[] = {
        {qlgtest::kWidthPrompt, true, L"Ширина", L"мм"},
        {qlgtest::kThreePartPrompt, true, L"Уровень шума", L"дБ(А)"},
        {qlgtest::kEmptyUnitPrompt, true, L"Температура", L""},
        {qlgtest::kWindowTitle, true, L"Подбор изделия", L""},
        {qlgtest::kMissingText, false, L"", L""},
    };
    for (const Case& c : cases) {
        // Both outputs start with "junk", so a missing text or an empty second part has to clear
        // them. The string form and the array form of getPrompt must agree for each case.
        CWsz first(L"junk"), second(L"junk");
        EXPECT_EQ(qlg_.getPrompt(c.id, first, second), c.found) << c.id;
        EXPECT_STREQ(first.wsz(), c.first) << c.id;
        EXPECT_STREQ(second.wsz(), c.second) << c.id;

        wchar_t fixedFirst[199] = L"junk", fixedSecond[99] = L"junk";
        EXPECT_EQ(qlg_.getPrompt(c.id, fixedFirst, fixedSecond), c.found) << c.id;
        EXPECT_STREQ(fixedFirst, c.first) << c.id;
        EXPECT_STREQ(fixedSecond, c.second) << c.id;
    }
}

TEST_F(LanguageTest, ADefaultTextStandsInForId0AndForAMissingText)
{
    // Record 0 holds the language names: an id of 0 must not read it.
    for (long id : {0L, qlgtest::kMissingText}) {
        CWsz out;
        // The result says whether the text came from the database, so it is false although out has
        // been filled with the default.
        EXPECT_FALSE(qlg_.getText(id, out, L"Depth|cm")) << id;
        EXPECT_STREQ(out.wsz(), L"Depth|cm");
        // Room for five characters and the terminator: "Depth|cm" is cut to "Depth" by the length
        // here, not split at the bar.
        wchar_t buffer[6];
        EXPECT_FALSE(qlg_.getText(id, buffer, 6, L"Depth|cm")) << id;
        EXPECT_STREQ(buffer, L"Depth");
        CWsz first, second;
        EXPECT_FALSE(qlg_.getPrompt(id, first, second, L"Depth|cm")) << id;
        EXPECT_STREQ(first.wsz(), L"Depth");
        EXPECT_STREQ(second.wsz(), L"cm");
    }
    CWsz out;
    // A stored text wins over the default. No language was chosen in this test, so the text comes
    // in English.
    EXPECT_TRUE(qlg_.getText(qlgtest::kWidthPrompt, out, L"Depth|cm"));
    EXPECT_STREQ(out.wsz(), L"Width|mm");
}

TEST_F(LanguageTest, BufferFormsCutAndTerminate)
{
    ASSERT_TRUE(qlg_.setActiveLanguage(qlgtest::kSuomi));
    // Four characters fit beside the terminator, so "Tiedosto" becomes "Tied". A cut text still
    // counts as found and returns true.
    wchar_t out[5] = L"junk";
    EXPECT_TRUE(qlg_.getText(1, out, 5));
    EXPECT_STREQ(out, L"Tied");
    EXPECT_FALSE(qlg_.getText(qlgtest::kMissingText, out, 5));
    EXPECT_STREQ(out, L"");

    // Prompt buffers take 197 and 97 characters and are terminated at 198 and 98.
    std::wstring longPrompt = std::wstring(250, L'a') + L"|" + std::wstring(150, L'b');
    wchar_t first[199], second[99];
    // Filling both arrays with x removes every zero, so the zeros checked below must have been
    // written by the call. The long prompt gets there as the default of a missing text: its 250
    // and 150 characters are cut to 197 and 97.
    wmemset(first, L'x', 199);
    wmemset(second, L'x', 99);
    EXPECT_FALSE(qlg_.getPrompt(qlgtest::kMissingText, first, second, longPrompt.c_str()));
    EXPECT_EQ(std::wstring(first), std::wstring(197, L'a'));
    EXPECT_EQ(std::wstring(second), std::wstring(97, L'b'));
    EXPECT_EQ(first[198], 0);
    EXPECT_EQ(second[98], 0);
}

// Each open needs its own close, and the file stays open until the last one. Texts can also be
// read while no open is pending, as the last line shows.
TEST_F(LanguageTest, OpenDiskfileNestsAndTheOutermostCloseEndsQuickMode)
{
    EXPECT_FALSE(qlg_.qb().isFileOpen());
    ASSERT_TRUE(qlg_.openDiskfile());
    ASSERT_TRUE(qlg_.openDiskfile());
    EXPECT_TRUE(qlg_.qb().isFileOpen());
    EXPECT_EQ(textOf(qlg_, 2), L"Edit");
    qlg_.closeDiskfile();
    EXPECT_TRUE(qlg_.qb().isFileOpen());
    qlg_.closeDiskfile();
    EXPECT_FALSE(qlg_.qb().isFileOpen());
    qlg_.closeDiskfile(); // one close too many changes nothing
    EXPECT_FALSE(qlg_.qb().isFileOpen());
    EXPECT_EQ(textOf(qlg_, 2), L"Edit");
}

TEST_F(LanguageTest, InitNeedsBothFiles)
{
    // Opening again keeps the language.
    ASSERT_TRUE(qlg_.setActiveLanguage(qlgtest::kSuomi));
    // These names are full paths with a backslash, so they do not depend on the folder of the
    // language files.
    EXPECT_TRUE(qlg_.init(file(L"texts.ddq").c_str(), file(L"texts.dat").c_str()));
    EXPECT_EQ(qlg_.activeLanguageId(), qlgtest::kSuomi);

    // The first failure also gives up the database that was open before: texts, openDiskfile and
    // the choice of a language by name all fail afterwards.
    EXPECT_FALSE(qlg_.init(L"texts.ddq", L"other.dat"));
    EXPECT_FALSE(qlg_.ok());
    EXPECT_FALSE(qlg_.qb().isInitialized());
    CWsz out;
    EXPECT_FALSE(qlg_.getText(1, out));
    EXPECT_FALSE(qlg_.openDiskfile());
    EXPECT_FALSE(qlg_.setActiveLanguage("English"));

    EXPECT_FALSE(qlg_.init(L"other.ddq", L"texts.dat"));
    EXPECT_FALSE(qlg_.init(nullptr, L"texts.dat"));
    Qlg_setBinFolder(nullptr); // now the names are looked for in the root folder
    EXPECT_FALSE(qlg_.init(L"texts.ddq", L"texts.dat"));
}

// A copy starts like a new object, without a database and in language 1512 instead of Russian.
// Assigning an object without a database must not take the open one away from qlg_.
TEST_F(LanguageTest, ACopyHasNoDatabaseAndAssignmentChangesNothing)
{
    ASSERT_TRUE(qlg_.setActiveLanguage(qlgtest::kRussian));
    CQlg copy(qlg_);
    EXPECT_FALSE(copy.ok());
    EXPECT_FALSE(copy.qb().isInitialized());
    EXPECT_EQ(copy.activeLanguageId(), 1512);

    CQlg other;
    qlg_ = other;
    EXPECT_TRUE(qlg_.ok());
    EXPECT_EQ(qlg_.activeLanguageId(), qlgtest::kRussian);
    EXPECT_EQ(textOf(qlg_, 1), L"Файл");
}

// Needs no fixture, as no file is touched. Without a database getText returns false and still
// clears its output.
TEST(QlgNew, StartsWithoutDatabaseInTheDefaultLanguage)
{
    CQlg qlg;
    EXPECT_FALSE(qlg.ok());
    EXPECT_EQ(qlg.activeLanguageId(), 1512);
    EXPECT_FALSE(qlg.qb().isInitialized());
    CWsz out(L"junk");
    EXPECT_FALSE(qlg.getText(1, out));
    EXPECT_STREQ(out.wsz(), L"");
}

} // namespace
