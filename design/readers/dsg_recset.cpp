// Read and adjust in one step, with the read counter.
#include "readers/dsg_recset.h"

namespace dsg_recset_detail {
// Shared by all record sets and only ever incremented, so callers measure reads as a difference
// between two counts.
int32_t reads = 0;
}

int dsg_recset_open_ex(qpdrecsettype* set, int16_t handle, const char* cls, const char* code, const char* readtext,
                       const char* adjusttext)
{
    if (!set || !cls || !code) {
        return -1;
    }
    // Counted before the read, so failed reads are included but calls rejected for null arguments
    // are not.
    ++dsg_recset_detail::reads;
    if (qpdrecset_read_rec(set, handle, cls, code, readtext ? readtext : "") < 0) {
        return -1;
    }
    // Any non-negative result becomes 0.
    return qpdrecset_adjust(set, handle, code, adjusttext ? adjusttext : "") < 0 ? -1 : 0;
}

int dsg_recset_open(qpdrecsettype* set, int16_t handle, const char* cls, const char* code, const char* partext)
{
    return dsg_recset_open_ex(set, handle, cls, code, partext, partext);
}

int32_t dsg_recset_read_count(void)
{
    return dsg_recset_detail::reads;
}
