// The owned strings and point blocks of the description classes.
#include "geometry/classes/gm_packed.h"

#include <cstdlib>
#include <cwchar>

#include "geometry/kernel/gm_model.h"

namespace {

// A copy of s in a block of its length + 2 characters; null for null, empty or no memory.
wchar_t* duplicate(const wchar_t* s)
{
    const size_t n = s ? std::wcslen(s) : 0;
    if (n == 0) {
        return nullptr;
    }
    auto* block = static_cast<wchar_t*>(std::malloc((n + 2) * sizeof(wchar_t)));
    if (block) {
        std::wmemcpy(block, s, n + 1);
        block[n + 1] = 0;
    }
    return block;
}

} // namespace

GmOwnedWsz::GmOwnedWsz(const GmOwnedWsz& o) : m_text(duplicate(o.m_text.get())) {}

GmOwnedWsz& GmOwnedWsz::operator=(const GmOwnedWsz& o)
{
    set(o.m_text.get());
    return *this;
}

GmOwnedWsz::~GmOwnedWsz()
{
    std::free(m_text.get());
}

const wchar_t* GmOwnedWsz::get() const
{
    const wchar_t* s = m_text.get();
    return s ? s : L"";
}

// The copy is made before the old string is freed, so that setting a string to itself (or to a
// part of itself) keeps it.
void GmOwnedWsz::set(const wchar_t* s)
{
    wchar_t* copy = duplicate(s);
    std::free(m_text.get());
    m_text.set(copy);
}

void GmOwnedWsz::reset()
{
    std::free(m_text.get());
    m_text.set(nullptr);
}

GmPackedPoints::GmPackedPoints(const GmPackedPoints& o) : GmPackedPoints()
{
    assign(o.m_points.get(), o.m_count.get());
}

GmPackedPoints& GmPackedPoints::operator=(const GmPackedPoints& o)
{
    if (this != &o) {
        assign(o.m_points.get(), o.m_count.get());
    }
    return *this;
}

GmPackedPoints::~GmPackedPoints()
{
    gm_free_mem(m_points.get());
}

CGmPointArray GmPackedPoints::toArray() const
{
    return CGmPointArray(reinterpret_cast<const double(*)[3]>(m_points.get()), m_count.get());
}

bool GmPackedPoints::assign(const CGmPointArray& a)
{
    return assign(reinterpret_cast<const gm_point*>(a.arrayPtr()), a.length());
}

bool GmPackedPoints::assign(const gm_point* points, int n)
{
    gm_point* block = nullptr;
    if (n > 0 && points) {
        block = gm_poly_alloc(n);
        if (!block) {
            reset();
            return false;
        }
        std::memcpy(static_cast<void*>(block), points, static_cast<size_t>(n) * sizeof(gm_point));
    } else {
        n = 0;
    }
    gm_free_mem(m_points.get());
    m_points.set(block);
    m_count.set(n);
    m_capacity.set(n);
    return true;
}

void GmPackedPoints::reset()
{
    gm_free_mem(m_points.get());
    m_points.set(nullptr);
    m_count.set(0);
    m_capacity.set(0);
}
