// The catalogue product record: making, emptying, freeing and copying it.
#include "product/qpcp_record.h"

#include <cstddef>
#include <cstring>

namespace {

// Manages what a product record owns: three arrays, and the values inside each parameter of the
// first one. Init has to come first, because reset walks the parameter array. Reset empties the
// record for another read, and release goes through reset before it frees the arrays. Copying
// resets the target, then falls back to an empty record when memory runs out.
void releaseParams(gwarray* params)
{
    auto* items = static_cast<qpcpartype*>(params->items);
    for (int32_t i = 0; i < params->count; ++i)
        qpcpar_release(&items[i]);
}

// Zeroes every field before the arrays.
void clearFields(qpcptype* p)
{
    std::memset(p, 0, offsetof(qpcptype, params));
}

} // namespace

void qpcp_init(qpcptype* p)
{
    if (!p)
        return;
    std::memset(p, 0, sizeof *p);
    gwarray_init(&p->params, sizeof(qpcpartype));
    gwarray_init(&p->links, sizeof(qpcplinktype));
    gwarray_init(&p->autospareparts, sizeof(qpcpautosparetype));
}

void qpcp_reset(qpcptype* p)
{
    if (!p)
        return;
    // Has to precede the emptying of the array, which is the only way to reach the parameters'
    // values.
    releaseParams(&p->params);
    gwarray_reset(&p->params);
    gwarray_reset(&p->links);
    gwarray_reset(&p->autospareparts);
    clearFields(p);
}

void qpcp_release(qpcptype* p)
{
    if (!p)
        return;
    qpcp_reset(p);
    gwarray_release(&p->params);
    gwarray_release(&p->links);
    gwarray_release(&p->autospareparts);
    std::memset(p, 0, sizeof *p);
}

int qpcp_copyfrom(qpcptype* target, const qpcptype* source)
{
    if (!target || !source)
        return -1;
    if (target == source)
        return 0;
    qpcp_reset(target);
    // Stops before the arrays; copying those bytes as well would make both records own the same
    // storage.
    std::memcpy(target, source, offsetof(qpcptype, params));
    bool ok = gwarray_append_array(&target->links, &source->links) == 0 &&
              gwarray_append_array(&target->autospareparts, &source->autospareparts) == 0;
    const auto* params = static_cast<const qpcpartype*>(source->params.items);
    for (int32_t i = 0; ok && i < source->params.count; ++i) {
        qpcpartype copy;
        qpcpar_init(&copy);
        ok = qpcpar_copyfrom(&copy, &params[i]) == 0 && gwarray_append(&target->params, &copy) == 0;
        if (!ok)
            qpcpar_release(&copy);
    }
    if (!ok) {
        qpcp_reset(target);
        return -2;
    }
    return 0;
}
