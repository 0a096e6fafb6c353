// Regions combined: hole pieces of a union and of a difference, intersection and difference of two
// regions with holes, and the algorithms on whole lists of regions.
#include <cmath>
#include <cstddef>

#include "geometry/polygon/gm_area_internal.h"
#include "geometry/polygon/gm_area_steps.h"

using namespace gm_area_detail;

namespace {

// Combines regions with holes, singly and as whole lists, by breaking the work into boolean
// operations on two contours or two regions. The public functions at the end clear their outputs,
// run a worker from the unnamed namespace and clear the outputs again on failure, so the workers
// may return halfway with partial output. Intersecting two lists collects the results of all pairs
// and unites them; subtracting lists takes the areas of the second away one after another. Hole
// pieces are made with clockwise outlines, regions with counter-clockwise ones.
bool appendOutlines(gm_area_contour_list* out, const gm_area_region_list* regions)
{
    for (int i = 0; i < regions->count; ++i) {
        if (!gm_area_contour_list_append(out, &regions->items[i]->outline)) {
            return false;
        }
    }
    return true;
}

// Takes c away from each contour of l in turn. Stopping early relies on the contours of l not
// overlapping one another, as with the holes of one region: if c lies inside one of them, it
// cannot meet the rest. With contours H0, H1, H2 and c inside H1, out receives what is left of H0,
// the outline of H1 and H2 as it is, and islands receives the hole that c leaves in H1.
int subtractContours(const gm_area_contour_list* l, const gm_area_contour* c, uint32_t* ids,
                     gm_area_contour_list* out, gm_area_contour_list* islands)
{
    for (int i = 0; i < l->count; ++i) {
        RegionList d;
        const int r = gm_area_boolean(d.get(), l->items[i], c, GM_AREA_DIFFERENCE, 0, ids, GM_AREA_CW_OUTLINES);
        if (r != GM_AREA_DONE) {
            return r;
        }
        for (int k = 0; k < d->count; ++k) {
            const gm_area_region* piece = d->items[k];
            if (!gm_area_contour_list_append(out, &piece->outline)) {
                return GM_AREA_FAILED;
            }
            if (piece->holes.count > 0) {
                // c lies wholly inside this contour: it is an island, the contours after it stay.
                if (!gm_area_contour_list_append(islands, piece->holes.items[0])) {
                    return GM_AREA_FAILED;
                }
                for (int j = i + 1; j < l->count; ++j) {
                    if (!gm_area_contour_list_append(out, l->items[j])) {
                        return GM_AREA_FAILED;
                    }
                }
                return GM_AREA_DONE;
            }
        }
    }
    return GM_AREA_DONE;
}

// The hole pieces of l against c appended to out and islands.
int appendSubtracted(const gm_area_contour_list* l, const gm_area_contour* c, uint32_t* ids,
                     gm_area_contour_list* out, gm_area_contour_list* islands)
{
    // gm_area_subtract_contours clears its output lists before it starts, so it gets lists of its
    // own here; given out and islands directly, it would wipe what earlier steps put there.
    ContourList pieces, found;
    const int r = gm_area_subtract_contours(l, c, ids, pieces.get(), found.get());
    if (r != GM_AREA_DONE) {
        return r;
    }
    return gm_area_contour_list_append_all(out, pieces.get()) && gm_area_contour_list_append_all(islands, found.get())
               ? GM_AREA_DONE
               : GM_AREA_FAILED;
}

// Finds what stays open of the holes once a and b are united; the outer outline is not made here.
// A point in a hole of a stays uncovered only if it is also in a hole of b or outside b's outline,
// and the same holds the other way round, hence the three steps. If a has a 10 by 10 hole and b is
// a 4 by 4 square without holes inside it, out receives the 10 by 10 contour and islands the 4 by
// 4 one.
int unionRegions(const gm_area_region* a, const gm_area_region* b, uint32_t* ids, gm_area_contour_list* out,
                 gm_area_contour_list* islands)
{
    for (int i = 0; i < a->holes.count; ++i) {
        for (int j = 0; j < b->holes.count; ++j) {
            RegionList x;
            const int r = gm_area_boolean(x.get(), a->holes.items[i], b->holes.items[j], GM_AREA_INTERSECTION, 0, ids,
                                          GM_AREA_CW_OUTLINES);
            if (r != GM_AREA_DONE) {
                return r;
            }
            if (!appendOutlines(out, x.get())) {
                return GM_AREA_FAILED;
            }
        }
    }
    const int r = appendSubtracted(&a->holes, &b->outline, ids, out, islands);
    return r != GM_AREA_DONE ? r : appendSubtracted(&b->holes, &a->outline, ids, out, islands);
}

// Declared ahead because settleIslands and listUnion call each other.
int listUnion(gm_area_region_list* out, const gm_area_region_list* areas, uint32_t* ids);

// Islands found while c grew: those that later merges reached become part of c, the others are
// united among themselves and appended to out (before c, which the caller appends next).
int settleIslands(gm_area_region_list* out, gm_area_region* c, const gm_area_region_list* islands, uint32_t* ids)
{
    // Collects the islands that do not join c. They are kept as they came in, not as the trial
    // union returned them.
    RegionList apart;
    for (int i = 0; i < islands->count; ++i) {
        RegionList whole;
        const int r = regionBoolean(whole.get(), c, islands->items[i], GM_AREA_UNION, ids, GM_AREA_CCW_OUTLINES);
        if (r != GM_AREA_DONE) {
            return r;
        }
        // One region in the union means that the island and c have joined, so c takes that region
        // over; an island still standing free in a hole of c gives more than one.
        const bool reached = whole->count == 1;
        if (reached ? !gm_area_region_copy(c, whole->items[0])
                    : !gm_area_region_list_append(apart.get(), islands->items[i])) {
            return GM_AREA_FAILED;
        }
    }
    // A single island has nothing to be united with and is appended directly, without another
    // round of listUnion.
    if (apart->count < 2) {
        return gm_area_region_list_append_all(out, apart.get()) ? GM_AREA_DONE : GM_AREA_FAILED;
    }
    return listUnion(out, apart.get(), ids);
}

// The list union (see gm_area_list_union): each area in turn takes in every later area whose
// outline makes one outline with its own, pass after pass until none does.
int listUnion(gm_area_region_list* out, const gm_area_region_list* areas, uint32_t* ids)
{
    // The areas are read where they are; one becomes a region of the engine's own (c) once it has
    // taken in another.
    ScratchVector<const gm_area_region*> s(areas->items, areas->items + areas->count);
    while (!s.empty()) {
        const gm_area_region* grown = s.front();
        // Only the pointer leaves s; the area itself stays in the caller's list and is read
        // through grown.
        s.erase(s.begin());
        Region c;
        bool merged = false;
        RegionList islands;
        // A merge can bring grown up to an area skipped earlier, so the passes repeat. If A
        // touches only C, and C touches B, the first pass skips B and takes in C, the second takes
        // in B, and the third finds nothing left and ends the loop.
        for (bool mergedInPass = true; mergedInPass;) {
            mergedInPass = false;
            for (size_t k = 0; k < s.size();) {
                const gm_area_region* other = s[k];
                int pieces = 0;
                TouchedOutlines touched;
                // Only the outlines are compared here, holes left aside, to learn whether the two
                // areas make one. What is noted in touched is handed on to the full union below.
                int r = countBooleanRegions(&grown->outline, &other->outline, GM_AREA_UNION, GM_AREA_INTERACTING, ids,
                                            GM_AREA_CCW_OUTLINES, &pieces, &touched);
                if (r != GM_AREA_DONE) {
                    return r;
                }
                if (pieces != 1) {
                    ++k;
                    continue;
                }
                // The outlines make one: the whole union of the two areas, holes and all. What it
                // holds besides the piece with that outline lies in its holes: islands.
                RegionList whole;
                if (!makeWorkingList(whole.get())) {
                    return GM_AREA_FAILED;
                }
                r = regionBoolean(whole.get(), grown, other, GM_AREA_UNION, ids, GM_AREA_CCW_OUTLINES, &touched);
                if (r != GM_AREA_DONE) {
                    return r;
                }
                int main = -1;
                for (int i = 0; i < whole->count; ++i) {
                    // The largest outline is the one around the others, since these lie in its
                    // holes. The strict comparison keeps the first of equals, and main stays -1 if
                    // the union came back empty.
                    if (main < 0 || contourArea(&whole->items[i]->outline) > contourArea(&whole->items[main]->outline)) {
                        main = i;
                    }
                }
                for (int i = 0; i < whole->count; ++i) {
                    if (i != main && !gm_area_region_list_append(islands.get(), whole->items[i])) {
                        return GM_AREA_FAILED;
                    }
                }
                if (main >= 0) {
                    // This frees the old content of c, which grown may point to. It has to come
                    // after the union has been built from it, and grown is set to c again before
                    // it is next read.
                    takeRegion(c.get(), whole->items[main]);
                } else if (grown != c.get() && !gm_area_region_copy(c.get(), grown)) {
                    return GM_AREA_FAILED;
                }
                grown = c.get();
                // k is not advanced, since erasing moves the next area into this place.
                s.erase(s.begin() + static_cast<std::ptrdiff_t>(k));
                merged = mergedInPass = true;
            }
        }
        // Must run before c is appended, because islands that c has reached are still merged into
        // it here. If nothing was merged, there are no islands and the call adds nothing.
        const int settled = settleIslands(out, c.get(), islands.get(), ids);
        if (settled != GM_AREA_DONE) {
            return settled;
        }
        // A merged area comes out of regionBoolean as a finished region, so its content is handed
        // to out without a copy and the clean-up below is skipped.
        if (merged) {
            if (!appendRegionTaken(out, c.get())) {
                return GM_AREA_FAILED;
            }
            continue;
        }
        // An area that merged with no other still has its outline made simple, which may split it
        // into several regions, as with an outline that crosses itself in a figure eight.
        RegionList simple;
        const int r = gm_area_make_simple(simple.get(), &grown->outline, GM_AREA_CCW_OUTLINES);
        if (r != GM_AREA_DONE) {
            return r;
        }
        ContourList holes;
        // The holes are copied because the area still belongs to the caller and is only read.
        if (!gm_area_contour_list_copy(holes.get(), &grown->holes)) {
            return GM_AREA_FAILED;
        }
        // With one region all the holes belong to it and need no search; otherwise they have to be
        // shared out among the regions.
        if (simple->count == 1) {
            if (!gm_area_contour_list_append_all(&simple->items[0]->holes, holes.get())) {
                return GM_AREA_FAILED;
            }
        } else if (gm_area_assign_holes(simple.get(), holes.get()) != GM_AREA_DONE) {
            return GM_AREA_FAILED;
        }
        for (int i = 0; i < simple->count; ++i) {
            // Done after the holes have been attached, so that each region is oriented as a whole.
            orientRegion(simple->items[i], GM_AREA_CCW_OUTLINES);
        }
        if (!gm_area_region_list_append_all(out, simple.get())) {
            return GM_AREA_FAILED;
        }
    }
    return GM_AREA_DONE;
}

// Intersects every area of a with every area of b, so 2 and 3 areas make 6 calls. Areas of one
// list may overlap, and so may the results, which is why they are united at the end.
int listIntersection(gm_area_region_list* out, const gm_area_region_list* a, const gm_area_region_list* b, uint32_t* ids)
{
    RegionList collected;
    for (int j = 0; j < b->count; ++j) {
        for (int i = 0; i < a->count; ++i) {
            RegionList x;
            const int r = gm_area_intersect_regions(x.get(), a->items[i], b->items[j], ids);
            if (r != GM_AREA_DONE) {
                return r;
            }
            if (!gm_area_region_list_append_all(collected.get(), x.get())) {
                return GM_AREA_FAILED;
            }
        }
    }
    // Up to one piece has nothing to merge with and goes out as it is.
    if (collected->count <= 1) {
        return gm_area_region_list_append_all(out, collected.get()) ? GM_AREA_DONE : GM_AREA_FAILED;
    }
    return listUnion(out, collected.get(), ids);
}

// s holds what is left of a, and each area of b is taken away from all of it before the next one
// follows: (a - b0) - b1 and so on. Areas of a are not united with one another, and with an empty
// b the result is a plain copy of a.
int listDifference(gm_area_region_list* out, const gm_area_region_list* a, const gm_area_region_list* b, uint32_t* ids)
{
    RegionList s;
    if (!gm_area_region_list_copy(s.get(), a)) {
        return GM_AREA_FAILED;
    }
    for (int j = 0; j < b->count; ++j) {
        // The remains go into a list of their own, since s is still being read while they are
        // made.
        RegionList next;
        for (int i = 0; i < s->count; ++i) {
            RegionList d;
            const int r = gm_area_difference_regions(d.get(), s->items[i], b->items[j], ids);
            if (r != GM_AREA_DONE) {
                return r;
            }
            if (!gm_area_region_list_append_all(next.get(), d.get())) {
                return GM_AREA_FAILED;
            }
        }
        if (!gm_area_region_list_copy(s.get(), next.get())) {
            return GM_AREA_FAILED;
        }
    }
    return gm_area_region_list_append_all(out, s.get()) ? GM_AREA_DONE : GM_AREA_FAILED;
}

} // namespace

// out and islands are cleared before l is read, so neither may be the list l itself.
int gm_area_subtract_contours(const gm_area_contour_list* l, const gm_area_contour* c, uint32_t* ids,
                              gm_area_contour_list* out, gm_area_contour_list* islands)
{
    return intoCleared([&] { return subtractContours(l, c, ids, out, islands); }, out, islands);
}

// The outputs are cleared first here too, so neither may be the hole list of a or b.
int gm_area_union_regions(const gm_area_region* a, const gm_area_region* b, uint32_t* ids, gm_area_contour_list* out,
                          gm_area_contour_list* islands)
{
    return intoCleared([&] { return unionRegions(a, b, ids, out, islands); }, out, islands);
}

// a and b must not be items of out, as clearing out would free them before they are read.
int gm_area_intersect_regions(gm_area_region_list* out, const gm_area_region* a, const gm_area_region* b,
                              uint32_t* ids)
{
    return intoCleared([&] { return regionBoolean(out, a, b, GM_AREA_INTERSECTION, ids, GM_AREA_CCW_OUTLINES); }, out);
}

int gm_area_difference_regions(gm_area_region_list* out, const gm_area_region* a, const gm_area_region* b,
                               uint32_t* ids)
{
    return intoCleared([&] { return regionBoolean(out, a, b, GM_AREA_DIFFERENCE, ids, GM_AREA_CCW_OUTLINES); }, out);
}

// areas is read in place while out fills, and out is cleared first, so the two must be different
// lists.
int gm_area_list_union(gm_area_region_list* out, const gm_area_region_list* areas, uint32_t* ids)
{
    return intoCleared([&] { return listUnion(out, areas, ids); }, out);
}

// out must be neither a nor b, since it is emptied before either is read.
int gm_area_list_intersection(gm_area_region_list* out, const gm_area_region_list* a, const gm_area_region_list* b,
                              uint32_t* ids)
{
    return intoCleared([&] { return listIntersection(out, a, b, ids); }, out);
}

// As with the intersection, out must not be one of the inputs, although a is copied: the copy is
// made only after out has been cleared.
int gm_area_list_difference(gm_area_region_list* out, const gm_area_region_list* a, const gm_area_region_list* b,
                            uint32_t* ids)
{
    return intoCleared([&] { return listDifference(out, a, b, ids); }, out);
}
