// Storage and element operations of the point-array class and the list of point arrays. The members
// that take coordinate-system and segment classes are defined with them (gm_point_array_relations.cpp),
// the polygon-model builders with the polygon-area classes.
#include "geometry/polygon/gm_point_array.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>

#include "geometry/kernel/gm_owned_table.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/polygon/gm_polygon.h"

namespace {

// Spare points added on top of what growth needs, so that runs of single appends seldom
// reallocate. The first append to an empty array gives a capacity of 101; the 102nd point then
// raises it to 101 + 1 + 100 = 202.
constexpr int kPointReserve = 100;
// The most points whose size in bytes stays within a signed 32-bit count.
constexpr long long kMaxPoints = INT_MAX / static_cast<long long>(sizeof(gm_point));
// The smallest step the curve builders size their room by: the kernel draws smaller steps at 22.5 degrees.
constexpr double kSmallestRoomStep = 0.0017453292519943296;

gm_point fromArray(const double p[3])
{
    return {p[0], p[1], p[2]};
}

// Room for an arc or elliptic arc drawn at step: floor(2 pi / step) + 5 points.
int curveRoom(double step)
{
    // A step that is not a number is taken as the smallest, like a step below it.
    return static_cast<int>(std::floor(GM_2PI / (step > kSmallestRoomStep ? step : kSmallestRoomStep))) + 5;
}

} // namespace

CGmPointArray::CGmPointArray() : m_count(0), m_capacity(0), m_points(nullptr) {}

// Delegating to the default constructor first matters: append() reads the count, capacity and
// pointer, and growth would otherwise hand an unset pointer to the reallocation.
CGmPointArray::CGmPointArray(const CGmPointArray& o) : CGmPointArray()
{
    append(o);
}

// A constructor can't return append()'s result, so a caller who must know whether the points were
// stored compares the length with n afterwards.
CGmPointArray::CGmPointArray(const double (*pts)[3], int n) : CGmPointArray()
{
    append(pts, n);
}

CGmPointArray::~CGmPointArray()
{
    reset();
}

// The self test is needed because reset() would empty the source before it is read.
CGmPointArray& CGmPointArray::operator=(const CGmPointArray& o)
{
    if (this != &o) {
        reset();
        append(o);
    }
    return *this;
}

// Views the points as rows of three doubles, which holds only while gm_point is laid out as
// exactly x, y, z. The pointer is null while nothing is allocated and goes stale once the array
// grows or is reset.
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

// Sets the total capacity, not an increase. The argument is long long so that sums of counts can
// be compared with the limit before they are narrowed to int. On failure the whole array is
// emptied, so points stored earlier are gone when a caller gets false.
bool CGmPointArray::growTo(long long capacity)
{
    if (capacity > kMaxPoints) {
        reset();
        return false;
    }
    // The result goes into a separate pointer first: if it is null, m_points still holds the old
    // block and reset() can free it.
    gm_point* grown = gm_poly_realloc(m_points, static_cast<int>(capacity));
    if (!grown) {
        reset();
        return false;
    }
    m_points = grown;
    m_capacity = static_cast<int>(capacity);
    return true;
}

// Here n counts points to be added beyond those already stored. An empty array asked for 5 gets a
// capacity of 105; holding 3 of those, it takes a request for 102 more without growing. Less than
// 1 asks for nothing and succeeds.
bool CGmPointArray::preAlloc(int n)
{
    if (n < 1 || n <= m_capacity - m_count) {
        return true;
    }
    return growTo(static_cast<long long>(m_count) + n + kPointReserve);
}

// Common start of the builders: drops the old points and leaves m_count at 0 with room for at
// least n. The builder writes straight into m_points and sets m_count afterwards. Since the old
// storage is freed here, a source array that may be this one has to be copied before the call.
bool CGmPointArray::startFill(int n)
{
    reset();
    return preAlloc(n);
}

bool CGmPointArray::append(const CGmPoint& p)
{
    // Copied before growing, because p may refer to a point in this array's storage, which
    // growTo() can move.
    const gm_point copy = p;
    if (m_count >= m_capacity && !growTo(m_count + 1 + kPointReserve)) {
        return false;
    }
    m_points[m_count++] = copy;
    return true;
}

// Nothing to add (n below 1, or a null source) counts as success and leaves the array as it was.
bool CGmPointArray::append(const double (*pts)[3], int n)
{
    if (n < 1 || !pts) {
        return true;
    }
    if (n > m_capacity - m_count) {
        // The source may lie in this array's own storage, which growing moves: keep its place as an
        // index. (Compared as addresses: the source need not belong to the storage.)
        const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(pts);
        const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(m_points);
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(m_points + m_count);
        const bool own = m_points && from >= begin && from < end;
        // Distance in bytes, in unsigned arithmetic, so it is defined even when the source lies
        // elsewhere; it is used only when own is true. Appending a full array to itself gives
        // offset 0, and the source then becomes the start of the moved block.
        const std::uintptr_t offset = from - begin;
        if (!growTo(static_cast<long long>(m_count) + n + kPointReserve)) {
            return false;
        }
        if (own) {
            pts = reinterpret_cast<const double(*)[3]>(reinterpret_cast<const char*>(m_points) + offset);
        }
    }
    for (int i = 0; i < n; ++i) {
        m_points[m_count + i] = fromArray(pts[i]);
    }
    // Raised only after the loop, since the loop uses the old count as the base for its target
    // places.
    m_count += n;
    return true;
}

bool CGmPointArray::append(const CGmPointArray& o)
{
    return append(o.arrayPtr(), o.m_count);
}

// An index at or past the end appends instead, so no gap can arise: inserting at 10 into 3 points
// puts the new one at index 3. A negative index is refused.
bool CGmPointArray::insertAt(int i, const CGmPoint& p)
{
    if (i < 0) {
        return false;
    }
    if (i >= m_count) {
        return append(p);
    }
    // The copy guards against both moves below: growing may relocate the storage, and the shift
    // changes what lies at p's place if p is one of the stored points.
    const gm_point copy = p;
    if (m_count >= m_capacity && !growTo(m_count + 1 + kPointReserve)) {
        return false;
    }
    // Runs from the back because source and target overlap by all but one place; a forward copy
    // would overwrite points not yet moved. With 4 points and i = 1, points 3, 2, 1 go to 4, 3, 2.
    std::copy_backward(m_points + i, m_points + m_count, m_points + m_count + 1);
    m_points[i] = copy;
    ++m_count;
    return true;
}

// The helper receives the address of m_count and so keeps the count in step with the points
// itself; a result of 0 means the point was removed. Capacity is not changed here.
bool CGmPointArray::removeAt(int i)
{
    return gm_poly_remove_point_at(i, m_points, &m_count) == 0;
}

bool CGmPointArray::getAt(int i, CGmPoint& p) const
{
    if (i < 0 || i >= m_count) {
        return false;
    }
    p = CGmPoint(m_points[i]);
    return true;
}

// Replaces existing points only; an index equal to the count is refused, not treated as an append.
bool CGmPointArray::setAt(int i, const CGmPoint& p)
{
    if (i < 0 || i >= m_count) {
        return false;
    }
    m_points[i] = p;
    return true;
}

CGmPoint CGmPointArray::operator[](int i) const
{
    return pointAt(i);
}

// getAt()'s result is ignored on purpose of the return type: an index out of range yields a
// default-constructed point. The result is a copy, so changing it does not touch the array.
CGmPoint CGmPointArray::pointAt(int i) const
{
    CGmPoint p;
    getAt(i, p);
    return p;
}

// Reversing the order also turns the direction in which a polygon runs, and with it the sign of
// its plan area.
void CGmPointArray::swapOrder()
{
    std::reverse(m_points, m_points + m_count);
}

// The direction is worked out once into u; each point is then moved in place, being both source
// and target of the call.
void CGmPointArray::move(const CGmVector& v, double d)
{
    gm_point u;
    gm_vector_normalcopy(&u, &v);
    for (int i = 0; i < m_count; ++i) {
        gm_point_move_unitv(&m_points[i], &m_points[i], &u, d);
    }
}

bool CGmPointArray::buildArc(const CGmPoint& centre, const CGmVector& normal, const CGmPoint& start,
                             const CGmPoint& end, double step)
{
    // Written as !(step > 0) so that NaN is refused along with zero and negative steps. A step of
    // 0.5 asks for floor(12.57) + 5 = 17 points, to which startFill() adds its reserve.
    if (!(step > 0) || !startFill(curveRoom(step))) {
        return false;
    }
    m_count = gm_poly_arc(&centre, &normal, &start, &end, step, m_points);
    return m_count > 1;
}

bool CGmPointArray::buildArc3p(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, double step)
{
    if (!(step > 0) || !startFill(curveRoom(step))) {
        return false;
    }
    m_count = gm_poly_arc_3p(nullptr, &p1, &p2, &p3, step, m_points);
    return m_count > 1;
}

// The point count is given here, so room and final count are both n; at least 2 are required.
bool CGmPointArray::buildArcNp(const CGmPoint& centre, const CGmVector& normal, const CGmPoint& start,
                               const CGmPoint& end, int n)
{
    if (n < 2 || !startFill(n)) {
        return false;
    }
    gm_poly_arc_n(&centre, &normal, &start, &end, n, m_points);
    m_count = n;
    return true;
}

bool CGmPointArray::buildCircle(const CGmPoint& centre, double radius, const CGmVector& normal,
                                const CGmVector& startAxis, int n)
{
    if (n < 1 || !startFill(n)) {
        return false;
    }
    gm_poly_circle(&centre, radius, &normal, &startAxis, m_points, n);
    m_count = n;
    return true;
}

// Works as the overload above, but passes null in place of a start axis.
bool CGmPointArray::buildCircle(const CGmPoint& centre, double radius, const CGmVector& normal, int n)
{
    if (n < 1 || !startFill(n)) {
        return false;
    }
    gm_poly_circle(&centre, radius, &normal, nullptr, m_points, n);
    m_count = n;
    return true;
}

bool CGmPointArray::buildCircleXy(const CGmPoint& centre, double radius, int n)
{
    if (n < 1 || !startFill(n)) {
        return false;
    }
    gm_poly_circle_xy(&centre, radius, m_points, n);
    m_count = n;
    return true;
}

bool CGmPointArray::buildEllipseArc(const CGmPoint& centre, const CGmVector& normal, const CGmVector& majorAxis,
                                    double start, double end, double ratio, double step)
{
    if (!(step > 0)) {
        return false;
    }
    // Kept in a variable because the same figure sizes the storage and is passed to the kernel
    // along with the buffer.
    const int room = curveRoom(step);
    if (!startFill(room)) {
        return false;
    }
    m_count = gm_poly_ellipse_nmax(&centre, &normal, &majorAxis, start, end, ratio, step, m_points, room);
    return m_count > 1;
}

bool CGmPointArray::buildEllipseArcNp(const CGmPoint& centre, const CGmVector& normal, const CGmVector& majorAxis,
                                      double start, double end, double ratio, int n)
{
    if (n < 1 || !startFill(n)) {
        return false;
    }
    gm_poly_ellipse_n(&centre, &normal, &majorAxis, start, end, ratio, n, m_points);
    m_count = n;
    return true;
}

bool CGmPointArray::buildOffset(const CGmPointArray& src, const CGmVector& a, const CGmVector& b, double d)
{
    if (src.m_count < 2) {
        return false;
    }
    // src may be this array: offset a copy.
    const CGmPointArray from(src);
    // From here the sizes must come from the copy: if src is this array, its count is 0 once
    // startFill() has run.
    if (!startFill(from.m_count + 2)) {
        return false;
    }
    int count = 0;
    const int r = gm_poly_build_offset(m_points, &count, from.m_points, from.m_count, &a, &b, d);
    // Stored before the result is judged, so after a false return the array holds whatever count
    // the helper reported.
    m_count = count;
    return r == 0;
}

bool CGmPointArray::buildEdgesXy(const CGmPointArray& src, double width)
{
    if (src.m_count < 2) {
        return false;
    }
    // src may be this array: widen from a copy.
    const CGmPointArray from(src);
    // Room for two points per source point and two more: 5 points ask for 12.
    if (!startFill(2 * from.m_count + 2)) {
        return false;
    }
    m_count = gm_poly_edgepoints_xy(from.m_points, from.m_count, width, m_points);
    // A count of zero or less is turned into 0, so that a negative number never stays in m_count,
    // where later loops and growth would use it.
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
    // Both inputs are copied before startFill(), as either may be this array. Two squares of 4
    // points give a room of 8, which is also passed to the kernel.
    const CGmPointArray first(a), second(b);
    const int room = first.m_count + second.m_count;
    if (!startFill(room)) {
        return false;
    }
    m_count = gm_poly_union_xy(first.m_points, first.m_count, second.m_points, second.m_count, m_points, room);
    if (m_count < 1) {
        m_count = 0;
        return false;
    }
    // The result is a plan figure, so its heights are set to 0 whatever z the inputs had.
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

// Gives 1 for a negative signed area, which is a clockwise run, and -1 otherwise. The -1 therefore
// also covers zero area and fewer than 3 points, and does not prove a counter-clockwise polygon.
int CGmPointArray::polygonOrientation() const
{
    if (m_count < 3) {
        return -1;
    }
    return gm_poly_signed_area_xy(m_points, m_count) < 0 ? 1 : -1;
}

// Only a positive answer counts as overlap; zero and negative results both become false.
bool CGmPointArray::isOverlapping(const CGmPointArray& o) const
{
    if (m_count < 1 || o.m_count < 1) {
        return false;
    }
    return gm_poly_overlaps_xy(m_points, m_count, o.m_points, o.m_count) > 0;
}

// With no storage the answer is -1, which no real distance can be, so callers should test the sign
// before using it.
double CGmPointArray::distanceTo(const CGmPoint& p) const
{
    return m_points ? gm_distance_poly_p(m_points, m_count, &p) : -1.0;
}

bool CGmPointArray::getBoundingBox(CGmPoint& min, CGmPoint& max) const
{
    if (m_count < 1 || !m_points) {
        min.reset();
        max.reset();
        return false;
    }
    gm_poly_bounding_box(m_points, m_count, &min, &max);
    return true;
}

bool CGmPointArray::getNearestPointTo(const CGmPoint& p, CGmPoint& out) const
{
    CGmVector dir;
    return getNearestPointToAndDir(p, out, dir);
}

// Without points the outputs are still set, to a reset point and the x direction, so a caller that
// ignores the result does not read stale values.
bool CGmPointArray::getNearestPointToAndDir(const CGmPoint& p, CGmPoint& out, CGmVector& dir) const
{
    if (m_count < 1 || !m_points) {
        out.reset();
        dir.set(1, 0, 0);
        return false;
    }
    gm_poly_p_nearest_to_p(m_points, m_count, &p, &out, &dir);
    return true;
}

bool CGmPointArray::getPointAtDistance(CGmPoint& out, double d) const
{
    if (m_count < 1 || !m_points) {
        out.reset();
        return false;
    }
    return gm_poly_point_at_dist(m_points, m_count, d, &out) == 0;
}

bool CGmPointArray::getPointAndDirAtDistance(CGmPoint& out, CGmVector& dir, double d) const
{
    if (m_count < 1 || !m_points) {
        out.reset();
        dir.set(1, 0, 0);
        return false;
    }
    return gm_poly_point_and_dir_at_dist(m_points, m_count, d, &out, &dir) == 0;
}

int CGmPointArray::pointInsideXy(const CGmPoint& p) const
{
    return m_count > 0 && m_points ? gm_poly_point_inside_xy(&p, m_points, m_count) : 0;
}

// err carries the check's own code, 0 meaning sensible; without storage it is -1.
bool CGmPointArray::isAreaSensibleXy(int& err) const
{
    err = m_points ? gm_poly_check_area_xy(m_points, m_count) : -1;
    return err == 0;
}

// A false result has two meanings, told apart by err: nonzero means the computation could not be
// done, while 0 means it was done but the area is no more than 1e-7.
bool CGmPointArray::getUnionAreaXy(const CGmPointArray& o, double& area, int& err) const
{
    area = 0;
    err = -1;
    if (m_count < 1 || !m_points || o.m_count < 1 || !o.m_points) {
        return false;
    }
    const double u = gm_poly_unionarea_xy(m_points, m_count, o.m_points, o.m_count);
    // Failure codes of the triangulation come back as small negative numbers.
    if (u < -0.1) {
        // A u of -2.0 gives err = -2 and leaves area at 0. A tiny negative such as -1e-9 passes
        // the test above as rounding: err is 0, area is -1e-9 and the result is false.
        err = static_cast<int>(u);
        return false;
    }
    err = 0;
    area = u;
    return area > 1e-7;
}

// The normal of the plane through point 1 spanned by the directions to point 0 and to the first
// later point off their line, turned so that the polygon runs counter-clockwise about it.
bool CGmPointArray::getPlaneNormal(CGmVector& n) const
{
    // Set first, so the early returns below leave the z axis in n together with false.
    n.set(0, 0, 1);
    if (m_count < 3) {
        return false;
    }
    const CGmPoint p0 = pointAt(0), p1 = pointAt(1);
    CGmVector u, w;
    u.buildUnitVector(p1, p0);
    const double c = gm_module_state_ptr()->angleTolCos;
    int i = 2;
    for (; i < m_count; ++i) {
        w.buildUnitVector(p1, pointAt(i));
        // The dot product of unit vectors is the cosine of the angle between them, so values near
        // 1 and near -1 both mean a point on the line. With points (1,0), (0,0), (-1,0), (0,1),
        // the third gives -1 and is skipped; the fourth gives 0 and is taken.
        const double d = u.dotProduct(w);
        if (d > -c && d < c) {
            break;
        }
    }
    if (i == m_count) {
        return false;
    }
    // This sign reflects only the corner at point 1, so the whole polygon's area must decide. For
    // (1,0), (0,0), (0,1) the cross product points along +z, yet the signed area is -0.5, so n is
    // turned to -z.
    n = u.normCrossProduct(w);
    gm_cs cs;
    const CGmVector x = n.defaultNormal();
    gm_cs_init(&cs, &p0, &x, nullptr, &n);
    // The transformation works in place, hence the copy; this method must leave its own points
    // alone.
    CGmPointArray local(*this);
    if (local.m_count == m_count) {
        gm_poly_trans_to_cs(local.m_points, local.m_count, &cs);
        if (gm_poly_signed_area_xy(local.m_points, local.m_count) < 0) {
            n.negate();
        }
    }
    return true;
}

// The table holds pointers to separately allocated arrays, so an element keeps its address when
// the table itself grows.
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

// Copying a list to itself returns before reset(), which would destroy the elements about to be
// copied.
bool CGmPointArrayArray::copyFrom(const CGmPointArrayArray& o)
{
    if (this == &o) {
        return true;
    }
    reset();
    return append(o);
}

void CGmPointArrayArray::reset()
{
    gm_table::reset(m_items, m_count, m_capacity);
}

// The element must come from new, and the list takes it over on success.
bool CGmPointArrayArray::appendOwned(CGmPointArray* element)
{
    return gm_table::append(m_items, m_count, m_capacity, element);
}

bool CGmPointArrayArray::append(const double (*pts)[3], int n)
{
    CGmPointArray* element = new (std::nothrow) CGmPointArray(pts, n);
    // The constructor can't report failure, so a short length shows that the points were not
    // stored. With n below 1 or a null source an empty element is correct and is still filed.
    if (!element || (n > 0 && pts && element->length() != n)) {
        delete element;
        return false;
    }
    return appendOwned(element);
}

// Passing the bare coordinates makes a new element with its own storage. The points are copied
// before the table changes, so pa may be an element of this list.
bool CGmPointArrayArray::append(const CGmPointArray& pa)
{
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
    return gm_table::removeAt(m_items, m_count, i);
}

// An index out of range yields the shared empty array, so callers can read the length without
// testing the index. A reference to a real element lasts only as long as the list keeps that
// element.
const CGmPointArray& CGmPointArrayArray::operator[](int i) const
{
    if (i < 0 || i >= m_count) {
        return emptyDummy();
    }
    return *m_items[i];
}

const CGmPointArray& CGmPointArrayArray::emptyDummy()
{
    // Built on the first call and shared by all lists; const, because a change would show up in
    // every later out-of-range look-up.
    static const CGmPointArray empty;
    return empty;
}
