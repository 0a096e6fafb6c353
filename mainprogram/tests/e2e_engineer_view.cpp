#include "e2e_engineer_view.h"

#include <functional>

namespace e2e {

namespace e2e_engineer_view_detail {

// The progress message the view shows while the design module checks its
// rows: a dialog too, but no answer of a command.
bool progress_message(HWND dialog)
{
    return progrun::staticTexts(dialog).find(L"Please wait") != std::wstring::npos;
}

// A dialog that a test may answer: still there once its program is idle
// and no progress message. A progress message may be found before its text
// is set, or close between being found and being read, on a busy machine.
bool answerable(HWND dialog)
{
    progrun::waitIdle(dialog, 1000);
    return IsWindow(dialog) && !progress_message(dialog);
}

// A pixel of text: dark on the list's white or the chosen row's blue.
bool dark(uint32_t pixel)
{
    return (pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF) < 200;
}

} // namespace e2e_engineer_view_detail

void EngineerViewTest::openSample()
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
    ASSERT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "the sample reads without a message";
}

HWND EngineerViewTest::showEngineerView()
{
    click(main_, kEngineerTab);
    // The buttons come with the lists, once the rows are checked; the order
    // list shown before has one list and no View button.
    const auto shown = [&] {
        HWND viewButton = GetDlgItem(main_, kEngineerViewId);
        HWND left = engineerList();
        return viewButton && IsWindowVisible(viewButton) && left && left != engineerList(true);
    };
    if (!progrun::waitFor(shown, kStartWait))
        return nullptr;
    progrun::waitFor([&] { return program_->waitForWindow(L"#32770", 0) == nullptr; }, kStepWait);
    progrun::waitIdle(main_);
    return engineerList();
}

HWND EngineerViewTest::engineerList(bool right) const
{
    HWND found = nullptr;
    RECT foundRect = {};
    for (HWND c = FindWindowExW(main_, nullptr, L"QLISTWND", nullptr); c;
         c = FindWindowExW(main_, c, L"QLISTWND", nullptr)) {
        RECT r = {};
        if (!IsWindowVisible(c) || !GetWindowRect(c, &r))
            continue;
        if (!found || (right ? r.left > foundRect.left : r.left < foundRect.left)) {
            found = c;
            foundRect = r;
        }
    }
    return found;
}

HWND EngineerViewTest::chooseRow(POINT at)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        progrun::waitFor([&] { return program_->waitForWindow(L"#32770", 0) == nullptr; }, kStepWait);
        progrun::waitIdle(main_);
        HWND left = engineerList();
        if (!left)
            return nullptr;
        click(left, at);
        progrun::waitIdle(main_);
        // The chosen row is drawn on the highlight colour, not on white.
        const tavtest::Image shown = listPicture(left);
        const int x = at.x + 40 < shown.width ? at.x + 40 : shown.width - 1;
        if (at.y < shown.height && (shown.at(x, at.y) & 0xFFFFFF) != 0xFFFFFF)
            return left;
    }
    return nullptr;
}

tavtest::Image EngineerViewTest::listPicture(HWND list)
{
    // The list's part of the main window's picture: a window of another
    // process is captured from the screen through its top-level window.
    const tavtest::Image whole = tavtest::captureClient(main_);
    RECT r = {};
    GetWindowRect(list, &r);
    MapWindowPoints(HWND_DESKTOP, main_, reinterpret_cast<POINT*>(&r), 2);
    tavtest::Image part;
    if (r.left < 0 || r.top < 0 || r.right > whole.width || r.bottom > whole.height)
        return part;
    part.width = r.right - r.left;
    part.height = r.bottom - r.top;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            part.pixels.push_back(whole.at(x, y));
    return part;
}

bool EngineerViewTest::keyTaken(HWND popup, WPARAM key)
{
    const tavtest::Image before = tavtest::captureWindow(popup);
    for (int attempt = 0; attempt < 3; ++attempt) {
        pressKey(popup, key);
        if (progrun::waitFor(
                [&] {
                    return !IsWindow(popup) || tavtest::differingPixels(before, tavtest::captureWindow(popup), 0) > 0;
                },
                3000))
            return IsWindow(popup) != FALSE;
    }
    return false;
}

bool EngineerViewTest::rowPopupItem(POINT at, int place, bool subMenuFirst)
{
    return popupItem(
        [&] {
            HWND left = chooseRow(at);
            if (!left)
                return false;
            const LPARAM where = MAKELPARAM(at.x, at.y);
            PostMessageW(left, WM_RBUTTONDOWN, MK_RBUTTON, where);
            PostMessageW(left, WM_RBUTTONUP, 0, where);
            return true;
        },
        place, subMenuFirst);
}

bool EngineerViewTest::buttonPopupItem(int button, int place)
{
    return popupItem(
        [&] {
            // A view switch makes the buttons anew.
            HWND b = nullptr;
            progrun::waitFor([&] { return (b = GetDlgItem(main_, button)) != nullptr && IsWindowVisible(b); },
                             kStepWait);
            progrun::waitIdle(main_);
            return b && PostMessageW(b, BM_CLICK, 0, 0);
        },
        place, false);
}

bool EngineerViewTest::popupItem(const std::function<bool()>& open, int place, bool subMenuFirst)
{
    const auto closeAll = [&] {
        for (int i = 0; i < 3 && tracksMenu(); ++i) {
            if (HWND shown = program_->waitForWindow(L"#32768", 0))
                pressKey(shown, VK_ESCAPE);
            progrun::waitFor([&] { return !tracksMenu(); }, 1000);
        }
    };
    // The view's check of its rows shows and closes a progress message;
    // under load Wine hands the activation back to the main window late, and
    // a pop-up opened meanwhile closes at once. Each further try waits
    // longer for that to settle.
    const auto progressShown = [&] {
        HWND dialog = program_->waitForWindow(L"#32770", 0);
        return dialog && e2e_engineer_view_detail::progress_message(dialog);
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!progrun::waitFor([&] { return !tracksMenu() && !progressShown(); }, kStepWait))
            return false;
        if (attempt > 0)
            Sleep(500 * attempt);
        progrun::waitIdle(main_);
        if (!open())
            return false;
        HWND popup = nullptr;
        if (!progrun::waitFor([&] { return (popup = program_->waitForWindow(L"#32768", 0)) != nullptr && tracksMenu(); },
                              kStepWait))
            continue;
        progrun::waitIdle(popup);
        if (popupStep_) {
            shoot(popup, popupStep_);
            popupStep_ = nullptr;
        }
        bool taken = true;
        for (int step = 0; step <= place && taken; ++step)
            taken = keyTaken(popup, VK_DOWN);
        if (taken && subMenuFirst) {
            pressKey(popup, VK_RIGHT);
            HWND sub = nullptr;
            taken = progrun::waitFor(
                [&] { return (sub = program_->waitForOtherWindow(L"#32768", popup, 0)) != nullptr; }, kStepWait);
            if (taken) {
                progrun::waitIdle(sub);
                // A sub-menu opened from the keyboard comes with its first
                // item chosen; else the arrow chooses it.
                pressKey(sub, VK_RETURN);
                if (progrun::waitFor([&] { return !tracksMenu(); }, 2000))
                    return true;
                taken = keyTaken(sub, VK_DOWN);
                popup = sub;
            }
        }
        if (!taken) {
            closeAll();
            continue;
        }
        pressKey(popup, VK_RETURN);
        if (progrun::waitFor([&] { return !tracksMenu(); }, kStepWait))
            return true;
        closeAll();
        return false;
    }
    return false;
}

HWND EngineerViewTest::waitForDialog(DWORD wait) const
{
    HWND found = nullptr;
    progrun::waitFor(
        [&] {
            found = program_->waitForWindow(L"#32770", 0);
            if (found && !e2e_engineer_view_detail::answerable(found))
                found = program_->waitForOtherWindow(L"#32770", found, 0);
            if (found && !e2e_engineer_view_detail::answerable(found))
                found = nullptr;
            return found != nullptr;
        },
        wait);
    return found;
}

std::wstring EngineerViewTest::answer(DWORD wait, int button, const wchar_t* step)
{
    HWND box = waitForDialog(wait);
    if (!box)
        return L"";
    progrun::waitIdle(box);
    std::wstring text = progrun::windowText(box) + L": " + progrun::staticTexts(box);
    for (HWND c = FindWindowExW(box, nullptr, L"Edit", nullptr); c; c = FindWindowExW(box, c, L"Edit", nullptr))
        text += progrun::windowText(c);
    // The warning log's lines are the items of its list box.
    for (HWND c = FindWindowExW(box, nullptr, L"ListBox", nullptr); c; c = FindWindowExW(box, c, L"ListBox", nullptr)) {
        const LRESULT items = SendMessageW(c, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < items && i < 20; ++i) {
            wchar_t item[512] = L"";
            if (SendMessageW(c, LB_GETTEXTLEN, i, 0) < 512 && SendMessageW(c, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item)) > 0)
                text += std::wstring(item) + L" ";
        }
    }
    for (wchar_t& c : text)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    if (step)
        shoot(box, step);
    PostMessageW(box, WM_COMMAND, button, 0);
    if (!progrun::waitFor([&] { return !IsWindow(box); }, 2000))
        PostMessageW(box, WM_CLOSE, 0, 0);
    progrun::waitFor([&] { return !IsWindow(box); }, kStepWait);
    progrun::waitIdle(main_);
    return text;
}

bool EngineerViewTest::viewChangedFrom(const tavtest::Image& before)
{
    progrun::waitIdle(main_);
    return progrun::waitFor(
        [&] { return tavtest::differingPixels(before, tavtest::captureClient(main_), 40) != 0; }, 2000);
}

int EngineerViewTest::shownRows()
{
    namespace d = e2e_engineer_view_detail;
    progrun::waitIdle(main_);
    HWND left = engineerList();
    if (!left)
        return -1;
    const tavtest::Image shown = listPicture(left);
    // Below the header's text, down the Code column: each row is one line
    // of text with white (or the highlight) between.
    int rows = 0;
    bool inText = false;
    RECT client = {};
    GetClientRect(left, &client);
    for (int y = kEngineerCode.y - 16; y < shown.height && y < client.bottom; ++y) {
        bool text = false;
        for (int x = 3; x < kEngineerCode.x + 40 && x < shown.width && !text; ++x)
            text = d::dark(shown.at(x, y));
        if (text && !inText)
            ++rows;
        inText = text;
    }
    return rows;
}

} // namespace e2e
