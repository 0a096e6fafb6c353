// Helpers of the product tests: TavApi's search folders pointed at the
// sample data of bin/ (or at a folder of the test's own).
#pragma once

#include <string>

namespace pseltest {

// The program folder bin/, the data folder bin/data and the offline folder
// beside bin/, as TAV.INI names them.
void useSampleFolders();
// Every search folder set to one folder.
void useFolder(const std::string& folder);
std::string narrow(const std::wstring& text);

} // namespace pseltest
