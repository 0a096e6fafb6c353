/*
 * Redirects process-wide state for a test and puts it back: ScopedTemp swaps the TMP variable for
 * a folder of its own until its destructor runs, while searchIn and restoreSearch set the search
 * folders and the offline flag. That second pair is not tied to an object's lifetime, so a test
 * that calls searchIn has to call restoreSearch itself. Paths pass through narrow, which cuts each
 * character to one char, so they must be plain ASCII.
 */
#include "web_test_support.h"

#include <windows.h>

#include "downloads/qa_netsettings.h"
#include "env/qa_appenv.h"

namespace webtest {

std::string narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += static_cast<char>(c);
    return out;
}

ScopedTemp::ScopedTemp(bool missing) : missing_(missing)
{
    wchar_t old[MAX_PATH] = L"";
    hadOld_ = GetEnvironmentVariableW(L"TMP", old, MAX_PATH) > 0;
    old_ = old;
    const std::wstring path = missing ? dir_.path() + L"\\absent" : dir_.path();
    SetEnvironmentVariableW(L"TMP", path.c_str());
}

ScopedTemp::~ScopedTemp()
{
    // A null value removes TMP again when it was not set before.
    SetEnvironmentVariableW(L"TMP", hadOld_ ? old_.c_str() : nullptr);
}

std::string ScopedTemp::folder() const
{
    return narrow(missing_ ? dir_.path() + L"\\absent\\" : dir_.path() + L"\\");
}

void searchIn(const std::wstring& folder, bool offline)
{
    const std::string f = narrow(folder);
    qa_init_paths("Arvela TAV Design", f.c_str(), f.c_str(), f.c_str(), (f + "\\TAV.INI").c_str());
    qa_set_net_download_info(offline ? 1 : 0, "", "", "", "");
}

void restoreSearch()
{
    const std::string bin = narrow(tavtest::binPath());
    // Offline stands beside bin, not in it: C:\x\bin gives C:\x\Offline.
    const std::string offline = bin.substr(0, bin.find_last_of('\\')) + "\\Offline";
    qa_init_paths("Arvela TAV Design", bin.c_str(), (bin + "\\data").c_str(), offline.c_str(),
                  (bin + "\\TAV.INI").c_str());
    qa_set_net_download_info(0, "", "", "", "");
}

std::wstring outputFolder()
{
    const std::wstring dir = tavtest::binPath() + L"\\html-out";
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

bool fileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace webtest
