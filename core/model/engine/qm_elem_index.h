// An index of a model's elements by id for the walks that resolve many references: while it
// lives, qm_elem_find answers from it instead of searching the list.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "model/engine/qm_model.h"

class QmElementIndex {
public:
    explicit QmElementIndex(pyrrin_datatype* m);
    ~QmElementIndex();
    QmElementIndex(const QmElementIndex&) = delete;
    QmElementIndex& operator=(const QmElementIndex&) = delete;

    // The first element of the list with the id, or null.
    qm_elemtype* find(uint32_t id) const;
    // Call before the element leaves the list.
    void remove(const qm_elemtype* e);

private:
    pyrrin_datatype* m_;
    std::unordered_map<uint32_t, qm_elemtype*> byId_;
};
