// The main window started as the program starts on the sample data of bin/,
// with the product search tab shown to a user of the product profile
// "BEAMS".
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "shell_test_support.h"

class SearchViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Shows a tab of the main window as a click on it does.
    void showTab(int16_t tab);
    // Finds a product and shows it in the product view, as the search does.
    void show(const char* id);
    // Selects a group as a click in the tree does.
    void selectGroup(int32_t group);
    // Dispatches the window's messages until the condition holds (at most
    // timeoutMs); whether it held.
    bool pumpUntil(const std::function<bool()>& condition, unsigned timeoutMs);
    HWND wnd_ = nullptr;
    shelltest::ShellRecorder shell_;
};
