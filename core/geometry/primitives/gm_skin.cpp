// The skin record: the builder, reading a skin into its record, preparation (tessellation and equal
// point counts), the round skin, planarity, runs of profiles and the record's lifecycle.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/primitives/gm_skin.h"

using namespace gmv;

namespace {

// Reads a skin from the model into a record that owns a doubly linked list of profiles, then
// brings those profiles to one common point count. gm_skin_read either adds up points or builds
// the list; after a full read gm_skin_prepare evens out the counts, and gm_skin_make_round relies
// on that, because it pairs points by index. The fields prepared, round and planarity remember the
// state of this work between calls. Runs receive copies of profiles, so each record can be
// released on its own.
constexpr int kMaxPoints = 32000;

// Whole numbers are stored in a node's double coordinates. Adding 0.1 before rounding down absorbs
// small errors: 2.9999 gives 3, and -1 stays -1.
int headerValue(double v)
{
    return gmv::boundedInt(std::floor(v + 0.1), INT_MIN, INT_MAX, 0);
}

// Sets both links of p and overwrites any it had. It does not touch profileCount, which a full
// read takes from the header and gm_skin_append_profile_copy raises itself.
void linkAtEnd(gm_skininfo* skin, gm_skinprofile* p)
{
    gm_skinprofile* last = gm_skin_last_profile(skin);
    p->next = nullptr;
    p->previous = last;
    if (last) {
        last->next = p;
    } else {
        skin->firstProfile = p;
    }
}

void notePointCount(gm_skininfo* skin, int count)
{
    // Until a point profile has been seen, smallestCount is still 0 and would win every
    // comparison; hasPointProfile must therefore be set last.
    if (!skin->hasPointProfile || count < skin->smallestCount) {
        skin->smallestCount = count;
    }
    skin->largestCount = std::max<int32_t>(skin->largestCount, count);
    skin->hasPointProfile = 1;
}

// Builds the list and settles the points per profile. On failure the profiles linked so far stay
// in the record, to be freed by gm_skin_release.
int readFull(gm_skininfo* skin, const gm_model* model, int* index)
{
    double largestSweep = 0;
    for (int k = 0; k < skin->profileCount; ++k) {
        gm_skinprofile* p = gm_skinprofile_create();
        if (!p) {
            return -2;
        }
        if (gm_skinprofile_read(p, model, index, skin->step) != 0) {
            // The profile is not linked yet, so the record would not free it.
            gm_skinprofile_free(p, 1);
            return -1;
        }
        linkAtEnd(skin, p);
        skin->hasArcContent |= p->hasArcs;
        skin->hasClosedProfile |= p->closed;
        if (p->kind == 1) {
            skin->hasCurvedProfile = 1;
            largestSweep = std::max(largestSweep, p->sweep);
        } else {
            notePointCount(skin, p->count);
        }
    }
    int m = static_cast<int>(skin->pointCount);
    if (skin->automaticCount && skin->hasCurvedProfile) {
        // The widest sweep sets the count: pi at a step of 0.5 needs 7 pieces, hence 8 points.
        m = std::max(2, static_cast<int>(std::ceil(largestSweep / skin->step)) + 1);
    }
    // The count never falls below the requested one, the largest point profile or the 2 points a
    // line needs.
    m = std::max({m, static_cast<int>(skin->largestCount), 2});
    skin->pointCount = static_cast<uint32_t>(m);
    bool allArcs = true;
    for (gm_skinprofile* p = skin->firstProfile; p; p = p->next) {
        allArcs = allArcs && p->kind == 1;
    }
    // The flag alone is not enough: a round skin is laid through exactly three profiles, all of
    // them arcs.
    skin->round = (skin->flags & GM_SKIN_ROUND) && allArcs && skin->profileCount == 3 ? 1 : 0;
    if (skin->profileCount == 1) {
        gm_skinprofile_centroid(skin->firstProfile);
    }
    return 0;
}

// Estimates points without creating profiles. Here pointCount becomes the sum over all profiles,
// while after a full read it is the count of each one.
void readCounting(gm_skininfo* skin, const gm_model* model, int* index)
{
    const int least = skin->automaticCount ? 2 : static_cast<int>(skin->headerCount);
    long long total = 0;
    for (int k = 0; k < skin->profileCount; ++k) {
        uint8_t arcs = 0;
        int c = gm_skinprofile_count_points(model, index, skin->segments, skin->step, &arcs);
        if (c > 0 && arcs && skin->profileCount >= 3) {
            // With three or more profiles, those containing arcs count double. Under an automatic
            // count, profiles of 4, 1 and 6 points with arcs give 8 + 2 + 12 = 22.
            c *= 2;
        }
        // A profile that yields less than the least count, even a negative result, is raised to
        // it. The sum is kept in a long long and capped below, since many large profiles could
        // exceed an int.
        total += std::max(c, least);
    }
    skin->pointCount = static_cast<uint32_t>(std::min<long long>(total, 0x7fffffff));
}

} // namespace

int gm_skin(gm_model* model, int16_t profiles, int points, int16_t pen, uint16_t flags)
{
    // The flags travel in the node's pen field and the skin's pen in y, as gm_skin_read expects.
    // The count is capped because the reader narrows it to int16_t: 40000 would turn into -25536,
    // then 0, and so switch to the automatic count.
    const gm_point values{static_cast<double>(profiles), static_cast<double>(pen),
                          static_cast<double>(std::min<int>(points, kMaxPoints))};
    return gm_model_append_node3(model, GMNODE_SKIN_HEADER, flags, &values);
}

// Fills the record from the run at *index and moves the index on. The list and pathProfile are not
// emptied here, so the record must come in zeroed, released or reset; otherwise new profiles would
// be linked behind old ones.
int gm_skin_read(gm_skininfo* skin, const gm_model* model, int* index, int segments, double step, int counting)
{
    skin->profileCount = 0;
    skin->smallestCount = skin->largestCount = 0;
    skin->headerCount = skin->pointCount = 0;
    if (*index < 0 || *index >= model->count) {
        return -1;
    }
    const gm_node header = model->nodes[*index];
    skin->pathSkin = header.type == GMNODE_PATHSKIN_HEADER ? 1 : 0;
    ++*index;
    // At least two nodes must follow the header; this also covers the read of the path skin's
    // normal below.
    if (model->count - *index < 2) {
        return -1;
    }
    if (skin->pathSkin) {
        // A path skin stores no counts: it has two profiles and an automatic point count. Its pen
        // is in the header node and its flags are in the normal node, the reverse of a plain
        // skin's flags in the header.
        skin->profileCount = 2;
        skin->pen = header.pen;
        skin->automaticCount = 1;
        const gm_node& normal = model->nodes[*index];
        if (normal.type != GMNODE_PATHSKIN_NORMAL) {
            return -1;
        }
        skin->flags = normal.pen;
        skin->pathNormal = gm_node_point(normal);
        ++*index;
    } else {
        skin->profileCount = static_cast<int16_t>(headerValue(header.x));
        skin->pen = static_cast<uint16_t>(headerValue(header.y));
        const int m = static_cast<int16_t>(headerValue(header.z));
        // A zero or negative count asks for the automatic one.
        skin->headerCount = static_cast<uint32_t>(std::max(0, m));
        skin->pointCount = skin->headerCount;
        skin->automaticCount = skin->pointCount < 1 ? 1 : 0;
        skin->flags = header.pen;
    }
    if (skin->profileCount < 1) {
        return -1;
    }
    skin->closed = (skin->flags & GM_SKIN_CLOSED) ? 1 : 0;
    skin->segments = segments;
    skin->step = step;
    // Cleared before any profile is read, because readFull combines hasArcContent and
    // hasClosedProfile with what is already there.
    skin->hasCurvedProfile = skin->hasArcContent = skin->hasPointProfile = skin->hasClosedProfile = 0;
    skin->round = skin->prepared = skin->planarity = 0;
    if (skin->pathSkin) {
        // The path's nodes come before the two profiles, so it is read first. It is held apart
        // from the list and not included in profileCount.
        skin->pathProfile = gm_skinprofile_create();
        if (!skin->pathProfile) {
            return -2;
        }
        const int rc = gm_skinprofile_read(skin->pathProfile, model, index, step);
        if (rc != 0) {
            return rc;
        }
    }
    if (counting) {
        readCounting(skin, model, index);
        return 0;
    }
    return readFull(skin, model, index);
}

// Gives all profiles the same number of points, in two stages: tessellate each profile, then carry
// the largest count outwards to its neighbours. A second call returns at once; a failed one leaves
// prepared at 0.
int gm_skin_prepare(gm_skininfo* skin)
{
    if (skin->prepared) {
        return 0;
    }
    // Under the automatic count m starts at 0 and grows from what tessellation yields, instead of
    // using the estimate made while reading.
    int m = skin->automaticCount ? 0 : static_cast<int>(skin->pointCount);
    auto pointProfileCounted = [&](const gm_skinprofile* p) {
        if (p->kind == 0) {
            skin->smallestCount = std::min<int32_t>(skin->smallestCount, p->count);
            skin->largestCount = std::max<int32_t>(skin->largestCount, p->count);
        }
    };
    if (skin->hasCurvedProfile) {
        if (skin->automaticCount) {
            // The end arcs are tessellated freely at the step and set the least count for the
            // rest. If they give 9 and 13 points, arcs in between are made with at least 13, and
            // the first is raised from 9 by the matching below. With a single profile both
            // pointers are the same, and the count test skips the second pass.
            for (gm_skinprofile* p : {skin->firstProfile, gm_skin_last_profile(skin)}) {
                if (p && p->kind == 1 && p->count < 2) {
                    if (gm_skinprofile_tessellate(p, 0, skin->step) != 0) {
                        return -1;
                    }
                    m = std::max(m, static_cast<int>(p->count));
                }
            }
        }
        for (gm_skinprofile* p = skin->firstProfile; p; p = p->next) {
            // Arcs that already have points, such as the end arcs above, keep them; matching adds
            // what they lack.
            if (p->kind == 1 && p->count >= 2) {
                continue;
            }
            if (gm_skinprofile_tessellate(p, m, skin->step) != 0) {
                return -1;
            }
            if (p->kind == 1 && p->count < m) {
                return -1;
            }
            // m can still grow along the list, so earlier profiles may end up with fewer points
            // than later ones.
            m = std::max(m, static_cast<int>(p->count));
            pointProfileCounted(p);
        }
    } else {
        // Plain lines with a requested count of 2 need no work. Under the automatic count m is 0
        // here, so that case goes on to tessellation.
        if (skin->smallestCount == 2 && skin->largestCount == 2 && m == 2) {
            skin->prepared = 1;
            return 0;
        }
        // The counts found while reading may change in tessellation, so the range is gathered
        // afresh, starting from values that any count replaces.
        skin->smallestCount = INT32_MAX;
        skin->largestCount = 0;
        for (gm_skinprofile* p = skin->firstProfile; p; p = p->next) {
            if (gm_skinprofile_tessellate(p, m, skin->step) != 0) {
                return -1;
            }
            m = std::max(m, static_cast<int>(p->count));
            pointProfileCounted(p);
        }
        if (skin->smallestCount == skin->largestCount && skin->largestCount == m) {
            skin->pointCount = static_cast<uint32_t>(m);
            skin->prepared = 1;
            return 0;
        }
    }
    skin->pointCount = static_cast<uint32_t>(m);
    gm_skinprofile* most = nullptr;
    for (gm_skinprofile* p = skin->firstProfile; p; p = p->next) {
        if (!most || p->count > most->count) {
            most = p;
        }
    }
    if (!most) {
        return -1;
    }
    // If even the largest profile is short of m, it is refined first, because it becomes the
    // pattern for all others.
    if (most->count < m) {
        const int rc = gm_skinprofile_refine(most, m);
        if (rc != 0) {
            return rc;
        }
    }
    // Going outwards from the largest, each profile is matched to a neighbour that already has the
    // full count. With counts 4, 9 and 5, this loop raises the 5 to 9 and the next one the 4.
    // Another order could match against a neighbour still too short.
    for (gm_skinprofile* p = most->next; p; p = p->next) {
        if (p->count < p->previous->count) {
            const int rc = gm_skinprofile_match(p->previous, p);
            if (rc != 0) {
                return rc;
            }
        }
    }
    for (gm_skinprofile* p = most->previous; p; p = p->previous) {
        if (p->count < p->next->count) {
            const int rc = gm_skinprofile_match(p->next, p);
            if (rc != 0) {
                return rc;
            }
        }
    }
    skin->prepared = 1;
    return 0;
}

namespace {

// The arc from a to c about the circle through a, b and c at the step; empty when there is no circle.
struct Circle {
    // When ok is false, as for three points on a line, centre and normal must not be used.
    bool ok;
    gm_point centre, normal;
};

Circle circleThrough(const gm_point& a, const gm_point& b, const gm_point& c)
{
    Circle k{};
    k.ok = gm_arc_circlecenter(&a, &b, &c, &k.centre, &k.normal) == 0;
    return k;
}

std::vector<gm_point> arcAtStep(const Circle& k, const gm_point& from, const gm_point& to, double step)
{
    std::vector<gm_point> pts;
    if (!k.ok) {
        return pts;
    }
    const double s = step > 0.0017453292519943279 ? step : 0.39269908169872414;
    // The buffer is sized for a full turn plus a margin, then cut to the number of points
    // gm_poly_arc reports. A step of 0.1 reserves 63 + 8 = 71.
    pts.resize(static_cast<size_t>(std::ceil(GM_2PI / s)) + 8);
    pts.resize(static_cast<size_t>(gm_poly_arc(&k.centre, &k.normal, &from, &to, step, pts.data())));
    return pts;
}

std::vector<gm_point> arcOfCount(const Circle& k, const gm_point& from, const gm_point& to, int n)
{
    std::vector<gm_point> pts(static_cast<size_t>(n));
    gm_poly_arc_n(&k.centre, &k.normal, &from, &to, n, pts.data());
    return pts;
}

} // namespace

// Replaces the middle of three arcs by as many new arcs as the skin needs across its profiles. It
// needs a prepared skin: cross arcs join the points of equal index in the three profiles. Once it
// has succeeded, round is 0 and a further call returns -1.
int gm_skin_make_round(gm_skininfo* skin)
{
    if (!skin->round) {
        return -1;
    }
    gm_skinprofile* p1 = skin->firstProfile;
    gm_skinprofile* p2 = p1 ? p1->next : nullptr;
    gm_skinprofile* p3 = p2 ? p2->next : nullptr;
    const bool threeArcs = skin->profileCount == 3 && p3 && !p3->next && p1->kind == 1 && p2->kind == 1 && p3->kind == 1;
    if (!threeArcs) {
        skin->round = 0;
        return -1;
    }
    const int m = static_cast<int>(skin->pointCount);
    if (p1->count != m || p2->count != m || p3->count != m) {
        return -1;
    }
    std::vector<Circle> circles(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) {
        circles[static_cast<size_t>(j)] = circleThrough(p1->points[j], p2->points[j], p3->points[j]);
    }
    const int last = m - 1, middle = m / 2;
    const Circle &c0 = circles[0], &cl = circles[static_cast<size_t>(last)], &cc = circles[static_cast<size_t>(middle)];
    // Only the middle cross circle is essential. The one at either end may be missing, as where
    // all three profiles meet in a single point, like the poles of a ball.
    if (!cc.ok) {
        return -1;
    }
    std::vector<gm_point> a0 = arcAtStep(c0, p1->points[0], p3->points[0], skin->step);
    std::vector<gm_point> al = arcAtStep(cl, p1->points[last], p3->points[last], skin->step);
    std::vector<gm_point> ac = arcAtStep(cc, p1->points[middle], p3->points[middle], skin->step);
    const int k0 = static_cast<int>(a0.size()), kl = static_cast<int>(al.size()), kc = static_cast<int>(ac.size());
    // The finer end arc decides the number of profiles; the middle one is asked only when neither
    // end has an arc.
    int k = std::max(k0, kl);
    if (k0 == 0 && kl == 0) {
        k = kc;
    }
    // Done once: the switch is cleared, so that a second writing of the record keeps its profiles.
    if (k <= 3) {
        skin->round = 0;
        return 0;
    }
    // All three cross arcs need exactly k points, since the i-th points of each define the i-th
    // new profile.
    if (k0 >= 1 && k0 != k) {
        a0 = arcOfCount(c0, p1->points[0], p3->points[0], k);
    }
    if (kl >= 1 && kl != k) {
        al = arcOfCount(cl, p1->points[last], p3->points[last], k);
    }
    if (kc != k) {
        ac = arcOfCount(cc, p1->points[middle], p3->points[middle], k);
    }
    // Where the profiles meet in one point, that point is repeated k times, so that the loop below
    // can index all three alike.
    if (!c0.ok) {
        a0.assign(static_cast<size_t>(k), p1->points[0]);
    }
    if (!cl.ok) {
        al.assign(static_cast<size_t>(k), p1->points[last]);
    }
    // Taken now because p2 is freed before the new profiles get its pen.
    const uint16_t middlePen = p2->pen;
    // The new profiles replace P2 between P1 and P3.
    p1->next = p3;
    p3->previous = p1;
    gm_skinprofile_free(p2, 1);
    gm_skinprofile* before = p1;
    // Positions 0 and k - 1 are P1 and P3 themselves. For k = 9 seven profiles are made, and
    // profileCount becomes 9.
    for (int i = 1; i <= k - 2; ++i) {
        gm_skinprofile* q = gm_skinprofile_create();
        if (!q) {
            return -2;
        }
        q->kind = 1;
        q->hasArcs = 1;
        q->pen = middlePen;
        const size_t ui = static_cast<size_t>(i);
        const Circle c = circleThrough(a0[ui], ac[ui], al[ui]);
        q->centre = c.centre;
        q->normal = c.normal;
        // The profile is linked before its points are filled, so that a failed reservation leaves
        // it to be freed with the record. On each pass before->next is P3.
        q->next = before->next;
        q->previous = before;
        before->next->previous = q;
        before->next = q;
        before = q;
        if (gm_skinprofile_reserve(q, m + 4) != 0) {
            return -2;
        }
        if (c.ok) {
            gm_poly_arc_n(&c.centre, &c.normal, &a0[ui], &al[ui], m, q->points);
        } else {
            for (int j = 0; j < m; ++j) {
                // Without a circle the points are spread evenly on the straight line: over a
                // length of 6 with m = 4 they lie at 0, 2, 4 and 6.
                gm_point_move_p(&q->points[j], &a0[ui], &al[ui], std::sqrt(dist2(a0[ui], al[ui])) * j / (m - 1));
            }
        }
        q->count = m;
        std::memset(q->marks, GM_SKIN_MARK_ARC, static_cast<size_t>(m));
    }
    skin->profileCount = static_cast<int16_t>(k);
    skin->round = 0;
    return 0;
}

int gm_skin_is_planar(gm_skininfo* skin)
{
    if (skin->planarity != 0) {
        return skin->planarity == 1;
    }
    // Planarity is 0 for unknown, 1 for planar and 2 for not. Storing 2 first means that each
    // early return below already leaves its answer remembered.
    skin->planarity = 2;
    gm_point origin{}, normal{};
    bool found = false;
    // An arc brings its own plane, so the first one whose normal can be normalized is used. Only
    // without such an arc is a plane fitted through all points; fewer than three points count as
    // not planar.
    for (gm_skinprofile* p = skin->firstProfile; p && !found; p = p->next) {
        if (p->kind == 1) {
            origin = p->centre;
            normal = p->normal;
            found = gm_vector_normalize(&normal) == 0;
        }
    }
    if (!found) {
        std::vector<gm_point> all;
        for (gm_skinprofile* p = skin->firstProfile; p; p = p->next) {
            all.insert(all.end(), p->points, p->points + p->count);
        }
        if (all.size() < 3 || gm_poly_plane(all.data(), static_cast<int>(all.size()), &origin, &normal) != 0) {
            return 0;
        }
    }
    const double tol = gm_equpoint_tolerance(), cosTol = gm_module_state_ptr()->angleTolCos;
    for (gm_skinprofile* p = skin->firstProfile; p; p = p->next) {
        if (p->kind == 1) {
            gm_point n = p->normal;
            gm_vector_normalize(&n);
            const double c = dot(n, normal);
            // Normals may point either way: a cosine of -1 passes like 1, and only values between
            // the two limits fail. With a parallel normal and its centre in the plane the whole
            // arc lies there, so its points need no test.
            if ((c > -cosTol && c < cosTol) || std::fabs(dot(sub(p->centre, origin), normal)) > tol) {
                return 0;
            }
            continue;
        }
        for (int i = 0; i < p->count; ++i) {
            if (std::fabs(dot(sub(p->points[i], origin), normal)) > tol) {
                return 0;
            }
        }
    }
    skin->planarity = 1;
    return 1;
}

// Copies the profiles from start up to the next visible one or end, both included. Returns 1 when
// end is reached, 0 at another visible profile, and a negative value on failure. *next is the last
// profile copied, where the following run can begin, so neighbouring runs share that border. The
// run must be zeroed or valid on entry, since gm_skin_reset frees what it holds.
int gm_skin_take_run(const gm_skininfo* skin, gm_skininfo* run, gm_skinprofile* start, const gm_skinprofile* end,
                     gm_skinprofile** next)
{
    gm_skin_reset(run);
    run->pen = skin->pen;
    // A run is an open strip even when it is cut from a closed skin.
    run->flags = static_cast<uint16_t>(skin->flags & ~GM_SKIN_CLOSED);
    run->pointCount = skin->pointCount;
    run->segments = skin->segments;
    run->step = skin->step;
    run->hasArcContent = skin->hasArcContent;
    run->hasCurvedProfile = skin->hasCurvedProfile;
    run->hasPointProfile = skin->hasPointProfile;
    // The profiles are copied prepared: they already hold m points each.
    run->prepared = skin->prepared;
    gm_skinprofile* p = start;
    // A closed skin's run may come back round to its start: one copy more than the profiles.
    for (int copies = 0; p; ++copies) {
        if (copies > skin->profileCount) {
            return -1;
        }
        const int rc = gm_skin_append_profile_copy(run, p);
        if (rc != 0) {
            return rc;
        }
        *next = p;
        // The start itself never ends the run, which also lets a run go all the way round when
        // start equals end. With pens 1, 99, 99 and 2 four profiles are copied and *next is the
        // fourth.
        if (copies > 0 && (p == end || p->pen != 99)) {
            return p == end ? 1 : 0;
        }
        p = p->next ? p->next : skin->firstProfile;
    }
    return -1;
}

int gm_skin_append_profile_copy(gm_skininfo* skin, const gm_skinprofile* profile)
{
    gm_skinprofile* p = gm_skinprofile_create();
    if (!p) {
        return -2;
    }
    const int rc = gm_skinprofile_copy(p, profile);
    if (rc != 0) {
        // A failed copy is not in the list yet, so it has to be freed here.
        gm_skinprofile_free(p, 1);
        return rc;
    }
    linkAtEnd(skin, p);
    ++skin->profileCount;
    return 0;
}

// Frees the list and the path profile and clears both pointers, so that a repeated release finds
// an empty list. The other fields keep their values.
void gm_skin_release(gm_skininfo* skin)
{
    for (gm_skinprofile* p = skin->firstProfile; p;) {
        gm_skinprofile* next = p->next;
        gm_skinprofile_free(p, 1);
        p = next;
    }
    skin->firstProfile = nullptr;
    gm_skinprofile_free(skin->pathProfile, 1);
    skin->pathProfile = nullptr;
}

void gm_skin_reset(gm_skininfo* skin)
{
    // The release must come before the clearing, which would otherwise lose the only pointers to
    // the profiles.
    gm_skin_release(skin);
    std::memset(skin, 0, sizeof *skin);
}

void gm_skin_to_cs(gm_skininfo* skin, const gm_cs* cs)
{
    for (gm_skinprofile* p = skin->firstProfile; p; p = p->next) {
        gm_skinprofile_to_cs(p, cs);
    }
}

// Pen 99 marks a profile that is not drawn; the result is null when the list is empty or holds no
// other pen.
gm_skinprofile* gm_skin_first_visible_profile(const gm_skininfo* skin)
{
    for (gm_skinprofile* p = skin->firstProfile; p; p = p->next) {
        if (p->pen != 99) {
            return p;
        }
    }
    return nullptr;
}

// Walks the whole list, as the record keeps no pointer to its end; null for an empty list, which
// linkAtEnd uses to set the first profile.
gm_skinprofile* gm_skin_last_profile(const gm_skininfo* skin)
{
    gm_skinprofile* p = skin->firstProfile;
    while (p && p->next) {
        p = p->next;
    }
    return p;
}
