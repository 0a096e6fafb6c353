// Building the sample data again: the same tables give the same bytes for
// every data file, and a table line that does not fit the dictionary stops
// the build with "TABLE:LINE: reason" and leaves no file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "databuild.h"
#include "sample_data_fixture.h"
#include "tav_test_support.h"

namespace {

using sampledata::dataPath;
using sampledata::sampleTables;

struct Built {
    const wchar_t* dictionary;
    const wchar_t* data;
    std::vector<const wchar_t*> sources;
};

TEST(SampleBuild, EveryDataFileIsRebuiltByteForByte)
{
    const Built files[] = {
        {L"TAVQPC.DDQ", L"TAVQPC.DUV", {L"data/catalogue"}},
        {L"TAVQLG.DDQ", L"TAVQLG.QLG",
         {L"data/language/languages.txt", L"data/language/english.txt", L"data/language/finnish.txt"}},
        {L"TAVQCQ.DDQ", L"TAV_UK.ZUD", {L"data/productpages"}},
        {L"TAVQCQ.DDQ", L"TAV_FI.ZUD", {L"data/productpages_fi"}},
        {L"TAVQTD.DDQ", L"TAVQTS.QTS", {L"data/silencers"}},
        {L"TAVQDD.DDQ", L"TAVQDD.QDD", {L"data/drawings"}},
        // The quotation's source file; the writer makes SAMPLE.TAV from it.
        {L"..\\TAVTAV.DDQ", L"..\\..\\data\\SAMPLE_SOURCE.TAV", {L"data/quotation"}},
    };
    tavtest::TempDir dir;
    for (const Built& f : files) {
        std::vector<std::wstring> tables;
        for (const wchar_t* s : f.sources)
            for (const std::wstring& t : sampleTables(s))
                tables.push_back(t);
        ASSERT_FALSE(tables.empty()) << f.data;
        const std::wstring data(f.data);
        std::wstring out = dir.file(data.substr(data.find_last_of(L'\\') + 1));
        std::string message;
        ASSERT_TRUE(qb_build_datafile(dataPath(f.dictionary), tables, out, message)) << message;
        std::string built = tavtest::readFileBytes(dataPath(f.data));
        ASSERT_FALSE(built.empty()) << f.data;
        EXPECT_TRUE(tavtest::readFileBytes(out) == built) << f.data;
    }
}

struct Malformed {
    const wchar_t* dictionary;
    const char* table;
    int line;
    bool withSample;  // built after the sample tables of that dictionary
};

TEST(SampleBuild, MalformedTablesNameTheLineAndWriteNoFile)
{
    const Malformed cases[] = {
        // a pressure range without its pressures
        {L"TAVQTD.DDQ", "[QEW QAX-*]\n1650 = {30, 160, 0, 20, 150}\n", 2, false},
        // six nozzle-field values where the type has five
        {L"TAVQTD.DDQ", "[MEZ DIX-*]\n1501 = \"x\"\n3610 = {500, 1000, 0, 0, 1000, 1}\n", 3, false},
        // a sound-table airflow that is no number
        {L"TAVQTD.DDQ", "# lists\n[QEW QAR-*]\n1304 = 30, sixty\n", 3, false},
        // a class the dictionary does not know
        {L"TAVQTD.DDQ", "[XYZ A-*]\n1501 = \"x\"\n", 1, false},
        // a coil segment of a kind that is no 16-bit number
        {L"TAVQTD.DDQ", "[NEJ X/*]\n3701 = {10, 20, 99999, 0, 0, 0, 0, 0, 0}\n", 2, false},
        // a table that gives a Finnish text of the sample again
        {L"TAVQLG.DDQ", "[S 2001]\n1513 = \"&OK\"\n", 1, true},
        // a language the dictionary does not have
        {L"TAVQLG.DDQ", "[S 99001]\n1599 = \"x\"\n", 2, false},
    };
    tavtest::TempDir dir;
    std::wstring bad = dir.file(L"bad.txt");
    for (const Malformed& c : cases) {
        ASSERT_TRUE(tavtest::writeFileBytes(bad, c.table));
        std::vector<std::wstring> tables;
        if (c.withSample)
            tables = {tavtest::sourcePath(L"data/language/languages.txt"),
                      tavtest::sourcePath(L"data/language/english.txt"),
                      tavtest::sourcePath(L"data/language/finnish.txt")};
        tables.push_back(bad);
        std::wstring out = dir.file(L"out.dat");
        std::string message;
        EXPECT_FALSE(qb_build_datafile(dataPath(c.dictionary), tables, out, message)) << c.table;
        std::string place = "bad.txt:" + std::to_string(c.line) + ": ";
        size_t at = message.find(place);
        EXPECT_NE(at, std::string::npos) << c.table << " gave: " << message;
        EXPECT_GT(message.size(), at + place.size()) << "a reason follows the place";
        EXPECT_EQ(GetFileAttributesW(out.c_str()), INVALID_FILE_ATTRIBUTES) << c.table;
    }
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 1) << "only the table is left";
}

} // namespace
