// Where a device of the room sits and which way it faces: its position from
// a placement, its axes by category and the test whether two devices are
// alike (same product, same axes up to their sense).
#include "room/devices/room_devices.h"

#include <cmath>
#include <cstring>

#include "geometry/kernel/gm_point.h"

namespace room_device_place_detail {

// Devices whose axes differ by less than this are alike (10 degrees).
constexpr double kAlikeAngle = 0.17453292519943278;

// The horizontal unit vector (-sin(k 45 deg), cos(k 45 deg), 0) of a clock
// hour, k counted from 3 o'clock anticlockwise in plan; exact values, as the
// axes are compared and crossed.
void clockVector(int16_t clock, double out[3])
{
    constexpr double h = 0.70710678118654752440;
    static const struct {
        int16_t clock;
        double x, y;
    } kHours[] = {{2, -h, h}, {12, -1.0, 0.0}, {10, -h, -h}, {9, 0.0, -1.0},
                  {7, h, -h}, {6, 1.0, 0.0},   {5, h, h}};
    out[0] = 0.0;
    out[1] = 1.0;
    out[2] = 0.0;
    for (const auto& k : kHours)
        if (k.clock == clock) {
            out[0] = k.x;
            out[1] = k.y;
        }
}

void setVector(double out[3], double x, double y, double z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

bool parallelEitherWay(const double a[3], const double b[3])
{
    const gm_point p = {a[0], a[1], a[2]};
    const gm_point q = {b[0], b[1], b[2]};
    return gm_vector_are_parallel(&p, &q, kAlikeAngle) != 0;
}

} // namespace room_device_place_detail

void room_device_axes(int16_t orientation, int reverse, loc_devicetype* device)
{
    using room_device_place_detail::setVector;
    double r[3];
    room_device_place_detail::clockVector(orientation, r);
    double* x = device->axis_x;
    double* y = device->up;
    double* z = device->direction;
    switch (device->category) {
    case 50: case 61: case 71: case 102:
        setVector(x, 0.0, 1.0, 0.0);
        setVector(y, 1.0, 0.0, 0.0);
        setVector(z, 0.0, 0.0, -1.0);
        break;
    case 40:
        setVector(x, r[0], r[1], r[2]);
        setVector(y, 1.0, 0.0, 0.0);
        setVector(z, 0.0, 0.0, -1.0);
        break;
    case 83: case 84: {
        setVector(z, 0.0, 0.0, 1.0);
        setVector(y, r[0], r[1], r[2]);
        // x = z cross y, of unit length as both are unit and perpendicular.
        setVector(x, z[1] * y[2] - z[2] * y[1], z[2] * y[0] - z[0] * y[2], z[0] * y[1] - z[1] * y[0]);
        const double n = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
        for (int i = 0; i < 3; ++i)
            x[i] = n > 0.0 ? x[i] / n + 0.0 : 0.0;
        break;
    }
    default: {
        const double s = reverse ? -1.0 : 1.0;
        setVector(z, s * r[0] + 0.0, s * r[1] + 0.0, 0.0);
        setVector(x, -z[0] + 0.0, -z[1] + 0.0, 0.0);
        setVector(y, 0.0, 0.0, 1.0);
        break;
    }
    }
}

void room_device_move(const layout_placetype* placement, double length, double width, double height, int reverse,
                      loc_devicetype* device)
{
    device->position[0] = (placement->y - width / 2.0) * 1000.0;
    device->position[1] = (placement->x - length / 2.0) * 1000.0;
    device->position[2] = height * 1000.0;
    room_device_axes(placement->directions[0], reverse, device);
}

int room_devices_alike(const loc_devicetype* a, const loc_devicetype* b)
{
    using room_device_place_detail::parallelEitherWay;
    if (std::strncmp(a->code, b->code, LOC_CODE_SIZE) != 0)
        return 0;
    return parallelEitherWay(a->axis_x, b->axis_x) && parallelEitherWay(a->direction, b->direction) &&
                   parallelEitherWay(a->up, b->up)
               ? 1
               : 0;
}
