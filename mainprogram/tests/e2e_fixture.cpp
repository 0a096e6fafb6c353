/*
 * Drives the running program from the test's own process: input is posted to its windows, then
 * windows, texts, selections and pictures are polled until they show that the step was taken.
 * SetUp readies the pointer, registry and output folder, and launch or answerBoxes then sets
 * program_ and main_, on which the later steps rely. Posting returns before the program has acted,
 * so a step has to wait for its effect before the next one builds on it. Dialogs are known only by
 * the class #32770 and pop-up menus by #32768, so an old one must be gone before a new one is
 * awaited.
 */
#include "e2e_fixture.h"

#include <commctrl.h>

#include <atomic>
#include <cstdint>
#include <cwchar>
#include <thread>

#include "tav_test_support.h"
#include "test_counts.h"

namespace e2e {

namespace e2e_fixture_detail {

// Reads one item's text, or an empty string for a negative index (CB_ERR, nothing chosen) and for
// a text that does not fit the buffer. The length leaves out the terminating null, so 199
// characters is the longest text returned.
std::wstring combo_item(HWND combo, LRESULT index)
{
    if (index < 0 || SendMessageW(combo, CB_GETLBTEXTLEN, index, 0) >= 200)
        return L"";
    wchar_t text[200] = L"";
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

void press_key(HWND wnd, WPARAM key)
{
    // The low word is a repeat count of 1. In the key-up, bits 30 and 31 say that the key was down
    // before and is now released, as for a real key stroke.
    PostMessageW(wnd, WM_KEYDOWN, key, 1);
    PostMessageW(wnd, WM_KEYUP, key, 0xC0000001);
}

// The edit control a file dialog takes the name in: inside the file name
// combo box of the Explorer-style dialog, or the plain edit of the old one.
HWND file_name_edit(HWND dialog)
{
    // The outer combo box may wrap an inner "ComboBox" that owns the edit; without an inner one
    // the edit is sought directly under the outer. If neither has an edit, the old style's control
    // is tried, and the result may be null.
    if (HWND combo = GetDlgItem(dialog, 1148)) {
        HWND inner = FindWindowExW(combo, nullptr, L"ComboBox", nullptr);
        if (HWND edit = FindWindowExW(inner ? inner : combo, nullptr, L"Edit", nullptr))
            return edit;
    }
    return GetDlgItem(dialog, 1152);
}

// The visible pop-up menus of one process, in z-order.
struct PopupMenus {
    DWORD process;
    std::vector<HWND> menus;
};

// Menu windows of every process share the class #32768, so the process id has to match as well. A
// class name too long for the buffer is cut to 15 characters and still cannot equal the 6
// compared.
BOOL CALLBACK collect_popup_menu(HWND wnd, LPARAM data)
{
    auto* found = reinterpret_cast<PopupMenus*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(wnd, &process);
    wchar_t cls[16] = L"";
    GetClassNameW(wnd, cls, 16);
    if (process == found->process && IsWindowVisible(wnd) && std::wcscmp(cls, L"#32768") == 0)
        found->menus.push_back(wnd);
    // TRUE keeps the enumeration going, so open submenus are collected along with their parent
    // menu.
    return TRUE;
}

} // namespace e2e_fixture_detail

// Cuts a picture of the whole window down to what lies under the caption: the menu bar, and the
// client area too if asked for. AdjustWindowRectEx on an empty rectangle gives the frame and
// caption height as a negative top. With frame.top -31, the client 50 below the window's top and
// 400 high, rows 31 to 49 are kept, or 31 to 449 with the client.
tavtest::Image belowCaption(HWND wnd, const tavtest::Image& shot, bool withClient)
{
    RECT window{}, frame{}, inside{};
    POINT client{};
    GetWindowRect(wnd, &window);
    GetClientRect(wnd, &inside);
    ClientToScreen(wnd, &client);
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(wnd, GWL_EXSTYLE)));
    const int left = client.x - window.left, top = -frame.top;
    const int bottom = client.y - window.top + (withClient ? inside.bottom : 0);
    tavtest::Image part;
    // The bounds are checked before pixels are read, as the picture may be smaller than the window
    // measured now. An empty image comes back then, and also when nothing lies between caption and
    // client and the client was not asked for.
    if (left < 0 || top < 0 || left + inside.right > shot.width || bottom > shot.height || bottom <= top)
        return part;
    part.width = inside.right;
    part.height = bottom - top;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < left + part.width; ++x)
            part.pixels.push_back(shot.at(x, y));
    return part;
}

void E2eTest::SetUp()
{
    // A pointer over the window could change what is drawn and so the pictures, so it is moved
    // away before a program starts. A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(parkPointer()) << "the pointer cannot be moved off the program's windows";
    progrun::clearProgramRegistry();
    out_ = tavtest::binPath() + L"\\e2e-out";
    // The result is not looked at because the folder usually exists from an earlier test, and the
    // call then fails harmlessly.
    CreateDirectoryW(out_.c_str(), nullptr);
}

void E2eTest::TearDown()
{
    // The program is let go before the registry is cleared, so that the clearing comes after the
    // fixture's hold on the process has ended.
    program_.reset();
    progrun::clearProgramRegistry();
}

// The point is in client coordinates of the window. A double click is the full sequence Windows
// sends: down, up, double-click, up. All of it is posted, so the caller has to wait for the
// effect.
void E2eTest::click(HWND wnd, POINT at, bool twice)
{
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(wnd, WM_LBUTTONUP, 0, where);
    if (twice) {
        PostMessageW(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
        PostMessageW(wnd, WM_LBUTTONUP, 0, where);
    }
}

void E2eTest::pressKey(HWND wnd, WPARAM key)
{
    e2e_fixture_detail::press_key(wnd, key);
}

// Characters go straight to the control and enter at its caret or replace its selection; the old
// text is not cleared first. Callers compare the control's text afterwards to know that the last
// character has arrived.
void E2eTest::type(HWND control, const wchar_t* text)
{
    for (const wchar_t* c = text; *c; ++c)
        PostMessageW(control, WM_CHAR, *c, 1);
}

// Waits for the window to go idle so that the picture shows finished drawing, then saves it under
// the step's name. A picture that cannot be saved fails the test without stopping it, and the
// image is returned either way.
tavtest::Image E2eTest::shoot(HWND wnd, const wchar_t* step)
{
    progrun::waitIdle(wnd);
    tavtest::Image image = tavtest::captureWindow(wnd);
    EXPECT_TRUE(tavtest::savePng(image, out_ + L"\\" + step + L".png")) << progrun::narrow(step);
    return image;
}

std::string E2eTest::compareWithGolden(const tavtest::Image& image, const wchar_t* golden) const
{
    std::string diff = tavtest::compareWithGolden(image, golden, 40, 0.005);
    // The pointer's place is added only to a difference already found, as a hint that it may have
    // caused it. It never turns a match into a failure, since an empty text stays empty.
    POINT pointer = {};
    RECT window = {};
    if (!diff.empty() && GetCursorPos(&pointer) && main_ && GetWindowRect(main_, &window) &&
        PtInRect(&window, pointer))
        diff += "; the pointer stands on the main window at (" + std::to_string(pointer.x) + ", " +
                std::to_string(pointer.y) + ")";
    return diff;
}

bool E2eTest::parkPointer()
{
    // The position is read back because a successful SetCursorPos does not prove where the pointer
    // is now: a clip region or a moving mouse can put it elsewhere. The start value (-1, -1)
    // cannot pass for the corner.
    POINT now = {-1, -1};
    return SetCursorPos(0, 0) && GetCursorPos(&now) && now.x == 0 && now.y == 0;
}

// Puts the line directly under the section header, ahead of the lines already there. With
// "[SETTINGS]\nA=1" the line break is at 10, so "B=2" goes in at 11 and gives
// "[SETTINGS]\nB=2\nA=1". It changes the test's copy of the file, so call it before the program is
// started.
void E2eTest::addSetting(const char* line)
{
    std::string ini = tavtest::readFileBytes(copy_.file(L"TAV.INI"));
    const size_t section = ini.find("[SETTINGS]");
    ASSERT_NE(section, std::string::npos);
    ini.insert(ini.find('\n', section) + 1, std::string(line) + "\n");
    ASSERT_TRUE(tavtest::writeFileBytes(copy_.file(L"TAV.INI"), ini));
}

// Fails only if the process does not start. main_ may be null afterwards, which lets a test look
// at a start that ends in a message box instead of the main window.
void E2eTest::launch()
{
    program_ = std::make_unique<progrun::RunningProgram>(copy_.program(), L"", copy_.folder());
    ASSERT_TRUE(program_->started());
    main_ = program_->waitForWindow(L"TAVDESIGN", kStartWait);
}

// The strict start: main window there and idle, the expected title, and no message box. Tests that
// expect a box at the start use launch or answerBoxes instead.
void E2eTest::startProgram()
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NE(main_, nullptr) << "no main window; a box in the way says: "
                              << progrun::narrow(progrun::staticTexts(program_->waitForWindow(L"#32770", 0)));
    ASSERT_TRUE(progrun::waitIdle(main_));
    EXPECT_EQ(progrun::windowText(main_), L"Arvela TAV Design");
    EXPECT_EQ(program_->waitForWindow(L"#32770", 0), nullptr) << "no message at a start on sound data";
    shoot(main_, L"01_started");
}

// Starts the program and answers whatever boxes come up until the main window stands alone,
// returning title and texts of each box in order. An empty result means that no box came or that
// the program did not start, so callers should look at main_ too.
std::wstring E2eTest::answerBoxes()
{
    program_ = std::make_unique<progrun::RunningProgram>(copy_.program(), L"", copy_.folder());
    std::wstring texts;
    if (!program_->started())
        return texts;
    // The counter grows by 50 per round whatever the round took, so time spent waiting on a box
    // comes on top of kStartWait. The loop also ends when the program exits by itself.
    for (DWORD waited = 0; waited < kStartWait && !program_->ended(); waited += 50) {
        if (HWND box = program_->waitForWindow(L"#32770", 0)) {
            progrun::waitIdle(box);
            texts += progrun::windowText(box) + L"\n" + progrun::staticTexts(box) + L"\n";
            // The box's first button is pressed by its own id, because a box with only Yes/No or
            // Retry has no IDOK to answer to.
            HWND first = FindWindowExW(box, nullptr, L"Button", nullptr);
            PostMessageW(box, WM_COMMAND, first ? GetDlgCtrlID(first) : IDOK, 0);
            progrun::waitFor([&] { return !IsWindow(box); }, kStepWait);
            continue;
        }
        // The window counts as ready only if it is idle and no box follows within 200 ms, since a
        // message can come up just after the main window.
        if ((main_ = program_->waitForWindow(L"TAVDESIGN", 0)) != nullptr && progrun::waitIdle(main_) &&
            !program_->waitForWindow(L"#32770", 200))
            break;
        // Cleared so that a window seen in this round but not yet ready is not left behind as the
        // result if the time runs out.
        main_ = nullptr;
        Sleep(50);
    }
    return texts;
}

void E2eTest::showSearchView()
{
    // The tab is clicked again until the view shows: on a busy machine a
    // click that comes while the window still finishes what came before
    // (a dialog closing, a page drawn) can go unheeded.
    ASSERT_TRUE(progrun::waitFor(
        [&] {
            // Each round clicks once and gives the Find button a second to appear; kStepWait
            // bounds the rounds together.
            click(main_, kSearchTab);
            return progrun::waitForChild(main_, kFindId, 1000) != nullptr;
        },
        kStepWait))
        << "the Find button";
    ASSERT_TRUE(progrun::waitIdle(main_));
    ASSERT_NE(GetDlgItem(main_, kTreeId), nullptr) << "the group tree";
    shoot(main_, L"02_search_view");
}

// Counts the tree's items whether expanded or not. The search view has to be shown first; without
// the tree the message goes nowhere and the result is 0.
int E2eTest::groupsInTree()
{
    return static_cast<int>(SendMessageW(GetDlgItem(main_, kTreeId), TVM_GETCOUNT, 0, 0));
}

void E2eTest::findProduct(const wchar_t* text)
{
    // Posted, since the Find dialog is modal and a sent click would not return before the dialog
    // closed.
    PostMessageW(GetDlgItem(main_, kFindId), BM_CLICK, 0, 0);
    HWND dialog = program_->waitForWindow(L"#32770", kStepWait);
    ASSERT_NE(dialog, nullptr) << "the Find dialog";
    HWND edit = GetDlgItem(dialog, kFindEditId);
    ASSERT_NE(edit, nullptr);
    HWND ok = GetDlgItem(dialog, IDOK);
    // Checked before any character is posted, while the edit is still empty; after typing, the
    // same button is awaited as enabled.
    EXPECT_FALSE(IsWindowEnabled(ok)) << "OK waits for a text";
    type(edit, text);
    EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(edit) == text; }, kStepWait))
        << progrun::narrow(progrun::windowText(edit));
    EXPECT_TRUE(progrun::waitFor([&] { return IsWindowEnabled(ok) != FALSE; }, kStepWait));
    shoot(dialog, L"03_find_dialog");
    PostMessageW(ok, BM_CLICK, 0, 0);
    // Only the dialog's end is awaited here. Whether a product was found is for the caller to
    // check, for example with expectProductView.
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, kStepWait));
}

void E2eTest::startAndFind(const wchar_t* text, const wchar_t* step, const wchar_t* code, int parameters)
{
    // A fatal check leaves only the function it stands in, so each helper call is wrapped;
    // otherwise the next step would run against a program in the wrong state.
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(text));
    ASSERT_NO_FATAL_FAILURE(expectProductView(step, code, parameters));
}

// Parameters count from 0, so 1 and 2 are the second and third of the four drop-downs. They give
// the 125 and the 600 in a code such as MIJ/S-125-600(R4).
void E2eTest::configureTheDiffuser(const wchar_t* step)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"mij", step, L"MIJ/", 4));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(1, L"125"));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(2, L"600"));
}

// Checks that the view shows a title containing the code, so a part such as "MIJ/" is enough, and
// has exactly the given number of drop-downs, each with items.
void E2eTest::expectProductView(const wchar_t* step, const wchar_t* code, int parameters)
{
    HWND title = progrun::waitForChild(main_, kPanelTitleId, kStepWait);
    // The panel is made before the product is read into it: its title
    // names the product once the view is whole.
    const bool filled =
        title && progrun::waitFor([&] { return progrun::windowText(title).find(code) != std::wstring::npos; }, kStepWait);
    // The picture is taken before the checks that can stop the test, so a failure leaves one too,
    // under a "failed_" name. The joined string lives until the call returns, so its c_str() is
    // valid for shoot.
    shoot(main_, filled ? step : (std::wstring(L"failed_") + step).c_str());
    ASSERT_NE(title, nullptr) << "the configuration panel";
    EXPECT_EQ(GetDlgItem(main_, kTreeId), nullptr) << "the search view is closed";
    EXPECT_NE(progrun::windowText(title).find(code), std::wstring::npos) << progrun::narrow(progrun::windowText(title));
    int shown = 0;
    // The drop-downs have consecutive ids and the count stops at the first id missing. Three
    // parameters thus mean offsets 0, 1 and 2 exist and 3 does not.
    for (HWND combo; (combo = GetDlgItem(main_, kFirstComboId + shown)) != nullptr; ++shown)
        EXPECT_GT(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0) << "code parameter " << shown;
    EXPECT_EQ(shown, parameters);
}

// Failures come back as texts in parentheses, so a comparison with the expected item fails and
// says why. An item of 200 characters or more also reads as nothing chosen, as it would not fit
// the buffer.
std::wstring E2eTest::selectedInList()
{
    HWND list = progrun::waitForChild(main_, kListId, kStepWait);
    if (!list)
        return L"(no list)";
    progrun::waitIdle(main_);
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index < 0 || SendMessageW(list, LB_GETTEXTLEN, index, 0) >= 200)
        return L"(nothing chosen)";
    wchar_t text[200] = L"";
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// Null when the list does not appear in time; the caller has to check it.
HWND E2eTest::showOrderList()
{
    click(main_, kSelectedTab);
    HWND list = nullptr;
    progrun::waitFor([&] { return (list = FindWindowExW(main_, nullptr, L"QLISTWND", nullptr)) != nullptr; },
                     kStepWait);
    return list;
}

// The list comes back through the pointer because gtest's fatal checks need a function that
// returns void. On an early failure *list is left as it was.
void E2eTest::openSampleQuotation(HWND* list)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
    ASSERT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "the sample reads without a message";
    *list = showOrderList();
    ASSERT_NE(*list, nullptr) << "the order list window";
}

// Expects the program to end with code 0 without asking anything. A modified quotation brings up a
// question that keeps the program open, so use closeProgramUnsaved for that.
void E2eTest::closeProgram()
{
    PostMessageW(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(program_->exitCode(kStartWait), 0);
}

// The counterpart of closeProgram for a modified quotation: the question has to come, and it is
// answered with No, so nothing is saved.
void E2eTest::closeProgramUnsaved()
{
    PostMessageW(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND box = program_->waitForWindow(L"#32770", kStepWait);
    ASSERT_NE(box, nullptr) << "the question of the modified quotation";
    progrun::waitIdle(box);
    EXPECT_NE(progrun::staticTexts(box).find(L"Save it?"), std::wstring::npos) << progrun::narrow(progrun::staticTexts(box));
    PostMessageW(box, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(program_->exitCode(kStartWait), 0);
}

// Walks to the item with arrow keys as a user does. Setting the selection by CB_SETCURSEL would
// not tell the panel of a change, because that message sends no notification to the parent.
void E2eTest::chooseInPanel(int parameter, const wchar_t* item)
{
    namespace d = e2e_fixture_detail;
    HWND combo = GetDlgItem(main_, kFirstComboId + parameter);
    ASSERT_NE(combo, nullptr) << "code parameter " << parameter;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    LRESULT wanted = -1;
    // The item's index is found first, so a missing item fails before any key is pressed. Of equal
    // texts the first is taken.
    for (LRESULT i = 0; i < count && wanted < 0; ++i)
        if (d::combo_item(combo, i) == item)
            wanted = i;
    ASSERT_GE(wanted, 0) << progrun::narrow(item) << " is no item of code parameter " << parameter;
    // One key moves one item, so count rounds are enough for the longest way, count - 1 steps.
    // From item 0 to item 2 of 4, two Down keys are posted and the third round stops.
    for (int steps = 0; steps < count; ++steps) {
        const LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        if (at == wanted)
            break;
        d::press_key(combo, at < wanted ? VK_DOWN : VK_UP);
        // The next key depends on the position read, so the move has to be seen first; otherwise a
        // slow program could be sent past the item.
        progrun::waitFor([&] { return SendMessageW(combo, CB_GETCURSEL, 0, 0) != at; }, kStepWait);
        progrun::waitIdle(main_);
    }
    EXPECT_EQ(d::combo_item(combo, SendMessageW(combo, CB_GETCURSEL, 0, 0)), item);
}

std::wstring E2eTest::panelTitle()
{
    // The panel writes its title again once a closed dialog has given its
    // result back; on a busy machine the title reads empty until then.
    std::wstring text = L"(no panel)";
    // Only an empty title is waited out. A missing panel gives "(no panel)" at once, so call this
    // when the view is already shown. After the time limit the last text read is returned, even if
    // empty.
    progrun::waitFor(
        [&] {
            progrun::waitIdle(main_);
            HWND title = GetDlgItem(main_, kPanelTitleId);
            text = title ? progrun::windowText(title) : L"(no panel)";
            return !text.empty();
        },
        kStepWait);
    return text;
}

// Presses the button and answers each question with OK, returning their texts joined; an empty
// string means that nothing was asked. A button that cannot be pressed gives a text in
// parentheses, so a caller expecting no question fails with the reason.
std::wstring E2eTest::addToProject(bool update)
{
    HWND add = GetDlgItem(main_, update ? kUpdateToProjectId : kAddToProjectId);
    if (!add || !IsWindowEnabled(add))
        return update ? L"(Update to project... cannot be pressed)" : L"(Add to project... cannot be pressed)";
    // The click is sent from a thread of its own: the call returns once the
    // program has done the command, and every question it asks meanwhile is
    // answered here. A posted click followed by a wait for a question would
    // tell "no question" by the clock, before a busy program took the click.
    std::atomic<bool> done{false};
    std::thread clicker([add, &done] {
        DWORD_PTR ignored = 0;
        // The time limit lets the thread end even if the program hangs. done is set in either
        // case, so the loop below always gets its end.
        SendMessageTimeoutW(add, BM_CLICK, 0, 0, SMTO_NORMAL, 10 * kWorkWait, &ignored);
        done = true;
    });
    std::wstring texts;
    while (!done) {
        HWND box = program_->waitForWindow(L"#32770", 50);
        if (box == nullptr)
            continue;
        progrun::waitIdle(box);
        texts += progrun::staticTexts(box);
        shoot(box, L"09_add_question");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        progrun::waitFor([&] { return !IsWindow(box); }, kStepWait);
    }
    // The thread writes to the local done, so it has to be joined before this function returns.
    clicker.join();
    progrun::waitIdle(main_);
    return texts;
}

// If the dialog does not come, the test is marked as failed but goes on with an empty row.
E2eTest::ShownRow E2eTest::rowInOrderList(HWND list, int index)
{
    ShownRow row;
    EXPECT_TRUE(rowShownInOrderList(list, index, kStepWait, &row)) << "no row dialog for row " << index;
    return row;
}

bool E2eTest::rowShownInOrderList(HWND list, int index, DWORD wait, ShownRow* row)
{
    // The list answers a double click on a row with the row's dialog, which
    // holds the call; below its last row the call returns at once. A row the
    // list has just gained (a paste, a move) shows a moment after the command
    // on a busy machine, so a click that returned at once is repeated. The
    // press before it chooses the row, as the dialog edits the chosen one.
    const LPARAM where = MAKELPARAM(60, kListHeader + index * kListRowHeight + kListRowHeight / 2);
    HWND dialog = nullptr;
    const DWORD start = GetTickCount();
    for (;;) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(list, WM_LBUTTONDOWN, MK_LBUTTON, where, SMTO_NORMAL, kStepWait, &ignored);
        SendMessageTimeoutW(list, WM_LBUTTONUP, 0, where, SMTO_NORMAL, kStepWait, &ignored);
        // A zero result is the sign looked for: the open dialog holds the call beyond its 2
        // seconds. The dialog is then awaited by its window, as a merely slow program would also
        // run into the limit.
        if (!SendMessageTimeoutW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, where, SMTO_NORMAL, 2000, &ignored)) {
            dialog = program_->waitForWindow(L"#32770", kStepWait);
            break;
        }
        // The call came back in time, so either a dialog is up all the same or the row is not
        // there yet. A wait of 0 means a single try, and the unsigned difference stays right when
        // the tick count wraps.
        if ((dialog = program_->waitForWindow(L"#32770", 0)) != nullptr || GetTickCount() - start >= wait)
            break;
        Sleep(200);
    }
    if (!dialog)
        return false;
    progrun::waitIdle(dialog);
    row->place = progrun::windowText(GetDlgItem(dialog, kRowPlaceId));
    for (int i = 0; i < 4; ++i)
        row->code[i] = progrun::windowText(GetDlgItem(dialog, kRowCodeId + i));
    row->pieces = progrun::windowText(GetDlgItem(dialog, kRowPiecesId));
    // Cancel ends the dialog, so reading a row does not write its fields back. The end is awaited
    // because the next step would otherwise find this dialog under the same class.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, kStepWait)) << "the row dialog stays";
    progrun::waitIdle(main_);
    return true;
}

void E2eTest::fileCommand(int command, const std::wstring& name, const wchar_t* step)
{
    PostMessageW(main_, WM_COMMAND, command, 0);
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(name, step)) << "the file dialog of command " << command;
}

void E2eTest::answerFileDialog(const std::wstring& name, const wchar_t* step)
{
    HWND dialog = program_->waitForWindow(L"#32770", kStepWait);
    ASSERT_NE(dialog, nullptr) << "no file dialog";
    progrun::waitIdle(dialog);
    HWND edit = e2e_fixture_detail::file_name_edit(dialog);
    ASSERT_NE(edit, nullptr) << "the file name box";
    type(edit, name.c_str());
    // The box must hold exactly the name typed. Anything left over from before fails here instead
    // of opening or saving another file.
    ASSERT_TRUE(progrun::waitFor([&] { return progrun::windowText(edit) == name; }, kStepWait))
        << progrun::narrow(progrun::windowText(edit));
    shoot(dialog, step);
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    // No question is answered here: one that keeps the file dialog open, for instance about
    // replacing a file, fails the step.
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, kStepWait)) << "the dialog stays";
    progrun::waitIdle(main_);
}

void E2eTest::saveAs(const std::wstring& name)
{
    fileCommand(kFileSaveAs, name, L"12_save_as_dialog");
}

void E2eTest::openFromMenu(const std::wstring& path)
{
    fileCommand(kFileOpen, path, L"14_open_dialog");
}

void E2eTest::chooseFirstDesignMethod()
{
    chooseDesignMethod(1);
}

// The place counts from 1, as it is the number of Down keys: the pop-up opens with no item
// highlighted and the first Down goes to the first item.
void E2eTest::chooseDesignMethod(int place)
{
    click(main_, kDesignSideTab);
    HWND menu = program_->waitForWindow(L"#32768", kStepWait);
    ASSERT_NE(menu, nullptr) << "the pop-up of design methods";
    shoot(main_, L"15_design_methods");
    for (int i = 0; i < place; ++i)
        e2e_fixture_detail::press_key(menu, VK_DOWN);
    e2e_fixture_detail::press_key(menu, VK_RETURN);
    // Either sign will do, since a closed menu's window may be hidden instead of destroyed.
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, kStepWait));
    progrun::waitIdle(main_);
}

// Returns an empty string if no box comes within kWorkWait. The texts are read before OK is
// pressed, since the box is gone after it.
std::wstring E2eTest::answerBox(const wchar_t* step)
{
    HWND box = program_->waitForWindow(L"#32770", kWorkWait);
    if (!box)
        return L"";
    progrun::waitIdle(box);
    const std::wstring texts = progrun::staticTexts(box);
    shoot(box, step);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    progrun::waitFor([&] { return !IsWindow(box); }, kStepWait);
    return texts;
}

// Null means either that the button was not enabled in time or that no dialog followed. The dialog
// is left open for the caller to work in and end.
HWND E2eTest::openDesignDialog()
{
    // The button is enabled once the method page has taken the chosen
    // method, which a loaded machine may show a moment after the choice.
    HWND button = nullptr;
    if (!progrun::waitFor([&] { button = GetDlgItem(main_, kDesignDataId); return button && IsWindowEnabled(button); },
                          kStepWait))
        return nullptr;
    PostMessageW(button, BM_CLICK, 0, 0);
    tavtest::countEvent(tavtest::Counted::DesignDialog);
    HWND dialog = program_->waitForWindow(L"#32770", kWorkWait);
    if (dialog)
        progrun::waitIdle(dialog);
    return dialog;
}

// Returns the page once it has settled: two captures in a row are equal and differ from the
// picture in shown, the page there before. With an empty shown, the first settled page is taken.
tavtest::Image E2eTest::page(const wchar_t* step, const tavtest::Image& shown)
{
    const auto window = [this] {
        // Takes the web window's child if there is one, otherwise the web window itself. It is
        // looked up afresh for each capture, as the child may be replaced while a page loads.
        HWND web = GetDlgItem(main_, kWebWindowId);
        HWND view = web ? GetWindow(web, GW_CHILD) : nullptr;
        return view ? view : web;
    };
    EXPECT_NE(window(), nullptr) << "the web window";
    if (!window())
        return tavtest::Image();
    tavtest::Image image, last;
    progrun::waitFor(
        [&] {
            progrun::waitIdle(main_);
            last = image;
            image = tavtest::captureWindow(window());
            // Without this test the old page, which is settled as well, would be taken for the new
            // one. If the new page looks the same, the wait runs out and the last capture is still
            // saved and returned.
            const bool replaced = shown.empty() || tavtest::differingPixels(image, shown, 0) != 0;
            return replaced && !last.empty() && tavtest::differingPixels(image, last, 0) == 0;
        },
        kStepWait);
    EXPECT_TRUE(tavtest::savePng(image, out_ + L"\\" + step + L".png")) << progrun::narrow(step);
    return image;
}

HWND E2eTest::chooseFirstPlenum(const wchar_t* step)
{
    PostMessageW(GetDlgItem(main_, kPlenumId), BM_CLICK, 0, 0);
    HWND plenum = program_->waitForWindow(L"#32770", kWorkWait);
    EXPECT_NE(plenum, nullptr) << "the plenum dialog";
    if (!plenum)
        return nullptr;
    progrun::waitIdle(plenum);
    HWND plenums = GetDlgItem(plenum, 101);
    // One Down has to lead to index 1, so this relies on the list starting at item 0. The dialog
    // stays open and the caller ends it, for example with IDOK.
    pressKey(plenums, VK_DOWN);
    EXPECT_TRUE(progrun::waitFor([&] { return SendMessageW(plenums, CB_GETCURSEL, 0, 0) == 1; }, kStepWait));
    progrun::waitIdle(plenum);
    shoot(plenum, step);
    return plenum;
}

HWND E2eTest::showModelView(const wchar_t* step)
{
    click(main_, kModelSideTab);
    // The view is returned even if the program does not go idle; only the picture is left out
    // then.
    HWND view = progrun::waitForChild(main_, kModelViewId, kStepWait);
    if (view && progrun::waitIdle(main_))
        shoot(main_, step);
    return view;
}

void E2eTest::exportProductDxf(const wchar_t* step)
{
    // The pop-up of "Export..." belongs to the program's process; its
    // "Dxf exporter..." item gives the main window this command.
    PostMessageW(main_, WM_COMMAND, kProductDxfCommand, 0);
    HWND settings = program_->waitForWindow(L"#32770", kStepWait);
    ASSERT_NE(settings, nullptr) << "the DXF settings dialog";
    progrun::waitIdle(settings);
    EXPECT_EQ(progrun::staticTexts(settings).find(L"not found"), std::wstring::npos)
        << progrun::narrow(progrun::staticTexts(settings));
    shoot(settings, step);
    PostMessageW(settings, WM_COMMAND, IDOK, 0);
    // Both dialogs have the class #32770 and the first may still be closing, so it is excluded by
    // its handle. The file name offered is accepted as it stands.
    HWND save = program_->waitForOtherWindow(L"#32770", settings, kStepWait);
    ASSERT_NE(save, nullptr) << "the file dialog";
    progrun::waitIdle(save);
    shoot(save, (std::wstring(step) + L"_file").c_str());
    PostMessageW(GetDlgItem(save, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(save); }, kStepWait)) << "the file dialog stays";
    ASSERT_TRUE(progrun::waitIdle(main_));
    EXPECT_EQ(program_->waitForWindow(L"#32770", 0), nullptr) << "no message after the export";
}

void E2eTest::startInFinnish(const wchar_t* step)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    std::vector<std::wstring> listed;
    ASSERT_NO_FATAL_FAILURE(switchLanguage(L"Suomi", &listed, step));
}

// Fills listed before looking for the wanted language, so the caller gets the languages offered
// even when that one is missing.
void E2eTest::switchLanguage(const wchar_t* shown, std::vector<std::wstring>* listed, const wchar_t* step)
{
    PostMessageW(main_, WM_COMMAND, kProfileCommand, 0);
    HWND dialog = program_->waitForWindow(L"#32770", kStepWait);
    ASSERT_NE(dialog, nullptr) << "the profile and language dialog";
    progrun::waitIdle(dialog);
    HWND languages = GetDlgItem(dialog, kLanguageListId);
    ASSERT_NE(languages, nullptr);
    listed->clear();
    const LRESULT n = SendMessageW(languages, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
        listed->push_back(e2e_fixture_detail::combo_item(languages, i));
    LRESULT wanted = -1;
    for (size_t i = 0; i < listed->size(); ++i)
        if ((*listed)[i] == shown)
            wanted = static_cast<LRESULT>(i);
    ASSERT_GE(wanted, 0) << progrun::narrow(shown) << " is not listed";
    // Moves down from the language chosen now; one that is already chosen needs no key. From item
    // 0 to item 2, two keys are posted. The check inside also ends the loop when a key has no
    // effect.
    while (SendMessageW(languages, CB_GETCURSEL, 0, 0) < wanted) {
        const LRESULT at = SendMessageW(languages, CB_GETCURSEL, 0, 0);
        pressKey(languages, VK_DOWN);
        ASSERT_TRUE(progrun::waitFor([&] { return SendMessageW(languages, CB_GETCURSEL, 0, 0) != at; }, kStepWait));
    }
    progrun::waitIdle(dialog);
    shoot(dialog, step);
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, kStepWait)) << "the dialog stays";
    progrun::waitIdle(main_);
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "the switch shows no message";
}

// Tells whether the main window's thread is in a menu's loop, which is more than a menu window
// being there. GetGUIThreadInfo fails unless cbSize is set, and a failed query counts as no menu.
bool E2eTest::tracksMenu() const
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &info) && (info.flags & GUI_INMENUMODE);
}

std::vector<HWND> E2eTest::popups() const
{
    namespace d = e2e_fixture_detail;
    d::PopupMenus found = {program_->processId(), {}};
    EnumWindows(d::collect_popup_menu, reinterpret_cast<LPARAM>(&found));
    return found.menus;
}

// Posts a key to the front menu and reports whether it took effect: the menu ended, a submenu
// opened or closed, or the highlight moved. The key is repeated only when nothing changed, as a
// blind repeat could skip an item. A key that leaves the highlight on the same row therefore reads
// as unheeded.
bool E2eTest::menuKey(WPARAM key)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::vector<HWND> open = popups();
        if (open.empty())
            return false;
        progrun::waitIdle(open[0]);
        // With nothing highlighted this is -1, so the first Down shows as a change to the row it
        // lands on.
        const int before = highlightTop(tavtest::captureWindow(open[0]));
        pressKey(open[0], key);
        const auto shown = [&] {
            return !tracksMenu() || popups().size() != open.size() ||
                   highlightTop(tavtest::captureWindow(open[0])) != before;
        };
        if (progrun::waitFor(shown, kStepWait))
            return true;
    }
    return false;
}

// COLORREF holds red in the lowest byte while the pictures hold it in the highest of three, so the
// bytes are turned round: 0x00D77800 becomes 0x0078D7.
uint32_t E2eTest::systemColour(int index)
{
    const COLORREF c = GetSysColor(index);
    return static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 | GetBValue(c);
}

// Looks down column 5 for the first row in the highlight colour, leaving the top byte of the pixel
// out of the comparison. Returns -1 if no row has it or the picture is too narrow.
int E2eTest::highlightTop(const tavtest::Image& menu)
{
    const uint32_t band = systemColour(COLOR_HIGHLIGHT);
    for (int y = 0; y < menu.height; ++y)
        if (menu.width > 5 && (menu.at(5, y) & 0xFFFFFF) == band)
            return y;
    return -1;
}

// The item counts from 1, one Down key each. The function returns when the pop-up has closed; what
// the chosen command opens is left for the caller to await.
void E2eTest::chooseExport(int item, const wchar_t* step)
{
    HWND button = progrun::waitForChild(main_, kExportButtonId, kStepWait);
    ASSERT_NE(button, nullptr) << "the order list's Export button";
    PostMessageW(button, BM_CLICK, 0, 0);
    HWND menu = nullptr;
    ASSERT_TRUE(progrun::waitFor(
        [&] { return (menu = program_->waitForWindow(L"#32768", 0)) != nullptr && tracksMenu(); }, kStepWait))
        << "the Export pop-up";
    shoot(main_, step);
    for (int i = 0; i < item; ++i)
        pressKey(menu, VK_DOWN);
    pressKey(menu, VK_RETURN);
    ASSERT_TRUE(progrun::waitFor([&] { return !tracksMenu(); }, kStepWait)) << "the pop-up stays open";
}

// "Show product data" is the ninth item of the row's pop-up (the arrow keys
// pass over separators only).
void E2eTest::showRowProduct(HWND list, int index)
{
    const LPARAM at = MAKELPARAM(60, kListHeader + index * kListRowHeight + kListRowHeight / 2);
    // The left click chooses the row first, so the pop-up's command applies to it.
    click(list, {60, kListHeader + index * kListRowHeight + kListRowHeight / 2});
    progrun::waitIdle(main_);
    // Under load, right after the program read a file or closed a dialog,
    // the pop-up may not come or may close again before it takes the
    // keys; nothing is chosen then, and the right click is made again. A
    // right click is made only while no menu is tracked: one that lands
    // on an open pop-up would choose the item under the pointer.
    HWND view = nullptr;
    for (int attempt = 0; attempt < 3 && view == nullptr; ++attempt) {
        ASSERT_TRUE(progrun::waitFor([&] { return !tracksMenu(); }, kStepWait)) << "a pop-up stays open";
        PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
        PostMessageW(list, WM_RBUTTONUP, 0, at);
        HWND menu = nullptr;
        const auto tracked = [&] { return (menu = program_->waitForWindow(L"#32768", 0)) != nullptr && tracksMenu(); };
        // A pop-up that did not come uses up one of the three tries; the test fails only if the
        // view is still missing after the last.
        if (!progrun::waitFor(tracked, kStepWait))
            continue;
        shoot(main_, L"14_row_menu");
        for (int i = 0; i < 9; ++i)
            pressKey(menu, VK_DOWN);
        pressKey(menu, VK_RETURN);
        ASSERT_TRUE(progrun::waitFor([&] { return !tracksMenu(); }, kStepWait)) << "the row's pop-up stays open";
        view = progrun::waitForChild(main_, kPanelTitleId, kStepWait);
    }
    ASSERT_NE(view, nullptr) << "the product view from the row's pop-up";
    progrun::waitIdle(main_);
}

// Keeps the top 376 rows of the page. Pixels are stored row by row, so these are simply the first
// width * 376 of them, 300800 for a width of 800. A shorter page gives an empty image.
tavtest::Image resultTable(const tavtest::Image& page)
{
    const int bottom = 376;
    tavtest::Image table;
    if (page.height < bottom)
        return table;
    table.width = page.width;
    table.height = bottom;
    table.pixels.assign(page.pixels.begin(), page.pixels.begin() + static_cast<long>(page.width) * bottom);
    return table;
}

// Replaces the whole text of an edit control. Focus, selection and characters are posted in this
// order to one window and arrive in it, so the first character overwrites the selected old text.
// An empty text posts no character and would leave the old one in place.
void retype(HWND dialog, int id, const wchar_t* text)
{
    HWND edit = GetDlgItem(dialog, id);
    ASSERT_NE(edit, nullptr) << "item " << id;
    PostMessageW(edit, WM_SETFOCUS, 0, 0);
    PostMessageW(edit, EM_SETSEL, 0, -1);
    for (const wchar_t* c = text; *c; ++c)
        PostMessageW(edit, WM_CHAR, *c, 1);
    ASSERT_TRUE(progrun::waitFor([&] { return progrun::windowText(edit) == text; }, kStepWait))
        << "item " << id << " shows " << progrun::narrow(progrun::windowText(edit));
}

} // namespace e2e
