// The placement pass: position vectors move their targets and coordinate planes pull the elements
// they host onto themselves, each as soon as what it stands on is placed; then rotated coordinate
// systems turn what stands on them.
#include <algorithm>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "geometry/kernel/gm_intersect.h"
#include "model/elements/qm_refelems.h"
#include "model/elements/qm_smplacement.h"
#include "model/eval/qm_eval.h"

namespace qm_placement_detail {

// A plane hosting an element, or one point of it (point index -1: the whole element).
struct Link {
    qm_elemtype* plane;
    int16_t point_index;
};

// The list positions of the elements, found by address in one sorted array. The pass keeps its
// tables in arrays by position, each allocated once at its final size: hash nodes per element and
// arrays grown step by step made the time per element grow with the model, the allocations of
// large blocks being dear.
class ListPositions {
public:
    explicit ListPositions(pyrrin_datatype* m)
    {
        size_t count = 0;
        for (qm_elemtype* e = m->elements; e; e = e->next)
            ++count;
        byAddress_.reserve(count);
        elements_.reserve(count);
        for (qm_elemtype* e = m->elements; e; e = e->next) {
            byAddress_.push_back({e, static_cast<int>(elements_.size())});
            elements_.push_back(e);
        }
        std::sort(byAddress_.begin(), byAddress_.end(), [](const Entry& a, const Entry& b) {
            return std::less<const qm_elemtype*>()(a.first, b.first);
        });
    }

    // The element's position, or -1 when it is not in the list.
    int of(const qm_elemtype* e) const
    {
        auto found = std::lower_bound(byAddress_.begin(), byAddress_.end(), e, [](const Entry& a, const qm_elemtype* b) {
            return std::less<const qm_elemtype*>()(a.first, b);
        });
        return found != byAddress_.end() && found->first == e ? found->second : -1;
    }

    qm_elemtype* at(int position) const { return elements_[static_cast<size_t>(position)]; }
    int count() const { return static_cast<int>(elements_.size()); }

private:
    using Entry = std::pair<const qm_elemtype*, int>;
    std::vector<Entry> byAddress_;
    std::vector<qm_elemtype*> elements_;
};

// Values grouped by a list position, each group in the order its values were added (a counting
// sort): count every value, then allocate, then add the values in the same order.
template <typename T>
class Groups {
public:
    explicit Groups(int keys) : start_(static_cast<size_t>(keys) + 1, 0) {}

    void count(int key)
    {
        if (key >= 0)
            ++start_[static_cast<size_t>(key) + 1];
    }

    void allocate()
    {
        for (size_t k = 1; k < start_.size(); ++k)
            start_[k] += start_[k - 1];
        values_.resize(static_cast<size_t>(start_.back()));
        fill_.assign(start_.begin(), start_.end() - 1);
    }

    void add(int key, const T& value)
    {
        if (key >= 0)
            values_[static_cast<size_t>(fill_[static_cast<size_t>(key)]++)] = value;
    }

    const T* begin(int key) const { return values_.data() + start_[static_cast<size_t>(key)]; }
    const T* end(int key) const { return values_.data() + start_[static_cast<size_t>(key) + 1]; }

private:
    std::vector<int> start_;
    std::vector<int> fill_;
    std::vector<T> values_;
};

// The links of each hosted element, used once: an element placed again later finds none.
struct LinkTable {
    explicit LinkTable(int elements) : byHosted(elements), used(static_cast<size_t>(elements), 0) {}
    Groups<Link> byHosted;
    std::vector<char> used;
};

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
void collect(pyrrin_datatype* m, const ListPositions& positions, LinkTable* links)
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
                links->byHosted.count(positions.of(hosted));
            }
        }
    }
    links->byHosted.allocate();
    for (int position = 0; position < positions.count(); ++position) {
        qm_elemtype* e = positions.at(position);
        if (e->type != QM_ELEM_COORDPLANE)
            continue;
        qm_coordplane_elem* p = asPlane(e);
        for (int i = 0; i < p->hosted_count; ++i)
            if (p->hosted[i].element)
                links->byHosted.add(positions.of(p->hosted[i].element), {e, p->hosted[i].point_index});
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
void placePoint(qm_elemtype* e, int i, const Link* first, const Link* last)
{
    qm_elemtype* planes[3] = {};
    int n = 0;
    for (const Link* l = first; l != last; ++l) {
        if (l->point_index != i || n == 3)
            continue;
        bool seen = false;
        for (int k = 0; k < n; ++k)
            seen = seen || planes[k] == l->plane;
        if (!seen)
            planes[n++] = l->plane;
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

void placeByLinks(qm_elemtype* e, int position, LinkTable* links)
{
    if (position < 0 || links->used[static_cast<size_t>(position)])
        return;
    links->used[static_cast<size_t>(position)] = 1;
    const Link* first = links->byHosted.begin(position);
    const Link* last = links->byHosted.end(position);
    if (first == last)
        return;
    qm_elemtype* wholePlane = nullptr;
    std::vector<int> indices;
    for (const Link* link = first; link != last; ++link) {
        const Link& l = *link;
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
        placePoint(e, i, first, last);
    gm_point point, normal;
    if (wholePlane && qm_coordplane_plane(wholePlane, &point, &normal) == 0)
        qm_elem_set_point_along(e, -1, &point, &normal);
}

// In detail mode 2 a turned sub-model placement takes its arrays along: direct arrays turn with
// it, sector arrays take its stored axis again.
void turnAttachedParts(pyrrin_datatype* m, const qm_elemtype* placement, const gm_cs* cs)
{
    if (m->detail_mode != 2 || placement->type != QM_ELEM_PLACEMENT)
        return;
    for (qm_elemtype* x = m->elements; x; x = x->next) {
        if (x->type != QM_ELEM_POSVECTOR || asVector(x)->source != placement)
            continue;
        if (asVector(x)->kind == 6)
            qm_elem_transform(x, cs, 1);
        else if (asVector(x)->kind == 7)
            qm_posvector_take_placement_axis(asVector(x));
    }
}

void turn(pyrrin_datatype* m, qm_elemtype* e, const gm_cs* cs)
{
    qm_elem_transform(e, cs, 1);
    e->pending = 1;
    turnAttachedParts(m, e, cs);
}

// The sweeps of the placement pass without walking the whole list again and again. A sweep
// walks the list in order and lets act whatever is ready when it is reached; an element that
// becomes ready through an action at list position p acts in the same sweep when it stands after
// p, else in the next. Acting in the order (sweep, position) reproduces exactly what repeated
// sweeps do, and the pass ends when nothing is left to act (no sweep would make progress).
class Schedule {
public:
    explicit Schedule(const ListPositions& positions)
        : positions_(positions), dependents_(positions.count()), sources_(static_cast<size_t>(positions.count()))
    {
        for (int position = 0; position < positions.count(); ++position) {
            const qm_elemtype* source = waitsOn(positions.at(position));
            sources_[static_cast<size_t>(position)] = source ? positions.of(source) : -1;
            dependents_.count(sources_[static_cast<size_t>(position)]);
        }
        dependents_.allocate();
        for (int position = 0; position < positions.count(); ++position)
            dependents_.add(sources_[static_cast<size_t>(position)], position);
        std::vector<Turn> turns;
        turns.reserve(static_cast<size_t>(positions.count()));
        queue_ = Queue(std::greater<Turn>(), std::move(turns));
    }

    // The element at the position may act in the given sweep (or the next, when its turn there
    // has passed).
    void offer(int position, long sweep)
    {
        if (position < 0)
            return;
        if (sweep == sweep_ && position <= position_)
            ++sweep;
        queue_.push({sweep, position});
    }

    // The element's pending fell to 0: what waits on it may act.
    void released(int position)
    {
        if (position < 0)
            return;
        for (const int* d = dependents_.begin(position); d != dependents_.end(position); ++d)
            if (positions_.at(*d)->pending > 0)
                offer(*d, sweep_);
    }

    bool next()
    {
        if (queue_.empty())
            return false;
        Turn t = queue_.top();
        queue_.pop();
        sweep_ = t.sweep;
        position_ = t.position;
        return true;
    }

    int position() const { return position_; }
    qm_elemtype* current() const { return positions_.at(position_); }
    long sweep() const { return sweep_; }

private:
    struct Turn {
        long sweep;
        int position;
        bool operator>(const Turn& o) const
        {
            return sweep != o.sweep ? sweep > o.sweep : position > o.position;
        }
    };
    using Queue = std::priority_queue<Turn, std::vector<Turn>, std::greater<Turn>>;

    // What a vector or plane waits for before it acts.
    static const qm_elemtype* waitsOn(qm_elemtype* e)
    {
        if (qm_posvector_positions(e))
            return asVector(e)->source;
        return e->type == QM_ELEM_COORDPLANE ? asPlane(e)->base : nullptr;
    }

    const ListPositions& positions_;
    Groups<int> dependents_;
    std::vector<int> sources_;
    Queue queue_;
    long sweep_ = 0;
    int position_ = -1;
};

} // namespace qm_placement_detail

void qm_model_place_elements(pyrrin_datatype* m)
{
    using namespace qm_placement_detail;
    ListPositions positions(m);
    LinkTable links(positions.count());
    collect(m, positions, &links);
    Schedule schedule(positions);
    for (int position = 0; position < positions.count(); ++position) {
        qm_elemtype* e = positions.at(position);
        if (e->pending > 0 && (placesTarget(e) || e->type == QM_ELEM_COORDPLANE))
            schedule.offer(position, 0);
    }
    while (schedule.next()) {
        qm_elemtype* e = schedule.current();
        if (e->pending > 0 && placesTarget(e)) {
            qm_elemtype* target = asVector(e)->target;
            if (!applyVector(e))
                continue;
            schedule.released(schedule.position());
            if (target->pending == 0)
                schedule.released(positions.of(target));
        } else if (e->pending > 0 && e->type == QM_ELEM_COORDPLANE) {
            if (!releasePlane(e))
                continue;
            schedule.released(schedule.position());
            qm_coordplane_elem* p = asPlane(e);
            for (int i = 0; i < p->hosted_count; ++i)
                if (p->hosted[i].element && p->hosted[i].element->pending < 0)
                    schedule.offer(positions.of(p->hosted[i].element), schedule.sweep());
        } else if (e->pending < 0) {
            placeByLinks(e, schedule.position(), &links);
            e->pending = 0;
            schedule.released(schedule.position());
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
                    turn(m, v->target, &turning);
            } else if (e->type == QM_ELEM_COORDPLANE) {
                uint32_t id = 0;
                if (qm_coordplane_cs_id(e, &id) != 0 || id != s->id)
                    continue;
                qm_coordplane_elem* p = asPlane(e);
                for (int i = 0; i < p->hosted_count; ++i)
                    if (p->hosted[i].element && p->hosted[i].element->pending == 0)
                        turn(m, p->hosted[i].element, &turning);
            }
        }
    }
}
