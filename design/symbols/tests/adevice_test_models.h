// Hand-made device models for the symbol and jet picture tests, written
// with the model engine's fixture builder.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "downloads/qa_download.h"
#include "downloads/qa_pyrrin_fetch.h"
#include "env/qa_appenv.h"
#include "model/tests_common/qmd_builder.h"
#include "tav_test_support.h"

namespace adevicetest {

// A device model: a box of side A (parameter, mm) and height 200 standing on
// the origin, the arrow points 101 and 102 and the installation points
// named in `points` (any of 111, 112, 113).
inline std::string deviceModel(const std::string& points, double side = 598.96, bool arrow = true)
{
    std::string d = "rec 00 0\ni32 1204 2019080\nwtext 1505 Device\n"
                    "rec AP 1\ntext 1501 A\nf32 1304 " +
                    std::to_string(side) +
                    "\n"
                    "rec BX 10\nvec 1451 0 0 0\nvec 1466 0 0 1\ntext 1511 A\ntext 1512 A\nf32 1303 200\ni16 1104 0\n";
    if (arrow)
        d += "rec PC 20\nvec 1451 100 0 0\nvec 1461 1 0 0\ni16 1129 101\ntext 1512 50\ntext 1513 280\ntext 1511 "
             "290\n"
             "rec PC 21\nvec 1451 -100 0 0\nvec 1461 1 0 0\ni16 1129 102\ntext 1512 40\ntext 1513 180\ntext 1511 "
             "190\n";
    if (points.find("111") != std::string::npos)
        d += "rec PC 30\nvec 1451 0 0 0\nvec 1461 1 0 0\ni16 1129 111\n";
    if (points.find("112") != std::string::npos)
        d += "rec PC 31\nvec 1451 0 0 100\nvec 1461 1 0 0\ni16 1129 112\ntext 1512 60\n";
    if (points.find("113") != std::string::npos)
        d += "rec PC 32\nvec 1451 0 0 0\nvec 1461 1 0 0\ni16 1129 113\n";
    return d;
}

inline bool writeModel(const std::wstring& path, const std::string& description)
{
    qmdtest::QmdBuilder b;
    std::string message;
    if (!b.parse(description, &message)) {
        ADD_FAILURE() << message;
        return false;
    }
    const qmdtest::Bytes bytes = b.build();
    return tavtest::writeFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

// A fresh folder of models handed to the file search as the program, data
// and offline folders, in offline mode with an empty download cache; the
// environment is set back when it goes.
class LocalModelFolder {
public:
    LocalModelFolder()
    {
        saved_ = qa_env();
        char folder[600] = {};
        WideCharToMultiByte(CP_ACP, 0, temp_.path().c_str(), -1, folder, sizeof folder, nullptr, nullptr);
        qa_init_paths("Tav Test", folder, folder, folder, "");
        qa_env().offline = 1;
        forgetFetches();
    }
    ~LocalModelFolder()
    {
        qa_download_cache_clear();
        qa_env() = saved_;
    }
    LocalModelFolder(const LocalModelFolder&) = delete;
    LocalModelFolder& operator=(const LocalModelFolder&) = delete;

    std::wstring file(const std::wstring& name) const { return temp_.file(name); }
    bool add(const std::wstring& name, const std::string& description) const
    {
        return writeModel(temp_.file(name), description);
    }
    // An empty cache, and the next name of each fetch counts as new.
    static void forgetFetches()
    {
        qa_download_cache_clear();
        int32_t length = 0;
        qa_read_pyrrin(nullptr, 0);
        qa_read_pyrrin_to_stream(nullptr, 0, &length);
    }

private:
    tavtest::TempDir temp_;
    qa_appenv saved_;
};

} // namespace adevicetest
