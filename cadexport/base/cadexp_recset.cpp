/*
 * Ties the life of one record set to an object: the constructor reads and adjusts it, find()
 * copies attributes out, the destructor releases it. A caller may skip ok(), since find() gives 0
 * on a set not read.
 */
#include "base/cadexp_recset.h"

#include "db/qtd_database.h"

CCadexpRecordSet::CCadexpRecordSet(const char* cls, const char* code, const char* partext)
    : CCadexpRecordSet(qtd_gethandle(), cls, code, partext)
{
}

CCadexpRecordSet::CCadexpRecordSet(int16_t handle, const char* cls, const char* code, const char* partext)
    : handle_(handle)
{
    // Comes before the early return, because the destructor releases the set in every case.
    qpdrecset_init(&set_);
    if (handle < 0 || !cls || !*cls || !code || !*code)
        return;
    const char* text = partext ? partext : "";
    ok_ = qpdrecset_read_rec(&set_, handle, cls, code, text) >= 0 && qpdrecset_adjust(&set_, handle, code, text) == 0;
}

CCadexpRecordSet::~CCadexpRecordSet()
{
    qpdrecset_release(&set_);
}

int CCadexpRecordSet::find(int16_t attribute, void* buffer, int size)
{
    if (!ok_)
        return 0;
    uint16_t count = 0;
    const int16_t rc = qpdrecset_findatt(&set_, handle_, attribute, &count, buffer, size);
    if (rc == 1)
        return count;
    return rc == QPDRECSET_NOT_FITTING ? -1 : 0;
}
