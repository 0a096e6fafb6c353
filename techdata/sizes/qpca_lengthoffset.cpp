// Length offsets of product options.
#include "sizes/qpca_lengthoffset.h"

#include <string.h>

#include "partext/qpca_condition.h"

namespace {

// Reads a product's offset items into a fixed local table and tries their conditions in stored
// order, so the first match decides.
enum : int16_t { kAttLengthOffsets = 3697 };
enum { kMaxItems = 10 };

#pragma pack(push, 1)
struct OffsetItem {
    char condition[30];
    float offset;
};
#pragma pack(pop)
static_assert(sizeof(OffsetItem) == 34, "length offsets are 34 bytes");

} // namespace

int qpca_length_offset(qpdrecsettype* set, int16_t handle, const char* partext)
{
    OffsetItem items[kMaxItems];
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, kAttLengthOffsets, &count, items, sizeof items) != 1)
        return 0;
    for (int i = 0; i < count && i < kMaxItems; ++i) {
        // A stored condition may fill its 30 bytes without a terminator; the extra byte supplies
        // one.
        char condition[sizeof items[i].condition + 1] = {};
        memcpy(condition, items[i].condition, sizeof items[i].condition);
        if (qpca_check_par_condition(condition, partext ? partext : "", 0) == 1)
            return static_cast<int>(items[i].offset);
    }
    return 0;
}
