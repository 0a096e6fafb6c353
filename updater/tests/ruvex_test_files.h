// Test support of the update manager: an installation folder in a scratch
// folder, and the lock-holding second process.
#pragma once

#include <windows.h>

#include <string>

#include "tav_test_support.h"

namespace ruvextest {

std::string narrow(const std::wstring& text);
std::wstring widen(const std::string& text);
bool writeText(const std::string& path, const std::string& text);
// Destroys the program's main window, if any, and empties the thread's
// message queue: the window posts WM_QUIT as it goes, which would otherwise
// end the next test's first modal box at once.
void closeMainWindow();
bool fileExists(const std::string& path);
// The bytes of a file that another handle may hold open for writing.
std::string readShared(const std::string& path);
// The folder bin\<name> that ctest makes around the run, when its marker
// file (relative to it) is there; else empty, and a failure when the
// environment variable says that ctest made it.
std::string ctestFolder(const char* name, const char* marker, const char* variable);
// A cabinet holding one file, stored without compression (the layout of the
// cabinet format's header, folder, file and data records).
std::string cabinet(const std::string& name, const std::string& bytes);

// <scratch>\INST with its internet folder INTERNET (holding Ruvex.INI with
// the given UrlPath unless told otherwise); the program state's folders and
// UrlPath are set to it.
class Installation {
public:
    explicit Installation(const char* urlpath = "http://Updates.Example/Base", bool settings = true);
    const std::string& root() const { return root_; }
    const std::string& internet() const { return internet_; }
    // The program file that places the internet folder.
    std::string programFile() const { return internet_ + "\\Ruvex.exe"; }
    std::string path(const std::string& relative) const { return root_ + "\\" + relative; }
    // Writes a file below the installation folder, making its folders.
    bool write(const std::string& relative, const std::string& text) const;
    // Points the program state at this installation again.
    void apply() const;

private:
    tavtest::TempDir dir_;
    std::string root_;
    std::string internet_;
    std::string urlpath_;
};

// The helper program of the lock tests, holding a lock until released.
class LockHolder {
public:
    // Starts the helper on the lock file; it signals once it has tried.
    LockHolder(const std::string& lockfile, const std::string& holder);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    // The helper's gwlockfile_open result (waits for it); 99 when it did not
    // start.
    int opened();
    // Lets the helper close its lock and end; its exit code.
    int release();
    // Ends the helper without closing the lock, as a crash would.
    void kill();

private:
    HANDLE ready_ = nullptr;
    HANDLE release_ = nullptr;
    PROCESS_INFORMATION process_{};
    std::wstring tag_;
};

} // namespace ruvextest
