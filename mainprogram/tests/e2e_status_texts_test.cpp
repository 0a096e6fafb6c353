// Texts of the main window's status bar as the screen shows them: what it
// said about one quotation goes when another file is opened, and what it
// said in one language goes when another is chosen.
#include "e2e_fixture.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tav_test_support.h"

namespace {

// The bar's message part: right of the online check box (some 225 pixels
// in) and 420 pixels wide.
const int kMessageLeft = 225, kMessageWidth = 420;

class StatusTextsTest : public e2e::E2eTest {
protected:
    HWND statusBar() const { return FindWindowExW(main_, nullptr, L"QSTSBAR", nullptr); }
    // The dark (text) pixels of the message part.
    int messagePixels()
    {
        progrun::waitIdle(main_);
        RECT bar = {};
        GetWindowRect(statusBar(), &bar);
        MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&bar), 2);
        const tavtest::Image client = tavtest::captureClient(main_);
        int dark = 0;
        for (int y = std::max(0L, bar.top); y < bar.bottom && y < client.height; ++y)
            for (int x = bar.left + kMessageLeft; x < bar.left + kMessageLeft + kMessageWidth && x < client.width; ++x) {
                const uint32_t p = client.at(x, y);
                dark += ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) < 200;
            }
        return dark;
    }
    // JEN found and added to the project: the message part's dark pixels
    // before "Added to project: ..." showed.
    void addJen(const wchar_t* step, int* before)
    {
        ASSERT_NO_FATAL_FAILURE(showSearchView());
        ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
        ASSERT_NO_FATAL_FAILURE(expectProductView(step, L"JEN/", 3));
        ASSERT_NE(statusBar(), nullptr);
        *before = messagePixels();
        EXPECT_EQ(addToProject(), L"");
        ASSERT_TRUE(progrun::waitFor([&] { return messagePixels() > *before + 20; }, e2e::kStepWait))
            << "\"Added to project: ...\" shows";
    }
};

// The other file is a copy of the first, as "Save as" makes one: the two
// quotations have the same identity.
TEST_F(StatusTextsTest, AddedToProjectGoesWhenAnotherFileIsOpened)
{
    const std::wstring other = copy_.file(L"OTHER.TAV");
    ASSERT_TRUE(tavtest::writeFileBytes(other, tavtest::readFileBytes(copy_.dataFile(L"SAMPLE.TAV"))));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
    ASSERT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "the sample reads without a message";
    int before = 0;
    ASSERT_NO_FATAL_FAILURE(addJen(L"st_product_view", &before));
    shoot(main_, L"st_added");
    // File > Open: the changed quotation's question answered No, then the file.
    PostMessageW(main_, WM_COMMAND, e2e::kFileOpen, 0);
    HWND question = program_->waitForWindow(L"#32770", e2e::kStepWait);
    ASSERT_NE(question, nullptr) << "Save it?";
    progrun::waitIdle(question);
    ASSERT_NE(progrun::staticTexts(question).find(L"modified"), std::wstring::npos)
        << progrun::narrow(progrun::staticTexts(question));
    PostMessageW(question, WM_COMMAND, IDNO, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(question); }, e2e::kStepWait));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(other, L"st_open_dialog"));
    ASSERT_TRUE(progrun::waitFor([&] { return progrun::windowText(main_).find(L"OTHER") != std::wstring::npos; },
                                 e2e::kStepWait))
        << progrun::narrow(progrun::windowText(main_));
    shoot(main_, L"st_opened");
    EXPECT_EQ(messagePixels(), before) << "the message about the other quotation is gone";
    closeProgram();
}

// "Added to project: ..." was said in English: in Finnish the bar does not
// keep it.
TEST_F(StatusTextsTest, AddedToProjectGoesWhenTheLanguageChanges)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    int before = 0;
    ASSERT_NO_FATAL_FAILURE(addJen(L"st_language_product", &before));
    std::vector<std::wstring> listed;
    ASSERT_NO_FATAL_FAILURE(switchLanguage(L"Suomi", &listed, L"st_language_profile"));
    shoot(main_, L"st_language_finnish");
    EXPECT_EQ(messagePixels(), before) << "the English message is gone";
    // The added row is not kept: the question to save it, in Finnish, No.
    PostMessageW(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND question = program_->waitForWindow(L"#32770", e2e::kStepWait);
    ASSERT_NE(question, nullptr) << "Save it?";
    progrun::waitIdle(question);
    PostMessageW(question, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(program_->exitCode(e2e::kStartWait), 0);
}

} // namespace
