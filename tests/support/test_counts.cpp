// The counts of test_counts.h, printed once as the executable ends.
#include "test_counts.h"

#include <atomic>
#include <cstdio>

namespace tavtest {
namespace {

struct Counts {
    std::atomic<long> starts{0};
    std::atomic<long> captures{0};
    std::atomic<long> designs{0};

    ~Counts()
    {
        std::printf("tav-count: program-starts=%ld captures=%ld design-dialogs=%ld\n", starts.load(), captures.load(),
                    designs.load());
        std::fflush(stdout);
    }
};

Counts& counts()
{
    static Counts all;
    return all;
}

// Made as the executable starts, so that it is printed however few events came.
const bool made = (counts(), true);

} // namespace

void countEvent(Counted what)
{
    switch (what) {
    case Counted::ProgramStart:
        ++counts().starts;
        break;
    case Counted::Capture:
        ++counts().captures;
        break;
    case Counted::DesignDialog:
        ++counts().designs;
        break;
    }
}

} // namespace tavtest
