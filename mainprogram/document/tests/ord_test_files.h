// Paths the document tests share: narrow and wide forms of the plain ASCII
// paths of a test run, and the sample quotation of the build's data.
#pragma once

#include <string>

#include "tav_test_support.h"

namespace ordtest {

inline std::string narrowOf(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

inline std::wstring wideOf(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

inline std::string sampleQuotation()
{
    return narrowOf(tavtest::binPath()) + "\\data\\SAMPLE.TAV";
}

} // namespace ordtest
