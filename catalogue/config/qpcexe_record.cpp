// The product configuration record: making, emptying, freeing and copying.
#include "config/qpcexe_record.h"

#include <cstddef>
#include <cstring>

#include "selection/qpcexe_ssentries.h"

namespace {

// Zeroes the counts, flags, code texts and accessory arrays.
void clearFields(qpcexetype* c)
{
    // Stops at ss, so the lists, the product and the parameter set behind it keep their pointers.
    // This relies on the field order: a plain field added after ss would not be cleared here, nor
    // copied by qpcexe_copyfrom.
    std::memset(c, 0, offsetof(qpcexetype, ss));
}

} // namespace

void qpcexe_init(qpcexetype* c)
{
    if (!c)
        return;
    // Overwrites whatever the record held without freeing it, so a configuration in use needs
    // qpcexe_reset or qpcexe_release instead.
    std::memset(c, 0, sizeof *c);
    for (qpcexe_sstype& ss : c->ss)
        duv::ssInit(&ss);
    qpcp_init(&c->product);
    qfncparams_init(&c->params);
}

void qpcexe_release(qpcexetype* c)
{
    if (!c)
        return;
    qfncparams_release(&c->params);
    qpcp_release(&c->product);
    for (qpcexe_sstype& ss : c->ss)
        duv::ssRelease(&ss);
    std::memset(c, 0, sizeof *c);
}

void qpcexe_reset(qpcexetype* c)
{
    if (!c)
        return;
    qfncparams_release(&c->params);
    qpcp_reset(&c->product);
    for (qpcexe_sstype& ss : c->ss)
        duv::ssReset(&ss);
    clearFields(c);
}

int qpcexe_copyfrom(qpcexetype* target, const qpcexetype* source)
{
    if (!target || !source)
        return -1;
    // Without this check the reset below would empty the source as well.
    if (target == source)
        return 0;
    qpcexe_reset(target);
    bool ok = qpcp_copyfrom(&target->product, &source->product) == 0;
    if (ok) {
        qfncparams_copyfrom(&target->params, &source->params);
        // Compares the counts to find out whether the parameter copy is complete.
        ok = target->params.count == source->params.count;
    }
    for (int i = 0; ok && i < QPC_SS_COUNT; ++i)
        ok = duv::ssCopy(&target->ss[i], &source->ss[i]);
    if (!ok) {
        qpcexe_reset(target);
        return -2;
    }
    // Copies the plain fields in one step. Going beyond ss would replace the target's own pointers
    // with those of the source.
    std::memcpy(target, source, offsetof(qpcexetype, ss));
    return 0;
}
