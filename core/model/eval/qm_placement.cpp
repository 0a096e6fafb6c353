// The placement pass: position vectors move their targets and coordinate planes pull the elements
// they host onto themselves, each as soon as what it stands on is placed; then rotated coordinate
// systems turn what stands on them.
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "geometry/kernel/gm_intersect.h"
#include "model/elements/qm_refelems.h"
#include "model/eval/qm_eval.h"

namespace qm_placement_detail {

// A plane hosting an element, or one point of it (point index -1: the whole element).
struct Link {
    qm_elemtype* plane;
    int16_t point_index;
};

using LinkMap = std::unordered_map<const qm_elemtype*, std::vector<Link>>;

void raise(qm_elemtype* e)
{
    if (e->pending < 127)
        ++e->pending;
}

qm_posvector_elem* asVector(qm_elemtype* e)
{
    return reinterpret_cast<qm_posvector_elem*>(e);
}

qm_coordplane_elem* asPlane(qm_elemtype* e)
{
    return reinterpret_cast<qm_coordplane_elem*>(e);
}

bool placesTarget(qm_elemtype* e)
{
    return qm_posvector_positions(e) && asVector(e)->target;
}

// Step 1: what waits for what, and the links of the planes in list order.
void collect(pyrrin_datatype* m, LinkMap* links)
{
    for (qm_elemtype* e = m->elements; e; e = e->next) {
        if (qm_posvector_positions(e)) {
            e->pending = 1;
            if (asVector(e)->target)
                raise(asVector(e)->target);
        } else if (e->type == QM_ELEM_COORDPLANE) {
            e->pending = 1;
            qm_coordplane_elem* p = asPlane(e);
            for (int i = 0; i < p->hosted_count; ++i) {
                qm_elemtype* hosted = p->hosted[i].element;
                if (!hosted)
                    continue;
                raise(hosted);
                (*links)[hosted].push_back({e, p->hosted[i].point_index});
            }
        }
    }
}

// A position vector whose source is placed moves its target: true when it acted.
bool applyVector(qm_elemtype* e)
{
    qm_posvector_elem* v = asVector(e);
    if (v->source && v->source->pending != 0)
        return false;
    gm_point p = {0, 0, 0};
    if (v->source)
        qm_elem_get_point(v->source, v->source_point, &p);
    gm_point q = {p.x + v->offset.x, p.y + v->offset.y, p.z + v->offset.z};
    if (v->kind == 1) {
        qm_elem_set_point(v->target, v->target_point, &q);
    } else {
        gm_point at;
        qm_elem_get_point(v->target, v->target_point, &at);
        gm_point move = {q.x - at.x, q.y - at.y, q.z - at.z};
        qm_elem_translate(v->target, &move);
    }
    e->pending = 0;
    if (v->target->pending > 0)
        --v->target->pending;
    return true;
}

// A plane whose base is placed releases its hosted elements: true when it acted.
bool releasePlane(qm_elemtype* e)
{
    qm_coordplane_elem* p = asPlane(e);
    if (p->base && p->base->pending != 0)
        return false;
    for (int i = 0; i < p->hosted_count; ++i) {
        qm_elemtype* hosted = p->hosted[i].element;
        if (!hosted)
            continue;
        --hosted->pending;
        if (hosted->pending < 1)
            hosted->pending = -1;
    }
    e->pending = 0;
    return true;
}

// Point i of the element onto the planes of its links (at most three).
void placePoint(qm_elemtype* e, int i, const std::vector<Link>& links)
{
    qm_elemtype* planes[3] = {};
    int n = 0;
    for (const Link& l : links) {
        if (l.point_index != i || n == 3)
            continue;
        bool seen = false;
        for (int k = 0; k < n; ++k)
            seen = seen || planes[k] == l.plane;
        if (!seen)
            planes[n++] = l.plane;
    }
    gm_point point[3], normal[3];
    int present = 0;
    for (int k = 0; k < n; ++k)
        if (qm_coordplane_plane(planes[k], &point[present], &normal[present]) == 0)
            ++present;
    if (present == 0)
        return;
    if (present == 1) {
        qm_elem_set_point_along(e, i, &point[0], &normal[0]);
        return;
    }
    gm_point d, v, x, target;
    gm_vector_crossproduct_normalized(&normal[0], &normal[1], &d);
    gm_vector_crossproduct_normalized(&normal[0], &d, &v);
    if (gm_vector_get_len(&d) <= 0 || gm_vector_get_len(&v) <= 0)
        return;
    if (gm_line_plane_intersection(&point[0], &v, &point[1], &normal[1], &x) != 0)
        return;
    if (present == 3) {
        if (gm_line_plane_intersection(&x, &d, &point[2], &normal[2], &target) != 0)
            return;
    } else {
        gm_point at;
        if (qm_elem_get_point(e, i, &at) != 0)
            return;
        gm_line_p_nearest_to_p(&x, &d, &at, &target);
    }
    qm_elem_set_point(e, i, &target);
}

void placeByLinks(qm_elemtype* e, LinkMap* links)
{
    auto found = links->find(e);
    if (found == links->end())
        return;
    std::vector<Link> own = std::move(found->second);
    links->erase(found);
    qm_elemtype* wholePlane = nullptr;
    std::vector<int> indices;
    for (const Link& l : own) {
        if (l.point_index < 0) {
            if (!wholePlane)
                wholePlane = l.plane;
            continue;
        }
        bool seen = false;
        for (int i : indices)
            seen = seen || i == l.point_index;
        if (!seen)
            indices.push_back(l.point_index);
    }
    for (int i : indices)
        placePoint(e, i, own);
    gm_point point, normal;
    if (wholePlane && qm_coordplane_plane(wholePlane, &point, &normal) == 0)
        qm_elem_set_point_along(e, -1, &point, &normal);
}

// The parts that follow a turned sub-model placement come with that element type.
void turn(qm_elemtype* e, const gm_cs* cs)
{
    qm_elem_transform(e, cs, 1);
    e->pending = 1;
}

// The sweeps of the placement pass without walking the whole list again and again. A sweep
// walks the list in order and lets act whatever is ready when it is reached; an element that
// becomes ready through an action at list position p acts in the same sweep when it stands after
// p, else in the next. Acting in the order (sweep, position) reproduces exactly what repeated
// sweeps do, and the pass ends when nothing is left to act (no sweep would make progress).
class Schedule {
public:
    explicit Schedule(pyrrin_datatype* m)
    {
        int position = 0;
        for (qm_elemtype* e = m->elements; e; e = e->next) {
            positions_[e] = position++;
            if (qm_posvector_positions(e) && asVector(e)->source)
                dependents_[asVector(e)->source].push_back(e);
            else if (e->type == QM_ELEM_COORDPLANE && asPlane(e)->base)
                dependents_[asPlane(e)->base].push_back(e);
        }
    }

    // The element may act in the given sweep (or the next, when its turn there has passed).
    void offer(qm_elemtype* e, long sweep)
    {
        int position = positions_[e];
        if (sweep == sweep_ && position <= position_)
            ++sweep;
        queue_.push({sweep, position, e});
    }

    // The element's pending fell to 0: what waits on it may act.
    void released(qm_elemtype* e)
    {
        auto found = dependents_.find(e);
        if (found == dependents_.end())
            return;
        for (qm_elemtype* d : found->second)
            if (d->pending > 0)
                offer(d, sweep_);
    }

    bool next()
    {
        if (queue_.empty())
            return false;
        Turn t = queue_.top();
        queue_.pop();
        sweep_ = t.sweep;
        position_ = t.position;
        current_ = t.element;
        return true;
    }

    qm_elemtype* current() const { return current_; }
    long sweep() const { return sweep_; }

private:
    struct Turn {
        long sweep;
        int position;
        qm_elemtype* element;
        bool operator>(const Turn& o) const
        {
            return sweep != o.sweep ? sweep > o.sweep : position > o.position;
        }
    };
    std::unordered_map<const qm_elemtype*, int> positions_;
    std::unordered_map<const qm_elemtype*, std::vector<qm_elemtype*>> dependents_;
    std::priority_queue<Turn, std::vector<Turn>, std::greater<Turn>> queue_;
    long sweep_ = 0;
    int position_ = -1;
    qm_elemtype* current_ = nullptr;
};

} // namespace qm_placement_detail

void qm_model_place_elements(pyrrin_datatype* m)
{
    using namespace qm_placement_detail;
    LinkMap links;
    collect(m, &links);
    Schedule schedule(m);
    for (qm_elemtype* e = m->elements; e; e = e->next)
        if (e->pending > 0 && (placesTarget(e) || e->type == QM_ELEM_COORDPLANE))
            schedule.offer(e, 0);
    while (schedule.next()) {
        qm_elemtype* e = schedule.current();
        if (e->pending > 0 && placesTarget(e)) {
            qm_elemtype* target = asVector(e)->target;
            if (!applyVector(e))
                continue;
            schedule.released(e);
            if (target->pending == 0)
                schedule.released(target);
        } else if (e->pending > 0 && e->type == QM_ELEM_COORDPLANE) {
            if (!releasePlane(e))
                continue;
            schedule.released(e);
            qm_coordplane_elem* p = asPlane(e);
            for (int i = 0; i < p->hosted_count; ++i)
                if (p->hosted[i].element && p->hosted[i].element->pending < 0)
                    schedule.offer(p->hosted[i].element, schedule.sweep());
        } else if (e->pending < 0) {
            placeByLinks(e, &links);
            e->pending = 0;
            schedule.released(e);
        }
    }
}

void qm_model_turn_elements(pyrrin_datatype* m)
{
    using namespace qm_placement_detail;
    for (qm_elemtype* e = m->elements; e; e = e->next)
        e->pending = 0;
    for (qm_elemtype* s = m->elements; s; s = s->next) {
        if (s->type != QM_ELEM_COORDSYS)
            continue;
        gm_cs plain, rotated, inverse, turning;
        if (qm_coordsys_cs(s, &rotated) != 1 || qm_coordsys_plain_cs(s, &plain) != 0 ||
            gm_cs_inverse(&rotated, &inverse) != 0)
            continue;
        gm_cs_multiply(&plain, &inverse, &turning);
        for (qm_elemtype* e = m->elements; e; e = e->next) {
            if (e->type == QM_ELEM_POSVECTOR) {
                qm_posvector_elem* v = asVector(e);
                if ((v->kind == 0 || v->kind == 1) && static_cast<uint32_t>(v->source_id) == s->id && v->source &&
                    v->target && v->target->pending == 0)
                    turn(v->target, &turning);
            } else if (e->type == QM_ELEM_COORDPLANE) {
                uint32_t id = 0;
                if (qm_coordplane_cs_id(e, &id) != 0 || id != s->id)
                    continue;
                qm_coordplane_elem* p = asPlane(e);
                for (int i = 0; i < p->hosted_count; ++i)
                    if (p->hosted[i].element && p->hosted[i].element->pending == 0)
                        turn(p->hosted[i].element, &turning);
            }
        }
    }
}
