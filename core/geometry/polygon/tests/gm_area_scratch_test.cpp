// The polygon-area engine's scratch memory: arrays given back in any order, booleans whose working
// copies fit the arena in part or not at all, or outgrow their room there, and a chained contour
// that leaves for the caller staying out of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "geometry/polygon/gm_area.h"
#include "geometry/polygon/gm_area_scratch.h"
#include "geometry/polygon/tests/gm_area_test_util.h"

using namespace areatest;

namespace {

// Where the arena's next array of `bytes` starts (taken and given back at once).
void* nextArray(gm_area_detail::ScratchArena& arena, size_t bytes)
{
    void* p = arena.take(bytes);
    arena.give(p);
    return p;
}

Ring regular(double cx, double cy, double r, int n, bool clockwise = false)
{
    Ring ring;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * 3.14159265358979323846 * k / n;
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
    }
    return clockwise ? Ring(ring.rbegin(), ring.rend()) : ring;
}

// Regions of the engine, built and freed by the test.
struct Regions {
    gm_area_region_list l{};
    Regions() = default;
    Regions(const Regions&) = delete;
    Regions& operator=(const Regions&) = delete;
    ~Regions() { gm_area_region_list_reset(&l); }
    // An area of the outline and holes given (ids from *ids on).
    void add(const Ring& outline, const std::vector<Ring>& holes, uint32_t* ids)
    {
        gm_area_region r;
        gm_area_region_init(&r);
        append(&r.outline, outline, ids);
        for (const Ring& h : holes) {
            gm_area_contour c{};
            append(&c, h, ids);
            ASSERT_TRUE(gm_area_contour_list_append(&r.holes, &c));
            gm_area_contour_reset(&c);
        }
        ASSERT_TRUE(gm_area_region_list_append(&l, &r));
        gm_area_region_free(&r);
    }
    // The summed area: outlines less holes, each measured by the shoelace sum.
    double area() const
    {
        double sum = 0;
        for (int i = 0; i < l.count; ++i) {
            sum += std::fabs(shoelace(&l.items[i]->outline));
            for (int h = 0; h < l.items[i]->holes.count; ++h) {
                sum -= std::fabs(shoelace(l.items[i]->holes.items[h]));
            }
        }
        return sum;
    }

private:
    static void append(gm_area_contour* c, const Ring& r, uint32_t* ids)
    {
        for (const gm_point& p : r) {
            ASSERT_TRUE(gm_area_contour_append_vertex(c, &p, (*ids)++, GM_AREA_OUTSIDE));
        }
    }
    static double shoelace(const gm_area_contour* c)
    {
        double sum = 0;
        for (int i = 0; i < c->count; ++i) {
            const gm_area_vertex &a = c->vertices[i], &b = c->vertices[(i + 1) % c->count];
            sum += a.x * b.y - b.x * a.y;
        }
        return sum / 2;
    }
};

// The corners of an n-corner ring of radius 10, ids from `firstId` on.
std::vector<gm_area_vertex> ringCorners(int n, uint32_t firstId)
{
    std::vector<gm_area_vertex> corners;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * 3.14159265358979323846 * k / n;
        corners.push_back({firstId + static_cast<uint32_t>(k), 10 * std::cos(a), 10 * std::sin(a), 0, GM_AREA_OUTSIDE});
    }
    return corners;
}

// The ring's edges in order; false when an append fails.
bool ringEdges(std::vector<gm_area_vertex>& corners, gm_area_edge_list* l)
{
    const size_t n = corners.size();
    for (size_t k = 0; k < n; ++k) {
        if (!gm_area_edge_list_append(l, &corners[k], &corners[(k + 1) % n], 1, GM_AREA_OUTSIDE)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Arrays come aligned for any scalar wherever the thread's arena stands: a 32-bit thread's storage
// is aligned only to 8 bytes, so the block is aligned inside it.
TEST(GmAreaScratch, ArraysAreAlignedForAnyScalarInEveryThreadsArena)
{
    auto check = [] {
        gm_area_detail::ScratchArena& arena = gm_area_detail::ScratchArena::local();
        std::vector<void*> taken;
        for (size_t bytes : {1u, 3u, 8u, 17u, 100u, 4096u}) {
            taken.push_back(arena.take(bytes));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(taken.back()) % alignof(std::max_align_t), 0u) << bytes;
            EXPECT_TRUE(arena.holds(taken.back())) << bytes;
        }
        for (auto it = taken.rbegin(); it != taken.rend(); ++it)
            arena.give(*it);
    };
    check();
    std::thread other(check);
    other.join();
}

TEST(GmAreaScratch, AContourChainedForTheCallerOutlivesTheThreadThatChainedIt)
{
    // What gm_area_edges_to_contour gives is the caller's: the thread that chained it ends, another
    // thread chains contours of its own, and the caller still reads, grows and frees it.
    constexpr int kCorners = 200;
    std::vector<gm_area_vertex> corners = ringCorners(kCorners, 1), others = ringCorners(700, 5001);
    gm_area_contour c{};
    bool chained = false, othersChained = false;
    std::thread([&] {
        gm_area_edge_list l{};
        chained = ringEdges(corners, &l) && gm_area_edges_to_contour(&l, &c);
        gm_area_edge_list_free(&l);
    }).join();
    std::thread([&] {
        gm_area_edge_list l{};
        gm_area_region_list out{};
        othersChained = ringEdges(others, &l) &&
                        gm_area_edges_to_contours(&l, GM_AREA_CCW_OUTLINES, &out) == GM_AREA_DONE && out.count == 1;
        gm_area_region_list_reset(&out);
        gm_area_edge_list_free(&l);
    }).join();
    ASSERT_TRUE(chained);
    ASSERT_TRUE(othersChained);
    ASSERT_EQ(c.count, kCorners);
    for (int k = 0; k < kCorners; ++k) {
        const uint32_t id = c.vertices[k].id;
        const double x = c.vertices[k].x;
        EXPECT_EQ(id, static_cast<uint32_t>(k + 1)) << k;
        EXPECT_EQ(x, corners[static_cast<size_t>(k)].x) << k;
    }
    const gm_point p{0, 0, 0};
    for (int k = 0; k < 100; ++k) {
        ASSERT_TRUE(gm_area_contour_append_vertex(&c, &p, 9000, GM_AREA_OUTSIDE));
    }
    const uint32_t firstId = c.vertices[0].id;
    EXPECT_EQ(firstId, 1u);
    EXPECT_EQ(c.count, kCorners + 100);
    gm_area_contour_reset(&c);
}

TEST(GmAreaScratch, ArraysGivenBackOutOfOrderFreeTheirRoomOnceThoseAboveAreBack)
{
    gm_area_detail::ScratchArena& arena = gm_area_detail::ScratchArena::local();
    void* const bottom = nextArray(arena, 64);
    void* a = arena.take(100);
    void* b = arena.take(200);
    void* c = arena.take(300);
    ASSERT_TRUE(arena.holds(a) && arena.holds(b) && arena.holds(c));
    arena.give(b);
    EXPECT_GT(nextArray(arena, 200), c) << "b lies below c, which is still out";
    arena.give(c);
    EXPECT_EQ(nextArray(arena, 200), b) << "with c back, b's room is free again";
    arena.give(a);
    EXPECT_EQ(nextArray(arena, 64), bottom);
}

TEST(GmAreaScratch, BooleansWhoseWorkingCopiesOutgrowTheArenaAgreeWithAnOracle)
{
    // Two n-corner discs of radius 10, 6 apart, each with a 16-corner hole outside the other disc.
    // The working copies fit the arena at 40 corners, in part at 300 and 700, not at all at 1500.
    // Expected areas from shapely over the same corners.
    struct Case {
        int n;
        double unionArea, intersectionArea;
    };
    const Case cases[] = {{40, 406.2953291736366, 194.9507913159212},
                          {300, 407.8149789922921, 195.96587783705087},
                          {700, 407.8373706606255, 195.9809833378656},
                          {1500, 407.8413114415383, 195.98364219767797}};
    for (const Case& c : cases) {
        Regions in, u, x;
        uint32_t ids = 1;
        in.add(regular(0, 0, 10, c.n), {regular(-6.5, 0, 2, 16, true)}, &ids);
        in.add(regular(6, 0, 10, c.n), {regular(12.5, 0, 2, 16, true)}, &ids);
        ASSERT_EQ(gm_area_list_union(&u.l, &in.l, &ids), GM_AREA_DONE) << c.n;
        ASSERT_EQ(u.l.count, 1) << c.n;
        const int holes = u.l.items[0]->holes.count;
        EXPECT_EQ(holes, 2) << c.n;
        EXPECT_NEAR(u.area(), c.unionArea, 1e-9 * c.unionArea) << c.n;
        ASSERT_EQ(gm_area_intersect_regions(&x.l, in.l.items[0], in.l.items[1], &ids), GM_AREA_DONE) << c.n;
        ASSERT_EQ(x.l.count, 1) << c.n;
        EXPECT_NEAR(x.area(), c.intersectionArea, 1e-9 * c.intersectionArea) << c.n;
    }
}

TEST(GmAreaScratch, WorkingCopiesThatOutgrowTheirRoomAgreeWithAnOracle)
{
    // A 100-spike star (radii 10 and 8, a 16-corner hole of radius 2) and a 64-corner disc of radius
    // 9 beside its centre: about 200 crossings go into each outline's working copy, far beyond the
    // room it is made with. Expected areas and holes from shapely over the same corners.
    Ring star;
    for (int k = 0; k < 200; ++k) {
        const double a = 2 * 3.14159265358979323846 * k / 200, r = k % 2 == 0 ? 10 : 8;
        star.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    Regions in, u, x;
    uint32_t ids = 1;
    in.add(star, {regular(0, 0, 2, 16, true)}, &ids);
    in.add(regular(0.5, 0, 9, 64), {}, &ids);
    ASSERT_EQ(gm_area_list_union(&u.l, &in.l, &ids), GM_AREA_DONE);
    ASSERT_EQ(u.l.count, 1);
    const int unionHoles = u.l.items[0]->holes.count;
    EXPECT_EQ(unionHoles, 0);
    EXPECT_NEAR(u.area(), 268.53559465868403, 1e-9 * 268.5);
    ASSERT_EQ(gm_area_intersect_regions(&x.l, in.l.items[0], in.l.items[1], &ids), GM_AREA_DONE);
    ASSERT_EQ(x.l.count, 1);
    const int intersectionHoles = x.l.items[0]->holes.count;
    EXPECT_EQ(intersectionHoles, 1);
    EXPECT_NEAR(x.area(), 224.5650358648804, 1e-9 * 224.6);
}

TEST(GmAreaScratch, RunningOutOfMemoryInAListUnionOrAnIntersectionLeavesNoPartialResult)
{
    // Every allocation fails in turn, those of the working copies and lists included; each run
    // reports the failure and hands back nothing, and once none fails the result is whole.
    Regions in;
    uint32_t first = 1;
    in.add(regular(0, 0, 10, 40), {regular(-6.5, 0, 2, 16, true)}, &first);
    in.add(regular(6, 0, 10, 40), {regular(12.5, 0, 2, 16, true)}, &first);
    for (const bool isUnion : {true, false}) {
        int failures = 0;
        for (int n = 1; n < 10000; ++n) {
            Regions r;
            uint32_t ids = first;
            gm_area_fail_allocation_after(n);
            const int code = isUnion ? gm_area_list_union(&r.l, &in.l, &ids)
                                     : gm_area_intersect_regions(&r.l, in.l.items[0], in.l.items[1], &ids);
            gm_area_fail_allocation_after(0);
            if (code == GM_AREA_DONE) {
                EXPECT_NEAR(r.area(), isUnion ? 406.2953291736366 : 194.9507913159212, 1e-9);
                break;
            }
            ++failures;
            ASSERT_EQ(code, GM_AREA_FAILED) << "allocation " << n;
            ASSERT_EQ(r.l.count, 0) << "allocation " << n;
        }
        EXPECT_GT(failures, 5) << isUnion;
    }
}
