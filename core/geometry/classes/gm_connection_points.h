// The connection-point array: the sortable list of connection points that a model's connection
// nodes are read into.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/classes/gm_primitive_desc.h"

// Owns one heap block of count contiguous records, grown by one record on each append. Copies are
// deep. When memory runs out the array is left empty (its records are lost) and the append returns
// false.
class KESTRUM_API CGmConnectionPointArray {
public:
    CGmConnectionPointArray() : m_count(0), m_items(nullptr) {}
    CGmConnectionPointArray(const CGmConnectionPointArray& o);
    CGmConnectionPointArray& operator=(const CGmConnectionPointArray& o);
    ~CGmConnectionPointArray();

    // Frees the own records, then appends o's (a copy of itself changes nothing); false when memory
    // ran out.
    bool copyFrom(const CGmConnectionPointArray& o);
    int length() const { return m_count; }
    bool append(const CGmConnectionPoint& cp);
    // Appends each of o's records in order (o may be this array).
    bool append(const CGmConnectionPointArray& o);
    // Record i, or null out of range; valid until the array next changes.
    const CGmConnectionPoint* cpAt(int i) const;
    // Ascending connection number; records with equal numbers keep their order. The argument has
    // no effect.
    void sort(int unused = 0);
    void reset();

private:
    int m_count;
    CGmConnectionPoint* m_items;
};
#if !defined(_WIN64)
static_assert(sizeof(CGmConnectionPointArray) == 8, "count and the record pointer");
#endif
