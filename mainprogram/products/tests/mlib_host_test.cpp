// The method library host against stand-in libraries copied into a program
// folder of the test's own.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app_provisional.h"
#include "app_settings.h"
#include "mlib_host.h"
#include "psel_product.h"
#include "modal_ui_harness.h"
#include "psel_test_support.h"
#include "tav_test_support.h"

namespace {

class MethodHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // app_settings() hands out a reference to shared settings, so the old values are kept
        // before the test writes its own.
        app_settingstype& s = app_settings();
        savedFolder_ = s.programfolder;
        savedProfile_ = s.productprofile;
        savedEto_ = s.etobeam;
        app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(dir_.path()).c_str());
        app_copy_text(s.productprofile, APP_NAME_SIZE, "PROFILE7");
        s.etobeam = 1;
        log_ = pseltest::narrow(dir_.file(L"calls.log"));
        SetEnvironmentVariableA("TAV_STUB_LOG", log_.c_str());
        // A null value deletes the variable, so a result or send request from an earlier test
        // cannot reach this one.
        SetEnvironmentVariableA("TAV_STUB_RESULT", nullptr);
        SetEnvironmentVariableA("TAV_STUB_SEND", nullptr);
        app_provisional_reset();
        block_.reset(new ombr_methoddatatype());
    }
    void TearDown() override
    {
        // Windows won't delete the file of a loaded DLL, so the libraries are released while dir_
        // still exists. It also gives the next test an empty cache, which the slot counts rely on.
        mlib_free_all();
        app_settingstype& s = app_settings();
        app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, savedFolder_.c_str());
        app_copy_text(s.productprofile, APP_NAME_SIZE, savedProfile_.c_str());
        s.etobeam = savedEto_;
        SetEnvironmentVariableA("TAV_STUB_LOG", nullptr);
        SetEnvironmentVariableA("TAV_STUB_RESULT", nullptr);
        SetEnvironmentVariableA("TAV_STUB_SEND", nullptr);
        app_provisional_reset();
    }
    // Copies a stand-in of bin/ into the program folder under a name.
    void install(const wchar_t* stub, const std::wstring& name)
    {
        // FALSE allows an existing file of that name to be overwritten. The assertion leaves only
        // this helper, so the calling test carries on after a failed copy.
        ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\" + stub).c_str(), dir_.file(name).c_str(), FALSE));
    }
    // Cuts the log at each newline and returns one string per call made; text after the last
    // newline would be left out.
    std::vector<std::string> calls()
    {
        std::vector<std::string> lines;
        std::string text = tavtest::readFileBytes(dir_.file(L"calls.log"));
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    // The name goes in without the .DLL ending and must fit m.library with its terminator, as
    // strcpy doesn't check the size.
    static mlib_methodtype method(const char* library, int16_t number, int16_t kind = MLIB_KIND_LIBRARY)
    {
        mlib_methodtype m = {};
        m.number = number;
        m.kind = kind;
        std::strcpy(m.library, library);
        return m;
    }
    tavtest::TempDir dir_;
    std::string log_, savedFolder_, savedProfile_;
    uint8_t savedEto_ = 0;
    std::unique_ptr<ombr_methoddatatype> block_;
};

TEST_F(MethodHostTest, TheLibrarySeesTheHostFieldsAndTheMethodNumber)
{
    install(L"mlib_stub_method.dll", L"TAVDGR.DLL");
    block_->npictures = 5;
    block_->designstate = 2;
    block_->interactive = 0;
    const mlib_methodtype m = method("TAVDGR", 312);
    EXPECT_EQ(mlib_call(&m, block_.get()), 0);
    ASSERT_EQ(calls().size(), 1u);
    // The block went in with npictures at 5, yet the library logs pictures=0: the host clears the
    // count before the call. The profile and eto values are the ones SetUp wrote to the settings.
    EXPECT_EQ(calls()[0], "TAVDGR.DLL|ombr_entry|method=312|profile=PROFILE7|kind=D|eto=1|pictures=0|group=0|edit=0");
    EXPECT_EQ(mlib_cache_count(), 1);
    EXPECT_STREQ(mlib_cache_name(0), "TAVDGR");
}

TEST_F(MethodHostTest, ResultsComeBackSignExtended)
{
    install(L"mlib_stub_method.dll", L"TAVDGR.DLL");
    // Includes both ends of the 16-bit range. Without sign extension a 16-bit -1 would come back
    // as 65535.
    for (int expected : {0, 1, 999, -19999, -1, 32767, -32768}) {
        SetEnvironmentVariableA("TAV_STUB_RESULT", std::to_string(expected).c_str());
        const mlib_methodtype m = method("TAVDGR", 40);
        EXPECT_EQ(mlib_call(&m, block_.get()), expected);
        EXPECT_EQ(mlib_last_call().result, expected);
        EXPECT_EQ(mlib_last_call().number, 40);
        EXPECT_STREQ(mlib_last_call().library, "TAVDGR");
    }
    EXPECT_EQ(mlib_cache_count(), 1) << "loaded once";
}

TEST_F(MethodHostTest, DiagramAndDesignMethodQuestionsFollowTheLastCall)
{
    install(L"mlib_stub_method.dll", L"TAVDGR.DLL");
    install(L"mlib_stub_dsg.dll", L"TAVDSG.DLL");
    // A diagram needs result 0, but that isn't enough: 312 and 300 have one, 314 and 1302 don't.
    // The design answer is less strict about the result: TAVDSG 111 still counts at 999, where the
    // diagram is already gone, but not at -19999.
    const struct {
        const char* library;
        int16_t number;
        int result;
        int diagram;
        int design;  // with a method shown
    } cases[] = {
        {"TAVDGR", 312, 0, 1, 0}, {"TAVDGR", 314, 0, 0, 0}, {"TAVDGR", 1302, 0, 0, 0}, {"TAVDGR", 300, 0, 1, 0},
        {"TAVDGR", 312, 1, 0, 0}, {"TAVDSG", 111, 0, 1, 1}, {"TAVDSG", 111, 999, 0, 1}, {"TAVDSG", 111, -19999, 0, 0},
        {"TAVDSG", 600, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.library << " " << c.number << " -> " << c.result);
        SetEnvironmentVariableA("TAV_STUB_RESULT", std::to_string(c.result).c_str());
        const mlib_methodtype m = method(c.library, c.number);
        ASSERT_EQ(mlib_call(&m, block_.get()), c.result);
        EXPECT_EQ(mlib_has_diagram(), c.diagram);
        // mlib_is_design_method depends on the product's method index as well as on the last call,
        // so the same call is asked about twice, with index 0 and with -1.
        psel_product().methods.index = 0;
        EXPECT_EQ(mlib_is_design_method(), c.design);
        psel_product().methods.index = -1;
        EXPECT_EQ(mlib_is_design_method(), 0) << "no method shown";
    }
}

TEST_F(MethodHostTest, MissingLibraryAndMissingEntryAreReported)
{
    install(L"mlib_stub_noentry.dll", L"TAVLWT.DLL");
    // One answer for each message expected, used up in order. The harness has to exist before the
    // calls, or the modal messages would wait for a user.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    const mlib_methodtype missing = method("TAVDLW", 31);
    EXPECT_EQ(mlib_call(&missing, block_.get()), -1);
    EXPECT_EQ(mlib_last_call().result, -1);
    const mlib_methodtype noEntry = method("TAVLWT", 30);
    // The return value tells a missing entry (-2) from a failed load (-1), but the remembered
    // result is -1 for both.
    EXPECT_EQ(mlib_call(&noEntry, block_.get()), -2);
    EXPECT_EQ(mlib_last_call().result, -1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Cannot load methodlibrary\r\n" + dir_.file(L"TAVDLW.DLL"));
    EXPECT_EQ(harness.seen()[1].text, L"Cannot find methodfunction!");
    EXPECT_TRUE(calls().empty()) << "mingw's own decoration is not the entry";
    EXPECT_EQ(mlib_cache_count(), 1) << "only the library that loaded";
}

TEST_F(MethodHostTest, NamesWithAnythingButLettersAndDigitsAreRefused)
{
    // The files are really there, so names such as sub\TAVX, TAVX.Y and TAV X would load if the
    // host only tried the path. The refusal must come from the check of the name.
    CreateDirectoryW(dir_.file(L"sub").c_str(), nullptr);
    install(L"mlib_stub_method.dll", L"sub\\TAVX.DLL");
    install(L"mlib_stub_method.dll", L"TAVX.Y.DLL");
    install(L"mlib_stub_method.dll", L"TAV X.DLL");
    for (const char* name : {"TAVsub\\..\\sub\\TAVX", "sub\\TAVX", "sub/TAVX", "TAVX.Y", "TAV X", "TAV..\\TAVX", ""}) {
        SCOPED_TRACE(name);
        // A fresh harness for each name, so that the count of one message holds for every round.
        tavtest::ModalUiHarness harness({IDOK});
        const mlib_methodtype m = method(name, 1);
        EXPECT_EQ(mlib_call(&m, block_.get()), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the path after it open.
        EXPECT_EQ(harness.seen()[0].text.rfind(L"Cannot load methodlibrary\r\n", 0), 0u);
    }
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(mlib_cache_count(), 0);
}

TEST_F(MethodHostTest, TheThirtyFirstLibraryTakesTheLastSlot)
{
    std::vector<std::string> names;
    // One library more than the 30 slots of the cache.
    for (int i = 1; i <= 31; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "TAVL%02d", i);
        names.push_back(name);
        install(L"mlib_stub_method.dll", std::wstring(name, name + 6) + L".DLL");
    }
    for (int i = 0; i < 30; ++i) {
        const mlib_methodtype m = method(names[i].c_str(), 1);
        ASSERT_NE(mlib_load(&m), nullptr);
    }
    EXPECT_EQ(mlib_cache_count(), 30);
    const mlib_methodtype last = method("TAVL31", 1);
    ASSERT_NE(mlib_load(&last), nullptr);
    EXPECT_EQ(mlib_cache_count(), 30);
    // TAVL30 held index 29 and gives it up to TAVL31, while TAVL29 at index 28 is untouched. A
    // full cache therefore replaces its last entry, not its oldest.
    EXPECT_STREQ(mlib_cache_name(29), "TAVL31");
    EXPECT_STREQ(mlib_cache_name(28), "TAVL29");
    // Asking Windows by full path shows that the DLL has really left the process and not just the
    // host's list.
    EXPECT_EQ(GetModuleHandleW(dir_.file(L"TAVL30.DLL").c_str()), nullptr) << "freed";
    const mlib_methodtype again = method("TAVL30", 1);
    EXPECT_EQ(mlib_call(&again, block_.get()), 0);
    EXPECT_STREQ(mlib_cache_name(29), "TAVL30") << "loaded again on its next use";
    // The 31 loads leave no line in the log, because mlib_load doesn't run the entry; the single
    // mlib_call does.
    EXPECT_EQ(calls().size(), 1u);
}

// While TAVL30 (in the last slot) runs, the host loads another library: the
// cache is full, and the library on the stack must stay.
struct NestedLoad {
    static LRESULT CALLBACK proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == WM_APP + 7) {
            mlib_methodtype m = {};
            std::strcpy(m.library, "TAVL31");
            loaded = mlib_load(&m) != nullptr;
            return 0;
        }
        return DefWindowProcW(wnd, msg, wp, lp);
    }
    // Static because a window procedure has no object to write to; the test reads it after the
    // outer call returns.
    static bool loaded;
};
bool NestedLoad::loaded = false;

TEST_F(MethodHostTest, ALibraryWhoseCallRunsIsNeverFreed)
{
    for (int i = 1; i <= 31; ++i) {
        wchar_t name[16];
        swprintf(name, 16, L"TAVL%02d.DLL", i);
        install(L"mlib_stub_method.dll", name);
    }
    // Fills 29 slots, so that the call of TAVL30 below takes the thirtieth and last one.
    for (int i = 1; i <= 29; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "TAVL%02d", i);
        const mlib_methodtype m = method(name, 1);
        ASSERT_NE(mlib_load(&m), nullptr);
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = NestedLoad::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MlibNestedLoad";
    RegisterClassW(&wc);
    HWND parent = CreateWindowW(L"MlibNestedLoad", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(parent, nullptr);
    block_->parent = parent;
    SetEnvironmentVariableA("TAV_STUB_SEND", "1");
    SetEnvironmentVariableA("TAV_STUB_RESULT", "7");
    // Cleared here because a static keeps its value when the test is repeated in the same process.
    NestedLoad::loaded = false;
    const mlib_methodtype running = method("TAVL30", 1);
    EXPECT_EQ(mlib_call(&running, block_.get()), 7);
    EXPECT_TRUE(NestedLoad::loaded);
    EXPECT_EQ(mlib_cache_count(), 30);
    // The last slot is busy, so the host frees TAVL29 at index 28 instead. TAVL30 moves down from
    // 29 to 28 and TAVL31 takes index 29.
    EXPECT_STREQ(mlib_cache_name(28), "TAVL30") << "the running library stayed";
    EXPECT_STREQ(mlib_cache_name(29), "TAVL31");
    EXPECT_EQ(GetModuleHandleW(dir_.file(L"TAVL29.DLL").c_str()), nullptr) << "the last idle one went";
    // The window has to go first, as a class can't be unregistered while a window of it exists.
    DestroyWindow(parent);
    UnregisterClassW(L"MlibNestedLoad", wc.hInstance);
}

TEST_F(MethodHostTest, DesignCallsSetTheEditFlagOnlyDuringTheCall)
{
    install(L"mlib_stub_dsg.dll", L"TAVDSG.DLL");
    // An ordinary call first, so that the remembered number 312 and result 0 can be told from the
    // design call's 131 and 1.
    const mlib_methodtype before = method("TAVDSG", 312);
    SetEnvironmentVariableA("TAV_STUB_RESULT", "0");
    mlib_call(&before, block_.get());
    SetEnvironmentVariableA("TAV_STUB_RESULT", "1");
    const mlib_methodtype m = method("TAVDSG", 131);
    EXPECT_EQ(mlib_call_design(&m, block_.get()), 1);
    EXPECT_EQ(block_->interactive, 0);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[1], "TAVDSG.DLL|ombr_entry|method=131|profile=PROFILE7|kind=D|eto=1|pictures=0|group=0|edit=1");
    EXPECT_EQ(mlib_last_call().number, 312) << "a design call is not remembered";
    EXPECT_EQ(mlib_last_call().result, 0);
}

TEST_F(MethodHostTest, GroupEditingAndOwnSilencersBindTheDesignModulesExports)
{
    install(L"mlib_stub_dsg.dll", L"TavDsg.DLL");
    SetEnvironmentVariableA("TAV_STUB_RESULT", "0");
    // The kind picks the export: this call reaches beam_group_edit, where a library method would
    // reach ombr_entry.
    const mlib_methodtype group = method("TAVDSG", 550, MLIB_KIND_GROUP_EDIT);
    EXPECT_EQ(mlib_call(&group, block_.get()), 0);
    EXPECT_EQ(mlib_custom_silencer_list(nullptr), 0);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].rfind("TavDsg.DLL|beam_group_edit|", 0), 0u) << calls()[0];
    EXPECT_EQ(calls()[1].rfind("TavDsg.DLL|custom_silencer_list_dlg|", 0), 0u) << calls()[1];
    // Both exports are bound from one loaded copy of the module.
    EXPECT_EQ(mlib_cache_count(), 1);
}

TEST_F(MethodHostTest, ADesignModuleWithoutTheNamedExportsIsReported)
{
    // A library that loads under the design module's name but lacks both named exports, which
    // separates this case from a failed load.
    install(L"mlib_stub_method.dll", L"TavDsg.DLL");
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    const mlib_methodtype group = method("TAVDSG", 550, MLIB_KIND_GROUP_EDIT);
    // The same cause gives different codes: -1 for group editing, -2 for the silencer list, each
    // with its own message.
    EXPECT_EQ(mlib_call(&group, block_.get()), -1);
    EXPECT_EQ(mlib_custom_silencer_list(nullptr), -2);
    // No TAVDRCONFIG.DLL is installed, yet no load message appears: the drawing kind is turned
    // down before any load is tried.
    const mlib_methodtype drawing = method("TAVDRCONFIG", 1, MLIB_KIND_DRAWING);
    EXPECT_EQ(mlib_call(&drawing, block_.get()), -1);
    ASSERT_EQ(harness.seen().size(), 3u);
    EXPECT_EQ(harness.seen()[0].text, L"Not compatible dsg module");
    EXPECT_EQ(harness.seen()[1].text, L"Cannot find methodfunction!");
    EXPECT_EQ(harness.seen()[2].text, L"Product drawing method isn't available with current Tav version!");
    EXPECT_TRUE(calls().empty());
}

TEST_F(MethodHostTest, WithoutTheDesignModuleItsCallersGiveUpAfterTheLoadMessage)
{
    // Two answers for two calls: each shows the load message once and stops, with no second
    // message about a missing export.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    const mlib_methodtype group = method("TAVDSG", 550, MLIB_KIND_GROUP_EDIT);
    EXPECT_EQ(mlib_call(&group, block_.get()), -1);
    EXPECT_EQ(mlib_custom_silencer_list(nullptr), -1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Cannot load methodlibrary\r\n" + dir_.file(L"TavDsg.DLL"));
}

} // namespace
