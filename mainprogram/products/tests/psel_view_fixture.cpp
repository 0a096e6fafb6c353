/*
 * Starts and stops the program's main window around each test and drives it through the program's
 * own functions. After each action the queued messages are pumped, since the tests read windows
 * and state directly afterwards. The helpers use the shared settings and tab state.
 */
#include "psel_view_fixture.h"

#include "app_layout.h"
#include "app_mainwnd.h"
#include "app_provisional.h"
#include "app_settings.h"
#include "psel_catalog.h"
#include "psel_product.h"
#include "psel_search.h"

void SearchViewTest::SetUp()
{
    wnd_ = shelltest::startProgram();
    ASSERT_NE(wnd_, nullptr);
    // The sample beam JEN belongs to the user group BEAMS only.
    app_copy_text(app_settings().productprofile, APP_NAME_SIZE, "BEAMS");
    // Must follow the profile change, so that the groups are read for BEAMS.
    psel_catalog_read_groups();
    showTab(1);
    app_provisional_reset();
}

void SearchViewTest::TearDown()
{
    shelltest::stopProgram(wnd_);
}

void SearchViewTest::showTab(int16_t tab)
{
    app_tab_state().reqtab = tab;
    app_view_switch(wnd_);
    pumpUntil([] { return false; }, 30);
}

void SearchViewTest::show(const char* id)
{
    psel_set_search_text(id);
    ASSERT_EQ(psel_find_product(wnd_, 0), 0) << id;
    pumpUntil([] { return false; }, 10);
    ASSERT_STREQ(psel_product().id, id);
}

void SearchViewTest::selectGroup(int32_t group)
{
    psel_group_selected(wnd_, group);
    pumpUntil([] { return false; }, 10);
}

bool SearchViewTest::pumpUntil(const std::function<bool()>& condition, unsigned timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A quit message is dropped, so the loop goes on.
            if (msg.message == WM_QUIT)
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (condition())
            return true;
        // Unsigned subtraction stays right when the tick count wraps.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(5);
    }
}
