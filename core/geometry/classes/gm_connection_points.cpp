// The connection-point array: storage, copying and the stable sort by number.
#include "geometry/classes/gm_connection_points.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// Keeps records in one block that is resized with realloc, which is valid only because they can be
// moved as bytes. Both copying and appending an array go through the single-record append.
static_assert(std::is_trivially_copyable<CGmConnectionPoint>::value, "records are moved as bytes");

// The default constructor runs first because append needs a null pointer and a zero count to start
// from.
CGmConnectionPointArray::CGmConnectionPointArray(const CGmConnectionPointArray& o) : CGmConnectionPointArray()
{
    append(o);
}

CGmConnectionPointArray& CGmConnectionPointArray::operator=(const CGmConnectionPointArray& o)
{
    copyFrom(o);
    return *this;
}

CGmConnectionPointArray::~CGmConnectionPointArray()
{
    reset();
}

bool CGmConnectionPointArray::copyFrom(const CGmConnectionPointArray& o)
{
    // Without this test the reset would free the very records to be copied.
    if (this == &o) {
        return true;
    }
    reset();
    return append(o);
}

bool CGmConnectionPointArray::append(const CGmConnectionPoint& cp)
{
    const CGmConnectionPoint copy = cp; // cp may lie in the block that moves
    void* grown = std::realloc(m_items, (static_cast<size_t>(m_count) + 1) * sizeof(CGmConnectionPoint));
    if (!grown) {
        // A failed realloc leaves the old block allocated, so it is freed here.
        reset();
        return false;
    }
    m_items = static_cast<CGmConnectionPoint*>(grown);
    std::memcpy(static_cast<void*>(m_items + m_count), &copy, sizeof copy);
    ++m_count;
    return true;
}

bool CGmConnectionPointArray::append(const CGmConnectionPointArray& o)
{
    // The count is taken beforehand because o may be this array: three records then become six
    // instead of growing without end.
    const int n = o.m_count;
    for (int i = 0; i < n; ++i) {
        if (!append(o.m_items[i])) {
            return false;
        }
    }
    return true;
}

const CGmConnectionPoint* CGmConnectionPointArray::cpAt(int i) const
{
    return i >= 0 && i < m_count ? m_items + i : nullptr;
}

void CGmConnectionPointArray::sort(int)
{
    if (m_count < 2) {
        return;
    }
    std::stable_sort(m_items, m_items + m_count,
                     [](const CGmConnectionPoint& a, const CGmConnectionPoint& b) { return a.id() < b.id(); });
}

void CGmConnectionPointArray::reset()
{
    std::free(m_items);
    m_items = nullptr;
    m_count = 0;
}
