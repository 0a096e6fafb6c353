// Edge-picture operations: box, drawing order, removing a pen, plan pictures and polyline pictures.
#include "geometry/pictures/gm_edgepic_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_picture_nodes.h"
#include "geometry/polygon/gm_poly.h"

using namespace gmv;
using gmpic::makeNode;
using gmpic::setPoint;

namespace {

// An arc takes four nodes in a row: centre, normal, base axis, then a node holding start angle,
// end angle and axis ratio in x, y and z. A circle takes centre, normal and a node with the radius
// in x.
constexpr int kArcNodes = 4;
constexpr int kCircleNodes = 3;

// Squared, so that it can be compared with squared distances without taking a root.
double pointTolSq()
{
    const double t = gm_equpoint_tolerance();
    return t * t;
}

gm_point flatPoint(const gm_node& n)
{
    return {n.x, n.y, 0};
}

// Appends a polyline through the points in one pen: 1001, 1002 ..., 1003 (pen 0 unless endPen is set).
void appendPolyline(std::vector<gm_node>& out, const gm_point* pts, int n, uint16_t pen, uint16_t endPen)
{
    // Needs at least two points; with exactly two the loop adds nothing and the result is a single
    // segment.
    out.push_back(makeNode(GMNODE_PLINE_STARTPOINT, pen, pts[0]));
    for (int k = 1; k + 1 < n; ++k) {
        out.push_back(makeNode(GMNODE_PLINE_MIDPOINT, pen, pts[k]));
    }
    out.push_back(makeNode(GMNODE_PLINE_ENDPOINT, endPen, pts[n - 1]));
}

// The smallest angle from theta to the range swept counter-clockwise from start to end (0 inside it).
double angleFromRange(double theta, double start, double end)
{
    // The sweep is brought into (0, 2π], so equal angles or a whole turn count as the full circle,
    // not as an empty range.
    double sweep = std::fmod(end - start, GM_2PI);
    if (sweep <= 0) {
        sweep += GM_2PI;
    }
    double phi = std::fmod(theta - start, GM_2PI);
    if (phi < 0) {
        phi += GM_2PI;
    }
    if (phi <= sweep) {
        return 0;
    }
    // In the gap, phi - sweep leads back to the end and 2π - phi leads on to the start. For the
    // range 0 to 90 degrees and theta 180 these are 90 and 180, so the result is 90.
    return std::min(phi - sweep, GM_2PI - phi);
}

// Plan form of a circle (centre, normal, radius nodes).
void planCircle(std::vector<gm_node>& out, const gm_node* n)
{
    const gm_point c = flatPoint(n[0]), normal = gm_node_point(n[1]);
    const double r = n[2].x;
    // With the normal this close to vertical the plan is taken as a true circle, so the circle
    // nodes stay and just the centre loses its z.
    if (std::fabs(normal.z) > 0.9999) {
        out.push_back(n[0]);
        setPoint(out.back(), c);
        out.push_back(n[1]);
        out.push_back(n[2]);
        return;
    }
    // This horizontal direction lies in the circle's own plane, so the radius along it keeps its
    // full length in the plan and becomes the major axis.
    gm_point a = cross({0, 0, 1}, normal);
    gm_vector_normalize(&a);
    // The z of the unit normal is the plan's axis ratio: a circle tilted by 60 degrees has 0.5 and
    // appears half as wide as long. Below 0.008 it is drawn as its diameter along a.
    if (std::fabs(normal.z) >= 0.008) {
        out.push_back(makeNode(GMNODE_ARC_CENTER, n[0].pen, c));
        out.push_back(makeNode(GMNODE_ARC_NORMAL, 0, {0, 0, 1}));
        out.push_back(makeNode(GMNODE_ARC_BASEAXIS, 0, scale(a, r)));
        out.push_back(makeNode(GMNODE_ARC_PARAMS, 0, {0, GM_2PI, std::fabs(normal.z)}));
    } else {
        out.push_back(makeNode(GMNODE_PLINE_STARTPOINT, n[0].pen, addScaled(c, a, r)));
        out.push_back(makeNode(GMNODE_PLINE_ENDPOINT, 0, addScaled(c, a, -r)));
    }
}

// Plan form of an elliptic arc seen obliquely: its points, or a line when seen edge-on.
void planEllipticArc(std::vector<gm_node>& out, const gm_node* n)
{
    // The centre keeps its z here because the points are computed in space first and flattened
    // afterwards.
    const gm_point c = gm_node_point(n[0]), normal = gm_node_point(n[1]), axis = gm_node_point(n[2]);
    gm_point pts[64];
    int k = gm_poly_ellipse_nmax(&c, &normal, &axis, n[3].x, n[3].y, n[3].z, 0.19634954084936188, pts, 64);
    // Without two points no line can be formed, so the arc's nodes are kept and the centre alone
    // is moved to z 0.
    if (k < 2) {
        out.insert(out.end(), n, n + kArcNodes);
        setPoint(out[out.size() - kArcNodes], flatPoint(n[0]));
        return;
    }
    for (int j = 0; j < k; ++j) {
        pts[j].z = 0;
    }
    if (std::fabs(normal.z) >= 0.008) {
        appendPolyline(out, pts, k, n[0].pen, 0);
        return;
    }
    const gm_point fc = flatPoint(n[0]);
    // Edge-on, the points lie practically on one line. The point farthest from the centre is one
    // extreme, and the point farthest from that is the other: positions 1, 3 and -2 along the line
    // give 3, then -2.
    int far1 = 0;
    for (int j = 1; j < k; ++j) {
        if (dist2xy(pts[j], fc) > dist2xy(pts[far1], fc)) {
            far1 = j;
        }
    }
    int far2 = 0;
    for (int j = 1; j < k; ++j) {
        if (dist2xy(pts[j], pts[far1]) > dist2xy(pts[far2], pts[far1])) {
            far2 = j;
        }
    }
    const gm_point ends[2] = {pts[far1], pts[far2]};
    appendPolyline(out, ends, 2, n[0].pen, 0);
}

// Plan form of a circular arc seen obliquely: an ellipse in the plan, or a line when seen edge-on.
void planCircularArc(std::vector<gm_node>& out, const gm_node* n)
{
    const gm_point c = flatPoint(n[0]), normal = gm_node_point(n[1]), axis = gm_node_point(n[2]);
    // Up is taken on the same side as the arc's normal, so the arc keeps its sense of rotation in
    // the plan.
    const gm_point up{0, 0, normal.z < 0 ? -1.0 : 1.0};
    gm_point a = cross(up, normal);
    gm_vector_normalize(&a);
    // This is the direction 90 degrees counter-clockwise from a in the arc's plane. It tells on
    // which side of a the old base axis lies, which the angle between the two does not.
    const gm_point side = cross(normal, a);
    double offset = gm_vector_angle(&a, &axis);
    if (gm_vector_angle(&side, &axis) > GM_PI_2) {
        offset = -offset;
    }
    // The arc's angles count from its old base axis; adding the offset makes them count from a.
    // With the axis 30 degrees counter-clockwise of a, an arc from 0 to 90 becomes 30 to 120.
    double start = n[3].x + offset, end = n[3].y + offset;
    // Both angles move together by whole turns, which leaves the span unchanged. The limits lie
    // about 0.0017 rad outside 0 and 2π, so an angle that misses them by rounding is not shifted
    // by a turn.
    while (start > 6.284930636431574) {
        start -= GM_2PI;
        end -= GM_2PI;
    }
    while (end < -0.0017453292519943279) {
        start += GM_2PI;
        end += GM_2PI;
    }
    const double r = std::sqrt(dot(axis, axis));
    if (std::fabs(normal.z) >= 0.008) {
        out.push_back(makeNode(GMNODE_ARC_CENTER, n[0].pen, c));
        out.push_back(makeNode(GMNODE_ARC_NORMAL, n[1].pen, up));
        out.push_back(makeNode(GMNODE_ARC_BASEAXIS, 0, scale(a, r)));
        out.push_back(makeNode(GMNODE_ARC_PARAMS, 0, {start, end, std::fabs(normal.z)}));
        return;
    }
    // Edge-on, the point at angle t lies at r cos t along a, so the line's ends come from the arc
    // angles closest to 0 and to π. An arc from 0 to 90 degrees gives d0 = 0 and dpi = 90, hence a
    // line from the centre to c + r a.
    const double d0 = angleFromRange(0, start, end), dpi = angleFromRange(GM_PI, start, end);
    out.push_back(makeNode(GMNODE_PLINE_STARTPOINT, n[0].pen, addScaled(c, a, -r * std::cos(dpi))));
    out.push_back(makeNode(GMNODE_PLINE_ENDPOINT, 0, addScaled(c, a, r * std::cos(d0))));
}

// Chooses the plan form by tilt and shape: a level arc stays an arc, a tilted ellipse is sampled
// into points, and a tilted circular arc is converted directly to an ellipse with shifted angles.
void planArc(std::vector<gm_node>& out, const gm_node* n)
{
    const double nz = n[1].z;
    if (std::fabs(nz) > 0.9999) {
        out.insert(out.end(), n, n + kArcNodes);
        setPoint(out[out.size() - kArcNodes], flatPoint(n[0]));
    } else if (n[3].z <= 0.9999) {
        planEllipticArc(out, n);
    } else {
        planCircularArc(out, n);
    }
}

// The drawing order of gm_edgepic_order_by_hidden; vectors may throw std::bad_alloc.
int orderByHidden(gm_model* picture)
{
    // Two lists, each in the picture's order, are joined at the end. The picture is not written
    // before that, so the -1 returns leave it as it was.
    std::vector<gm_node> hidden, other;
    const gm_node* n = picture->nodes;
    const int count = picture->count;
    int i = 0;
    while (i < count) {
        const uint16_t t = n[i].type;
        if (t == GMNODE_PLINE_STARTPOINT) {
            // A node's pen applies to the segment that starts at it, so isHidden describes the
            // segment being followed.
            bool isHidden = n[i].pen == GM_PEN_HIDDEN;
            (isHidden ? hidden : other).push_back(n[i]);
            int j = i + 1;
            for (; j < count && n[j].type != GMNODE_PLINE_ENDPOINT; ++j) {
                if (n[j].type != GMNODE_PLINE_MIDPOINT) {
                    return -1;
                }
                const bool h = n[j].pen == GM_PEN_HIDDEN;
                if (h == isHidden) {
                    (isHidden ? hidden : other).push_back(n[j]);
                    continue;
                }
                // Where the pen changes, the point is written twice: as an end in the list being
                // left and as a start in the other. A (pen 98), B (pen 1), C becomes the hidden
                // line A-B and the other line B-C.
                const gm_point p = gm_node_point(n[j]);
                (isHidden ? hidden : other).push_back(makeNode(GMNODE_PLINE_ENDPOINT, 0, p));
                isHidden = h;
                (isHidden ? hidden : other).push_back(makeNode(GMNODE_PLINE_STARTPOINT, n[j].pen, p));
            }
            if (j >= count) {
                return -1;
            }
            (isHidden ? hidden : other).push_back(n[j]);
            i = j + 1;
        } else if (t == GMNODE_ARC_CENTER || t == GMNODE_CIRCLE_CENTER) {
            const int len = t == GMNODE_ARC_CENTER ? kArcNodes : kCircleNodes;
            if (i + len > count) {
                return -1;
            }
            std::vector<gm_node>& to = n[i].pen == GM_PEN_HIDDEN ? hidden : other;
            to.insert(to.end(), n + i, n + i + len);
            i += len;
        } else {
            // Every other node type, a polyline node outside a polyline included, goes to the
            // second list whatever its pen.
            other.push_back(n[i]);
            ++i;
        }
    }
    hidden.insert(hidden.end(), other.begin(), other.end());
    // Cut polylines add nodes: running out of memory for them must leave the picture whole.
    return gmk::replaceNodes(picture, hidden);
}

} // namespace

int gm_edgepic_get_bounding_box(const gm_model* picture, gm_point* min, gm_point* max)
{
    return gm_model_get_bounding_box(picture, min, max);
}

int gm_edgepic_order_by_hidden(gm_model* picture)
{
    return gmk::guardMemory([&] { return orderByHidden(picture); });
}

void gm_edgepic_remove_lines(gm_model* picture, uint16_t pen)
{
    // The nodes are compacted in place. Each node read yields at most one written, so w does not
    // pass i and nothing unread is overwritten.
    gm_node* n = picture->nodes;
    const int count = picture->count;
    int w = 0;
    // inLine means the input is within a polyline; open means the output holds a polyline that
    // still needs its end node.
    bool inLine = false, open = false;
    for (int i = 0; i < count; ++i) {
        gm_node node = n[i];
        const uint16_t t = node.type;
        if (t == GMNODE_ARC_CENTER || t == GMNODE_CIRCLE_CENTER) {
            // The length is cut at the picture's end, so an incomplete arc or circle is kept or
            // dropped without reading beyond the nodes.
            const int len = std::min(t == GMNODE_ARC_CENTER ? kArcNodes : kCircleNodes, count - i);
            if (node.pen != pen) {
                for (int k = 0; k < len; ++k) {
                    n[w++] = n[i + k];
                }
            }
            // The loop's own increment supplies the last step.
            i += len - 1;
            continue;
        }
        if (t == GMNODE_PLINE_STARTPOINT) {
            inLine = true;
            open = node.pen != pen;
            if (open) {
                n[w++] = node;
            }
        } else if (t == GMNODE_PLINE_MIDPOINT && inLine) {
            // A middle node in the removed pen closes the piece before it, and the next one in
            // another pen starts a new piece. Removing pen 2 from A (1), B (2), C (1), D leaves
            // A-B and C-D.
            if (node.pen == pen) {
                if (open) {
                    node.type = GMNODE_PLINE_ENDPOINT;
                    node.pen = 0;
                    n[w++] = node;
                    open = false;
                }
            } else {
                if (!open) {
                    node.type = GMNODE_PLINE_STARTPOINT;
                    open = true;
                }
                n[w++] = node;
            }
        } else if (t == GMNODE_PLINE_ENDPOINT && inLine) {
            // When no piece is open, the last segment was in the removed pen and its end node goes
            // with it.
            if (open) {
                n[w++] = node;
            }
            inLine = open = false;
        } else {
            n[w++] = node;
        }
    }
    picture->count = w;
}

int gm_edgepic_to_planpic(gm_model* picture)
{
    return gmk::guardMemory([&] {
        const gm_node* n = picture->nodes;
        const int count = picture->count;
        const double tol2 = pointTolSq();
        std::vector<gm_node> out;
        out.reserve(static_cast<size_t>(count));
        // Index in out, not in the picture, of the latest face's start node; the face end uses it
        // to count what is left of the face.
        size_t faceStart = 0;
        int rc = 0;
        int i = 0;
        // Compares with the last node written, not the last one read, so short steps add up: of
        // points 0.6 T apart along a line, the second is dropped and the third, at 1.2 T, is kept.
        auto nearLast = [&](const gm_point& p) { return !out.empty() && dist2xy(flatPoint(out.back()), p) <= tol2; };
        while (i < count) {
            gm_node node = n[i];
            const uint16_t t = node.type;
            const gm_point p = flatPoint(node);
            if (t == GMNODE_ARC_CENTER || t == GMNODE_CIRCLE_CENTER) {
                const int len = t == GMNODE_ARC_CENTER ? kArcNodes : kCircleNodes;
                if (i + len > count) {
                    // i stays on the incomplete arc or circle, so that the copy after the loop
                    // starts with its first node.
                    rc = -1;
                    break;
                }
                t == GMNODE_ARC_CENTER ? planArc(out, n + i) : planCircle(out, n + i);
                i += len;
                continue;
            }
            ++i;
            switch (t) {
            case GMNODE_PFACE_STARTPOINT:
                faceStart = out.size();
                [[fallthrough]];
            case GMNODE_PLINE_STARTPOINT:
            case GMNODE_TXT_POS:
            case GMNODE_TXTLINE_POS:
                setPoint(node, p);
                out.push_back(node);
                break;
            case GMNODE_PLINE_MIDPOINT:
            case GMNODE_PFACE_MIDPOINT:
                if (!nearLast(p)) {
                    setPoint(node, p);
                    out.push_back(node);
                }
                break;
            case GMNODE_PLINE_ENDPOINT:
            case GMNODE_PFACE_ENDPOINT: {
                const uint16_t start = t == GMNODE_PLINE_ENDPOINT ? GMNODE_PLINE_STARTPOINT : GMNODE_PFACE_STARTPOINT;
                setPoint(node, p);
                // An end too close to the last point replaces it, which keeps the exact end
                // position. If that last point was the start node, the whole figure has shrunk to
                // a point and neither node is written.
                if (nearLast(p)) {
                    const bool startGoes = out.back().type == start;
                    out.pop_back();
                    if (startGoes) {
                        break;
                    }
                }
                out.push_back(node);
                // A face reduced to its start and end encloses no area, so both nodes are retyped
                // to form a polyline.
                if (t == GMNODE_PFACE_ENDPOINT && out.size() >= 2 && out.size() - faceStart == 2 &&
                    out[faceStart].type == GMNODE_PFACE_STARTPOINT) {
                    out[faceStart].type = GMNODE_PLINE_STARTPOINT;
                    out.back().type = GMNODE_PLINE_ENDPOINT;
                }
                break;
            }
            default:
                // Nodes of other types are copied whole, their z included.
                out.push_back(node);
                break;
            }
        }
        if (rc != 0) {
            // The remaining nodes are added unconverted, so a malformed picture loses none of
            // them.
            out.insert(out.end(), n + i, n + count);
        }
        const int assigned = gmpic::assignNodes(picture, out);
        return rc != 0 ? rc : assigned;
    });
}

int gm_edgepic_to_polypic(gm_model* picture, double stepDegrees)
{
    return gmk::guardMemory([&] {
        const double s = std::max(2.0, std::min(45.0, stepDegrees));
        // The 0.1 keeps a quotient just below a whole number from losing a segment to truncation.
        // A step of 7 degrees gives 51 segments, 45 gives 8.
        const int segments = static_cast<int>(360.0 / s + 0.1);
        const double stepRad = s * GM_PI / 180.0;
        const double tol2 = pointTolSq();
        const gm_node* n = picture->nodes;
        const int count = picture->count;
        std::vector<gm_node> out;
        out.reserve(static_cast<size_t>(count));
        // With the step at least 2 degrees a circle needs at most 181 points, so the 200 used for
        // arcs covers both.
        std::vector<gm_point> pts(static_cast<size_t>(std::max(segments + 1, 200)));
        int i = 0;
        while (i < count) {
            const uint16_t t = n[i].type;
            // An arc or circle that runs past the end fails these length tests and is copied node
            // by node instead.
            if (t == GMNODE_CIRCLE_CENTER && i + kCircleNodes <= count) {
                const gm_point c = gm_node_point(n[i]), normal = gm_node_point(n[i + 1]);
                gm_poly_circle(&c, n[i + 2].x, &normal, nullptr, pts.data(), segments);
                // Repeating the first point closes the circle, hence segments + 1 points in the
                // polyline.
                pts[static_cast<size_t>(segments)] = pts[0];
                appendPolyline(out, pts.data(), segments + 1, n[i].pen, n[i].pen);
                i += kCircleNodes;
            } else if (t == GMNODE_ARC_CENTER && i + kArcNodes <= count) {
                const gm_point c = gm_node_point(n[i]), normal = gm_node_point(n[i + 1]), axis = gm_node_point(n[i + 2]);
                const double start = n[i + 3].x, end = n[i + 3].y, ratio = n[i + 3].z;
                double span = end - start;
                // Equal angles, or an end below the start, mean the arc passes through the zero
                // angle: 270 to 90 degrees gives -180, then 180. Nearly equal angles become a full
                // turn.
                if (span < 0.00017453292519943277) {
                    span += GM_2PI;
                }
                // Short arcs get a finer step so that they still look curved: at 10 degrees, an
                // arc of 20 is divided into five steps of 4.
                const double step = stepRad * 5 > span && span > 0 ? span / 5 : stepRad;
                // 200 points at most: the step widens to fit rather than the arc being cut short.
                const int k = gm_poly_ellipse_nmax(&c, &normal, &axis, start, end, ratio, step, pts.data(), 200);
                if (k >= 2) {
                    const uint16_t pen = n[i].pen;
                    out.push_back(makeNode(GMNODE_PLINE_STARTPOINT, pen, pts[0]));
                    gm_point last = pts[0];
                    for (int j = 1; j + 1 < k; ++j) {
                        // Middle points within the tolerance of the last one kept are skipped,
                        // measured in space because this picture is not flattened. The first and
                        // last points are written regardless, so the arc's ends stay in place.
                        if (dist2(pts[static_cast<size_t>(j)], last) > tol2) {
                            out.push_back(makeNode(GMNODE_PLINE_MIDPOINT, pen, pts[static_cast<size_t>(j)]));
                            last = pts[static_cast<size_t>(j)];
                        }
                    }
                    out.push_back(makeNode(GMNODE_PLINE_ENDPOINT, pen, pts[static_cast<size_t>(k - 1)]));
                }
                i += kArcNodes;
            } else {
                out.push_back(n[i]);
                ++i;
            }
        }
        return gmpic::assignNodes(picture, out);
    });
}
