// Tests of the shown-text record: nothing without the variable; with it,
// texts on one line each, and the items of a thread's menus as they open.
#include "gwshown.h"

#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ShownRecord : public ::testing::Test {
protected:
    void SetUp() override { SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", file_.c_str()); }
    void TearDown() override
    {
        gwshown_release();
        SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", nullptr);
    }
    std::string recorded() const { return tavtest::readFileBytes(file_); }

    tavtest::TempDir dir_;
    const std::wstring file_ = dir_.file(L"shown.txt");
};

TEST_F(ShownRecord, WritesNothingWithoutTheVariable)
{
    SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", nullptr);
    EXPECT_EQ(gwshown_on(), 0);
    gwshown_record("box", "Text");
    gwshown_watch_thread();
    EXPECT_EQ(GetFileAttributesW(file_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ShownRecord, WritesEachTextOnItsLineInUtf8)
{
    EXPECT_EQ(gwshown_on(), 1);
    gwshown_record("box", "Rivit\r\npoistetaan\tnyt \xe4 C:\\TAV");
    gwshown_record_w("page", L"Huone");
    gwshown_record("box", "");
    gwshown_record("box", nullptr);
    EXPECT_EQ(recorded(), "box\tRivit\\npoistetaan\\tnyt \xc3\xa4 C:\\\\TAV\npage\tHuone\n");
}

TEST_F(ShownRecord, RecordsAMenuWithItsSubMenusWhenItOpens)
{
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 11, L"&Avaa\tCtrl+O");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"&Tiedosto");
    AppendMenuW(bar, MF_SEPARATOR, 0, nullptr);
    HWND wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, bar, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    SendMessageW(wnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    EXPECT_EQ(recorded(), "") << "not watched yet";
    gwshown_watch_thread();
    SendMessageW(wnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    SendMessageW(wnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), 0);
    EXPECT_EQ(recorded(), "menu\t&Tiedosto\nmenu\t&Avaa\\tCtrl+O\nmenu\t&Avaa\\tCtrl+O\n");
    DestroyWindow(wnd);
}

} // namespace
