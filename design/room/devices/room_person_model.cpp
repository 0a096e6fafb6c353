// The person figure of the engineering view: a node model of solid
// primitives, standing or seated at a desk, added to the drawing where the
// person stands for the record's placement.
#include "room/devices/room_person_model.h"

#include <cmath>

#include "drawing/objects/qd_obj_edit.h"
#include "entry/dsg_state.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_point.h"
#include "geometry/kernel/gm_text.h"
#include "geometry/primitives/gm_ballsegment.h"
#include "geometry/primitives/gm_box.h"
#include "geometry/primitives/gm_cduct.h"
#include "geometry/primitives/gm_elbow.h"
#include "jets/jet_holders.h"
#include "room/room_person.h"
#include "services/dsg_view_services.h"

namespace room_person_model_detail {

// The figure is built along forward (1, 0, 0) with up (0, 0, 1); its side
// is forward x up.
gm_point personAt(double forward, double side, double up)
{
    // Side counts along forward x up = (0, -1, 0), so its sign turns in y: personAt(0, 100, 0) is
    // (0, -100, 0). Nothing is shifted, so the helper serves directions as well as points.
    return {forward, -side, up};
}

// Torso, head and arms above the given height (the top of the legs).
void upperBody(gm_model* m, const person_dimstype& d, double base)
{
    const gm_point fwd = {1, 0, 0}, up = {0, 0, 1}, down = {0, 0, -1};
    const gm_point torso = personAt(0, 0, base + d.torso / 2.0);
    gm_box(m, &torso, &fwd, &up, d.depth, d.width, d.torso, 0, 0);
    // The head rests on the torso: two ball segments share one centre and open up and down,
    // together a ball of diameter d.head.
    const gm_point neck = personAt(0, 0, base + d.torso + d.head / 2.0);
    gm_ballsegment(m, &neck, &up, nullptr, d.head / 2.0, d.head / 2.0, 0, 0, 0);
    gm_ballsegment(m, &neck, &down, nullptr, d.head / 2.0, d.head / 2.0, 0, 0, 0);
    // Lowering the arm's axis by its radius brings the top of the shoulder level with the top of
    // the torso.
    const double shoulder = base + d.torso - d.arm_radius;
    for (int sign : {-1, 1}) {
        const gm_point out = personAt(0, sign, 0);
        // The stub is 30 mm long and centred 15 mm outside the torso, so it runs from the torso's
        // side to width / 2 + 30. The elbow's centre lies one arm radius further out, which is the
        // room the bend needs; the 15, the 30 and x below belong together.
        const gm_point stub = personAt(0, sign * (d.width / 2.0 + 15), shoulder);
        gm_cduct(m, &stub, &out, 2.0 * d.arm_radius, 30, 0, 0);
        const double x = sign * (d.width / 2.0 + 30 + d.arm_radius);
        const gm_point bend = personAt(0, x, shoulder);
        const gm_point in = personAt(0, -sign, 0);
        gm_elbow(m, &bend, &in, &down, 2.0 * d.arm_radius, d.arm_radius, 0, 0);
        // The hanging part starts one radius below the shoulder, where the elbow ends. With
        // arm_length 600 and radius 40 it is 520 long around shoulder - 300, from shoulder - 40
        // down to shoulder - 560.
        const gm_point lower = personAt(0, x, shoulder - d.arm_length / 2.0);
        gm_cduct(m, &lower, &up, 2.0 * d.arm_radius, d.arm_length - 2.0 * d.arm_radius, 0, 0);
    }
}

// The legs run from height 0 to d.legs, the base that person_model_build then gives to upperBody;
// their outer edges are flush with the torso's sides.
void standingLegs(gm_model* m, const person_dimstype& d)
{
    const gm_point up = {0, 0, 1};
    for (int sign : {-1, 1}) {
        const gm_point leg = personAt(0, sign * (d.width / 2.0 - d.leg_radius), d.legs / 2.0);
        gm_cduct(m, &leg, &up, 2.0 * d.leg_radius, d.legs, 0, 0);
    }
}

// Half the leg length serves both as the knee's height and as its distance ahead of the hip. The
// hip bend ends one leg radius above that height, which is why person_model_build starts the
// seated upper body at d.legs / 2 + d.leg_radius; the two must change together.
void seatedLegs(gm_model* m, const person_dimstype& d)
{
    const gm_point fwd = {1, 0, 0}, back = {-1, 0, 0}, up = {0, 0, 1}, down = {0, 0, -1};
    const double knee = d.legs / 2.0, lr = d.leg_radius;
    for (int sign : {-1, 1}) {
        const double y = sign * (d.width / 2.0 - lr);
        // The shin stops one leg radius below the knee and leaves that height to the bend: with
        // legs 800 and radius 60 it goes from 0 to 340, and the bend is centred at 400.
        const double shin = knee - lr;
        const gm_point lower = personAt(knee, y, shin / 2.0);
        gm_cduct(m, &lower, &up, 2.0 * lr, shin, 0, 0);
        const gm_point kneeBend = personAt(knee, y, knee);
        gm_elbow(m, &kneeBend, &down, &back, 2.0 * lr, lr, 0, 0);
        const double thigh = knee - 2.0 * lr;
        const gm_point upper = personAt(knee / 2.0 + thigh / 2.0, y, knee);
        gm_cduct(m, &upper, &fwd, 2.0 * lr, thigh, 0, 0);
        const gm_point hip = personAt(0, y, knee);
        gm_elbow(m, &hip, &fwd, &up, 2.0 * lr, lr, 0, 0);
    }
}

// One node marks the middle of the torso's footprint and one the middle of each of its four edges,
// all at height 0. Because personAt turns the side's sign, 1102 lies at y = -width / 2 and 1101 at
// y = +width / 2.
void markerNodes(gm_model* m, const person_dimstype& d)
{
    const struct {
        uint16_t type;
        double forward, side;
    } marks[] = {{1105, 0, 0}, {1103, d.depth / 2.0, 0}, {1104, -d.depth / 2.0, 0},
                 {1102, 0, d.width / 2.0}, {1101, 0, -d.width / 2.0}};
    for (const auto& mark : marks) {
        const gm_point p = personAt(mark.forward, mark.side, 0);
        gm_model_append_node3(m, mark.type, 0, &p);
    }
}

// The "vop" label 1,200 mm above the person, facing the viewer, where the
// room has a velocity at the person.
void vopLabel(qd_handle_type* qd, const loc_roomtype* room, const dsg_persontype* person, const double* position)
{
    if (room->person_velocity < 0.001f || person->hiu == 0)
        return;
    const gm_point up = {0, 0, 1};
    const gm_point view = {dsg_st.viewdir[0], dsg_st.viewdir[1], dsg_st.viewdir[2]};
    gm_point x;
    // up x view is (-vy, vx, 0), horizontal and square to the view however steep that is. A view
    // along (1, 0, 0) gives (0, 1, 0); a vertical view gives the null vector, which has no
    // direction to normalise.
    gm_vector_crossproduct(&up, &view, &x);
    // Seen from straight above the label runs along x.
    if (gm_vector_normalize(&x) != 0)
        x = {1, 0, 0};
    DsgHeldModel label;
    const gm_point base = {0, 0, -dsg_st.textheight / 2.0}, along = {0, 1, 0};
    gm_text(&label.value, &base, &along, 1, 30, "vop");
    const gm_point at = {position[0], position[1], position[2] + 1200};
    qd_obj_add(qd, ROOM_PERSON_LABEL_OBJECT, &at, &x, &up, &label.value, 264);
}

} // namespace room_person_model_detail

void person_desk_add(gm_model* model, const double p[3])
{
    const gm_point fwd = {1, 0, 0}, up = {0, 0, 1};
    // x and z are offsets of the box centres, so the boxes stack: the plate ends at 800 + 10 =
    // 810, the second box fills 810 to 910, the third 910 to 1210, and the last lies on the plate
    // from 810 to 860. Changing one height means moving the boxes that rest on it.
    const struct {
        double x, z, length, width, height;
    } boxes[] = {{0, 800, 700, 1000, 20}, {150, 860, 200, 200, 100}, {150, 1060, 300, 400, 300},
                 {-200, 835, 200, 500, 50}};
    for (const auto& b : boxes) {
        const gm_point c = {p[0] + b.x, p[1], p[2] + b.z};
        gm_box(model, &c, &fwd, &up, b.length, b.width, b.height, 0, 0);
    }
}

int person_model_build(gm_model* model, int16_t posture)
{
    using namespace room_person_model_detail;
    if (!model)
        return -1;
    person_dimstype d;
    person_dims(PERSON_HEIGHT, &d);
    gm_surface_color_rgb(model, 100, 125, 125, 255);
    if (posture == 1) {
        standingLegs(model, d);
        upperBody(model, d, d.legs);
    } else {
        seatedLegs(model, d);
        upperBody(model, d, d.legs / 2.0 + d.leg_radius);
        // The plate is 700 mm long around x = 600, so its near edge is 250 mm ahead of the
        // person's axis.
        const double desk[3] = {600, 0, 0};
        person_desk_add(model, desk);
    }
    markerNodes(model, d);
    return 0;
}

// The result is 0 even when there is no room, no person or no position, so it does not tell
// whether a figure was added. Without qd the model is built and dropped.
int room3d_model_add(qd_handle_type* qd, const dsg_layouttype* layout, const loc_roomtype* room,
                     const dsg_persontype* person)
{
    double position[3], direction[3];
    // position and direction hold no values until person_pos_calc has returned 0, so nothing may
    // read them before this test.
    if (!room || !person || person_pos_calc(room, layout, person, position, direction) != 0)
        return 0;
    DsgHeldModel model;
    person_model_build(&model.value, person->hpo);
    if (qd) {
        const gm_point at = {position[0], position[1], position[2]};
        // The person's direction becomes the object's x axis, which turns the figure built facing
        // (1, 0, 0) that way.
        const gm_point x = {direction[0], direction[1], direction[2]}, z = {0, 0, 1};
        qd_obj_add(qd, ROOM_PERSON_OBJECT, &at, &x, &z, &model.value, 9);
        room_person_model_detail::vopLabel(qd, room, person, position);
    }
    return 0;
}
