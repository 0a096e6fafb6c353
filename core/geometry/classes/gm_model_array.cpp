// The model list: separately owned models behind a pointer table grown by one entry at a time.
#include <cstdlib>
#include <cstring>
#include <new>

#include "geometry/classes/gm_model_class.h"

namespace {

// A new model holding a copy of m; null when it or its nodes find no memory.
CGmModel* copyOf(const CGmModel& m)
{
    CGmModel* copy = new (std::nothrow) CGmModel;
    if (copy && !copy->copyModeldataFrom(m)) {
        delete copy;
        copy = nullptr;
    }
    return copy;
}

} // namespace

CGmModelArray::CGmModelArray(const CGmModelArray& o) : CGmModelArray()
{
    append(o);
}

CGmModelArray& CGmModelArray::operator=(const CGmModelArray& o)
{
    if (this != &o) {
        reset();
        append(o);
    }
    return *this;
}

CGmModelArray::~CGmModelArray()
{
    reset();
}

bool CGmModelArray::append(const CGmModel& m)
{
    return insertAt(m_count, m);
}

bool CGmModelArray::append(const CGmModelArray& o)
{
    const int n = o.m_count;
    for (int i = 0; i < n; ++i) {
        append(*o.m_items[i]);
    }
    return true;
}

// When the table cannot grow, the whole list is given up (its models destroyed, not lost).
bool CGmModelArray::insertAt(int i, const CGmModel& m)
{
    if (i < 0) {
        return false;
    }
    CGmModel* copy = copyOf(m);
    if (!copy) {
        return false;
    }
    void* grown = std::realloc(m_items, (static_cast<size_t>(m_count) + 1) * sizeof(CGmModel*));
    if (!grown) {
        delete copy;
        reset();
        return false;
    }
    m_items = static_cast<CGmModel**>(grown);
    if (i < m_count) {
        std::memmove(m_items + i + 1, m_items + i, static_cast<size_t>(m_count - i) * sizeof(CGmModel*));
    } else {
        i = m_count;
    }
    m_items[i] = copy;
    ++m_count;
    return true;
}

bool CGmModelArray::deleteAt(int i)
{
    if (i < 0 || i >= m_count) {
        return false;
    }
    delete m_items[i];
    std::memmove(m_items + i, m_items + i + 1, static_cast<size_t>(m_count - i - 1) * sizeof(CGmModel*));
    --m_count;
    return true;
}

bool CGmModelArray::updateAt(int i, const CGmModel& m)
{
    if (i < 0 || i >= m_count) {
        return false;
    }
    return m_items[i]->copyModeldataFrom(m);
}

bool CGmModelArray::getCopyAt(int i, CGmModel& m) const
{
    if (i < 0 || i >= m_count) {
        m.reset();
        return false;
    }
    return m.copyModeldataFrom(*m_items[i]);
}

CGmModel* CGmModelArray::modelAt(int i) const
{
    return i >= 0 && i < m_count ? m_items[i] : nullptr;
}

void CGmModelArray::reset()
{
    for (int i = 0; i < m_count; ++i) {
        delete m_items[i];
    }
    std::free(m_items);
    m_items = nullptr;
    m_count = 0;
}
