// Test helpers of the Velda engine: captured message boxes, a clock the test
// moves by hand, and running the engine's helper programs.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace veldatest {

struct Box {
    std::wstring caption;
    std::wstring text;
};

// While alive: the engine's boxes are captured instead of shown, the warning
// mode is on and time comes from advance(). Restores the defaults at the end.
class CapturedBoxes {
public:
    CapturedBoxes();
    ~CapturedBoxes();
    CapturedBoxes(const CapturedBoxes&) = delete;
    CapturedBoxes& operator=(const CapturedBoxes&) = delete;

    const std::vector<Box>& boxes() const;
    void clear();
    void advance(uint32_t ms);
};

} // namespace veldatest
