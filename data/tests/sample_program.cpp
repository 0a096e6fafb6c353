// The main program's start-up for the data tests: its main window made
// hidden, as the language texts and product pages open with it.
#include "sample_program.h"

#include "app_mainwnd.h"
#include "app_startup.h"
#include "mlib_host.h"
#include "modal_ui_harness.h"

namespace sampledata {

namespace {

void clearProgramBranch()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Arvela\\Tav");
}

} // namespace

ProgramSession::ProgramSession()
{
    clearProgramBranch();
    // A start-up that fails says so in a box: answered, it fails the test
    // instead of waiting.
    tavtest::ModalUiHarness boxes;
    char shared[MAX_PATH] = "";
    ok_ = app_init(GetModuleHandleW(nullptr), "", shared) == 0 && app_create_mainwindow(SW_HIDE) == 0 &&
          boxes.seen().empty();
}

ProgramSession::~ProgramSession()
{
    mlib_free_all();
    if (IsWindow(app_mainwnd()))
        DestroyWindow(app_mainwnd());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT)
            DispatchMessageW(&msg);
    }
    app_release();
    app_mainwnd() = nullptr;
    // The next session registers the main window's class again.
    UnregisterClassW(L"TAVDESIGN", GetModuleHandleW(nullptr));
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    clearProgramBranch();
}

MethodPictures::MethodPictures(int size)
{
    HDC screen = GetDC(nullptr);
    for (int i = 0; i < 3; ++i) {
        dc_[i] = CreateCompatibleDC(screen);
        bitmap_[i] = CreateCompatibleBitmap(screen, size, size);
        old_[i] = SelectObject(dc_[i], bitmap_[i]);
        const RECT r = {0, 0, size, size};
        FillRect(dc_[i], &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ReleaseDC(nullptr, screen);
}

MethodPictures::~MethodPictures()
{
    for (int i = 0; i < 3; ++i) {
        SelectObject(dc_[i], old_[i]);
        DeleteObject(bitmap_[i]);
        DeleteDC(dc_[i]);
    }
}

} // namespace sampledata
