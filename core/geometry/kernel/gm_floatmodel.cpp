// Float copies of node models and back.
#include "geometry/kernel/gm_floatmodel.h"

#include <climits>
#include <cstdlib>

#include "geometry/kernel/gm_model_order.h"
#include "geometry/kernel/gm_model_util.h"

namespace {

gm_floatnode narrowed(const gm_node& n)
{
    return {n.type, n.pen, static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
}

// The source itself, or a reordered copy of it in work.
int sourceFor(const gm_model* source, uint8_t options, gm_model* work, const gm_model** use)
{
    *use = source;
    // Without the option the source is read directly and work stays empty.
    if (!(options & GM_FLOAT_OPTIMIZE_ORDER)) {
        return 0;
    }
    // The source is const, so the reordering is done on a copy.
    int rc = gm_model_append_model(work, source);
    if (rc == 0) {
        rc = gmk::reorderModel(work);
    }
    *use = work;
    return rc;
}

} // namespace

int gm_floatmodel_from_model(gm_floatmodel* target, const gm_model* source, uint8_t options)
{
    // With an empty target too, going on would ask realloc for zero bytes, and a null answer would
    // be taken for running out of memory.
    if (source->count == 0) {
        return 0;
    }
    return gmk::guardMemory([&] {
        // Declared outside the copy loop because use may point into it until the last node is
        // read.
        gmk::ScopedModel work;
        const gm_model* use = nullptr;
        int rc = sourceFor(source, options, &work.m, &use);
        if (rc != 0) {
            return rc;
        }
        const long long total = static_cast<long long>(target->count) + use->count;
        void* block = nullptr;
        // The sum is a long long so that it cannot wrap. With 16-byte nodes the limit is 134217727
        // nodes; a larger total leaves block null and fails like a refused realloc, which keeps
        // the old nodes valid.
        if (total <= INT_MAX / static_cast<long long>(sizeof(gm_floatnode))) {
            block = std::realloc(target->nodes, static_cast<size_t>(total) * sizeof(gm_floatnode));
        }
        if (!block) {
            gm_warning("Out of memory");
            return -2;
        }
        // Stored at once, since realloc may have released the old block.
        target->nodes = static_cast<gm_floatnode*>(block);
        for (int i = 0; i < use->count; ++i) {
            target->nodes[target->count + i] = narrowed(use->nodes[i]);
        }
        // Raised only after the copy, which uses the old count as its offset.
        target->count = static_cast<int>(total);
        target->capacity = target->count;
        return 0;
    });
}

int gm_floatmodel_to_model(const gm_floatmodel* source, gm_model* target)
{
    int rc = gm_model_prealloc(target, source->count);
    // A failed prealloc skips the loop and a failed append ends it.
    for (int i = 0; i < source->count && rc == 0; ++i) {
        const gm_floatnode& f = source->nodes[i];
        gm_node n;
        gm_node_init(&n, f.type, f.pen, f.x, f.y, f.z);
        rc = gm_model_append_node(target, &n);
    }
    return rc;
}
