// Rendering the object lists with OpenGL: the projection matching the view, the lamps, and the
// opaque, line and transparent passes; and the selection pass of rendered picking.
#include "drawing/gl/qd_gl.h"

#include "drawing/control/qd_modes.h"
#include "drawing/gl/qd_gl_draw.h"
#include "drawing/gl/qd_gl_lamps.h"
#include "drawing/gl/qd_gl_material.h"
#include "drawing/view/qd_view_transform.h"

#include <GL/gl.h>

#include <vector>

namespace {

// One object of a render and what its picture holds.
struct Drawn {
    // Points into the object list's own array, so the lists must not change while a render runs.
    const qd_object* object;
    int mode;
    // What the opaque pass found in the picture; it decides which later passes visit the object.
    int flags;
    // Left out of the opaque pass and drawn with pass 2 among the transparent faces.
    bool ghost;
};

// The world-to-view matrix of the view system in OpenGL's column order.
void viewMatrix(const gm_cs& cs, double out[16])
{
    const double* m = cs.m;
    // Equal indices still transpose: the axes lie in the columns of m, row by row in memory, and
    // land in the rows of the column-ordered result. For perpendicular unit axes that is the
    // inverse rotation.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            out[col * 4 + row] = m[col * 4 + row];
    for (int row = 0; row < 3; ++row) {
        // The negated origin expressed along the view axes: with world axes and origin (1, 2, 3)
        // the translation is (-1, -2, -3).
        out[12 + row] = -(m[row] * m[3] + m[4 + row] * m[7] + m[8 + row] * m[11]);
        out[row * 4 + 3] = 0.0;
    }
    out[15] = 1.0;
}

bool shown(const qd_object& o)
{
    return !(o.flags & QD_OBJ_HIDDEN);
}

void drawObjects(qd_handle_type* h, int* overlay)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    std::vector<Drawn> drawn;
    bool lines = false, transparent = false;
    const bool ghosts = qd_fnc_enabled(h, QD_FNC_TRANSPARENT_PASS) != 0;
    for (int list = 0; list < QD_OBJECT_LIST_COUNT; ++list) {
        const qdarray& a = h->objectLists[list];
        const auto* objects = static_cast<const qd_object*>(a.items);
        for (int i = 0; i < a.count; ++i) {
            const qd_object& o = objects[i];
            if (!shown(o))
                continue;
            // Objects of list 3 are temporary even when selected.
            Drawn d{&o, list == 3 ? QD_GL_TEMPORARY : (o.selected ? QD_GL_SELECTED : QD_GL_NORMAL), 0, false};
            if (ghosts && (o.flags & QD_OBJ_NOPICK)) {
                d.ghost = true;
                d.mode = QD_GL_GHOST;
                // The opaque pass, which would find out what the picture holds, is skipped here,
                // so both later passes are requested outright.
                d.flags = QD_GL_HAS_LINES | QD_GL_HAS_TRANSPARENT;
            } else {
                qd_gl_draw_faces(h, &o.picture, 0, d.mode, &d.flags);
            }
            lines = lines || (d.flags & QD_GL_HAS_LINES);
            transparent = transparent || (d.flags & QD_GL_HAS_TRANSPARENT);
            if (d.flags & QD_GL_NEEDS_OVERLAY)
                *overlay = 1;
            drawn.push_back(d);
        }
    }
    if (lines) {
        // Lines change OpenGL's material, and the transparent faces that follow must start from
        // the surface material again.
        const qd_material_state saved = h->gl.material;
        glEnable(GL_BLEND);
        glEnable(GL_LINE_SMOOTH);
        glBlendFunc(GL_SRC_ALPHA, qd_fnc_enabled(h, QD_FNC_GL_BLEND_ALPHA) ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_COLOR);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        for (const Drawn& d : drawn)
            if (d.flags & QD_GL_HAS_LINES)
                qd_gl_draw_lines(h, &d.object->picture, d.mode);
        glDisable(GL_BLEND);
        glDisable(GL_LINE_SMOOTH);
        h->gl.material = saved;
        qd_gl_material_apply(&saved);
    }
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent faces are still tested against the depth of the opaque ones but write none,
        // so they do not cut each other off.
        glDepthMask(GL_FALSE);
        for (const Drawn& d : drawn) {
            int flags = 0;
            if (d.flags & QD_GL_HAS_TRANSPARENT)
                qd_gl_draw_faces(h, &d.object->picture, d.ghost ? 2 : 1, d.mode, &flags);
        }
        glDisable(GL_BLEND);
        // Has to be on again before the next frame, as glClear leaves the depth buffer alone while
        // the mask is off.
        glDepthMask(GL_TRUE);
    }
}

} // namespace

// The lower bound of 1 keeps the depth range from collapsing for a tiny or empty picture.
double qd_gl_drawing_size(const qd_handle_type* h)
{
    return h->viewRadius > 1.0 ? h->viewRadius : 1.0;
}

// Half a pixel beyond the viewport's first and last pixel centres, so that a point lands on the
// pixel that qd_world_to_pixel rounds it to.
void qd_gl_view_box(const qd_handle_type* h, double box[4])
{
    const RECT r = qd_viewport_rect(h);
    // With left 0, centre pixel 100, scale 10 and zoom centre 0 the left edge is -10.05; right 200
    // gives 9.95.
    box[0] = (r.left - 0.5 - h->centrePixel[0]) / h->scale[0] + h->zoomCentre[0];
    box[1] = (r.right - 0.5 - h->centrePixel[0]) / h->scale[0] + h->zoomCentre[0];
    // Pixel rows grow downwards and view y upwards, so the viewport's bottom gives the smaller y.
    box[2] = (h->centrePixel[1] - (r.bottom - 0.5)) / h->scale[1] + h->zoomCentre[1];
    box[3] = (h->centrePixel[1] - (r.top - 0.5)) / h->scale[1] + h->zoomCentre[1];
}

void qd_gl_load_projection(qd_handle_type* h, const double box[4])
{
    const gm_point c = qd_world_to_view(h, &h->pictureCentre);
    const double d = qd_gl_drawing_size(h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (qd_fnc_enabled(h, QD_FNC_PERSPECTIVE)) {
        glFrustum(box[0], box[1], box[2], box[3], 3 * d, 6 * d);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Puts the picture centre at eye depth 4.5 * d, midway between the near and far planes at
        // 3 * d and 6 * d.
        glTranslated(0.0, 0.0, -c.z - 4.5 * d);
        glScaled(0.9, 0.9, 1.0);
    } else {
        // Keeps view depths within 1.5 * d of the centre: c.z 10 and d 2 give near -13 and far -7,
        // which is z from 7 to 13.
        glOrtho(box[0], box[1], box[2], box[3], -c.z - 1.5 * d, 1.5 * d - c.z);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    double m[16];
    viewMatrix(h->viewSystem, m);
    // Multiplied in last, so vertices pass through the view matrix first and the perspective shift
    // afterwards.
    glMultMatrixd(m);
}

void qd_gl_render(qd_handle_type* h, int* overlay, int flip)
{
    *overlay = 0;
    const RECT r = qd_viewport_rect(h);
    glViewport(0, 0, r.right - r.left, r.bottom - r.top);
    glRenderMode(GL_RENDER);
    glClearColor(h->renderedBackground[0] / 255.0f, h->renderedBackground[1] / 255.0f,
                 h->renderedBackground[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Loading the projection replaces the model-view matrix, so the caller's is pushed here and
    // popped after drawing.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    double box[4];
    qd_gl_view_box(h, box);
    // Exchanging bottom and top turns the picture upside down.
    if (flip)
        std::swap(box[2], box[3]);
    qd_gl_load_projection(h, box);
    // Must follow the projection call, which leaves the view's model-view matrix loaded.
    qd_gl_setup_lights(h, box);
    drawObjects(h, overlay);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glFinish();
    SwapBuffers(wglGetCurrentDC());
}

// Draws the pickable objects in selection mode into a small box around the request and returns the
// number of hit records in buffer. Needs a current context.
int qd_gl_select_pass(qd_handle_type* h, const qd_pick_request* request, uint32_t* buffer, int capacity)
{
    // OpenGL wants the buffer before selection mode is entered.
    glSelectBuffer(capacity, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    // glLoadName only replaces the top of the name stack, so there has to be an entry to replace.
    glPushName(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // A point pick reaches 3 pixels to each side: 0.3 view units at scale 10.
    const double halfW = request->area ? request->width / 2 : 3.0 / h->scale[0];
    const double halfH = request->area ? request->height / 2 : 3.0 / h->scale[1];
    const double box[4] = {request->x - halfW, request->x + halfW, request->y - halfH, request->y + halfH};
    qd_gl_load_projection(h, box);
    std::vector<const qd_object*> withLines;
    // Objects of the other lists, the temporary ones among them, cannot be picked.
    for (int list = 0; list < 2; ++list) {
        const qdarray& a = h->objectLists[list];
        const auto* objects = static_cast<const qd_object*>(a.items);
        for (int i = 0; i < a.count; ++i) {
            const qd_object& o = objects[i];
            if (!shown(o) || ((o.flags & QD_OBJ_NOPICK) && !request->unpickableToo))
                continue;
            glLoadName(o.id);
            int flags = 0;
            qd_gl_draw_faces(h, &o.picture, request->facesNormal ? 0 : 2, o.selected ? QD_GL_SELECTED : QD_GL_NORMAL,
                             &flags);
            if (flags & QD_GL_HAS_LINES)
                withLines.push_back(&o);
        }
    }
    // Lines come after all faces, so an object hit by both may appear in two records with the same
    // id.
    for (const qd_object* o : withLines) {
        glLoadName(o->id);
        qd_gl_draw_lines(h, &o->picture, o->selected ? QD_GL_SELECTED : QD_GL_NORMAL);
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glFinish();
    const int hits = glRenderMode(GL_RENDER);
    // A negative count means the buffer overflowed. A record with one name takes four values (name
    // count, nearest and farthest depth, name), so a full buffer of 400 holds 100 records.
    return hits < 0 ? capacity / 4 : hits;
}
