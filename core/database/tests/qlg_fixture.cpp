// The language database of the language-text tests, filled record by record.
#include "qlg_fixture.h"

#include <string.h>

#include <memory>

#include <gtest/gtest.h>

#include "database/velda_access.h"
#include "tav_test_support.h"

namespace qlgtest {

namespace {

// Three languages in three charsets (1252, UTF-8, 1251), prompts with "|"
// and one text that the Finnish column lacks.
const Text kTexts[kTextCount] = {
    {1, L"File", L"Tiedosto", L"Файл"},
    {2, L"Edit", L"Muokkaa", L"Правка"},
    {3, L"Help", L"Ohje", L"Справка"},
    {4, L"Open", L"Avaa", L"Открыть"},
    {5, L"Save", L"Tallenna", L"Сохранить"},
    {6, L"Close", L"Sulje", L"Закрыть"},
    {kWidthPrompt, L"Width|mm", L"Leveys|mm", L"Ширина|мм"},
    {8, L"Height|mm", L"Korkeus|mm", L"Высота|мм"},
    {9, L"Air flow|l/s", L"Ilmavirta|l/s", L"Расход воздуха|л/с"},
    {10, L"Pressure drop|Pa", L"Painehäviö|Pa", L"Потеря давления|Па"},
    {kThreePartPrompt, L"Sound level|dB(A)|A-weighted", L"Äänitaso|dB(A)|A-painotettu", L"Уровень шума|дБ(А)|по шкале А"},
    {kEmptyUnitPrompt, L"Temperature|", L"Lämpötila|", L"Температура|"},
    {kWindowTitle, L"Product selection", L"Tuotevalinta", L"Подбор изделия"},
    {14, L"OK", L"OK", L"ОК"},
    {15, L"Cancel", L"Peruuta", L"Отмена"},
    {kNotInSuomi, L"Print preview", nullptr, L"Предварительный просмотр"},
    {17, L"Chilled beam", L"Jäähdytyspalkki", L"Охлаждающая балка"},
    {18, L"Diffuser", L"Hajottaja", L"Диффузор"},
    {19, L"Settings", L"Asetukset", L"Настройки"},
    {20, L"Language", L"Kieli", L"Язык"},
};

// The texts and the language names share this class; the names are told apart only by their object
// ID 0.
const char kTextClass[] = "A0";

// One record of class A0 with a numeric object ID; the caller fills and saves it.
class Record {
public:
    // The object ID is the four bytes of a 32-bit integer, not digits as text. Readers must build
    // the key the same way, as find() in the tests does.
    Record(qb_file_handle file, long id) : file_(file)
    {
        int32_t key = static_cast<int32_t>(id);
        rec_ = qbcreaterec(file, kTextClass, reinterpret_cast<const char*>(&key));
    }
    ~Record() { qbreleaseatt(rec_); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // Stores the bytes of the name as they are, without a terminator and without conversion:
    // "Suomi" takes 5 bytes. The names are plain ASCII.
    bool setName(short language, const char* name)
    {
        return rec_ && qbinsertatt(file_, &rec_, language, name, static_cast<uint16_t>(strlen(name))) == 0;
    }
    // A null text counts as success and stores nothing. This is how text 16 gets a record without
    // a Finnish attribute.
    bool setText(short language, const wchar_t* text)
    {
        return !text || (rec_ && qbinsertwsz(file_, &rec_, language, text, -1) == 0);
    }
    bool save() { return rec_ && qbsaverec(file_, rec_) == 0; }

private:
    qb_file_handle file_;
    qb_record* rec_ = nullptr;
};

// Saves record 0 with the language names and then one record for each text, 21 in all. It stops at
// the first failure; the destructor of Record releases the current record on every way out.
bool fill(qb_file_handle file)
{
    Record names(file, 0);
    if (!names.setName(kEnglish, "English") || !names.setName(kSuomi, "Suomi") ||
        !names.setName(kRussian, "Russian") || !names.save())
        return false;
    for (const Text& t : kTexts) {
        Record r(file, t.id);
        if (!r.setText(kEnglish, t.english) || !r.setText(kSuomi, t.suomi) || !r.setText(kRussian, t.russian) ||
            !r.save())
            return false;
    }
    return true;
}

} // namespace

// The index is not checked: id must lie between 1 and kTextCount, and the table must stay in id
// order without gaps. text(7) reads kTexts[6].
const Text& text(long id)
{
    return kTexts[id - 1];
}

bool buildLanguageDatabase(const std::wstring& folder)
{
    const std::wstring dictionary = folder + L"\\texts.ddq";
    const std::wstring data = folder + L"\\texts.dat";
    // The dictionary has to exist before the data file can be opened with it. Both paths are
    // quoted because a folder name may contain spaces.
    int built = tavtest::runProgram(
        L"ddqbuild.exe",
        L"\"" + tavtest::sourcePath(L"core/database/tests/data/language_dictionary.txt") + L"\" \"" + dictionary + L"\"");
    EXPECT_EQ(built, 0) << "ddqbuild";
    if (built != 0)
        return false;
    qb_file_handle file = qbopendatabasew(dictionary.c_str(), data.c_str(), 1);
    EXPECT_GE(file, 0) << "opening the new data file";
    if (file < 0)
        return false;
    // When quick mode cannot be started, nothing is filled. The two calls below run in either
    // case, so a failed fill does not leave the file open.
    bool filled = qbbeginquickupdate(file) == 0 && fill(file);
    qbendquick(file);
    qbclosedatabase(file);
    EXPECT_TRUE(filled) << "storing the texts";
    return filled;
}

namespace {

// The suite's fixture folder; null when building it failed.
std::unique_ptr<tavtest::TempDir> gSuiteDir;

} // namespace

// Runs once before the first test of the suite. After a failure the pointer is null, and SetUp
// then fails each test with a clear message.
void LanguageTest::SetUpTestSuite()
{
    gSuiteDir = std::make_unique<tavtest::TempDir>();
    if (!buildLanguageDatabase(gSuiteDir->path()))
        gSuiteDir.reset();
}

void LanguageTest::TearDownTestSuite()
{
    gSuiteDir.reset();
}

std::wstring LanguageTest::file(const wchar_t* name)
{
    return gSuiteDir ? gSuiteDir->file(name) : std::wstring();
}

// The folder must be set before init, since the two names have no backslash and are looked up in
// it.
void LanguageTest::SetUp()
{
    ASSERT_TRUE(gSuiteDir) << "the language database could not be built";
    Qlg_setBinFolder(gSuiteDir->path().c_str());
    ASSERT_TRUE(qlg_.init(L"texts.ddq", L"texts.dat"));
}

// The folder is shared by the whole program, so it is cleared here to keep it from reaching the
// next test.
void LanguageTest::TearDown()
{
    Qlg_setBinFolder(nullptr);
}

} // namespace qlgtest
