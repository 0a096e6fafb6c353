// One face against the picture: the side and outline tests of each segment, the clipping at the
// outline and at the face plane, and the disc rules of arcs and circles.
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hidden_impl.h"
#include "geometry/pictures/gm_nodepoly.h"

using namespace gmv;
using gmhide::Face;
using gmhide::Item;
using gmhide::Node;

namespace {

// A point of the walk with its side of the face plane (-1 behind, 0 in it, 1 in front) and, once
// asked, its place in the outline (0 outside, 1 on it, 2 inside) with its vertex numbers.
struct Pt {
    gm_point p;
    int side;
    int loc;
    int vno, pno;
};

struct Split {
    Pt at;
    uint16_t pen;
};

// What hiding did to one segment: A's new pen and the split points after A, each with the pen of
// the piece it starts (two at most: a segment has one hidden stretch against a convex face).
struct SegResult {
    uint16_t penA;
    Split splits[2];
    int n = 0;
    bool leftAlone = false, hid = false, visible = false;
    void add(const Pt& at, uint16_t pen) { splits[n++] = {at, pen}; }
};

struct Flags {
    bool visibleSeen = false, changed = false, leftAlone = false;
};

// The crossing of segment A-B with C-D in XY, its z taken along A-B; returns the squared XY distance
// from A, or -1 when the two do not cross.
double crossingXY(const gm_point& a, const gm_point& b, const gm_point& c, const gm_point& d, gm_point& x)
{
    const double t4 = gm_module_state_ptr()->fourthTol;
    const double e = 1.2 * t4 * t4;
    const double abx = b.x - a.x, aby = b.y - a.y, cdx = d.x - c.x, cdy = d.y - c.y;
    const double lab2 = abx * abx + aby * aby, lcd2 = cdx * cdx + cdy * cdy;
    if (lab2 < e || lcd2 < e) {
        return -1;
    }
    const double den = abx * cdy - aby * cdx;
    if (std::fabs(den) <= 1e-10 * std::sqrt(lab2 * lcd2)) {
        return -1;
    }
    const double s = ((c.x - a.x) * cdy - (c.y - a.y) * cdx) / den;
    x = {a.x + abx * s, a.y + aby * s, 0};
    if (dist2xy(x, a) > lab2 + e || dist2xy(x, b) > lab2 + e || dist2xy(x, c) > lcd2 + e ||
        dist2xy(x, d) > lcd2 + e) {
        return -1;
    }
    const double ax = std::sqrt(dist2xy(a, x));
    x.z = ax <= 1e-4 ? a.z : a.z + (b.z - a.z) * (ax / std::sqrt(lab2 + e));
    return ax * ax;
}

struct Walker {
    gm_hide_context& c;
    const Face& f;
    Flags& flags;

    Pt point(const gm_point& p) const { return {p, gm_point_plane_side(&p, &f.P, &f.N), -1, 0, 0}; }
    void locate(Pt& q) const
    {
        if (q.loc < 0) {
            q.loc = gm_nodepoly_point_locate_xy(&q.p, f.verts, f.nv, &q.vno, &q.pno);
        }
    }
    int locateAt(const gm_point& p) const { return gm_nodepoly_point_locate_xy(&p, f.verts, f.nv, nullptr, nullptr); }
    bool sameEdge(const Pt& a, const Pt& b) const { return gm_nodepoly_same_edge(a.vno, a.pno, b.vno, b.pno) != 0; }
    bool beyondBox(const gm_point& a, const gm_point& b) const
    {
        return (a.x > f.B1.x && b.x > f.B1.x) || (a.x < f.B0.x && b.x < f.B0.x) || (a.y > f.B1.y && b.y > f.B1.y) ||
               (a.y < f.B0.y && b.y < f.B0.y);
    }
    // Where the line q1-q2 crosses the face plane.
    Pt planeCrossing(const Pt& q1, const Pt& q2) const
    {
        const gm_point d = sub(q2.p, q1.p);
        const double den = dot(f.N, d);
        double tau = den != 0 ? dot(f.N, sub(f.P, q1.p)) / den : 0.5;
        tau = std::fmin(1.0, std::fmax(0.0, tau));
        Pt x = point(addScaled(q1.p, d, tau));
        x.side = 0;
        return x;
    }

    // Depth decision of the piece q1-q2 whose ends lie inside or on the outline: 0 visible, 3 hidden,
    // 1 hidden from q1 to the plane crossing x, 2 hidden from x to q2. On the boundary, two ends in
    // the plane of an in-plane face are hidden only when the piece's midpoint lies inside.
    int depth(const Pt& q1, const Pt& q2, bool boundary, Pt& x) const
    {
        const int s1 = q1.side, s2 = q2.side;
        if ((s1 < 0 && s2 < 1) || (s2 < 0 && s1 < 1)) {
            return 3;
        }
        if (!f.inPlane) {
            if (s1 >= 0 && s2 >= 0) {
                return 0;
            }
        } else {
            if ((s1 > 0 && s2 >= 0) || (s2 > 0 && s1 >= 0)) {
                return 0;
            }
            if (s1 == 0 && s2 == 0) {
                return !boundary || locateAt(scale(add(q1.p, q2.p), 0.5)) == 2 ? 3 : 0;
            }
        }
        x = planeCrossing(q1, q2);
        return s1 < 0 ? 1 : 2;
    }

    // Hides the stretch of the segment from `from` (null: A) to `to` (null: B).
    static void hideSpan(SegResult& r, const Pt* from, const Pt* to, uint16_t own, uint16_t h)
    {
        if (from) {
            r.add(*from, h);
        } else {
            r.penA = h;
        }
        if (to) {
            r.add(*to, own);
        }
    }

    // Applies a depth decision to the piece from s to e (segment order; null for A and B), which the
    // decision looked at from s to e (forward) or from e to s.
    static void apply(SegResult& r, int d, const Pt* s, const Pt* e, bool forward, const Pt& x, uint16_t own,
                      uint16_t h)
    {
        if (d == 3) {
            hideSpan(r, s, e, own, h);
        } else if (d == 1 || d == 2) {
            const bool fromStart = (d == 1) == forward;
            fromStart ? hideSpan(r, s, &x, own, h) : hideSpan(r, &x, e, own, h);
        }
    }

    // Cuts the segment at the outline and the plane: fills r with A's pen and the split points.
    void clip(SegResult& r, Pt& A, Pt& B, uint16_t own) const
    {
        const uint16_t h = c.hiddenPenFor(own);
        Pt x{};
        if (A.loc == 1 && B.loc == 1) {
            apply(r, depth(A, B, true, x), nullptr, nullptr, true, x, own, h);
            return;
        }
        if (dist2xy(A.p, B.p) < c.shortestSq) {
            const int t = f.t;
            if ((A.loc == 2 && A.side <= t) || (B.loc == 2 && B.side <= t) || (A.loc == 1 && A.side < 0) ||
                (B.loc == 1 && B.side < 0)) {
                r.penA = h;
            }
            return;
        }
        if (A.loc >= 1 && B.loc >= 1) {
            apply(r, depth(A, B, false, x), nullptr, nullptr, true, x, own, h);
            return;
        }
        Pt y1{}, y2{};
        int found = 0;
        for (int k = 0; k < f.nv && found < 2; ++k) {
            gm_point y;
            const gm_point v1 = gm_node_point(f.verts[k]), v2 = gm_node_point(f.verts[(k + 1) % f.nv]);
            if (crossingXY(A.p, B.p, v1, v2, y) < 0 || dist2xy(y, A.p) <= 1e-10 || dist2xy(y, B.p) <= 1e-10) {
                continue;
            }
            if (found == 0) {
                y1 = point(y);
                found = 1;
                if (A.loc >= 1 || B.loc >= 1) {
                    break;
                }
            } else if (dist2xy(y, y1.p) > 1e-10) {
                y2 = point(y);
                found = 2;
            }
        }
        if (found == 0) {
            const gm_point m = scale(add(A.p, B.p), 0.5);
            if (locateAt(m) >= 1 && locateAt(scale(add(A.p, m), 0.5)) >= 1 && locateAt(scale(add(m, B.p), 0.5)) >= 1) {
                r.penA = h;
            }
            return;
        }
        if (A.loc >= 1) {
            apply(r, depth(A, y1, A.loc == 1, x), nullptr, &y1, true, x, own, h);
        } else if (B.loc >= 1) {
            apply(r, depth(B, y1, B.loc == 1, x), &y1, nullptr, false, x, own, h);
        } else if (found == 2) {
            if (dist2xy(y2.p, A.p) < dist2xy(y1.p, A.p)) {
                std::swap(y1, y2);
            }
            apply(r, depth(y1, y2, true, x), &y1, &y2, true, x, own, h);
        } else {
            const int l1 = locateAt(scale(add(A.p, y1.p), 0.5)), l2 = locateAt(scale(add(y1.p, B.p), 0.5));
            if (l1 >= 1 && l2 >= 1) {
                r.penA = h;
            } else if (l1 >= 1) {
                apply(r, depth(A, y1, false, x), nullptr, &y1, true, x, own, h);
            } else if (l2 >= 1) {
                apply(r, depth(B, y1, false, x), &y1, nullptr, false, x, own, h);
            }
        }
    }

    // A piece behind the face whose ends lie on one edge of the outline runs along the face's border:
    // it is removed (99) rather than drawn as hidden.
    void removeAlongBorder(SegResult& r, Pt& A, Pt& B) const
    {
        if (c.hiddenType == 99 || !(r.n == 2 || (r.n == 1 && (A.loc == 1 || B.loc == 1)))) {
            return;
        }
        Pt& s1 = r.splits[0].at;
        locate(s1);
        auto behindAlong = [&](Pt& a, Pt& b) {
            locate(a);
            locate(b);
            return a.side < 0 && b.side < 0 && sameEdge(a, b);
        };
        if (behindAlong(A, s1)) {
            r.penA = 99;
        }
        if (r.n == 2 && B.side < 0 && B.loc == 1 && s1.side < 0 && s1.loc == 1) {
            Pt& s2 = r.splits[1].at;
            if (behindAlong(s1, s2)) {
                r.splits[0].pen = 99;
            }
            if (behindAlong(s2, B)) {
                r.splits[1].pen = 99;
            }
        }
    }

    SegResult segment(Pt& A, Pt& B, uint16_t pen) const
    {
        SegResult r;
        r.penA = pen;
        if (c.leftAlone(pen)) {
            r.leftAlone = true;
            return r;
        }
        if ((A.side > f.t && B.side > f.t) || beyondBox(A.p, B.p)) {
            r.visible = true;
            return r;
        }
        locate(A);
        locate(B);
        if (A.side < 0 && B.side < 0 && sameEdge(A, B)) {
            r.penA = 99;
            r.hid = true;
            return r;
        }
        clip(r, A, B, pen);
        const bool whole = r.n == 0 && r.penA != pen;
        r.hid = r.penA != pen || r.n > 0;
        r.visible = !whole;
        removeAlongBorder(r, A, B);
        return r;
    }

    // Hides the segment from a to b with the split points between them; a keeps its place and gets
    // its new pen, the list of split points is rebuilt.
    void sequence(Node& a, std::vector<Node>* splits, const Node& b, Flags& own)
    {
        const size_t inner = splits ? splits->size() : 0;
        std::vector<Node> out;
        Pt cur = point(a.p);
        for (size_t k = 0; k <= inner; ++k) {
            const Node& from = k == 0 ? a : (*splits)[k - 1];
            const Node& to = k == inner ? b : (*splits)[k];
            Pt next = point(to.p);
            SegResult r = segment(cur, next, from.pen);
            own.leftAlone |= r.leftAlone;
            own.changed |= r.hid;
            own.visibleSeen |= r.visible;
            uint16_t last = r.penA;
            if (k == 0) {
                a.pen = r.penA;
            } else {
                out.push_back({GMNODE_HIDE_POINT, r.penA, from.p});
            }
            for (int s = 0; s < r.n; ++s) {
                if (r.splits[s].pen != last) {
                    out.push_back({GMNODE_HIDE_POINT, r.splits[s].pen, r.splits[s].at.p});
                    last = r.splits[s].pen;
                }
            }
            cur = next;
        }
        if (splits) {
            *splits = std::move(out);
        } else if (!out.empty()) {
            addSplits(&a, std::move(out));
        }
    }

    void addSplits(Node* a, std::vector<Node>&& out)
    {
        const size_t at = static_cast<size_t>(a - c.nodes.data());
        c.splitSlot[at] = static_cast<int>(c.splits.size());
        c.splits.push_back(std::move(out));
    }

    std::vector<Node>* splitsOf(int node)
    {
        const int slot = c.splitSlot[static_cast<size_t>(node)];
        return slot < 0 ? nullptr : &c.splits[static_cast<size_t>(slot)];
    }

    void segmentItem(const Item& item)
    {
        Flags own;
        sequence(c.nodes[static_cast<size_t>(item.first)], splitsOf(item.first), c.nodes[static_cast<size_t>(item.last)],
                 own);
        flags.visibleSeen |= own.visibleSeen;
        flags.changed |= own.changed;
    }

    // The disc rules: an arc or circle concentric with a disc or ring face, judged as a whole. True
    // when they decided it.
    bool discRules(Node& head, const gm_point& C, const gm_point& n, double r) const
    {
        if (f.rims == 0) {
            return false;
        }
        const double cosTol = gm_module_state_ptr()->angleTolCos;
        const double r2 = r * r;
        const bool onR1 = std::fabs(r2 - f.R1sq) <= 1e-10, onR2 = f.rims == 2 && std::fabs(r2 - f.R2sq) <= 1e-10;
        const gm_point pc = sub(C, f.P);
        const gm_point offAxis = addScaled(pc, f.N, -dot(pc, f.N));
        if (f.disc && C.z < f.P.z + 1e-5 && std::fabs(f.N.z) > cosTol && std::fabs(n.z) > cosTol &&
            dot(offAxis, offAxis) <= 1e-10) {
            const bool onRim = onR1 || onR2;
            if (std::fabs(C.z - f.P.z) <= 5e-5 && (onRim || !f.inPlane)) {
                flags.visibleSeen = true;
                return true;
            }
            if (r2 < f.R2sq - 1e-10 || r2 > f.R1sq + 1e-10) {
                flags.visibleSeen = true;
                return true;
            }
            head.pen = onRim && C.z < f.P.z - 5e-5 ? 99 : c.hiddenType;
            flags.changed = true;
            return true;
        }
        if (dist2(f.P, C) <= 1e-10 && std::fabs(dot(f.N, n)) > cosTol) {
            if (onR1 || onR2) {
                flags.visibleSeen = true;
                return true;
            }
            if (f.inPlane && f.disc && r2 > f.R2sq && r2 < f.R1sq) {
                head.pen = c.hiddenType;
                flags.changed = true;
                return true;
            }
        }
        return false;
    }

    void arcItem(Item& item)
    {
        Node& head = c.nodes[static_cast<size_t>(item.first)];
        if (c.leftAlone(head.pen)) {
            item.runGone = true;
            return;
        }
        const bool circle = head.type == GMNODE_CIRCLE_CENTER;
        const gm_point C = head.p, n = c.nodes[static_cast<size_t>(item.first + 1)].p;
        const gm_point axis = c.nodes[static_cast<size_t>(item.first + 2)].p;
        const double r = circle ? axis.x : std::sqrt(dot(axis, axis));
        const double ratio = circle ? 1.0 : c.nodes[static_cast<size_t>(item.first + 3)].p.z;
        if ((circle || (ratio >= 0.999 && ratio < 1.001)) && discRules(head, C, n, r)) {
            return;
        }
        if (item.runGone) {
            return;
        }
        Flags own;
        bool has97 = false;
        for (int j = item.runStart; j < item.last; ++j) {
            has97 |= c.nodes[static_cast<size_t>(j)].pen == 97;
            sequence(c.nodes[static_cast<size_t>(j)], splitsOf(j), c.nodes[static_cast<size_t>(j + 1)], own);
        }
        flags.visibleSeen |= own.visibleSeen;
        flags.changed |= own.changed;
        if (own.changed || own.leftAlone) {
            head.pen = own.visibleSeen ? gmhide::kRebuildPen : has97 ? uint16_t(99) : c.hiddenType;
        }
    }
};

bool anyLive(const gm_hide_context& c, int node)
{
    if (!c.leftAlone(c.nodes[static_cast<size_t>(node)].pen)) {
        return true;
    }
    const int slot = c.splitSlot[static_cast<size_t>(node)];
    if (slot >= 0) {
        for (const Node& s : c.splits[static_cast<size_t>(slot)]) {
            if (!c.leftAlone(s.pen)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool gmhide::itemLive(const gm_hide_context& c, const Item& item)
{
    if (item.runStart < 0) {
        return anyLive(c, item.first);
    }
    if (item.runGone || c.leftAlone(c.nodes[static_cast<size_t>(item.first)].pen)) {
        return false;
    }
    for (int j = item.runStart; j < item.last; ++j) {
        if (anyLive(c, j)) {
            return true;
        }
    }
    return false;
}

void gmhide::hideItems(gm_hide_context& c, const Face& f, const std::vector<int>& cands, bool& visibleSeen,
                       bool& changed)
{
    Flags flags;
    Walker w{c, f, flags};
    for (int k : cands) {
        Item& item = c.items[static_cast<size_t>(k)];
        if (item.runStart < 0) {
            w.segmentItem(item);
        } else {
            w.arcItem(item);
        }
    }
    visibleSeen |= flags.visibleSeen;
    changed |= flags.changed;
}
