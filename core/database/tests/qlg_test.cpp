// Tests of the language texts: prompts, language ids and names, the folder of
// the language files, and the language database fixture.
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "database/qlg.h"
#include "database/qlg_names.h"
#include "database/velda_access.h"
#include "qlg_fixture.h"
#include "tav_test_support.h"

namespace {

std::wstring part(const wchar_t* p, int n)
{
    return std::wstring(p, static_cast<size_t>(n));
}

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

TEST(QlgLanguage, IdsRunFrom1501To1599)
{
    EXPECT_FALSE(qlg_is_language(1500));
    EXPECT_TRUE(qlg_is_language(1501));
    EXPECT_TRUE(qlg_is_language(1512));
    EXPECT_TRUE(qlg_is_language(1599));
    EXPECT_FALSE(qlg_is_language(1600));
    EXPECT_FALSE(qlg_is_language(-1512));
}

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

    static std::wstring path(const wchar_t* name)
    {
        wchar_t out[400];
        return qlg_file_path(name, out, 400) ? std::wstring(out) : std::wstring(L"(failed)");
    }
};

TEST_F(QlgFolder, NamesWithoutABackslashAreTakenFromTheFolder)
{
    EXPECT_EQ(path(L"texts.ddq"), L"\\texts.ddq"); // no folder: the root of the current drive
    Qlg_setBinFolder(L"C:\\suite\\bin");
    EXPECT_EQ(path(L"texts.ddq"), L"C:\\suite\\bin\\texts.ddq");
    EXPECT_EQ(path(L"D:\\other\\texts.dat"), L"D:\\other\\texts.dat");
    EXPECT_EQ(path(L"sub\\texts.dat"), L"sub\\texts.dat");
}

TEST_F(QlgFolder, ALongFolderIsCutTo299Characters)
{
    Qlg_setBinFolder(std::wstring(350, L'x').c_str());
    EXPECT_EQ(path(L"a"), std::wstring(QLG_MAX_FOLDER, L'x') + L"\\a");
}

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
    void SetUp() override
    {
        ASSERT_TRUE(qlgtest::buildLanguageDatabase(dir_.path()));
        file_ = qbopendatabasew(dir_.file(L"texts.ddq").c_str(), dir_.file(L"texts.dat").c_str(), 0);
        ASSERT_GE(file_, 0);
    }
    void TearDown() override
    {
        if (file_ >= 0)
            qbclosedatabase(file_);
    }

    // The record of a text id; null when there is none. Freed by the caller.
    qb_record* find(long id) const
    {
        int32_t key = static_cast<int32_t>(id);
        return qbfindrec(file_, "A0", reinterpret_cast<const char*>(&key), 0);
    }
    // A language of a record as wide text in the attribute's charset; "(absent)" when missing.
    std::wstring wide(const qb_record* r, short language) const
    {
        wchar_t buffer[300];
        return qbcopywsz(file_, r, language, buffer, sizeof buffer, -1) ? buffer : L"(absent)";
    }
    // The stored bytes of a language of a record.
    std::string bytes(const qb_record* r, short language) const
    {
        char buffer[600] = {};
        uint16_t count = 0;
        return qbcopyatt(file_, r, language, &count, buffer, sizeof buffer) ? std::string(buffer, count)
                                                                             : std::string();
    }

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
    EXPECT_EQ(qbgetnrecs(file_), qlgtest::kTextCount + 1);
    for (long id = 1; id <= qlgtest::kTextCount; ++id) {
        const qlgtest::Text& t = qlgtest::text(id);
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

TEST_F(QlgFixture, EachLanguageIsStoredInItsOwnCharset)
{
    qb_record* r = find(10); // "Pressure drop|Pa", "Painehäviö|Pa", "Потеря давления|Па"
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(bytes(r, qlgtest::kSuomi), "Paineh\xC3\xA4vi\xC3\xB6|Pa");                                  // UTF-8
    EXPECT_EQ(bytes(r, qlgtest::kRussian), "\xCF\xEE\xF2\xE5\xF0\xFF \xE4\xE0\xE2\xEB\xE5\xED\xE8\xFF|\xCF\xE0"); // 1251
    qbreleaseatt(r);
}

} // namespace
