// What the files of the polygon-area engine share: the engine's memory, the tolerances, owners
// that free the records on every way out, and a guard that turns a failed allocation inside the
// standard containers into the engine's failure code. Internal to the library.
#pragma once

#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>

#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_area.h"

namespace gm_area_detail {

// Kernel memory for the engine's records: null when the allocation fails (or a test made it fail).
void* reallocate(void* block, size_t bytes);
void release(void* block);
// Memory as reallocate() gives it, for what never leaves the operation that takes it: from the
// thread's scratch arena where it has room (reallocate and release know such blocks; growing one
// moves it to the heap). Never to be handed to a caller or another thread.
void* scratchRecord(size_t bytes);

// A new record from reallocate(), zeroed; null when memory runs out.
template <class T>
T* newRecord()
{
    T* p = static_cast<T*>(reallocate(nullptr, sizeof(T)));
    if (p) {
        *p = T{};
    }
    return p;
}

inline double tol()
{
    return gm_module_state_ptr()->pointTol;
}

inline double tol2()
{
    return gm_module_state_ptr()->pointTolSq;
}

// Two positions coincide when their squared XY distance is not above 1.01 times the squared
// tolerance (the limit, for loops that read it once).
inline double coincideLimit()
{
    return 1.01 * tol2();
}

inline bool coincide(const gm_area_vertex& a, const gm_area_vertex& b, double limit = coincideLimit())
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy <= limit;
}

inline gm_point pointOf(const gm_area_vertex& v)
{
    return {v.x, v.y, v.z};
}

// An owner of a record built inside an operation: frees it on every way out.
template <class T, void (*Free)(T*)>
struct Owned {
    T rec{};
    Owned() = default;
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Free(&rec); }
    T* get() { return &rec; }
    T* operator->() { return &rec; }
    const T* operator->() const { return &rec; }
};

using Contour = Owned<gm_area_contour, gm_area_contour_reset>;
using ContourList = Owned<gm_area_contour_list, gm_area_contour_list_reset>;
using Region = Owned<gm_area_region, gm_area_region_free>;
using RegionList = Owned<gm_area_region_list, gm_area_region_list_reset>;
using EdgeList = Owned<gm_area_edge_list, gm_area_edge_list_free>;

// Runs f; a failed allocation in a standard container on the way, or a size beyond what one can
// hold, becomes GM_AREA_FAILED.
template <class F>
int guarded(F f)
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return GM_AREA_FAILED;
    } catch (const std::length_error&) {
        return GM_AREA_FAILED;
    }
}

// Whether x and y of every vertex are finite numbers: the grids and orderings of the operations are
// made from them.
inline bool finiteXy(const gm_area_contour* c)
{
    for (int i = 0; i < c->count; ++i) {
        if (!std::isfinite(c->vertices[i].x) || !std::isfinite(c->vertices[i].y)) {
            return false;
        }
    }
    return true;
}

inline void clearOutput(gm_area_region_list* l)
{
    gm_area_region_list_clear(l);
}

inline void clearOutput(gm_area_contour_list* l)
{
    gm_area_contour_list_clear(l);
}

// Clears the outputs, runs f (guarded) and clears them again when it does not succeed: a failure
// never leaves part of a result behind.
template <class F, class... Out>
int intoCleared(F f, Out*... out)
{
    (clearOutput(out), ...);
    const int r = guarded(f);
    if (r != GM_AREA_DONE) {
        (clearOutput(out), ...);
    }
    return r;
}

// target becomes a deep copy of source with room for `room` more vertices (gm_area_contour_copy
// gives 50; the copies that lists keep get none, as they seldom grow and may be many).
bool copyContour(gm_area_contour* target, const gm_area_contour* source, int room);
// copyContour for a working copy that never leaves the operation: its vertices are scratchRecord()s.
bool copyWorkingContour(gm_area_contour* target, const gm_area_contour* source, int room);

// gm_area_contour_list_append with room for `room` more vertices in the copy.
bool appendContourCopy(gm_area_contour_list* l, const gm_area_contour* c, int room);

// Room for n more vertices appended one by one, made at once: the capacity is the one those appends
// would have grown c to. False (c reset) when memory runs out, as such an append would.
bool roomForAppends(gm_area_contour* c, int n);
// roomForAppends for a working contour that never leaves the operation: an empty one gets its
// vertices as a scratchRecord(), of the capacity those appends would have grown it to.
bool roomForWorkingAppends(gm_area_contour* c, int n);

// target takes what source holds (its old content freed); source is left empty. Where source was
// made as a copy would be, the same as gm_area_region_copy without copying.
void takeRegion(gm_area_region* target, gm_area_region* source);

// The empty list l becomes a working list of the operation: its item array and the records appended
// to it are scratch records (until it grows past its first room or is cleared). Its regions are to be
// copied or taken out before they leave; the list itself never leaves. False when memory runs out.
bool makeWorkingList(gm_area_region_list* l);

// gm_area_region_list_append taking what r holds instead of copying it. r is left empty, or keeps
// its content when memory runs out before it was taken: either way it is for its owner to free.
bool appendRegionTaken(gm_area_region_list* l, gm_area_region* r);

// The absolute area of the contour in XY.
double contourArea(const gm_area_contour* c);

// The contour of the n points p (x, y, z each) with ids from *ids on, as gm_area_contour_from_points
// (classes/gm_area_convert.h) describes it.
int contourFromCoords(gm_area_contour* c, const double (*p)[3], int n, uint32_t* ids, bool clean);

} // namespace gm_area_detail
