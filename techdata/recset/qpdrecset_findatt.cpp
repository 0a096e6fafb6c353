// Record sets: attributes read from the most specific matched record that
// has them.
#include "database/velda_access.h"
#include "db/qtd_blocks.h"
#include "records/qpca_points.h"
#include "records/qpdf_records.h"
#include "recset/qpdrecset.h"
#include "recset/qpdrecset_internal.h"

#include <algorithm>
#include <limits.h>

namespace {

// The state of a set for reading: 0 ready, or the code to answer with.
int16_t readiness(const qpdrecsettype* set)
{
    // Tested before adjusted, because a set that was never read has both fields at zero and must
    // answer as not read.
    if (set->leadinglen <= 0)
        return QPDRECSET_NOT_READ;
    return set->adjusted ? 0 : QPDRECSET_NO_CODE;
}

// Expands a stored point list into the caller's points: 1, 0 when the
// record has none, or -4 when they do not fit.
int16_t expandPoints(int16_t handle, const qb_record* record, int16_t attribute, uint16_t* length, void* buffer,
                     int size)
{
    uint16_t n = 0;
    // With a null buffer the call yields a block, which QtdBlock holds until return; n counts
    // stored points, not bytes.
    QtdBlock block(qbcopyatt(handle, record, attribute, &n, nullptr, 0));
    if (!block)
        return 0;
    // The cast below steps through the block by the size of a stored point, so an attribute
    // declared with another item size is refused first.
    if (ddq_attitemsize(qbgetddq(handle), attribute) != sizeof(qpca_storedpointtype))
        return QPDRECSET_NOT_FITTING;
    // Rounds down: room for two and a half points counts as two.
    const int capacity = size / static_cast<int>(sizeof(qpca_qvdplwpointtype));
    if (qpca_points_expand(static_cast<const qpca_storedpointtype*>(block.get()), n,
                           static_cast<qpca_qvdplwpointtype*>(buffer), capacity) < 0)
        return QPDRECSET_NOT_FITTING;
    if (length)
        *length = n;
    return 1;
}

} // namespace

int16_t qpdrecset_findatt(qpdrecsettype* set, int16_t handle, int16_t attribute, uint16_t* length, void* buffer,
                          int size)
{
    if (length)
        *length = 0;
    if (const int16_t r = readiness(set))
        return r;
    if (!buffer || size < 1)
        return QPDRECSET_NOT_FITTING;
    const bool points = attribute == QTD_ATT_POINTS || attribute == QTD_ATT_POINTS2;
    const qpdrecitemtype* items = qpdrecset_items(set);
    // The matched items must come first, most specific leading, because the loop ends at the first
    // unmatched one. Attributes are looked up one by one, so two of them may come from different
    // records.
    for (int32_t i = 0; i < set->records.count && items[i].matched; ++i) {
        if (points) {
            // A list that does not fit also ends the search: -4 is returned rather than the points
            // of a less specific record.
            if (const int16_t r = expandPoints(handle, items[i].record, attribute, length, buffer, size))
                return r;
        } else if (qbcopyatt(handle, items[i].record, attribute, length, buffer,
                             static_cast<short>(std::min(size, SHRT_MAX)))) {
            return 1;
        }
    }
    return 0;
}

int16_t qpdrecset_findatt_wsz(qpdrecsettype* set, int16_t handle, int16_t attribute, wchar_t* buffer, int size)
{
    if (const int16_t r = readiness(set))
        return r;
    if (!buffer || size < static_cast<int>(sizeof(wchar_t)))
        return QPDRECSET_NOT_FITTING;
    // Cleared only after the checks, so a refused call leaves the caller's text as it was.
    buffer[0] = 0;
    const qpdrecitemtype* items = qpdrecset_items(set);
    for (int32_t i = 0; i < set->records.count && items[i].matched; ++i)
        if (qbcopywsz(handle, items[i].record, attribute, buffer, static_cast<short>(std::min(size, SHRT_MAX)), -1))
            return 1;
    return 0;
}
