// The faces of a picture as OpenGL quad strips, quads and fans, with their materials, textures and
// texture coordinates.
#include "drawing/gl/qd_gl_draw.h"

#include "drawing/control/qd_modes.h"
#include "drawing/gl/qd_gl_material.h"
#include "drawing/gl/qd_gl_texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

gm_point sub(const gm_point& a, const gm_point& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot(const gm_point& a, const gm_point& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

gm_point cross(const gm_point& a, const gm_point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(const gm_point& a)
{
    return std::sqrt(dot(a, a));
}

gm_point unit(const gm_point& a)
{
    const double n = length(a);
    return n > 0 ? gm_point{a.x / n, a.y / n, a.z / n} : gm_point{0, 0, 0};
}

gm_point lerp(const gm_point& a, const gm_point& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

gm_point pointOf(const gm_node& n)
{
    return {n.x, n.y, n.z};
}

void normal(const gm_point& n)
{
    glNormal3d(n.x, n.y, n.z);
}

void vertex(const gm_point& p)
{
    glVertex3d(p.x, p.y, p.z);
}

// The plane system that texture coordinates are measured in, with the scales of one cell.
struct TexSystem {
    gm_point origin{}, u{}, v{};
    double su = 1, sv = 1;
    void coord(const gm_point& p) const
    {
        const gm_point d = sub(p, origin);
        glTexCoord2d(dot(d, u) * su, dot(d, v) * sv);
    }
};

// The state of one walk over a picture's nodes.
struct FaceWalk {
    qd_handle_type* h;
    const gm_model* picture;
    int pass, mode;
    int flags = 0;
    bool selectedOnly = false;
    bool transparent = false;
    gm_node colour{GMNODE_SURFACE_COLOR, 0, 128, 128, 128};
    const qd_texture* texture = nullptr;

    bool highlight() const { return mode == QD_GL_SELECTED || mode == QD_GL_TEMPORARY; }

    void applyColour(float alpha) { qd_gl_surface_colour(h, &colour, alpha, highlight() ? 1 : 0); }

    void endTransparency()
    {
        if (transparent && pass != 0)
            applyColour(1.0f);
        transparent = false;
    }

    void textureOff()
    {
        glDisable(GL_TEXTURE_2D);
        h->gl.textureEnabled = 0;
        texture = nullptr;
    }

    // A texture node with its colour node: colour first (when one is given), then the image.
    void bindTexture(uint32_t id, const gm_node& c, uint8_t shine)
    {
        endTransparency();
        if (c.x > -1e-6) {
            colour = c;
            colour.type = GMNODE_SURFACE_COLOR;
            colour.pen = shine;
            applyColour(1.0f);
        }
        texture = qd_gl_bind_texture(h, id);
    }

    void meshStrips(int at, int rows, int cols, bool closed);
    void planeMesh(int at, int rows, int cols, bool closed);
    void fan(int at, int rim, bool closed);
    void quadSubdivided(const TexSystem* tex, const gm_point& n, const gm_point corners[4]);
    int surfaceGroup(int i);
    void run();
};

// Kinds 1 and 2: rows x cols vertices, each a normal and a point, one strip per pair of rows.
void FaceWalk::meshStrips(int at, int rows, int cols, bool closed)
{
    const gm_node* nodes = picture->nodes + at;
    auto nrm = [&](int r, int c) { return pointOf(nodes[2 * (r * cols + c)]); };
    auto pt = [&](int r, int c) { return pointOf(nodes[2 * (r * cols + c) + 1]); };
    TexSystem tex;
    double colStep = 0, rowStep = 0;
    if (texture && cols > 1 && rows > 1) {
        const int middle = rows > 2 ? rows / 2 : 0;
        const int next = middle + 1 < rows ? middle + 1 : middle - 1;
        colStep = length(sub(pt(middle, 1), pt(middle, 0)));
        rowStep = length(sub(pt(next, 0), pt(middle, 0)));
        qd_gl_texture_scale(texture, colStep, rowStep, &tex.su, &tex.sv);
    }
    const int last = closed ? cols : cols - 1;
    for (int r = 0; r + 1 < rows; ++r) {
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k <= last; ++k) {
            const int c = k % cols;
            for (int rr = r; rr <= r + 1; ++rr) {
                normal(nrm(rr, c));
                if (texture)
                    glTexCoord2d(k * colStep * tex.su, -(rr * rowStep) * tex.sv);
                vertex(pt(rr, c));
            }
        }
        glEnd();
    }
}

// Kinds 3 and 4: one normal, then rows x cols points of a plane.
void FaceWalk::planeMesh(int at, int rows, int cols, bool closed)
{
    const gm_node* nodes = picture->nodes + at;
    const gm_point n = pointOf(nodes[0]);
    auto pt = [&](int r, int c) { return pointOf(nodes[1 + r * cols + c]); };
    TexSystem tex;
    const TexSystem* texUsed = nullptr;
    if (texture && cols > 1 && rows > 1) {
        tex.origin = pt(0, 0);
        const gm_point edge = sub(pt(0, 1), tex.origin);
        tex.u = unit(edge);
        tex.v = unit(cross(unit(n), tex.u));
        if (length(tex.v) == 0)
            tex.v = unit(cross(tex.u, sub(pt(1, 0), tex.origin)));
        qd_gl_texture_scale(texture, length(edge), length(sub(pt(1, 0), tex.origin)), &tex.su, &tex.sv);
        texUsed = &tex;
    }
    if (rows == 2 && cols == 2 && !closed) {
        const gm_point corners[4] = {pt(0, 0), pt(0, 1), pt(1, 1), pt(1, 0)};
        quadSubdivided(texUsed, n, corners);
        return;
    }
    normal(n);
    const int last = closed ? cols : cols - 1;
    for (int r = 0; r + 1 < rows; ++r) {
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k <= last; ++k) {
            for (int rr = r; rr <= r + 1; ++rr) {
                const gm_point p = pt(rr, k % cols);
                if (texUsed)
                    tex.coord(p);
                vertex(p);
            }
        }
        glEnd();
    }
}

// Kinds 5 and 6: a normal, a centre and the rim points as a triangle fan.
void FaceWalk::fan(int at, int rim, bool closed)
{
    const gm_node* nodes = picture->nodes + at;
    const gm_point n = pointOf(nodes[0]), centre = pointOf(nodes[1]);
    TexSystem tex;
    if (texture && rim > 0) {
        tex.origin = centre;
        const gm_point first = sub(pointOf(nodes[2]), centre);
        tex.u = unit(first);
        tex.v = unit(cross(unit(n), tex.u));
        const double diameter = 2 * length(first);
        qd_gl_texture_scale(texture, diameter, diameter, &tex.su, &tex.sv);
    }
    normal(n);
    glBegin(GL_TRIANGLE_FAN);
    auto emit = [&](const gm_point& p) {
        if (texture)
            tex.coord(p);
        vertex(p);
    };
    emit(centre);
    for (int k = 0; k < rim; ++k)
        emit(pointOf(nodes[2 + k]));
    if (closed && rim > 0)
        emit(pointOf(nodes[2]));
    glEnd();
}

// A planar quad cut into a grid where its opposite edges are both longer than a tenth of the
// drawing's size, so that positional lamps light it smoothly.
void FaceWalk::quadSubdivided(const TexSystem* tex, const gm_point& n, const gm_point c[4])
{
    const double size = qd_gl_drawing_size(h) / 10;
    const double limit = size < 0.1 ? 999999999.9 : size;
    auto points = [&](double a, double b) {
        if (a <= limit || b <= limit)
            return 2;
        return std::clamp(static_cast<int>(std::ceil(std::max(a, b) / limit)), 2, 20);
    };
    const int nu = points(length(sub(c[1], c[0])), length(sub(c[2], c[3])));
    const int nv = points(length(sub(c[3], c[0])), length(sub(c[2], c[1])));
    normal(n);
    auto at = [&](int i, int j) {
        const double s = double(i) / (nu - 1), t = double(j) / (nv - 1);
        return lerp(lerp(c[0], c[1], s), lerp(c[3], c[2], s), t);
    };
    auto emit = [&](const gm_point& p) {
        if (tex)
            tex->coord(p);
        vertex(p);
    };
    if (nu == 2 && nv == 2) {
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k)
            emit(c[k]);
        glEnd();
        return;
    }
    for (int j = 0; j + 1 < nv; ++j) {
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i < nu; ++i) {
            emit(at(i, j));
            emit(at(i, j + 1));
        }
        glEnd();
    }
}

// The surface group at header i, drawn when it belongs to the pass; the index after it.
int FaceWalk::surfaceGroup(int i)
{
    const gm_node& head = picture->nodes[i];
    const int kind = head.pen;
    const int rows = static_cast<int>(std::floor(head.x + 0.1)), cols = static_cast<int>(std::floor(head.y + 0.1));
    long long need = 1;
    if (kind == 1 || kind == 2)
        need = 2LL * rows * cols + 1;
    else if (kind == 3 || kind == 4)
        need = 1LL * rows * cols + 2;
    else if (kind == 5 || kind == 6)
        need = cols + 3LL;
    if (rows < 0 || cols < 0 || i + need > picture->count)
        return i + 1;
    flags |= QD_GL_HAS_FACES;
    const bool drawn = transparent ? pass != 0 : pass != 1;
    if (drawn && !(selectedOnly && !highlight())) {
        if (kind == 1 || kind == 2)
            meshStrips(i + 1, rows, cols, kind == 2);
        else if (kind == 3 || kind == 4)
            planeMesh(i + 1, rows, cols, kind == 4);
        else if (kind == 5 || kind == 6)
            fan(i + 1, cols, kind == 6);
    }
    return static_cast<int>(i + need);
}

void FaceWalk::run()
{
    const bool ghost = mode == QD_GL_GHOST;
    if (ghost) {
        colour = gm_node{GMNODE_SURFACE_COLOR, 50, 210, 210, 210};
        qd_gl_surface_colour(h, &colour, 0.3f, 0);
    }
    for (int i = 0; i < picture->count;) {
        const gm_node& n = picture->nodes[i];
        const bool skip = selectedOnly && !highlight();
        switch (n.type) {
        case GMNODE_BRENNO_SELECTED_ONLY:
            selectedOnly = n.pen != 0;
            ++i;
            continue;
        case GMNODE_SURFACE_COLOR:
            if (!ghost && !skip) {
                textureOff();
                transparent = false;
                colour = n;
                applyColour(1.0f);
            }
            ++i;
            continue;
        case GMNODE_TEXTURE_INFO:
            if (!ghost && !skip)
                bindTexture(n.pen & 0xFF, n, static_cast<uint8_t>(n.pen >> 8));
            ++i;
            continue;
        case GMNODE_TEXTURE_ID:
            if (!ghost && !skip && i + 1 < picture->count) {
                // The id is a 32-bit integer in the first four bytes of x, as the node is written.
                uint32_t id = 0;
                std::memcpy(&id, reinterpret_cast<const unsigned char*>(&n) + offsetof(gm_node, x), sizeof id);
                bindTexture(id, picture->nodes[i + 1], static_cast<uint8_t>(n.pen >> 8));
            }
            i += 2;
            continue;
        case GMNODE_MATERIAL_PROP:
            if (!ghost && !skip) {
                if (n.pen == 6) {
                    transparent = true;
                    flags |= QD_GL_HAS_TRANSPARENT;
                    if (pass != 0)
                        applyColour(static_cast<float>(std::clamp((100.0 - n.x) / 100.0, 0.01, 1.0)));
                } else {
                    qd_gl_material_prop(h, &n);
                }
            }
            ++i;
            continue;
        case GMNODE_SURFACE_HEADER:
            i = surfaceGroup(i);
            continue;
        default:
            break;
        }
        const uint16_t t = n.type;
        if ((t == 1120 || t == 1121) && highlight())
            flags |= QD_GL_NEEDS_OVERLAY;
        else if (t >= 1101 && t <= 1110 && mode == QD_GL_SELECTED && qd_fnc_enabled(h, QD_FNC_SNAP_NODES))
            flags |= QD_GL_NEEDS_OVERLAY;
        else if (t == GMNODE_PLINE_STARTPOINT || t == GMNODE_ARC_CENTER || t == GMNODE_CIRCLE_CENTER)
            flags |= QD_GL_HAS_LINES;
        ++i;
    }
    textureOff();
}

} // namespace

void qd_gl_draw_faces(qd_handle_type* h, const gm_model* picture, int pass, int mode, int* flags)
{
    FaceWalk walk{h, picture, pass, mode};
    walk.run();
    *flags |= walk.flags;
}
