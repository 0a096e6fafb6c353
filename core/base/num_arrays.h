// Growable arrays of numbers: CDoubleArray, CFloatArray, CInt16Array and CInt32Array.
#pragma once

#include "base/kestrum_api.h"

static_assert(sizeof(long) == 4 && sizeof(short) == 2, "CInt32Array holds long, CInt16Array short");

// The members every numeric array has. A growing operation that runs out of
// memory returns false and keeps the elements.
template <typename T>
class CNumArray {
public:
    CNumArray();
    // Holds the other's elements in exactly their count.
    CNumArray(const CNumArray& other);
    CNumArray& operator=(const CNumArray& other);
    ~CNumArray();
    void reset();

    // At the end; a full array grows by 50 elements.
    bool append(T value);
    bool append(const CNumArray& other);
    // Before index; a negative index or one above the count appends.
    bool insertAt(int index, T value);
    bool deleteAt(int index);
    bool updateAt(int index, T value);
    // The element, 0 out of range.
    T valueAt(int index) const;
    bool getAt(int index, T& value) const;
    // Capacity at least n.
    bool preAlloc(int n);
    int length() const;
    T* arrayPtr() const;

protected:
    bool setCapacity(int n);

    int m_count;
    int m_capacity;
    T* m_data;
};

// Integer arrays add search, deletion by value, sorting and unsigned overloads (same bits).
template <typename T, typename U>
class CIntArray : public CNumArray<T> {
public:
    using CNumArray<T>::append;
    using CNumArray<T>::insertAt;
    using CNumArray<T>::updateAt;
    using CNumArray<T>::getAt;

    // Index of the first element equal to value at or after start; -1 when none.
    int findValue(T value, int start) const;
    int findValue(U value, int start) const;
    // Removes the first element equal to value.
    bool deleteValue(T value);
    // Ascending by signed value; equal elements keep their order.
    void sort();
    U uvalueAt(int index) const;
    bool append(U value);
    bool insertAt(int index, U value);
    bool updateAt(int index, U value);
    bool getAt(int index, U& value) const;
};

extern template class KESTRUM_API CNumArray<double>;
extern template class KESTRUM_API CNumArray<float>;
extern template class KESTRUM_API CNumArray<short>;
extern template class KESTRUM_API CNumArray<long>;
extern template class KESTRUM_API CIntArray<short, unsigned short>;
extern template class KESTRUM_API CIntArray<long, unsigned long>;

class KESTRUM_API CDoubleArray : public CNumArray<double> {};
class KESTRUM_API CFloatArray : public CNumArray<float> {};
class KESTRUM_API CInt16Array : public CIntArray<short, unsigned short> {};
class KESTRUM_API CInt32Array : public CIntArray<long, unsigned long> {};
