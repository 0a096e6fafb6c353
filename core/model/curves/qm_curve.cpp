// The curve element's record and slots: reading the points and their radius names, calculating
// the radii, snap points, moving and transforming, moving into a plane and building.
#include "model/curves/qm_curve.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/classes/gm_model_class.h"
#include "geometry/polygon/gm_point_array.h"
#include "geometry/kernel/gm_intersect.h"
#include "model/curves/qm_curve_shape.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_limits.h"
#include "model/engine/qm_read_attr.h"

namespace qm_curve_detail {

// Room for every 38-byte point record a record of at most 65535 bytes can hold.
constexpr int kMostFilePoints = 65535 / QM_CURVE_FILE_POINT;
// The largest buffer the attribute copy takes.
constexpr size_t kMostNamesText = 32767;
// An entry is cut to 104 characters and then each side of its "=" to 14. The 14 is longer than a
// radius name can be, so an overlong name still shows as too long in parseNameEntry and is
// refused, not shortened into another name.
constexpr size_t kMostEntry = 104;
constexpr size_t kMostEntryPart = 14;
// Within this of the direction a curve's normal takes it on when moved into a plane.
constexpr double kAlignAngle = 30.0 * 3.14159265358979323846 / 180.0;

// The cast rests on head being the first member of qm_curve_elem, so e must be an element created
// by createCurve.
qm_curve_elem* asCurve(qm_elemtype* e)
{
    return reinterpret_cast<qm_curve_elem*>(e);
}

const qm_curve_elem* asCurve(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_curve_elem*>(e);
}

qm_elemtype* createCurve()
{
    // A failed allocation is passed on as null before the record is touched.
    qm_elemtype* e = qm_elem_alloc(QM_ELEM_CURVE, sizeof(qm_curve_elem));
    if (!e)
        return nullptr;
    qm_curve_elem* c = asCurve(e);
    gm_vector_set(&c->stored_normal, 0, 0, 1);
    gm_vector_set(&c->normal, 0, 0, 1);
    // Both arrays must know their item size before the first append, so they are set up here even
    // though they stay empty until read and reset.
    qdarray_init(&c->points, sizeof(qm_curvepoint));
    qdarray_init(&c->defpoints, sizeof(qm_curvedefpoint));
    return e;
}

// The element owns both arrays and its model, so they go before the record itself. The pointer is
// dead afterwards, and the caller must have unlinked it.
void freeCurve(qm_elemtype* e)
{
    qm_curve_elem* c = asCurve(e);
    qdarray_free(&c->points);
    qdarray_free(&c->defpoints);
    gm_model_release(&e->model);
    free(e);
}

// Target and source must be different elements: the target's arrays are freed first, and on a
// self-copy that would free the points to be copied.
void copyCurve(qm_elemtype* target, const qm_elemtype* source)
{
    qm_curve_elem* t = asCurve(target);
    const qm_curve_elem* s = asCurve(source);
    qdarray_free(&t->points);
    qdarray_free(&t->defpoints);
    gm_model_release(&target->model);
    // The record assignment overwrites next as well, so the target's own link is kept aside and
    // put back; otherwise it would jump into the source's list.
    qm_elemtype* next = target->next;
    *t = *s;
    target->next = next;
    // After the assignment the model and both arrays still refer to the source's memory. They are
    // set up empty again before the points are appended, or both elements would free the same
    // buffers.
    gm_model_init(&target->model);
    qdarray_init(&t->points, sizeof(qm_curvepoint));
    qdarray_init(&t->defpoints, sizeof(qm_curvedefpoint));
    qm_array_append_array(&t->points, &s->points);
    qm_array_append_array(&t->defpoints, &s->defpoints);
}

// One "index=name" entry of the radius names; false when it is skipped.
bool parseNameEntry(const std::string& entry, int pointCount, int* index, std::string* name)
{
    // With four points, "2=R1" gives index 2 and name "R1", and "0=R1" is accepted as the index
    // for all points. "5=R1", "=R1" and "2=" are refused.
    size_t eq = entry.find('=');
    if (eq == std::string::npos)
        return false;
    std::string number = entry.substr(0, eq).substr(0, kMostEntryPart);
    *name = entry.substr(eq + 1).substr(0, kMostEntryPart);
    if (number.empty() || name->empty())
        return false;
    char* end = nullptr;
    // strtol stops at the first character that is no digit, so end still at the start means no
    // number was found. The upper bound is pointCount itself because indices count from 1.
    long n = strtol(number.c_str(), &end, 10);
    if (end == number.c_str() || n < 0 || n > pointCount)
        return false;
    *index = static_cast<int>(n);
    // A longer name cannot be held whole and would name another parameter: the radius stays.
    return name->size() < sizeof(qm_curvedefpoint::radius_name);
}

// Must run after the points are in defpoints, since indices are checked against their count. A
// point without an entry keeps the empty name it was read with, and so its radius from the file.
void readRadiusNames(qm_curve_elem* c, qb_file_handle f, const qb_record* r)
{
    std::vector<char> text(kMostNamesText);
    if (!qm_att_text(f, r, 1536, text.data(), static_cast<int>(text.size())))
        return;
    auto* points = static_cast<qm_curvedefpoint*>(c->defpoints.items);
    const int count = c->defpoints.count;
    std::string all(text.data());
    size_t from = 0;
    // At most one entry per point is looked at, and skipped ones count too. After the last entry
    // from becomes size + 1, which ends the loop.
    for (int k = 0; k < count && from <= all.size(); ++k) {
        size_t comma = all.find(',', from);
        std::string entry = all.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        from = comma == std::string::npos ? all.size() + 1 : comma + 1;
        // An empty entry ends the list, while a malformed one is merely skipped: "1=A,,2=B" names
        // point 1 alone.
        if (entry.empty())
            return;
        entry = entry.substr(0, kMostEntry);
        int index = 0;
        std::string name;
        if (!parseNameEntry(entry, count, &index, &name))
            continue;
        // Index 0 gives the name to all points, replacing names set by earlier entries, and
        // nothing after it is read.
        if (index == 0) {
            for (int i = 0; i < count; ++i)
                strcpy(points[i].radius_name, name.c_str());
            return;
        }
        // The copy fits because parseNameEntry accepts at most five characters, leaving one byte
        // of the six for the closing zero.
        strcpy(points[index - 1].radius_name, name.c_str());
    }
}

template <typename T>
T fieldAt(const uint8_t* record, int offset)
{
    // Copied bytewise because fields such as the double at offset 10 are not aligned in the
    // record. T must be trivially copyable, and offset plus its size must stay within the record.
    T v;
    memcpy(&v, record + offset, sizeof v);
    return v;
}

// Replaces the stored points with those of attribute 1601. The working points are untouched until
// resetCurve copies these over.
void readPoints(qm_curve_elem* c, qb_file_handle f, const qb_record* r)
{
    qm_array_clear(&c->defpoints);
    // 65535 / 38 gives 1724 whole records, or 65512 bytes, which is why the block lives on the
    // heap and not on the stack.
    std::vector<uint8_t> block(static_cast<size_t>(kMostFilePoints) * QM_CURVE_FILE_POINT);
    int n = qm_att_items(f, r, 1601, QM_CURVE_FILE_POINT, block.data(), kMostFilePoints);
    for (int i = 0; i < n; ++i) {
        const uint8_t* rec = block.data() + static_cast<size_t>(i) * QM_CURVE_FILE_POINT;
        // Clearing the whole point leaves radius_name empty, which calculateCurve takes as "no
        // parameter". The last field, the float at 34, ends exactly at the record's 38 bytes.
        qm_curvedefpoint p = {};
        p.kind = rec[0];
        p.value_b = fieldAt<uint16_t>(rec, 2);
        p.value_a = fieldAt<uint16_t>(rec, 6);
        p.point.x = fieldAt<double>(rec, 10);
        p.point.y = fieldAt<double>(rec, 18);
        p.point.z = fieldAt<double>(rec, 26);
        p.radius = fieldAt<float>(rec, 34);
        if (qm_array_append(&c->defpoints, &p) != 0)
            break;
    }
    if (c->defpoints.count > 0)
        readRadiusNames(c, f, r);
}

void readCurve(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_curve_elem* c = asCurve(e);
    qm_elem_read_common(e, f, r, 0);
    // The flags and the shape mode come first because later reads depend on them: a closed curve
    // gets open width 0, and a polyline gets angle 0, whatever the file holds.
    c->closing_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1147, 0));
    c->shape_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1133, 0));
    c->shape_mode = qm_att_i16(f, r, 1120, 0);
    c->open_width = (c->closing_flags & 1) ? 0.0f : qm_att_f32(f, r, 1302, 0);
    qm_att_direction(f, r, 1466, &c->stored_normal);
    c->stored_angle = c->shape_mode > 0 ? qm_att_f32(f, r, 1305, 0) : 0.0f;
    readPoints(c, f, r);
    // The names may fill their six bytes with no closing zero, so calculateCurve and visName bound
    // them by size.
    qm_att_text(f, r, 1510, c->vis_name, sizeof c->vis_name);
    qm_att_text(f, r, 1535, c->pen_name, sizeof c->pen_name);
}

// Rebuilds the working normal, angle and points from the values as read, which drops earlier
// moves, transforms and calculated radii. It has to come before calculateCurve.
void resetCurve(qm_elemtype* e)
{
    qm_curve_elem* c = asCurve(e);
    c->normal = c->stored_normal;
    // A zero normal (a file may hold one) would give every direction built on it NaN: the
    // new element's normal stands in.
    if (gm_vector_get_len(&c->normal) <= 0)
        gm_vector_set(&c->normal, 0, 0, 1);
    c->angle = c->stored_angle;
    qm_array_clear(&c->points);
    const auto* defs = static_cast<const qm_curvedefpoint*>(c->defpoints.items);
    for (int i = 0; i < c->defpoints.count; ++i) {
        qm_curvepoint p = {defs[i].point, defs[i].kind, defs[i].radius};
        // Stopping here leaves fewer points than defpoints, which calculateCurve detects and
        // answers with -1.
        if (qm_array_append(&c->points, &p) != 0)
            return;
    }
}

int calculateCurve(HWND, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m)
{
    qm_curve_elem* c = asCurve(e);
    e->hidden = static_cast<uint8_t>(
        m ? qm_elem_hidden_by_variable(m->detail_mode, m->submode_a, m->submode_b, e, set) : 0);
    // A construction curve is hidden even when the detail mode would show it.
    if (c->shape_flags & 4)
        e->hidden = 1;
    // Seven bytes for a six-byte name, so that a name filling its field still ends in a zero.
    char penName[7] = {};
    memcpy(penName, c->pen_name, sizeof c->pen_name);
    qm_elem_pen_from_param(e, penName, set);
    if (e->cur_pen < 1)
        e->cur_pen = 1;
    // Refuses points that reset could not copy completely, and a curve over the point bound,
    // before any radius is worked out.
    if (c->points.count < c->defpoints.count || qm_curve_point_count(e) > QM_CURVE_POINTS_MAX)
        return -1;
    // A rectangle takes two radii, its width and its height; a circle or polygon takes one; a
    // polyline takes one per point. A rectangle with a single point therefore fails.
    int n = c->shape_mode == 2 ? 2 : c->shape_mode >= 1 ? 1 : c->points.count;
    if (n > c->defpoints.count)
        return -1;
    auto* points = static_cast<qm_curvepoint*>(c->points.items);
    const auto* defs = static_cast<const qm_curvedefpoint*>(c->defpoints.items);
    for (int i = 0; i < n; ++i) {
        // Each calculation starts again from the radius as read, so a parameter that is not found
        // leaves that radius and not the result of an earlier run.
        points[i].radius = defs[i].radius;
        char name[7] = {};
        memcpy(name, defs[i].radius_name, sizeof defs[i].radius_name);
        // The stored sign tells on which side an arc lies, so it is applied to the parameter's
        // value: a stored -5 with a value of 8 gives -8.
        double v = 0;
        if (name[0] && qfncparams_get_nmbv(set, name, &v) == 1)
            points[i].radius = static_cast<float>(defs[i].radius < 0 ? -v : v);
    }
    return 0;
}

// Counts the centre of a shape along with its corners, unlike qm_curve_point_count: a polygon of 6
// gives 7 here and 6 there.
int pointCount(const qm_elemtype* e)
{
    const qm_curve_elem* c = asCurve(e);
    if (c->shape_mode == 1 || c->shape_mode == 2)
        return 5;
    if (c->shape_mode >= 3)
        return c->shape_mode + 1;
    return c->points.count;
}

void getPointArray(const qm_elemtype* e, CGmPointArray* out)
{
    // The cast below relies on gm_point being three doubles in a row. A curve without snap points
    // adds nothing.
    std::vector<gm_point> points;
    qm_curve_snap_points(asCurve(e), &points);
    if (!points.empty())
        out->append(reinterpret_cast<const double(*)[3]>(points.data()), static_cast<int>(points.size()));
}

// A shaped curve with more than one point moves by its first point alone.
int movedPoints(const qm_curve_elem* c)
{
    // The later points of a shape lend it at most a radius, such as the rectangle's height, so
    // their positions play no part.
    return c->shape_mode > 0 && c->points.count > 1 ? 1 : c->points.count;
}

// Moves the working points and leaves defpoints as read, so a reset undoes the move.
void translateCurve(qm_elemtype* e, const gm_point* v)
{
    qm_curve_elem* c = asCurve(e);
    auto* points = static_cast<qm_curvepoint*>(c->points.items);
    for (int i = 0; i < movedPoints(c); ++i)
        gm_point_copy_sum(&points[i].point, &points[i].point, v);
}

void setPoint(qm_elemtype* e, int index, const gm_point* p)
{
    qm_curve_elem* c = asCurve(e);
    // The index counts stored points and not those reported by pointCount: a rectangle reports
    // five but accepts index 0 alone. Any other index is ignored.
    if (index < 0 || index >= c->points.count || (c->shape_mode == 2 && index != 0))
        return;
    static_cast<qm_curvepoint*>(c->points.items)[index].point = *p;
}

void transformCurve(qm_elemtype* e, const gm_cs* cs, int into)
{
    qm_curve_elem* c = asCurve(e);
    auto* points = static_cast<qm_curvepoint*>(c->points.items);
    if (c->shape_mode > 0) {
        // A shape's corners are built from normal and angle together, so both are converted in one
        // step. A polyline uses no angle and converts its normal and all its points.
        qm_direction_cs(&c->normal, &c->angle, cs, into);
        if (c->points.count > 0)
            qm_point_cs(&points[0].point, cs, into);
        return;
    }
    qm_vector_cs(&c->normal, cs, into);
    for (int i = 0; i < c->points.count; ++i)
        qm_point_cs(&points[i].point, cs, into);
}

// Drops points onto the plane through planePoint that is perpendicular to dir. With dir (0, 0, 2)
// and a plane point at z 5, (1, 2, 3) becomes (1, 2, 5). A direction that cannot be normalized
// changes nothing.
void setPointAlong(qm_elemtype* e, int index, const gm_point* planePoint, const gm_point* dir)
{
    qm_curve_elem* c = asCurve(e);
    gm_point unit;
    if (gm_vector_normalcopy(&unit, dir) != 0)
        return;
    auto* points = static_cast<qm_curvepoint*>(c->points.items);
    const int count = movedPoints(c);
    auto project = [&](int i) {
        gm_point hit;
        if (gm_line_plane_intersection(&points[i].point, &unit, planePoint, &unit, &hit) == 0)
            points[i].point = hit;
    };
    // An index moves that one point and leaves the normal alone; a negative index moves the whole
    // curve and may align its normal.
    if (index >= 0) {
        if (index < count)
            project(index);
        return;
    }
    // At 20 degrees the normal becomes the direction, at 170 its opposite, so the curve keeps its
    // facing side; at 90 it stays as it is.
    double a = gm_vector_angle(&c->normal, &unit);
    if (a < kAlignAngle)
        c->normal = unit;
    else if (a > 3.14159265358979323846 - kAlignAngle)
        gm_vector_negacopy(&c->normal, &unit);
    for (int i = 0; i < count; ++i)
        project(i);
}

int buildCurve(qm_elemtype* e, gm_model* out, pyrrin_datatype* m)
{
    qm_curve_elem* c = asCurve(e);
    uint16_t pen = e->member == 2 ? 99 : e->cur_pen;
    if (c->points.count == 0)
        return -1;
    qdarray path;
    qdarray_init(&path, sizeof(qm_pathitem));
    uint32_t warnings = 0;
    int rc = -1;
    if (qm_curve_build_path(m, e, &path, QM_PATH_LIMITS_NORMAL, &warnings) == 0 && path.count >= 2) {
        // The nodes are collected in a model of their own and appended to out only once complete,
        // so a failure while writing them leaves no half curve in the picture.
        CGmModel nodes;
        if (qm_path_add_curve(&path, &c->normal, c->closing_flags, pen, nodes) == 0 &&
            gm_model_append_model(out, nodes) == 0)
            rc = 0;
    }
    qdarray_free(&path);
    return rc;
}

void visName(const qm_elemtype* e, int, char* buffer, int size)
{
    if (size < 1)
        return;
    const qm_curve_elem* c = asCurve(e);
    int n = 0;
    // The bound is tested before the byte is read, since a full name has no closing zero. A size
    // of 4 yields at most three characters.
    while (n < size - 1 && n < static_cast<int>(sizeof c->vis_name) && c->vis_name[n])
        ++n;
    memcpy(buffer, c->vis_name, static_cast<size_t>(n));
    buffer[n] = 0;
}

} // namespace qm_curve_detail

void qm_curve_register(qm_elemdesctype* desc)
{
    using namespace qm_curve_detail;
    // The slots cast their element to qm_curve_elem, so size and create must belong to that same
    // record.
    desc->size = sizeof(qm_curve_elem);
    desc->create = createCurve;
    desc->free = freeCurve;
    desc->copy = copyCurve;
    desc->point_count = pointCount;
    desc->get_point_array = getPointArray;
    desc->reset = resetCurve;
    desc->translate = translateCurve;
    desc->set_point = setPoint;
    desc->transform = transformCurve;
    desc->set_point_along = setPointAlong;
    desc->read = readCurve;
    desc->calculate = calculateCurve;
    desc->build = buildCurve;
    desc->vis_name_for_mode = visName;
}

void qm_curve_get_normal(const qm_elemtype* curve, gm_point* out)
{
    *out = qm_curve_detail::asCurve(curve)->normal;
}

int qm_curve_point_count(const qm_elemtype* curve)
{
    // Worked out from the shape mode alone, so the bound can be tested before memory is taken for
    // any corners.
    const qm_curve_elem* c = qm_curve_detail::asCurve(curve);
    return c->shape_mode >= 3 ? c->shape_mode : c->shape_mode >= 1 ? 4 : c->points.count;
}

int qm_curve_has_arcs(const qm_elemtype* curve)
{
    const qm_curve_elem* c = qm_curve_detail::asCurve(curve);
    const auto* points = static_cast<const qm_curvepoint*>(c->points.items);
    // An arc counts whatever its height, a corner only with a positive radius. Radii taken from
    // parameters are seen only after calculateCurve.
    for (int i = 0; i < c->points.count; ++i)
        if (points[i].kind == 1 || (points[i].kind == 0 && points[i].radius > 0.01f))
            return 1;
    return 0;
}
