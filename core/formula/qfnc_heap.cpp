// The heap of the formula language's token and parameter arrays.
#include <cstdlib>

#include "formula/qfnc_internal.h"

namespace {
int g_allowedAllocations = -1; // -1: no failures are made
} // namespace

void* qfnc::grow(void* block, std::size_t bytes)
{
    if (g_allowedAllocations == 0) return nullptr;
    if (g_allowedAllocations > 0) --g_allowedAllocations;
    return std::realloc(block, bytes);
}

KESTRUM_CAPI void qfnc_test_fail_allocations(int allowed)
{
    g_allowedAllocations = allowed < 0 ? -1 : allowed;
}
