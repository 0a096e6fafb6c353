// Helpers shared by every test executable: where the sources are, scratch
// folders, and where the built modules live.
#pragma once

#include <string>

namespace tavtest {

// Windows path of a file or folder in the source tree, e.g. L"core/database/tests/data".
std::wstring sourcePath(const std::wstring& relative);

// Folder that holds the built modules and test executables.
std::wstring binPath();

// A fresh empty folder under the temp folder, removed with all its contents
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::wstring& path() const { return path_; }
    // Path of a file inside the folder.
    std::wstring file(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

// Number of files and folders directly in folder (0 when it cannot be listed), so a test sees
// leftover temporary files.
int entriesIn(const std::wstring& folder);

// Runs a program of the build's bin folder with a command-line tail and
// waits for it; its exit code, or -1 when it could not be started. With
// output given, the program's standard output and error are collected
// there (or why it could not be started), so a failing test can show them.
int runProgram(const std::wstring& exe, const std::wstring& arguments, std::string* output = nullptr);

// Whole contents of a file as bytes; empty when it cannot be read.
std::string readFileBytes(const std::wstring& path);
// Writes bytes to a file, replacing it; false on failure.
bool writeFileBytes(const std::wstring& path, const std::string& bytes);

} // namespace tavtest
