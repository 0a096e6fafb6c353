// Tests of the message windows under Xvfb: the check-box message answered
// through the modal harness, and the timed windows on their real timers.
#include "env/qa_appenv.h"
#include "language/qlg_database.h"
#include "messages/qa_msgwnd.h"
#include "messages/qa_msgwnd_ids.h"

#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "window_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The application title of the windows; the language database closed, so
// the windows show their built-in texts.
class QaMsgwndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole record is kept, because the environment is shared by the process and the title
        // set below would otherwise reach later tests.
        saved_ = qa_env();
        qlg_release();
        qa_env_copy_text(qa_env().title, QA_TITLE_SIZE, "Tav Designer");
    }
    void TearDown() override { qa_env() = saved_; }

private:
    qa_appenv saved_{};
};

std::wstring itemText(HWND window, int item)
{
    // The text starts empty, so a missing item reads as an empty string. Longer texts are cut to
    // 299 characters.
    wchar_t text[300] = L"";
    GetDlgItemTextW(window, item, text, 300);
    return text;
}

std::wstring countdown(int seconds)
{
    // The tests compare whole strings, so this must match the built-in countdown text exactly.
    return L"This window is automatically closing in " + std::to_wstring(seconds) + L" s";
}

// Collects every new text of the countdown items of watched windows while a
// modal loop runs (a thread timer, dispatched by that loop).
class CountdownWatch {
public:
    // The timer belongs to the thread and not to a window, so any message loop of the thread runs
    // it, the modal one included. At 100 ms it samples about ten times per countdown step and does
    // not miss one.
    CountdownWatch() { active_ = this; timer_ = SetTimer(nullptr, 0, 100, tick); }
    ~CountdownWatch()
    {
        KillTimer(nullptr, timer_);
        active_ = nullptr;
    }
    CountdownWatch(const CountdownWatch&) = delete;
    CountdownWatch& operator=(const CountdownWatch&) = delete;

    // This only registers the window. Callers sample right afterwards to catch the starting text
    // before the first tick.
    void watch(HWND window) { windows_.push_back({window, {}}); }
    // The handle serves only as a key, so the texts can still be read after the window is gone.
    // The reference holds until the next call of watch(), which may move the entries.
    const std::vector<std::wstring>& texts(HWND window) const
    {
        for (const Watched& w : windows_)
            if (w.window == window)
                return w.texts;
        static const std::vector<std::wstring> none;
        return none;
    }
    void sample()
    {
        for (Watched& w : windows_) {
            // A destroyed window would read as an empty text and add a false last step to its
            // list.
            if (!IsWindow(w.window))
                continue;
            const std::wstring text = itemText(w.window, QA_ITEM_COUNTDOWN);
            // Only changes are stored: the samples 3, 3, 2, 2, 1 become 3, 2, 1.
            if (w.texts.empty() || w.texts.back() != text)
                w.texts.push_back(text);
        }
    }

private:
    struct Watched {
        HWND window;
        std::vector<std::wstring> texts;
    };
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
    {
        // A timer message already queued can still be dispatched after KillTimer, when the watch
        // no longer exists.
        if (active_)
            active_->sample();
    }
    // A timer callback is handed no object, so it finds the running watch here. This allows one
    // watch at a time.
    static CountdownWatch* active_;
    UINT_PTR timer_ = 0;
    std::vector<Watched> windows_;
};

CountdownWatch* CountdownWatch::active_ = nullptr;

// Runs the thread's messages for a while.
void pumpFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32.
    while (GetTickCount() - start < milliseconds) {
        MSG msg;
        // The queue is emptied before each short sleep, so timers of modeless windows and of the
        // watch run close to their due time.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

TEST_F(QaMsgwndTest, CheckMessageClosedWithOkUnticked)
{
    tavtest::ModalUiHarness harness({IDOK});
    std::wstring checkText;
    // The item has to be read while the dialog is open, since the call returns only after it has
    // closed.
    harness.setOnShow([&](HWND dialog) { checkText = itemText(dialog, QA_ITEM_CHECK); });
    EXPECT_EQ(qa_chkmsgbox(nullptr, L"The product was replaced.", L"Do not show this again"), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Tav Designer");
    EXPECT_EQ(harness.seen()[0].text, L"The product was replaced.");
    EXPECT_EQ(harness.seen()[0].buttonIds, std::vector<int>{IDOK});
    EXPECT_EQ(harness.seen()[0].buttonTexts, std::vector<std::wstring>{L"OK"});
    EXPECT_EQ(checkText, L"Do not show this again");
}

TEST_F(QaMsgwndTest, CheckMessageClosedTickedThroughTheCloseButton)
{
    tavtest::ModalUiHarness harness({tavtest::ModalUiHarness::kWatchOnly});
    // The test ticks the box and closes the window itself. The close is posted, not sent, so this
    // callback returns before the dialog starts to end. The expected 1 shows that the tick counts
    // without the OK button.
    harness.setOnShow([](HWND dialog) {
        CheckDlgButton(dialog, QA_ITEM_CHECK, BST_CHECKED);
        PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    // A null message and a check text of 400 characters must still give a working window.
    const std::wstring longCheck(400, L'c');
    EXPECT_EQ(qa_chkmsgbox(nullptr, nullptr, longCheck.c_str()), 1);
    EXPECT_EQ(harness.seen().size(), 1u);
}

TEST_F(QaMsgwndTest, CheckMessageLooksAsDesigned)
{
    tavtest::ModalUiHarness harness({IDOK});
    // The starting value is not empty, so the test fails if the callback never runs.
    std::string difference = "not shown";
    harness.setOnShow([&](HWND dialog) {
        // The modal loop shows the dialog once it first goes idle, which
        // may come after the harness's timer.
        ShowWindow(dialog, SW_SHOW);
        // Dialog, frame and items are painted at once here, because the capture below must not
        // find areas still waiting for WM_PAINT.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        difference = tavtest::compareWithGolden(tavtest::captureClient(dialog),
                                                L"appsupport/messages/tests/data/qa_chkmsgbox.png", 48, 0.005);
    });
    qa_chkmsgbox(nullptr, L"The product was replaced by its successor.", L"Do not show this again");
    EXPECT_EQ(difference, "");
}

TEST_F(QaMsgwndTest, TimedMessageCountsDownAndClosesItself)
{
    CountdownWatch watch;
    HWND shown = nullptr;
    tavtest::ModalUiHarness harness({tavtest::ModalUiHarness::kWatchOnly});
    harness.setOnShow([&](HWND dialog) {
        shown = dialog;
        watch.watch(dialog);
        // This catches the 3 that the window opens with.
        watch.sample();
    });
    const DWORD start = GetTickCount();
    EXPECT_EQ(qa_timedmsgbox(nullptr, L"Saved.", 3), 0);
    const DWORD took = GetTickCount() - start;
    // Three seconds are due. The lower bound allows for the coarse tick count, the upper one for a
    // slow machine.
    EXPECT_GE(took, 2900u);
    EXPECT_LT(took, 6000u);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Tav Designer");
    EXPECT_TRUE(harness.seen()[0].buttonIds.empty());
    EXPECT_FALSE(IsWindow(shown));
    const std::vector<std::wstring> expected = {countdown(3), countdown(2), countdown(1)};
    std::vector<std::wstring> texts = watch.texts(shown);
    // The last step and the close fall due together; either may come first.
    if (texts.size() == 4 && texts.back() == countdown(0))
        texts.pop_back();
    EXPECT_EQ(texts, expected);
}

TEST_F(QaMsgwndTest, TimedMessageWithoutSecondsHasNoCountdown)
{
    // Told apart from an empty item, this value would show that the item was never read.
    std::wstring countdownText = L"not shown";
    tavtest::ModalUiHarness harness({tavtest::ModalUiHarness::kWatchOnly});
    harness.setOnShow([&](HWND dialog) {
        countdownText = itemText(dialog, QA_ITEM_COUNTDOWN);
        PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    // With 0 seconds the test ends the window by the posted close and does not wait for a timer.
    EXPECT_EQ(qa_timedmsgbox(nullptr, L"Closed by hand.", 0), 0);
    EXPECT_EQ(countdownText, L"");
}

TEST_F(QaMsgwndTest, ModalAndModelessWindowsCountTheirOwnSeconds)
{
    // One watch follows both windows and keeps a separate list for each.
    CountdownWatch watch;
    HWND modeless = qa_modeless_timedmsgbox(nullptr, L"Calculating...", 5, 1);
    ASSERT_NE(modeless, nullptr);
    EXPECT_TRUE(IsWindowVisible(modeless));
    RECT tall{};
    GetWindowRect(modeless, &tall);
    watch.watch(modeless);
    watch.sample();
    // The modeless window gets a head start of half a second, so the steps of the two windows do
    // not fall due together.
    pumpFor(500);

    HWND modal = nullptr;
    tavtest::ModalUiHarness harness({tavtest::ModalUiHarness::kWatchOnly});
    harness.setOnShow([&](HWND dialog) {
        modal = dialog;
        watch.watch(dialog);
        watch.sample();
    });
    EXPECT_EQ(qa_timedmsgbox(nullptr, L"Saved.", 2), 0);
    // The modal window is gone and is skipped; the modeless one gets its present text recorded.
    watch.sample();
    std::vector<std::wstring> modalTexts = watch.texts(modal);
    if (modalTexts.size() == 3 && modalTexts.back() == countdown(0))
        modalTexts.pop_back();
    EXPECT_EQ(modalTexts, (std::vector<std::wstring>{countdown(2), countdown(1)}));
    ASSERT_TRUE(IsWindow(modeless));
    // About 0.5 + 2 seconds have passed, which makes two full steps: 5 - 2 = 3. The modal loop has
    // kept the timer of this window running.
    EXPECT_EQ(itemText(modeless, QA_ITEM_COUNTDOWN), countdown(3)) << "two of its five seconds have passed";
    EXPECT_EQ(itemText(modeless, QA_ITEM_MESSAGE), L"Calculating...");

    const DWORD start = GetTickCount();
    // About 2.5 seconds remain. The limit of 5 seconds keeps a window that stays open from hanging
    // the test.
    while (IsWindow(modeless) && GetTickCount() - start < 5000)
        pumpFor(50);
    EXPECT_FALSE(IsWindow(modeless)) << "the modeless window closes itself";
    EXPECT_EQ(watch.texts(modeless).front(), countdown(5));
}

TEST_F(QaMsgwndTest, ShortAndTallModelessWindows)
{
    HWND shortWindow = qa_modeless_timedmsgbox(nullptr, L"Short", 0, 0);
    HWND tallWindow = qa_modeless_timedmsgbox(nullptr, L"Tall", 0, 1);
    ASSERT_NE(shortWindow, nullptr);
    ASSERT_NE(tallWindow, nullptr);
    RECT a{}, b{};
    // Both variants share the width and differ in height only.
    GetClientRect(shortWindow, &a);
    GetClientRect(tallWindow, &b);
    EXPECT_EQ(a.right, b.right);
    EXPECT_GT(b.bottom, a.bottom);
    wchar_t caption[100] = L"";
    GetWindowTextW(tallWindow, caption, 100);
    EXPECT_STREQ(caption, L"Tav Designer");
    DestroyWindow(shortWindow);
    DestroyWindow(tallWindow);
}

TEST_F(QaMsgwndTest, LanguageTextsOfTheSampleDatabase)
{
    const std::wstring dataW = tavtest::binPath() + L"\\data\\";
    const std::string data(dataW.begin(), dataW.end());
    // SetUp closed the database, so the test opens it for itself.
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(qa_chkmsgbox(nullptr, L"Message", L""), 0);
    // The database is closed before the next ASSERT, which would leave the test early on failure.
    qlg_release();
    ASSERT_EQ(harness.seen().size(), 1u);
    // The database text differs from the built-in "OK", which proves where the button text came
    // from.
    EXPECT_EQ(harness.seen()[0].buttonTexts, std::vector<std::wstring>{L"&Ok"});
}

} // namespace
