#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "env/qa_appenv.h"
#include "env/qareg.h"
#include "eto/eto_manager.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace {

// The file-name field of the platform's explorer-style file dialogs.
constexpr int kFileNameField = 0x47c;

// The functions under test take char paths, so the wide path is converted to the ANSI code page.
// The length -1 converts the ending null too.
std::string narrowPath(const std::wstring& w)
{
    char buf[MAX_PATH * 2] = "";
    WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, buf, sizeof buf, nullptr, nullptr);
    return buf;
}

// Starts each case with the stand-in's output file absent, the sample data
// as the application's folders, and puts the stored manager path back after.
class EtoManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stored path is read before any test changes it, and had_ remembers whether there was
        // one.
        had_ = qareg_get_velda_path(saved_, sizeof saved_) == 0;
        standin_ = narrowPath(tavtest::binPath() + L"\\dsg_manager_standin.exe");
        data_ = narrowPath(tavtest::binPath() + L"\\data");
        out_ = narrowPath(dir_.file(L"standin.txt"));
        qa_init_paths("TavTest", data_.c_str(), data_.c_str(), data_.c_str(), "");
        SetEnvironmentVariableA("DSG_STANDIN_OUT", out_.c_str());
    }
    void TearDown() override
    {
        // When no path was stored before, an empty one is written back.
        qareg_set_velda_path(had_ ? saved_ : "");
        SetEnvironmentVariableA("DSG_STANDIN_OUT", nullptr);
        qa_init_paths("", "", "", "", "");
    }
    // What the stand-in wrote, waiting for it to run (it is not waited for).
    std::string recorded()
    {
        // Waits at most 200 times 50 ms, or 10 seconds. An empty file counts as not ready, because
        // it may be open but not yet written.
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(out_, std::ios::binary);
            std::stringstream s;
            if (in) {
                s << in.rdbuf();
                if (!s.str().empty()) {
                    return s.str();
                }
            }
            Sleep(50);
        }
        return "";
    }

    tavtest::TempDir dir_;
    char saved_[261] = "";
    bool had_ = false;
    std::string standin_, data_, out_;
};

} // namespace

TEST_F(EtoManager, StartsTheStoredManagerWithBothQuotedPaths)
{
    ASSERT_EQ(qareg_set_velda_path(standin_.c_str()), 0);
    // The harness has no answers, since a startable stored path must open no dialog.
    tavtest::ModalUiHarness harness;
    ASSERT_EQ(eto_velda_manager_open(nullptr), 0);
    const std::string line = recorded();
    EXPECT_NE(line.find("\"" + data_ + "\\tavqtd.ddq\" \"" + data_ + "\\tavqtd.qtd\""), std::string::npos)
        << line;
    EXPECT_TRUE(harness.seen().empty());
}

TEST_F(EtoManager, AnythingButAnExistingProgramAsksForTheManager)
{
    const std::string bat = narrowPath(dir_.file(L"manager.bat"));
    std::FILE* f = std::fopen(bat.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("@echo off\r\n", f);
    std::fclose(f);
    // The first path exists but has the wrong extension; the second has the right extension but no
    // file.
    for (const std::string& stored : {bat, narrowPath(dir_.file(L"missing.exe"))}) {
        ASSERT_EQ(qareg_set_velda_path(stored.c_str()), 0);
        // Without this, the second round could read the line left by the first.
        std::remove(out_.c_str());
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([this](HWND dialog) { SetDlgItemTextA(dialog, kFileNameField, standin_.c_str()); });
        ASSERT_EQ(eto_velda_manager_open(nullptr), 0) << stored;
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_NE(harness.seen()[0].caption.find(L"TavTest - Select Velda Manager location"), std::wstring::npos);
        char now[261] = "";
        ASSERT_EQ(qareg_get_velda_path(now, sizeof now), 0);
        // The chosen program has replaced the refused path in the settings.
        EXPECT_STREQ(now, standin_.c_str());
        EXPECT_NE(recorded().find("tavqtd.qtd\""), std::string::npos);
    }
}

TEST_F(EtoManager, CancellingTheChoiceStartsNothing)
{
    // An empty path is shorter than the five characters a program needs, so the dialog comes up.
    ASSERT_EQ(qareg_set_velda_path(""), 0);
    tavtest::ModalUiHarness harness({IDCANCEL});
    EXPECT_EQ(eto_velda_manager_open(nullptr), -1);
    EXPECT_EQ(harness.seen().size(), 1u);
    // Gives a program started by mistake time to write its file before the check.
    Sleep(200);
    std::ifstream in(out_);
    EXPECT_FALSE(in.good());
}
