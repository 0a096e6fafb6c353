// Room plans painted into a memory device context and held against golden
// pictures: the symbol kinds of typical layouts, walls with entries, panel
// arrangements, end pieces and the person marks.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "location/locplan.h"
#include "location_test_picture.h"
#include "tav_test_support.h"
#include "views/layout_place.h"
#include "window_image.h"

namespace {

struct Scene {
    const wchar_t* name;
    double length, width;
    int walls;
    double entries[4];
    int16_t kind;
    locplan_producttype product;
    std::vector<layout_placetype> places;
    int16_t person_placement, posture;
    double person[4]; // x, y, facing across the width, facing along the length
};

layout_placetype device(double x, double y, std::initializer_list<int16_t> directions)
{
    layout_placetype p{};
    p.device_kind = 1;
    for (int16_t d : directions)
        p.directions[p.direction_count++] = d;
    p.x = x;
    p.y = y;
    return p;
}

layout_placetype panel(double x, double y, int16_t direction, int16_t arrangement)
{
    layout_placetype p = device(x, y, {direction});
    p.panel_info = {arrangement, 1200, 2400, 4, 2};
    return p;
}

locplan_producttype product(int16_t kind_number, char side)
{
    locplan_producttype p{};
    p.device_class = 1;
    p.kind_number = kind_number;
    p.side_letter = side;
    return p;
}

tavtest::Image paint(const Scene& s)
{
    const int width = 400, height = 300;
    loctest::MemoryPicture picture(width, height);
    HDC dc = picture.dc();
    if (dc == nullptr)
        return tavtest::Image();
    RECT all = picture.client();
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    locwnd_viewtype view{};
    if (locplan_view_setup(&view, &all, s.length, s.width, s.walls, dc) == 0) {
        view.symbol_kind = s.kind;
        locplan_room_frame(&view, s.length, s.width, s.entries);
        gwarray list;
        gwarray_init(&list, sizeof(layout_placetype));
        for (const layout_placetype& p : s.places)
            gwarray_append(&list, &p);
        locplan_devices(&view, &list, &s.product);
        gwarray_release(&list);
        dsg_persontype person{};
        person.status = 1;
        person.hiu = s.person_placement;
        person.hpo = s.posture;
        locplan_person_mark(&view, s.person[0], s.person[1], s.person[2], s.person[3], &person);
        locplan_axis_legend(&view, 20, height - 8);
    }
    return picture.image();
}

} // namespace

TEST(LocPlanPictures, PlansMatchTheirGoldenPictures)
{
    layout_placetype red = device(7.5, 2.0, {6});
    red.panel_kind = 1;
    std::strcpy(red.label, "G1");
    layout_placetype yellow = device(7.5, 4.0, {12});
    yellow.panel_kind = 2;
    layout_placetype gap = device(5, 3, {3});
    gap.skip = 1;
    const Scene scenes[] = {
        // Wall grilles along one long wall, walls drawn with entries.
        {L"wall_grilles", 10, 5, 1, {1.0, 0, 0.8, 0.04}, 1, product(0, 0),
         {device(2.5, 0, {6}), device(5, 0, {6}), device(7.5, 0, {6}), device(0, 2.5, {3}), gap}, 0, 0, {}},
        // Round ceiling diffusers blowing four ways, a standing person.
        {L"ceiling_round", 8, 6, 0, {}, 2, product(0, 0),
         {device(2, 1.5, {3, 6, 9, 12}), device(6, 1.5, {3, 6, 9, 12}), device(2, 4.5, {3, 6, 9, 12}),
          device(6, 4.5, {3, 6, 9, 12})},
         4, 1, {4, 3, 0, 1}},
        // Corner units turned into the room from all four corners.
        {L"corner_units", 6, 6, 0, {}, 4, product(0, 0),
         {device(0, 0, {5}), device(6, 0, {7}), device(6, 6, {10}), device(0, 6, {2})}, 0, 0, {}},
        // Wall-mounted units with their back on the wall.
        {L"wall_units", 6, 8, 1, {0, 1.2, 0, 0}, 6, product(0, 0),
         {device(3, 0, {6}), device(0, 4, {3}), device(6, 4, {9}), device(3, 8, {12})}, 0, 0, {}},
        // Beams with end pieces e = 2 (side A, blowing 9 and 3 reversed to -2).
        {L"beams_end_2", 10, 6, 0, {}, 5, product(2, 'A'),
         {device(2.5, 3, {9, 3}), device(7.5, 3, {3, 9})}, 1, 0, {2.5, 3, 0, 1}},
        // Side E: e = -2 blowing 12 and 6.
        {L"beams_end_minus_2", 10, 6, 0, {}, 5, product(2, 'E'),
         {device(5, 1.5, {12, 6}), device(5, 4.5, {6, 12})}, 2, 0, {5, 3, 1, 0}},
        // Kind number 5: e = -4, with the panel colours and a label.
        {L"beams_end_minus_4", 10, 6, 0, {}, 5, product(5, 0), {device(2.5, 3, {3, 9}), red, yellow}, 3, 0,
         {5, 1, -1, 0}},
        // Plain device rectangles (no end pieces) and a seated person facing -x.
        {L"devices_rect", 10, 6, 0, {}, 3, product(0, 0), {device(3, 2, {6}), device(3, 4, {3})}, 4, 0,
         {7, 3, 0, -1}},
        // Panel arrangements A (ring), B (row), 3 and 4.
        {L"panels_ring", 10, 6, 0, {}, 8, product(0, 0), {panel(3, 3, 3, 0), panel(7, 3, 12, 0)}, 0, 0, {}},
        {L"panels_row", 10, 6, 0, {}, 8, product(0, 0), {panel(3, 3, 3, 1), panel(7, 3, 12, 2)}, 0, 0, {}},
        {L"panels_3_4", 10, 6, 0, {}, 8, product(0, 0), {panel(3, 3, 3, 3), panel(7, 3, 12, 4)}, 0, 0, {}},
    };
    for (const Scene& s : scenes) {
        const tavtest::Image image = paint(s);
        ASSERT_FALSE(image.empty());
        long drawn = 0;
        for (uint32_t p : image.pixels)
            drawn += p != 0x00FFFFFFu ? 1 : 0;
        EXPECT_GT(drawn, 500) << std::string(s.name, s.name + wcslen(s.name));
        const std::wstring file = std::wstring(L"locplan_") + s.name + L".png";
        tavtest::savePng(image, tavtest::binPath() + L"\\" + file);
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/location/tests/data/" + file, 48, 0.003), "")
            << std::string(s.name, s.name + wcslen(s.name));
    }
}
