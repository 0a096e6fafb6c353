// What the tests of the control's local files share: links made on Windows
// and under Wine, a name swapped between a file and a link, and what an
// opened file holds.
#pragma once

#include <windows.h>

#include <wx/filesys.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "local_files.h"
#include "tav_test_support.h"

namespace zorbrowser_test {

// What an opened file holds (its first bytes), read through its handle.
inline std::string contentOf(zorbrowser_local::LocalFile& file)
{
    std::unique_ptr<wxFSFile> opened(file.toWx(wxS("file:///x")));
    if (!opened || !opened->GetStream())
        return std::string();
    char bytes[16] = {};
    opened->GetStream()->Read(bytes, sizeof bytes - 1);
    return std::string(bytes, opened->GetStream()->LastRead());
}

// The host's path of a path (Wine only; empty elsewhere).
inline std::string hostPath(const std::wstring& path)
{
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unixName ? unixName(path.c_str()) : nullptr;
    const std::string text = name ? name : "";
    HeapFree(GetProcessHeap(), 0, name);
    return text;
}

// A symbolic link at link to target (a file or, with folder, a folder) that
// reads through to it: made by the system where it makes one, else (Wine)
// by the host. False when none can be made.
inline bool makeLink(const std::wstring& link, const std::wstring& target, bool folder)
{
    const auto reads = [&] { return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; };
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(),
                            (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        reads())
        return true;
    const std::string from = hostPath(target), to = hostPath(link);
    if (from.empty() || to.empty())
        return false;
    std::wstring command = L"ln -s \"" + std::wstring(from.begin(), from.end()) + L"\" \"" +
                           std::wstring(to.begin(), to.end()) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(L"Z:\\bin\\ln", &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Wine's handle of a host program is signalled before the program is
    // done: the link is waited for.
    for (int tries = 0; tries < 6000 && !reads(); ++tries)
        Sleep(10);
    return reads();
}

// The name in the folder swapped between the folder's file real and a link
// to the file outside, until the swapper ends. Windows makes the link and a
// thread renames it; Wine makes no link (its CreateSymbolicLinkW makes
// nothing, and a rename of a host's link moves what the link leads to), so
// a host program swaps there.
class NameSwapper {
public:
    NameSwapper(const std::wstring& folder, const std::wstring& name, const std::wstring& real,
                const std::wstring& outside)
        : folder_(folder), name_(name), outside_(tavtest::readFileBytes(outside))
    {
        const std::wstring link = folder + L"\\swap.lnk";
        if (CreateSymbolicLinkW(link.c_str(), outside.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
            GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES &&
            (GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)) {
            CopyFileW((folder + L"\\" + real).c_str(), (folder + L"\\" + name).c_str(), FALSE);
            thread_ = std::thread([this] {
                const std::wstring x = folder_ + L"\\" + name_, lnk = folder_ + L"\\swap.lnk";
                const std::wstring kept = folder_ + L"\\swap.kept";
                while (!stop_) {
                    MoveFileExW(x.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING);
                    MoveFileExW(lnk.c_str(), x.c_str(), 0);
                    MoveFileExW(x.c_str(), lnk.c_str(), 0);
                    MoveFileExW(kept.c_str(), x.c_str(), 0);
                }
            });
            running_ = true;
            return;
        }
        DeleteFileW(link.c_str());
        const std::string script =
            "import os, sys, time\n"
            "site, name, real, target = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]\n"
            "x, t = os.path.join(site, name), os.path.join(site, 'swap.tmp')\n"
            "real, stop = os.path.join(site, real), os.path.join(site, 'stop')\n"
            "end = time.time() + 60\n"
            "while not os.path.exists(stop) and time.time() < end:\n"
            "    try:\n"
            "        os.symlink(target, t); os.replace(t, x)\n"
            "        os.link(real, t); os.replace(t, x)\n"
            "    except OSError:\n"
            "        if os.path.lexists(t): os.unlink(t)\n"
            "open(stop + '.done', 'w').close()\n";
        if (!tavtest::writeFileBytes(folder + L"\\..\\swap.py", script))
            return;
        std::wstring command = L"python3";
        const std::string parts[] = {hostPath(folder + L"\\..\\swap.py"), hostPath(folder),
                                     std::string(name.begin(), name.end()), std::string(real.begin(), real.end()),
                                     hostPath(outside)};
        for (const std::string& part : parts)
            command += L" \"" + std::wstring(part.begin(), part.end()) + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessW(L"Z:\\usr\\bin\\python3", &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process))
            return;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        hostSwaps_ = true;
        running_ = readsOutside();
    }
    ~NameSwapper()
    {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
            return;
        }
        if (!hostSwaps_)
            return;
        tavtest::writeFileBytes(folder_ + L"\\stop", "");
        // Wine's handle of a host program is signalled before the program
        // is done: its own mark is waited for.
        for (int tries = 0; tries < 6000 && GetFileAttributesW((folder_ + L"\\stop.done").c_str()) ==
                                                INVALID_FILE_ATTRIBUTES;
             ++tries)
            Sleep(10);
    }
    NameSwapper(const NameSwapper&) = delete;
    NameSwapper& operator=(const NameSwapper&) = delete;

    bool running() const { return running_; }
    // The name reads the file outside: the swap is on (a busy machine may
    // take a while to start the swapping program).
    bool readsOutside() const
    {
        for (int tries = 0; tries < 6000; ++tries) {
            if (tavtest::readFileBytes(folder_ + L"\\" + name_) == outside_)
                return true;
            Sleep(10);
        }
        return false;
    }

private:
    std::wstring folder_;
    std::wstring name_;
    std::string outside_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    bool hostSwaps_ = false;
};

} // namespace zorbrowser_test
