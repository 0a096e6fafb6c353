// Switching between the views of the main window, started as the program
// starts on the sample data: which child windows each view leaves, the
// product view with its tabs, its model tab, the engineer view, and opening
// a method in place and on the method page.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app_layout.h"
#include "app_provisional.h"
#include "app_settings.h"
#include "docs_attach.h"
#include "downloads/qa_netsettings.h"
#include "drawing/objects/qd_obj_query.h"
#include "engview_shell.h"
#include "formula/qfncparams.h"
#include "geometry/kernel/gm_model.h"
#include "engview_view.h"
#include "mlib_host.h"
#include "ord_list.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_search.h"
#include "psel_state.h"
#include "psel_test_support.h"
#include "psel_view_fixture.h"
#include "tav_test_support.h"
#include "modelview.h"
#include "webwnd.h"
#include "webwnd_test_support.h"
#include "window_image.h"

namespace {

// Collects the control ids of the direct children only. Windows nested deeper are not seen, and a
// child that is hidden but not destroyed still counts, so the tests below check that windows exist
// rather than that they are visible.
std::set<int> children(HWND wnd)
{
    std::set<int> ids;
    for (HWND c = GetWindow(wnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        ids.insert(GetDlgCtrlID(c));
    return ids;
}

// These controls are expected to come and go together: expectPanel wants all of them or none.
const int kPanel[] = {520, 530, 581, 582, 583, 584, 585, 586};
const int kSearch[] = {PSEL_TREE_ID, PSEL_LIST_ID, PSEL_FIND_ID};

// Starts each test on the search view with JEN as the selected list entry, so that showTab(5)
// opens JEN.
class ProductViewTest : public SearchViewTest {
protected:
    void SetUp() override
    {
        SearchViewTest::SetUp();
        // The group is selected before the loop, which looks for JEN in the list this leaves.
        selectGroup(6000);
        for (int i = 0; i < psel_list_count(); ++i) {
            psel_listitemtype item;
            if (psel_list_get(i, &item, nullptr) == 0 && std::strcmp(item.productid, "JEN") == 0)
                psel_state().selected = static_cast<int16_t>(i);
        }
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // index without checking it.
        ASSERT_GE(psel_state().selected, 0);
    }
    // Works on a set the caller took earlier, so several checks can share one snapshot. That set
    // does not follow later view changes and has to be taken again after each switch.
    void expectShown(const std::set<int>& ids, std::initializer_list<int> shown, bool yes)
    {
        for (int id : shown)
            EXPECT_EQ(ids.count(id), yes ? 1u : 0u) << "child " << id;
    }
    // Takes its own fresh snapshot of wnd_, so it can be called straight after a switch. A panel
    // that is only partly there fails for either value.
    void expectPanel(bool yes)
    {
        const std::set<int> ids = children(wnd_);
        for (int id : kPanel)
            EXPECT_EQ(ids.count(id), yes ? 1u : 0u) << "panel control " << id;
    }
};

TEST_F(ProductViewTest, SearchToProductShowsTheWebPageAndThePanelOnly)
{
    // Product pages are addressed on the maker's host; without one there is no address.
    struct Host {
        // The member initialiser reads the old host before the constructor body replaces it. The
        // destructor puts it back even when an ASSERT leaves the test early.
        std::string saved = docs_web_host();
        Host() { docs_set_web_host("https://maker.example"); }
        ~Host() { docs_set_web_host(saved.c_str()); }
    } host;
    showTab(5);
    const app_tabstatetype& t = app_tab_state();
    EXPECT_EQ(t.viewkind, APP_VIEW_PRODUCT);
    EXPECT_EQ(t.curtab, PSEL_VIEW_TAB);
    EXPECT_EQ(psel_content_mode(), PSEL_MODE_WEB);
    EXPECT_STREQ(psel_product().id, "JEN");
    EXPECT_STREQ(psel_product().name, "JEN active chilled beam");
    // Fatal because the entries 2 and 3 are dereferenced next, and app_side_tab gives null past
    // the last tab, as index 4 shows.
    ASSERT_EQ(t.nsidetabs, 4);
    EXPECT_STREQ(app_side_tab(2)->text, L"3-D model");
    EXPECT_STREQ(app_side_tab(3)->text, L"Attachments");
    EXPECT_EQ(app_side_tab(4), nullptr);
    const std::set<int> ids = children(wnd_);
    expectShown(ids, {WEBWND_ID}, true);
    expectShown(ids, {PSEL_TREE_ID, PSEL_LIST_ID, PSEL_FIND_ID, MODELVIEW_ID}, false);
    expectPanel(true);
    // 49 is the length of the expected text up to and including the slash after JEN, so only the
    // start of the address is compared and whatever follows is left open.
    EXPECT_EQ(webwnd_address().compare(0, 49, "https://maker.example/wp-json/tav/v1/product/JEN/"), 0)
        << webwnd_address();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(wnd_, PSEL_DESIGNDATA_ID))) << "no method tab is shown";

    showTab(1);
    const std::set<int> back = children(wnd_);
    for (int id : kSearch)
        EXPECT_EQ(back.count(id), 1u) << id;
    expectShown(back, {WEBWND_ID, MODELVIEW_ID}, false);
    expectPanel(false);
    EXPECT_EQ(app_tab_state().nsidetabs, 0);
}

// The 3-D view is a tab of the product view: the main window frames it
// there as it frames the view's window in any other view.
TEST_F(ProductViewTest, TheModelTabIsFramed)
{
    qa_set_net_download_info(1, "", "", "", "");
    showTab(5);
    // A side tab is opened by writing its index to reqsidetab and then calling psel_show_tab.
    // Index 2 is the "3-D model" tab.
    app_tab_state().reqsidetab = 2;
    psel_show_tab(wnd_);
    ASSERT_TRUE(modelview_exists());
    EXPECT_EQ(app_tab_state().viewkind, APP_VIEW_PRODUCT);
    RECT r{};
    GetWindowRect(modelview_window(), &r);
    // GetWindowRect gives screen coordinates. They are mapped, as two points, to the client area
    // of wnd_, because the captured image is addressed in client pixels.
    MapWindowPoints(nullptr, wnd_, reinterpret_cast<POINT*>(&r), 2);
    // RDW_UPDATENOW has the painting done before the call returns, so the capture sees the
    // finished frame.
    RedrawWindow(wnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const tavtest::Image shot = tavtest::captureClient(wnd_);
    ASSERT_FALSE(shot.empty());
    // Each side is sampled at its middle, away from the corners where the strokes of two sides
    // meet.
    const int midx = (r.left + r.right) / 2, midy = (r.top + r.bottom) / 2;
    // The right and bottom of a RECT lie just outside the window, the left and top just inside.
    // For a window from x = 100 to 300 the strokes on the right are at 300 and 301, those on the
    // left at 99 and 98.
    const struct {
        int x, y, colour;
    } strokes[] = {
        {midx, r.bottom, COLOR_BTNFACE},       {r.right, midy, COLOR_BTNFACE},
        {midx, r.bottom + 1, COLOR_3DHILIGHT}, {r.right + 1, midy, COLOR_3DHILIGHT},
        {r.left - 1, midy, COLOR_BTNSHADOW},   {midx, r.top - 1, COLOR_BTNSHADOW},
        {r.left - 2, midy, COLOR_BTNSHADOW},   {midx, r.top - 2, COLOR_BTNSHADOW},
    };
    for (const auto& s : strokes) {
        const COLORREF c = GetSysColor(s.colour);
        // A COLORREF keeps red in its lowest byte while the image keeps it in the highest of the
        // three, so the channels are put in the other order: 0x00302010 becomes 0x102030.
        const uint32_t rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        EXPECT_EQ(shot.at(s.x, s.y), rgb) << s.x << ", " << s.y;
    }
    qa_set_net_download_info(0, "", "", "", "");
}

TEST_F(ProductViewTest, TheModelTabKeepsThePanelAndClosesTheWebWindow)
{
    qa_set_net_download_info(1, "", "", "", "");
    showTab(5);
    app_tab_state().reqsidetab = 2;
    psel_show_tab(wnd_);
    const std::set<int> ids = children(wnd_);
    expectShown(ids, {MODELVIEW_ID}, true);
    expectShown(ids, {WEBWND_ID}, false);
    expectPanel(true);
    EXPECT_EQ(psel_content_mode(), PSEL_MODE_MODEL_DIMENSIONS) << "the entry carries the flag D";
    EXPECT_EQ(app_tab_state().cursidetab, 2);
    ASSERT_NE(psel_product().model, nullptr) << "JEN's second model name, per duct size, in the sample data";
    // The picture is read into a model the test itself owns, which is initialised before the call
    // and released after the count is checked.
    gm_model shown;
    gm_model_init(&shown);
    EXPECT_EQ(qd_obj_getpic(modelview_handle(), 1, &shown), 0) << "the view shows the model's picture";
    EXPECT_GT(shown.count, 0);
    gm_model_release(&shown);
    double d = 0;
    qfncparams_get_nmbv(&mlib_selection_config()->params, "D", &d);
    // The file name carries the value of the parameter D as a whole number. The cast matters,
    // since std::to_string of a double 125 would give "125.000000" instead of "125".
    EXPECT_EQ(std::string(psel_product().modelfile),
              "arvela_adevice_JEN_" + std::to_string(static_cast<int>(d)) + ".qmd");

    // The handle is kept to tell a reload from a model left in place. The name passed next has
    // other case and no size, yet with the flag D it stands for the file already loaded.
    qm_handle loaded = psel_product().model;
    EXPECT_EQ(psel_load_model("ARVELA_ADEVICE_jen.qmd", 'D'), 0);
    EXPECT_EQ(psel_product().model, loaded) << "the same name without case keeps the model";
    // A load that fails does not keep the earlier model, so this check comes last.
    EXPECT_EQ(psel_load_model("no_such_model.QMD", '\0'), -1);
    EXPECT_EQ(psel_product().model, nullptr);
    qa_set_net_download_info(0, "", "", "", "");
}

TEST_F(ProductViewTest, TheEngineerViewClosesTheWebWindowAndThePanel)
{
    // The engineer view is entered once from the product view and once from the search view, as
    // each leaves different child windows to be closed.
    for (int first : {5, 1}) {
        SCOPED_TRACE(first);
        showTab(static_cast<int16_t>(first));
        app_provisional_reset();
        showTab(3);
        EXPECT_EQ(app_tab_state().viewkind, APP_VIEW_ENGINEER);
        EXPECT_EQ(psel_content_mode(), PSEL_MODE_ENGINEER);
        EXPECT_TRUE(engview_exists());
        EXPECT_TRUE(IsWindowVisible(engview().list(true))) << "the engineer view's lists";
        const std::set<int> ids = children(wnd_);
        expectShown(ids, {WEBWND_ID, MODELVIEW_ID, PSEL_TREE_ID, PSEL_LIST_ID, PSEL_FIND_ID}, false);
        expectPanel(false);
    }
    // The loop ends in the engineer view, so this switch also shows that leaving it destroys it.
    showTab(2);
    EXPECT_EQ(app_tab_state().viewkind, APP_VIEW_SELECTED);
    ASSERT_NE(ordlist_window(), nullptr);
    EXPECT_TRUE(IsWindowVisible(ordlist_window()));
    EXPECT_FALSE(engview_exists());
}

// The engineer view shown after the product view stands where it stands
// after the order list: no product tabs beside it, its lists in the whole
// view area (not in what the product view's layout left them).
TEST_F(ProductViewTest, TheEngineerViewAfterTheProductViewTakesTheWholeViewArea)
{
    // Returns the left list's rectangle first and the right one's second, in client coordinates of
    // the main window. It asks engview() anew at each call, so the engineer view must exist by
    // then, which the ASSERT before each call ensures.
    const auto listRects = [&] {
        std::vector<RECT> rects;
        for (bool right : {false, true}) {
            RECT r{};
            GetWindowRect(engview().list(right), &r);
            MapWindowPoints(nullptr, wnd_, reinterpret_cast<POINT*>(&r), 2);
            rects.push_back(r);
        }
        return rects;
    };
    // The reference layout is measured first, coming from the order list, before the product view
    // has been opened in this test.
    showTab(2);
    showTab(3);
    ASSERT_TRUE(engview_exists());
    const std::vector<RECT> afterOrderList = listRects();
    showTab(5);
    // Guards the premise: without side tabs in the product view, the comparison below would prove
    // nothing about them.
    ASSERT_GT(app_tab_state().nsidetabs, 1) << "JEN's product, design and model tabs";
    showTab(3);
    ASSERT_TRUE(engview_exists());
    EXPECT_EQ(app_tab_state().nsidetabs, 0);
    const std::vector<RECT> afterProduct = listRects();
    for (size_t i = 0; i < afterProduct.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "left list" : "right list");
        EXPECT_EQ(afterProduct[i].left, afterOrderList[i].left);
        EXPECT_EQ(afterProduct[i].right, afterOrderList[i].right);
        EXPECT_EQ(afterProduct[i].top, afterOrderList[i].top);
        EXPECT_EQ(afterProduct[i].bottom, afterOrderList[i].bottom);
    }
}

// The product's side tabs belong to the product view: the order list shows
// none (a click there finds no tab), and the product view has them again.
TEST_F(ProductViewTest, TheOrderListShowsNoProductTabs)
{
    showTab(5);
    // Copied by value, because the state changes with the switch to the order list and the count
    // is compared again at the end.
    const int16_t tabs = app_tab_state().nsidetabs;
    ASSERT_GT(tabs, 1) << "JEN's product, design and model tabs";
    showTab(2);
    EXPECT_EQ(app_tab_state().viewkind, APP_VIEW_SELECTED);
    EXPECT_EQ(app_tab_state().nsidetabs, 0);
    EXPECT_EQ(app_side_tab(0), nullptr);
    // The point lies just inside the place of the side tab with index 1, which the product view
    // had because its count was above one. The result -1 means that no tab is hit.
    EXPECT_EQ(app_side_tab_under(app_layout_record(), app_tab_state(), app_layout_record().sidecolx + 20,
                                 app_layout_record().sidetaby[1] + 5),
              -1);
    showTab(5);
    EXPECT_EQ(app_tab_state().nsidetabs, tabs);
}

TEST_F(ProductViewTest, PreviousAndNextStepThroughTheListAndStopAtItsEnds)
{
    showTab(5);
    const int16_t at = psel_state().selected;
    char before[PSEL_CODE_TEXT_SIZE];
    // The id is copied because stepping fills the same product block with another product.
    std::strcpy(before, psel_product().id);
    showTab(6);
    // With JEN at index 3 of 8, tab 6 moves to 4 and tab 4 goes back to 3. If JEN is the last
    // entry, tab 6 must change nothing and no step back is made. Both ways end on the id held in
    // before.
    if (at + 1 < psel_list_count()) {
        EXPECT_EQ(psel_state().selected, at + 1);
        EXPECT_STRNE(psel_product().id, before);
        EXPECT_EQ(app_tab_state().curtab, PSEL_VIEW_TAB);
        showTab(4);
    }
    EXPECT_STREQ(psel_product().id, before);
    // The selection is set directly and the product view opened again, so that the step back
    // starts from the first entry.
    psel_state().selected = 0;
    showTab(5);
    char first[PSEL_CODE_TEXT_SIZE];
    std::strcpy(first, psel_product().id);
    showTab(4);
    EXPECT_STREQ(psel_product().id, first) << "stepping before the first product changes nothing";
    EXPECT_EQ(psel_state().selected, 0);
}

TEST_F(ProductViewTest, TheHelpViewReadsTheHelpTabs)
{
    showTab(0);
    EXPECT_EQ(app_tab_state().viewkind, APP_VIEW_HELP);
    EXPECT_EQ(app_tab_state().nsidetabs, 1);
    // The help tabs are read into the same block as a product's tabs, but no product name comes
    // with them.
    EXPECT_STREQ(psel_product().name, "");
    expectShown(children(wnd_), {WEBWND_ID}, true);
    expectPanel(false);
    // The help view's tab is an ordinary web page: its page is shown.
    EXPECT_EQ(psel_product().tabs[0].kind, PSEL_TAB_WEB);
    EXPECT_EQ(psel_content_mode(), PSEL_MODE_WEB);
}

TEST_F(ProductViewTest, TheMainTabsCarryTheirKindsAndTitles)
{
    // The last three tabs share one kind and title although they act differently: 4 steps back, 5
    // shows the selected product and 6 steps forward.
    const struct {
        int16_t kind;
        const wchar_t* line1;
        const wchar_t* line2;
    } tabs[] = {{PSEL_TAB_HELP, L"Help", L""},           {PSEL_TAB_SEARCH, L"Product", L"search"},
                {PSEL_TAB_SELECTED, L"Selected", L"products"}, {PSEL_TAB_ENGINEER, L"Engineer", L"view"},
                {PSEL_TAB_PRODUCT, L"Product", L""},     {PSEL_TAB_PRODUCT, L"Product", L""},
                {PSEL_TAB_PRODUCT, L"Product", L""}};
    for (int16_t i = 0; i < 7; ++i) {
        ASSERT_NE(app_tab_title(i), nullptr);
        EXPECT_EQ(app_tab_title(i)->kind, tabs[i].kind) << i;
        EXPECT_STREQ(app_tab_title(i)->line1, tabs[i].line1) << i;
        EXPECT_STREQ(app_tab_title(i)->line2, tabs[i].line2) << i;
    }
    EXPECT_EQ(app_tab_title(7), nullptr);
    // Seven tabs have the indexes 0 to 6, so 7 is the first one outside. The request is written by
    // hand here so that the return value of the switch can be checked.
    app_tab_state().reqtab = 7;
    EXPECT_EQ(app_view_switch(wnd_), -1);
}

// Puts two methods of a stub library in place of JEN's own: index 0 is number 111, which opens the
// method page, and index 1 is number 600, which runs in place.
class MethodViewTest : public ProductViewTest {
protected:
    void SetUp() override
    {
        ProductViewTest::SetUp();
        saved_ = app_settings().programfolder;
        // The program folder becomes a temporary one that holds the stub under the library name
        // the method entries give. The old folder is saved first and put back in TearDown.
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(dir_.path()).c_str());
        ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\mlib_stub_method.dll").c_str(),
                              dir_.file(L"TAVARVELA04.DLL").c_str(), FALSE));
        // The product is opened before its methods are replaced, since opening it fills the block
        // that is edited here.
        showTab(5);
        psel_producttype& p = psel_product();
        p.methods.count = 2;
        for (int i = 0; i < 2; ++i) {
            mlib_methodtype& m = p.methods.entries[i];
            // Clears the whole entry, so that nothing of the product's own method remains in the
            // fields not set below.
            m = mlib_methodtype();
            m.number = static_cast<int16_t>(i ? 600 : 111);
            m.inplace = static_cast<int16_t>(i);
            std::strcpy(m.library, "TAVARVELA04");
        }
        app_provisional_reset();
    }
    void TearDown() override
    {
        // Windows does not delete a DLL that is still loaded, so the libraries are freed before
        // the fixture and its temporary folder go.
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, saved_.c_str());
        ProductViewTest::TearDown();
    }
    tavtest::TempDir dir_;
    std::string saved_;
};

TEST_F(MethodViewTest, AMethodInPlaceLeavesThePageShownBefore)
{
    const std::string page = webwnd_address();
    app_view_method(wnd_, 1);
    EXPECT_EQ(mlib_last_call().number, 600) << "the in-place method ran";
    EXPECT_EQ(webwnd_address(), page);
    EXPECT_EQ(psel_content_mode(), PSEL_MODE_WEB);
    EXPECT_EQ(psel_method_shown(), -1);
    // Neither the current nor the requested side tab has moved, so no switch is left waiting for
    // the next psel_show_tab.
    EXPECT_EQ(app_tab_state().cursidetab, 0);
    EXPECT_EQ(app_tab_state().reqsidetab, 0);
    expectShown(children(wnd_), {WEBWND_ID}, true);
    expectPanel(true);
}

TEST_F(MethodViewTest, AMethodOpensTheMethodPageWithThePanel)
{
    app_view_method(wnd_, 0);
    EXPECT_EQ(psel_content_mode(), PSEL_MODE_METHOD);
    EXPECT_EQ(psel_method_shown(), 0);
    const std::string page = webwnd_address();
    // "Tav_Method.html" has 15 characters. The size is tested first because the unsigned
    // subtraction would wrap for a shorter address and substr would then throw.
    EXPECT_EQ(page.size() > 15 ? page.substr(page.size() - 15) : page, "Tav_Method.html");
    expectShown(children(wnd_), {WEBWND_ID}, true);
    expectPanel(true);
    webwnd_clear_calls();
    psel_write_method_page();
    EXPECT_EQ(webwnd_calls(), "openUrl " + page + "\n") << "the page of the last run is shown again";

    webwnd_clear_calls();
    // The list holds two methods, so 2 is the first index past its end and -1 lies before its
    // start.
    app_view_method(wnd_, 2);
    app_view_method(wnd_, -1);
    EXPECT_EQ(psel_method_shown(), 0) << "outside the list nothing happens";
    EXPECT_EQ(webwnd_calls(), "");
}

// The product page disables "Design data..."; a method run on the method
// page sets it by the edit flag the method left in the block.
TEST_F(MethodViewTest, TheMethodPageSetsDesignDataByTheMethodsEditFlag)
{
    // One handle serves all the runs, so the test also relies on the button not being created anew
    // when the method page is shown.
    HWND designData = GetDlgItem(wnd_, PSEL_DESIGNDATA_ID);
    ASSERT_NE(designData, nullptr);
    EXPECT_FALSE(IsWindowEnabled(designData)) << "the product page is shown";
    // The flag goes on, off and on again, so a button that merely stays as it was fails in one of
    // the rounds.
    for (const char* edit : {"1", "0", "1"}) {
        SCOPED_TRACE(edit);
        SetEnvironmentVariableA("TAV_STUB_EDIT", edit);
        app_view_method(wnd_, 0);
        EXPECT_EQ(IsWindowEnabled(designData) != FALSE, edit[0] == '1');
    }
    // The environment belongs to the whole process, so the variable is removed to keep it from
    // reaching the tests that follow.
    SetEnvironmentVariableA("TAV_STUB_EDIT", nullptr);
}

TEST_F(MethodViewTest, AResultOfOneShowsNoPageAndKeepsTheProduct)
{
    webwnd_clear_calls();
    SetEnvironmentVariableA("TAV_STUB_RESULT", "1");
    app_view_method(wnd_, 0);
    SetEnvironmentVariableA("TAV_STUB_RESULT", nullptr);
    EXPECT_EQ(mlib_last_call().result, 1);
    // Other calls to the web window may be logged; only the opening of a page is ruled out.
    EXPECT_EQ(webwnd_calls().find("openUrl"), std::string::npos) << webwnd_calls();
    EXPECT_STREQ(psel_product().id, "JEN");
}

TEST_F(MethodViewTest, DesignDataRunsTheMethodShownAsADesignRow)
{
    const std::string log = pseltest::narrow(dir_.file(L"calls.log"));
    SetEnvironmentVariableA("TAV_STUB_LOG", log.c_str());
    psel_design_data(wnd_);
    EXPECT_TRUE(tavtest::readFileBytes(dir_.file(L"calls.log")).empty()) << "no method is shown";
    app_view_method(wnd_, 0);
    // The run that opened the method page has been logged as well. Deleting the log leaves only
    // the call made by psel_design_data, so the checks for method=111 and edit=1 cannot be met by
    // the earlier run.
    DeleteFileW(dir_.file(L"calls.log").c_str());
    SetEnvironmentVariableA("TAV_STUB_RESULT", "1");
    psel_design_data(wnd_);
    SetEnvironmentVariableA("TAV_STUB_RESULT", nullptr);
    SetEnvironmentVariableA("TAV_STUB_LOG", nullptr);
    const std::string calls = tavtest::readFileBytes(dir_.file(L"calls.log"));
    EXPECT_NE(calls.find("method=111"), std::string::npos) << calls;
    EXPECT_NE(calls.find("edit=1"), std::string::npos) << "a design row call: " << calls;
    EXPECT_STREQ(psel_product().id, "JEN") << "the result 1 names the same product";
}

} // namespace
