// The method page over a test method library that draws a known picture:
// what each method result shows, the pictures saved at the reported size,
// and the bound of three pictures.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdint.h>

#include <cstring>
#include <memory>
#include <string>

#include "app_settings.h"
#include "app_util.h"
#include "methodpage.h"
#include "mlib_host.h"
#include "ombr_methoddata.h"
#include "tav_test_support.h"
#include "web_test_support.h"
#include "webwnd.h"
#include "webwnd_test_support.h"

namespace {

// Runs the method page against a library loaded through the method host, then checks the files and
// window calls it leaves. The fixture sets up a program folder with the library, a temporary
// folder and a web window, since run draws nothing without the last two. answer passes the wanted
// result and picture report to the library through environment variables; after run, the page and
// BMP files are read back from the temporary folder. The page object, settings and variables are
// shared by the whole process, so TearDown resets them.
struct RunCase {
    int result;
    const char* reported;  // "count width height" the method reports; null: nothing
    int pictures;          // pictures on the page; 0: no picture page
    int width;
    int height;
    const char* error;     // the error paragraph's text; null: none
};

// A method that reports nothing, or zeros, gives one picture of the full 2000 x 2000. A report of
// seven pictures is cut to three. 999 shows nothing at all, and -5, which has no text of its own,
// gets the default one.
const RunCase kRunCases[] = {
    {0, nullptr, 1, 2000, 2000, nullptr},
    {0, "0 0 0", 1, 2000, 2000, nullptr},
    {0, "2 300 200", 2, 300, 200, nullptr},
    {0, "7 120 80", 3, 120, 80, nullptr},
    {999, "1 100 100", 0, 0, 0, nullptr},
    {-19999, nullptr, 0, 0, 0, "Airflow out of operation range"},
    {-19998, nullptr, 0, 0, 0, "Technical data not available for\r\nsupply and exhaust device combination"},
    {-19997, nullptr, 0, 0, 0, "Water flow out of operation range"},
    {-19996, nullptr, 0, 0, 0, "Perforated ceiling is too close of device"},
    {-19995, nullptr, 0, 0, 0, "Design data must be build before this command"},
    {-19994, nullptr, 0, 0, 0, "Supply device type required with current method!"},
    {-5, nullptr, 0, 0, 0, "Selected information is not available for\r\nthis product configuration"},
};

// The casts to uint8_t stop a negative char from spreading its sign over the other bytes of the
// little-endian value.
uint32_t bmpField(const std::string& b, size_t at)
{
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// The colour at (x, y) of a bottom-up 24-bit BMP.
COLORREF bmpPixel(const std::string& b, int x, int y)
{
    const uint32_t width = bmpField(b, 18), height = bmpField(b, 22);
    const uint32_t stride = (width * 3 + 3) / 4 * 4;
    // Row 0 is stored last. In a 300 x 200 picture the stride is 900, so (30, 20) lies at 54 + 900
    // * 179 + 90 = 161244.
    const size_t at = 54 + stride * (height - 1 - static_cast<uint32_t>(y)) + static_cast<size_t>(x) * 3;
    // The bytes lie in the order blue, green, red, so they are read backwards for RGB.
    return RGB(static_cast<uint8_t>(b[at + 2]), static_cast<uint8_t>(b[at + 1]), static_cast<uint8_t>(b[at]));
}

int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class MethodPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept before the folder is replaced below, so that TearDown can put it back.
        saved_ = app_settings().programfolder;
        // The copy's name has to match method_.library below, because the method host finds the
        // library by that name in the program folder.
        ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\mlib_stub_draw.dll").c_str(), program_.file(L"TAVDRAW.DLL").c_str(),
                              FALSE));
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, webtest::narrow(program_.path()).c_str());
        HINSTANCE instance = GetModuleHandleW(nullptr);
        webwnd_register(instance);
        parent_ = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                  instance, nullptr);
        ASSERT_NE(webwnd_create(parent_, 0, 0, 700, 500), nullptr);
        method_.number = 100;
        std::strcpy(method_.library, "TAVDRAW");
        // Drops what the setup itself caused, so a test sees only the calls of its own run.
        webwnd_clear_calls();
    }
    void TearDown() override
    {
        // The page outlives the fixture and still points at block_, so it must let go while the
        // block exists; block_ is destroyed only after TearDown.
        methodpage().release();
        webwnd_close();
        DestroyWindow(parent_);
        // Windows does not delete a DLL file that is still loaded, so the library is unloaded
        // before program_ is destroyed.
        mlib_free_all();
        // A null value removes the variable, so no answer leaks into another test.
        SetEnvironmentVariableA("TAV_STUB_RESULT", nullptr);
        SetEnvironmentVariableA("TAV_STUB_PICTURES", nullptr);
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, saved_.c_str());
    }
    void answer(int result, const char* reported)
    {
        SetEnvironmentVariableA("TAV_STUB_RESULT", std::to_string(result).c_str());
        // A null report removes the variable, and the method then reports no count or size.
        SetEnvironmentVariableA("TAV_STUB_PICTURES", reported);
    }
    // Widens the path byte by byte, which is right for ASCII paths.
    std::string read(const std::string& path) { return tavtest::readFileBytes(std::wstring(path.begin(), path.end())); }

    tavtest::TempDir program_;
    webtest::ScopedTemp temp_;
    std::string saved_;
    HWND parent_ = nullptr;
    mlib_methodtype method_ = {};
    std::unique_ptr<ombr_methoddatatype> block_ = std::make_unique<ombr_methoddatatype>();
};

TEST_F(MethodPageTest, EachResultShowsItsPage)
{
    const std::string t = temp_.folder();
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(testing::Message() << "result " << c.result << " reported " << (c.reported ? c.reported : "-"));
        // Released before the block is overwritten below, while its slots still hold the contexts
        // that release compares and clears.
        methodpage().release();
        // Files of the previous case are removed, so whatever is read below comes from this run.
        for (const char* name : {"Tav_Method.html", "Tav_Method_0_0.bmp", "Tav_Method_0_1.bmp", "Tav_Method_0_2.bmp"})
            DeleteFileA((t + name).c_str());
        webwnd_clear_calls();
        *block_ = ombr_methoddatatype();
        answer(c.result, c.reported);
        methodpage().run(&method_, block_.get());

        EXPECT_GE(static_cast<int>(block_->npictures), 1) << "a count of 0 is read as 1";
        const std::string page = read(t + "Tav_Method.html");
        // This is the 999 case: neither a page file nor a call to the web window.
        if (c.pictures == 0 && !c.error) {
            EXPECT_TRUE(page.empty());
            EXPECT_EQ(webwnd_calls(), "");
            continue;
        }
        EXPECT_EQ(webwnd_calls(), "openUrl " + t + "Tav_Method.html\n");
        EXPECT_EQ(countOf(page, "<IMG SRC="), c.pictures);
        // Breaks stand only between pictures, so three pictures have two.
        EXPECT_EQ(countOf(page, "page-break-after"), c.pictures > 0 ? c.pictures - 1 : 0);
        if (c.error) {
            // Every line feed is written as CR LF, those of the message too.
            std::string expected;
            // A line break in the table's messages is CR LF already; its line feed is expanded
            // again, which makes CR CR LF.
            for (char ch : std::string("<p class=\"TavErrorText\">\n") + c.error + "<BR>\n</p>")
                expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            EXPECT_NE(page.find(expected), std::string::npos) << page;
        }
        for (int i = 0; i < 3; ++i) {
            const std::string picture = t + "Tav_Method_0_" + std::to_string(i) + ".bmp";
            const std::string b = read(picture);
            // All three bitmaps exist in memory, but only those within the count are saved to
            // files.
            if (i >= c.pictures) {
                EXPECT_TRUE(b.empty()) << picture;
                continue;
            }
            EXPECT_NE(page.find("<IMG SRC=\"" + picture + "\" width=\"600px\">"), std::string::npos);
            // Stops here when the file is shorter than its headers, before the fields are read
            // from it.
            ASSERT_GE(b.size(), 54u) << picture;
            EXPECT_EQ(bmpField(b, 18), static_cast<uint32_t>(c.width));
            EXPECT_EQ(bmpField(b, 22), static_cast<uint32_t>(c.height));
            // The library draws picture 0 in red, 1 in green and 2 in blue. (30, 20) lies inside
            // the drawing and (5, 5) outside it, and both fit in the smallest picture, 120 x 80.
            const COLORREF drawn[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
            EXPECT_EQ(bmpPixel(b, 30, 20), drawn[i]) << "the method's drawing";
            EXPECT_EQ(bmpPixel(b, 5, 5), RGB(255, 255, 255)) << "on white";
        }
    }
}

TEST_F(MethodPageTest, WriteShowsTheLastRunAgainUntilReleased)
{
    answer(0, "1 100 50");
    methodpage().run(&method_, block_.get());
    ASSERT_NE(static_cast<HDC>(block_->dc[0]), nullptr);
    webwnd_clear_calls();
    // The method is not called again: write saves the bitmaps that the run left in memory.
    EXPECT_TRUE(methodpage().write());
    EXPECT_EQ(webwnd_calls(), "openUrl " + temp_.folder() + "Tav_Method.html\n");
    methodpage().release();
    EXPECT_EQ(static_cast<HDC>(block_->dc[0]), nullptr) << "release clears the block's slots";
    EXPECT_EQ(methodpage().picture_size().cx, 2000);
    EXPECT_EQ(methodpage().picture_size().cy, 2000);
    // Without a block no run is current, so write refuses.
    EXPECT_FALSE(methodpage().write());
}

TEST_F(MethodPageTest, PageThatCannotBeMadeOpensTheFirstPicture)
{
    answer(0, "1 100 50");
    methodpage().run(&method_, block_.get());
    const std::string page = temp_.folder() + "Tav_Method.html";
    DeleteFileA(page.c_str());
    // A folder of the same name keeps the page file from being created, while the picture can
    // still be saved beside it.
    ASSERT_TRUE(CreateDirectoryA(page.c_str(), nullptr)) << "a folder in the page's place";
    webwnd_clear_calls();
    // Still true, because the picture is shown in place of the page.
    EXPECT_TRUE(methodpage().write());
    EXPECT_EQ(webwnd_calls(), "openUrl " + temp_.folder() + "Tav_Method_0_0.bmp\n");
    RemoveDirectoryA(page.c_str());
}

TEST_F(MethodPageTest, WithoutWebWindowOrTemporaryFolderNothingIsDrawn)
{
    answer(0, nullptr);
    // Without the window run returns before it makes pictures or calls the method.
    webwnd_close();
    methodpage().run(&method_, block_.get());
    EXPECT_EQ(static_cast<HDC>(block_->dc[0]), nullptr);
    EXPECT_EQ(static_cast<int>(block_->editpossible), 0) << "the method was not called";

    // The window is back, so the missing temporary folder is the only thing left that can stop the
    // second run.
    webwnd_create(parent_, 0, 0, 700, 500);
    webtest::ScopedTemp missing(true);
    methodpage().run(&method_, block_.get());
    EXPECT_EQ(static_cast<HDC>(block_->dc[0]), nullptr) << "no page name: no pictures";
    EXPECT_EQ(static_cast<int>(block_->editpossible), 0) << "the method was not called";
    // Neither run opened anything, not even an error page.
    EXPECT_EQ(webwnd_calls(), "");
}

} // namespace
