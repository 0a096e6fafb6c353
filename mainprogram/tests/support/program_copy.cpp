/*
 * Builds a throwaway program folder by copying selected files from the bin folder, and can empty
 * its data or clear the registry branch later. The constructor does all the copying: it lists each
 * source folder with files_in, filters the names without regard to case and copies what passes.
 * Each target folder is made before its files are copied, since CopyFileW creates no folders.
 */
#include "program_copy.h"

#include <windows.h>

#include <cwchar>

namespace progrun {

namespace program_copy_detail {

bool named_in(const std::vector<std::wstring>& names, const wchar_t* name)
{
    for (const std::wstring& n : names)
        if (_wcsicmp(n.c_str(), name) == 0)
            return true;
    return false;
}

bool has_suffix(const wchar_t* name, const wchar_t* suffix)
{
    // The length test guards the pointer arithmetic: "a.DLL" against ".dll" gives n = 5 and k = 4,
    // so the comparison starts at index 1 and matches.
    const size_t n = std::wcslen(name), k = std::wcslen(suffix);
    return n >= k && _wcsicmp(name + n - k, suffix) == 0;
}

// The plain files of a folder.
std::vector<std::wstring> files_in(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that cannot be listed gives an empty list, so the callers then copy or delete
    // nothing.
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

} // namespace program_copy_detail

ProgramCopy::ProgramCopy(const std::vector<std::wstring>& leaveOut)
{
    namespace d = program_copy_detail;
    folder_ = dir_.path() + L"\\prog";
    CreateDirectoryW(folder_.c_str(), nullptr);
    const std::wstring bin = tavtest::binPath();
    // The program, every module it may load and the files the program
    // folder holds beside them; no test executables or tools.
    for (const std::wstring& name : d::files_in(bin)) {
        const wchar_t* n = name.c_str();
        if (_wcsicmp(n, L"TavDesign.exe") == 0 || d::has_suffix(n, L".dll") || d::has_suffix(n, L".INI") ||
            d::has_suffix(n, L".DDQ") || d::has_suffix(n, L".html"))
            CopyFileW((bin + L"\\" + name).c_str(), file(name).c_str(), FALSE);
    }
    CreateDirectoryW(file(L"data").c_str(), nullptr);
    for (const std::wstring& name : d::files_in(bin + L"\\data"))
        if (!d::named_in(leaveOut, name.c_str()))
            CopyFileW((bin + L"\\data\\" + name).c_str(), dataFile(name).c_str(), FALSE);
    // The offline folder beside the program folder, as TAV.INI names it.
    const std::wstring offline = dir_.path() + L"\\Offline";
    CreateDirectoryW(offline.c_str(), nullptr);
    for (const std::wstring& name : d::files_in(bin + L"\\..\\Offline"))
        CopyFileW((bin + L"\\..\\Offline\\" + name).c_str(), (offline + L"\\" + name).c_str(), FALSE);
}

void ProgramCopy::clearData(bool removeFolder)
{
    // The files go first because RemoveDirectoryW removes only an empty folder.
    for (const std::wstring& name : program_copy_detail::files_in(file(L"data")))
        DeleteFileW(dataFile(name).c_str());
    if (removeFolder)
        RemoveDirectoryW(file(L"data").c_str());
}

void clearProgramRegistry()
{
    // The branch belongs to the current user, not to one ProgramCopy. A missing key only returns
    // an error code, which is ignored.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Arvela\\Tav");
}

} // namespace progrun
