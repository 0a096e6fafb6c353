// The technical database manager's stand-in in the manager's place for the
// tests of the design dialogs' "Velda..." command: it writes the command
// line it was started with into a file of the test's own.
#pragma once

#include <windows.h>

#include <string>

#include "env/qa_appenv.h"
#include "env/qareg.h"
#include "tav_test_support.h"

namespace dsgdlgtest {

class ManagerStandIn {
public:
    ManagerStandIn()
    {
        had_ = qareg_get_velda_path(saved_, sizeof saved_) == 0;
        const std::string data = narrow(tavtest::binPath() + L"\\data");
        qa_init_paths("TavTest", data.c_str(), data.c_str(), data.c_str(), "");
        SetEnvironmentVariableA("DSG_STANDIN_OUT", narrow(dir_.file(L"manager.txt")).c_str());
        qareg_set_velda_path(narrow(tavtest::binPath() + L"\\dsg_manager_standin.exe").c_str());
    }
    ~ManagerStandIn()
    {
        qareg_set_velda_path(had_ ? saved_ : "");
        SetEnvironmentVariableA("DSG_STANDIN_OUT", nullptr);
        qa_init_paths("", "", "", "", "");
    }
    ManagerStandIn(const ManagerStandIn&) = delete;
    ManagerStandIn& operator=(const ManagerStandIn&) = delete;

    // The command line, once the stand-in has written it; empty when it
    // was not started.
    std::string started()
    {
        std::string line;
        for (int i = 0; i < 200 && line.empty(); ++i) {
            line = tavtest::readFileBytes(dir_.file(L"manager.txt"));
            if (line.empty())
                Sleep(50);
        }
        return line;
    }

private:
    static std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }
    tavtest::TempDir dir_;
    char saved_[261] = "";
    bool had_ = false;
};

} // namespace dsgdlgtest
