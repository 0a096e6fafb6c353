// The outlet record from a product's technical attributes and the small
// routines around it.
#include "jet/jet_outlet_data.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "entry/dsg_state.h"
#include "geometry/kernel/gm_point_vector.h"

namespace jet_outlet_data_detail {

// Fills the outlet record from packed attribute blocks and holds small helpers for codes, layouts
// and directions. jet_outlet_init comes first, then jet_outlet_kind sets the jet count, sizes and
// areas from the block and from fields already in the record. The routines that derive c0 loop
// over that jet count, so before it is set they change nothing. Block values are copied out byte
// by byte, because their offsets need not be aligned.
float jodFloat(const uint8_t* p, int offset)
{
    float v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

int16_t jodShort(const uint8_t* p, int offset)
{
    int16_t v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

// Limits the stored count to 0 to JET_MAX_JETS, so loops over it stay inside the per-jet arrays.
int jodJets(const jet_outlettype* o)
{
    const int n = o->jet_count;
    return n < 0 ? 0 : (n > static_cast<int>(JET_MAX_JETS) ? static_cast<int>(JET_MAX_JETS) : n);
}

double jodClamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

struct JodClass {
    int key;
    double coeff;
};

const JodClass jodClasses[] = {{-1, 0.10}, {0, 0.15}, {1, 0.20}, {4, 0.25}, {2, 0.30}, {3, 0.40}};

void jodSet(double out[3], double x, double y, double z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

} // namespace jet_outlet_data_detail

extern "C" {

// Clears the record and sets the starting values that are not zero. The jet count stays 0 until
// jet_outlet_kind sets it.
void jet_outlet_init(jet_outlettype* o)
{
    std::memset(o, 0, sizeof *o);
    o->kind = 1;
    o->k_circ = o->p1 = o->p2 = 1.0;
    for (int i = 0; i < JET_MAX_JETS; ++i) {
        o->induction[i] = 1.0;
        o->c0[i] = 0.01;
    }
    o->alpha = 90.0;
}

// Reads kind, jets, angles, areas and diameters from the block. wall_turn, angle_set, units_first,
// units_other and, where the shape uses them, b and l must be set beforehand. Shape 9 takes its
// area and size from the device instead.
int jet_outlet_kind(const uint8_t* a, int32_t bytes, jet_outlettype* o, const loc_devicetype* device)
{
    using namespace jet_outlet_data_detail;
    if (!a || !o || bytes < JET_A3650_BYTES)
        return -1;
    const int kind = jodShort(a, JET_A3650_KIND);
    const int count = jodShort(a, JET_A3650_COUNT);
    const int shape = a[JET_A3650_SHAPE];
    if (kind < 1 || kind > 9 || kind == 8 || (shape == 9 && !device))
        return -1;
    // A kind 4 outlet with a wall turn is stored as kind 1, but the local kind stays 4 and still
    // selects the kind 4 branches below.
    o->kind = static_cast<int16_t>(kind == 4 && (o->wall_turn == 1 || o->wall_turn == 2) ? 1 : kind);
    if (shape != 4 && (kind == 1 || kind == 2 || kind == 3 || kind == 9)) {
        std::memset(o->b, 0, sizeof o->b);
        std::memset(o->l, 0, sizeof o->l);
    }
    int jets = kind == 5 ? dsg_st.searchcode_state : count;
    if (jets < 1)
        jets = 1;
    if (jets > JET_MAX_JETS)
        return -1;
    o->jet_count = static_cast<int16_t>(jets);
    o->units = kind == 5 || kind == 6 ? count : 1;
    const double size = jodFloat(a, JET_A3650_SIZE);
    for (int i = 0; i < jets; ++i) {
        o->induction[i] = jodFloat(a, JET_A3650_INDUCTION);
        o->c0[i] = jodFloat(a, JET_A3650_C0);
        double units = 1.0;
        // A single kind 5 jet spans all units; otherwise the first jet and the others have their
        // own counts. With size 100 mm and 4 units, one jet gets d = 0.4 m.
        if (kind == 5)
            units = jets == 1 ? o->units : (i == 0 ? o->units_first : o->units_other);
        o->d[i] = size * units / 1000.0;
    }
    o->alpha = jodFloat(a, JET_A3650_ALPHA);
    o->beta = jodFloat(a, JET_A3650_BETA);
    // A preset angle is kept as it is, without the turn for the mounting.
    if (!o->angle_set) {
        o->blow_angle = jodFloat(a, JET_A3650_BLOW);
        // Wall-mounted outlets blow along the wall: the angle turns with the mounting.
        if (kind == 1 || kind == 2 || kind == 4) {
            if (o->wall_turn == 1)
                o->blow_angle -= 90.0;
            else if (o->wall_turn == 2)
                o->blow_angle += 90.0;
        }
    }
    o->k_circ = jodFloat(a, JET_A3650_KCIRC);
    o->p1 = jodFloat(a, JET_A3650_P1);
    if (shape == 9) {
        o->p1 = device->field_p1;
        o->install_h = (static_cast<double>(device->field_h1) + device->field_h2) / 1000.0;
    }
    // The order inside the loop matters: b and the round areas are taken from d as the nominal
    // size, and only then does the kind replace d with an equivalent diameter. For kind 7 with one
    // unit, sides 0.2 and 0.6 give 0.3.
    for (int i = 0; i < jets; ++i) {
        if (shape == 5 || shape == 6 || shape == 7)
            o->b[i] = o->d[i];
        if (shape == 5 || shape == 6)
            o->area[i] = o->b[i] * o->l[i];
        else if (shape == 7 || shape == 4)
            o->area[i] = o->units * o->b[i] * o->l[i];
        else if (shape >= 1 && shape <= 3)
            o->area[i] = o->d[i] * o->d[i] * 0.7853975;
        else if (shape == 9) {
            o->area[i] = device->field_area;
            o->d[i] = std::sqrt(std::fmax(static_cast<double>(device->field_d2), 0.0));
        }
        if (kind == 5 || kind == 6)
            o->d[i] = std::sqrt(std::fmax(o->area[i], 0.0) * 12.56636);
        else if (kind == 7)
            o->d[i] = o->b[i] + o->l[i] > 0.0 ? 2.0 * o->area[i] / (o->b[i] + o->l[i]) : 0.0;
        else if (kind == 4)
            o->d[i] = std::fmax(o->b[i], o->l[i]);
    }
    return 0;
}

// Sets c0 as a linear function of outlet velocity, held within f[0] to f[1]. With f = {1, 4, 0.1,
// 0.02} a velocity of 5 counts as 4 and gives 0.18. A jet without area ends the loop with -1.
int jet_c0_by_velocity(const float f[4], jet_outlettype* o)
{
    using namespace jet_outlet_data_detail;
    const int n = jodJets(o);
    for (int i = 0; i < n; ++i) {
        if (!(o->area[i] > 0.0))
            return -1;
        double q = o->qv_total;
        if ((o->kind == 5 || o->kind == 6) && o->units > 0)
            q /= o->units;
        const double v = q / o->area[i];
        o->c0[i] = f[3] * jodClamp(v, f[0], f[1]) + f[2];
    }
    return 0;
}

// f[2] only has to lie within the range and is not stored. A rejected range leaves the record
// unchanged.
int jet_angle_range(const float f[3], jet_outlettype* o)
{
    if (!(f[0] < f[1] && f[0] <= f[2] && f[2] <= f[1]))
        return -1;
    o->angle_min = f[0];
    o->angle_max = f[1];
    return 0;
}

int jet_geometry(const uint8_t* a, jet_outlettype* o)
{
    using namespace jet_outlet_data_detail;
    float f[6];
    for (int k = 0; k < 6; ++k)
        f[k] = jodFloat(a, 4 * k);
    const int kind = a[24];
    o->geo_a = f[0];
    o->geo_b = f[1];
    o->geo_f = f[2];
    // A value already inside the permitted range is kept, otherwise the default f[3] is used. For
    // a range of 100 to 400 and default 200, 250 stays and 0 becomes 200.
    if (o->geo_c < f[0] || o->geo_c > f[1])
        o->geo_c = f[3];
    o->geo_d = f[4];
    o->geo_e = f[5];
    o->geo_kind = static_cast<int16_t>(kind);
    if (kind < 3 || kind > 8)
        return -1;
    if (kind == 6) {
        for (int i = 0; i < jodJets(o); ++i) {
            o->area[i] = f[4];
            o->d[i] = f[5];
        }
        return 0;
    }
    if (kind == 5)
        return 0;
    return jet_outlet_areas(o);
}

// Unlike the velocity and length versions, a geo_c outside the range is not clamped but gives the
// constant f[4], as does a range narrower than 0.001.
int jet_c0_by_geometry(const float f[5], jet_outlettype* o)
{
    using namespace jet_outlet_data_detail;
    const bool flat = std::fabs(f[2] - f[3]) < 0.001 || o->geo_c < f[2] || o->geo_c > f[3];
    for (int i = 0; i < jodJets(o); ++i)
        o->c0[i] = flat ? f[4] : f[0] * o->geo_c + f[1];
    return 0;
}

// Here the slope is f[2] and the offset f[3], the reverse of jet_c0_by_velocity. The length is
// converted to millimetres to match the limits.
int jet_c0_by_length(const float f[4], jet_outlettype* o)
{
    using namespace jet_outlet_data_detail;
    for (int i = 0; i < jodJets(o); ++i)
        o->c0[i] = f[2] * jodClamp(o->l[i] * 1000.0, f[0], f[1]) + f[3];
    return 0;
}

// Sets the net size of jet 0 and p2, the share of its area left free by the bars. blow_angle must
// be set first, since it decides the bar thickness. A net size of 500 by 100 mm, pitch 20 and bar
// 2 with dir 0 gives n = 5, four bars and p2 = 0.92.
int jet_grille_factor(double w, double h, const uint8_t* a, jet_outlettype* o)
{
    using namespace jet_outlet_data_detail;
    float g[5];
    for (int k = 0; k < 5; ++k)
        g[k] = jodFloat(a, 4 * k);
    const int dir = a[20];
    const double dx = w - g[0];
    const double dy = h - g[1];
    double bar = std::sin(o->blow_angle * JET_PI / 180.0) * g[2];
    if (bar < g[3])
        bar = g[3];
    const double pitch = g[4];
    double n;
    double run;
    if (dir == 0) {
        n = pitch <= 0.001 ? 1.0 : std::floor(dy / pitch);
        run = dx;
    } else if (dir == 1) {
        n = pitch <= 0.001 ? 1.0 : std::floor(dx / pitch);
        run = dy;
    } else {
        return -1;
    }
    const double area = dx * dy / 1e6;
    if (!(dx > 0.0 && dy > 0.0))
        return -1;
    o->l[0] = dx / 1000.0;
    o->b[0] = dy / 1000.0;
    o->area[0] = area;
    o->p2 = (area - bar * run * (n - 1.0) / 1e6) / area;
    return 0;
}

void jet_eq_diam(double first_mm, double second_mm, jet_outlettype* o)
{
    const double a = first_mm / 1000.0;
    // Two sides give the circle of equal area, so 200 by 100 mm becomes about 0.16 m; a zero
    // second side means the first is already a diameter.
    o->eq_diam = second_mm == 0.0 ? a : std::sqrt(std::fmax(a * 4.0 * (second_mm / 1000.0) / JET_PI, 0.0));
}

int jet_beam_width_from(const dsg_searchcodetype* record, double setting, double* out)
{
    using namespace jet_outlet_data_detail;
    double w = -1.0;
    if (record && record->n3656 > 0) {
        const float lo = jodFloat(record->a3656, 0);
        const float hi = jodFloat(record->a3656, 4);
        // The setting is a percentage that narrows the width from hi to lo: with 20 and 60, a
        // setting of 25 gives 50.
        w = record->a3656[24] == 5 ? hi - (hi - lo) * setting / 100.0 : jodFloat(record->a3656, 12);
    } else if (record && record->n3650 > 0) {
        w = jodFloat(record->a3650, JET_A3650_SIZE);
    }
    if (w >= 0.0) {
        *out = w;
        return 0;
    }
    *out = 20.0;
    return -1;
}

// The read fills the shared dsg_searchcode record, replacing what it held. If it fails, the result
// is the 20.0 fallback with -1.
int jet_beam_outlet_width(const char* code, double setting, double* out)
{
    *out = -1.0;
    const bool read = code && dsg_searchcode_read(dsg_st.dbh, "NEJ", code, dsg_st.params, &dsg_searchcode) == 0;
    return jet_beam_width_from(read ? &dsg_searchcode : nullptr, setting, out);
}

// Copies the next token and returns where to continue. The separator stays for the next call to
// skip, so empty fields vanish: "A--12" yields A and 12. After the last token the result points at
// the terminator; null means no token, or one too long for out, which then holds the cut text.
const char* dsg_next_token(char* out, const char* text, char separator, int max)
{
    if (!out || !text || max < 1)
        return nullptr;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p && (*p <= 32 || *p == static_cast<unsigned char>(separator)))
        ++p;
    if (!*p)
        return nullptr;
    int n = 0;
    while (*p >= 32 && *p != static_cast<unsigned char>(separator)) {
        if (n == max - 1) {
            out[n] = 0;
            return nullptr;
        }
        out[n++] = static_cast<char>(*p++);
    }
    out[n] = 0;
    while (*p && *p <= 32)
        ++p;
    return reinterpret_cast<const char*>(p);
}

// Reads the second and third tokens, so "X-600-300" gives 600 and 300. A token that is not a
// number gives 0, while a missing one leaves its output unchanged.
int dsg_code_dims(const char* code, int16_t* a, int16_t* b)
{
    char token[51];
    const char* p = code;
    int16_t* outs[3] = {nullptr, a, b};
    for (int k = 0; k < 3 && p; ++k) {
        p = dsg_next_token(token, p, '-', static_cast<int>(sizeof token));
        if (p && outs[k] && std::sscanf(token, "%hd", outs[k]) != 1)
            *outs[k] = 0;
    }
    return 0;
}

int jet_device_dims(int i, const loc_roomtype* room, const loc_devicetype* device, jet_spacetype* space)
{
    if (!room || !device || !space || i < 0 || i >= LOC_JETS)
        return -1;
    const jet_type& jet = device->jets[i];
    // A jet with any of these sizes under 0.1 counts as not set up, and space is left untouched.
    if (jet.across < 0.1f || jet.reach < 0.1f || jet.room_h < 0.1f)
        return -1;
    std::memset(space, 0, sizeof *space);
    space->across = jet.across;
    space->reach = jet.reach;
    space->height = jet.room_h;
    space->n_diff_l = 1;
    space->diff_w = jet.spacing;
    space->diff_l = 0.0;
    space->n_diff_w = jet.n_parallel;
    space->opposite = jet.meets_jet;
    space->occupied_height = room->zone_height;
    space->wall_margin = room->zone_wall_distance;
    space->room_temp = room->air_temp;
    space->supply_temp = room->supply_temp;
    space->qv = room->airflow;
    return 0;
}

// Items are matched by the int16 at their start. The first match is overwritten; without one the
// result is -1 and nothing is appended.
int jet_list_replace(gwarray* array, const void* item)
{
    if (!array || !item || array->itemsize < static_cast<int32_t>(sizeof(int16_t)))
        return -1;
    int16_t id;
    std::memcpy(&id, item, sizeof id);
    for (int32_t k = 0; k < array->count; ++k) {
        const uint8_t* p = static_cast<const uint8_t*>(array->items) + static_cast<size_t>(k) * array->itemsize;
        int16_t other;
        std::memcpy(&other, p, sizeof other);
        if (other == id)
            return gwarray_set(array, k, item) >= 0 ? 0 : -1;
    }
    return -1;
}

int dsg_row_end_settings(const dsg_layouttype* layout, gwarray* devices, int16_t a, int16_t b)
{
    if (!layout || !devices || devices->itemsize != static_cast<int32_t>(sizeof(loc_devicetype)))
        return -1;
    // Devices are listed row by row of the layout's columns; for pattern 601
    // a row of devices runs along such a list row, otherwise across them.
    const int columns = layout->inc > 0 ? layout->inc : 1;
    const bool along = layout->iln == 601;
    const int perRow = along ? columns : (layout->inr > 0 ? layout->inr : 1);
    loc_devicetype* list = static_cast<loc_devicetype*>(devices->items);
    for (int32_t k = 0; k < devices->count; ++k) {
        loc_devicetype& d = list[k];
        if (dsg_st.kind == 4 || perRow <= 1) {
            d.side_first = a;
            d.side_last = b;
            continue;
        }
        // Devices at the ends of a row get a on their outer side, and sides facing a neighbour get
        // b. With pattern 601 and three columns, device 4 has place 1 and gets b on both sides.
        const int place = along ? k % columns : k / columns;
        d.side_first = place == 0 ? a : b;
        d.side_last = place == perRow - 1 ? a : b;
    }
    return 0;
}

// Turns a clock position into an angle in steps of 45 degrees, counted from 3 o'clock, and returns
// the horizontal direction a quarter turn further. 12 o'clock gives about (-1, 0, 0); hours not
// listed count as 3.
void dsg_row_direction(int clock, double out[3])
{
    int k = 0;
    switch (clock) {
    case 2: k = 1; break;
    case 12: k = 2; break;
    case 10: k = 3; break;
    case 9: k = 4; break;
    case 7: k = 5; break;
    case 6: k = 6; break;
    case 5: k = 7; break;
    default: k = 0; break;
    }
    const double angle = k * JET_PI / 4.0;
    CGmVector up(0.0, 0.0, 1.0);
    CGmVector v = up.normCrossProduct(CGmVector(std::cos(angle), std::sin(angle), 0.0));
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// The return value tells a listed pattern from the fallback: 120 and an unknown pattern give the
// same vector, but 1 and 0.
int dsg_pattern_direction(double out[3])
{
    using namespace jet_outlet_data_detail;
    switch (dsg_st.layout.iln) {
    case 603: case 605: case 607: case 609: case 121:
        jodSet(out, -1.0, 0.0, 0.0);
        return 1;
    case 120:
        jodSet(out, 0.0, 1.0, 0.0);
        return 1;
    default:
        jodSet(out, 0.0, 1.0, 0.0);
        return 0;
    }
}

int dsg_pattern_direction2(double out[3], int flip)
{
    using namespace jet_outlet_data_detail;
    switch (dsg_st.layout.iln) {
    case 603: jodSet(out, 0.0, -1.0, 0.0); return 1;
    case 604: jodSet(out, -1.0, 0.0, 0.0); return 1;
    case 605: case 607: case 609: case 120: jodSet(out, 0.0, 1.0, 0.0); return 1;
    case 606: case 610: case 702: case 121: jodSet(out, 1.0, 0.0, 0.0); return 1;
    case 608:
        jodSet(out, flip == 1 ? 1.0 : -1.0, 0.0, 0.0);
        return 1;
    default:
        jodSet(out, 0.0, 1.0, 0.0);
        return 0;
    }
}

// Replaces a by its part at right angles to b, scaled to length 1: (1, 1, 0) against (1, 0, 0)
// becomes (0, 1, 0). The two must not be parallel, as the product is then zero.
void dsg_vector_perpendicular(double a[3], const double b[3])
{
    const CGmVector va(a[0], a[1], a[2]);
    const CGmVector vb(b[0], b[1], b[2]);
    CGmVector r = vb.crossProduct(va.crossProduct(vb));
    r.norm();
    a[0] = r.x;
    a[1] = r.y;
    a[2] = r.z;
}

double jet_type_coeff(int key)
{
    for (const auto& c : jet_outlet_data_detail::jodClasses)
        if (c.key == key)
            return c.coeff;
    return 0.15;
}

// An unmatched value gives key 1, whose coefficient is 0.20, while jet_type_coeff answers an
// unknown key with 0.15, the coefficient of key 0.
int jet_type_key(double value)
{
    for (const auto& c : jet_outlet_data_detail::jodClasses)
        if (std::fabs(c.coeff - value) <= 0.005)
            return c.key;
    return 1;
}

} // extern "C"
