// The two-contour boolean, its generalisation to two regions with holes, make-simple, and the
// hole steps that go with them (simplify in place, hole assignment, a vertex of a hole).
#include <cmath>
#include <cstring>
#include <utility>

#include "geometry/polygon/gm_area_internal.h"
#include "geometry/polygon/gm_area_steps.h"

using namespace gm_area_detail;

namespace {

// The working copies of one side of an operation: contour 0 the outline, the others its holes. The
// records are held here; their vertices are the engine's scratch records (they never leave).
class Side {
public:
    Side() = default;
    Side(const Side&) = delete;
    Side& operator=(const Side&) = delete;
    ~Side()
    {
        for (gm_area_contour& c : copies_) {
            gm_area_contour_reset(&c);
        }
    }
    int size() const { return static_cast<int>(copies_.size()); }
    gm_area_contour* at(int i) { return &copies_[static_cast<size_t>(i)]; }
    OtherSide view() const
    {
        OtherSide v;
        v.contours.reserve(copies_.size());
        for (const gm_area_contour& c : copies_) {
            v.contours.push_back(&c);
        }
        return v;
    }
    // Room for n contours: those appended stay where they are.
    void reserve(int n) { copies_.reserve(static_cast<size_t>(n)); }
    // A copy of c with room for `room` more vertices appended; false when memory runs out.
    bool append(const gm_area_contour* c, int room)
    {
        copies_.push_back(gm_area_contour{});
        return copyWorkingContour(&copies_.back(), c, room);
    }
    // c itself, left empty.
    void take(gm_area_contour* c)
    {
        copies_.push_back(*c);
        *c = gm_area_contour{};
    }

private:
    ScratchVector<gm_area_contour> copies_;
};

constexpr int kRoom = 50;

// The copies have room for the crossings to come. With outlineDone (a working copy of the outline
// with its touch points in and that room), the outline is taken from there.
bool copySide(Side& s, const gm_area_contour* outline, const gm_area_contour_list* holes,
              gm_area_contour* outlineDone = nullptr)
{
    s.reserve(1 + (holes ? holes->count : 0));
    if (outlineDone) {
        s.take(outlineDone);
    } else if (!s.append(outline, kRoom)) {
        return false;
    }
    for (int i = 0; holes && i < holes->count; ++i) {
        if (!s.append(holes->items[i], kRoom)) {
            return false;
        }
    }
    return true;
}

// Self-touch points into every contour of the side; the outline may come with them already inserted
// (what this step made of the same outline before).
int insertTouchPoints(Side& s, bool outlineDone = false)
{
    for (int i = outlineDone ? 1 : 0; i < s.size(); ++i) {
        if (!gm_area_insert_touch_points(s.at(i))) {
            return GM_AREA_FAILED;
        }
    }
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i)->count < 3) {
            return GM_AREA_DEGENERATE;
        }
    }
    return GM_AREA_DONE;
}

// The outline in the orientation given, its holes the other way.
void orientSide(Side& s, int outline)
{
    for (int i = 0; i < s.size(); ++i) {
        gm_area_contour_orient(s.at(i), i == 0 ? outline : -outline);
    }
}

// The contours of s as the other side of a classification, indexed; with outline, the outline's index
// is taken from there (made of a contour whose vertices stood where those of s's outline stand).
OtherSide indexed(const Side& s, std::optional<ContourIndex>* outline = nullptr)
{
    OtherSide v = s.view();
    v.indexes.reserve(v.contours.size());
    for (size_t i = 0; i < v.contours.size(); ++i) {
        if (i == 0 && outline) {
            v.indexes.push_back(std::move(**outline));
            v.indexes.back().rebind(v.contours[0]);
            outline->reset();
        } else {
            v.indexes.emplace_back(v.contours[i]);
        }
    }
    return v;
}

// With outlineKept, the outline's classes against the other outline alone are those its vertices
// stand with there (where places says).
void classifySide(Side& s, const OtherSide& other, const gm_area_contour* outlineKept = nullptr,
                  const Places* places = nullptr)
{
    for (int i = 0; i < s.size(); ++i) {
        gm_area_contour* c = s.at(i);
        for (int k = 0; k < c->count; ++k) {
            gm_area_vertex& v = c->vertices[k];
            v.cls = static_cast<uint8_t>(
                i == 0 && outlineKept
                    ? regionPointInsideFrom(other, pointOf(v), false,
                                            outlineKept->vertices[(*places)[static_cast<size_t>(k)]].cls)
                    : regionPointInside(other, pointOf(v), false));
        }
    }
}

// The outlines' crossing, with what a boolean of their regions needs to take it kept in touched (the
// crossed outlines themselves are kept once the boolean is done with them).
bool crossKept(gm_area_contour* a, gm_area_contour* b, uint32_t* ids, TouchedOutlines& touched)
{
    touched.firstId = *ids;
    if (!copyWorkingContour(touched.bBefore.get(), b, 0) ||
        !insertCrossings(a, b, ids, &touched.placesA, &touched.placesB)) {
        return false;
    }
    touched.taken = *ids - touched.firstId;
    touched.crossed = true;
    return true;
}

bool sameVertices(const gm_area_contour* c, const gm_area_contour* d)
{
    if (c->count != d->count) {
        return false;
    }
    for (int i = 0; i < c->count; ++i) {
        const gm_area_vertex &v = c->vertices[i], &w = d->vertices[i];
        if (v.id != w.id || std::memcmp(&v.x, &w.x, sizeof v.x) != 0 || std::memcmp(&v.y, &w.y, sizeof v.y) != 0) {
            return false;
        }
    }
    return true;
}

// Whether every vertex of c stands where the crossing put it in after (places saying where).
bool standsAsCrossed(const gm_area_contour* c, const gm_area_contour* after, const Places& places)
{
    for (int i = 0; i < c->count; ++i) {
        const gm_area_vertex &v = c->vertices[i], &w = after->vertices[places[static_cast<size_t>(i)]];
        if (std::memcmp(&v.x, &w.x, sizeof v.x) != 0 || std::memcmp(&v.y, &w.y, sizeof v.y) != 0) {
            return false;
        }
    }
    return true;
}

// Whether an id of c lies among those the kept crossing took.
bool holdsTakenId(const gm_area_contour* c, const TouchedOutlines& t)
{
    for (int i = 0; i < c->count; ++i) {
        if (c->vertices[i].id - t.firstId < t.taken) {
            return true;
        }
    }
    return false;
}

// Whether the outlines of a boolean of regions come to their crossing as the kept one's did: a the
// same by making (the same touched outline, oriented alike), b compared, and no id of
// either among those the crossing took (which are told apart by their value when taken over).
bool crossingKept(Side& a, Side& b, const TouchedOutlines* t)
{
    return t && t->crossed && t->placesA.size() == static_cast<size_t>(a.at(0)->count) &&
           t->aAfter.rec.count >= a.at(0)->count && t->bAfter.rec.count >= b.at(0)->count &&
           sameVertices(b.at(0), &t->bBefore.rec) && !holdsTakenId(a.at(0), *t) && !holdsTakenId(b.at(0), *t);
}

// c, before the crossing, becomes what the kept crossing made of it (after, taken over and left
// empty): the ids the crossing took follow on from *ids, the vertices given keep their classes here,
// those inserted lie on the border.
void takeCrossed(gm_area_contour* c, gm_area_contour* after, const Places& places, const TouchedOutlines& t,
                 uint32_t next)
{
    Contour w;
    std::swap(*w.get(), *after);
    for (int i = 0; i < w->count; ++i) {
        gm_area_vertex& v = w->vertices[i];
        if (v.id - t.firstId < t.taken) {
            v.id = v.id - t.firstId + next;
        }
        v.cls = GM_AREA_ON;
    }
    for (int i = 0; i < c->count; ++i) {
        w->vertices[places[static_cast<size_t>(i)]].cls = c->vertices[i].cls;
    }
    std::swap(c->vertices, w->vertices);
    std::swap(c->capacity, w->capacity);
    if (w->count > c->count) {
        c->knownSimple = 0;
    }
    c->count = w->count;
    c->orientation = 0;
    c->boxValid = 0;
}

// Every contour of a crossed with every one of b; the outlines' crossing taken from kept where given
// (its crossed outlines taken over).
bool crossSides(Side& a, Side& b, uint32_t* ids, TouchedOutlines* kept)
{
    for (int i = 0; i < a.size(); ++i) {
        for (int j = 0; j < b.size(); ++j) {
            if (!gm_area_contour_bbox_overlap(a.at(i), b.at(j), true)) {
                continue;
            }
            if (i == 0 && j == 0 && kept) {
                const uint32_t next = *ids;
                takeCrossed(a.at(0), kept->aAfter.get(), kept->placesA, *kept, next);
                takeCrossed(b.at(0), kept->bAfter.get(), kept->placesB, *kept, next);
                *ids += kept->taken;
            } else if (!gm_area_insert_crossings(a.at(i), b.at(j), ids)) {
                return false;
            }
        }
    }
    return true;
}

// Room for n edges in the empty list l, a list of the operation's own; false when memory runs out.
bool reserveEdges(gm_area_edge_list* l, int n)
{
    if (n <= 0) {
        return true;
    }
    void* items = scratchRecord(static_cast<size_t>(n) * sizeof(gm_area_edge));
    if (!items) {
        return false;
    }
    l->items = static_cast<gm_area_edge*>(items);
    l->capacity = n;
    return true;
}

// The classes each side keeps: intersection (2, 2), union (0, 0), difference (0, 2).
std::pair<uint8_t, uint8_t> keepClasses(int op)
{
    switch (op) {
    case GM_AREA_INTERSECTION:
        return {GM_AREA_INSIDE, GM_AREA_INSIDE};
    case GM_AREA_UNION:
        return {GM_AREA_OUTSIDE, GM_AREA_OUTSIDE};
    default:
        return {GM_AREA_OUTSIDE, GM_AREA_INSIDE};
    }
}

// Steps 9 to 12 of the boolean: edges selected by class, shared border edges, chaining. With
// counted, the regions are only counted into it, out left alone.
int selectAndChain(Side& a, Side& b, int op, int orientation, gm_area_region_list* out, int* counted = nullptr)
{
    const std::pair<uint8_t, uint8_t> keep = keepClasses(op);
    EdgeList kept, on;
    // Room for every edge at once: those kept and the shared ones added to them are edges of the
    // two sides, each at most once.
    int edges = 0;
    for (Side* s : {&a, &b}) {
        for (int i = 0; i < s->size(); ++i) {
            edges += s->at(i)->count;
        }
    }
    if (!reserveEdges(kept.get(), edges)) {
        return GM_AREA_FAILED;
    }
    const OtherSide va = a.view(), vb = b.view();
    for (int i = 0; i < a.size(); ++i) {
        if (!sortEdges(a.at(i), kept.get(), on.get(), vb, keep.first, 1)) {
            return GM_AREA_FAILED;
        }
    }
    for (int i = 0; i < b.size(); ++i) {
        if (!sortEdges(b.at(i), kept.get(), on.get(), va, keep.second, 2)) {
            return GM_AREA_FAILED;
        }
    }
    if (!gm_area_edge_list_shared(kept.get(), on.get())) {
        return GM_AREA_FAILED;
    }
    return counted ? countChainedRegions(kept.get(), orientation, counted) : chainRegions(kept.get(), orientation, out);
}

bool allOfClass(Side& s, uint8_t cls)
{
    for (int i = 0; i < s.size(); ++i) {
        if (!gm_area_contour_all_of_class(s.at(i), cls)) {
            return false;
        }
    }
    return true;
}

// make-simple of c appended to out.
int appendSimple(gm_area_region_list* out, const gm_area_contour* c, int orientation)
{
    RegionList simple;
    const int r = gm_area_make_simple(simple.get(), c, orientation);
    if (r != GM_AREA_DONE) {
        return r;
    }
    return gm_area_region_list_append_all(out, simple.get()) ? GM_AREA_DONE : GM_AREA_FAILED;
}

// make-simple of a, then of b, appended to out; the first failure code.
int appendBothSimple(gm_area_region_list* out, const gm_area_contour* a, const gm_area_contour* b, int orientation)
{
    const int r = appendSimple(out, a, orientation);
    return r != GM_AREA_DONE ? r : appendSimple(out, b, orientation);
}

// The end of the two-contour boolean, once the outlines are crossed: the short cuts (one contour
// inside the other, or none touching the other), else the edges selected and chained.
int finishTwoContours(Side& sa, Side& sb, const gm_area_contour* a, const gm_area_contour* b, int op, int flags,
                      int orientation, gm_area_region_list* out, int* counted)
{
    switch (op) {
    case GM_AREA_DIFFERENCE:
        if (allOfClass(sa, GM_AREA_INSIDE)) {
            return GM_AREA_DONE;
        }
        break;
    case GM_AREA_INTERSECTION:
        if (allOfClass(sa, GM_AREA_OUTSIDE) && allOfClass(sb, GM_AREA_OUTSIDE)) {
            return GM_AREA_DONE;
        }
        break;
    default:
        if (allOfClass(sb, GM_AREA_INSIDE)) {
            return appendSimple(out, a, orientation);
        }
        if (allOfClass(sa, GM_AREA_INSIDE)) {
            return appendSimple(out, b, orientation);
        }
        if (allOfClass(sa, GM_AREA_OUTSIDE) && allOfClass(sb, GM_AREA_OUTSIDE)) {
            return (flags & GM_AREA_INTERACTING) ? GM_AREA_DONE : appendBothSimple(out, a, b, orientation);
        }
        break;
    }
    return selectAndChain(sa, sb, op, orientation, out, counted);
}

// With counted, the regions that chaining would make are only counted into it (the others still
// go to out).
int twoContourBoolean(gm_area_region_list* out, const gm_area_contour* a, const gm_area_contour* b, int op, int flags,
                      uint32_t* ids, int orientation, int* counted = nullptr, TouchedOutlines* touched = nullptr)
{
    if (a->count < 3 || b->count < 3) {
        return GM_AREA_DEGENERATE;
    }
    Side sa, sb;
    if (!copySide(sa, a, nullptr) || !copySide(sb, b, nullptr)) {
        return GM_AREA_FAILED;
    }
    if (!gm_area_contour_bbox_overlap(sa.at(0), sb.at(0), op == GM_AREA_UNION)) {
        if (op == GM_AREA_INTERSECTION || (flags & GM_AREA_INTERACTING)) {
            return GM_AREA_DONE;
        }
        return op == GM_AREA_DIFFERENCE ? appendSimple(out, a, orientation) : appendBothSimple(out, a, b, orientation);
    }
    int r = insertTouchPoints(sa);
    if (r == GM_AREA_DONE) {
        r = insertTouchPoints(sb);
    }
    if (r != GM_AREA_DONE) {
        return r;
    }
    if (touched) {
        if (!copyWorkingContour(touched->a.get(), sa.at(0), kRoom) ||
            !copyWorkingContour(touched->b.get(), sb.at(0), kRoom)) {
            return GM_AREA_FAILED;
        }
        touched->made = true;
    }
    gm_area_share_vertex_ids(sb.at(0), sa.at(0));
    orientSide(sa, GM_AREA_CCW_OUTLINES);
    orientSide(sb, op == GM_AREA_DIFFERENCE ? GM_AREA_CW_OUTLINES : GM_AREA_CCW_OUTLINES);
    OtherSide va = indexed(sa), vb = indexed(sb);
    classifySide(sa, vb);
    classifySide(sb, va);
    if (touched ? !crossKept(sa.at(0), sb.at(0), ids, *touched) : !gm_area_insert_crossings(sa.at(0), sb.at(0), ids)) {
        return GM_AREA_FAILED;
    }
    if (touched) {
        touched->aIndex.emplace(std::move(va.indexes[0]));
        touched->bIndex.emplace(std::move(vb.indexes[0]));
    }
    r = finishTwoContours(sa, sb, a, b, op, flags, orientation, out, counted);
    if (touched) {
        // The crossed outlines are only read from here on: kept as they are.
        std::swap(*touched->aAfter.get(), *sa.at(0));
        std::swap(*touched->bAfter.get(), *sb.at(0));
    }
    return r;
}

// A region (the copy of one outline, oriented) appended to out.
int appendOutline(gm_area_region_list* out, const gm_area_contour* c, int orientation, bool knownSimple)
{
    Contour copy;
    if (!gm_area_contour_copy(copy.get(), c)) {
        return GM_AREA_FAILED;
    }
    gm_area_contour_orient(copy.get(), orientation);
    if (knownSimple) {
        copy->knownSimple = 1;
    }
    return gm_area_region_list_append_contour(out, copy.get()) ? GM_AREA_DONE : GM_AREA_FAILED;
}

int makeSimple(gm_area_region_list* out, const gm_area_contour* c, int orientation)
{
    if (c->count < 3) {
        return GM_AREA_DEGENERATE;
    }
    if (c->knownSimple && !c->selfTouching) {
        return appendOutline(out, c, orientation, false);
    }
    Contour w;
    if (!gm_area_contour_copy(w.get(), c) || !gm_area_insert_touch_points(w.get())) {
        return GM_AREA_FAILED;
    }
    if (w->count < 3) {
        return GM_AREA_DEGENERATE;
    }
    if (!w->selfTouching) {
        return appendOutline(out, c, orientation, true);
    }
    // Every edge is kept but the slits: the loops running in the orientation asked become outlines,
    // the loops running the other way their holes.
    gm_area_contour_orient(w.get(), GM_AREA_CCW_OUTLINES);
    for (int i = 0; i < w->count; ++i) {
        w->vertices[i].cls = GM_AREA_OUTSIDE;
    }
    EdgeList kept, on;
    OtherSide none;
    none.contours.push_back(gm_area_empty_contour());
    if (!sortEdges(w.get(), kept.get(), on.get(), none, GM_AREA_OUTSIDE, 1)) {
        return GM_AREA_FAILED;
    }
    return chainRegions(kept.get(), orientation, out);
}

} // namespace

namespace gm_area_detail {

int countBooleanRegions(const gm_area_contour* a, const gm_area_contour* b, int op, int flags, uint32_t* ids,
                        int orientation, int* count, TouchedOutlines* touched)
{
    RegionList out;
    int counted = -1;
    const int r = guarded([&] {
        return finiteXy(a) && finiteXy(b)
                   ? twoContourBoolean(out.get(), a, b, op, flags, ids, orientation, &counted, touched)
                   : GM_AREA_DEGENERATE;
    });
    *count = r != GM_AREA_DONE ? 0 : counted >= 0 ? counted : out->count;
    return r;
}

void orientRegion(gm_area_region* r, int orientation)
{
    gm_area_contour_orient(&r->outline, orientation);
    for (int h = 0; h < r->holes.count; ++h) {
        gm_area_contour_orient(r->holes.items[h], -orientation);
    }
}

int regionBoolean(gm_area_region_list* out, const gm_area_region* a, const gm_area_region* b, int op, uint32_t* ids,
                  int orientation, TouchedOutlines* touched)
{
    if (a->outline.count < 3 || b->outline.count < 3) {
        return GM_AREA_DEGENERATE;
    }
    // The touched outlines have the positions of the outlines, so every test before the touch
    // points answers the same on them.
    const bool reuse = touched && touched->made;
    Side sa, sb;
    if (!copySide(sa, &a->outline, &a->holes, reuse ? touched->a.get() : nullptr) ||
        !copySide(sb, &b->outline, &b->holes, reuse ? touched->b.get() : nullptr)) {
        return GM_AREA_FAILED;
    }
    if (!gm_area_contour_bbox_overlap(sa.at(0), sb.at(0), op == GM_AREA_UNION)) {
        if (op == GM_AREA_INTERSECTION) {
            return GM_AREA_DONE;
        }
        if (!gm_area_region_list_append(out, a) || (op == GM_AREA_UNION && !gm_area_region_list_append(out, b))) {
            return GM_AREA_FAILED;
        }
        for (int i = out->count - (op == GM_AREA_UNION ? 2 : 1); i < out->count; ++i) {
            orientRegion(out->items[i], orientation);
        }
        return GM_AREA_DONE;
    }
    int r = insertTouchPoints(sa, reuse);
    if (r == GM_AREA_DONE) {
        r = insertTouchPoints(sb, reuse);
    }
    if (r != GM_AREA_DONE) {
        return r;
    }
    // Sharing ids changes only b: a's orders serve every contour of b.
    ScratchVector<ScratchVector<VertexAt>> byX;
    byX.reserve(static_cast<size_t>(sa.size()));
    for (int i = 0; i < sa.size(); ++i) {
        byX.push_back(orderByX(sa.at(i)));
    }
    for (int j = 0; j < sb.size(); ++j) {
        for (int i = 0; i < sa.size(); ++i) {
            shareVertexIds(sb.at(j), sa.at(i), byX[static_cast<size_t>(i)]);
        }
    }
    orientSide(sa, GM_AREA_CCW_OUTLINES);
    orientSide(sb, op == GM_AREA_DIFFERENCE ? GM_AREA_CW_OUTLINES : GM_AREA_CCW_OUTLINES);
    TouchedOutlines* kept = reuse && crossingKept(sa, sb, touched) ? touched : nullptr;
    if (kept) {
        // The outlines stand where they stood when the kept crossing classified them (b compared
        // before it, a where the crossing left it, moving none): their indexes serve again.
        const bool indexesKept =
            kept->aIndex && kept->bIndex && standsAsCrossed(sa.at(0), &kept->aAfter.rec, kept->placesA);
        const OtherSide va = indexed(sa, indexesKept ? &kept->aIndex : nullptr);
        const OtherSide vb = indexed(sb, indexesKept ? &kept->bIndex : nullptr);
        classifySide(sa, vb, &kept->aAfter.rec, &kept->placesA);
        classifySide(sb, va, &kept->bAfter.rec, &kept->placesB);
    } else {
        classifySide(sa, indexed(sb));
        classifySide(sb, indexed(sa));
    }
    if (!crossSides(sa, sb, ids, kept)) {
        return GM_AREA_FAILED;
    }
    return selectAndChain(sa, sb, op, orientation, out);
}

} // namespace gm_area_detail

int gm_area_boolean(gm_area_region_list* out, const gm_area_contour* a, const gm_area_contour* b, int op, int flags,
                    uint32_t* ids, int orientation)
{
    // A vertex without a place makes the contour degenerate, like one of too few vertices.
    return intoCleared(
        [&] {
            return finiteXy(a) && finiteXy(b) ? twoContourBoolean(out, a, b, op, flags, ids, orientation)
                                              : GM_AREA_DEGENERATE;
        },
        out);
}

int gm_area_make_simple(gm_area_region_list* out, const gm_area_contour* c, int orientation)
{
    return intoCleared([&] { return finiteXy(c) ? makeSimple(out, c, orientation) : GM_AREA_DEGENERATE; }, out);
}

int gm_area_contour_simplify(gm_area_region* r, int orientation)
{
    RegionList simple;
    const int code = gm_area_make_simple(simple.get(), &r->outline, orientation);
    if (code != GM_AREA_DONE) {
        return code;
    }
    if (simple->count != 1) {
        return GM_AREA_DEGENERATE;
    }
    gm_area_region* piece = simple->items[0];
    if (!gm_area_contour_copy(&r->outline, &piece->outline) ||
        !gm_area_contour_list_append_all(&r->holes, &piece->holes)) {
        return GM_AREA_FAILED;
    }
    return GM_AREA_DONE;
}

int gm_area_assign_holes(gm_area_region_list* regions, gm_area_contour_list* holes)
{
    for (int r = 0; r < regions->count; ++r) {
        gm_area_region* region = regions->items[r];
        for (int h = 0; h < holes->count;) {
            const gm_area_contour* hole = holes->items[h];
            const gm_point first = hole->count > 0 ? pointOf(hole->vertices[0]) : gm_point{};
            if (hole->count > 0 && gm_area_contour_point_inside(&region->outline, &first, false) >= GM_AREA_ON) {
                if (!gm_area_contour_list_append(&region->holes, hole)) {
                    return GM_AREA_FAILED;
                }
                gm_area_contour_list_remove_at(holes, h);
            } else {
                ++h;
            }
        }
    }
    return GM_AREA_DONE;
}

bool gm_area_pick_hole_vertex(const gm_area_region_list* regions, gm_area_vertex* out)
{
    for (int r = 0; r < regions->count; ++r) {
        const gm_area_region* region = regions->items[r];
        const gm_area_vertex* first = nullptr;
        for (int h = 0; h < region->holes.count; ++h) {
            const gm_area_contour* hole = region->holes.items[h];
            for (int k = 0; k < hole->count; ++k) {
                if (!first) {
                    first = &hole->vertices[k];
                }
                if (!gm_area_contour_has_vertex(&region->outline, hole->vertices[k].id)) {
                    *out = hole->vertices[k];
                    return true;
                }
            }
        }
        if (first) {
            *out = *first;
            return true;
        }
    }
    return false;
}
