// Where the person of the room plan stands among the plan's placements:
// positions worked by hand in an 8 m long, 6 m wide room (plan x along the
// length, y across the width; the room's own millimetres have x across the
// width from -3,000 to 3,000 and y along the length).
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <initializer_list>

#include "dialogs/dsgdlg_state.h"
#include "entry/dsg_state.h"
#include "gwarray.h"
#include "location/locwnd.h"
#include "services/dsg_view_services.h"
#include "views/layout_place.h"

namespace {

struct Place {
    double x, y;       // m from the room corner
    int16_t direction; // clock hour: 12 beams across x, 3 along y
    int16_t skip;
};

struct LayoutCase {
    const char* what;
    int16_t placement;
    int16_t columns;
    std::initializer_list<Place> places;
    int result;
    double x, y;   // expected plan position, m
    double fx, fy; // expected facing
};

} // namespace

TEST(RoomPersonLayout, PlanPositionsAmongThePlacements)
{
    const LayoutCase cases[] = {
        // One beam across x at the centre: 3,000 mm to the wall, half-way.
        {"away: one beam in the middle stands 1.5 m towards the wall", 4, 1, {{4, 3, 12, 0}}, 0, 4, 1.5, 0, -1},
        // 800 mm to the near wall: 5,200 mm to the other, half-way is 2.6 m.
        {"away: a beam 800 mm from the wall sends the person across", 4, 1, {{4, 0.8, 12, 0}}, 0, 4, 3.4, 0, -1},
        // A beam along y: 4,000 mm to the end wall, half-way.
        {"away: to the wall along the length", 4, 1, {{4, 3, 3, 0}}, 0, 6, 3, -1, 0},
        // Two columns 3 m apart: their middle beats 1.5 m to either wall;
        // y is the one of the beam nearest the centre (-1,000 mm).
        {"away: between two columns, at the nearest beam's y", 4, 2, {{3, 1.5, 12, 0}, {5.5, 4.5, 12, 0}}, 0, 3, 3,
         0, -1},
        {"under: the beam nearest the centre", 1, 1, {{2, 3, 12, 0}, {5, 3, 12, 0}}, 0, 5, 3, 0, -1},
        {"beside: 350 mm to the first side", 2, 1, {{4, 3, 12, 0}}, 0, 4, 2.65, 0, -1},
        // 500 mm to the wall: 350 + 300 does not fit, the other side does.
        {"beside: under 650 mm on the preferred side, 350 mm on the other", 2, 1, {{4, 0.5, 12, 0}}, 0, 4, 0.85, 0, -1},
        {"no person", 0, 1, {{4, 3, 12, 0}}, -1, 0, 0, 0, 0},
        {"unknown placement", 5, 1, {{4, 3, 12, 0}}, -1, 0, 0, 0, 0},
        {"no placements", 1, 1, {}, -1, 0, 0, 0, 0},
        {"a skipped place holds no beam", 1, 1, {{4, 3, 12, 1}}, -1, 0, 0, 0, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        gwarray places;
        gwarray_init(&places, sizeof(layout_placetype));
        for (const Place& p : c.places) {
            layout_placetype item{};
            item.x = p.x;
            item.y = p.y;
            item.direction_count = 1;
            item.directions[0] = p.direction;
            item.skip = p.skip;
            ASSERT_EQ(gwarray_append(&places, &item), 0);
        }
        dsg_roomdatatype roomdata{};
        roomdata.rle = 8;
        roomdata.rwi = 6;
        roomdata.rhe = 3;
        dsg_layouttype layout{};
        layout.inc = c.columns;
        layout.inr = 1;
        layout.iih = 2.7f;
        dsg_persontype person{};
        person.status = 1;
        person.hiu = c.placement;
        double position[3] = {9, 9, 9}, direction[3] = {9, 9, 9};
        EXPECT_EQ(person_pos_for_layout(&person, &roomdata, &layout, &places, position, direction), c.result);
        EXPECT_NEAR(position[0], c.x, 1e-9);
        EXPECT_NEAR(position[1], c.y, 1e-9);
        EXPECT_EQ(position[2], 0.0);
        EXPECT_NEAR(direction[0], c.fx, 1e-9);
        EXPECT_NEAR(direction[1], c.fy, 1e-9);
        gwarray_release(&places);
    }
}

namespace {

// Dark pixels of the room plan that the window paints for the state into a
// 400 x 300 picture, within 12 pixels of a pixel.
long darkAround(const dsgdlg_statetype* state, POINT centre)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 400;
    info.bmiHeader.biHeight = -300;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        DeleteDC(dc);
        return -1;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT client{0, 0, 400, 300};
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    locwnd_paint_state(nullptr, dc, &client, state);
    GdiFlush();
    long dark = 0;
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int y = centre.y - 12; y <= centre.y + 12; ++y)
        for (int x = centre.x - 12; x <= centre.x + 12; ++x)
            if (x >= 0 && x < 400 && y >= 0 && y < 300)
                dark += (pixels[y * 400 + x] & 0xFFFFFFu) == 0 ? 1 : 0;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return dark;
}

} // namespace

// The location window's plan with the real room service: the person mark
// (black) appears where person_pos_for_layout puts the person among the
// window's own placements, and not without a person.
TEST(RoomPersonLayout, TheWindowPlanShowsThePersonWhereTheServicePutsIt)
{
    const int16_t category = dsg_st.category, kind = dsg_st.kind;
    dsg_st.category = 30; // beams in wall rows
    dsg_st.kind = 1;
    static dsgdlg_statetype state;
    dsgdlg_state_clear(&state);
    state.room.rle = 10;
    state.room.rwi = 5;
    state.room.rhe = 3;
    state.pattern = 603;
    state.columns = 3;
    state.rows = 2;
    state.layout.inc = 3;
    state.layout.inr = 2;
    state.layout.iih = 2.7f;
    state.person.status = 1;
    state.person.hiu = 4;
    state.person.hpo = 1;
    gwarray places;
    gwarray_init(&places, sizeof(layout_placetype));
    ASSERT_GT(locwnd_plan_places(&state, &places), 0);
    double position[3], facing[3];
    ASSERT_EQ(person_pos_for_layout(&state.person, &state.room, &state.layout, &places, position, facing), 0);
    gwarray_release(&places);
    // 10 by 5 m in 400 by 300 pixels: 37.6 pixels a metre from (12, 56).
    const POINT at{static_cast<LONG>(std::floor(37.6 * position[0] + 12 + 0.5)),
                   static_cast<LONG>(std::floor(37.6 * position[1] + 56 + 0.5))};
    const long shown = darkAround(&state, at);
    state.person.hiu = 0;
    const long hidden = darkAround(&state, at);
    EXPECT_GT(shown, hidden + 40) << "at " << at.x << ", " << at.y;
    dsgdlg_state_release(&state);
    dsg_st.category = category;
    dsg_st.kind = kind;
}
