// The build is what we ship: a Windows program on the real Windows APIs, with
// the core library as a DLL beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include "tav_test_support.h"

namespace {

// Checks at run time that the test program and the core DLL are built for the same machine, and
// that basic Windows services work where the tests run. The expected machine is fixed when the
// code is compiled. The actual one is read from the headers of a loaded module, and the DLL test
// compares the two for the library and for the running program. The other tests probe module
// paths, windows and the scratch folder helpers.
WORD expectedMachine()
{
#if defined(_WIN64)
    return IMAGE_FILE_MACHINE_AMD64;
#else
    return IMAGE_FILE_MACHINE_I386;
#endif
}

// Machine field of a loaded module's PE header.
WORD moduleMachine(HMODULE module)
{
    // A module handle is the address where the image is mapped, so the DOS header lies at its
    // start and e_lfanew is the offset from there to the PE headers.
    auto base = reinterpret_cast<const BYTE*>(module);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->FileHeader.Machine;
}

} // namespace

TEST(Platform, TypesHaveWindowsSizes)
{
    EXPECT_EQ(sizeof(WCHAR), 2u);
}

TEST(Platform, RunsOnWindowsApis)
{
    wchar_t path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    ASSERT_GT(n, 0u);
    std::wstring exe(path, n);
    EXPECT_NE(exe.find(L"kestrum_tests.exe"), std::wstring::npos);

    OSVERSIONINFOW version{};
    // GetVersionExW reads this size to learn which structure it was given and fails if it is not
    // set.
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ASSERT_TRUE(GetVersionExW(&version));
#pragma GCC diagnostic pop
    EXPECT_EQ(version.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
}

TEST(Platform, CoreLibraryIsADllOfThisMachine)
{
    HMODULE core = LoadLibraryW(L"Kestrum.dll");
    ASSERT_NE(core, nullptr) << "the core library lies beside the tests";
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(core);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(core) + dos->e_lfanew);
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
    EXPECT_EQ(moduleMachine(core), expectedMachine());
    EXPECT_EQ(moduleMachine(GetModuleHandleW(nullptr)), expectedMachine());
    // dos and nt point into the mapped image, so the header checks have to come before the
    // release.
    FreeLibrary(core);
}

TEST(Platform, WindowsCanBeCreated)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 50,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr) << "tests run with a display (Xvfb)";
    wchar_t title[16] = {};
    GetWindowTextW(window, title, 16);
    EXPECT_STREQ(title, L"probe");
    DestroyWindow(window);
}

TEST(Platform, TestSupportFindsTheSources)
{
    std::string readme = tavtest::readFileBytes(tavtest::sourcePath(L"README.md"));
    EXPECT_NE(readme.find("TavDesign"), std::string::npos);

    // Declared outside the block so that the path is still known after temp has been destroyed.
    std::wstring folder;
    {
        tavtest::TempDir temp;
        folder = temp.path();
        // The explicit length 3 keeps the zero byte; built from the bare literal, the string would
        // end after x.
        ASSERT_TRUE(tavtest::writeFileBytes(temp.file(L"a.bin"), std::string("x\0y", 3)));
        EXPECT_EQ(tavtest::readFileBytes(temp.file(L"a.bin")), std::string("x\0y", 3));
    }
    EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES) << "scratch folder removed";
}
