// Growable arrays of numbers: CDoubleArray, CFloatArray, CInt16Array and CInt32Array.
#include "base/num_arrays.h"

#include <cstdlib>
#include <cstring>

#include "base/mem_block.h"

namespace {

// A full array grows by this many elements.
constexpr int kGrowth = 50;

} // namespace

// m_capacity counts the elements the block has room for, and the first m_count of them are in use.
template <typename T>
CNumArray<T>::CNumArray() : m_count(0), m_capacity(0), m_data(nullptr)
{
}

template <typename T>
CNumArray<T>::CNumArray(const CNumArray& other) : CNumArray()
{
    append(other);
}

template <typename T>
CNumArray<T>& CNumArray<T>::operator=(const CNumArray& other)
{
    if (&other != this) {
        reset();
        append(other);
    }
    return *this;
}

template <typename T>
CNumArray<T>::~CNumArray()
{
    std::free(m_data);
}

template <typename T>
void CNumArray<T>::reset()
{
    std::free(m_data);
    m_data = nullptr;
    // The capacity must fall to 0 with the block, or the next insert would skip the allocation and
    // write through null.
    m_count = m_capacity = 0;
}

// Reallocates to exactly n elements; a failure keeps everything.
template <typename T>
bool CNumArray<T>::setCapacity(int n)
{
    // A size below 1 or too many bytes is refused, and m_data is replaced only on success, so the
    // old block is never lost.
    auto grown = static_cast<T*>(kbase::reallocBlock(m_data, n, sizeof(T)));
    if (!grown)
        return false;
    m_data = grown;
    m_capacity = n;
    return true;
}

template <typename T>
bool CNumArray<T>::append(T value)
{
    return insertAt(-1, value);
}

template <typename T>
bool CNumArray<T>::append(const CNumArray& other)
{
    int n = other.m_count;
    if (n < 1)
        return true;
    // The sum is checked in 64 bits first, so the int additions below can't overflow.
    if (m_count + int64_t(n) > INT32_MAX)
        return false;
    // Growth here is an exact fit: adding 7 values to an empty array gives capacity 7, and the
    // next single insert raises it to 57. On a self-append other.m_data is read after this step
    // and so names the moved block.
    if (m_count + n > m_capacity && !setCapacity(m_count + n))
        return false;
    // memmove: the other array may be this one.
    std::memmove(m_data + m_count, other.m_data, sizeof(T) * n);
    m_count += n;
    return true;
}

template <typename T>
bool CNumArray<T>::insertAt(int index, T value)
{
    // Room is made before anything shifts, so a failure leaves the values as they were. Starting
    // empty, capacity goes 0, 50, 100.
    if (m_count == m_capacity && (m_count > INT32_MAX - kGrowth || !setCapacity(m_count + kGrowth)))
        return false;
    // An index equal to m_count is valid and appends, as does any index out of range.
    if (index < 0 || index > m_count)
        index = m_count;
    std::memmove(m_data + index + 1, m_data + index, sizeof(T) * (m_count - index));
    m_data[index] = value;
    ++m_count;
    return true;
}

template <typename T>
bool CNumArray<T>::deleteAt(int index)
{
    if (index < 0 || index >= m_count)
        return false;
    std::memmove(m_data + index, m_data + index + 1, sizeof(T) * (m_count - index - 1));
    // The capacity stays, so later inserts reuse the room.
    --m_count;
    return true;
}

template <typename T>
bool CNumArray<T>::updateAt(int index, T value)
{
    if (index < 0 || index >= m_count)
        return false;
    m_data[index] = value;
    return true;
}

template <typename T>
T CNumArray<T>::valueAt(int index) const
{
    return (index >= 0 && index < m_count) ? m_data[index] : T(0);
}

template <typename T>
bool CNumArray<T>::getAt(int index, T& value) const
{
    // Out of range, value becomes 0; the result tells that apart from a stored 0.
    value = valueAt(index);
    return index >= 0 && index < m_count;
}

template <typename T>
bool CNumArray<T>::preAlloc(int n)
{
    // A request that already fits, including 0 or a negative one, succeeds without touching the
    // block, so this never shrinks the array.
    return n <= m_capacity || setCapacity(n);
}

template <typename T>
int CNumArray<T>::length() const
{
    return m_count;
}

template <typename T>
T* CNumArray<T>::arrayPtr() const
{
    return m_data;
}

template <typename T, typename U>
int CIntArray<T, U>::findValue(T value, int start) const
{
    // A negative start searches from the beginning; one past the end finds nothing and gives -1.
    for (int i = start < 0 ? 0 : start; i < this->m_count; ++i)
        if (this->m_data[i] == value)
            return i;
    return -1;
}

template <typename T, typename U>
int CIntArray<T, U>::findValue(U value, int start) const
{
    return findValue(static_cast<T>(value), start);
}

template <typename T, typename U>
bool CIntArray<T, U>::deleteValue(T value)
{
    // Only the first match goes; later equal values stay.
    int at = findValue(value, 0);
    return at >= 0 && this->deleteAt(at);
}

template <typename T, typename U>
void CIntArray<T, U>::sort()
{
    T* d = this->m_data;
    // Insertion sort, cheap when the values are nearly in order. For 4, 9, 6 the 6 stops at place
    // 1 behind the 4, and the 9 shifts to index 2. The order is that of the signed type, so an
    // unsigned short 65535, held as -1, comes before 0.
    for (int j = 1; j < this->m_count; ++j) {
        T value = d[j];
        if (!(value < d[j - 1]))
            continue;
        int place = j - 1;
        while (place > 0 && d[place - 1] > value)
            --place;
        std::memmove(d + place + 1, d + place, sizeof(T) * (j - place));
        d[place] = value;
    }
}

template <typename T, typename U>
U CIntArray<T, U>::uvalueAt(int index) const
{
    // Undoes the cast made on storing: 65535 kept in a short as -1 comes back as 65535.
    return static_cast<U>(this->valueAt(index));
}

template <typename T, typename U>
bool CIntArray<T, U>::append(U value)
{
    // The cast selects the overload for the signed type; without it this method would call itself
    // forever.
    return this->append(static_cast<T>(value));
}

template <typename T, typename U>
bool CIntArray<T, U>::insertAt(int index, U value)
{
    return this->insertAt(index, static_cast<T>(value));
}

template <typename T, typename U>
bool CIntArray<T, U>::updateAt(int index, U value)
{
    return this->updateAt(index, static_cast<T>(value));
}

template <typename T, typename U>
bool CIntArray<T, U>::getAt(int index, U& value) const
{
    // getAt() for the signed type sets this even when the index is out of range, so value then
    // becomes 0.
    T signedValue;
    bool found = this->getAt(index, signedValue);
    value = static_cast<U>(signedValue);
    return found;
}

// The instantiations that the header declares exported.
template class CNumArray<double>;
template class CNumArray<float>;
template class CNumArray<short>;
template class CNumArray<long>;
// Each pair joins a signed type with the unsigned type of equal width, so the casts between them
// lose no bits. The template bodies live in this source file, so another element type needs its
// own instantiation here to link elsewhere.
template class CIntArray<short, unsigned short>;
template class CIntArray<long, unsigned long>;
