// Lamp records and the OpenGL lights made from them.
#include "drawing/gl/qd_gl_lamps.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_lighting.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/kernel/gm_cs.h"

#include <GL/gl.h>

#include <array>
#include <cstring>

namespace {

// The lamp record is packed, so its float arrays sit at odd offsets: they are copied out before
// anything reads them through a pointer (a misaligned read is undefined).
template <size_t N>
std::array<float, N> floats(const void* packed)
{
    std::array<float, N> out{};
    std::memcpy(out.data(), packed, sizeof out);
    return out;
}

using Vec3 = std::array<float, 3>;

gm_point toWorld(const qd_handle_type* h, const Vec3& v)
{
    const gm_point in{v[0], v[1], v[2]};
    gm_point out{};
    gm_vector_trans_from_cs(&in, &h->viewSystem, &out);
    return out;
}

void setVector(GLenum light, GLenum what, const gm_point& p, float w)
{
    const float v[4] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), w};
    glLightfv(light, what, v);
}

gm_point scaled(const Vec3& v, double k)
{
    return {v[0] * k, v[1] * k, v[2] * k};
}

gm_point plus(const gm_point& a, const gm_point& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

void setSpot(GLenum light, const qd_lampdata& lamp, const gm_point& direction)
{
    setVector(light, GL_SPOT_DIRECTION, direction, 0.0f);
    glLightf(light, GL_SPOT_CUTOFF, lamp.spotCutoff);
    glLightf(light, GL_SPOT_EXPONENT, lamp.spotExponent);
    const Vec3 a = floats<3>(&lamp.attenuation);
    if (a[0] != 0.0f || a[1] != 0.0f || a[2] != 0.0f) {
        glLightf(light, GL_CONSTANT_ATTENUATION, a[0]);
        glLightf(light, GL_LINEAR_ATTENUATION, a[1]);
        glLightf(light, GL_QUADRATIC_ATTENUATION, a[2]);
    }
}

// Position and direction of one lamp by its type; d the drawing's size, C its centre.
void placeLamp(const qd_handle_type* h, GLenum light, const qd_lampdata& lamp, const double box[4])
{
    const double d = h->viewRadius;
    const gm_point& centre = h->pictureCentre;
    const Vec3 position = floats<3>(&lamp.position), spot = floats<3>(&lamp.spotDirection);
    const gm_point p{position[0], position[1], position[2]};
    switch (lamp.type) {
    case 2:
        setVector(light, GL_POSITION, p, 0.0f);
        return;
    case 4:
        setVector(light, GL_POSITION, p, 1.0f);
        setSpot(light, lamp, {spot[0], spot[1], spot[2]});
        return;
    case 6:
        setVector(light, GL_POSITION, plus(centre, scaled(position, d)), 1.0f);
        setSpot(light, lamp, {-p.x, -p.y, -p.z});
        return;
    case 3:
        setVector(light, GL_POSITION, toWorld(h, position), 1.0f);
        setSpot(light, lamp, toWorld(h, spot));
        return;
    case 5: {
        // The middle of the view box at the depth of the drawing's centre, in world coordinates.
        const gm_point c = qd_world_to_view(h, &centre);
        const gm_point middleView{(box[0] + box[1]) / 2, (box[2] + box[3]) / 2, c.z};
        const gm_point middle = qd_view_to_world(h, &middleView);
        const gm_point r = toWorld(h, position);
        setVector(light, GL_POSITION, plus(middle, {r.x * d, r.y * d, r.z * d}), 1.0f);
        setSpot(light, lamp, {-r.x, -r.y, -r.z});
        return;
    }
    default:
        setVector(light, GL_POSITION, toWorld(h, position), 0.0f);
        return;
    }
}

} // namespace

int qd_set_max_multisampling_level(qd_handle_type* h, int level)
{
    if (!qd_check_handle(h))
        return -1;
    h->multisampling = level > 0 ? static_cast<uint32_t>(level) : 0;
    return 0;
}

int qd_set_lampdata(qd_handle_type* h, int slot, const qd_lampdata* record)
{
    if (!qd_check_handle(h) || slot < 1 || slot > QD_LAMP_COUNT || !record)
        return -1;
    std::memcpy(&h->lamps[slot - 1], record, sizeof(qd_lampdata));
    return 0;
}

int qd_get_lampdata(qd_handle_type* h, int slot, qd_lampdata* record)
{
    if (!record)
        return -1;
    std::memset(record, 0, sizeof(qd_lampdata));
    if (!qd_check_handle(h) || slot < 1 || slot > QD_LAMP_COUNT)
        return -1;
    std::memcpy(record, &h->lamps[slot - 1], sizeof(qd_lampdata));
    return 0;
}

int qd_set_global_ambient_light(qd_handle_type* h, float red, float green, float blue)
{
    if (!qd_check_handle(h))
        return -1;
    h->globalAmbient[0] = red;
    h->globalAmbient[1] = green;
    h->globalAmbient[2] = blue;
    return 0;
}

int qd_get_global_ambient_light(qd_handle_type* h, float* red, float* green, float* blue)
{
    if (!qd_check_handle(h) || !red || !green || !blue)
        return -1;
    *red = h->globalAmbient[0];
    *green = h->globalAmbient[1];
    *blue = h->globalAmbient[2];
    return 0;
}

int qd_set_default_lightning(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    qd_lamps_default(h);
    return 0;
}

void qd_gl_setup_lights(qd_handle_type* h, const double box[4])
{
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, h->globalAmbient);
    for (int i = 0; i < QD_LAMP_COUNT; ++i) {
        const GLenum light = GL_LIGHT0 + i;
        const qd_lampdata& lamp = h->lamps[i];
        if (!lamp.enabled) {
            glDisable(light);
            continue;
        }
        glEnable(light);
        glLightfv(light, GL_AMBIENT, floats<4>(&lamp.ambient).data());
        glLightfv(light, GL_DIFFUSE, floats<4>(&lamp.diffuse).data());
        glLightfv(light, GL_SPECULAR, floats<4>(&lamp.specular).data());
        placeLamp(h, light, lamp, box);
    }
}
