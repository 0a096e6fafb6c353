// Reading, placing and drawing the symbol of an air device.
#include "symbols/adevice.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "downloads/qa_pyrrin_fetch.h"
#include "entry/dsg_state.h"
#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model_order.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/polygon/gm_model_box.h"
#include "drawing/objects/qd_obj_edit.h"
#include "gwstate.h"
#include "jet/jet_outlet_data.h"
#include "jets/jet_holders.h"
#include "language/qlg_message.h"
#include "params/dsg_codes.h"
#include "readers/dsg_searchcode.h"
#include "support/dsg_support.h"
#include "views/layout_place.h"

namespace adevice_detail {

// Ten degrees in radians, 10 * pi / 180: the tolerance within which two directions count as
// parallel or perpendicular here.
const double kTenDegrees = 0.17453292519943295;

gm_point pointOf(const double p[3]) { return {p[0], p[1], p[2]}; }

void store(const gm_point& p, double out[3])
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// A model handle released when it goes.
struct ScopedQm {
    qm_handle h;
    explicit ScopedQm(qm_handle handle) : h(handle) {}
    ~ScopedQm() { qm_release(h); }
    // Not copyable, because two holders of one handle would release it twice.
    ScopedQm(const ScopedQm&) = delete;
    ScopedQm& operator=(const ScopedQm&) = delete;
};

void notFound(int32_t number, const char* text)
{
    qlg_gwmsg_info(gwst.mainwnd, number, text);
}

bool beginsWith(const char* code, const char* prefix)
{
    return std::strncmp(code, prefix, std::strlen(prefix)) == 0;
}

// X made perpendicular to Z from the vector v.
gm_point perpendicularTo(const gm_point& v, const gm_point& z)
{
    // The vector is made perpendicular in place, so the work is done on a copy and the caller's v
    // stays as it was.
    double a[3] = {v.x, v.y, v.z};
    const double b[3] = {z.x, z.y, z.z};
    dsg_vector_perpendicular(a, b);
    return {a[0], a[1], a[2]};
}

// The order of the arguments matters: exchanging them turns the result to the opposite side.
gm_point crossUnit(const gm_point& a, const gm_point& b)
{
    gm_point out;
    gm_vector_crossproduct(&a, &b, &out);
    gm_vector_normalize(&out);
    return out;
}

// The ceiling installation: origin, x and normal of point 111; -1 missing.
int ceilingInstall(const gm_model* model, const loc_devicetype* device, const gm_point& d, const gm_point& v,
                   bool crossAll, gm_point* o, gm_point* x, gm_point* z)
{
    if (gm_connection_point_get(model, ADEVICE_CEILING, o, x, z, nullptr, nullptr, nullptr, nullptr) != 0) {
        notFound(26101, "Ceiling installation point 111 not found");
        return -1;
    }
    // The x axis read from the point is replaced only for a device that does not blow nearly
    // straight up or down and whose arrow runs along the installation normal within ten degrees.
    // Otherwise the model's own x axis stands.
    if (std::fabs(device->direction[2]) <= 0.9 && gm_vector_are_parallel(z, &d, kTenDegrees)) {
        *x = perpendicularTo(v, *z);
        // These devices have their x axis turned a quarter turn about the normal. With crossAll,
        // as for mount 0, the outlet counts and two code families decide beside the jet count;
        // without it, as for mount 20, only a jet count of two does.
        const bool cross = crossAll ? device->jet_count == 2 || device->count_a > 0 || device->count_b > 0 ||
                                              beginsWith(device->code, "QON") || beginsWith(device->code, "ZEW")
                                    : device->jet_count == 2;
        if (cross)
            *x = crossUnit(*z, *x);
    }
    return 0;
}

} // namespace adevice_detail

int adevice_model_name(const loc_devicetype* device, char* out)
{
    // Emptied first, so the caller holds an empty name when the result is -1.
    out[0] = 0;
    char name[ADEVICE_NAME_SIZE] = {};
    // The device's own model name goes first. Without one the name is made from the first three
    // characters of the code: "QON-600" gives "arvela_adevice_QON.qmd".
    if (device->model_name[0]) {
        std::snprintf(name, sizeof name, "%.*s", LOC_MODEL_NAME_SIZE - 1, device->model_name);
    } else {
        char family[4];
        std::snprintf(family, sizeof family, "%.3s", device->code);
        std::snprintf(name, sizeof name, "arvela_adevice_%s.qmd", family);
    }
    // Tests both kinds of name, since the code can bring in unsuitable characters as well: one
    // beginning with "AB/" is refused.
    if (!dsg_bare_file_name(name))
        return -1;
    // Copies the whole buffer and not just the text, so out must have room for ADEVICE_NAME_SIZE
    // bytes.
    std::memcpy(out, name, sizeof name);
    return 0;
}

int adevice_read_model(gm_model* model, const loc_devicetype* device)
{
    using namespace adevice_detail;
    char name[ADEVICE_NAME_SIZE];
    if (!model || !device || adevice_model_name(device, name) != 0)
        return -1;
    // Held by the scope, so each return below releases the handle.
    ScopedQm qm(qa_read_pyrrin(name, 1));
    if (!qm.h)
        return -1;
    for (int i = 0; i < device->pair_count && i < QA_PROPAR_SLOTS; ++i)
        qm_set_param_valuesz(qm.h, device->pairs[i].key, device->pairs[i].value);
    for (int i = 0; i < device->subpair_count && i < QA_PROPAR_SLOTS; ++i) {
        char key[QA_PROPAR_KEY_MAX + 2];
        // The subproduct's keys get a "Q" in front, so its L arrives as "QL" and does not
        // overwrite the product's own L. The key buffer has two extra bytes for this letter and
        // the terminating zero.
        std::snprintf(key, sizeof key, "Q%s", device->subpairs[i].key);
        qm_set_param_valuesz(qm.h, key, device->subpairs[i].value);
    }
    // A value of -999 means that none is set, as adevice_temp_device leaves it. The value is also
    // held back when its range is no wider than 0.05.
    if (device->count_a > 0 && device->tlo_value != -999.0f && device->tlo_high - device->tlo_low > 0.05f)
        qm_set_param_value(qm.h, "TLO", device->tlo_value);
    qm_set_detail_mode(qm.h, 2, 2, 2);
    // The parameters and the detail mode have to be set before this update, and the picture is
    // made from the updated model.
    qm_update(qm.h);
    // A model that makes no picture is still read: it then has no points,
    // which its placement reports.
    DsgHeldModel picture;
    if (qm_create_pic(qm.h, &picture.value) != 0)
        return 0;
    gm_model_change_linetype(&picture.value, 0, 11);
    return gm_model_append_model(model, &picture.value) == 0 ? 0 : -1;
}

int adevice_symbol_place(gm_model* model, int arrow, loc_devicetype* device, double xaxis[3], double zaxis[3])
{
    using namespace adevice_detail;
    if (!model || !device)
        return -1;
    gm_point xout, zout = {0.0, 0.0, 1.0};
    // A device blowing more or less level gives its own direction as the x axis. A steeper one has
    // no useful direction in plan, so the pattern direction is used.
    if (std::fabs(device->direction[2]) <= 0.5) {
        xout = pointOf(device->direction);
    } else {
        double out[3];
        dsg_pattern_direction2(out, 0);
        xout = pointOf(out);
    }
    store(xout, xaxis);
    store(zout, zaxis);
    gm_point a, d, v;
    // Read before the model is moved, because the arrow's direction d and vector v are needed to
    // choose the installation axes below.
    if (gm_connection_point_get(model, static_cast<uint16_t>(arrow), &a, &d, &v, nullptr, nullptr, nullptr,
                                nullptr) != 0) {
        notFound(26102, "Arrow point not found");
        return -1;
    }
    gm_point o, x, z;
    switch (device->mount) {
    case 0:
        if (ceilingInstall(model, device, d, v, true, &o, &x, &z) != 0)
            return -1;
        break;
    case 10: {
        double w = 0.0;
        if (gm_connection_point_get(model, ADEVICE_WALL, &o, &x, &z, nullptr, &w, nullptr, nullptr) != 0) {
            notFound(26103, "Wall installation point 112 not found");
            return -1;
        }
        // Half the width read from the wall point, taken along the normal: a w of 200 shifts the
        // origin by 100, or by -100 for category 82.
        const double along = device->category == 82 ? -w / 2.0 : w / 2.0;
        // The normal is brought to unit length on a copy, so that the shift is exactly half of w.
        gm_point zn = z;
        gm_vector_normalize(&zn);
        o = {o.x + along * zn.x, o.y + along * zn.y, o.z + along * zn.z};
        // When the arrow runs along the wall face within ten degrees, x follows the arrow;
        // otherwise the point's own x is kept.
        if (gm_vector_are_perpendicular(&z, &d, kTenDegrees))
            x = perpendicularTo(d, z);
        break;
    }
    case 20:
        if (device->category == 70 || device->category == 71) {
            if (gm_connection_point_get(model, ADEVICE_FLOOR, &o, &x, &z, nullptr, nullptr, nullptr, nullptr) !=
                0) {
                notFound(26104, "Floor installation point 113 not found");
                return -1;
            }
            // Turns the x axis by 45 degrees, pi / 4, about z.
            if (dsg_st.dispvariant == 3)
                gm_point_rotate_by_z(&x, 0.7853981633974483);
        } else {
            // For a nearly vertical blow the pattern direction stored above is replaced by the
            // unit vector perpendicular to both the blow direction and the device's up direction.
            if (std::fabs(device->direction[2]) > 0.9) {
                const gm_point dir = pointOf(device->direction), up = pointOf(device->up);
                store(crossUnit(dir, up), xaxis);
            }
            if (ceilingInstall(model, device, d, v, false, &o, &x, &z) != 0)
                return -1;
            // These devices use the ceiling point of their model, so its normal is turned round
            // for mounting from below.
            z = {-z.x, -z.y, -z.z};
        }
        break;
    default:
        return -1;
    }
    gm_cs cs;
    gm_cs_init(&cs, &o, &x, nullptr, &z);
    // Moves the model so that the installation point becomes its origin. From here on the caller's
    // model is changed, so it must not be placed a second time.
    gm_model_trans_to_cs(model, &cs);
    double sizes[3] = {0.0, 0.0, 0.0};
    gm_point at;
    // The arrow point is read again because the move changed its coordinates; this time its sizes
    // are taken too.
    if (gm_connection_point_get(model, static_cast<uint16_t>(arrow), &at, nullptr, nullptr, nullptr, &sizes[0],
                                &sizes[1], &sizes[2]) != 0)
        return -1;
    // Nothing below returns an error, so a failed placement leaves the device's sizes and offset
    // untouched. The axes, in contrast, may already have been written.
    device->off_u = sizes[0];
    device->off_a = sizes[1];
    device->off_b = sizes[2];
    const gm_point origin = pointOf(device->position), px = pointOf(xaxis), pz = pointOf(zaxis);
    gm_cs placed;
    gm_cs_init(&placed, &origin, &px, nullptr, &pz);
    gm_point offset;
    gm_vector_trans_from_cs(&at, &placed, &offset);
    // Both plan components change sign, which is a half turn about z: (100, 50, 20) becomes (-100,
    // -50, 20). The height stays.
    if (device->mirrored) {
        offset.x = -offset.x;
        offset.y = -offset.y;
    }
    store(offset, device->offset);
    return 0;
}

int adevice_symbol_draw(qd_handle_type* qd, const loc_devicetype* device)
{
    using namespace adevice_detail;
    if (!device)
        return -1;
    DsgHeldModel model;
    if (adevice_read_model(&model.value, device) != 0)
        return -1;
    // Placing writes sizes and offset into its device, so it gets a copy and the caller's device
    // stays unchanged.
    loc_devicetype placed = *device;
    double x[3], z[3];
    if (adevice_symbol_place(&model.value, ADEVICE_ARROW, &placed, x, z) != 0)
        return -1;
    // Tested after the placement, so a missing installation point is reported for a hidden device
    // too. Here -1 means that nothing was drawn, which need not be an error.
    if (device->hidden || dsg_st.jets_done || !qd)
        return -1;
    const gm_point origin = pointOf(device->position), px = pointOf(x), pz = pointOf(z);
    return qd_obj_add(qd, dsg_make_long(device->id, 5), &origin, &px, &pz, &model.value, 9) >= 0 ? 0 : -1;
}

int adevice_temp_device(const char* code, const char* model_name, const qa_propar* pairs, int16_t pair_count,
                        const qa_propar* subpairs, int16_t subpair_count, int16_t category, gm_model* model,
                        loc_devicetype* device)
{
    // Zeroing puts the device at the origin, neither mirrored nor hidden, with outlet counts of 0.
    // The fields set below are the ones that need something else.
    std::memset(device, 0, sizeof *device);
    std::snprintf(device->code, sizeof device->code, "%s", code ? code : "");
    std::snprintf(device->model_name, sizeof device->model_name, "%s", model_name ? model_name : "");
    // A missing list or a count below 1 gives 0, and a longer list is cut to the slots of the
    // device, so the copy below stays within both.
    device->pair_count = pairs && pair_count > 0 ? (pair_count < QA_PROPAR_SLOTS ? pair_count : static_cast<int16_t>(QA_PROPAR_SLOTS)) : 0;
    if (device->pair_count)
        std::memcpy(device->pairs, pairs, sizeof(qa_propar) * static_cast<size_t>(device->pair_count));
    device->subpair_count =
        subpairs && subpair_count > 0 ? (subpair_count < QA_PROPAR_SLOTS ? subpair_count : static_cast<int16_t>(QA_PROPAR_SLOTS)) : 0;
    if (device->subpair_count)
        std::memcpy(device->subpairs, subpairs, sizeof(qa_propar) * static_cast<size_t>(device->subpair_count));
    device->category = category;
    // The mount derived from the category decides which installation point adevice_symbol_place
    // looks for.
    device->mount = layout_category_group(category);
    device->jet_count = dsg_st.searchcode_state;
    // Without a real placement the blow direction follows from the category: down for the first
    // group, up for 83 and 84, and level along x for the rest.
    switch (category) {
    case 40: case 50: case 61: case 71: case 102:
        device->direction[2] = -1.0;
        break;
    case 83: case 84:
        device->direction[2] = 1.0;
        break;
    default:
        device->direction[0] = 1.0;
        break;
    }
    device->up[2] = 1.0;
    // Marks the value as not set; the 0 left by the zeroing would pass for a real one.
    device->tlo_value = -999.0f;
    return adevice_read_model(model, device);
}

int adevice_symbol_model(const loc_devicetype* in, loc_devicetype* out)
{
    using namespace adevice_detail;
    *out = *in;
    loc_devicetype temp;
    DsgHeldModel model;
    // Works on a temporary device at the origin and not mirrored, so the offset describes the
    // symbol itself and not where the device hangs. On failure out still holds the full copy of
    // in.
    if (adevice_temp_device(in->code, in->model_name, in->pairs, in->pair_count, in->subpairs, in->subpair_count,
                            in->category, &model.value, &temp) != 0)
        return -1;
    double x[3], z[3];
    if (adevice_symbol_place(&model.value, ADEVICE_ARROW2, &temp, x, z) != 0)
        return -1;
    // Only the offset and the three sizes come back; direction, mount and the other fields of out
    // remain those of the input device.
    std::memcpy(out->offset, temp.offset, sizeof out->offset);
    out->off_u = temp.off_u;
    out->off_a = temp.off_a;
    out->off_b = temp.off_b;
    return 0;
}

int adevice_symbol_size(const ombr_methoddatatype* block, float* height, float* a, float* b, float* ratio)
{
    using namespace adevice_detail;
    *height = *a = *b = *ratio = 0.0f;
    if (!block)
        return -1;
    loc_devicetype device;
    DsgHeldModel model;
    if (adevice_temp_device(block->productcode, block->modelfiles[0], block->params, block->nparams,
                            block->subparams, block->nsubparams, dsg_st.category, &model.value, &device) != 0)
        return -1;
    // The designed product's own outlet data: the module's record is the one
    // its readers asked for last, which may be another product's, and would
    // turn the symbol across its row and swap the plan's sizes.
    auto own = std::make_unique<dsg_searchcodetype>();
    if (dsg_searchcode_read(dsg_st.dbh, dsg_st.tdclass, block->productcode, dsg_st.params, own.get()) == 0 &&
        own->n3650 > 0 && own->a3650[JET_A3650_SHAPE] == 5) {
        // Both counts are filled from the outlet data, copied bytewise because the number lies
        // inside a byte array. They must be set before the placement, where a count above 0 turns
        // a ceiling symbol's x axis. The model has already been read, so they do not affect its
        // TLO.
        int16_t count = 0;
        std::memcpy(&count, own->a3650 + JET_A3650_COUNT, sizeof count);
        device.count_a = device.count_b = count;
    }
    double x[3], z[3];
    if (adevice_symbol_place(&model.value, ADEVICE_ARROW, &device, x, z) != 0)
        return -1;
    // The box over the primitives' faces: a solid primitive is one node of
    // the picture, which the plain box would see only by its reference point.
    DsgHeldModel faces;
    gm_point lo, hi;
    // Taken after the placement, so the box is measured along the installation axes and from the
    // installation point.
    if (gm_model_create_facemodel(&model.value, &faces.value, GM_GEN_SEGMENTS_64) != 0 ||
        gm_model_get_bounding_box(&faces.value, &lo, &hi) != 0)
        return -1;
    // The plan extents are divided by 1000, while the height returned below keeps the model's
    // unit.
    const double dx = std::fabs(hi.x - lo.x) / 1000.0, dy = std::fabs(hi.y - lo.y) / 1000.0;
    const bool flat = std::fabs(device.direction[2]) <= 0.5;
    // A passive beam's symbol takes its row's blow direction as its x axis
    // and lies across it: its length, across the blow direction as the
    // plan's size a is, is its y extent.
    const bool across = flat || device.category == 40;
    // The sizes are then cut to three decimals, with 0.05 added so that a small shortfall does not
    // cost a whole step: 0.59996 gives 600.01 and so 0.6, but 0.5999 gives 599.95 and so 0.599.
    // The ratio is a over b, 2 for 1.2 and 0.6, and stays 0 when either size is not above 0.01.
    const double sa = across ? dy : dx, sb = across ? dx : dy;
    *height = static_cast<float>(hi.z);
    *a = static_cast<float>(std::floor(sa * 1000.0 + 0.05) / 1000.0);
    *b = static_cast<float>(std::floor(sb * 1000.0 + 0.05) / 1000.0);
    *ratio = *a > 0.01f && *b > 0.01f ? *a / *b : 0.0f;
    return 0;
}
