// Scratch installations and the lock-holding helper process.
#include "ruvex_test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ruvex_state.h"

namespace ruvextest {

std::string narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += static_cast<char>(c);
    return out;
}

std::wstring widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool fileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ctestFolder(const char* name, const char* marker, const char* variable)
{
    const std::string root = narrow(tavtest::binPath()) + "\\" + name;
    if (fileExists(root + "\\" + marker))
        return root;
    EXPECT_EQ(std::getenv(variable), nullptr) << root << " was not made";
    return "";
}

std::string cabinet(const std::string& name, const std::string& bytes)
{
    std::string out;
    auto u8 = [&](unsigned v) { out += static_cast<char>(v & 0xff); };
    auto u16 = [&](unsigned v) { u8(v); u8(v >> 8); };
    auto u32 = [&](unsigned v) { u16(v & 0xffff); u16(v >> 16); };
    const unsigned blocks = static_cast<unsigned>((bytes.size() + 32767) / 32768);
    const unsigned filesAt = 36 + 8;
    const unsigned dataAt = filesAt + 16 + static_cast<unsigned>(name.size()) + 1;
    const unsigned total = dataAt + blocks * 8 + static_cast<unsigned>(bytes.size());
    out += "MSCF";
    u32(0);
    u32(total);
    u32(0);
    u32(filesAt);
    u32(0);
    u8(3);
    u8(1);
    u16(1);      // folders
    u16(1);      // files
    u16(0);      // flags
    u16(0x1234); // set id
    u16(0);      // cabinet number
    u32(dataAt);
    u16(blocks);
    u16(0);      // no compression
    u32(static_cast<unsigned>(bytes.size()));
    u32(0);
    u16(0);
    u16((46 << 9) | (1 << 5) | 1); // 2026-01-01
    u16(0);
    u16(0x20);
    out += name;
    u8(0);
    for (size_t at = 0; at < bytes.size(); at += 32768) {
        const std::string piece = bytes.substr(at, 32768);
        u32(0); // no checksum
        u16(static_cast<unsigned>(piece.size()));
        u16(static_cast<unsigned>(piece.size()));
        out += piece;
    }
    return out;
}

void closeMainWindow()
{
    if (ruvex_state()->mainwnd)
        DestroyWindow(ruvex_state()->mainwnd);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ;
}

std::string readShared(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(h);
    return bytes;
}

Installation::Installation(const char* urlpath, bool settings) : urlpath_(urlpath)
{
    root_ = narrow(dir_.path()) + "\\INST";
    internet_ = root_ + "\\INTERNET";
    CreateDirectoryA(root_.c_str(), nullptr);
    CreateDirectoryA(internet_.c_str(), nullptr);
    if (settings)
        writeText(internet_ + "\\Ruvex.INI", std::string("[SETTINGS]\r\nUrlPath=") + urlpath + "\r\n");
    apply();
}

bool Installation::write(const std::string& relative, const std::string& text) const
{
    const std::string full = path(relative);
    for (size_t slash = full.find('\\', root_.size() + 1); slash != std::string::npos;
         slash = full.find('\\', slash + 1))
        CreateDirectoryA(full.substr(0, slash).c_str(), nullptr);
    return writeText(full, text);
}

void Installation::apply() const
{
    ruvex_state_clear();
    ruvex_state_set_folders(programFile().c_str());
    lstrcpynA(ruvex_state()->UrlPath, urlpath_.c_str(), RUVEX_URLPATH_SIZE);
}

LockHolder::LockHolder(const std::string& lockfile, const std::string& holder)
{
    static int serial = 0;
    tag_ = L"ruvex_lock_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial);
    ready_ = CreateEventW(nullptr, TRUE, FALSE, (tag_ + L"_ready").c_str());
    release_ = CreateEventW(nullptr, TRUE, FALSE, (tag_ + L"_release").c_str());
    std::wstring command = L"\"" + tavtest::binPath() + L"\\ruvex_lockholder.exe\" hold \"" + widen(lockfile) +
                           L"\" \"" + widen(holder) + L"\" " + tag_;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &process_))
        process_ = PROCESS_INFORMATION{};
}

LockHolder::~LockHolder()
{
    if (process_.hProcess) {
        SetEvent(release_);
        if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    CloseHandle(ready_);
    CloseHandle(release_);
}

int LockHolder::opened()
{
    if (!process_.hProcess)
        return 99;
    HANDLE both[2] = {ready_, process_.hProcess};
    if (WaitForMultipleObjects(2, both, FALSE, 20000) != WAIT_OBJECT_0)
        return 99;
    // A helper that could not take the lock ends at once, its exit code the
    // negated result; one that holds it is still running.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code == STILL_ACTIVE ? 0 : -static_cast<int>(code);
}

int LockHolder::release()
{
    SetEvent(release_);
    if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0)
        return 99;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    process_ = PROCESS_INFORMATION{};
    return static_cast<int>(code);
}

void LockHolder::kill()
{
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 10000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    process_ = PROCESS_INFORMATION{};
}

} // namespace ruvextest
