// The labels of the measured points and the evaluation-height lines.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "air/disp_strat.h"
#include "capacity/dsg_capservice_tests.h"
#include "drawing/objects/qd_obj_edit.h"
#include "entry/dsg_state.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_text.h"
#include "jets/jet_draw.h"
#include "params/dsg_codes.h"
#include "units/qa_units.h"

namespace jet_labels_detail {

// Labels the points where a jet's measured velocity matches a room maximum, and draws the
// evaluation heights of a displacement unit as short lines with their temperatures. jet_labels
// walks the devices in two passes, turns each matching point into room coordinates and gathers the
// texts in one model per kind. LabelPoints is shared by both passes, so an earlier label keeps its
// place and a later one too close to it is dropped. The models become drawing objects only after
// both passes. jet_height_lines works on its own and builds a single object.
struct LabelPoints {
    std::vector<gm_point> points;

    // False when the point lies closer than 100 mm to an earlier label.
    bool take(const gm_point& p)
    {
        for (const gm_point& q : points)
            if (std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z)) < 100.0)
                return false;
        // Refused points are not stored, so later ones are compared with placed labels only. A
        // distance of exactly 100 mm is accepted.
        points.push_back(p);
        return true;
    }
};

// The label point of a measured point in the jet's frame.
gm_point labelPoint(const jet_type& jet, const double point[3])
{
    // point[0] runs along the jet and point[2] is added to the height; point[1] is not used. A
    // start of (1000, 2000, 2500) with direction (1, 0, 0), point[0] = 3000 and point[2] = -400
    // gives (4000, 2000, 2100).
    return {jet.start[0] + jet.dir[0] * point[0], jet.start[1] + jet.dir[1] * point[0],
            jet.start[2] + jet.dir[2] * point[0] + point[2]};
}

// The labels of one kind ("v1", "v2", "v3"), gathered in room coordinates:
// the drawing takes one object of a number, so each kind is one object.
struct LabelKinds {
    gm_model models[3];
    LabelKinds()
    {
        for (gm_model& m : models)
            gm_model_init(&m);
    }
    ~LabelKinds()
    {
        for (gm_model& m : models)
            gm_model_release(&m);
    }
    // The destructor releases the models, so a copy would release them a second time.
    LabelKinds(const LabelKinds&) = delete;
    LabelKinds& operator=(const LabelKinds&) = delete;
};

// Adds one label; true when it was taken.
bool addLabel(LabelKinds& kinds, LabelPoints& seen, const gm_point& at, int kind, const char* text)
{
    if (!seen.take(at))
        return false;
    // With a textheight of 320 kind 2 moves down by 100 and the other kinds by 160.
    const double h = kind == 2 ? dsg_st.textheight / 3.2 : static_cast<double>(dsg_st.textheight / 2);
    const gm_point up = {0.0, 0.0, 1.0};
    const gm_point view = {dsg_st.viewdir[0], dsg_st.viewdir[1], dsg_st.viewdir[2]};
    gm_point x;
    // The product is at right angles to both the vertical and the view direction, so the text runs
    // level and across the view.
    gm_vector_crossproduct(&up, &view, &x);
    gm_vector_normalize(&x);
    // The text starts h below the label point and runs along the label's x.
    const gm_point position = {at.x, at.y, at.z - h};
    // kind is used unchecked as an index and has to be 1, 2 or 3.
    gm_text(&kinds.models[kind - 1], &position, &x, 1, 30, text);
    return true;
}

void addLabelObjects(qd_handle_type* qd, const LabelKinds& kinds)
{
    const gm_point origin = {0.0, 0.0, 0.0}, x = {1.0, 0.0, 0.0}, z = {0.0, 0.0, 1.0};
    for (int kind = 1; kind <= 3; ++kind)
        if (kinds.models[kind - 1].count > 0)
            qd_obj_add(qd, dsg_make_long(static_cast<int16_t>(kind), 20), &origin, &x, &z, &kinds.models[kind - 1],
                       264);
}

} // namespace jet_labels_detail

int jet_labels(qd_handle_type* qd, const loc_roomtype* room)
{
    using namespace jet_labels_detail;
    if (!qd || !room)
        return 0;
    LabelPoints seen;
    LabelKinds models;
    int count = 0;
    const loc_devicetype* devices = static_cast<const loc_devicetype*>(room->devices.items);
    for (int32_t k = 0; k < room->devices.count && k < room->n_first; ++k) {
        const loc_devicetype& device = devices[k];
        if (device.hidden)
            continue;
        // jet_count may exceed the array, so the loop is capped at LOC_JETS.
        const int jets = device.jet_count < LOC_JETS ? device.jet_count : static_cast<int>(LOC_JETS);
        for (int j = 0; j < jets; ++j) {
            const jet_type& jet = device.jets[j];
            // The two entries per list are labelled apart: entry 0 as "v3", for example, entry 1
            // as "v3b".
            for (int e = 0; e < 2; ++e) {
                struct Kind {
                    int list;
                    float measured;
                    const double* point;
                    int number;
                } kinds[3] = {{0, jet.v_zone, jet.zone_point, 3},
                              {1, jet.v_wall, jet.zone_point, 1},
                              {2, jet.v_floor, jet.floor_point, 2}};
                // The order decides who wins: the first two kinds share zone_point, so when both
                // match for a jet, v3 takes the place and v1 is refused at distance 0.
                for (const Kind& kind : kinds) {
                    const float v = room->zone_max[kind.list][e].velocity;
                    if (kind.list == 2 && room->label_mode == 0)
                        continue;
                    // A jet is labelled when its value lies within 0.02 of the maximum: for 0.25 a
                    // jet with 0.24 gets the label, one with 0.22 does not. Several jets can match
                    // the same maximum.
                    if (!(v > 0.001f) || std::fabs(kind.measured - v) > 0.02f)
                        continue;
                    char text[8];
                    // The plain format ignores the extra 'b' argument, which C allows.
                    std::snprintf(text, sizeof text, e == 0 ? "v%d" : "v%d%c", kind.number, 'b');
                    count += addLabel(models, seen, labelPoint(jet, kind.point), kind.number, text) ? 1 : 0;
                }
            }
        }
    }
    if (dsg_qtdid_attr3650() > 4 && room->wall_max2 > 0.001f) {
        for (int32_t k = room->n_first; k < room->devices.count; ++k) {
            // The devices from n_first on are judged by the jet at index 3 alone, whatever their
            // jet_count.
            const jet_type& jet = devices[k].jets[3];
            if (std::fabs(jet.v_wall - room->wall_max2) > 0.02f)
                continue;
            char text[8];
            std::snprintf(text, sizeof text, "v1%c", 'q');
            // Passing kind 1 puts this label into the same object as the v1 labels.
            count += addLabel(models, seen, labelPoint(jet, jet.zone_point), 1, text) ? 1 : 0;
        }
    }
    addLabelObjects(qd, models);
    return count;
}

int jet_height_lines(qd_handle_type* qd, const loc_roomtype* room, const disp_profiletype* disp,
                     const dsg_roomdatatype* roomdata, double altitude)
{
    if (!qd || !room || !disp || !roomdata)
        return -1;
    int32_t heights[DISP_PROFILE_POINTS];
    double temps[DISP_PROFILE_POINTS];
    const int n = engview_jet_heights(disp, roomdata, altitude, heights, temps);
    // The lines are a fiftieth of the longer room side: 10 m gives 200 mm. For 4 m the line is 80
    // mm, while b stays at 100 so that the text remains readable.
    const double h = std::fmax(room->length, room->width) * 1000.0 / 50.0;
    const double b = std::fmax(h, 100.0);
    gm_model model;
    gm_model_init(&model);
    char label[32] = {};
    unit_get_label(20, label);
    for (int i = 0; i < n; ++i) {
        const double z = heights[i];
        const gm_point from = {0.0, 0.0, z}, to = {0.0, h, z};
        gm_line(&model, 12, &from, &to);
        char text[64];
        std::snprintf(text, sizeof text, "%.1f %s", unit_trans(20, static_cast<float>(temps[i]), 0), label);
        // The text begins a tenth of the line length past its end and is lowered by half of b to
        // sit level with the line.
        const gm_point at = {0.0, 1.1 * h, z - b / 2.0};
        const gm_point along = {0.0, 1.0, 0.0}, normal = {1.0, 0.0, 0.0};
        gm_textline(&model, &at, &along, &normal, 2.5 * b, b, text, 0, 0, 0, "Arial", 0, 0, 0);
    }
    // Metres times 500 is half the side in millimetres, so the lines stand at the middle of the
    // floor plan.
    const gm_point origin = {room->width * 500.0, room->length * 500.0, 0.0};
    const bool fromFront = dsg_st.viewdir[1] == -1.0;
    const gm_point x = fromFront ? gm_point{0.0, 0.0, 0.0} : gm_point{1.0, 0.0, 0.0};
    const gm_point z = {0.0, 0.0, 1.0};
    qd_obj_add(qd, dsg_make_long(0, 30), &origin, &x, &z, &model, 264);
    gm_model_release(&model);
    return 0;
}
