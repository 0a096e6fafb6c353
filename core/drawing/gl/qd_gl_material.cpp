// Materials of the rendered picture.
#include "drawing/gl/qd_gl_material.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// Turns material descriptions into glMaterial calls for both face sides. The default,
// surface-colour and material-node functions write h->gl.material first and then send it whole
// through qd_gl_material_apply, so the stored copy and OpenGL agree. The line material goes
// straight to OpenGL and leaves the stored copy as it was, which is what lets a caller return to
// the surface material after drawing lines.
void set4(float* out, float a, float b, float c, float d)
{
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

} // namespace

void qd_gl_material_apply(const qd_material_state* m)
{
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m->shininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m->ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m->diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m->specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m->emission);
}

void qd_gl_default_material(qd_handle_type* h)
{
    qd_material_state& m = h->gl.material;
    m.shininess = 10.0f;
    set4(m.ambient, 0.5f, 0.5f, 0.5f, 1.0f);
    set4(m.diffuse, 0.5f, 0.5f, 0.5f, 1.0f);
    set4(m.specular, 1.0f, 1.0f, 1.0f, 1.0f);
    set4(m.emission, 0.0f, 0.0f, 0.0f, 1.0f);
    qd_gl_material_apply(&m);
}

void qd_gl_surface_colour(qd_handle_type* h, const gm_node* colour, float alpha, int highlight)
{
    // Shine above 100 percent counts as 100.
    const float k = std::min(colour->pen / 100.0f, 1.0f);
    float c[3] = {static_cast<float>(colour->x) / 255.0f, static_cast<float>(colour->y) / 255.0f,
                  static_cast<float>(colour->z) / 255.0f};
    if (highlight)
        for (int i = 0; i < 3; ++i)
            c[i] = h->renderedHighlight[i] / 255.0f;
    // The diffuse share grows with the shine up to 0.4: k 0.25 gives 0.2, and from 0.5 on it stays
    // at 0.4.
    const float g = k < 0.5f ? 0.8f * k : 0.4f;
    qd_material_state& m = h->gl.material;
    m.shininess = 10.0f;
    set4(m.ambient, 0.7f * c[0], 0.7f * c[1], 0.7f * c[2], 1.0f);
    set4(m.diffuse, g * c[0], g * c[1], g * c[2], alpha);
    // Specular takes what ambient and diffuse leave over, weighted by the shine: c 0.5 and k 0.5
    // give (1 - 1.1 * 0.5) * 0.5 = 0.225.
    for (int i = 0; i < 3; ++i)
        m.specular[i] = (1.0f - (g + 0.7f) * c[i]) * k;
    m.specular[3] = 1.0f;
    set4(m.emission, 0.0f, 0.0f, 0.0f, 1.0f);
    qd_gl_material_apply(&m);
}

void qd_gl_material_prop(qd_handle_type* h, const gm_node* node)
{
    qd_material_state& m = h->gl.material;
    float* target = nullptr;
    switch (node->pen) {
    case 1: target = m.ambient; break;
    case 2: target = m.diffuse; break;
    case 3: target = m.specular; break;
    case 4: target = m.emission; break;
    case 5: m.shininess = static_cast<float>(node->x * 128.0); break;
    // An unknown pen changes neither the stored material nor OpenGL.
    default: return;
    }
    // The fourth component is left out, so a diffuse alpha set by a surface colour survives.
    if (target) {
        target[0] = static_cast<float>(node->x);
        target[1] = static_cast<float>(node->y);
        target[2] = static_cast<float>(node->z);
    }
    qd_gl_material_apply(&m);
}

void qd_gl_line_material(uint8_t red, uint8_t green, uint8_t blue)
{
    const float ambient[4] = {red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 1.0f);
}
