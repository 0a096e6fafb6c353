// Lighting defaults and the refusing lighting entry points.
#include "drawing/control/qd_lighting.h"

#include "drawing/control/qd_instance.h"

#include <cstring>

namespace {

// Fills an instance's lamp records with the default lighting and provides setters that refuse
// every change. directionLamp builds one record from a zeroed one, so fields it does not set stay
// 0, and qd_lamps_default stores two such records and the global ambient light.
qd_lampdata directionLamp(float x, float y, float z)
{
    qd_lampdata lamp{};
    lamp.enabled = 1;
    lamp.type = 2;
    lamp.position[0] = x;
    lamp.position[1] = y;
    lamp.position[2] = z;
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f}, white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::memcpy(lamp.ambient, ambient, sizeof ambient);
    std::memcpy(lamp.diffuse, white, sizeof white);
    std::memcpy(lamp.specular, white, sizeof white);
    lamp.spotCutoff = 30.0f;
    lamp.spotExponent = 0.5f;
    return lamp;
}

} // namespace

void qd_lamps_default(qd_handle_type* h)
{
    // Clearing first leaves the lamps after the first two disabled, whatever was set before.
    std::memset(h->lamps, 0, sizeof h->lamps);
    h->lamps[0] = directionLamp(2.0f, 1.0f, 0.5f);
    h->lamps[1] = directionLamp(-1.5f, -0.5f, -0.5f);
    const float ambient[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    std::memcpy(h->globalAmbient, ambient, sizeof ambient);
}

int qd_set_ambient_light(qd_handle_type* h, float, float, float)
{
    // Called only for its warning about a bad handle; the answer is -1 either way.
    qd_check_handle(h);
    return -1;
}

int qd_set_lamp(qd_handle_type* h, int, float, float, float, float, float, float, float, float, float)
{
    qd_check_handle(h);
    return -1;
}

int qd_set_nmb_of_lamps(qd_handle_type* h, int)
{
    qd_check_handle(h);
    return -1;
}
