// Runs the preview dialog with the modal-UI harness, which closes it once the test has looked.
#include "dravel_test_preview.h"

#include <commctrl.h>

#include <string>

namespace dravtest {
namespace {

bool isPreview(HWND dialog)
{
    wchar_t cls[32] = {};
    GetClassNameW(GetDlgItem(dialog, 201), cls, 32);
    return std::wstring(cls) == L"QDOCPIC";
}

} // namespace

ParentWindow::ParentWindow()
{
    wnd_ = CreateWindowExW(0, L"STATIC", L"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                           nullptr);
}

ParentWindow::~ParentWindow()
{
    DestroyWindow(wnd_);
}

dravel_view_info viewInfo()
{
    dravel_view_info info{};
    dravel_get_view_info(&info);
    return info;
}

PreviewRun runPreview(const std::function<int()>& open, const std::function<void(HWND)>& inside)
{
    PreviewRun run;
    // Every box answered takes the next answer, and boxes the preview shows
    // are answered before the preview itself: message boxes, which lack
    // Close (304), press their only button, and the preview is closed.
    tavtest::ModalUiHarness harness(std::vector<int>(16, 304));
    harness.setOnShow([&](HWND dialog) {
        if (!isPreview(dialog))
            return;
        run.shown = true;
        run.info = viewInfo();
        if (inside)
            inside(dialog);
    });
    run.result = open();
    for (const tavtest::ModalSeen& seen : harness.seen())
        if (seen.caption == L"Dravel")
            run.boxes.push_back(seen);
    return run;
}

void dragZoomTo(HWND dialog, int pos)
{
    HWND bar = GetDlgItem(dialog, 310);
    SendMessageW(bar, TBM_SETPOS, TRUE, pos);
    SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, pos), reinterpret_cast<LPARAM>(bar));
}

} // namespace dravtest
