// Storage and element operations of the point-array class and the list of point arrays.
#include "geometry/classes/gm_point_array.h"

#include <algorithm>
#include <new>

#include "geometry/gm_model.h"
#include "geometry/gm_poly.h"
#include "geometry/gm_poly_xy.h"

namespace {

// Keeps points in one kernel memory block that grows with spare room, and lists of such arrays as
// a table of pointers to separately allocated elements. Additions to a point array check capacity
// and go through growTo, which may move the block, so sources that could lie inside it are copied
// or re-pointed first. A failed growth empties the container. The outline builders copy their
// inputs, reset, reserve room and let the kernel write straight into the storage before m_count is
// set. Measures and coordinate changes hand the block to kernel functions.
constexpr int kPointReserve = 100;
constexpr int kTableStep = 100;

gm_point fromArray(const double p[3])
{
    return {p[0], p[1], p[2]};
}

} // namespace

CGmPointArray::CGmPointArray() : m_count(0), m_capacity(0), m_points(nullptr) {}

// Starting from the empty state gives append valid members to work on. A constructor cannot report
// failure, so a copy that ran out of memory shows only as length 0.
CGmPointArray::CGmPointArray(const CGmPointArray& o) : CGmPointArray()
{
    append(o);
}

CGmPointArray::CGmPointArray(const double (*pts)[3], int n) : CGmPointArray()
{
    append(pts, n);
}

CGmPointArray::~CGmPointArray()
{
    reset();
}

CGmPointArray& CGmPointArray::operator=(const CGmPointArray& o)
{
    // Without this test, assigning an array to itself would free the points before they are
    // copied.
    if (this != &o) {
        reset();
        append(o);
    }
    return *this;
}

double (*CGmPointArray::arrayPtr())[3]
{
    return reinterpret_cast<double(*)[3]>(m_points);
}

const double (*CGmPointArray::arrayPtr() const)[3]
{
    return reinterpret_cast<const double(*)[3]>(m_points);
}

void CGmPointArray::reset()
{
    gm_free_mem(m_points);
    m_points = nullptr;
    m_count = 0;
    m_capacity = 0;
}

bool CGmPointArray::growTo(int capacity)
{
    // m_points is replaced only on success; on failure it still names the old block, which reset
    // then frees. Pointers taken from arrayPtr before this call must not be used after it.
    gm_point* grown = gm_poly_realloc(m_points, capacity);
    if (!grown) {
        reset();
        return false;
    }
    m_points = grown;
    m_capacity = capacity;
    return true;
}

bool CGmPointArray::preAlloc(int n)
{
    if (n < 1 || m_count + n <= m_capacity) {
        return true;
    }
    // Only capacity changes; m_count stays, so the new room is not readable through getAt until
    // points are added. An empty array asked for 10 gets room for 110.
    return growTo(m_count + n + kPointReserve);
}

bool CGmPointArray::append(const gm_point& p)
{
    const gm_point copy = p; // p may lie in this array's storage
    if (m_count >= m_capacity && !growTo(m_count + 1 + kPointReserve)) {
        return false;
    }
    m_points[m_count++] = copy;
    return true;
}

bool CGmPointArray::append(const double (*pts)[3], int n)
{
    if (n < 1 || !pts) {
        return true;
    }
    if (m_count + n > m_capacity) {
        // The source may be this array's own storage, which growing moves.
        const bool own = pts == arrayPtr();
        if (!growTo(m_count + n + kPointReserve)) {
            return false;
        }
        if (own) {
            pts = arrayPtr();
        }
    }
    for (int i = 0; i < n; ++i) {
        // Appending an array to itself works because reads stay below the old count and writes
        // start at it: with 3 points, 0..2 are read and 3..5 written. m_count rises only after the
        // loop.
        m_points[m_count + i] = fromArray(pts[i]);
    }
    m_count += n;
    return true;
}

bool CGmPointArray::append(const CGmPointArray& o)
{
    return append(o.arrayPtr(), o.m_count);
}

bool CGmPointArray::insertAt(int i, const gm_point& p)
{
    if (i < 0) {
        return false;
    }
    if (i >= m_count) {
        return append(p);
    }
    // p may refer to a point of this array, which growing could free and the shift below could
    // overwrite.
    const gm_point copy = p;
    if (m_count >= m_capacity && !growTo(m_count + 1 + kPointReserve)) {
        return false;
    }
    // The ranges overlap towards higher indexes, so copying runs from the end. With 4 points and i
    // = 1, point 3 goes to 4, 2 to 3 and 1 to 2, leaving slot 1 free.
    std::copy_backward(m_points + i, m_points + m_count, m_points + m_count + 1);
    m_points[i] = copy;
    ++m_count;
    return true;
}

bool CGmPointArray::removeAt(int i)
{
    return gm_poly_remove_point_at(i, m_points, &m_count) == 0;
}

bool CGmPointArray::getAt(int i, gm_point& p) const
{
    if (i < 0 || i >= m_count) {
        return false;
    }
    p = m_points[i];
    return true;
}

bool CGmPointArray::setAt(int i, const gm_point& p)
{
    if (i < 0 || i >= m_count) {
        return false;
    }
    m_points[i] = p;
    return true;
}

gm_point CGmPointArray::operator[](int i) const
{
    return pointAt(i);
}

gm_point CGmPointArray::pointAt(int i) const
{
    gm_point p{0, 0, 0};
    // getAt leaves p untouched when i is out of range, so the zero point set above is what comes
    // back.
    getAt(i, p);
    return p;
}

void CGmPointArray::swapOrder()
{
    std::reverse(m_points, m_points + m_count);
}

void CGmPointArray::move(const gm_point& v, double d)
{
    gm_point u;
    // The unit vector is taken before any point changes, so v may itself be a point of this array.
    gm_vector_normalcopy(&u, &v);
    for (int i = 0; i < m_count; ++i) {
        gm_point_move_unitv(&m_points[i], &m_points[i], &u, d);
    }
}

void CGmPointArray::transFrom(const gm_cs& cs)
{
    for (int i = 0; i < m_count; ++i) {
        gm_point_trans_from_cs(&m_points[i], &cs, &m_points[i]);
    }
}

void CGmPointArray::transTo(const gm_cs& cs)
{
    for (int i = 0; i < m_count; ++i) {
        gm_point_trans_to_cs(&m_points[i], &cs, &m_points[i]);
    }
}

bool CGmPointArray::buildEdgesXy(const CGmPointArray& src, double width)
{
    if (src.m_count < 2) {
        return false;
    }
    // src may be this array: widen from a copy.
    const CGmPointArray from(src);
    reset();
    // Three source points ask for room for 8. The room must exist before the kernel call, which
    // receives no capacity.
    if (!preAlloc(2 * from.m_count + 2)) {
        return false;
    }
    m_count = gm_poly_edgepoints_xy(from.m_points, from.m_count, width, m_points);
    // A zero or negative result counts as failure; clearing m_count keeps a negative length from
    // reaching the other methods.
    if (m_count <= 0) {
        m_count = 0;
        return false;
    }
    return true;
}

bool CGmPointArray::buildUnionXy(const CGmPointArray& a, const CGmPointArray& b)
{
    if (a.m_count < 1 || b.m_count < 1) {
        return false;
    }
    // Either input may be this array, so both are copied before reset frees its points.
    const CGmPointArray first(a), second(b);
    reset();
    const int room = first.m_count + second.m_count;
    if (!preAlloc(room)) {
        return false;
    }
    // room is the most points the kernel is told it may write: two rectangles of 4 points each
    // give a limit of 8.
    m_count = gm_poly_union_xy(first.m_points, first.m_count, second.m_points, second.m_count, m_points, room);
    if (m_count < 1) {
        m_count = 0;
        return false;
    }
    for (int i = 0; i < m_count; ++i) {
        m_points[i].z = 0;
    }
    return true;
}

double CGmPointArray::areaXy() const
{
    return m_points ? gm_poly_area_xy(m_points, m_count) : 0.0;
}

double CGmPointArray::distance() const
{
    return m_points ? gm_poly_distance(m_points, m_count) : 0.0;
}

int CGmPointArray::polygonOrientation() const
{
    if (m_count < 3) {
        return -1;
    }
    // A negative signed area means clockwise and gives 1; an area of exactly 0, as for points on
    // one line, gives -1.
    return gm_poly_signed_area_xy(m_points, m_count) < 0 ? 1 : -1;
}

bool CGmPointArray::isOverlapping(const CGmPointArray& o) const
{
    if (m_count < 1 || o.m_count < 1) {
        return false;
    }
    return gm_poly_overlaps_xy(m_points, m_count, o.m_points, o.m_count) > 0;
}

CGmPointArrayArray::CGmPointArrayArray() : m_count(0), m_capacity(0), m_items(nullptr) {}

CGmPointArrayArray::CGmPointArrayArray(const CGmPointArrayArray& o) : CGmPointArrayArray()
{
    append(o);
}

CGmPointArrayArray::~CGmPointArrayArray()
{
    reset();
}

CGmPointArrayArray& CGmPointArrayArray::operator=(const CGmPointArrayArray& o)
{
    if (this != &o) {
        reset();
        append(o);
    }
    return *this;
}

bool CGmPointArrayArray::copyFrom(const CGmPointArrayArray& o)
{
    if (this == &o) {
        // Copying a list to itself must stop here, as reset would delete the elements about to be
        // copied.
        return true;
    }
    reset();
    return append(o);
}

void CGmPointArrayArray::reset()
{
    // Elements come from new and the table from kernel memory, so each is released in its own way,
    // the elements first while the table can still be read.
    for (int i = 0; i < m_count; ++i) {
        delete m_items[i];
    }
    gm_free_mem(m_items);
    m_items = nullptr;
    m_count = 0;
    m_capacity = 0;
}

// Takes over element whatever happens: it is stored or deleted, so the caller must not touch it
// after a false. The table grows in steps of 100, so the 101st element raises capacity from 100 to
// 200.
bool CGmPointArrayArray::appendOwned(CGmPointArray* element)
{
    if (m_count >= m_capacity) {
        const unsigned int bytes = static_cast<unsigned int>(m_capacity + kTableStep) * sizeof(CGmPointArray*);
        void* grown = gm_realloc_mem(m_items, bytes);
        if (!grown) {
            // The list is given up whole rather than left half-grown; nothing it held leaks.
            delete element;
            reset();
            return false;
        }
        m_items = static_cast<CGmPointArray**>(grown);
        m_capacity += kTableStep;
    }
    m_items[m_count++] = element;
    return true;
}

bool CGmPointArrayArray::append(const double (*pts)[3], int n)
{
    CGmPointArray* element = new (std::nothrow) CGmPointArray(pts, n);
    // The constructor cannot return an error, so a length other than n reveals that its memory ran
    // out. Null pts or n < 1 is no error and adds an empty element.
    if (!element || (n > 0 && pts && element->length() != n)) {
        delete element;
        return false;
    }
    return appendOwned(element);
}

bool CGmPointArrayArray::append(const CGmPointArray& pa)
{
    // The element is built before the table can grow, so pa may be an element of this same list.
    return append(pa.arrayPtr(), pa.length());
}

bool CGmPointArrayArray::append(const CGmPointArrayArray& o)
{
    // Appending a list to itself copies the elements it held when the call began.
    const int n = o.m_count;
    for (int i = 0; i < n; ++i) {
        append(o[i]);
    }
    return true;
}

bool CGmPointArrayArray::removeAt(int i)
{
    if (i < 0 || i >= m_count) {
        return false;
    }
    delete m_items[i];
    // Only pointers move down, so references to the other elements stay valid, though their
    // indexes after i drop by one.
    std::copy(m_items + i + 1, m_items + m_count, m_items + i);
    --m_count;
    return true;
}

const CGmPointArray& CGmPointArrayArray::operator[](int i) const
{
    if (i < 0 || i >= m_count) {
        return emptyDummy();
    }
    return *m_items[i];
}

const CGmPointArray& CGmPointArrayArray::emptyDummy()
{
    static const CGmPointArray empty;
    return empty;
}
