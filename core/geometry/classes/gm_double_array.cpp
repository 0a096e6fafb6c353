// The growable array of doubles: exact growth in kernel memory.
#include "geometry/classes/gm_double_array.h"

#include <algorithm>
#include <climits>

#include "geometry/kernel/gm_kernel.h"

namespace {

// The most values whose size in bytes the kernel's allocator can be asked for.
constexpr int kMaxValues = static_cast<int>(UINT_MAX / sizeof(double) / 2);

} // namespace

CGmDoubleArray::CGmDoubleArray() : m_count(0), m_capacity(0), m_values(nullptr) {}

CGmDoubleArray::CGmDoubleArray(const CGmDoubleArray& o) : CGmDoubleArray()
{
    *this = o;
}

// The destructor frees the values through reset(), the one place in this class that releases
// storage.
CGmDoubleArray::~CGmDoubleArray()
{
    reset();
}

CGmDoubleArray& CGmDoubleArray::operator=(const CGmDoubleArray& o)
{
    // Self-assignment has to be skipped because reset() would free the values about to be copied.
    if (this != &o) {
        reset();
        // An empty source leaves this array without storage, and so does a failed growth.
        if (o.m_count > 0 && growTo(o.m_count)) {
            std::copy(o.m_values, o.m_values + o.m_count, m_values);
            m_count = o.m_count;
        }
    }
    return *this;
}

void CGmDoubleArray::reset()
{
    gm_free_mem(m_values);
    m_values = nullptr;
    m_count = 0;
    m_capacity = 0;
}

// Sets the capacity and may move the storage, but on success leaves m_count to the caller. A
// failure loses the old values too.
bool CGmDoubleArray::growTo(int capacity)
{
    if (capacity > kMaxValues) {
        reset();
        return false;
    }
    void* grown = gm_realloc_mem(m_values, static_cast<unsigned int>(capacity) * sizeof(double));
    // The result is held in a local first, so on null m_values still points to the old block that
    // reset() frees.
    if (!grown) {
        reset();
        return false;
    }
    m_values = static_cast<double*>(grown);
    m_capacity = capacity;
    return true;
}

double CGmDoubleArray::operator[](int i) const
{
    double v;
    // getAt writes v on both of its paths, so ignoring its answer still gives a defined 0.0 out of
    // range.
    getAt(i, v);
    return v;
}

bool CGmDoubleArray::getAt(int i, double& v) const
{
    if (i < 0 || i >= m_count) {
        v = 0.0;
        return false;
    }
    v = m_values[i];
    return true;
}

bool CGmDoubleArray::append(double v)
{
    if (m_count >= m_capacity && !growTo(m_count + 1)) {
        return false;
    }
    m_values[m_count++] = v;
    return true;
}

bool CGmDoubleArray::append(const CGmDoubleArray& o)
{
    const int n = o.m_count;
    if (n < 1) {
        return true;
    }
    // Comparing by subtraction avoids overflowing int. With m_count 200,000,000 and n
    // 2,000,000,000 the sum would pass INT_MAX, so INT_MAX itself is passed and growTo refuses it.
    if (n > m_capacity - m_count && !growTo(n > kMaxValues - m_count ? INT_MAX : m_count + n)) {
        return false;
    }
    // o may be this array: its values are read from the (possibly moved) storage after growing.
    std::copy(o.m_values, o.m_values + n, m_values + m_count);
    m_count += n;
    return true;
}

bool CGmDoubleArray::insertAt(int i, double v)
{
    if (i < 0) {
        return false;
    }
    if (i >= m_count) {
        return append(v);
    }
    if (m_count >= m_capacity && !growTo(m_count + 1)) {
        return false;
    }
    // The ranges overlap, so copying runs from the back. With 4 values and i = 1, places 3, 2, 1
    // go to 4, 3, 2 in that order.
    std::copy_backward(m_values + i, m_values + m_count, m_values + m_count + 1);
    m_values[i] = v;
    ++m_count;
    return true;
}

bool CGmDoubleArray::removeAt(int i)
{
    if (i < 0 || i >= m_count) {
        return false;
    }
    // Moving down needs the forward copy. Removing the last value copies an empty range, and the
    // capacity stays for later appends.
    std::copy(m_values + i + 1, m_values + m_count, m_values + i);
    --m_count;
    return true;
}

bool CGmDoubleArray::preAlloc(int n)
{
    if (n < 1 || n <= m_capacity - m_count) {
        return true;
    }
    // An oversized request takes the same INT_MAX route as append, so it empties the array instead
    // of leaving it as it was.
    return growTo(n > kMaxValues - m_count ? INT_MAX : m_count + n);
}
