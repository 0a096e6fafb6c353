// The main window resized with the product view open: the configuration
// panel's controls follow it as its painted labels do, to the places a tab
// switch gives them.
#include "e2e_fixture.h"

#include <map>
#include <string>

#include "tav_test_support.h"

namespace {

// The product tab of the tab bar, right of "Selected products".
const POINT kProductViewTab = {601, 40};

class WindowSizeTest : public e2e::E2eTest {
protected:
    // Each panel control (title, drop-downs, "..." buttons, commands) by its
    // id, in client coordinates of the main window.
    std::map<int, RECT> panelPlaces() const
    {
        std::map<int, RECT> places;
        for (int id = e2e::kPanelTitleId; id <= 586; ++id) {
            HWND control = GetDlgItem(main_, id);
            if (!control || !IsWindowVisible(control))
                continue;
            RECT r = {};
            GetWindowRect(control, &r);
            MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&r), 2);
            // A drop-down's window holds its list's height; its edit box is
            // what lies on the panel.
            if (id >= e2e::kFirstComboId && id < e2e::kFirstComboId + 5)
                r.bottom = r.top + static_cast<LONG>(SendMessageW(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6;
            places[id] = r;
        }
        return places;
    }
    // The main window given a new outer size; false when its client area
    // did not take it.
    bool resize(int dx, int dy)
    {
        RECT outer = {}, before = {};
        GetWindowRect(main_, &outer);
        GetClientRect(main_, &before);
        SetWindowPos(main_, nullptr, 0, 0, outer.right - outer.left + dx, outer.bottom - outer.top + dy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const bool taken = progrun::waitFor(
            [&] {
                RECT now = {};
                GetClientRect(main_, &now);
                return now.bottom - before.bottom == dy;
            },
            e2e::kStepWait);
        progrun::waitIdle(main_);
        return taken;
    }
};

TEST_F(WindowSizeTest, ThePanelFollowsTheMainWindowToWhereATabSwitchPlacesIt)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"jen", L"ws_product_view", L"JEN/", 3));
    const std::map<int, RECT> first = panelPlaces();
    ASSERT_GE(first.size(), 1u + 3 + 3 + 6) << "title, drop-downs, their buttons and the commands";

    struct Step {
        int dx, dy;
        const wchar_t* shot;
    };
    for (const Step& step : {Step{-60, -150, L"ws_shrunk"}, Step{100, 170, L"ws_enlarged"}}) {
        SCOPED_TRACE(progrun::narrow(step.shot));
        ASSERT_TRUE(resize(step.dx, step.dy));
        shoot(main_, step.shot);
        RECT client = {};
        GetClientRect(main_, &client);
        const std::map<int, RECT> resized = panelPlaces();
        EXPECT_EQ(resized.size(), first.size()) << "every control stays shown";
        for (const auto& [id, r] : resized) {
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
                << "control " << id << " at " << r.left << "," << r.top << " " << r.right << "," << r.bottom
                << " outside the client area " << client.right << "x" << client.bottom;
        }

        // A tab switch lays the panel out anew: the same places.
        ASSERT_NE(showOrderList(), nullptr);
        click(main_, kProductViewTab);
        ASSERT_NE(progrun::waitForChild(main_, e2e::kPanelTitleId, e2e::kStepWait), nullptr) << "the product view";
        progrun::waitIdle(main_);
        const std::map<int, RECT> switched = panelPlaces();
        ASSERT_EQ(switched.size(), resized.size());
        for (const auto& [id, r] : switched) {
            const RECT& was = resized.at(id);
            EXPECT_TRUE(EqualRect(&r, &was)) << "control " << id << " resized at " << was.left << "," << was.top
                                             << ", after a tab switch at " << r.left << "," << r.top;
        }
    }
    closeProgram();
}

} // namespace
