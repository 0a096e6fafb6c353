// Helpers of the drawing-control tests: recorded warnings and callbacks, instances that release
// themselves, a host window, and a failing allocator.
#pragma once

#include "drawing/qd_control.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace qdtest {

// Records the control's warnings while it lives (through the warning callback).
class Warnings {
public:
    Warnings();
    ~Warnings();
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    const std::vector<std::string>& texts() const;
    void clear();
};

// One callback the control sent.
struct Call {
    qd_handle_type* handle;
    int32_t code, p1, p2;
    bool handleValid; // the handle passed the handle check during the call
};
// A host callback that records every call in calls().
int32_t recordingCallback(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2);
std::vector<Call>& calls();

struct Release {
    void operator()(qd_handle_type* h) const { qd_release(h); }
};
using Instance = std::unique_ptr<qd_handle_type, Release>;
// A window-less instance over (0, 0, width, height).
Instance windowless(int width = 400, int height = 300);

// A visible top-level window at the screen's corner, destroyed with the object.
class HostWindow {
public:
    HostWindow(int width = 640, int height = 480);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND get() const { return wnd_; }
    // Children of the window.
    int childCount() const;

private:
    HWND wnd_ = nullptr;
};

// Makes every allocation of the control fail while it lives.
class FailingAllocations {
public:
    FailingAllocations();
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

private:
    qd_realloc_fnc previous_;
};

// The ids of the selection set in selection order.
std::vector<int32_t> selectedIds(qd_handle_type* h);

// Runs the messages waiting for the calling thread.
void pumpMessages();

// Holds a key down in the calling thread's keyboard state for its lifetime. The control reads keys
// with GetKeyState, which posted key messages do not change; the thread's keyboard state does.
class HeldKey {
public:
    explicit HeldKey(int key);
    ~HeldKey();
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    int key_;
};

} // namespace qdtest
