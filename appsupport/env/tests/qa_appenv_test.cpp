// Tests of the environment and of the library's load and unload: a copy of
// the library is loaded, freed and loaded again beside the one this program
// links, so its entry point runs for real.
#include "env/qa_appenv.h"
#include "env/qareg.h"
#include "units/qa_units.h"

#include "modal_ui_harness.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cstring>
#include <string>

namespace {

// Set by SecondProcessHasItsOwnEnvironment just before it starts the child, which inherits it; it
// tells the child's run from an ordinary one.
constexpr wchar_t kChildVariable[] = L"TAVAPI_TEST_CHILD";

// Keeps the environment of the test program and puts it back afterwards; the
// registry branch is one of the test's own that holds nothing.
class QaAppenvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the branch changes, or TearDown would put the test's branch back. A
        // plain assignment keeps all the texts, as the structure holds them in arrays and not
        // through pointers.
        saved_ = qa_env();
        qareg_set_tav_branch_name("TavTestAppenvEmpty");
    }
    void TearDown() override { qa_env() = saved_; }

private:
    qa_appenv saved_{};
};

TEST_F(QaAppenvTest, InitPathsCopiesTheTextsCutToTheirFields)
{
    // Longer than the fields it is put into: the offline folder and the ini file name keep 299 of
    // the 400 characters, the title 79.
    const std::string longText(400, 'p');
    qa_init_paths("Title", "C:\\prog", nullptr, longText.c_str(), "C:\\prog\\TAV.INI");
    EXPECT_STREQ(qa_get_apptitle(), "Title");
    EXPECT_STREQ(qa_get_programfolder(), "C:\\prog");
    EXPECT_STREQ(qa_get_datafolder(), "");
    EXPECT_EQ(std::string(qa_get_offlinefolder()), longText.substr(0, QA_PATH_SIZE - 1));
    char ini[QA_PATH_SIZE];
    qa_getinifilename(ini);
    EXPECT_STREQ(ini, "C:\\prog\\TAV.INI");

    qa_init_paths(longText.c_str(), nullptr, nullptr, nullptr, longText.c_str());
    EXPECT_EQ(std::string(qa_get_apptitle()), longText.substr(0, QA_TITLE_SIZE - 1));
    qa_getinifilename(ini);
    EXPECT_EQ(std::string(ini), longText.substr(0, QA_PATH_SIZE - 1));
}

TEST_F(QaAppenvTest, AdministratorAndOfflineFlagsAreKept)
{
    // 7 comes back as 7: the flag is stored as given, not reduced to 0 or 1.
    EXPECT_EQ(qa_set_adminmode(7), 7);
    EXPECT_EQ(qa_get_adminmode(), 7);
    EXPECT_EQ(qa_set_adminmode(0), 0);
    EXPECT_EQ(qa_get_adminmode(), 0);
    qa_set_offline(1);
    EXPECT_EQ(qa_get_offline(), 1);
}

// The state a freshly loaded library shows, read through its exports.
struct LoadedLibrary {
    HMODULE module = nullptr;
    template <typename F>
    F get(const char* name) const
    {
        // Looks the export up in this module, because a direct call would reach the linked library
        // and read that copy's environment.
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
};

void expectFreshEnvironment(const LoadedLibrary& lib)
{
    const auto title = lib.get<const char* (*)()>("qa_get_apptitle");
    const auto branch = lib.get<const char* (*)()>("qa_get_tav_branch_name");
    const auto system = lib.get<int16_t (*)()>("unit_get_system");
    const auto ini = lib.get<void (*)(char*)>("qa_getinifilename");
    const auto gdiplus = lib.get<int (*)()>("qa_gdiplus_running");
    // GetProcAddress gives null for a name it does not find, so the pointers are checked before a
    // call. A failure returns from this helper only; the calling test goes on.
    ASSERT_TRUE(title && branch && system && ini && gdiplus);
    EXPECT_STREQ(title(), "");
    EXPECT_STREQ(branch(), "Tav");
    EXPECT_EQ(system(), QA_UNITS_NORDIC);
    char iniName[QA_PATH_SIZE] = "old";
    ini(iniName);
    EXPECT_STREQ(iniName, "");
    EXPECT_EQ(gdiplus(), 1);
}

TEST(QaLibraryTest, LoadFreeAndLoadAgain)
{
    HMODULE linked = GetModuleHandleW(L"TavApi.dll");
    ASSERT_NE(linked, nullptr);
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(linked, path, MAX_PATH), 0u);
    tavtest::TempDir dir;
    const std::wstring copy = dir.file(L"TavApiCopy.dll");
    // A file under another name loads as a module of its own with its own static data; loading
    // TavApi.dll again would only raise the count of the one in use.
    ASSERT_TRUE(CopyFileW(path, copy.c_str(), FALSE));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LoadedLibrary lib{LoadLibraryW(copy.c_str())};
        ASSERT_NE(lib.module, nullptr);
        WNDCLASSW wc{};
        ASSERT_TRUE(GetClassInfoW(lib.module, L"GWLBHDR", &wc));
        const auto procedure = reinterpret_cast<const BYTE*>(wc.lpfnWndProc);
        const auto base = reinterpret_cast<const BYTE*>(lib.module);
        // The headers of the loaded image give its size, so base up to base + SizeOfImage is the
        // range of this module; a class left behind by the first round could point elsewhere.
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        EXPECT_TRUE(procedure >= base && procedure < base + nt->OptionalHeader.SizeOfImage)
            << "the class's procedure lies in the library loaded now";
        expectFreshEnvironment(lib);
        // Disposed of before FreeLibrary, whose detach shuts down the GDI+ this copy started.
        Gdiplus::GpBitmap* bitmap = nullptr;
        EXPECT_EQ(Gdiplus::DllExports::GdipCreateBitmapFromScan0(16, 16, 0, PixelFormat32bppARGB, nullptr, &bitmap),
                  Gdiplus::Ok);
        if (bitmap)
            Gdiplus::DllExports::GdipDisposeImage(bitmap);

        const auto msgbox = lib.get<int (*)(HWND, int, const char*)>("qa_msgbox");
        ASSERT_NE(msgbox, nullptr);
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(msgbox(nullptr, 0, "loaded"), IDOK);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].caption, L"Tav");

        // Once the library is freed this is only the number the class was registered under, no
        // longer a module to call into.
        const HMODULE freed = lib.module;
        ASSERT_TRUE(FreeLibrary(lib.module));
        EXPECT_EQ(GetModuleHandleW(copy.c_str()), nullptr);
        EXPECT_FALSE(GetClassInfoW(freed, L"GWLBHDR", &wc)) << "the class goes with the library";
    }
}

TEST_F(QaAppenvTest, SecondProcessHasItsOwnEnvironment)
{
    qa_init_paths("Parent title", "C:\\parent", "", "", "C:\\parent\\TAV.INI");
    qareg_set_tav_branch_name("TavTestParentBranch");
    ASSERT_TRUE(SetEnvironmentVariableW(kChildVariable, L"1"));
    const int code = tavtest::runProgram(L"tavapi_tests.exe", L"--gtest_filter=QaAppenvChild.*");
    // Removed again so that FreshEnvironment is skipped in this process, whose environment is no
    // longer fresh.
    SetEnvironmentVariableW(kChildVariable, nullptr);
    EXPECT_EQ(code, 0);
}

// Run only as the child of SecondProcessHasItsOwnEnvironment.
TEST(QaAppenvChild, FreshEnvironment)
{
    // With no buffer the call returns the size needed, zero included: 2 for the value "1", and 0
    // when the variable is not set.
    if (!GetEnvironmentVariableW(kChildVariable, nullptr, 0))
        GTEST_SKIP() << "runs in the child process only";
    LoadedLibrary lib{GetModuleHandleW(L"TavApi.dll")};
    expectFreshEnvironment(lib);
}

} // namespace
