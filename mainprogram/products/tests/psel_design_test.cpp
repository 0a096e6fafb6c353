// "Design data..." of the product view reaching the real design module: the
// beam of the sample set on its "Design cooling" method page, the design
// module of the program folder called as the product view calls it, its
// dialog answered by the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_layout.h"
#include "app_settings.h"
#include "mlib_host.h"
#include "modal_ui_harness.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_view_fixture.h"
#include "tav_test_support.h"

namespace {

void CALLBACK closeMenu(HWND, UINT, UINT_PTR, DWORD)
{
    EndMenu();
}

class DesignDataTest : public SearchViewTest {
protected:
    void SetUp() override
    {
        SearchViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(show("JEN"));
        ASSERT_NO_FATAL_FAILURE(openMethodsTab());
        const mlib_methodlisttype& methods = psel_product().methods;
        for (int i = 0; i < methods.count && cooling_ < 0; ++i)
            if (std::wcscmp(methods.entries[i].title, L"Design cooling") == 0)
                cooling_ = i;
        ASSERT_GE(cooling_, 0) << "the beam's design methods";
    }
    void TearDown() override
    {
        mlib_free_all();
        SearchViewTest::TearDown();
    }
    // A click on the product's methods side tab: its pop-up of methods,
    // closed again as a user who chooses none closes it.
    void openMethodsTab()
    {
        int16_t tab = -1;
        for (int16_t i = 0; i < app_tab_state().nsidetabs && tab < 0; ++i)
            if (psel_product().tabs[i].kind == PSEL_TAB_METHODS)
                tab = i;
        ASSERT_GE(tab, 0) << "the beam's methods tab";
        app_tab_state().reqsidetab = tab;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, closeMenu);
        psel_show_tab(wnd_);
        KillTimer(nullptr, timer);
    }
    // The configuration's call block as bytes, without the window the
    // host fills in on each call and the picture contexts the method page
    // makes anew for each run.
    static std::string blockBytes()
    {
        ombr_methoddatatype copy;
        std::memcpy(&copy, &psel_config_state().block, sizeof copy);
        copy.parent = nullptr;
        std::memset(static_cast<void*>(copy.dc), 0, sizeof copy.dc);
        return std::string(reinterpret_cast<const char*>(&copy), sizeof copy);
    }
    // Pixels other than white on a grid of every fourth pixel of the
    // picture's bitmap.
    static int inkedPixels(HDC dc)
    {
        BITMAP bm{};
        if (!dc || !GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm))
            return 0;
        const int saved = SaveDC(dc);
        SetMapMode(dc, MM_TEXT);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        int inked = 0;
        for (int y = 0; y < bm.bmHeight; y += 4)
            for (int x = 0; x < bm.bmWidth; x += 4)
                inked += (GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        RestoreDC(dc, saved);
        return inked;
    }
    static std::wstring panelTitle(HWND wnd)
    {
        wchar_t text[200] = L"";
        GetDlgItemTextW(wnd, PSEL_PANEL_TITLE_ID, text, 200);
        return text;
    }
    int cooling_ = -1;
};

TEST_F(DesignDataTest, TheMethodPageLetsTheDesignDialogOpenAndCancelChangesNothing)
{
    HWND designData = GetDlgItem(wnd_, PSEL_DESIGNDATA_ID);
    ASSERT_NE(designData, nullptr);
    {
        // The method page runs the design without its dialog.
        tavtest::ModalUiHarness none;
        app_view_method(wnd_, cooling_);
        EXPECT_TRUE(none.seen().empty()) << "the method page shows no box";
    }
    EXPECT_STREQ(mlib_last_call().library, "TAVDSG");
    EXPECT_EQ(mlib_last_call().number, 111);
    EXPECT_EQ(mlib_last_call().result, 0) << "the beam is designed and its pictures drawn";
    // The engineering-view page gives the picture its size of 1500 x 1700
    // and draws into the method page's first picture.
    EXPECT_EQ(psel_config_state().block.picwidth, 1500);
    EXPECT_EQ(psel_config_state().block.picheight, 1700);
    EXPECT_GT(inkedPixels(psel_config_state().block.dc[0]), 100);
    ASSERT_TRUE(IsWindowEnabled(designData)) << "a design method can edit its design";

    const std::string before = blockBytes();
    const std::wstring title = panelTitle(wnd_);
    tavtest::ModalUiHarness harness({IDCANCEL});
    std::vector<int> controls;
    harness.setOnShow([&](HWND dialog) {
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            controls.push_back(GetDlgCtrlID(c));
    });
    psel_design_data(wnd_);
    ASSERT_EQ(harness.seen().size(), 1u) << "one dialog, the beam's";
    EXPECT_EQ(harness.seen()[0].caption, L"Beam design dialog");
    EXPECT_EQ(harness.seen()[0].pressed, IDCANCEL);
    EXPECT_EQ(harness.seen()[0].owner, wnd_) << "owned by the main window";
    EXPECT_GT(controls.size(), 50u) << "the whole dialog was built";
    EXPECT_EQ(blockBytes(), before) << "Cancel keeps the design the block had";
    EXPECT_EQ(panelTitle(wnd_), title);
    EXPECT_EQ(psel_product().methods.index, cooling_) << "the method page stays";
    EXPECT_TRUE(IsWindowEnabled(designData));
}

// Without a method shown "Design data..." calls nothing and opens nothing.
TEST_F(DesignDataTest, NoMethodShownOpensNoDialog)
{
    const std::string before = blockBytes();
    tavtest::ModalUiHarness harness({IDCANCEL});
    psel_design_data(wnd_);
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_EQ(blockBytes(), before);
}

} // namespace
