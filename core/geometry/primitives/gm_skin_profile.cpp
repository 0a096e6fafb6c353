// Profiles of skins: their point storage, reading and counting of profile node groups, tessellation,
// matching, refinement and the geometry helpers the skin handlers share.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/primitives/gm_skin.h"

using namespace gmv;

namespace {

// Turns polyline, curve and arc node groups into profiles: a point array with a parallel array of
// marks, both grown through one reserve routine so that they stay the same length. Reading stores
// points at once for polylines and curves, but only parameters for an arc (kind 1), which has no
// points until it is tessellated. Matching and refinement then insert points so that profiles can
// reach equal counts, and the remaining helpers work on the points in place. Results are 0, -1 for
// unusable input and -2 when memory runs out.
constexpr int kFirstRoom = 100;
constexpr int kGrowth = 20;

// Squared, so that it compares directly with dist2 and needs no square root.
double tolSq()
{
    return gm_module_state_ptr()->pointTolSq;
}

// The points of the arc through a, b and c at the step; halved twice when it gives fewer than 3.
std::vector<gm_point> arcThrough(const gm_point& a, const gm_point& b, const gm_point& c, double step)
{
    std::vector<gm_point> pts;
    double s = step;
    for (int tries = 0; tries < 3; ++tries, s /= 2) {
        // The buffer must hold a full turn before the arc is written: a step of 0.3927 gives about
        // 16 points plus 8 spare. The bound keeps a zero or tiny step from dividing into a huge
        // size.
        const double use = s > 0.0017453292519943279 ? s : 0.39269908169872414;
        pts.assign(static_cast<size_t>(std::ceil(GM_2PI / use)) + 8, gm_point{});
        pts.resize(static_cast<size_t>(gm_poly_arc_3p(nullptr, &a, &b, &c, s, pts.data())));
        if (pts.size() >= 3) {
            break;
        }
    }
    return pts;
}

// The arc of the curve's arc point at *index, through the nodes before and after it; false (and *index
// at the model's end) when no node follows it.
bool arcOfPoint(const gm_model* model, int* index, double step, std::vector<gm_point>* arc)
{
    const gm_node* n = model->nodes;
    // The first node has no predecessor and the last no successor, so either would read outside
    // the node array. Moving *index to the end keeps a caller from resuming inside the broken
    // group.
    if (*index + 1 >= model->count || *index == 0) {
        *index = model->count;
        return false;
    }
    *arc = arcThrough(gm_node_point(n[*index - 1]), gm_node_point(n[*index]), gm_node_point(n[*index + 1]), step);
    return true;
}

bool isPline(uint16_t t)
{
    return t == GMNODE_PLINE_STARTPOINT;
}

bool isCurve(uint16_t t)
{
    return t == GMNODE_CURVE_HEADER || t == GMNODE_CURVE_STARTPOINT;
}

} // namespace

// Zeroed memory is a valid empty profile: null arrays and zero capacity make the first reserve
// allocate from nothing. Returns null when memory runs out.
gm_skinprofile* gm_skinprofile_create(void)
{
    auto* p = static_cast<gm_skinprofile*>(std::calloc(1, sizeof(gm_skinprofile)));
    if (p) {
        p->normal = {0, 0, 1};
    }
    return p;
}

// Empties the profile but keeps it usable, since null arrays with zero capacity can be grown
// again. The record itself is freed only when alsoItself is non-zero, and next and previous are
// not followed, so neighbours in a list must be relinked by the caller.
void gm_skinprofile_free(gm_skinprofile* profile, int alsoItself)
{
    if (!profile) {
        return;
    }
    std::free(profile->points);
    std::free(profile->marks);
    profile->points = nullptr;
    profile->marks = nullptr;
    profile->count = profile->capacity = 0;
    if (alsoItself) {
        std::free(profile);
    }
}

// Grows to exactly the room asked for and never shrinks. On failure it returns -2 with both arrays
// freed and the count at 0, so the points held before are lost and the caller can't carry on with
// them.
int gm_skinprofile_reserve(gm_skinprofile* profile, int room)
{
    if (room <= profile->capacity) {
        return 0;
    }
    auto* pts = static_cast<gm_point*>(std::realloc(profile->points, sizeof(gm_point) * static_cast<size_t>(room)));
    // Stored at once because realloc has already given up the old block; if the marks then fail,
    // the cleanup must free this new one.
    if (pts) {
        profile->points = pts;
    }
    auto* marks = pts ? static_cast<uint8_t*>(std::realloc(profile->marks, static_cast<size_t>(room))) : nullptr;
    if (!marks) {
        gm_skinprofile_free(profile, 0);
        return -2;
    }
    profile->marks = marks;
    profile->capacity = room;
    return 0;
}

namespace {

// Room goes 100, 120, 140 and so on, so most additions need no allocation.
int growForOne(gm_skinprofile* p)
{
    if (p->count < p->capacity) {
        return 0;
    }
    return gm_skinprofile_reserve(p, p->capacity == 0 && p->count == 0 ? kFirstRoom : p->capacity + kGrowth);
}

} // namespace

// The point must not lie in this profile's own array, because growing may move that array before
// the point is read.
int gm_skinprofile_add_point(gm_skinprofile* profile, const gm_point* point, uint8_t mark)
{
    const int rc = growForOne(profile);
    if (rc != 0) {
        return rc;
    }
    profile->points[profile->count] = *point;
    profile->marks[profile->count] = mark;
    ++profile->count;
    return 0;
}

// An index outside 0 to count - 1 appends instead of failing. As with appending, the point must be
// a copy held outside the profile, since both the growth and the shift move stored points.
int gm_skinprofile_insert_point(gm_skinprofile* profile, int index, const gm_point* point, uint8_t mark)
{
    if (index < 0 || index >= profile->count) {
        return gm_skinprofile_add_point(profile, point, mark);
    }
    const int rc = growForOne(profile);
    if (rc != 0) {
        return rc;
    }
    // With 5 points and index 2, the tail is 3: entries 2 to 4 move to 3 to 5. The ranges overlap,
    // hence memmove, and the marks move alike to stay paired with their points.
    const size_t tail = static_cast<size_t>(profile->count - index);
    std::memmove(profile->points + index + 1, profile->points + index, tail * sizeof(gm_point));
    std::memmove(profile->marks + index + 1, profile->marks + index, tail);
    profile->points[index] = *point;
    profile->marks[index] = mark;
    ++profile->count;
    return 0;
}

// Takes over all values of the source but keeps the target's own list links and buffers. Source
// and target must be different profiles, as the target's count is zeroed before the source's is
// read.
int gm_skinprofile_copy(gm_skinprofile* target, const gm_skinprofile* source)
{
    gm_skinprofile* next = target->next;
    gm_skinprofile* previous = target->previous;
    gm_point* points = target->points;
    uint8_t* marks = target->marks;
    const int capacity = target->capacity;
    *target = *source;
    // The struct assignment has just overwritten these with the source's pointers; without
    // restoring them two profiles would own, and later free, the same arrays.
    target->next = next;
    target->previous = previous;
    target->points = points;
    target->marks = marks;
    target->capacity = capacity;
    target->count = 0;
    const int rc = gm_skinprofile_reserve(target, source->count > kFirstRoom ? source->count : kFirstRoom);
    if (rc != 0) {
        return rc;
    }
    if (source->count > 0) {
        std::memcpy(target->points, source->points, sizeof(gm_point) * static_cast<size_t>(source->count));
        std::memcpy(target->marks, source->marks, static_cast<size_t>(source->count));
    }
    target->count = source->count;
    return 0;
}

// Reads the group at *index and leaves *index behind it. Only kind, pen, flags and geometry are
// set for an arc, whose count stays 0; the other groups get their points here. Any other node type
// returns -1 without moving *index.
int gm_skinprofile_read(gm_skinprofile* profile, const gm_model* model, int* index, double step)
{
    profile->count = 0;
    profile->closed = 0;
    profile->hasArcs = 0;
    if (*index < 0 || *index >= model->count) {
        return -1;
    }
    const gm_node* n = model->nodes;
    const uint16_t t = n[*index].type;
    if (t == GMNODE_ARC_CENTER) {
        const int i = *index;
        *index += 4;
        if (i + 4 > model->count) {
            return -1;
        }
        profile->kind = 1;
        profile->hasArcs = 1;
        profile->centre = gm_node_point(n[i]);
        profile->pen = n[i].pen;
        profile->normal = gm_node_point(n[i + 1]);
        profile->majorAxis = gm_node_point(n[i + 2]);
        profile->startAngle = n[i + 3].x;
        profile->endAngle = n[i + 3].y;
        profile->axisRatio = n[i + 3].z;
        profile->sweep = profile->endAngle - profile->startAngle;
        // An arc over the zero angle has its end below its start: from 350 to 10 degrees gives
        // -340, and a full turn added makes 20.
        if (profile->sweep < 0) {
            profile->sweep += GM_2PI;
        }
        const double angleTol = gm_equangle_tolerance_rad();
        // Written as a negated comparison so that a NaN sweep is rejected along with one that is
        // too small.
        if (!(profile->sweep >= angleTol)) {
            return -1;
        }
        profile->closed = profile->sweep > GM_2PI - angleTol ? 1 : 0;
        return 0;
    }
    if (isPline(t)) {
        profile->kind = 0;
        profile->pen = n[*index].pen;
        for (;;) {
            if (*index >= model->count) {
                return -1;
            }
            const gm_node& node = n[*index];
            ++*index;
            const gm_point p = gm_node_point(node);
            gm_skinprofile_add_point(profile, &p, GM_SKIN_MARK_CORNER);
            if (node.type == GMNODE_PLINE_ENDPOINT) {
                break;
            }
        }
        // A polyline has no closing flag here; it counts as closed when its first and last points
        // coincide within the tolerance.
        profile->closed = profile->count > 1 && dist2(profile->points[0], profile->points[profile->count - 1]) < tolSq();
        profile->centre = profile->count > 0 ? profile->points[0] : gm_point{0, 0, 0};
        profile->normal = {0, 0, 1};
        return 0;
    }
    if (!isCurve(t)) {
        return -1;
    }
    profile->kind = 0;
    bool closed = false;
    if (t == GMNODE_CURVE_HEADER) {
        closed = (n[*index].pen & 0x01) != 0;
        ++*index;
    }
    bool penTaken = false;
    // The mark for the next node's point. An arc point can set it to smooth for the node that
    // follows, and it falls back to corner once used.
    uint8_t pending = GM_SKIN_MARK_CORNER;
    for (;;) {
        if (*index >= model->count) {
            return -1;
        }
        const gm_node& node = n[*index];
        if (node.type == GMNODE_CURVE_ARCPOINT) {
            std::vector<gm_point> arc;
            if (!arcOfPoint(model, index, step, &arc)) {
                return -1;
            }
            profile->hasArcs = 1;
            // Bit 1 of the arc point's pen smooths the joint where the arc begins, which is the
            // point already stored; bit 2 smooths the joint where it ends, which is not stored yet
            // and so goes through pending.
            if (profile->count > 0 && (node.pen & 0x01)) {
                profile->marks[profile->count - 1] = GM_SKIN_MARK_SMOOTH;
            }
            if (node.pen & 0x02) {
                pending = GM_SKIN_MARK_SMOOTH;
            }
            // The arc's first and last points are skipped because the neighbouring nodes add them.
            // An arc of 9 points thus adds 7. Writing k + 1 < size also avoids the unsigned wrap
            // that size - 1 would give for an empty arc.
            for (size_t k = 1; k + 1 < arc.size(); ++k) {
                gm_skinprofile_add_point(profile, &arc[k], GM_SKIN_MARK_ARC);
            }
            ++*index;
            continue;
        }
        // Only the first start point gives the pen; later ones leave it alone.
        if (node.type == GMNODE_CURVE_STARTPOINT && !penTaken) {
            profile->pen = node.pen;
            penTaken = true;
        }
        const gm_point p = gm_node_point(node);
        gm_skinprofile_add_point(profile, &p, pending);
        pending = GM_SKIN_MARK_CORNER;
        ++*index;
        if (node.type == GMNODE_CURVE_ENDPOINT) {
            break;
        }
    }
    if (profile->count > 0) {
        const double d2 = dist2(profile->points[0], profile->points[profile->count - 1]);
        if (closed && d2 > tolSq()) {
            // Copied out first, because adding may reallocate the array that points[0] lives in.
            const gm_point first = profile->points[0];
            gm_skinprofile_add_point(profile, &first, GM_SKIN_MARK_INSERTED);
        } else if (!closed && d2 < tolSq()) {
            closed = true;
        }
    }
    profile->closed = closed ? 1 : 0;
    profile->centre = profile->count > 0 ? profile->points[0] : gm_point{0, 0, 0};
    profile->normal = {0, 0, 1};
    return 0;
}

// Walks a group just as reading does, moving *index past it but storing nothing, to tell how many
// points to expect. The step must be the one used for reading, or the arc points will differ in
// number. *hasArcs is only ever raised, so the caller clears it before the first group.
int gm_skinprofile_count_points(const gm_model* model, int* index, int segments, double step, uint8_t* hasArcs)
{
    if (*index < 0 || *index >= model->count) {
        return -1;
    }
    const gm_node* n = model->nodes;
    const uint16_t t = n[*index].type;
    if (t == GMNODE_ARC_CENTER) {
        *index += 4;
        if (*index > model->count) {
            return -1;
        }
        *hasArcs = 1;
        return segments + 1;
    }
    if (isPline(t)) {
        int count = 0;
        for (;;) {
            if (*index >= model->count) {
                return -1;
            }
            ++count;
            if (n[(*index)++].type == GMNODE_PLINE_ENDPOINT) {
                return count;
            }
        }
    }
    if (!isCurve(t)) {
        return -1;
    }
    if (t == GMNODE_CURVE_HEADER) {
        ++*index;
    }
    int count = 0;
    for (;;) {
        if (*index >= model->count) {
            return -1;
        }
        const gm_node& node = n[*index];
        if (node.type == GMNODE_CURVE_ARCPOINT) {
            std::vector<gm_point> arc;
            if (!arcOfPoint(model, index, step, &arc)) {
                return -1;
            }
            *hasArcs = 1;
            const size_t k = arc.size();
            // Matches reading, which leaves out both ends of the arc; fewer than 3 points add
            // nothing.
            if (k >= 3) {
                count += static_cast<int>(k) - 2;
            }
            ++*index;
            continue;
        }
        ++count;
        ++*index;
        if (node.type == GMNODE_CURVE_ENDPOINT) {
            // One more for the closing point that reading adds when a curve flagged as closed has
            // its ends apart, so the result can be one too high: 4 plain nodes give 5.
            return count + 1;
        }
    }
}

// Gives an arc its points, exactly count of them from 3 up, otherwise as many as the step yields
// within the capacity. For other profiles count and step are unused and only coinciding neighbours
// are dropped. Fewer than 2 points left gives -1.
int gm_skinprofile_tessellate(gm_skinprofile* profile, int count, double step)
{
    // The arcs end at the start angle plus the sweep, so that an arc over the zero angle runs forwards.
    if (profile->kind == 1) {
        if (count >= 3) {
            if (gm_skinprofile_reserve(profile, count + 4) != 0) {
                return -2;
            }
            gm_poly_ellipse_n(&profile->centre, &profile->normal, &profile->majorAxis, profile->startAngle,
                              profile->startAngle + profile->sweep, profile->axisRatio, count, profile->points);
            profile->count = count;
        } else {
            if (gm_skinprofile_reserve(profile, kFirstRoom) != 0) {
                return -2;
            }
            profile->count = gm_poly_ellipse_nmax(&profile->centre, &profile->normal, &profile->majorAxis,
                                                  profile->startAngle, profile->startAngle + profile->sweep,
                                                  profile->axisRatio, step, profile->points, profile->capacity);
        }
        if (profile->count < 2) {
            return -1;
        }
        std::memset(profile->marks, GM_SKIN_MARK_ARC, static_cast<size_t>(profile->count));
        // The two ends are joints with whatever comes next, so they are marked smooth and not as
        // inner arc points.
        profile->marks[0] = profile->marks[profile->count - 1] = GM_SKIN_MARK_SMOOTH;
        return 0;
    }
    const double tol = gm_equpoint_tolerance();
    int k = 1;
    while (k < profile->count) {
        // Each point is compared with the last one kept, and k stays put after a removal because
        // the next point has moved into its place. From A, A, A, B the two repeats go and A, B
        // remain.
        if (std::sqrt(dist2(profile->points[k], profile->points[k - 1])) <= tol) {
            const size_t tail = static_cast<size_t>(profile->count - k - 1);
            std::memmove(profile->points + k, profile->points + k + 1, tail * sizeof(gm_point));
            std::memmove(profile->marks + k, profile->marks + k + 1, tail);
            --profile->count;
        } else {
            ++k;
        }
    }
    return profile->count >= 2 ? 0 : -1;
}

// Inserts points until the profile has as many as the reference. Every profile point is paired
// with a reference point, in rising order and with the ends fixed to the ends, and the reference
// points skipped between two pairs are made up by evenly spaced new ones. A profile with more
// points than the reference can't be matched and gives -1.
int gm_skinprofile_match(const gm_skinprofile* reference, gm_skinprofile* profile)
{
    const int r = reference->count, k = profile->count;
    if (k < 2 || k >= r) {
        return k == r ? 0 : -1;
    }
    std::vector<int> chosen;
    try {
        chosen.assign(static_cast<size_t>(k), -1);
    } catch (...) {
        return -2;
    }
    chosen[0] = 0;
    chosen[static_cast<size_t>(k - 1)] = r - 1;
    for (int j = 1; j <= k - 2; ++j) {
        // The candidates start after the previous choice and stop early enough to leave one for
        // each later point. With r = 6 and k = 4, point 1 may take 1 to 3 and point 2 at most 4.
        const int lo = chosen[static_cast<size_t>(j - 1)] + 1, hi = r - k + j;
        // No freedom is left, so the remaining points take consecutive reference points up to r -
        // 2.
        if (lo >= hi) {
            for (int q = j; q <= k - 2; ++q) {
                chosen[static_cast<size_t>(q)] = lo + (q - j);
            }
            break;
        }
        int best = lo;
        double bestD = dist2(profile->points[j], reference->points[lo]);
        for (int c = lo + 1; c <= hi; ++c) {
            const double d = dist2(profile->points[j], reference->points[c]);
            if (d < bestD) {
                bestD = d;
                best = c;
            }
        }
        chosen[static_cast<size_t>(j)] = best;
    }
    // Counts the points inserted so far, as chosen refers to the profile's original indices.
    // Choices 0, 3, 4, 5 give a first gap of 2: two points go in at a third and two thirds of the
    // segment, and the count goes from 4 to 6.
    int shift = 0;
    for (int j = 1; j <= k - 1 && profile->count < r; ++j) {
        const int a = chosen[static_cast<size_t>(j - 1)], b = chosen[static_cast<size_t>(j)];
        if (a < 0 || b < 0) {
            break;
        }
        const int g = b - a - 1;
        if (g <= 0) {
            continue;
        }
        const int at = j - 1 + shift;
        // Copies, because the insertions below move or reallocate the array.
        const gm_point p = profile->points[at], q = profile->points[at + 1];
        const double d = std::sqrt(dist2(p, q)) / (g + 1);
        for (int s = 1; s <= g; ++s) {
            gm_point x;
            gm_point_move_p(&x, &p, &q, d * s);
            const int rc = gm_skinprofile_insert_point(profile, at + s, &x, GM_SKIN_MARK_INSERTED);
            if (rc != 0) {
                return rc;
            }
        }
        shift += g;
    }
    return profile->count == r ? 0 : -1;
}

// Halves the longest segment, the first one on a tie, until count is reached. Lengths 4 and 1
// become 2, 2, 1 and then 1, 1, 2, 1. A profile that already has enough points stays as it is.
int gm_skinprofile_refine(gm_skinprofile* profile, int count)
{
    if (profile->count < 2) {
        return -1;
    }
    while (profile->count < count) {
        int longest = 0;
        // Below any squared length, so that a segment is chosen even when all have zero length.
        double most = -1;
        for (int i = 0; i + 1 < profile->count; ++i) {
            const double d = dist2(profile->points[i], profile->points[i + 1]);
            if (d > most) {
                most = d;
                longest = i;
            }
        }
        gm_point mid;
        gm_point_copy_mid(&mid, &profile->points[longest], &profile->points[longest + 1]);
        const int rc = gm_skinprofile_insert_point(profile, longest + 1, &mid, GM_SKIN_MARK_INSERTED);
        if (rc != 0) {
            return rc;
        }
    }
    return 0;
}

// Sets the centre to the mean of the points and the normal from the first real corner. Arcs keep
// the centre and normal they were read with.
void gm_skinprofile_centroid(gm_skinprofile* profile)
{
    if (profile->kind != 0 || profile->count < 1) {
        return;
    }
    gm_point sum{0, 0, 0};
    for (int i = 0; i < profile->count; ++i) {
        sum = add(sum, profile->points[i]);
    }
    profile->centre = scale(sum, 1.0 / profile->count);
    if (profile->count < 3) {
        return;
    }
    const double cosTol = gm_module_state_ptr()->angleTolCos;
    gm_point u;
    gm_unitvector_build(&profile->points[1], &profile->points[0], &u);
    for (int k = 2; k < profile->count; ++k) {
        gm_point w;
        gm_unitvector_build(&profile->points[1], &profile->points[k], &w);
        const double c = dot(u, w);
        // Skips points in line with the first segment, whose cross product would give no usable
        // direction. For (1,0), (0,0), (0,1) the cosine is 0 and the normal becomes (0,0,1). If
        // all points lie on one line, the old normal stays.
        if (c > -cosTol && c < cosTol) {
            gm_point nrm = cross(u, w);
            if (gm_vector_normalize(&nrm) == 0) {
                profile->normal = nrm;
            }
            return;
        }
    }
}

// Writes one direction per segment, then the end directions. Room for count + 1 entries is
// demanded for every kind, though only an arc fills the last one.
int gm_skinprofile_directions(const gm_skinprofile* profile, gm_point* out, int room)
{
    const int c = profile->count;
    if (c < 2 || room < c + 1) {
        return -1;
    }
    for (int i = 0; i + 1 < c; ++i) {
        gm_unitvector_build(&profile->points[i], &profile->points[i + 1], &out[i]);
    }
    if (profile->kind == 0) {
        // The last point starts no segment, so it repeats the direction of the one before.
        out[c - 1] = out[c - 2];
        return 0;
    }
    // At an arc's ends the chords are replaced by the normal crossed with the radius: about the
    // origin with normal z, the point (1,0,0) gives (0,1,0). The last point's direction goes to c
    // - 1 and the first point's to the extra entry c.
    gm_point last = cross(profile->normal, sub(profile->points[c - 1], profile->centre));
    gm_point first = cross(profile->normal, sub(profile->points[0], profile->centre));
    gm_vector_normalize(&last);
    gm_vector_normalize(&first);
    out[c - 1] = last;
    out[c] = first;
    return 0;
}

// The centre and points are moved as positions, the normal and major axis as directions. The major
// axis has a meaning only for arcs.
void gm_skinprofile_to_cs(gm_skinprofile* profile, const gm_cs* cs)
{
    gm_point_trans_to_cs(&profile->centre, cs, &profile->centre);
    gm_vector_trans_to_cs(&profile->normal, cs, &profile->normal);
    if (profile->kind == 1) {
        gm_vector_trans_to_cs(&profile->majorAxis, cs, &profile->majorAxis);
    }
    gm_poly_trans_to_cs(profile->points, profile->count, cs);
}

// A point whose line gives no intersection stays where it was and the rest are still projected, so
// -1 means a partly projected profile. The centre and normal are not touched.
int gm_skinprofile_project_to_plane(gm_skinprofile* profile, const gm_point* planePoint, const gm_point* planeNormal,
                                    const gm_point* direction)
{
    int rc = 0;
    for (int i = 0; i < profile->count; ++i) {
        gm_point out;
        if (gm_line_plane_intersection(&profile->points[i], direction, planePoint, planeNormal, &out) == 0) {
            profile->points[i] = out;
        } else {
            rc = -1;
        }
    }
    return rc;
}
