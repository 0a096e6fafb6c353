// The technical data's record names (attribute 1501 of the records in
// data/techdata/*.txt): the sample data give them in English only, so a
// Finnish page or table that shows one shows English.
#pragma once

#include <windows.h>

#include <set>
#include <sstream>
#include <string>

#include "tav_test_support.h"

namespace tavtest {

inline std::set<std::string> technicalRecordNames()
{
    std::set<std::string> names;
    const std::wstring folder = sourcePath(L"data/techdata");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*.txt").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    const std::string prefix = "1501 = \"";
    do {
        std::istringstream in(readFileBytes(folder + L"\\" + found.cFileName));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t close = line.rfind('"');
            if (line.compare(0, prefix.size(), prefix) == 0 && close > prefix.size())
                names.insert(line.substr(prefix.size(), close - prefix.size()));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

} // namespace tavtest
