// The picture builder: self-hide mode, the build walk with filters, the copy passes, the merging
// of positioned elements into their bases and the assembly of the output.
#include "model/picture/qm_picture.h"

#include <cmath>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "geometry/classes/gm_model_class.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/kernel/gm_model_order.h"
#include "geometry/kernel/gm_model_trans.h"
#include "model/elements/qm_face_line_shapes.h"
#include "model/elements/qm_smplacement.h"
#include "model/engine/qm_handle.h"
#include "model/engine/qm_limits.h"
#include "model/solids/qm_solid.h"

namespace qm_picture_detail {

constexpr double kRadian = 0.017453292519943278;
// Start angles within this of 0 turn nothing.
constexpr double kLeastStartAngle = 0.0008726646259971639;
// Points closer to the axis than this have no radius direction of their own.
constexpr double kOnAxis = 1e-7;
constexpr int kMostCopies = QM_COPIES_MAX;

qm_posvector_elem* asVector(qm_elemtype* e)
{
    return reinterpret_cast<qm_posvector_elem*>(e);
}

bool passMatches(const qm_posvector_elem* v, int pass)
{
    return pass == 0 ? v->copy_pass == 0 : v->copy_pass != 0;
}

bool copiesLinearly(const qm_posvector_elem* v, const qm_elemtype* e, int pass)
{
    int k = v->kind;
    return (k == 2 || k == 3 || k == 4 || k == 6) && v->source == e && passMatches(v, pass) && v->copies >= 1 &&
           v->copies <= kMostCopies;
}

bool turns(const qm_posvector_elem* v, const qm_elemtype* e, int pass)
{
    if (!passMatches(v, pass))
        return false;
    if (v->kind == 5)
        return v->target == e && std::fabs(v->angle1) >= 0.1f && v->copies >= 1;
    if (v->kind == 7)
        return v->source == e && v->angle1 >= 0 && v->angle1 <= 359.9f && v->angle2 >= 0.1f &&
               v->angle2 <= 360 && v->copies >= 2 && v->copies <= kMostCopies;
    return false;
}

void linearCopies(const qm_posvector_elem* v, const gm_model* g, qm_elemtype* e)
{
    if (!QmPictureWork::take(static_cast<int64_t>(v->copies) * g->count))
        return;
    CGmModel c;
    gm_model_append_model(c, g);
    if (v->kind == 4) {
        gm_point at, normal = v->offset;
        qm_elem_get_point(v->source, v->source_point, &at);
        if (gm_vector_normalize(&normal) == 0)
            gm_model_mirror(c, &at, &normal);
    }
    gm_point step = v->offset;
    if (v->kind == 6)
        step = {step.x / v->copies, step.y / v->copies, step.z / v->copies};
    for (int k = 1; k <= v->copies; ++k) {
        gm_model_move(c, step.x, step.y, step.z);
        gm_model_append_model(&e->model, c);
    }
}

void turnedCopies(const qm_posvector_elem* v, const gm_model* g, qm_elemtype* e)
{
    // The turned copies of kind 5 have no bound of their own in the format: past the bound of
    // the others the picture is refused.
    if (v->copies > kMostCopies) {
        QmPictureWork::refuse();
        return;
    }
    if (!QmPictureWork::take(static_cast<int64_t>(v->copies) * g->count))
        return;
    double start = v->kind == 5 ? 0 : v->angle1 * kRadian;
    double step = v->angle1 * kRadian;
    if (v->kind == 7)
        step = v->angle2 * kRadian / (v->angle2 >= 360 ? v->copies + 1 : v->copies);
    for (int k = 1; k <= v->copies; ++k) {
        gm_cs s, s2;
        if (!qm_rotation_frames(v, k * step, &s, &s2))
            continue;
        CGmModel c;
        gm_model_append_model(c, g);
        gm_model_trans_to_cs(c, &s2);
        gm_model_trans_from_cs(c, &s);
        gm_model_append_model(&e->model, c);
    }
    gm_cs s, s2;
    if (std::fabs(start) > kLeastStartAngle && qm_rotation_frames(v, start, &s, &s2)) {
        gm_model_trans_to_cs(&e->model, &s2);
        gm_model_trans_from_cs(&e->model, &s);
    }
}

// The copies the vectors (in list order) of the pass make of e, from its nodes as they stand.
void applyCopies(qm_elemtype* e, int pass, const std::vector<const qm_posvector_elem*>& vectors)
{
    CGmModel g;
    gm_model_append_model(g, &e->model);
    for (const qm_posvector_elem* v : vectors) {
        if (QmPictureWork::refused())
            return;
        if (copiesLinearly(v, e, pass))
            linearCopies(v, g, e);
        else if (turns(v, e, pass))
            turnedCopies(v, g, e);
    }
}

// The position vectors by the elements they name (source and target), each list in list order:
// an element's copies are found without walking the whole list for every copied element.
using VectorsByElement = std::unordered_map<const qm_elemtype*, std::vector<const qm_posvector_elem*>>;

VectorsByElement vectorsByElement(pyrrin_datatype* m)
{
    VectorsByElement map;
    for (qm_elemtype* x = m->elements; x; x = x->next) {
        if (x->type != QM_ELEM_POSVECTOR)
            continue;
        const qm_posvector_elem* v = asVector(x);
        if (v->source)
            map[v->source].push_back(v);
        if (v->target && v->target != v->source)
            map[v->target].push_back(v);
    }
    return map;
}

void applyCopiesOf(qm_elemtype* e, int pass, const VectorsByElement& vectors)
{
    auto found = vectors.find(e);
    if (found != vectors.end())
        applyCopies(e, pass, found->second);
}

bool isOutput(const qm_elemtype* e)
{
    return e->type != QM_ELEM_POSVECTOR && e->type != QM_ELEM_COORDPLANE;
}

// Step 4 of the picture: counters, copy flags and the passes that have work.
void markCopies(pyrrin_datatype* m, bool* pass0, bool* pass1)
{
    for (qm_elemtype* e = m->elements; e; e = e->next) {
        if (e->type == QM_ELEM_SKIN || e->type == QM_ELEM_SOLID)
            qm_mark_members(e, 1);
        if (e->type != QM_ELEM_POSVECTOR)
            continue;
        qm_posvector_elem* v = asVector(e);
        int k = v->kind;
        bool arrays = k == 2 || k == 3 || k == 4 || ((k == 6 || k == 7) && m->detail_mode != 1);
        qm_elemtype* copied = nullptr;
        if (arrays) {
            copied = v->source;
        } else {
            if (v->source && v->source != v->target)
                ++v->source->pending;
            if (k == 5)
                copied = v->target;
        }
        if (!copied)
            continue;
        if (v->copy_pass == 0) {
            copied->copy_flags |= QM_COPY_PASS0;
            *pass0 = true;
        } else {
            copied->copy_flags |= QM_COPY_PASS1;
            *pass1 = true;
        }
    }
}

void buildElements(pyrrin_datatype* m)
{
    for (qm_elemtype* e = m->elements; e; e = e->next) {
        if (!isOutput(e))
            continue;
        gm_model_reset(&e->model);
        if (e->member || e->type == QM_ELEM_POINT || e->type == QM_ELEM_COORDSYS || e->hidden)
            continue;
        uint16_t bits = qm_elem_filter_flags(e);
        if (bits)
            qm_set_node_filter(&e->model, bits);
        qm_elem_build(e, &e->model, m);
        if (bits)
            gm_filter(&e->model, 0);
        if (e->type == QM_ELEM_SKIN || e->type == QM_ELEM_SOLID)
            qm_mark_members(e, 2);
        // A placement's nodes were counted by the picture of its sub-model.
        if (e->type != QM_ELEM_PLACEMENT && !QmPictureWork::take(e->model.count))
            return;
        if (QmPictureWork::refused())
            return;
    }
}

// Pass 1: elements whose counter has come down to 0 in list order, each copied, then merged into
// the bases of the position vectors that target it. A queue ordered by list position gives the
// order of taking the first such element from the head every time, without the walks.
void passOne(pyrrin_datatype* m, const VectorsByElement& vectors)
{
    std::vector<qm_elemtype*> list;
    std::unordered_map<const qm_elemtype*, int> position;
    std::unordered_map<const qm_elemtype*, std::vector<qm_posvector_elem*>> targeting;
    for (qm_elemtype* e = m->elements; e; e = e->next) {
        position[e] = static_cast<int>(list.size());
        list.push_back(e);
        if (e->type == QM_ELEM_POSVECTOR && asVector(e)->target)
            targeting[asVector(e)->target].push_back(asVector(e));
    }
    std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->type != QM_ELEM_POSVECTOR && list[i]->pending == 0)
            ready.push(static_cast<int>(i));
    while (!ready.empty() && !QmPictureWork::refused()) {
        qm_elemtype* e = list[static_cast<size_t>(ready.top())];
        ready.pop();
        if (e->model.count > 0 && (e->copy_flags & QM_COPY_PASS1))
            applyCopiesOf(e, 1, vectors);
        auto found = targeting.find(e);
        if (found != targeting.end()) {
            for (qm_posvector_elem* v : found->second) {
                qm_elemtype* base = v->source;
                if (!base || base == e)
                    continue;
                if (e->model.count > 0) {
                    gm_model_append_model(&base->model, &e->model);
                    gm_model_reset(&e->model);
                }
                if (base->pending > 0 && --base->pending == 0 && base->type != QM_ELEM_POSVECTOR)
                    ready.push(position[base]);
            }
        }
        e->pending = -1;
    }
}

// Step 8: every element's nodes into the output in list order, in one block (appending each
// element's nodes by itself would resize the output every time).
void collectOutput(pyrrin_datatype* m, gm_model* out)
{
    long long total = 0;
    for (const qm_elemtype* e = m->elements; e; e = e->next)
        if (isOutput(e))
            total += e->model.count;
    if (total > 0 && total < 0x7FFFFFFF)
        gm_model_prealloc(out, static_cast<int>(total));
    for (qm_elemtype* e = m->elements; e; e = e->next) {
        if (!isOutput(e))
            continue;
        for (int i = 0; i < e->model.count; ++i)
            gm_model_append_node(out, &e->model.nodes[i]);
        gm_model_reset(&e->model);
    }
}

} // namespace qm_picture_detail

void qm_set_node_filter(gm_model* m, uint16_t bits)
{
    uint16_t base = (bits & 0x1000) ? 1 : (bits & 0x2000) ? 2 : 0;
    uint16_t code = base;
    if (bits & 0x4000)
        code = static_cast<uint16_t>(base == 0 ? 4 : base + 4);
    else if (bits & 0x8000)
        code = static_cast<uint16_t>(base == 0 ? 8 : base + 8);
    gm_filter(m, code);
}

void qm_mark_members(qm_elemtype* e, uint8_t value)
{
    // The Skin's sections and the Solid's profiles and reference curves; the other types have
    // no members.
    qm_skin_mark_sections(e, value);
    qm_solid_mark_members(e, value);
}

int qm_rotation_frames(const qm_posvector_elem* v, double angle, gm_cs* s, gm_cs* s2)
{
    gm_point a = {0, 0, 0}, r = {0, 0, 0}, d = v->direction;
    if (v->kind == 7) {
        // The axis of the placement as it stands now, so a turned placement turns its copies too.
        gm_point w;
        if (!qm_placement_get_working(v->source, &a, &d, &w) || gm_vector_normalize(&w) != 0)
            return 0;
        r = {a.x + 100 * w.x, a.y + 100 * w.y, a.z + 100 * w.z};
    } else if (v->kind == 5) {
        if (v->source)
            qm_elem_get_point(v->source, v->source_point, &a);
        if (v->target)
            qm_elem_get_point(v->target, v->target_point, &r);
    } else {
        return 0;
    }
    if (gm_vector_normalize(&d) != 0)
        return 0;
    gm_point p0;
    gm_line_p_nearest_to_p(&a, &d, &r, &p0);
    gm_point radial = {r.x - p0.x, r.y - p0.y, r.z - p0.z};
    if (std::sqrt(gm_vector_dotproduct(&radial, &radial)) < qm_picture_detail::kOnAxis)
        gm_vector_default_normal(&d, &radial);
    else
        gm_vector_normalize(&radial);
    gm_point t;
    gm_vector_crossproduct(&d, &radial, &t);
    gm_vector_normalize(&t);
    double c = std::cos(angle), sn = std::sin(angle);
    gm_point turned = {c * radial.x - sn * t.x, c * radial.y - sn * t.y, c * radial.z - sn * t.z};
    gm_vector_normalize(&turned);
    gm_cs_init(s, &p0, &radial, nullptr, &d);
    gm_cs_init(s2, &p0, &turned, nullptr, &d);
    return 1;
}

void qm_apply_copy_arrays(pyrrin_datatype* m, qm_elemtype* e, int pass)
{
    using namespace qm_picture_detail;
    std::vector<const qm_posvector_elem*> vectors;
    for (qm_elemtype* x = m->elements; x; x = x->next)
        if (x->type == QM_ELEM_POSVECTOR)
            vectors.push_back(asVector(x));
    applyCopies(e, pass, vectors);
}

int qm_build_picture(pyrrin_datatype* m, gm_model* out, int optimise, int32_t firstTexture, int32_t firstBitmap)
{
    using namespace qm_picture_detail;
    QmPictureWork work;
    const int before = out->count;
    if (firstTexture > 0) {
        uint32_t counter = static_cast<uint32_t>(firstTexture) + 1;
        qm_model_number_textures(m, &counter);
    }
    if (firstBitmap > 0) {
        uint32_t counter = static_cast<uint32_t>(firstBitmap) + 1;
        qm_model_number_bitmaps(m, &counter);
    }
    uint16_t mode = m->hiddenline_mode == 0 ? 2 : m->hiddenline_mode == 1 ? 1 : 0;
    const gm_point down = {0, 0, -1};
    gm_selfhide_mode(out, mode, &down);
    for (qm_elemtype* e = m->elements; e; e = e->next) {
        e->member = 0;
        e->pending = 0;
        e->copy_flags = 0;
    }
    bool pass0 = false, pass1 = false;
    markCopies(m, &pass0, &pass1);
    buildElements(m);
    if (pass0 || pass1) {
        const VectorsByElement vectors = vectorsByElement(m);
        if (pass0)
            for (qm_elemtype* e = m->elements; e; e = e->next)
                if (e->model.count > 1 && (e->copy_flags & QM_COPY_PASS0))
                    applyCopiesOf(e, 0, vectors);
        if (pass1)
            passOne(m, vectors);
    }
    if (QmPictureWork::refused()) {
        // Refused whole: the caller's node model keeps what it had, the elements nothing.
        for (qm_elemtype* e = m->elements; e; e = e->next)
            gm_model_reset(&e->model);
        out->count = before;
        return -3;
    }
    collectOutput(m, out);
    if (optimise)
        gm_model_optimize_order(out);
    gm_filter(out, 0);
    return 0;
}

int qm_create_pic(qm_handle h, gm_model* out)
{
    return qm_create_pic_ex(h, out, 0, 0);
}

int qm_create_pic_ex(qm_handle h, gm_model* out, int32_t firstTexture, int32_t firstBitmap)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m || !out)
        return -1;
    return qm_build_picture(m, out, 1, firstTexture, firstBitmap);
}
