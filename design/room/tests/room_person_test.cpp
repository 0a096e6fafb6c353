// Where the person stands and faces among the room's devices, and the
// figure's sizes. Room 6 m wide (x from -3000 to 3000 mm) and 8 m long.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <windows.h>

#include "room/loc_room.h"
#include "modal_ui_harness.h"
#include "room/room_person.h"

namespace {

// Checks the placement results, the distance comparison, the figure sizes and the dialog. The
// placement test builds a fresh room and person for each table row and compares return code,
// position and facing; the dialog test runs the modal window through a harness given the closing
// button and a callback for the clicks. A device here holds only what varies between rows, a plan
// position and the x axis that decides the facing.
struct Device {
    double x, y;
    double ax, ay; // x axis, across the beam
};

// A result of -1 goes with zero position and facing, since the outputs are cleared before the
// input is checked.
struct PersonCase {
    const char* what;
    int16_t placement;
    int16_t columns, rows;
    std::initializer_list<Device> devices;
    int result;
    double x, y;   // expected position, mm
    double fx, fy; // expected facing
};

} // namespace

TEST(RoomPerson, PositionsByPlacement)
{
    // Half the width is 3000. A beam at 2200 has 800 to the wall, under 1000, so the far distance
    // 5200 counts and x = 2200 - 2600 = -400. Beside a beam at 2600, the positive side would need
    // 2600 + 350 + 300 = 3250, so both placements end at 2250.
    const PersonCase cases[] = {
        {"away: one beam in the middle, 1,500 mm towards the wall", 4, 1, 1, {{0, 0, 1, 0}}, 0, 1500, 0, 0, 1},
        {"away: a beam 800 mm from the wall turns to the other side", 4, 1, 1, {{2200, 0, 1, 0}}, 0, -400, 0, 0, 1},
        {"away: between two columns of beams", 4, 2, 1, {{-1500, 0, 1, 0}, {1500, 0, 1, 0}}, 0, 0, 0, 0, 1},
        {"away: beams along y", 4, 1, 1, {{0, 1000, 0, 1}}, 0, 0, 2500, -1, 0},
        {"beside: the first side", 2, 1, 1, {{2600, 0, 1, 0}}, 0, 2250, 0, 0, 1},
        {"beside: under 650 mm on the preferred side, the other side", 3, 1, 1, {{2600, 0, 1, 0}}, 0, 2250, 0, 0, 1},
        {"beside: the device nearest the centre", 3, 2, 1, {{-1500, 0, 1, 0}, {500, 0, 1, 0}}, 0, 850, 0, 0, 1},
        {"beside: no room on either side, the room centre", 2, 1, 1, {{5000, 0, 1, 0}}, 0, 0, 0, 0, 1},
        {"under: the device nearest the centre", 1, 2, 1, {{1000, 500, 0, 1}, {-200, 1000, 0, 1}}, 0, -200, 1000, -1, 0},
        {"no person", 0, 1, 1, {{0, 0, 1, 0}}, -1, 0, 0, 0, 0},
        {"unknown placement", 5, 1, 1, {{0, 0, 1, 0}}, -1, 0, 0, 0, 0},
        {"no devices", 1, 1, 1, {}, -1, 0, 0, 0, 0},
    };
    for (const PersonCase& c : cases) {
        loc_roomtype room;
        room_init(&room);
        room.length = 8;
        room.width = 6;
        room_device_outline(&room);
        for (const Device& d : c.devices) {
            loc_devicetype device{};
            device.position[0] = d.x;
            device.position[1] = d.y;
            device.axis_x[0] = d.ax;
            device.axis_x[1] = d.ay;
            device.direction[2] = -1; // a ceiling beam faces down
            ASSERT_EQ(gwarray_append(&room.devices, &device), 0);
        }
        // All devices count as main here; the placement code ignores those beyond main_count.
        room.main_count = static_cast<int16_t>(c.devices.size());
        dsg_layouttype layout{};
        layout.inc = c.columns;
        layout.inr = c.rows;
        dsg_persontype person{};
        person.hiu = c.placement;
        // Preset to 9 so that outputs left unwritten show up, also in the rows that fail.
        double position[3] = {9, 9, 9}, direction[3] = {9, 9, 9};
        EXPECT_EQ(person_pos_calc(&room, &layout, &person, position, direction), c.result) << c.what;
        EXPECT_NEAR(position[0], c.x, 1e-6) << c.what;
        EXPECT_NEAR(position[1], c.y, 1e-6) << c.what;
        EXPECT_EQ(position[2], 0.0) << c.what;
        EXPECT_NEAR(direction[0], c.fx, 1e-9) << c.what;
        EXPECT_NEAR(direction[1], c.fy, 1e-9) << c.what;
        room_release(&room);
    }
}

TEST(RoomPerson, NearerAndNearestCoordinate)
{
    // b lies 300 from the centre in x and loses to a, although its y is 0: x is compared first.
    const double a[3] = {100, 900, 0}, b[3] = {-300, 0, 0}, c[3] = {100.05, -200, 0};
    EXPECT_EQ(person_pos_nearer(a, b), 1);
    EXPECT_EQ(person_pos_nearer(b, a), 0);
    EXPECT_EQ(person_pos_nearer(c, a), 1) << "x equal within 0.1: y decides";
    EXPECT_EQ(person_pos_nearer(a, a), 0);
}

TEST(RoomPerson, FigureSizesAt1780)
{
    person_dimstype d;
    person_dims(PERSON_HEIGHT, &d);
    // 1780 / 1160 is 1.534; 200 times that is 306.9, and truncation gives 306.
    EXPECT_EQ(d.head, 306);
    EXPECT_EQ(d.torso, 583);
    EXPECT_EQ(d.width, 429);
    EXPECT_EQ(d.depth, 230);
    EXPECT_EQ(d.legs, 890);
    EXPECT_EQ(d.leg_radius, 92);
    EXPECT_EQ(d.arm_radius, 53);
    EXPECT_EQ(d.arm_length, 705);
    person_dims(1160, &d);
    EXPECT_EQ(d.head, 200);
    EXPECT_EQ(d.arm_length, 460);
}

TEST(RoomPersonDialog, RadioGroupSetsThePlacementAndSeatsThePerson)
{
    dsg_persontype person{};
    person.status = 1;
    person.hiu = 2;
    person.hpo = 1; // standing before: the dialog places a seated person
    {
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([](HWND dlg) {
            EXPECT_EQ(IsDlgButtonChecked(dlg, 113), BST_CHECKED);
            EXPECT_EQ(IsDlgButtonChecked(dlg, 111), BST_UNCHECKED);
            // Button 115 is 111 + 4, which is why hiu is 4 afterwards.
            SendMessageA(GetDlgItem(dlg, 115), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(room3d_person_dlg(nullptr, &person, 1), 0);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].caption, L"Person properties");
    }
    EXPECT_EQ(person.hiu, 4);
    EXPECT_EQ(person.hpo, 0);
    EXPECT_EQ(person.status, 1);

    // Set back to 1, as the OK run left 0; otherwise the check after cancel could not tell whether
    // the posture was kept.
    person.hpo = 1;
    {
        tavtest::ModalUiHarness harness({IDCANCEL});
        harness.setOnShow([](HWND dlg) { SendMessageA(GetDlgItem(dlg, 111), BM_CLICK, 0, 0); });
        EXPECT_EQ(room3d_person_dlg(nullptr, &person, 1), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
    }
    EXPECT_EQ(person.hiu, 4) << "cancel leaves the record";
    EXPECT_EQ(person.hpo, 1) << "cancel leaves the posture";
    // A null record gives -1 before a dialog opens, so no harness is needed.
    EXPECT_EQ(room3d_person_dlg(nullptr, nullptr, 1), -1);
}
