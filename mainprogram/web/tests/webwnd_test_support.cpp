/*
 * Reads back what the web window and its control did, for the tests to compare. Both texts are
 * fetched in two calls, first with no buffer for the length, then into a buffer one char longer
 * for the ending zero.
 */
#include "webwnd_test_support.h"

#include <vector>

#include "webwnd.h"
#include "zorbrowser.h"

std::string webwnd_address()
{
    HWND w = webwnd_handle();
    if (!w)
        return std::string();
    std::vector<char> text(static_cast<size_t>(WebBCtrl_address(w, nullptr, 0)) + 1);
    WebBCtrl_address(w, text.data(), static_cast<int>(text.size()));
    return text.data();
}

RECT webwnd_rect()
{
    RECT r = {};
    if (HWND w = webwnd_handle()) {
        GetWindowRect(w, &r);
        // Maps the rectangle as two points, its top left and bottom right corners.
        MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

std::string webwnd_calls()
{
    std::vector<char> text(static_cast<size_t>(WebBCtrl_log(nullptr, 0)) + 1);
    WebBCtrl_log(text.data(), static_cast<int>(text.size()));
    return text.data();
}

void webwnd_clear_calls()
{
    WebBCtrl_clearLog();
}
