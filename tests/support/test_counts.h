// What a test executable spent its time on, counted as it runs and printed
// when it ends ("tav-count: program-starts=3 captures=120 design-dialogs=2"),
// where the test runner's report reads it beside the entry's CPU time.
#pragma once

namespace tavtest {

// In the order the counts are printed.
enum class Counted {
    ProgramStart = 0, // a program of the suite started as a process of its own
    Capture,          // one grab of a window's pixels
    DesignDialog,     // a design dialog opened (its design computed as it opens)
};

void countEvent(Counted what);

} // namespace tavtest
