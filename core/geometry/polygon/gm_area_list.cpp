// The engine's memory, its contour and region lists, regions, and the shared empty entries.
#include <algorithm>
#include <cstring>

#include "geometry/kernel/gm_model.h"
#include "geometry/polygon/gm_area_internal.h"
#include "geometry/polygon/gm_area_scratch.h"

using namespace gm_area_detail;

namespace {

// Keeps lists of contours and regions as arrays of pointers to records that the list owns, and
// supplies the memory under them. The public contour and region calls go through shared templates
// that differ in the copy and free functions passed in. An append makes a record, fills it by
// copying or by taking content over, and enlarges the pointer array by kListGrowth when it is
// full. Blocks come from the heap or from the thread's scratch arena, and release() asks the arena
// which of the two a block is, so one list may hold both kinds.
constexpr int kListGrowth = 100;

// Allocations left before the one a test asked to fail; 0 when none is to fail.
int g_failAfter = 0;

// Lists of owned record pointers: the same steps for contours and regions.
template <class List, class Free>
void clearList(List* l, Free freeItem)
{
    // The items go first, since their pointers are read from the array that is released after
    // them.
    for (int i = 0; i < l->count; ++i) {
        freeItem(l->items[i]);
    }
    release(l->items);
    *l = List{};
}

// A new record for l: a scratch record where l is a working list (its items are one), else the heap's.
template <class T, class List>
T* newRecordFor(const List* l)
{
    // A list with no array yet, or one whose array moved to the heap as it grew, gets heap records
    // from here on, even if its earlier items are scratch records.
    if (!l->items || !ScratchArena::local().holds(l->items)) {
        return newRecord<T>();
    }
    T* p = static_cast<T*>(scratchRecord(sizeof(T)));
    if (p) {
        *p = T{};
    }
    return p;
}

// A failure leaves the list empty rather than holding part of what the caller was building.
template <class List, class T, class Copy, class Free>
bool appendCopy(List* l, const T* item, Copy copy, Free freeItem)
{
    T* made = newRecordFor<T>(l);
    // A copy that fails may have filled part of the record, so the record is freed together with
    // its content.
    if (made && !copy(made, item)) {
        freeItem(made);
        made = nullptr;
    }
    // The array is enlarged only when it is full: at capacity 100 the 101st append asks for 200
    // pointers. The result goes into grown first, so that on failure l still has its old array and
    // clearList can free the items through it.
    if (made && l->count >= l->capacity) {
        void* grown = reallocate(l->items, static_cast<size_t>(l->capacity + kListGrowth) * sizeof(T*));
        if (grown) {
            l->items = static_cast<T**>(grown);
            l->capacity += kListGrowth;
        } else {
            freeItem(made);
            made = nullptr;
        }
    }
    if (!made) {
        clearList(l, freeItem);
        return false;
    }
    l->items[l->count++] = made;
    return true;
}

void freeContour(gm_area_contour* c)
{
    gm_area_contour_destroy(c, 1);
}

// The content goes before the record, which holds the pointers to it.
void freeRegion(gm_area_region* r)
{
    gm_area_region_free(r);
    release(r);
}

bool copyRegion(gm_area_region* target, const gm_area_region* source)
{
    return gm_area_region_copy(target, source);
}

// Appending a list to itself copies the entries it held when the call began.
template <class List, class Append>
bool appendEach(List* l, const List* from, Append append)
{
    const int n = from->count;
    // from->items is read anew for each entry, because growing l may move the array when both are
    // the same list. A failed append has emptied l, so the loop must stop there.
    for (int i = 0; i < n; ++i) {
        if (!append(l, from->items[i])) {
            return false;
        }
    }
    return true;
}

template <class List, class Clear, class Append>
bool copyList(List* l, const List* from, Clear clear, Append append)
{
    // Clearing l would destroy the source if both are the same list.
    if (l == from) {
        return true;
    }
    clear(l);
    return appendEach(l, from, append);
}

template <class List, class Free>
bool removeFromList(List* l, int i, Free freeItem)
{
    if (i < 0 || i >= l->count) {
        return false;
    }
    freeItem(l->items[i]);
    // Closes the gap and keeps the order: with 4 items and i = 1, items 2 and 3 move to 1 and 2,
    // and count becomes 3. The capacity stays.
    std::copy(l->items + i + 1, l->items + l->count, l->items + i);
    --l->count;
    return true;
}

} // namespace

namespace gm_area_detail {

namespace {

// Whether the allocation to come is the one a test asked to fail.
bool failsNow()
{
    // With g_failAfter at 3, two allocations pass and the third fails; the counter is then 0, so
    // later ones pass again.
    return g_failAfter > 0 && --g_failAfter == 0;
}

} // namespace

void* reallocate(void* block, size_t bytes)
{
    // The size limit keeps the casts to unsigned int below from losing high bits. A refusal here
    // leaves block untouched and still owned by the caller.
    if (failsNow() || bytes > 0x7fffffffu) {
        return nullptr;
    }
    if (block) {
        ScratchArena& arena = ScratchArena::local();
        if (arena.holds(block)) {
            // Working memory that outgrows its place moves to the heap.
            void* moved = gm_realloc_mem(nullptr, static_cast<unsigned int>(bytes));
            if (moved) {
                // The smaller of the two sizes is copied, so neither block is overrun, and the old
                // place is given back only after its content has been read.
                std::memcpy(moved, block, std::min(arena.recordBytes(block), bytes));
                arena.give(block);
            }
            return moved;
        }
    }
    return gm_realloc_mem(block, static_cast<unsigned int>(bytes));
}

void* scratchRecord(size_t bytes)
{
    if (failsNow() || bytes > 0x7fffffffu) {
        return nullptr;
    }
    // An arena without room is no failure: the heap serves instead.
    void* p = ScratchArena::local().takeRecord(bytes);
    return p ? p : gm_realloc_mem(nullptr, static_cast<unsigned int>(bytes));
}

void release(void* block)
{
    if (!block) {
        return;
    }
    ScratchArena& arena = ScratchArena::local();
    if (arena.holds(block)) {
        arena.give(block);
    } else {
        gm_free_mem(block);
    }
}

} // namespace gm_area_detail

void gm_area_fail_allocation_after(int n)
{
    g_failAfter = std::max(n, 0);
}

void gm_area_list_init(void* list)
{
    *static_cast<gm_area_contour_list*>(list) = gm_area_contour_list{};
}

namespace gm_area_detail {

bool appendContourCopy(gm_area_contour_list* l, const gm_area_contour* c, int room)
{
    return appendCopy(
        l, c,
        [room](gm_area_contour* target, const gm_area_contour* source) { return copyContour(target, source, room); },
        freeContour);
}

} // namespace gm_area_detail

bool gm_area_contour_list_append(gm_area_contour_list* l, const gm_area_contour* c)
{
    return appendContourCopy(l, c, 0);
}

bool gm_area_contour_list_append_all(gm_area_contour_list* l, const gm_area_contour_list* from)
{
    return appendEach(l, from, gm_area_contour_list_append);
}

bool gm_area_contour_list_copy(gm_area_contour_list* l, const gm_area_contour_list* from)
{
    return copyList(l, from, gm_area_contour_list_clear, gm_area_contour_list_append);
}

bool gm_area_contour_list_remove_at(gm_area_contour_list* l, int i)
{
    return removeFromList(l, i, freeContour);
}

void gm_area_contour_list_clear(gm_area_contour_list* l)
{
    clearList(l, freeContour);
}

void gm_area_contour_list_reset(gm_area_contour_list* l)
{
    clearList(l, freeContour);
}

gm_area_contour* gm_area_contour_list_at(const gm_area_contour_list* l, int i)
{
    // An index out of range gives the shared empty contour instead of null; that contour is not an
    // item of the list and not the caller's to free.
    return i >= 0 && i < l->count ? l->items[i] : gm_area_empty_contour();
}

gm_area_contour* gm_area_empty_contour(void)
{
    // Shared and read-only in use: every operation takes it for an empty input.
    static Contour empty;
    // Emptied on each call, so whatever was written into it since the last one is dropped.
    gm_area_contour_reset(empty.get());
    return empty.get();
}

void gm_area_region_init(gm_area_region* r)
{
    *r = gm_area_region{};
}

void gm_area_region_free(gm_area_region* r)
{
    gm_area_contour_reset(&r->outline);
    gm_area_contour_list_reset(&r->holes);
}

bool gm_area_region_copy(gm_area_region* target, const gm_area_region* source)
{
    if (target == source) {
        return true;
    }
    // The old content of target is freed first, which is why a copy onto itself returns early
    // above. If the holes fail after the outline was copied, the outline is freed too and target
    // ends up empty.
    gm_area_region_free(target);
    if (!copyContour(&target->outline, &source->outline, 0) ||
        !gm_area_contour_list_append_all(&target->holes, &source->holes)) {
        gm_area_region_free(target);
        return false;
    }
    return true;
}

namespace gm_area_detail {

// Only the structs are assigned, so the vertices and hole records change owner without being
// copied. Emptying source afterwards keeps them from being freed twice.
void takeRegion(gm_area_region* target, gm_area_region* source)
{
    if (target == source) {
        return;
    }
    gm_area_region_free(target);
    *target = *source;
    *source = gm_area_region{};
}

bool makeWorkingList(gm_area_region_list* l)
{
    // An array that l already had would be lost here, so l must come in without one. The room is
    // one growth step: the 101st region moves the array to the heap.
    void* items = scratchRecord(static_cast<size_t>(kListGrowth) * sizeof(gm_area_region*));
    if (!items) {
        return false;
    }
    *l = gm_area_region_list{0, kListGrowth, static_cast<gm_area_region**>(items)};
    return true;
}

bool appendRegionTaken(gm_area_region_list* l, gm_area_region* r)
{
    return appendCopy(
        l, r,
        [](gm_area_region* target, const gm_area_region* source) {
            // appendCopy passes its item on as const, but r came in writable, so the cast only
            // restores that. Taking cannot fail, which leaves the new record and the array growth
            // as the ways to fail.
            takeRegion(target, const_cast<gm_area_region*>(source));
            return true;
        },
        freeRegion);
}

} // namespace gm_area_detail

bool gm_area_region_list_append(gm_area_region_list* l, const gm_area_region* r)
{
    return appendCopy(l, r, copyRegion, freeRegion);
}

bool gm_area_region_list_append_all(gm_area_region_list* l, const gm_area_region_list* from)
{
    return appendEach(l, from, gm_area_region_list_append);
}

bool gm_area_region_list_append_contour(gm_area_region_list* l, const gm_area_contour* outline)
{
    // The temporary region owns a first copy of the outline and frees it on return, whether or not
    // the append succeeds; the list keeps a copy of its own.
    Region r;
    return gm_area_contour_copy(&r.get()->outline, outline) && gm_area_region_list_append(l, r.get());
}

bool gm_area_region_list_copy(gm_area_region_list* l, const gm_area_region_list* from)
{
    return copyList(l, from, gm_area_region_list_clear, gm_area_region_list_append);
}

bool gm_area_region_list_remove_at(gm_area_region_list* l, int i)
{
    return removeFromList(l, i, freeRegion);
}

void gm_area_region_list_clear(gm_area_region_list* l)
{
    clearList(l, freeRegion);
}

void gm_area_region_list_reset(gm_area_region_list* l)
{
    clearList(l, freeRegion);
}

gm_area_region* gm_area_region_list_at(const gm_area_region_list* l, int i)
{
    return i >= 0 && i < l->count ? l->items[i] : gm_area_empty_region();
}

gm_area_region* gm_area_empty_region(void)
{
    static Region empty;
    gm_area_region_free(empty.get());
    return empty.get();
}
