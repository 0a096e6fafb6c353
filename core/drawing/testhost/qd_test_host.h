// A small Win32 host of drawing controls for driving them unattended: it owns a top-level window
// with windowed controls and window-less instances, records every callback the controls send with
// its code and arguments, answers each code from a script (0 accepts; a non-zero answer refuses a
// start, undoes an edit or says the host handled an event), and posts synthetic mouse, key, wheel
// and command messages, running each until the control has handled it.
//
// The callbacks carry no user data, so one host is active at a time (the last one made).
#pragma once

#include "drawing/qd_control.h"

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qdhost {

struct Call {
    qd_handle_type* handle;
    int32_t code, p1, p2;
    bool operator==(const Call& o) const
    {
        return handle == o.handle && code == o.code && p1 == o.p1 && p2 == o.p2;
    }
};

class TestHost {
public:
    explicit TestHost(int width = 640, int height = 480);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    HWND window() const { return window_; }
    // A windowed control at (x, y) of the host window, its view cleared and shown; null on failure.
    qd_handle_type* addControl(int x, int y, int width, int height);
    // A window-less instance over (0, 0, width, height), released with the host.
    qd_handle_type* addWindowless(int width, int height);

    // Makes one drawing unit one pixel, the centre pixel showing view point (centre x, centre y), so
    // that the world point of pixel (x, y) is (x, 2 centre y - y) in a plan view.
    static void pixelView(qd_handle_type* h);
    // The world point that pixel (x, y) shows in the plan view.
    static gm_point worldAt(qd_handle_type* h, int x, int y);
    // Adds a host object whose model is the line between two pixels' world points in pen 1 and, when
    // snapType is not 0, a snap node of that type at each end; its id, or a negative error.
    static int32_t addLine(qd_handle_type* h, int x1, int y1, int x2, int y2, uint32_t flags = 0,
                           uint16_t snapType = 0);

    // The answer to a code from now on (0 until set).
    void answer(int32_t code, int32_t result);
    // A step run inside the callback of a code before it is answered (the handle is the sender).
    void during(int32_t code, std::function<void(qd_handle_type*)> step);
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<int32_t> codes() const;
    void clearCalls() { calls_.clear(); }

    // Synthetic input at client pixels of a control's window. keys are MK_ flags of the message; the
    // button's own flag is added to a press and taken from a release.
    void leftPress(qd_handle_type* h, int x, int y, WPARAM keys = 0);
    void leftRelease(qd_handle_type* h, int x, int y, WPARAM keys = 0);
    void leftClick(qd_handle_type* h, int x, int y, WPARAM keys = 0);
    void leftDoubleClick(qd_handle_type* h, int x, int y, WPARAM keys = 0);
    void rightPress(qd_handle_type* h, int x, int y, WPARAM keys = 0);
    void rightRelease(qd_handle_type* h, int x, int y, WPARAM keys = 0);
    void middlePress(qd_handle_type* h, int x, int y, WPARAM keys = 0);
    void middleRelease(qd_handle_type* h, int x, int y, WPARAM keys = 0);
    void move(qd_handle_type* h, int x, int y, WPARAM keys = 0);
    // A left drag from one pixel to another through a few moves.
    void leftDrag(qd_handle_type* h, int x1, int y1, int x2, int y2);
    void keyDown(qd_handle_type* h, WPARAM key);
    void keyUp(qd_handle_type* h, WPARAM key);
    void character(qd_handle_type* h, wchar_t c);
    // A wheel turn at a client pixel (delta 120 per notch).
    void wheel(qd_handle_type* h, int delta, int x, int y);
    void command(qd_handle_type* h, int id);
    // Runs every message waiting for this thread.
    void pump();
    // Waits a little and pumps: the mouse move the display sends when the control puts the real
    // cursor somewhere (the edit starters do) is handled before the test's own moves.
    void settle();

private:
    static int32_t callback(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2);
    void post(qd_handle_type* h, UINT message, WPARAM wparam, LPARAM lparam);

    HWND window_ = nullptr;
    std::vector<qd_handle_type*> windowless_;
    std::vector<Call> calls_;
    std::map<int32_t, int32_t> answers_;
    std::map<int32_t, std::function<void(qd_handle_type*)>> steps_;
};

// Runs a host script and returns its output: one line per callback ("code p1 p2", p1 and p2 as
// numbers; the instance as its number in order of creation) and one line per failed expectation.
// Commands, one a line ('#' starts a comment): "control x y w h", "windowless w h", "select N"
// (the instance later commands use), "answer CODE RESULT" (also "accept CODE", "refuse CODE",
// "undo CODE"), "line x1 y1 x2 y2 [flags]" (a host object: one line in pen 1), "enable MASK",
// "click x y [shift]", "dblclick x y", "rclick x y", "mclick x y", "move x y", "drag x1 y1 x2 y2",
// "key VK", "char C", "wheel DELTA x y", "command ID", "escape", "expect-selected N...".
// An unknown command stops the script with "error: line N".
std::string runScript(const std::string& script);

} // namespace qdhost
