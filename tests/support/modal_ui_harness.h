// Answers message boxes and dialogs that open during a test, so tests with
// modal user interface run unattended: it records what each box showed and
// presses the button the test chose.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace tavtest {

// What one message box or dialog showed when the harness answered it.
struct ModalSeen {
    std::wstring caption;
    std::wstring text;                    // texts of the static controls, joined by '\n'
    std::vector<int> buttonIds;           // push buttons in creation order
    std::vector<std::wstring> buttonTexts;
    UINT flags = 0;                       // MB_ button set and icon, as far as the box shows them
    DWORD style = 0;                      // window style of the dialog
    HWND owner = nullptr;
    int pressed = 0;                      // id of the button the harness pressed
};

// While it lives, every top-level dialog (class "#32770") that the calling
// thread creates is answered: once its modal loop runs, the harness reads it,
// calls the on-show function, and presses the next answer (a button id). When the
// answers are used up, or the box lacks the chosen button, it presses
// IDCANCEL when present, else the first button.
class ModalUiHarness {
public:
    // An answer that presses nothing: the harness only records the box (and
    // calls the on-show function), for boxes that close themselves.
    static constexpr int kWatchOnly = 0;

    explicit ModalUiHarness(std::vector<int> answers = {});
    ~ModalUiHarness();
    ModalUiHarness(const ModalUiHarness&) = delete;
    ModalUiHarness& operator=(const ModalUiHarness&) = delete;

    // Called with each dialog window just before its button is pressed.
    void setOnShow(std::function<void(HWND)> onShow) { onShow_ = std::move(onShow); }
    // Boxes answered so far, in order.
    const std::vector<ModalSeen>& seen() const { return seen_; }

private:
    static LRESULT CALLBACK cbtHook(int code, WPARAM wp, LPARAM lp);
    static void CALLBACK answerTimer(HWND, UINT, UINT_PTR id, DWORD);
    void answer(HWND dialog);

    HHOOK hook_ = nullptr;
    std::vector<int> answers_;
    std::vector<std::pair<UINT_PTR, HWND>> pending_;
    std::vector<ModalSeen> seen_;
    std::function<void(HWND)> onShow_;
};

} // namespace tavtest
