#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/cadexp_log.h"
#include "base/cadexp_module.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace {

const char kEmptyLog[] = "Tav MagiCad Export log file\r\n"
                         "***************************\r\n"
                         "All data exported succesfully\r\n"
                         "***************************\r\n"
                         "End of file\r\n";

const char kTwoErrors[] = "Tav Cads Export log file\r\n"
                          "***************************\r\n"
                          "QpdClass: MEZ,\tFamily: Diffusers,\tError:Pyrrin not found\r\n"
                          "QpdClass: MEZ,\tFamily: Diffusers,\tProduct: MIJ/S-100-300\tError: No flow data\r\n"
                          "***************************\r\n"
                          "End of file\r\n";

// The shell's "open" of ".log" files goes, while the object lives, to the
// recorder of the tests, which writes down each path it is started with.
class OpenRecorder {
public:
    OpenRecorder()
    {
        record_ = dir_.file(L"opened.txt");
        SetEnvironmentVariableW(L"TAVMAGI_OPEN_RECORD", record_.c_str());
        savedExt_ = readDefault(L".log");
        setDefault(L".log", L"TavMagiTestLog");
        const std::wstring command = L"\"" + tavtest::binPath() + L"\\tavmagi_open_recorder.exe\" \"%1\"";
        setDefault(L"TavMagiTestLog\\shell\\open\\command", command);
    }
    ~OpenRecorder()
    {
        if (savedExt_.empty())
            RegDeleteKeyW(HKEY_CLASSES_ROOT, L".log");
        else
            setDefault(L".log", savedExt_);
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"TavMagiTestLog");
        SetEnvironmentVariableW(L"TAVMAGI_OPEN_RECORD", nullptr);
    }
    OpenRecorder(const OpenRecorder&) = delete;
    OpenRecorder& operator=(const OpenRecorder&) = delete;

    // The paths opened so far, one a line; waits a while for the recorder
    // when at least one is expected.
    std::string opened(bool expectOne) const
    {
        for (int i = 0; expectOne && i < 100 && GetFileAttributesW(record_.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
            Sleep(50);
        if (!expectOne)
            Sleep(500);
        return tavtest::readFileBytes(record_);
    }

private:
    static std::wstring readDefault(const wchar_t* key)
    {
        wchar_t value[300] = {};
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
            return L"";
        return value;
    }
    static void setDefault(const wchar_t* key, const std::wstring& value)
    {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(k);
    }

    tavtest::TempDir dir_;
    std::wstring record_;
    std::wstring savedExt_;
};

// The module folder pointed at a folder of the test while the object lives.
class ModuleFolder {
public:
    explicit ModuleFolder(const std::wstring& folder) : saved_(cadexp_module_folder())
    {
        cadexp_module_set_folder(cadexptest::narrow(folder).c_str());
    }
    ~ModuleFolder() { cadexp_module_set_folder(saved_.c_str()); }
    ModuleFolder(const ModuleFolder&) = delete;
    ModuleFolder& operator=(const ModuleFolder&) = delete;

private:
    std::string saved_;
};

class ExportLog : public ::testing::Test {
protected:
    void SetUp() override { cadexp_log_reset(); }
    void TearDown() override { cadexp_log_reset(); }
    tavtest::TempDir dir_;
};

} // namespace

TEST_F(ExportLog, EmptyLogSaysAllWasExported)
{
    const std::wstring path = dir_.file(L"export.log");
    ASSERT_EQ(cadexp_log_write(CADEXP_LOG_TITLE_MAGI, cadexptest::narrow(path).c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(path), kEmptyLog);
}

TEST_F(ExportLog, FamilyAndMemberErrorsInTheirOrder)
{
    ASSERT_EQ(cadexp_log_family_error("MEZ", "Diffusers", "Pyrrin not found"), 0);
    ASSERT_EQ(cadexp_log_member_error("MEZ", "Diffusers", "MIJ/S-100-300", "No flow data"), 0);
    const std::wstring path = dir_.file(L"export.log");
    ASSERT_EQ(cadexp_log_write(CADEXP_LOG_TITLE_CADS, cadexptest::narrow(path).c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(path), kTwoErrors);
}

TEST_F(ExportLog, WriteReplacesAnEarlierFile)
{
    const std::wstring path = dir_.file(L"export.log");
    ASSERT_TRUE(tavtest::writeFileBytes(path, std::string(2000, 'x')));
    ASSERT_EQ(cadexp_log_write(CADEXP_LOG_TITLE_MAGI, cadexptest::narrow(path).c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(path), kEmptyLog);
}

TEST_F(ExportLog, LongestLinesAreKeptWhole)
{
    // Class, family, product and message as long as their records allow.
    const std::string family(60, 'F'), product(60, 'P'), message(200, 'M');
    ASSERT_EQ(cadexp_log_member_error("MEZ", family.c_str(), product.c_str(), message.c_str()), 0);
    const std::wstring path = dir_.file(L"export.log");
    ASSERT_EQ(cadexp_log_write(CADEXP_LOG_TITLE_MAGI, cadexptest::narrow(path).c_str()), 0);
    const std::string line = "QpdClass: MEZ,\tFamily: " + family + ",\tProduct: " + product + "\tError: " + message;
    EXPECT_NE(tavtest::readFileBytes(path).find(line + "\r\n"), std::string::npos);
}

TEST_F(ExportLog, ShowOpensTheLogAndACloseWithoutCreateShowsTheSameLines)
{
    OpenRecorder recorder;
    ModuleFolder folder(dir_.path());
    ASSERT_EQ(cadexp_log_family_error("QEW", "Dampers", "Pyrrin not found"), 0);
    ASSERT_EQ(cadexp_log_show(CADEXP_LOG_TITLE_MAGI), 0);
    const std::wstring path = dir_.file(L"export.log");
    const std::string first = tavtest::readFileBytes(path);
    EXPECT_NE(first.find("QpdClass: QEW,\tFamily: Dampers,\tError:Pyrrin not found\r\n"), std::string::npos);
    const std::string opened = recorder.opened(true);
    EXPECT_NE(opened.find(cadexptest::narrow(path)), std::string::npos) << opened;

    ASSERT_EQ(cadexp_log_show(CADEXP_LOG_TITLE_MAGI), 0);
    EXPECT_EQ(tavtest::readFileBytes(path), first);
}

TEST_F(ExportLog, UnwritableFolderTellsThePathAndOpensNothing)
{
    OpenRecorder recorder;
    const std::wstring missing = dir_.file(L"no such folder");
    ModuleFolder folder(missing);
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(cadexp_log_show(CADEXP_LOG_TITLE_MAGI), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(missing + L"\\export.log"), std::wstring::npos);
    EXPECT_EQ(harness.seen()[0].caption, L"TAV - MagiCAD Export");
    EXPECT_EQ(recorder.opened(false), "");
}

TEST_F(ExportLog, LogThatCannotBeWrittenLeavesNoStaleLogBehind)
{
    // An earlier export's log, held open by another program that lets it be
    // deleted but not written: the new log cannot be created.
    OpenRecorder recorder;
    ModuleFolder folder(dir_.path());
    const std::wstring path = dir_.file(L"export.log");
    ASSERT_TRUE(tavtest::writeFileBytes(path, kEmptyLog));
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_EQ(cadexp_log_family_error("MEZ", "Diffusers", "Pyrrin not found"), 0);
    {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(cadexp_log_show(CADEXP_LOG_TITLE_MAGI), -1);
        EXPECT_EQ(harness.seen().size(), 1u);
    }
    CloseHandle(held);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(recorder.opened(false), "");
}
