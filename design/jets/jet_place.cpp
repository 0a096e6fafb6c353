// Placing the jets of the room's devices: start points and directions, the
// distances to the walls, opposite jets and parallel devices.
#include "jets/jet_room.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <vector>

#include "entry/dsg_state.h"
#include "jet/jet_outlet_data.h"
#include "services/dsg_jet_view_services.h"

namespace jet_place_detail {

// Works out where a device's jets start and blow, then measures how far a jet can run before a
// wall or another jet limits it. jet_start_point derives start and direction from mount, code and
// jet number; jet_room_place expects both already stored in the device's jet. It calls
// jet_find_opposite and jet_count_on_line, which scan the device list. A process-wide sorted
// index, built beforehand, narrows both scans for lines parallel to an axis; without it they look
// at the whole list. Positions are in mm, room height and reach in metres.
struct V3 {
    double x, y, z;
};

V3 v3(const double p[3]) { return {p[0], p[1], p[2]}; }
void v3Store(const V3& v, double out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(double s, V3 a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double len(V3 a) { return std::sqrt(dot(a, a)); }
// A zero vector comes back unchanged instead of being divided by 0. jet_start_point relies on
// this: for a vertical base the side vector is zero, so a shift along it has no effect.
V3 unit(V3 a)
{
    const double l = len(a);
    return l > 0.0 ? (1.0 / l) * a : a;
}

// Angle between two vectors in radians, 0 when either has no length; a device standing exactly at
// the search point therefore counts as straight ahead.
double angleOf(V3 a, V3 b)
{
    const double la = len(a), lb = len(b);
    if (la <= 0.0 || lb <= 0.0)
        return 0.0;
    double c = dot(a, b) / (la * lb);
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    return std::acos(c);
}

// Perpendicular distance from the endless line through a: p - a = (3000, 8, 0) with d = (1, 0, 0)
// gives 8. With a zero d it is the distance to a itself.
double lineDistance(V3 p, V3 a, V3 d)
{
    const double l = len(d);
    return l > 0.0 ? len(cross(p - a, d)) / l : len(p - a);
}

const loc_devicetype* deviceAt(const gwarray* devices, int32_t k)
{
    return static_cast<const loc_devicetype*>(devices->items) + k;
}

bool beginsWith(const char* code, const char* prefix)
{
    return std::strncmp(code, prefix, std::strlen(prefix)) == 0;
}

// The family of a device: the first three characters of its code.
void familyOf(const loc_devicetype* device, char family[4])
{
    std::snprintf(family, 4, "%.3s", device->code);
}

// Gives 0 when the service fails or the distance is not finite, so a caller that adds its 100 mm
// lead ends up with 100.
double wallDistance(const loc_roomtype* room, V3 from, V3 dir)
{
    double point[3], direction[3], d = 0.0;
    v3Store(from, point);
    v3Store(dir, direction);
    return dsg_jet_views()->wall_distance(room, point, direction, &d) == 0 && std::isfinite(d) ? d : 0.0;
}

// The devices of a list sorted by x and by y, so that a search along a line
// parallel to an axis looks only at the devices within 10 mm of it. Built
// by the room simulation for its own list while the list stays unchanged.
struct DeviceIndex {
    // The index belongs to the list at this address. Nothing notices a moved, added or removed
    // device, so the index has to be rebuilt or dropped at such a change, and dropped before the
    // list is freed.
    const gwarray* list = nullptr;
    std::vector<int32_t> byX, byY;
};

DeviceIndex& activeIndex()
{
    static DeviceIndex index;
    return index;
}

// The devices of the list that may lie within 10 mm of the line, in list
// order; false when the line is not parallel to an axis or the list has no
// index (every device is then a candidate).
bool candidatesNear(const gwarray* devices, V3 p, V3 d, std::vector<int32_t>& out)
{
    const DeviceIndex& index = activeIndex();
    if (index.list != devices || d.z != 0.0 || (d.x != 0.0 && d.y != 0.0) || (d.x == 0.0 && d.y == 0.0))
        return false;
    // A line along x keeps its y, so the y order is searched: at p.y = 5000 the candidates are
    // those with y from 4990 to 5010.
    const bool alongX = d.y == 0.0;
    const std::vector<int32_t>& sorted = alongX ? index.byY : index.byX;
    const double at = alongX ? p.y : p.x;
    const auto coord = [&](int32_t k) { return alongX ? deviceAt(devices, k)->position[1] : deviceAt(devices, k)->position[0]; };
    auto first = std::lower_bound(sorted.begin(), sorted.end(), at - 10.0,
                                  [&](int32_t k, double v) { return coord(k) < v; });
    out.clear();
    for (auto it = first; it != sorted.end() && coord(*it) <= at + 10.0; ++it)
        out.push_back(*it);
    // List order is restored because jet_find_opposite lets the later of two equally distant
    // devices win; in sorted order the winner could differ from that of a full scan.
    std::sort(out.begin(), out.end());
    return true;
}

} // namespace jet_place_detail

void jet_device_index_build(const gwarray* devices)
{
    using namespace jet_place_detail;
    DeviceIndex& index = activeIndex();
    index.list = devices;
    index.byX.clear();
    index.byY.clear();
    if (!devices)
        return;
    for (int32_t k = 0; k < devices->count; ++k) {
        index.byX.push_back(k);
        index.byY.push_back(k);
    }
    std::stable_sort(index.byX.begin(), index.byX.end(), [&](int32_t a, int32_t b) {
        return deviceAt(devices, a)->position[0] < deviceAt(devices, b)->position[0];
    });
    std::stable_sort(index.byY.begin(), index.byY.end(), [&](int32_t a, int32_t b) {
        return deviceAt(devices, a)->position[1] < deviceAt(devices, b)->position[1];
    });
}

void jet_device_index_drop(void)
{
    jet_place_detail::activeIndex() = {};
}

int jet_start_point(const loc_devicetype* device, int j, double angle, double start[3], double dir[3],
                    int second_half, double* angle1, double* angle2)
{
    using namespace jet_place_detail;
    // With three jets, place 1 is left out: j = 0, 1, 2 become places 0, 2, 3, which in the
    // general layout below are forward and the two sides, without the backward one.
    const int jp = device->jet_count == 3 && j > 0 ? j + 1 : j;
    V3 s = v3(device->position) + v3(device->offset);
    double a1 = 0.0, a2 = 0.0;
    if (device->jet_count == 5) {
        a2 = 6.28318530717958;
    } else if (device->category == 70) {
        a1 = device->off_a;
        // The angle comes in degrees and 0 stands for a quarter circle: 60 gives 1.047 rad, 0
        // gives 1.571.
        a2 = angle != 0.0 ? angle * 0.017453292519943278 : 1.570796326794895;
    }
    V3 base = unit(v3(device->direction));
    V3 side = unit(cross({0.0, 0.0, 1.0}, base));
    V3 d = base;
    const bool beam = beginsWith(device->code, "QON") || beginsWith(device->code, "ZEW");
    // These codes number their places round the device: forward, side, back, other side. The
    // general layout below has forward, back, minus side, side, so a place number means different
    // directions in the two.
    if (device->mount == 0 && beam) {
        switch (jp) {
        case 0: s = s + device->off_b * base; d = base; break;
        case 1: s = s + device->off_a * side; d = side; break;
        case 2: s = s - device->off_b * base; d = -1.0 * base; break;
        case 3: s = s - device->off_a * side; d = -1.0 * side; break;
        default: break;
        }
    } else if (device->mount == 0 || (device->mount == 20 && device->category != 70)) {
        // From 0.5 up or down the device counts as vertical: the direction comes from the pattern
        // routine, and the jet number has no influence on start or direction.
        if (std::fabs(device->direction[2]) >= 0.5) {
            double out[3];
            dsg_pattern_direction2(out, second_half);
            base = v3(out);
            d = base;
            s = s + device->off_u * base;
        } else {
            const bool many = device->jet_count >= 5;
            double u = device->jet_count == 2 || device->count_a > 0 || device->count_b > 0 ? device->off_b
                                                                                              : device->off_a;
            double b = device->off_b;
            if (many)
                u = b = 0.0;
            switch (jp) {
            case 0: s = s + u * base; d = base; break;
            case 1: s = s - u * base; d = -1.0 * base; break;
            case 2: s = s - b * side; d = -1.0 * side; break;
            case 3: s = s + b * side; d = side; break;
            default: break;
            }
        }
    } else if (device->mount == 10) {
        s = s + device->off_u * base;
        d = base;
    } else if (device->mount == 20 && device->category == 70) {
        if (dsg_st.dispvariant == 1 || dsg_st.dispvariant == 3 || dsg_st.dispvariant == 4)
            s = s + 2.0 * base;
    }
    v3Store(s, start);
    v3Store(d, dir);
    if (angle1)
        *angle1 = a1;
    if (angle2)
        *angle2 = a2;
    return 0;
}

// Finds the nearest device ahead on the line and returns 0, or -1 with found untouched. Without
// back the device's position is enough; with it, one of the device's jets has to blow within 20
// degrees of back, and found receives that jet's start.
int jet_find_opposite(const gwarray* devices, int16_t own_id, const double point[3], const double dir[3],
                      const double* back, const char* family, double found[3])
{
    using namespace jet_place_detail;
    if (!devices || !point || !dir)
        return -1;
    const V3 p = v3(point), d = v3(dir);
    const size_t familyLen = family ? std::strlen(family) : 0;
    double best = HUGE_VAL;
    int result = -1;
    std::vector<int32_t> nearby;
    const bool indexed = candidatesNear(devices, p, d, nearby);
    const int32_t count = indexed ? static_cast<int32_t>(nearby.size()) : devices->count;
    for (int32_t i = 0; i < count; ++i) {
        const loc_devicetype* other = deviceAt(devices, indexed ? nearby[static_cast<size_t>(i)] : i);
        if (other->id == own_id || (familyLen && std::strncmp(other->code, family, familyLen) != 0))
            continue;
        const V3 q = v3(other->position);
        // The line runs both ways, so the angle limit of 22.5 degrees is what drops devices behind
        // the point. Written with a negation, the distance test also drops a NaN.
        if (!(lineDistance(q, p, d) < 10.0) || angleOf(q - p, d) > 0.39269908169872375)
            continue;
        const double horizontal = std::hypot(q.x - p.x, q.y - p.y);
        if (horizontal > best)
            continue;
        if (!back) {
            best = horizontal;
            result = 0;
            if (found)
                v3Store(q, found);
            continue;
        }
        const int jets = other->jet_count < LOC_JETS ? other->jet_count : static_cast<int>(LOC_JETS);
        for (int j = 0; j < jets; ++j) {
            if (angleOf(v3(other->jets[j].dir), v3(back)) <= 0.34906585039886556) {
                best = horizontal;
                result = 0;
                if (found)
                    std::memcpy(found, other->jets[j].start, sizeof other->jets[j].start);
                break;
            }
        }
    }
    return result;
}

int jet_count_on_line(const gwarray* devices, const double point[3], const double dir[3])
{
    using namespace jet_place_detail;
    if (!devices || !point || !dir)
        return 0;
    std::vector<int32_t> nearby;
    const bool indexed = candidatesNear(devices, v3(point), v3(dir), nearby);
    const int32_t count = indexed ? static_cast<int32_t>(nearby.size()) : devices->count;
    int n = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k = indexed ? nearby[static_cast<size_t>(i)] : i;
        if (lineDistance(v3(deviceAt(devices, k)->position), v3(point), v3(dir)) < 10.0)
            ++n;
    }
    return n;
}

// Returns -1 for a jet number out of range or a jet without direction. A level jet is measured to
// the walls first and then shortened where another device's jet comes nearer.
int jet_room_place(const loc_roomtype* room, loc_devicetype* device, int j, const gwarray* devices)
{
    using namespace jet_place_detail;
    if (!room || !device || j < 0 || j >= LOC_JETS)
        return -1;
    jet_type& jet = device->jets[j];
    jet.spacing = 0.0f;
    jet.meets_jet = 0;
    jet.meets_right = 0;
    jet.n_parallel = 1;
    jet.placed = 0;
    const V3 start = v3(jet.start);
    if (len(v3(jet.dir)) < 1e-9) {
        // A device without a direction has no jet to place (nor to compute).
        jet.reach = 0.0f;
        return -1;
    }
    if (std::fabs(jet.dir[2]) > 0.5) {
        const double h = start.z / 1000.0;
        // Upward jets run to the ceiling, downward ones to the floor: with height 3 and start.z
        // 2700 the reach is 0.3 m or 2.7 m.
        jet.reach = static_cast<float>(jet.dir[2] >= -0.5 ? room->height - h : h);
        jet.meets_jet = 0;
        jet.across = room->length;
        jet.room_h = room->width;
        jet.left_mm = jet.right_mm = jet.ceiling_mm = jet.start_z_mm = room->length * 1000.0f;
        return 0;
    }
    V3 dir = v3(jet.dir);
    if ((device->category == 70 || device->category == 71) && dsg_st.dispvariant == 3) {
        const double c = std::cos(-0.7853981633974483), s = std::sin(-0.7853981633974483);
        // Turns the measuring direction 45 degrees clockwise in plan, (1, 0) to (0.707, -0.707),
        // while jet.dir stays as it was.
        dir = {dir.x * c - dir.y * s, dir.x * s + dir.y * c, dir.z};
    }
    const V3 perp = unit(cross({0.0, 0.0, 1.0}, dir));
    jet.room_h = room->height;
    jet.ceiling_mm = static_cast<float>(room->height * 1000.0 - start.z);
    jet.start_z_mm = static_cast<float>(start.z);

    // The ray starts 100 mm in front of the jet and the 100 is added back, which is exact for a
    // direction of unit length.
    double ahead = wallDistance(room, start + 100.0 * dir, dir) + 100.0;
    const double behind = wallDistance(room, start - 100.0 * dir, -1.0 * dir) + 100.0;
    if (device->category == 40 && behind < ahead) {
        ahead = behind;
        for (double& c : jet.dir)
            c = -c;
    }
    const bool several = devices && devices->count > 1;
    char family[4];
    familyOf(device, family);
    const V3 back = -1.0 * dir;
    double backv[3], dirv[3], found[3];
    v3Store(back, backv);
    v3Store(dir, dirv);
    if (several && jet_find_opposite(devices, device->id, device->position, dirv, backv, family, found) == 0) {
        // Two jets blowing at each other share the gap: starts 6000 mm apart give 3000 here, taken
        // only when the wall is farther off.
        const double half = len(v3(found) - start) / 2.0;
        if (half < ahead) {
            jet.meets_jet = 1;
            ahead = half;
        }
    }
    jet.reach = static_cast<float>(ahead / 1000.0);
    jet.placed = 1;
    jet.back = static_cast<float>(behind / 1000.0);

    const double left = wallDistance(room, start + 100.0 * perp, perp) + 100.0;
    const double right = wallDistance(room, start - 100.0 * perp, -1.0 * perp) + 100.0;
    jet.across = static_cast<float>((left + right) / 1000.0);
    double perpv[3];
    v3Store(perp, perpv);
    // Counts the devices on the line across the flow in both directions, this one included; three
    // of them in 6 m across give a spacing of 2 m.
    const int n = jet_count_on_line(devices, device->position, perpv);
    jet.n_parallel = static_cast<int16_t>(n > 1 ? n : 1);
    jet.spacing = jet.n_parallel >= 2 ? jet.across / jet.n_parallel : 0.0f;

    jet.left_mm = static_cast<float>(left);
    jet.right_mm = static_cast<float>(right);
    if (several) {
        for (int sideIndex = 0; sideIndex < 2; ++sideIndex) {
            double towards[3];
            v3Store(sideIndex == 0 ? perp : -1.0 * perp, towards);
            // Passing dirv as back picks neighbours that blow the same way as this jet; half the
            // distance between the starts then replaces the wall distance when it is smaller.
            if (jet_find_opposite(devices, device->id, device->position, towards, dirv, family, found) != 0)
                continue;
            const double half = len(v3(found) - start) / 2.0;
            float& limit = sideIndex == 0 ? jet.left_mm : jet.right_mm;
            if (half < limit) {
                limit = static_cast<float>(half);
                (sideIndex == 0 ? jet.meets_left : jet.meets_right) = 1;
            }
        }
    }
    return 0;
}
