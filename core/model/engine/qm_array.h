// The engine's own appends to item arrays, and the small working list of the engine's passes.
//
// Unlike a plain append, a failed one here keeps the block and every item already in it: a model
// read half-way is never silently cut down to nothing.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"

// Appends a copy of one item (the array's item size). 0, or -2 with the array unchanged.
KESTRUM_CAPI int qm_array_append(qdarray* a, const void* item);
// Appends every item of source. 0; -3 for different item sizes; -2 with the array unchanged.
KESTRUM_CAPI int qm_array_append_array(qdarray* a, const qdarray* source);
// Frees the items and keeps the item size: the array is empty and ready for appends.
KESTRUM_CAPI void qm_array_clear(qdarray* a);
// Fails the n-th array growth from now on as if memory had run out (n below 1: never).
// Only tests use it.
KESTRUM_CAPI void qm_array_test_fail_after(int n);

// A growable list of fixed-size items with the fields of qdarray, plus removal at an index.
class KESTRUM_API QmWorkList {
public:
    explicit QmWorkList(int itemSize);
    ~QmWorkList();
    QmWorkList(const QmWorkList&) = delete;
    QmWorkList& operator=(const QmWorkList&) = delete;

    int count() const { return array_.count; }
    // 0, or -2 with the list unchanged.
    int append(const void* item);
    // Copies item index out: 0, or -1 with out zero-filled.
    int get(int index, void* out) const;
    int set(int index, const void* item);
    // Removes item index; the items behind it move down. 0, or -1 out of range.
    int removeAt(int index);
    void clear();
    void* at(int index) const;

private:
    qdarray array_;
};
