// The element index by id.
#include "model/engine/qm_elem_index.h"

#include "model/engine/qm_element.h"

QmElementIndex::QmElementIndex(pyrrin_datatype* m) : m_(m)
{
    for (qm_elemtype* e = m->elements; e; e = e->next)
        byId_.emplace(e->id, e);  // the first of equal ids stays
    m->element_index = this;
}

QmElementIndex::~QmElementIndex()
{
    m_->element_index = nullptr;
}

qm_elemtype* QmElementIndex::find(uint32_t id) const
{
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

void QmElementIndex::remove(const qm_elemtype* e)
{
    auto found = byId_.find(e->id);
    if (found == byId_.end() || found->second != e)
        return;
    byId_.erase(found);
    // Another element of the same id, if any, is found next.
    for (qm_elemtype* o = m_->elements; o; o = o->next) {
        if (o != e && o->id == e->id) {
            byId_.emplace(o->id, o);
            return;
        }
    }
}
