// The person figure: its primitives, head height and marker nodes standing
// and seated, and its placement into the drawing.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "drawing/control/qd_instance.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/objects/qd_obj_query.h"
#include "entry/dsg_state.h"

#include "jets/jet_holders.h"
#include "room/devices/room_person_model.h"
#include "room/loc_room.h"
#include "services/dsg_view_services.h"

namespace {

// Node counts by type, and the base height of the first ball segment.
struct FigureCounts {
    std::map<int, int> types;
    double head_base = -1.0;
};

FigureCounts figureCounts(const gm_model& m)
{
    FigureCounts c;
    for (int i = 0; i < m.count; ++i) {
        const gm_node& n = m.nodes[i];
        ++c.types[n.type];
        if (n.type == 2571 && c.head_base < 0.0)
            c.head_base = n.z;
    }
    return c;
}

// The head sits on the torso: standing on 890 mm legs, seated on half the
// legs plus the leg radius (445 + 92); each is the torso (583) and half
// the head (153) below the head's base circle. The seated figure has its
// knees and hips bent and a desk of four boxes.
TEST(RoomPersonModel, StandingAndSeatedFiguresAreBuiltOfTheirParts)
{
    struct Case {
        const char* name;
        int16_t posture;
        int ducts, elbows, boxes;
        double head_base;
    } const cases[] = {{"standing", 1, 6, 2, 1, 890 + 583 + 153}, {"seated", 0, 8, 6, 5, 445 + 92 + 583 + 153},
                       {"any other posture sits", 2, 8, 6, 5, 445 + 92 + 583 + 153}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DsgHeldModel model;
        ASSERT_EQ(person_model_build(&model.value, c.posture), 0);
        const FigureCounts counts = figureCounts(model.value);
        EXPECT_EQ(counts.types.count(2521) ? counts.types.at(2521) : 0, c.ducts);
        EXPECT_EQ(counts.types.count(2541) ? counts.types.at(2541) : 0, c.elbows);
        EXPECT_EQ(counts.types.count(2501) ? counts.types.at(2501) : 0, c.boxes);
        EXPECT_EQ(counts.types.count(2571) ? counts.types.at(2571) : 0, 2);
        EXPECT_NEAR(counts.head_base, c.head_base, 0.5);
        for (int marker = 1101; marker <= 1105; ++marker)
            EXPECT_EQ(counts.types.count(marker) ? counts.types.at(marker) : 0, 1) << marker;
    }
}

// The seated figure's boxes in build order: the torso (depth 230, width
// 429, torso 583) raised by half the legs and the leg radius (445 + 92),
// then the desk 600 mm ahead.
TEST(RoomPersonModel, SeatedTorsoAndDeskBoxesReadBack)
{
    struct Box {
        double x, y, z, length, width, height;
    };
    const std::vector<Box> expected = {{0, 0, 537 + 291.5, 230, 429, 583},
                                       {600, 0, 800, 700, 1000, 20},
                                       {750, 0, 860, 200, 200, 100},
                                       {750, 0, 1060, 300, 400, 300},
                                       {400, 0, 835, 200, 500, 50}};
    DsgHeldModel model;
    ASSERT_EQ(person_model_build(&model.value, 0), 0);
    std::vector<Box> boxes;
    for (int i = 0; i < model.value.count; ++i) {
        const gm_node n = model.value.nodes[i];
        if (n.type == 2501)
            boxes.push_back({n.x, n.y, n.z, 0, 0, 0});
        else if (n.type == 2504 && !boxes.empty()) {
            boxes.back().length = n.x;
            boxes.back().width = n.y;
            boxes.back().height = n.z;
        }
    }
    ASSERT_EQ(boxes.size(), expected.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(boxes[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(boxes[i].y, expected[i].y, 1e-9);
        EXPECT_NEAR(boxes[i].z, expected[i].z, 1e-9);
        EXPECT_NEAR(boxes[i].length, expected[i].length, 1e-9);
        EXPECT_NEAR(boxes[i].width, expected[i].width, 1e-9);
        EXPECT_NEAR(boxes[i].height, expected[i].height, 1e-9);
    }
}

// The figure goes into the drawing as object 34 (flags 9) where the person
// stands, under the one beam at y = 1,000 mm; its "vop" label (flags 264)
// 1,200 mm above, lowered by half the view font height, only with a
// velocity at the person of at least 0.001 m/s.
TEST(RoomPersonModel, FigureAndVopLabelInTheDrawing)
{
    const struct {
        const char* what;
        int16_t placement;
        float velocity;
        bool figure, label;
    } cases[] = {{"a velocity: labelled", 1, 0.2f, true, true},
                 {"0.001 m/s: labelled", 1, 0.001f, true, true},
                 {"below 0.001 m/s: no label", 1, 0.0009f, true, false},
                 {"placement 5: nothing", 5, 0.2f, false, false},
                 {"placement 0: nothing", 0, 0.2f, false, false}};
    const int16_t textheight = dsg_st.textheight;
    dsg_st.textheight = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loc_roomtype room;
        room_init(&room);
        room.length = 8;
        room.width = 6;
        room_device_outline(&room);
        loc_devicetype device{};
        device.position[1] = 1000;
        device.position[2] = 2700;
        device.axis_x[0] = 1;
        ASSERT_EQ(gwarray_append(&room.devices, &device), 0);
        room.main_count = 1;
        room.person_velocity = c.velocity;
        dsg_layouttype layout{};
        layout.inc = layout.inr = 1;
        dsg_persontype person{};
        person.status = 1;
        person.hiu = c.placement;
        person.hpo = 1;
        qd_handle_type* qd = qd_create_without_wnd(0, 0, 400, 300);
        ASSERT_NE(qd, nullptr);
        EXPECT_EQ(room3d_model_add(qd, &layout, &room, &person), 0);
        const qd_object* figure = qd_object_at_id(qd, ROOM_PERSON_OBJECT, nullptr, nullptr);
        EXPECT_EQ(figure != nullptr, c.figure);
        if (figure != nullptr) {
            const uint32_t flags = figure->flags;
            EXPECT_EQ(flags, 9u);
            gm_point feet{};
            EXPECT_EQ(qd_obj_getnode(qd, ROOM_PERSON_OBJECT, 1105, 0, &feet), 0);
            EXPECT_NEAR(feet.x, 0, 1e-6);
            EXPECT_NEAR(feet.y, 1000, 1e-6);
            EXPECT_NEAR(feet.z, 0, 1e-6);
        }
        const qd_object* label = qd_object_at_id(qd, ROOM_PERSON_LABEL_OBJECT, nullptr, nullptr);
        EXPECT_EQ(label != nullptr, c.label);
        if (label != nullptr) {
            const uint32_t flags = label->flags;
            EXPECT_EQ(flags, 264u);
            gm_model pic;
            gm_model_init(&pic);
            ASSERT_EQ(qd_obj_getpic(qd, ROOM_PERSON_LABEL_OBJECT, &pic), 0);
            ASSERT_GE(pic.count, 3);
            const gm_node base = pic.nodes[0];
            EXPECT_EQ(base.type, 1031);
            EXPECT_NEAR(base.x, 0, 1e-6);
            EXPECT_NEAR(base.y, 1000, 1e-6);
            EXPECT_NEAR(base.z, 1200 - 50, 1e-6);
            const gm_node text = pic.nodes[2];
            EXPECT_EQ(text.type, 1033);
            gm_model_release(&pic);
        }
        qd_release(qd);
        room_release(&room);
    }
    dsg_st.textheight = textheight;
}

TEST(RoomPersonModel, NoPlacementAddsNothingAndAnswersZero)
{
    loc_roomtype room;
    room_init(&room);
    dsg_layouttype layout{};
    dsg_persontype person{};
    person.status = 1;
    person.hiu = 0;
    EXPECT_EQ(room3d_model_add(nullptr, &layout, &room, &person), 0);
    person.hiu = 1; // under the beam, but the room has no device
    EXPECT_EQ(room3d_model_add(nullptr, &layout, &room, &person), 0);
    room_release(&room);
}

} // namespace
