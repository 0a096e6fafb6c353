// The counts of test_counts.h, printed once as the executable ends.
#include "test_counts.h"

#include <atomic>
#include <cstdio>

namespace tavtest {
namespace {

struct Counts {
    std::atomic<long> of[3] = {};

    ~Counts()
    {
        std::printf("tav-count: program-starts=%ld captures=%ld design-dialogs=%ld\n", of[0].load(), of[1].load(),
                    of[2].load());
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
    ++counts().of[static_cast<int>(what)];
}

} // namespace tavtest
