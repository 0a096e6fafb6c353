// A growable array of doubles in kernel memory.
#pragma once

#include "base/kestrum_api.h"

// Owns its values. Growth is exact (no reserve). Out of memory empties the array (count and
// capacity 0, no storage) and returns false; reads out of range give 0.0 or false.
class KESTRUM_API CGmDoubleArray {
public:
    CGmDoubleArray();
    CGmDoubleArray(const CGmDoubleArray& o);
    ~CGmDoubleArray();
    // Frees the own storage, then takes exactly o's count as capacity and copies the values.
    CGmDoubleArray& operator=(const CGmDoubleArray& o);

    int length() const { return m_count; }
    // The storage, null when the array holds none; valid until it next grows or is reset.
    double* arrayPtr() { return m_values; }
    const double* arrayPtr() const { return m_values; }
    double operator[](int i) const;
    // false and v = 0.0 out of range.
    bool getAt(int i, double& v) const;

    // A full array grows to count + 1.
    bool append(double v);
    // Grows to count + o's count when needed.
    bool append(const CGmDoubleArray& o);
    // i < 0: false; i >= count appends; else the later values move up one place.
    bool insertAt(int i, double v);
    bool removeAt(int i);
    // Capacity becomes count + n when that is more than the present capacity.
    bool preAlloc(int n);
    // Frees the storage; count and capacity 0.
    void reset();

private:
    bool growTo(int capacity);

    int m_count;
    int m_capacity;
    double* m_values;
};
#if !defined(_WIN64)
static_assert(sizeof(CGmDoubleArray) == 12, "count, capacity and the value pointer");
#endif
