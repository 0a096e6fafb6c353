// Fields of the packed description classes: values kept as bytes (alignment 1, so a class made of
// them has no gaps and no field is ever read through a misaligned pointer), and the two owners of
// heap blocks, whose copying is defined here once.
#pragma once

#include <cstring>
#include <type_traits>

#include "base/kestrum_api.h"
#include "geometry/polygon/gm_point_array.h"

// A value of T stored as its bytes; read and written by copy.
template <class T>
class GmPacked {
    static_assert(std::is_trivially_copyable<T>::value, "kept as plain bytes");

public:
    GmPacked() : m_bytes() {}
    GmPacked(const T& v) { set(v); }
    T get() const
    {
        T v;
        std::memcpy(static_cast<void*>(&v), m_bytes, sizeof(T));
        return v;
    }
    void set(const T& v) { std::memcpy(m_bytes, static_cast<const void*>(&v), sizeof(T)); }

private:
    unsigned char m_bytes[sizeof(T)];
};

// An owned wide string or none, one pointer wide. Copies duplicate the string; the destructor
// frees it.
class KESTRUM_API GmOwnedWsz {
public:
    GmOwnedWsz() : m_text(nullptr) {}
    GmOwnedWsz(const GmOwnedWsz& o);
    GmOwnedWsz& operator=(const GmOwnedWsz& o);
    ~GmOwnedWsz();

    // The held string, or a shared empty string when none is held; never null. Valid until the
    // string is next set or the owner goes.
    const wchar_t* get() const;
    bool isNone() const { return m_text.get() == nullptr; }
    // Frees the held string, then holds a copy of s in a block of its length + 2 characters; null,
    // an empty string or a failed allocation leave none.
    void set(const wchar_t* s);
    void reset();

private:
    GmPacked<wchar_t*> m_text;
};

// An owned block of points laid out as a CGmPointArray (count, capacity, points) in kernel memory.
// Copies are deep; a copy that finds no memory holds no points.
class KESTRUM_API GmPackedPoints {
public:
    GmPackedPoints() : m_count(0), m_capacity(0), m_points(nullptr) {}
    GmPackedPoints(const GmPackedPoints& o);
    GmPackedPoints& operator=(const GmPackedPoints& o);
    ~GmPackedPoints();

    int length() const { return m_count.get(); }
    // A copy of the points as a point array.
    CGmPointArray toArray() const;
    // Holds a copy of a's points; false, holding none, when memory runs out.
    bool assign(const CGmPointArray& a);
    void reset();

private:
    bool assign(const gm_point* points, int n);

    GmPacked<int> m_count;
    GmPacked<int> m_capacity;
    GmPacked<gm_point*> m_points;
};

static_assert(sizeof(GmOwnedWsz) == sizeof(void*) && alignof(GmOwnedWsz) == 1, "one unaligned pointer");
static_assert(sizeof(GmPackedPoints) == sizeof(CGmPointArray) && alignof(GmPackedPoints) == 1,
              "a point array's fields, unaligned");
