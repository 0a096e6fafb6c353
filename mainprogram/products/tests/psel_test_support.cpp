/*
 * Points the program's search folders at the sample data or at one folder, using paths cut to
 * single bytes.
 */
#include "psel_test_support.h"

#include <windows.h>

#include "env/qa_appenv.h"
#include "tav_test_support.h"

namespace pseltest {

std::string narrow(const std::wstring& text)
{
    std::string out;
    // Only the low byte survives, so paths must be plain ASCII.
    for (wchar_t c : text)
        out += static_cast<char>(c);
    return out;
}

void useSampleFolders()
{
    const std::string bin = narrow(tavtest::binPath());
    // Replaces the last folder: C:\x\bin gives C:\x\Offline.
    const std::string offline = bin.substr(0, bin.find_last_of('\\')) + "\\Offline";
    qa_init_paths("Arvela TAV Design", bin.c_str(), (bin + "\\data").c_str(), offline.c_str(),
                  (bin + "\\TAV.INI").c_str());
}

void useFolder(const std::string& folder)
{
    qa_init_paths("Arvela TAV Design", folder.c_str(), folder.c_str(), folder.c_str(),
                  (folder + "\\TAV.INI").c_str());
}

} // namespace pseltest
