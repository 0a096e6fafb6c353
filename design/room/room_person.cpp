// Where the person in the room stands and faces, and the figure's sizes.
#include "room/room_person.h"

#include <algorithm>
#include <cmath>

#include "geometry/polygon/gm_poly_xy.h"

namespace room_person_detail {

// Places a person among the main devices of a room and gives the facing direction and figure
// sizes. person_pos_calc clears the outputs, checks its input and hands over to under, side or
// away; these scan the main devices for the candidate nearest the centre or for the widest free
// stretch. The facing comes from a device's x axis turned a quarter turn. Device access casts the
// untyped items pointer, so the itemsize check in person_pos_calc must come first.
const loc_devicetype* device_at(const loc_roomtype* room, int i)
{
    return static_cast<const loc_devicetype*>(room->devices.items) + i;
}

// main_count is held between 0 and the number of stored devices, so loops up to this value stay
// inside the array.
int main_devices(const loc_roomtype* room)
{
    return std::max(0, std::min<int>(room->main_count, room->devices.count));
}

// The device's x axis: across a beam, so the person faces along it.
const double* axis(const loc_devicetype* device)
{
    return device->axis_x;
}

// normalise((0, 0, 1) x axis).
void facing(const double* a, double* out)
{
    // A quarter turn in plan: axis (1, 0) gives (0, 1) and (0, 1) gives (-1, 0). An axis without
    // plan length gives zero instead of a division by zero.
    const double x = -a[1], y = a[0];
    const double n = std::hypot(x, y);
    out[0] = n > 0 ? x / n : 0;
    out[1] = n > 0 ? y / n : 0;
    out[2] = 0;
}

void plan_point(const double* p, double* out)
{
    out[0] = p[0];
    out[1] = p[1];
    out[2] = 0;
}

bool inside_room(const loc_roomtype* room, double x, double y)
{
    const int n = static_cast<int>(std::min<uint32_t>(room->outline_count, LOC_OUTLINE));
    gm_point poly[LOC_OUTLINE];
    for (int i = 0; i < n; ++i)
        poly[i] = gm_point{room->outline[i][0], room->outline[i][1], 0};
    const gm_point p{x, y, 0};
    return n >= 3 && gm_poly_point_inside_xy(&p, poly, n) != 0;
}

int under(const loc_roomtype* room, double* position, double* direction)
{
    for (int i = 0; i < main_devices(room); ++i) {
        const loc_devicetype* d = device_at(room, i);
        double p[3];
        plan_point(d->position, p);
        // The first device sets the position unconditionally, so the zeros from the caller do not
        // compete as a candidate.
        if (i == 0 || person_pos_nearer(p, position)) {
            plan_point(p, position);
            facing(axis(d), direction);
        }
    }
    return 0;
}

// The nearest-to-centre device moved 350 mm to the side whose further
// 300 mm stays inside the room; false when no device has such room.
bool side_try(const loc_roomtype* room, const double* side, double* position)
{
    bool found = false;
    for (int i = 0; i < main_devices(room); ++i) {
        const double* p = device_at(room, i)->position;
        const double c[3] = {p[0] + 350 * side[0], p[1] + 350 * side[1], 0};
        if (!inside_room(room, c[0] + 300 * side[0], c[1] + 300 * side[1]))
            continue;
        // The moved points are compared, not the devices: 500 moved by 350 gives 850 and wins
        // against -1500 moved to -1150.
        if (!found || person_pos_nearer(c, position))
            plan_point(c, position);
        found = true;
    }
    return found;
}

int side(const loc_roomtype* room, int placement, double* position, double* direction)
{
    const loc_devicetype* d0 = device_at(room, 0);
    const bool along_x = std::fabs(axis(d0)[0]) > 0.5;
    const double first[3] = {along_x ? -1.0 : 0.0, along_x ? 0.0 : -1.0, 0};
    const double second[3] = {-first[0], -first[1], 0};
    facing(axis(d0), direction);
    const double* preferred = placement == 2 ? first : second;
    const double* other = placement == 2 ? second : first;
    // The other side is tried only when no device has room on the preferred one; if both fail,
    // position keeps the caller's zeros.
    if (!side_try(room, preferred, position))
        side_try(room, other, position);
    return 0;
}

// Looks for the widest free stretch along the device's x axis: the wall before the first line, the
// gaps between lines, then the wall after the last. The person stands in its middle.
int away(const loc_roomtype* room, const dsg_layouttype* layout, double* position, double* direction)
{
    const loc_devicetype* d0 = device_at(room, 0);
    facing(axis(d0), direction);
    const int count = main_devices(room);
    if (count == 1) {
        double a[3] = {axis(d0)[0], axis(d0)[1], axis(d0)[2]};
        person_pos_to_wall(room, d0, 1, a, position);
        return 0;
    }
    const bool along_x = std::fabs(axis(d0)[0]) > 0.5;
    const int k = along_x ? 0 : 1;
    const int lines = along_x ? layout->inc : layout->inr;
    const int step = along_x ? 1 : layout->inr;
    double a[3] = {axis(d0)[0], axis(d0)[1], axis(d0)[2]};
    // a is made to point to the negative side, so the first distance is to the wall on that side
    // of device 0.
    if (a[k] > 0.5)
        for (double& v : a)
            v = -v;
    // Turning is allowed only for a single line, where no gap or opposite wall is examined below.
    double s = person_pos_to_wall(room, d0, lines < 2 ? 1 : 0, a, position);
    int last = -1;
    for (int i = 1; i < lines; ++i) {
        const int i0 = step * (i - 1), i1 = step * i;
        // The layout may count more lines than there are main devices.
        if (i1 >= count)
            break;
        const double* p0 = device_at(room, i0)->position;
        const double* p1 = device_at(room, i1)->position;
        last = i1;
        const double gap = std::fabs(p1[k] - p0[k]);
        if (gap > s) {
            s = gap;
            position[k] = (p0[k] + p1[k]) / 2;
        }
    }
    if (lines > 1 && last >= 0) {
        const double* p = device_at(room, last)->position;
        const double half = (along_x ? room->width : room->length) * 500.0;
        const double to_wall = half - p[k];
        // Lines at -2500 and -1500 in a room 6 m wide: 500 to the first wall, a gap of 1000, then
        // 4500 to the other wall, so x = -1500 + 2250 = 750.
        if (to_wall > s) {
            s = to_wall;
            position[0] = p[0] - s / 2 * a[0];
            position[1] = p[1] - s / 2 * a[1];
            position[2] = 0;
        }
    }
    // Only coordinate k was searched; the other follows the main device closest to the centre
    // line.
    position[1 - k] = person_coord_nearest(room, 1 - k);
    return 0;
}

} // namespace room_person_detail

void person_dims(int32_t height, person_dimstype* dims)
{
    // At 1780 the factor is 1.534, so the head is 306.9, cut to 306.
    const double k = height / 1160.0;
    const auto size = [k](int base) { return static_cast<int32_t>(base * k); };
    *dims = {size(200), size(380), size(280), size(150), size(580), size(60), size(35), size(460)};
}

int person_pos_nearer(const double p[3], const double q[3])
{
    return std::fabs(p[0]) < std::fabs(q[0]) || (std::fabs(p[0] - q[0]) < 0.1 && std::fabs(p[1]) < std::fabs(q[1]));
}

double person_pos_to_wall(const loc_roomtype* room, const loc_devicetype* device, int allow_turning, double a[3],
                          double position[3])
{
    const bool along_x = std::fabs(device->axis_x[0]) > 0.5;
    const int k = along_x ? 0 : 1;
    const double half = (along_x ? room->width : room->length) * 500.0;
    double d = half + (a[k] > 0.5 ? -1 : 1) * device->position[k];
    if (allow_turning != 0 && d < 1000) {
        // A device at 2200 with a half width of 3000 leaves 800, so d becomes 5200 and x = 2200 -
        // 2600 = -400.
        d = half + (a[k] > 0.5 ? 1 : -1) * device->position[k];
        for (int i = 0; i < 3; ++i)
            a[i] = -a[i];
    }
    position[0] = device->position[0] + d / 2 * a[0];
    position[1] = device->position[1] + d / 2 * a[1];
    position[2] = 0;
    return d;
}

double person_coord_nearest(const loc_roomtype* room, int index)
{
    using namespace room_person_detail;
    double best = 0;
    for (int i = 0; i < main_devices(room); ++i) {
        const double v = device_at(room, i)->position[index];
        if (i == 0 || std::fabs(v) < std::fabs(best))
            best = v;
    }
    return best;
}

int person_pos_calc(const loc_roomtype* room, const dsg_layouttype* layout, const dsg_persontype* person,
                    double position[3], double direction[3])
{
    using namespace room_person_detail;
    for (int i = 0; i < 3; ++i)
        position[i] = direction[i] = 0;
    if (room == nullptr || layout == nullptr || person == nullptr || main_devices(room) < 1 ||
        room->devices.itemsize != static_cast<int32_t>(sizeof(loc_devicetype)))
        return -1;
    switch (person->hiu) {
    case 1: return under(room, position, direction);
    case 2:
    case 3: return side(room, person->hiu, position, direction);
    case 4: return away(room, layout, position, direction);
    default: return -1;
    }
}
