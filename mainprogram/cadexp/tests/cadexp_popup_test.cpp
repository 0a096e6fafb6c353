// The CAD export popup: its items by the show and enable rules as one
// table, the facts read from the program folder, the settings, a running
// balancing program and the configured product, and the popup tracked:
// closed without a choice, and an item chosen whose driver then runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_settings.h"
#include "downloads/qa_netsettings.h"
#include "cadexp_drivers.h"
#include "cadexp_popup.h"
#include "mlib_host.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_test_support.h"
#include "psel_view_fixture.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace {

// The items of a menu: command and enabled, in order.
std::vector<std::pair<int, bool>> itemsOf(const cadexp_popupfacts& f)
{
    // The menu lives only inside this call: it is filled from the facts, read back item by item
    // and destroyed, so the show and enable rules can be checked without a window or a tracked
    // popup.
    HMENU menu = CreatePopupMenu();
    cadexp_popup_fill(menu, f);
    std::vector<std::pair<int, bool>> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Reading by position keeps the menu's order in the result. A separator would add a pair
        // of its own and fail the comparison.
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // Either flag is enough to make an item count as disabled, so it does not matter which of
        // the two the fill code uses.
        items.emplace_back(static_cast<int>(GetMenuItemID(menu, i)), (state & (MF_GRAYED | MF_DISABLED)) == 0);
    }
    DestroyMenu(menu);
    return items;
}

// Starts from zeroed facts, so a case has only a product code and a kind until it switches on the
// flags it is about.
cadexp_popupfacts configured(const char* code, int kind)
{
    cadexp_popupfacts f{};
    f.configured = 1;
    std::strcpy(f.code, code);
    f.kind = kind;
    return f;
}

} // namespace

TEST(CadexpPopup, ItemsFollowTheShowAndEnableRules)
{
    using Items = std::vector<std::pair<int, bool>>;
    struct Case {
        const char* what;
        cadexp_popupfacts facts;
        Items items;
    };
    std::vector<Case> cases;
    // The facts are copied into the case. That lets one variable f be changed step by step between
    // calls: setting f.kind to 6 for the panel leaves the "RFA 1" case before it at kind 1.
    auto add = [&cases](const char* what, const cadexp_popupfacts& facts, Items items) {
        cases.push_back(Case{what, facts, std::move(items)});
    };
    // As the cases show, 602 is the DXF item, 604 MagiCAD, 607 Revit, 603 Bentley, 605 the balance
    // window and 606 IDA.
    add("a beam: only the DXF item", configured("JEN/A-125-2400", 1), {{602, true}});
    // The refused families are recognised in upper or lower case, alone or followed by "-" or "/".
    // The DXF item stays in the menu for them but is disabled; KN8 just below shows that a similar
    // code is not caught.
    for (const char* code : {"kn7-100", "KN7", "zuj/1", "WOJ-2", "Muj", "ZOQ", "wim-9"})
        add(code, configured(code, 1), {{602, false}});
    add("KN8 is drawn", configured("KN8-100", 1), {{602, true}});
    cadexp_popupfacts none{};
    add("nothing configured", none, {{602, false}});
    // The rfa flag alone shows nothing. Item 604 needs magi; item 607 needs magi, rfa and a kind
    // other than 6, as the next four cases establish one change at a time.
    cadexp_popupfacts f = configured("JEN", 1);
    f.rfa = 1;
    add("without TavMagi no MagiCAD or Revit", f, {{602, true}});
    f.magi = 1;
    f.rfa = 0;
    add("RFA 0: no Revit", f, {{602, true}, {604, true}});
    f.rfa = 1;
    add("RFA 1: Revit", f, {{602, true}, {604, true}, {607, true}});
    f.kind = 6;
    add("a panel: no Revit", f, {{602, true}, {604, true}});
    // Two facts steer item 603: bentleyfile decides whether it is shown, bentleyavailable whether
    // it is enabled. With the file absent the item stays away even when the export is reported
    // available.
    f = configured("JEN", 1);
    f.bentleyfile = 1;
    add("Bentley not available", f, {{602, true}, {603, false}});
    f.bentleyavailable = 1;
    add("Bentley available", f, {{602, true}, {603, true}});
    f = configured("JEN", 1);
    f.bentleyavailable = 1;
    add("no TavBentley.dll", f, {{602, true}});
    f = configured("JEN", 1);
    f.balance = 1;
    add("a balance window", f, {{602, true}, {605, true}});
    f = configured("JEN", 1);
    f.ida = 1;
    add("IDA for a beam", f, {{602, true}, {606, true}});
    // Kind 5 disables the IDA item but leaves it shown. Without a product the item is enabled, so
    // it does not depend on a configuration the way the DXF item does.
    f.kind = 5;
    add("IDA for a damper", f, {{602, true}, {606, false}});
    none.ida = 1;
    add("IDA without a product", none, {{602, false}, {606, true}});
    f = configured("JEN", 1);
    f.magi = f.rfa = f.bentleyfile = f.bentleyavailable = f.balance = f.ida = 1;
    // The menu order is not the numeric order of the commands: 607 comes before 603. Vectors are
    // compared element by element, so a moved item fails here.
    add("all six, in order", f, {{602, true}, {604, true}, {607, true}, {603, true}, {605, true}, {606, true}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(itemsOf(c.facts), c.items);
    }
}

namespace {

// Runs the facts against an empty program folder and without a product view. The folder and the
// IDA setting are global, so both are saved in SetUp and put back in TearDown.
class CadexpPopupFactsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolder_ = app_settings().programfolder;
        savedIda_ = app_settings().idaexport;
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(dir_.path()).c_str());
        SetEnvironmentVariableA("TAV_CADEXP_LOG", pseltest::narrow(dir_.file(L"calls.log")).c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("TAV_CADEXP_LOG", nullptr);
        SetEnvironmentVariableA("TAV_CADEXP_AVAILABLE", nullptr);
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, savedFolder_.c_str());
        app_settings().idaexport = savedIda_;
    }
    bool install(const wchar_t* standin, const wchar_t* name)
    {
        return CopyFileW((tavtest::binPath() + L"\\" + standin).c_str(), dir_.file(name).c_str(), FALSE) != 0;
    }
    tavtest::TempDir dir_;
    std::string savedFolder_;
    int16_t savedIda_ = 0;
};

} // namespace

TEST_F(CadexpPopupFactsTest, FilesOfTheProgramFolderAndTheIdaSetting)
{
    // The zeros expected below for configured, rfa and bentleyavailable depend on this, so a
    // product left over from another test stops the test here.
    ASSERT_EQ(mlib_selection_config()->product.productid[0], '\0') << "no product is configured";
    app_settings().idaexport = 0;
    cadexp_popupfacts f;
    // The first call sees an empty folder and idaexport 0, the second both files and idaexport 1.
    // Comparing the two ties each change from 0 to 1 to what was added in between.
    cadexp_popup_facts(&f);
    EXPECT_EQ(f.configured, 0);
    EXPECT_EQ(f.magi, 0);
    EXPECT_EQ(f.bentleyfile, 0);
    EXPECT_EQ(f.balance, 0);
    EXPECT_EQ(f.ida, 0);
    // The files only have to exist.
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"TavMagi.DLL"), "x"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"TavBentley.dll"), "x"));
    app_settings().idaexport = 1;
    cadexp_popup_facts(&f);
    EXPECT_EQ(f.magi, 1);
    EXPECT_EQ(f.rfa, 0) << "no product, no model";
    EXPECT_EQ(f.bentleyfile, 1);
    EXPECT_EQ(f.bentleyavailable, 0) << "no product";
    EXPECT_EQ(f.ida, 1);
}

namespace {

// The program running with a product shown and configured as the product
// view does, and a program folder of the test's own.
class CadexpConfiguredTest : public SearchViewTest {
protected:
    void SetUp() override
    {
        // The base class comes first here and last in TearDown, so the folder saved is the one its
        // set-up left, and that folder is back in place when the base class cleans up.
        SearchViewTest::SetUp();
        savedFolder_ = app_settings().programfolder;
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(dir_.path()).c_str());
        SetEnvironmentVariableA("TAV_CADEXP_LOG", pseltest::narrow(dir_.file(L"calls.log")).c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("TAV_CADEXP_LOG", nullptr);
        SetEnvironmentVariableA("TAV_CADEXP_AVAILABLE", nullptr);
        if (offline_)
            qa_set_net_download_info(0, "", "", "", "");
        // This release and mlib_free_all come before the folder is restored and before dir_ is
        // destroyed; Windows cannot delete a DLL that is still loaded.
        cadexp_magidrop_release();
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, savedFolder_.c_str());
        SearchViewTest::TearDown();
    }
    bool install(const wchar_t* standin, const wchar_t* name)
    {
        // Copies a DLL from the test binaries under the name the program looks for. FALSE lets it
        // replace a file already there; the result is false when the copy fails.
        return CopyFileW((tavtest::binPath() + L"\\" + standin).c_str(), dir_.file(name).c_str(), FALSE) != 0;
    }
    std::string calls() { return tavtest::readFileBytes(dir_.file(L"calls.log")); }
    // The product view's last call: a diagram method of a stand-in library;
    // its result 0 leaves a diagram shown, 1 does not.
    static void diagramCall(int result)
    {
        SetEnvironmentVariableA("TAV_STUB_RESULT", std::to_string(result).c_str());
        mlib_methodtype m = {};
        m.number = 312;
        std::strcpy(m.library, "TAVDGR");
        auto block = std::make_unique<ombr_methoddatatype>();
        mlib_call(&m, block.get());
        SetEnvironmentVariableA("TAV_STUB_RESULT", nullptr);
        // A failed ASSERT leaves only this function, not the test that called it. Callers that
        // depend on the diagram state have to check for fatal failures themselves.
        ASSERT_EQ(mlib_has_diagram(), result == 0 ? 1 : 0);
    }
    // The sample beam shown offline with the CAD export library and the
    // diagram library in the program folder, after a diagram call with the
    // given result.
    void showWithCadLibraries(int diagramResult)
    {
        qa_set_net_download_info(1, "", "", "", "");
        // Set before the first ASSERT below, so TearDown undoes the offline mode even when this
        // helper returns early. Tests call the helper inside ASSERT_NO_FATAL_FAILURE for the same
        // reason.
        offline_ = true;
        show("JEN");
        ASSERT_TRUE(install(L"cadexp_magi_standin.dll", L"TavMagi.DLL"));
        ASSERT_TRUE(install(L"mlib_stub_method.dll", L"TAVDGR.DLL"));
        diagramCall(diagramResult);
    }
    tavtest::TempDir dir_;
    std::string savedFolder_;
    bool offline_ = false;
};

} // namespace

TEST_F(CadexpConfiguredTest, TheBentleyTestAndExportGetTheProductsGroupNumbers)
{
    show("JEN");
    const qpcexetype* config = mlib_selection_config();
    ASSERT_TRUE(psel_config_complete(config));
    // Groups and code are copied, because they are compared with the log only after several
    // further calls into the program.
    const std::string groups = config->product.groups;
    const std::string code = config->basecode;
    ASSERT_TRUE(install(L"cadexp_dsg_standin.dll", L"TAVDSG.DLL"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"TavBentley.dll"), "x"));
    for (const char* available : {"0", "1"}) {
        SCOPED_TRACE(available);
        SetEnvironmentVariableA("TAV_CADEXP_AVAILABLE", available);
        cadexp_popupfacts f;
        cadexp_popup_facts(&f);
        EXPECT_EQ(f.configured, 1);
        EXPECT_EQ(std::string(f.code), code);
        EXPECT_EQ(f.kind, 1) << "a beam";
        EXPECT_EQ(f.bentleyavailable, available[0] == '1' ? 1 : 0);
    }
    // The loop leaves TAV_CADEXP_AVAILABLE at "1", so the export runs in the available state.
    EXPECT_EQ(cadexp_bentley(wnd_), 0);
    // One availability line is expected for each of the two loop passes, then the export; the
    // export adds no availability line of its own. The arguments change places: groups then code
    // for the test, code then groups for the export.
    const std::string expected = "is_bentley_export_available|" + groups + "|" + code + "\n" +
                                 "is_bentley_export_available|" + groups + "|" + code + "\n" + "bentley_export|" +
                                 code + "|" + groups + "\n";
    EXPECT_EQ(calls(), expected);
}

TEST_F(CadexpConfiguredTest, TheSampleModelWithoutRfaOffersRevitAndTheDriverPassesTheFlag)
{
    ASSERT_NO_FATAL_FAILURE(showWithCadLibraries(1));
    // The model the view shows keeps its parameters: the defaults are read
    // from a copy.
    ASSERT_EQ(psel_load_tab_model(-1), 0);
    const qm_handle shown = psel_product().model;
    // A numeric parameter, changed from its value.
    char name[41] = "";
    double before = 0;
    bool changed = false;
    // Stops at the first parameter that can be read, set and read back. With a value of 125 it
    // writes 142 and needs 142 back; anything else moves on to the next index. When it ends, name
    // and before both belong to the changed parameter.
    for (int i = 0; i < qm_get_nparam(shown) && !changed; ++i) {
        double value = 0, back = 0;
        changed = qm_get_param_name_at(shown, i, name) == 0 && qm_get_param_value(shown, name, &value) == 0 &&
                  qm_set_param_value(shown, name, value + 17) == 0 && qm_get_param_value(shown, name, &back) == 0 &&
                  back == value + 17;
        before = value;
    }
    ASSERT_TRUE(changed) << "the sample model has a numeric parameter";
    cadexp_popupfacts f;
    cadexp_popup_facts(&f);
    EXPECT_EQ(f.magi, 1);
    EXPECT_EQ(f.rfa, 1) << "the sample model has no parameter RFA";
    EXPECT_EQ(cadexp_model_rfa(), 1);
    EXPECT_EQ(psel_product().model, shown);
    double after = 0;
    qm_get_param_value(shown, name, &after);
    // Had the RFA lookup reset the shown model to its defaults, this value would be back at
    // before.
    EXPECT_EQ(after, before + 17) << name;
    const std::string code = mlib_selection_config()->basecode;
    tavtest::ModalUiHarness harness({IDOK});
    // The refusal must come before the driver is reached: one message box, result -1 and an empty
    // log. After diagramCall(0) the same call goes through.
    EXPECT_EQ(cadexp_magidrop(wnd_, 1), -1) << "a beam needs a diagram shown";
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Flow pattern or dpt+Lp(A) diagram must be opened when Revit export is used!");
    EXPECT_EQ(calls(), "");
    diagramCall(0);
    EXPECT_EQ(cadexp_magidrop(wnd_, 1), 0);
    // With position 0, rfind is a starts-with test: only the function, the flag and the code are
    // fixed, the rest of the line is free.
    EXPECT_EQ(calls().rfind("magirevit_export|rfa=1|" + code + "|", 0), 0u) << calls();
}

namespace {

// Closes the popup tracked meanwhile.
void CALLBACK endMenu(HWND, UINT, UINT_PTR, DWORD)
{
    // EndMenu works on the calling thread's menu. That fits, because the popup's own message loop
    // dispatches this timer callback.
    EndMenu();
}

} // namespace

TEST(CadexpPopupTrack, ThePopupClosedWithoutAChoiceSendsNothing)
{
    HWND owner = CreateWindowW(L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(owner, nullptr);
    SetForegroundWindow(owner);
    // cadexp_popup blocks while the popup is open, so the timer has to be running beforehand.
    // Without a window SetTimer makes up an id, and KillTimer needs that returned id.
    const UINT_PTR timer = SetTimer(nullptr, 0, 300, endMenu);
    cadexp_popup(owner);
    KillTimer(nullptr, timer);
    MSG msg;
    bool command = false;
    // Empties the owner's queue; a single posted WM_COMMAND among the messages is enough to fail
    // the check.
    while (PeekMessageW(&msg, owner, 0, 0, PM_REMOVE))
        command = command || msg.message == WM_COMMAND;
    EXPECT_FALSE(command);
    DestroyWindow(owner);
}

namespace {

// The command the open popup is to choose.
UINT g_pick = 0;

// Chooses g_pick in the popup tracked meanwhile as the keyboard does: down
// to its item, then Enter; closes the popup when it has no such item.
void CALLBACK pickItem(HWND, UINT, UINT_PTR timer, DWORD)
{
    // Timers repeat, so this one is stopped first; otherwise the keys could be posted a second
    // time.
    KillTimer(nullptr, timer);
    // "#32768" is the window class of menus, and MN_GETHMENU gets the menu handle from such a
    // window. Without a popup menu stays null, the loop is skipped and the search counts as
    // failed.
    HWND popup = FindWindowW(L"#32768", nullptr);
    HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
    int downs = 0;
    bool found = false;
    for (int i = 0; menu && i < GetMenuItemCount(menu) && !found; ++i) {
        // The Down key passes over separators, so they must not be counted, while disabled items
        // are. For 604 behind 602 the count is 2.
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
            continue;
        ++downs;
        found = GetMenuItemID(menu, i) == g_pick;
    }
    if (!found) {
        // Without this the popup would stay open and cadexp_popup would not return.
        EndMenu();
        return;
    }
    // Posted rather than sent, because the menu loop takes its keys from the message queue once
    // this callback has returned.
    for (int i = 0; i < downs; ++i)
        PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
}

} // namespace

TEST_F(CadexpConfiguredTest, AnItemPickedInThePopupRunsItsDriver)
{
    ASSERT_NO_FATAL_FAILURE(showWithCadLibraries(0));
    const std::string code = mlib_selection_config()->basecode;
    tavtest::ModalUiHarness harness({IDOK});
    SetForegroundWindow(wnd_);
    g_pick = 604;
    SetTimer(nullptr, 0, 300, pickItem);
    cadexp_popup(wnd_);
    // The choice arrives as a message after the popup has closed, so messages are pumped until the
    // log has text or three seconds have passed.
    EXPECT_TRUE(pumpUntil([&] { return !calls().empty(); }, 3000)) << "the chosen command reached the driver";
    EXPECT_EQ(calls().rfind("magidrop_export|rfa=1|" + code + "|", 0), 0u) << calls();
    EXPECT_TRUE(harness.seen().empty());
}

// The IDA command with the real design module in the program folder: the
// configured beam's method data go to its settings dialog, and the table it
// calculates reaches the clipboard.
TEST_F(CadexpConfiguredTest, TheIdaCommandRunsTheDesignModulesExport)
{
    show("JEN");
    ASSERT_NE(mlib_selection_method_data(), nullptr);
    const int16_t method = mlib_selection_method_data()->method;
    ASSERT_TRUE(install(L"TavDsg.dll", L"TavDsg.dll"));
    // Emptied first, so that text found afterwards can only have been put there since.
    ASSERT_TRUE(OpenClipboard(wnd_));
    EmptyClipboard();
    CloseClipboard();
    // Two answers are needed: one for the settings dialog, one for the closing message checked as
    // seen()[1].
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    EXPECT_EQ(cadexp_ida(wnd_), 0);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[1].text, L"Data succesfully exported to clipboard!");
    std::wstring text;
    // The text is copied while the handle is locked and the clipboard open; the handle belongs to
    // the clipboard and is not freed here. If a step fails, text stays empty and the check below
    // reports it.
    if (OpenClipboard(wnd_)) {
        if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
            if (const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(h))) {
                text = p;
                GlobalUnlock(h);
            }
        }
        CloseClipboard();
    }
    EXPECT_FALSE(text.empty()) << "the capacity table";
    const int16_t after = mlib_selection_method_data()->method;
    EXPECT_EQ(after, method) << "the export worked on a copy";
}
