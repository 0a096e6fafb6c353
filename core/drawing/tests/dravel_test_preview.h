// Running the preview dialog unattended in tests.
#pragma once

#include "drawing/preview/dravel.h"

#include "modal_ui_harness.h"

#include <functional>
#include <vector>

namespace dravtest {

// A visible top-level window of 800 x 600 pixels at the screen's corner,
// which the preview covers; destroyed with the object.
class ParentWindow {
public:
    ParentWindow();
    ~ParentWindow();
    ParentWindow(const ParentWindow&) = delete;
    ParentWindow& operator=(const ParentWindow&) = delete;
    HWND get() const { return wnd_; }

private:
    HWND wnd_ = nullptr;
};

struct PreviewRun {
    int result = 0;                        // what the preview function returned
    bool shown = false;                    // the preview dialog showed
    dravel_view_info info{};               // the view as it opened, before `inside` ran
    std::vector<tavtest::ModalSeen> boxes; // message boxes answered, in order
};

// Calls open (which shows a preview), runs inside with the dialog once it is
// on screen, then closes it; message boxes are answered with OK.
PreviewRun runPreview(const std::function<int()>& open, const std::function<void(HWND)>& inside = {});

// The view as it is now.
dravel_view_info viewInfo();

// Moves the zoom trackbar to pos as a drag of its thumb does.
void dragZoomTo(HWND dialog, int pos);

} // namespace dravtest
