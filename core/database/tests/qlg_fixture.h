// The language database of the language-text tests: built with ddqbuild from
// tests/data/language_dictionary.txt and filled through the flat record API.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "database/qlg.h"
#include "tav_test_support.h"

namespace qlgtest {

// Languages of the fixture (attribute ids) and their names in record 0.
constexpr short kEnglish = 1512;
constexpr short kSuomi = 1513;
constexpr short kRussian = 1514;

// Text ids with a special role in the fixture.
constexpr long kWidthPrompt = 7;      // "Width|mm" and its translations
constexpr long kThreePartPrompt = 11; // "Sound level|dB(A)|A-weighted"
constexpr long kEmptyUnitPrompt = 12; // "Temperature|"
constexpr long kWindowTitle = 13;     // "Product selection"
constexpr long kNotInSuomi = 16;      // stored in English and Russian only
constexpr long kMissingText = 99;     // no record at all
constexpr int kTextCount = 20;        // ids 1 to 20

// One text of the fixture in the three languages (null: not stored).
struct Text {
    long id;
    const wchar_t* english;
    const wchar_t* suomi;
    const wchar_t* russian;
};

// The text with that id (1 to kTextCount).
const Text& text(long id);

// Writes "texts.ddq" and "texts.dat" into folder; false (with a test
// failure recorded) when a step fails.
bool buildLanguageDatabase(const std::wstring& folder);

// A CQlg opened through the folder of the language files on the fixture,
// which is built once for the suite; the folder is cleared after each test.
class LanguageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Path of a file in the fixture's folder.
    static std::wstring file(const wchar_t* name);

    CQlg qlg_;
};

} // namespace qlgtest
