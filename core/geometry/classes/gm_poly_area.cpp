// Storage and element operations of the area and the list of areas.
#include "geometry/classes/gm_poly_area.h"

#include <new>

#include "geometry/kernel/gm_owned_table.h"

// Stores an area as a border and a hole list held by value, and a list of areas as a table of
// pointers to heap copies that the list owns. Additions to the list end in the append of a single
// area, which makes and checks a deep copy before appendOwned hands it to gm_table. Growth,
// removal and emptying happen in gm_table on the list's own pointer, count and capacity, so these
// three must change together.
CGmPolyArea::CGmPolyArea() = default;

CGmPolyArea::CGmPolyArea(const CGmPolyArea& o) : m_border(o.m_border), m_holes(o.m_holes) {}

CGmPolyArea::~CGmPolyArea() = default;

CGmPolyArea& CGmPolyArea::operator=(const CGmPolyArea& o)
{
    copyFrom(o);
    return *this;
}

bool CGmPolyArea::copyFrom(const CGmPolyArea& o)
{
    if (this != &o) {
        m_border = o.m_border;
        m_holes = o.m_holes;
    }
    return true;
}

bool CGmPolyArea::setBorder(const CGmPointArray& border)
{
    if (&border != &m_border) {
        m_border = border;
    }
    // A copy cut short by lack of memory shows up as a different point count.
    return m_border.length() == border.length();
}

bool CGmPolyArea::setBorder(const double (*pts)[3], int n)
{
    // The old border goes before pts is read, so pts must not point into it.
    m_border.reset();
    return m_border.append(pts, n);
}

bool CGmPolyArea::addHole(const CGmPointArray& hole)
{
    return m_holes.append(hole);
}

bool CGmPolyArea::addHole(const double (*pts)[3], int n)
{
    return m_holes.append(pts, n);
}

double CGmPolyArea::areaXy() const
{
    double a = m_border.areaXy();
    for (int i = 0; i < m_holes.length(); ++i) {
        a -= m_holes[i].areaXy();
        // With a border of 100 and holes of 60 and 50, a goes 100, 40, -10 and the result is 0.
        // Overlapping holes are each taken off in full.
        if (a < 0) {
            return 0.0;
        }
    }
    return a;
}

void CGmPolyArea::reset()
{
    m_border.reset();
    m_holes.reset();
}

CGmPolyAreaArray::CGmPolyAreaArray() : m_count(0), m_capacity(0), m_items(nullptr) {}

CGmPolyAreaArray::CGmPolyAreaArray(const CGmPolyAreaArray& o) : CGmPolyAreaArray()
{
    append(o);
}

CGmPolyAreaArray::~CGmPolyAreaArray()
{
    reset();
}

CGmPolyAreaArray& CGmPolyAreaArray::operator=(const CGmPolyAreaArray& o)
{
    copyFrom(o);
    return *this;
}

bool CGmPolyAreaArray::copyFrom(const CGmPolyAreaArray& o)
{
    // Without this test, reset would destroy the very areas that append is about to copy.
    if (this == &o) {
        return true;
    }
    reset();
    return append(o);
}

void CGmPolyAreaArray::reset()
{
    gm_table::reset(m_items, m_count, m_capacity);
}

bool CGmPolyAreaArray::appendOwned(CGmPolyArea* area)
{
    return gm_table::append(m_items, m_count, m_capacity, area);
}

bool CGmPolyAreaArray::append(const CGmPolyArea& a)
{
    CGmPolyArea* copy = new (std::nothrow) CGmPolyArea(a);
    // The copy constructor cannot report a failure, so the lengths are compared instead; deleting
    // a null copy is harmless.
    if (!copy || copy->border().length() != a.border().length() || copy->holes().length() != a.holes().length()) {
        delete copy;
        return false;
    }
    return appendOwned(copy);
}

bool CGmPolyAreaArray::append(const CGmPolyAreaArray& o)
{
    // Appending a list to itself copies the areas it held when the call began.
    const int n = o.m_count;
    for (int i = 0; i < n; ++i) {
        // The element is looked up again on each pass because, when o is this list, growth may
        // move the table.
        append(o[i]);
    }
    return true;
}

bool CGmPolyAreaArray::addBorderArea(const CGmPointArray& border)
{
    CGmPolyArea a;
    return a.setBorder(border) && append(a);
}

bool CGmPolyAreaArray::addBorderArea(const double (*pts)[3], int n)
{
    CGmPolyArea a;
    return a.setBorder(pts, n) && append(a);
}

bool CGmPolyAreaArray::removeAt(int i)
{
    return gm_table::removeAt(m_items, m_count, i);
}

const CGmPolyArea& CGmPolyAreaArray::operator[](int i) const
{
    if (i < 0 || i >= m_count) {
        return emptyDummy();
    }
    return *m_items[i];
}

const CGmPolyArea& CGmPolyAreaArray::emptyDummy()
{
    static const CGmPolyArea empty;
    return empty;
}

double CGmPolyAreaArray::areaXy() const
{
    double sum = 0;
    for (int i = 0; i < m_count; ++i) {
        // Overlaps between areas count once per area: two coinciding areas of 100 give 200.
        sum += m_items[i]->areaXy();
    }
    return sum;
}
