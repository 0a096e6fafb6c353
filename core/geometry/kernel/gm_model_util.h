// Helpers of the geometry sources over node models (not exported): working models owned by scope,
// room for a whole run before it is appended, replacing a model's nodes in one step, and the guard that
// turns a failed allocation inside a kernel function into the kernel's out-of-memory result.
#pragma once

#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

namespace gmk {

// Points and vectors carried through a coordinate system: into it (toCs) or out of it into world
// coordinates.
struct CsMapping {
    const gm_cs* cs;
    bool toCs;
    gm_point point(const gm_point& p) const
    {
        gm_point out;
        toCs ? gm_point_trans_to_cs(&p, cs, &out) : gm_point_trans_from_cs(&p, cs, &out);
        return out;
    }
    gm_point vector(const gm_point& v) const
    {
        gm_point out;
        toCs ? gm_vector_trans_to_cs(&v, cs, &out) : gm_vector_trans_from_cs(&v, cs, &out);
        return out;
    }
};

// A working model released when it goes out of scope.
struct ScopedModel {
    gm_model m;
    ScopedModel() { gm_model_init(&m); }
    ~ScopedModel() { gm_model_release(&m); }
    ScopedModel(const ScopedModel&) = delete;
    ScopedModel& operator=(const ScopedModel&) = delete;
};

// Room for a run of n nodes, so that its appends cannot fail and the run is written whole or not at
// all; a model without room grows by 100 nodes more than the run, as appends grow it. 0, or -2 after
// "Out of memory".
inline int reserveRun(gm_model* m, int n)
{
    constexpr int kGrowth = 100;
    return m->capacity - m->count >= n ? 0 : gm_model_prealloc(m, n + kGrowth);
}

// Replaces the model's nodes by the given ones. The new block is made first, so that a failure (-2,
// after "Out of memory") leaves the model as it was.
inline int replaceNodes(gm_model* m, const std::vector<gm_node>& nodes)
{
    ScopedModel fresh;
    const int n = static_cast<int>(nodes.size());
    const int rc = gm_model_prealloc(&fresh.m, n);
    if (rc != 0) {
        return rc;
    }
    if (n > 0) {
        std::memcpy(fresh.m.nodes, nodes.data(), nodes.size() * sizeof(gm_node));
    }
    fresh.m.count = n;
    std::swap(*m, fresh.m);
    return 0;
}

// true when the failure that gm_debug_fail_allocation asked for is due now: a growth of a node block,
// or a step that needs working memory of its own (hiding against a face), fails as if memory had run
// out. Counts one step down.
bool failureAsked();

// Reorders the model as gm_model_optimize_order does: 0, or -2 after "Out of memory" with the model as
// it was.
int reorderModel(gm_model* m);

// Runs body (returning an int result); a failed allocation inside it, or a size beyond what a
// container can hold, warns "Out of memory" and gives -2, so that nothing throws out of the
// kernel's flat functions.
template <typename Body>
int guardMemory(Body&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        gm_warning("Out of memory");
        return -2;
    } catch (const std::length_error&) {
        gm_warning("Out of memory");
        return -2;
    }
}

} // namespace gmk
