// The person figure: its primitives, head height and marker nodes standing
// and seated, and its placement into the drawing.
#include <gtest/gtest.h>

#include <map>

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
