// The lines of a picture as OpenGL line strips in the materials of their pens.
#include "drawing/gl/qd_gl_draw.h"

#include "drawing/gl/qd_gl_material.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Walks a picture's node array once and draws its polylines, arcs and circles as immediate-mode
// OpenGL strips and loops. The type of a figure's first node tells how many following nodes belong
// to it, and the walk steps over the whole group even when it is not drawn. Pen number and draw
// mode are resolved to a pen, which is set again only when the pen number changes. Setting a pen
// overwrites the OpenGL material but not h->gl.material, so a caller that draws faces afterwards
// has to apply the stored material again.
constexpr double kPi = 3.14159265358979323846;

gm_point linePointOf(const gm_node& n)
{
    return {n.x, n.y, n.z};
}

gm_point lineCross(const gm_point& a, const gm_point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

gm_point lineUnit(const gm_point& a)
{
    // A zero vector stays zero instead of dividing by zero; the circle code tests for that result.
    const double n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return n > 0 ? gm_point{a.x / n, a.y / n, a.z / n} : gm_point{0, 0, 0};
}

// The pen of a pen number, or null for a number that keeps the previous material.
const qd_pen* penOf(const qd_handle_type* h, int pen)
{
    if (pen >= 1 && pen <= QD_USER_PEN_COUNT)
        return &h->userPens[pen - 1];
    // Pen 1100 is extraPens[0]; numbers past extraPenCount fall through to null.
    if (pen >= 1100 && pen - 1100 < h->extraPenCount)
        return &h->extraPens[pen - 1100];
    switch (pen) {
    case 1003: return &h->fixedPens[QD_PEN_SELECTION];
    case 1005: return &h->fixedPens[QD_PEN_DRAG];
    case 1011: return &h->fixedPens[QD_PEN_ORIGIN];
    case 1013: return &h->fixedPens[QD_PEN_GRID];
    default: return nullptr;
    }
}

// The pen a line of that pen number is drawn with in the draw mode.
const qd_pen* modePen(const qd_handle_type* h, int pen, int mode)
{
    // The three special modes ignore the node's pen number, so only the default case can give
    // null.
    switch (mode) {
    case QD_GL_SELECTED: return &h->fixedPens[QD_PEN_SELECTION];
    case QD_GL_GHOST: return &h->fixedPens[QD_PEN_RENDERED_DRAG];
    case QD_GL_TEMPORARY: return &h->fixedPens[QD_PEN_DRAG];
    default: return penOf(h, pen);
    }
}

void setPen(const qd_handle_type* h, const qd_pen* pen, bool extra)
{
    qd_gl_line_material(pen->red, pen->green, pen->blue);
    // A negative width is in pixels whatever the zoom: -2 gives 1.8. Others scale with the view
    // and are rounded: 0.3 at scale 10 gives 2.7, so 3.
    double width = pen->width < 0 ? std::fabs(0.9 * pen->width) : std::floor(0.9 * pen->width * h->scale[0] + 0.5);
    // The lower bound matters for width 0, which glLineWidth rejects.
    width = std::clamp(width, 0.9, extra ? 5.0 : 20.0);
    glLineWidth(static_cast<float>(width));
}

// Points of an ellipse arc from start to end (radians) about the centre.
void arcStrip(const gm_point& c, const gm_point& nrm, const gm_point& axis, double start, double end, double ratio,
              int count, bool closed)
{
    // With the axis perpendicular to the normal, minor is as long as the axis; ratio then shortens
    // or stretches it.
    const gm_point minor = lineCross(lineUnit(nrm), axis);
    glBegin(closed ? GL_LINE_LOOP : GL_LINE_STRIP);
    for (int k = 0; k < count; ++k) {
        // A loop joins its last point to the first by itself, so it divides by count; an open
        // strip divides by count - 1 so that its last point lies on end.
        const double a = start + (end - start) * k / (closed ? count : count - 1);
        const double ca = std::cos(a), sa = std::sin(a) * ratio;
        glVertex3d(c.x + ca * axis.x + sa * minor.x, c.y + ca * axis.y + sa * minor.y,
                   c.z + ca * axis.z + sa * minor.z);
    }
    glEnd();
}

} // namespace

void qd_gl_draw_lines(qd_handle_type* h, const gm_model* picture, int mode)
{
    const bool ignoreSelectedOnly = mode == QD_GL_SELECTED || mode == QD_GL_TEMPORARY;
    bool selectedOnly = false;
    int currentPen = -1;
    const double step = h->curveStep > 0 ? h->curveStep : 11.25;
    auto usePen = [&](int pen) {
        const qd_pen* p = modePen(h, pen, mode);
        // A null pen leaves currentPen alone too, as material and width stay those of the pen
        // before.
        if (p && pen != currentPen) {
            setPen(h, p, mode == QD_GL_NORMAL && pen >= 1100);
            currentPen = pen;
        }
    };
    const gm_node* nodes = picture->nodes;
    for (int i = 0; i < picture->count;) {
        const gm_node& n = nodes[i];
        // A marker with a non-zero pen starts a stretch of selected-only nodes, one with pen 0
        // ends it.
        if (n.type == GMNODE_BRENNO_SELECTED_ONLY) {
            selectedOnly = n.pen != 0;
            ++i;
            continue;
        }
        const bool skip = selectedOnly && !ignoreSelectedOnly;
        if (n.type == GMNODE_PLINE_STARTPOINT) {
            int end = i + 1;
            // Stops behind the first end point or before a node of another type, so a polyline
            // without an end point does not swallow the next figure.
            while (end < picture->count &&
                   (nodes[end].type == GMNODE_PLINE_MIDPOINT || nodes[end].type == GMNODE_PLINE_ENDPOINT)) {
                ++end;
                if (nodes[end - 1].type == GMNODE_PLINE_ENDPOINT)
                    break;
            }
            if (!skip && (n.pen != 1006 || mode == QD_GL_SELECTED)) {
                usePen(n.pen);
                glBegin(GL_LINE_STRIP);
                for (int k = i; k < end; ++k)
                    glVertex3d(nodes[k].x, nodes[k].y, nodes[k].z);
                glEnd();
            }
            i = end;
        } else if (n.type == GMNODE_ARC_CENTER && i + 3 < picture->count) {
            if (!skip) {
                // The fourth node holds start angle, end angle and axis ratio in x, y and z. A
                // group cut off by the end of the array is stepped over node by node.
                const gm_node& params = nodes[i + 3];
                double start = params.x, end = params.y;
                // Start 5 and end 1 become 5 and 7.28, so the arc runs on through angle 0.
                while (end < start)
                    end += 2 * kPi;
                const double degrees = (end - start) * 180.0 / kPi;
                // 90 degrees at step 11.25 are 8 segments, so 9 points; the 0.01 keeps rounding
                // noise from adding a tenth.
                const int count = std::max(5, static_cast<int>(std::ceil(degrees / step - 0.01)) + 1);
                usePen(n.pen);
                arcStrip(linePointOf(n), linePointOf(nodes[i + 1]), linePointOf(nodes[i + 2]), start, end, params.z, count, false);
            }
            i += 4;
        } else if (n.type == GMNODE_CIRCLE_CENTER && i + 2 < picture->count) {
            if (!skip) {
                const gm_point nrm = lineUnit(linePointOf(nodes[i + 1]));
                // Any direction in the circle's plane will do; the cross product with x vanishes
                // when the normal is parallel to x, and y takes over.
                gm_point axis = lineUnit(lineCross(nrm, {1, 0, 0}));
                if (axis.x == 0 && axis.y == 0 && axis.z == 0)
                    axis = lineUnit(lineCross(nrm, {0, 1, 0}));
                const double r = nodes[i + 2].x;
                // The default step gives 32 points, without repeating the first.
                const int count = static_cast<int>(std::floor(360.0 / step + 0.5));
                usePen(n.pen);
                arcStrip(linePointOf(n), nrm, {axis.x * r, axis.y * r, axis.z * r}, 0, 2 * kPi, 1.0, count, true);
            }
            i += 3;
        } else {
            ++i;
        }
    }
}
