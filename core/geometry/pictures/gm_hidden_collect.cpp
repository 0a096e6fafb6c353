// The result of a hide context: polylines cut at their pen changes with the gap and shortest-piece
// rules, partly hidden arcs rebuilt from their point runs, markers and runs dropped.
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/pictures/gm_hidden_impl.h"
#include "geometry/pictures/gm_picture_nodes.h"

using namespace gmv;
using gmhide::Node;
using gmpic::makeNode;

namespace {

// A further start point counts as inner, just as in findItems, so both walks see the same
// polylines.
bool innerPolylineNode(uint16_t t)
{
    return t == GMNODE_PLINE_STARTPOINT || t == GMNODE_PLINE_MIDPOINT || t == GMNODE_HIDE_POINT;
}

// The node and the split points that follow it.
void appendWithSplits(const gm_hide_context& c, size_t i, std::vector<Node>& seq)
{
    seq.push_back(c.nodes[i]);
    const int slot = c.splitSlot[i];
    // A slot of -1 means the node has no split points; any other value indexes c.splits.
    if (slot >= 0) {
        const std::vector<Node>& s = c.splits[static_cast<size_t>(slot)];
        seq.insert(seq.end(), s.begin(), s.end());
    }
}

gm_point towards(const gm_point& from, const gm_point& to, double d)
{
    gm_point p;
    gm_point_move_p(&p, &from, &to, d);
    return p;
}

// Walks the context's nodes once. Each handler returns the index after the nodes it used up, and
// the context itself is only read.
class Collector {
public:
    explicit Collector(const gm_hide_context& c) : c_(c) {}

    std::vector<gm_node> run()
    {
        const size_t count = c_.nodes.size();
        size_t i = 0;
        while (i < count) {
            const Node& n = c_.nodes[i];
            if (n.type == GMNODE_PLINE_STARTPOINT) {
                i = polyline(i);
            } else if ((n.type == GMNODE_ARC_CENTER && i + 4 <= count) ||
                       (n.type == GMNODE_CIRCLE_CENTER && i + 3 <= count)) {
                i = arc(i, n.type == GMNODE_ARC_CENTER ? 4 : 3);
            } else {
                if (n.type != GMNODE_OBJECT_MARKER && n.type != GMNODE_HIDE_POINT) {
                    out_.push_back(makeNode(n.type, n.pen, n.p));
                }
                ++i;
            }
        }
        // Moving out_ away leaves the collector empty, so one object serves one run.
        return std::move(out_);
    }

private:
    const gm_hide_context& c_;
    std::vector<gm_node> out_;

    // Pen 99 counts as not visible even when the hidden line type is another number.
    bool visible(uint16_t pen) const { return pen != c_.hiddenType && pen != 99; }

    // Collects the polyline starting at i and writes its pieces; returns the node after it.
    size_t polyline(size_t i)
    {
        const size_t count = c_.nodes.size();
        std::vector<Node> seq;
        appendWithSplits(c_, i, seq);
        size_t j = i + 1;
        // Stays false when another node type or the end of the picture breaks the polyline off.
        // The breaking node is then not consumed, and run handles it next.
        bool hasEnd = false;
        for (; j < count; ++j) {
            const uint16_t t = c_.nodes[j].type;
            if (innerPolylineNode(t)) {
                appendWithSplits(c_, j, seq);
            } else {
                hasEnd = t == GMNODE_PLINE_ENDPOINT;
                if (hasEnd) {
                    seq.push_back(c_.nodes[j]);
                    ++j;
                }
                break;
            }
        }
        // A node's pen holds for the stretch from it to the next node, so a split point with the
        // pen of the node before it changes nothing and goes. With pens 1, 98, 98, 1 the second 98
        // is dropped if it is a split point; ordinary vertices stay because the line may bend
        // there.
        std::vector<Node> kept;
        for (const Node& n : seq) {
            if (n.type == GMNODE_HIDE_POINT && !kept.empty() && n.pen == kept.back().pen) {
                continue;
            }
            kept.push_back(n);
        }
        pieces(kept, hasEnd);
        return j;
    }

    // Writes the polyline as pieces of one pen kind each; visible pieces give way by the gap where they
    // meet hidden ones, and a visible stretch shorter than gap plus shortest piece is dropped.
    void pieces(const std::vector<Node>& seq, bool hasEnd)
    {
        // With a gap of 0.5 and a shortest piece of 1, cut is 1.5: a visible stretch must be at
        // least that long to leave a piece of length 1 after giving up its gap.
        const double gap = c_.gap, cut = c_.gap + c_.shortest;
        const double tol = gm_equpoint_tolerance();
        const size_t m = seq.size();
        out_.push_back(makeNode(GMNODE_PLINE_STARTPOINT, seq[0].pen, seq[0].p));
        uint16_t cur = seq[0].pen;
        // Set when the visible stretch after a hidden piece was too short. No piece is open then,
        // so the next node has to start one, or, if it is the end point, nothing is written.
        bool startNext = false;
        for (size_t k = 1; k < m; ++k) {
            const Node& q = seq[k];
            if (hasEnd && k == m - 1) {
                if (!startNext) {
                    out_.push_back(makeNode(GMNODE_PLINE_ENDPOINT, q.pen, q.p));
                }
                break;
            }
            if (startNext) {
                out_.push_back(makeNode(GMNODE_PLINE_STARTPOINT, q.pen, q.p));
                startNext = false;
            } else if (q.pen == cur) {
                out_.push_back(makeNode(GMNODE_PLINE_MIDPOINT, q.pen, q.p));
            } else if (visible(cur) && !visible(q.pen)) {
                // The distance is taken from the last node written, which may already be shifted
                // by the gap at the other end of the visible stretch.
                const gm_point before = gm_node_point(out_.back());
                if (std::sqrt(dist2(q.p, before)) < cut) {
                    // A lone start point would leave a piece without length, so it is taken back.
                    // Otherwise only the last short segment goes and the piece ends at the node
                    // before it, with pen 0 as on the other end points written here.
                    if (out_.back().type == GMNODE_PLINE_STARTPOINT) {
                        out_.pop_back();
                    } else {
                        out_.back().type = GMNODE_PLINE_ENDPOINT;
                        out_.back().pen = 0;
                    }
                    out_.push_back(makeNode(GMNODE_PLINE_STARTPOINT, q.pen, q.p));
                } else if (gap > tol) {
                    out_.push_back(makeNode(GMNODE_PLINE_ENDPOINT, 0, towards(q.p, before, gap)));
                    out_.push_back(makeNode(GMNODE_PLINE_STARTPOINT, q.pen, q.p));
                } else {
                    out_.push_back(makeNode(GMNODE_PLINE_MIDPOINT, q.pen, q.p));
                }
            } else if (!visible(cur) && visible(q.pen) && k + 1 < m) {
                const gm_point after = seq[k + 1].p;
                // The visible stretch up to the next node is too short to draw: the hidden piece
                // is closed here and the next node opens a new one.
                if (std::sqrt(dist2(after, q.p)) < cut) {
                    out_.push_back(makeNode(GMNODE_PLINE_ENDPOINT, 0, q.p));
                    startNext = true;
                } else if (gap > tol) {
                    // The hidden piece keeps its full length up to the change; only the visible
                    // side moves back by the gap.
                    out_.push_back(makeNode(GMNODE_PLINE_ENDPOINT, 0, q.p));
                    out_.push_back(makeNode(GMNODE_PLINE_STARTPOINT, q.pen, towards(q.p, after, gap)));
                } else {
                    out_.push_back(makeNode(GMNODE_PLINE_MIDPOINT, q.pen, q.p));
                }
            } else {
                out_.push_back(makeNode(GMNODE_PLINE_MIDPOINT, q.pen, q.p));
            }
            cur = q.pen;
        }
    }

    // Writes an arc or circle whose head starts at i and drops its point run; returns the node after it.
    size_t arc(size_t i, size_t len)
    {
        const size_t count = c_.nodes.size();
        size_t runEnd = i + len;
        while (runEnd < count && c_.nodes[runEnd].type == GMNODE_HIDE_POINT) {
            ++runEnd;
        }
        // Only a head marked with kRebuildPen and followed by at least two run points is rebuilt.
        // Any other head is copied with the pen it has, and its run is dropped in both cases.
        if (c_.nodes[i].pen == gmhide::kRebuildPen && runEnd > i + len + 1) {
            rebuild(i, len, runEnd);
        } else {
            for (size_t k = i; k < i + len; ++k) {
                out_.push_back(makeNode(c_.nodes[k].type, c_.nodes[k].pen, c_.nodes[k].p));
            }
        }
        return runEnd;
    }

    // One stretch of equal pen, from angle a to angle b in radians; b may exceed 2 pi when the
    // stretch passes the zero direction.
    struct Run {
        double a, b;
        uint16_t pen;
    };

    // Angle of a point about the centre from the x axis towards side, in [0, 2 pi).
    static double angleOf(const gm_point& u, const gm_point& side, const gm_point& centre, const gm_point& p)
    {
        const gm_point v = sub(p, centre);
        const double a = gm_angle_around(&u, &side, &v);
        return a >= GM_2PI ? a - GM_2PI : a;
    }

    // The ellipse parameter of a polar angle, keeping its whole turns.
    static double paramOf(double angle, double ratio)
    {
        // So close to a circle, angle and parameter are taken as equal.
        if (ratio >= 0.999) {
            return angle;
        }
        // The conversion gets an angle within one turn and the turns are added back. For 7.0 one
        // turn of about 6.283 is set aside, 0.717 is converted, and the result stays above 2 pi.
        const double turns = std::floor(angle / GM_2PI) * GM_2PI;
        return turns + gm_ellipse_param_of_angle(angle - turns, ratio);
    }

    // Rebuilds a partly hidden arc from its point run: one arc per stretch of equal pen.
    void rebuild(size_t i, size_t len, size_t runEnd)
    {
        const bool circle = c_.nodes[i].type == GMNODE_CIRCLE_CENTER;
        const gm_point C = c_.nodes[i].p, n = c_.nodes[i + 1].p;
        std::vector<Node> seq;
        for (size_t k = i + len; k < runEnd; ++k) {
            appendWithSplits(c_, k, seq);
        }
        gm_point axis;
        double r, ratio;
        if (circle) {
            // A circle has no axis of its own, so the first run point sets the zero direction and
            // its run starts at angle 0.
            axis = sub(seq[0].p, C);
            // The lower bound of 0.1 keeps the later divisions by r away from zero.
            r = std::max(c_.nodes[i + 2].p.x, 0.1);
            ratio = 1.0;
        } else {
            axis = c_.nodes[i + 2].p;
            r = dot(axis, axis) < 1e-8 ? 0.1 : std::sqrt(dot(axis, axis));
            ratio = c_.nodes[i + 3].p.z;
        }
        // Only the copies are normalized; axis keeps its length because gm_ellipse takes the size
        // of the curve from it.
        gm_point u = axis, side = cross(n, axis);
        gm_vector_normalize(&u);
        gm_vector_normalize(&side);
        // Runs of equal pen with their angles rising along the run (a wrap past 2 pi adds a turn).
        std::vector<Run> runs;
        for (size_t k = 0; k + 1 < seq.size(); ++k) {
            const double a = angleOf(u, side, C, seq[k].p);
            double b = angleOf(u, side, C, seq[k + 1].p);
            if (!runs.empty() && runs.back().pen == seq[k].pen) {
                // Angles come back below 2 pi, so a run ending at 6.1 whose next point lies at 0.1
                // gets 6.383. This needs neighbouring points less than half a turn apart.
                while (b <= runs.back().b - GM_PI) {
                    b += GM_2PI;
                }
                runs.back().b = b;
                continue;
            }
            while (b < a - GM_PI) {
                b += GM_2PI;
            }
            runs.push_back({a, b, seq[k].pen});
        }
        // A circle's first and last runs meet at its starting point, so with equal pens they are
        // one stretch. Runs 0 to 1, 1 to 4 and 4 to 6.283 with the outer two alike become 1 to 4
        // and 4 to 7.283.
        if (circle && runs.size() >= 2 && runs.front().pen == runs.back().pen) {
            double b = runs.front().b;
            while (b <= runs.back().a) {
                b += GM_2PI;
            }
            runs.back().b = b;
            runs.erase(runs.begin());
        }
        const size_t nr = runs.size();
        for (size_t k = 0; k < nr; ++k) {
            Run run = runs[k];
            if (run.pen == 99) {
                continue;
            }
            // The gap is a length, so dividing by r makes it an angle: 0.5 at radius 10 is 0.05. A
            // circle's run has neighbours on both sides, while the outer ends of an open arc are
            // its own ends and stay in place.
            if (run.pen != c_.hiddenType && nr >= 2) {
                if (circle || k > 0) {
                    run.a += c_.gap / r;
                }
                if (circle || k + 1 < nr) {
                    run.b -= c_.gap / r;
                }
            }
            // Also catches runs that the gaps have turned inside out. Hidden runs have to pass
            // this test too.
            if (run.b - run.a <= c_.shortest / r) {
                continue;
            }
            gm_model m;
            gm_model_init(&m);
            if (gm_ellipse(&m, run.pen, &C, &n, &axis, paramOf(run.a, ratio), paramOf(run.b, ratio), ratio) == 0) {
                out_.insert(out_.end(), m.nodes, m.nodes + m.count);
            }
            gm_model_release(&m);
        }
    }
};

} // namespace

// May throw std::bad_alloc, which gm_edgepic_hide_get_result catches.
std::vector<gm_node> gmhide::collect(const gm_hide_context& c)
{
    return Collector(c).run();
}
