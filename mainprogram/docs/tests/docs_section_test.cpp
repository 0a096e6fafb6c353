// The method section over the test drawing library: a whole page of its
// pictures in picture group n, an error page, nothing for results 1 and
// in-place methods, and nothing without a web window.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "app_settings.h"
#include "docs_section.h"
#include "html_page.h"
#include "mlib_host.h"
#include "mlib_methods.h"
#include "ombr_methoddata.h"
#include "tav_test_support.h"
#include "web_test_support.h"
#include "webwnd.h"

namespace {

// Runs docs_method_section against a stub drawing library and compares the returned HTML with a
// page built from the same helpers. The fixture copies the stub into a temporary program folder,
// frees loaded libraries so that this copy is the one found, and creates the web window that the
// section needs. Each run then steers the stub through two environment variables, so result code
// and pictures can vary without another library.
class DocsSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = app_settings().programfolder;
        ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\mlib_stub_draw.dll").c_str(),
                              program_.file(L"TAVDRAW.DLL").c_str(), FALSE));
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, webtest::narrow(program_.path()).c_str());
        HINSTANCE instance = GetModuleHandleW(nullptr);
        webwnd_register(instance);
        parent_ = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                  instance, nullptr);
        ASSERT_NE(webwnd_create(parent_, 0, 0, 700, 500), nullptr);
        method_.number = 100;
        // The name has no extension and must match the file copied above, TAVDRAW.DLL, or the
        // method's library is not found.
        std::strcpy(method_.library, "TAVDRAW");
    }
    void TearDown() override
    {
        webwnd_close();
        DestroyWindow(parent_);
        mlib_free_all();
        // Passing null removes the variable, so the next test does not inherit this one's result
        // or pictures.
        SetEnvironmentVariableA("TAV_STUB_RESULT", nullptr);
        SetEnvironmentVariableA("TAV_STUB_PICTURES", nullptr);
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, saved_.c_str());
    }
    int run(const char* result, const char* pictures, int group, std::wstring& text)
    {
        // The variables are set before the section runs because the stub takes its behaviour from
        // them. A null argument leaves the variable undefined, and the method block is reset below
        // so that nothing from an earlier run remains in it.
        SetEnvironmentVariableA("TAV_STUB_RESULT", result);
        SetEnvironmentVariableA("TAV_STUB_PICTURES", pictures);
        *block_ = ombr_methoddatatype();
        return docs_method_section(&method_, block_.get(), group, text);
    }
    tavtest::TempDir program_;
    webtest::ScopedTemp temp_;
    std::string saved_;
    HWND parent_ = nullptr;
    mlib_methodtype method_ = {};
    std::unique_ptr<ombr_methoddatatype> block_ = std::make_unique<ombr_methoddatatype>();
};

TEST_F(DocsSectionTest, ThreePicturesOfItsGroupMakeOnePage)
{
    // The text starts non-empty to show that the section replaces it rather than appending to it.
    std::wstring text = L"old";
    EXPECT_EQ(run("0", "3 120 80", 4, text), 0);
    std::wstring expected;
    const int status = html_page_head(expected);
    // Breaks stand between pictures only, so three pictures have two breaks. The paths are formed
    // again from group 4 and the picture's index, which ties the file names to the group passed
    // in.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            html_page_break(expected);
        char path[HTML_PATH_SIZE];
        ASSERT_EQ(html_bitmap_file(path, 4, i), 0);
        EXPECT_TRUE(webtest::fileExists(path));
        html_image_par(expected, path);
    }
    html_page_end(expected, status);
    EXPECT_EQ(text, expected) << "the whole page, however long it grows";
    EXPECT_EQ(block_->dc[0], nullptr) << "the pictures' contexts are gone with the section";
}

// A negative result still yields text, an error page with the message for that code, while 1
// yields an empty text and is passed through. The -1 cases run with the stub set to succeed, so
// the refusal comes from the in-place flag or from the closed window and not from the library.
TEST_F(DocsSectionTest, ResultsOtherThanZero)
{
    std::wstring text;
    EXPECT_EQ(run("-19997", nullptr, 0, text), -19997);
    EXPECT_NE(text.find(L"Water flow out of operation range"), std::wstring::npos);
    EXPECT_NE(text.find(L"TavErrorText"), std::wstring::npos);
    EXPECT_EQ(run("1", nullptr, 0, text), 1);
    EXPECT_TRUE(text.empty());
    method_.inplace = 1;
    EXPECT_EQ(run("0", nullptr, 0, text), -1);
    EXPECT_TRUE(text.empty());
    method_.inplace = 0;
    webwnd_close();
    EXPECT_EQ(run("0", nullptr, 0, text), -1) << "no web window";
    EXPECT_TRUE(text.empty());
}

} // namespace
