// The sample catalogue built into a temporary data file and opened as the
// product database, optionally with a table text of the test's own added.
#pragma once

#include <string>
#include <vector>

#include "database/duv_database.h"
#include "database/tools/databuild.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace cadexptest {

// Building and opening both happen in the constructor, so a test checks ok() before it queries;
// message() carries the text the build gave. duv_close takes no handle, so two of these objects
// should not live at the same time.
class SampleCatalogue {
public:
    explicit SampleCatalogue(const char* extraTable = nullptr)
    {
        std::vector<std::wstring> tables;
        for (const wchar_t* name : {L"groups.txt", L"parameters.txt", L"products_first.txt", L"products_more.txt",
                                    L"products_second.txt", L"tables.txt"})
            tables.push_back(tavtest::sourcePath(std::wstring(L"data\\catalogue\\") + name));
        if (extraTable) {
            const std::wstring extra = dir_.file(L"extra.txt");
            tavtest::writeFileBytes(extra, extraTable);
            tables.push_back(extra);
        }
        const std::wstring data = dir_.file(L"TAVQPC.DUV");
        // The data file is opened only after a successful build, and a negative result of the open
        // makes ok_ false as well.
        ok_ = qb_build_datafile(samplePath(L"TAVQPC.DDQ"), tables, data, message_) &&
              duv_open_database(narrow(samplePath(L"TAVQPC.DDQ")).c_str(), narrow(data).c_str()) >= 0;
    }
    // The body runs before dir_ is destroyed, so the data file is closed while its temporary
    // folder still exists.
    ~SampleCatalogue() { duv_close(); }
    SampleCatalogue(const SampleCatalogue&) = delete;
    SampleCatalogue& operator=(const SampleCatalogue&) = delete;
    bool ok() const { return ok_; }
    const std::string& message() const { return message_; }

private:
    tavtest::TempDir dir_;
    bool ok_ = false;
    std::string message_;
};

} // namespace cadexptest
