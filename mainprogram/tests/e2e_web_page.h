// The web window's page as a user sees and takes it: its part of the main
// window's picture, how much of it is drawn, and its text as Edit > Select
// all and Edit > Copy put it on the clipboard.
#pragma once

#include "e2e_fixture.h"

namespace e2e {

class WebPageTest : public E2eTest {
protected:
    HWND webWindow() const { return GetDlgItem(main_, kWebWindowId); }
    // The page's text through the main window's Edit menu commands, read
    // from the clipboard (empty when none came).
    std::wstring copiedPage();
    // The web window's page once it is drawn, cut from the main window's
    // picture, which is saved as the step.
    tavtest::Image shootPage(const wchar_t* step);
    // The foot of the page: the End key in the web window, then the shot.
    tavtest::Image pageEnd(const wchar_t* step);
    // The share of the page's pixels (its scroll bars left out) that are not
    // the page's white background.
    static double inkShare(const tavtest::Image& image);
};

} // namespace e2e
