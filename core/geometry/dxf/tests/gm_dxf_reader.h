// Drawings that tests leave in bin/dxf-out for the independent DXF reader run by ctest (check_dxf.py),
// each with the model-space entity counts the reader must find.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "geometry/dxf/gm_dxf.h"
#include "tav_test_support.h"

// Writes the finished drawing as bin/dxf-out/<name>.dxf with its <name>.expect of "TYPE count" lines.
inline void leaveDxfForReader(CGmDxf& dxf, const std::string& name, const std::map<std::string, int>& counts)
{
    const std::wstring dir = tavtest::binPath() + L"\\dxf-out";
    CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring wname(name.begin(), name.end());
    ASSERT_EQ(0, dxf.writeToFile((dir + L"\\" + wname + L".dxf").c_str()));
    std::string expect;
    for (const auto& c : counts) {
        expect += c.first + " " + std::to_string(c.second) + "\n";
    }
    ASSERT_TRUE(tavtest::writeFileBytes(dir + L"\\" + wname + L".expect", expect));
}
