// The fixture of the tests that drive a real control window in a pixel view through the test host.
#pragma once

#include "qd_test_host.h"

#include "drawing/pointask/qd_pointask_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace qdtest {

// A windowed control of 400 x 300 pixels in a 480 x 360 host, one drawing unit a pixel.
class PixelControlTest : public ::testing::Test {
protected:
    qdhost::TestHost host{480, 360};
    qd_handle_type* h = nullptr;
    int32_t line = 0; // the host's horizontal line from pixel (50, 100) to (250, 100), when asked for

    // Snap step 1 when snapToUnits; the line when withLine; then the window settles and the calls
    // recorded so far are dropped. Call it with ASSERT_NO_FATAL_FAILURE.
    void setUpControl(bool snapToUnits, bool withLine)
    {
        h = host.addControl(0, 0, 400, 300);
        ASSERT_NE(h, nullptr);
        qdhost::TestHost::pixelView(h);
        if (snapToUnits)
            qd_snap_set_step(h, 1.0);
        if (withLine) {
            line = qdhost::TestHost::addLine(h, 50, 100, 250, 100);
            ASSERT_GT(line, 0);
        }
        host.pump();
        host.clearCalls();
    }

    // The codes sent so far without the mouse moves (107) at their end: releasing the mouse capture
    // when a mode ends makes the system send a move of its own, which may or may not be in yet.
    std::vector<int32_t> codesWithoutTrailingMoves() const
    {
        std::vector<int32_t> codes = host.codes();
        while (!codes.empty() && codes.back() == 107)
            codes.pop_back();
        return codes;
    }
};

} // namespace qdtest
