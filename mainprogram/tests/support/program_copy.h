// A scratch program folder for whole-program tests: TavDesign.exe with the
// suite's modules, TAV.INI, the help files and a copy of the sample data and
// of the offline folder beside the program folder, which a test may thin out
// or damage without touching the build's own bin/.
#pragma once

#include <string>
#include <vector>

#include "tav_test_support.h"

namespace progrun {

class ProgramCopy {
public:
    // The data files named (any case) are left out of data\.
    explicit ProgramCopy(const std::vector<std::wstring>& leaveOut = {});

    const std::wstring& folder() const { return folder_; }
    std::wstring file(const std::wstring& name) const { return folder_ + L"\\" + name; }
    std::wstring dataFile(const std::wstring& name) const { return folder_ + L"\\data\\" + name; }
    std::wstring program() const { return file(L"TavDesign.exe"); }

    // Empties data\ and, when asked, removes the folder itself.
    void clearData(bool removeFolder);

private:
    tavtest::TempDir dir_;
    std::wstring folder_;
};

// Removes the program's registry branch (HKCU\SOFTWARE\Arvela\Tav), so a
// run starts as on a fresh machine and leaves nothing behind.
void clearProgramRegistry();

} // namespace progrun
