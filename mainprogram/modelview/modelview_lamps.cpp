/*
 * Copies a model's lamps into the control's slots. Old slots are switched off first, so lamps of a
 * model shown earlier cannot stay lit.
 */
#include "modelview.h"

#include "drawing/gl/qd_gl_lamps.h"

void modelview_set_lamps(qd_handle_type* h, qm_handle model)
{
    const int count = qm_lamp_count(model);
    if (count <= 0) {
        qd_set_default_lightning(h);
        return;
    }
    float ambient[3] = {};
    qm_get_global_ambient_light(model, ambient);
    qd_set_global_ambient_light(h, ambient[0], ambient[1], ambient[2]);
    for (int slot = 1; slot <= QD_LAMP_COUNT; ++slot) {
        // Read first, so that only the enabled flag changes.
        qd_lampdata lamp;
        if (qd_get_lampdata(h, slot, &lamp) != 0)
            break;
        lamp.enabled = 0;
        qd_set_lampdata(h, slot, &lamp);
    }
    // The control refuses the slots above its last one.
    for (int i = 0; i < count; ++i) {
        qm_lamp_out light;
        // A lamp that cannot be read leaves its slot off; later lamps keep their own slots.
        if (qm_lamp_at(model, i, &light) != 0)
            continue;
        const float x = light.position[0], y = light.position[1], z = light.position[2];
        // Kind 1 swaps axes: (100, -50, 400) becomes (100, 400, 50). Other kinds pass unchanged.
        const float position[3] = {x, light.kind == 1 ? z : y, light.kind == 1 ? -y : z};
        qd_lampdata lamp = {};
        lamp.enabled = 1;
        lamp.type = static_cast<uint8_t>(light.kind);
        for (int k = 0; k < 3; ++k) {
            lamp.position[k] = position[k];
            // The negated position aims the lamp at the origin.
            lamp.spotDirection[k] = -position[k];
            lamp.ambient[k] = light.colors[0][k];
            lamp.diffuse[k] = light.colors[1][k];
            lamp.specular[k] = light.colors[2][k];
        }
        lamp.ambient[3] = lamp.diffuse[3] = lamp.specular[3] = 1.0f;
        lamp.spotCutoff = 30.0f;
        lamp.spotExponent = 0.5f;
        qd_set_lampdata(h, i + 1, &lamp);
    }
}
