// Tests of the message boxes by kind, answered through the modal harness.
#include "messages/qa_msgbox.h"

#include "modal_ui_harness.h"

#include <gtest/gtest.h>

namespace {

// A top-level window with an edit item that holds the focus before a box opens.
class FocusWindow {
public:
    // The edit item is a child of the top-level window, so the destructor destroys both by
    // destroying the window.
    FocusWindow()
    {
        window_ = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        edit_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, window_, nullptr, nullptr,
                                nullptr);
    }
    ~FocusWindow() { DestroyWindow(window_); }
    FocusWindow(const FocusWindow&) = delete;
    FocusWindow& operator=(const FocusWindow&) = delete;
    HWND window() const { return window_; }
    HWND edit() const { return edit_; }

private:
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
};

TEST(QaMsgboxTest, KindsGiveTheirButtonsIconAndResult)
{
    struct Case {
        int kind;
        int answer;
        int result;
        UINT buttons;
        UINT icon;
    };
    // Kinds 0 and 1 give the same box, and 9, which lies outside the kinds 0 to 4, must behave as
    // 0. Kind 2 is answered both ways to show that the result follows the answer.
    const Case cases[] = {
        {0, IDOK, IDOK, MB_OK, MB_ICONINFORMATION},
        {1, IDOK, IDOK, MB_OK, MB_ICONINFORMATION},
        {2, IDCANCEL, IDCANCEL, MB_OKCANCEL, MB_ICONQUESTION},
        {2, IDOK, IDOK, MB_OKCANCEL, MB_ICONQUESTION},
        {3, IDNO, IDNO, MB_YESNOCANCEL, MB_ICONQUESTION},
        {4, IDYES, IDYES, MB_YESNO, MB_ICONQUESTION},
        {9, IDOK, IDOK, MB_OK, MB_ICONINFORMATION},
    };
    FocusWindow owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each pass sets the focus anew, so the check at its end does not rest on the pass before.
        SetFocus(owner.edit());
        ASSERT_EQ(GetFocus(), owner.edit());
        // One harness per case, with one answer, so the box just shown is entry 0 of its record.
        tavtest::ModalUiHarness harness({c.answer});
        EXPECT_EQ(qa_msgbox(owner.window(), c.kind, "Question"), c.result);
        ASSERT_EQ(harness.seen().size(), 1u);
        const tavtest::ModalSeen& seen = harness.seen()[0];
        EXPECT_EQ(seen.caption, L"Tav");
        EXPECT_NE(seen.text.find(L"Question"), std::wstring::npos);
        // The flags hold buttons and icon together: for kind 2, 0x21 splits into MB_OKCANCEL
        // (0x01) and MB_ICONQUESTION (0x20).
        EXPECT_EQ(seen.flags & MB_TYPEMASK, c.buttons);
        EXPECT_EQ(seen.flags & MB_ICONMASK, c.icon);
        EXPECT_EQ(GetFocus(), owner.edit()) << "the focus goes back where it was";
    }
}

TEST(QaMsgboxTest, FocusGoesToTheOwnerWhenNoneHadIt)
{
    FocusWindow owner;
    // No window of the thread has the focus now, so there is none to give it back to and the owner
    // must get it.
    SetFocus(nullptr);
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(qa_msgbox(owner.window(), 0, nullptr), IDOK);
    EXPECT_EQ(GetFocus(), owner.window());
}

} // namespace
