// The files of the sample set: each data file opens with its dictionary, has
// a sound index and records, each dictionary has the key layout its readers
// expect, and building the technical data again gives the same bytes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "sample_data_fixture.h"
#include "tav_test_support.h"

namespace {

using sampledata::dataPath;

struct DataFile {
    const wchar_t* dictionary;
    const wchar_t* data;
    int minRecords;
};

const DataFile kFiles[] = {
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", 11},
    {L"TAVQTD.DDQ", L"TAVQTS.QTS", 1},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", 40},
    {L"TAVQLG.DDQ", L"TAVQLG.QLG", 850},
    {L"TAVQCQ.DDQ", L"TAV_UK.ZUD", 20},
    {L"TAVQCQ.DDQ", L"TAV_FI.ZUD", 20},
    {L"TAVQDD.DDQ", L"TAVQDD.QDD", 3},
    {L"..\\TAVTAV.DDQ", L"SAMPLE.TAV", 10},
};

TEST(SampleFiles, EveryDataFilePassesTheIndexCheck)
{
    for (const DataFile& f : kFiles) {
        sampledata::Database db(f.dictionary, f.data);
        ASSERT_TRUE(db.ok()) << f.data;
        char message[200] = "";
        EXPECT_EQ(qbcheckindex(db.handle(), message, sizeof message), 0) << f.data << ": " << message;
        EXPECT_GE(qbgetnrecs(db.handle()), f.minRecords) << f.data;
    }
}

struct KeyLayout {
    const wchar_t* dictionary;
    short keyType;
    unsigned short keyKind, classLength, objectLength;
};

TEST(SampleFiles, DictionariesHaveTheKeysTheirReadersUse)
{
    const KeyLayout layouts[] = {
        {L"TAVQTD.DDQ", 30, 1, 3, 30},  // class of 3, search-code ids of 30
        {L"TAVQPC.DDQ", 40, 1, 1, 40},  // value keys reach 34 characters
        {L"TAVQLG.DDQ", -4, 2, 2, 4},   // text numbers; "S", "0" and "A0"
        {L"TAVQCQ.DDQ", 30, 1, 1, 30},
        {L"..\\TAVTAV.DDQ", 8, 1, 2, 8},
    };
    for (const KeyLayout& k : layouts) {
        ddq_handle h = ddq_opendatabasew(dataPath(k.dictionary).c_str(), DDQ_LOAD_READ, "");
        ASSERT_GE(h, 0) << k.dictionary;
        unsigned short type, kind, classLength, objectLength;
        ASSERT_EQ(ddq_getIDinfo(h, &type, &kind, &classLength, &objectLength), 0);
        EXPECT_EQ(static_cast<short>(type), k.keyType) << k.dictionary;
        EXPECT_EQ(kind, k.keyKind) << k.dictionary;
        EXPECT_EQ(classLength, k.classLength) << k.dictionary;
        EXPECT_EQ(objectLength, k.objectLength) << k.dictionary;
        ddq_releasedatabase(h);
    }
}

TEST(SampleFiles, SettingsNameTheDataFolderAndTheEnglishLanguage)
{
    std::wstring ini = tavtest::binPath() + L"\\TAV.INI";
    wchar_t value[100];
    GetPrivateProfileStringW(L"SETTINGS", L"Data1", L"", value, 100, ini.c_str());
    EXPECT_STREQ(value, L"data");
    GetPrivateProfileStringW(L"SETTINGS", L"LANGUAGE", L"", value, 100, ini.c_str());
    EXPECT_STREQ(value, L"ENGLISH_BR");
    // A new user starts from the local copies of the offline folder beside the program folder.
    GetPrivateProfileStringW(L"SETTINGS", L"Offline", L"", value, 100, ini.c_str());
    EXPECT_STREQ(value, L"..\\Offline");
    GetPrivateProfileStringW(L"SETTINGS", L"OfflineMode", L"", value, 100, ini.c_str());
    EXPECT_STREQ(value, L"1");
}

TEST(SampleFiles, TheSameTablesGiveTheSameBytes)
{
    tavtest::TempDir dir;
    std::wstring tables;
    WIN32_FIND_DATAW found;
    std::wstring folder = tavtest::sourcePath(L"data/techdata");
    HANDLE search = FindFirstFileW((folder + L"\\*.txt").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // Records are written in key order, so the order of the tables does not matter.
    do {
        tables += L" \"" + folder + L"\\" + found.cFileName + L"\"";
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::wstring out = dir.file(L"again.qtd");
    ASSERT_EQ(tavtest::runProgram(L"qbdatabuild.exe", L"\"" + dataPath(L"TAVQTD.DDQ") + L"\" \"" + out + L"\"" + tables), 0);
    std::string built = tavtest::readFileBytes(dataPath(L"TAVQTD.QTD"));
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(tavtest::readFileBytes(out) == built);
}

} // namespace
