// The room plan's view setup, symbol sizes, end signs and device picking.
// Expected pixels are worked out by hand from the mapping rule.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "location/locplan.h"
#include "views/layout_place.h"

namespace {

// Checks the room plan's geometry as numbers, without painting: the views are set up with a null
// device context. Tables of cases run through locplan_view_setup, the symbol size and end sign
// functions and locplan_pick. The mapping and picking tests share one setup, a room of 10 by 5 in
// a client of 400 by 300 pixels, whose scale of 37.6 and origin (12, 56) underlie their expected
// pixels.
struct SetupCase {
    RECT client;
    double length, width;
    int walls;
    int result, margin;
    double scale;
    int x_origin, y_origin;
};

// Makes a device that blows in a single direction; fields not set here stay zero, so it is neither
// skipped nor a panel with sizes.
layout_placetype place(double x, double y, int16_t direction)
{
    layout_placetype p{};
    p.device_kind = 1;
    p.direction_count = 1;
    p.directions[0] = direction;
    p.x = x;
    p.y = y;
    return p;
}

} // namespace

TEST(LocPlanView, FitsTheRoomIntoTheClientArea)
{
    // In the first case the margin of 12 leaves 376 x 276 pixels. 376 / 10 = 37.6 is smaller than
    // 276 / 5 = 55.2 and becomes the scale; the room is then 188 pixels high and starts at 12 +
    // (276 - 188) / 2 = 56. With walls the margin is 52, and 296 / 10 gives 29.6.
    const SetupCase cases[] = {
        {{0, 0, 400, 300}, 10, 5, 0, 0, 12, 37.6, 12, 56},
        {{0, 0, 400, 300}, 10, 5, 1, 0, 52, 29.6, 52, 76},
        // A room wider than long is centred across: area 276 x 276, scale 27.6.
        {{0, 0, 300, 300}, 5, 10, 0, 0, 12, 27.6, 81, 12},
        // A room that would cover the axis legend's corner (48 pixels) goes
        // beside it (low pane) or above it (tall pane), whichever is larger.
        {{0, 0, 290, 100}, 10, 5, 0, 0, 4, 18.4, 48, 4},
        {{0, 0, 150, 300}, 5, 10, 0, 0, 6, 24.6, 14, 6},
        {{0, 0, 4, 300}, 10, 5, 0, -1, 0, 0, 0, 0},
        {{0, 0, 400, 4}, 10, 5, 1, -1, 0, 0, 0, 0},
    };
    for (const SetupCase& c : cases) {
        locwnd_viewtype view{};
        // A marker value no case expects, so a refused setup that still wrote to the view would
        // show.
        view.margin = 777;
        EXPECT_EQ(locplan_view_setup(&view, &c.client, c.length, c.width, c.walls, nullptr), c.result);
        if (c.result != 0) {
            EXPECT_EQ(view.margin, 777) << "a refused client leaves the view unchanged";
            continue;
        }
        EXPECT_EQ(view.margin, c.margin);
        EXPECT_NEAR(view.x_scale, c.scale, 1e-9);
        // One scale serves both axes, so the room keeps its proportions.
        EXPECT_EQ(view.y_scale, view.x_scale);
        EXPECT_EQ(view.x_origin, c.x_origin);
        EXPECT_EQ(view.y_origin, c.y_origin);
        EXPECT_EQ(view.walls_shown, c.walls);
        EXPECT_EQ(view.right, c.client.right - c.margin);
    }
}

TEST(LocPlanView, MapsMetresToPixels)
{
    locwnd_viewtype view{};
    const RECT client{0, 0, 400, 300};
    ASSERT_EQ(locplan_view_setup(&view, &client, 10, 5, 0, nullptr), 0);
    const POINT p = locplan_point(&view, 4.75, 2.625);
    EXPECT_EQ(p.x, 191); // 37.6 * 4.75 + 12 = 190.6
    EXPECT_EQ(p.y, 155); // 37.6 * 2.625 + 56 = 154.7
    // 37.6 * 0.25 = 9.4, which becomes 9 pixels; lengths are scaled without the origin.
    EXPECT_EQ(locplan_length(&view, 0.25), 9);
}

TEST(LocPlanSymbols, SizesFollowTheKindAndTheProduct)
{
    // A plan size of 0 means the kind's own size is expected. The two sides are judged separately:
    // 0.005 is too small and gives way to 1.5, while the 0.6 beside it is kept.
    struct Case {
        int16_t kind, device_class;
        double plan_length, plan_width;
        double a, b;
    } cases[] = {
        {5, 1, 0, 0, 1.5, 0.4},   {6, 1, 0, 0, 1.5, 0.4},     {7, 1, 0, 0, 0.4, 0.4},
        {3, 1, 0, 0, 0.5, 0.25},  {5, 1, 2.4, 0.6, 2.4, 0.6}, {5, 1, 0.005, 0.6, 1.5, 0.6},
        {5, 3, 2.4, 0.6, 1.5, 0.4}, // class 3 keeps the kind's sizes
    };
    for (const Case& c : cases) {
        locplan_producttype product{};
        product.device_class = c.device_class;
        product.plan_length = c.plan_length;
        product.plan_width = c.plan_width;
        double a = 0, b = 0;
        locplan_symbol_size(c.kind, &product, &a, &b);
        EXPECT_DOUBLE_EQ(a, c.a) << c.kind << " " << c.plan_length;
        EXPECT_DOUBLE_EQ(b, c.b) << c.kind << " " << c.plan_length;
    }
    // For class 2 the radius is half the larger plan side, 0.8 / 2 = 0.4, and 0.25 without plan
    // sizes. Back in class 1 the sizes are still set but must be ignored.
    locplan_producttype round{};
    round.device_class = 2;
    EXPECT_DOUBLE_EQ(locplan_circle_radius(&round), 0.25);
    round.plan_length = 0.6;
    round.plan_width = 0.8;
    EXPECT_DOUBLE_EQ(locplan_circle_radius(&round), 0.4);
    round.device_class = 1;
    EXPECT_DOUBLE_EQ(locplan_circle_radius(&round), 0.25);
}

TEST(LocPlanSymbols, EndSignFromCodeKindNumberAndSide)
{
    // The cases pair products that differ in one point. YUN-600 loses its sign without the
    // accessory, and BEX of kind number 2 with side A changes from 2 to -2 when the direction goes
    // from 9 to 3.
    struct Case {
        const char* code;
        uint8_t accessory;
        int16_t kind_number;
        char side;
        int16_t direction, sign;
    } cases[] = {
        {"YUN-600", 1, 2, 'E', 12, 1}, {"JUKA", 1, 7, 0, 3, 1},  {"YUN-600", 0, 1, 0, 12, 0},
        {"BEX", 1, 4, 0, 12, 0},      {"BEX", 0, 5, 0, 12, -4}, {"BEX", 0, 2, 'E', 12, -2},
        {"BEX", 0, 2, 'G', 6, 2},     {"BEX", 0, 2, 'A', 9, 2}, {"BEX", 0, 2, 'A', 3, -2},
        {"BEX", 0, 2, 0, 6, -2},
    };
    for (const Case& c : cases) {
        locplan_producttype product{};
        // Copying one character less than the field holds leaves the zero from product{} at the
        // end.
        std::strncpy(product.code, c.code, sizeof product.code - 1);
        product.has_accessory = c.accessory;
        product.kind_number = c.kind_number;
        product.side_letter = c.side;
        EXPECT_EQ(locplan_end_sign(&product, c.direction), c.sign) << c.code << " " << c.kind_number << " " << c.side;
    }
}

// The single device stands at (5, 2.5), which maps to pixel (200, 150): 37.6 * 5 + 12 and 37.6 *
// 2.5 + 56. Cases come in pairs just inside and just outside a symbol's edge, so a shift of one
// pixel in drawing or picking rules shows up.
TEST(LocPlanPicking, EveryKindIsPickedByWhatItDraws)
{
    locwnd_viewtype view{};
    const RECT client{0, 0, 400, 300};
    ASSERT_EQ(locplan_view_setup(&view, &client, 10, 5, 0, nullptr), 0);
    locplan_producttype product{};
    product.device_class = 1;
    product.kind_number = 5; // kinds 5 and 7 get the end sign -4
    // Expected is the index in the list, 0 for the one device, or -1 for a miss. For the circle,
    // (207, 157) lies within the square around it but 7 * 7 + 7 * 7 = 98 exceeds 9 * 9 = 81.
    struct Case {
        int16_t kind, direction;
        POINT pixel;
        int expected;
    } cases[] = {
        // Circle of radius 9 pixels about (200, 150).
        {2, 6, {200, 150}, 0}, {2, 6, {209, 150}, 0}, {2, 6, {210, 150}, -1}, {2, 6, {207, 157}, -1},
        // Device rectangle (191, 145)-(209, 155).
        {3, 6, {200, 150}, 0}, {3, 6, {191, 145}, 0}, {3, 6, {209, 155}, 0}, {3, 6, {210, 150}, -1},
        {3, 6, {200, 156}, -1},
        // Triangle (200, 150), (219, 150), (200, 169).
        {4, 5, {205, 155}, 0}, {4, 5, {200, 160}, 0}, {4, 5, {215, 165}, -1}, {4, 5, {199, 155}, -1},
        // Line 6 pixels wide from (191, 142) to (209, 142).
        {1, 12, {200, 142}, 0}, {1, 12, {188, 145}, 0}, {1, 12, {200, 146}, -1}, {1, 12, {200, 150}, -1},
        // Back rectangle (172, 150)-(228, 165).
        {6, 6, {200, 160}, 0}, {6, 6, {172, 150}, 0}, {6, 6, {200, 149}, -1}, {6, 6, {200, 166}, -1},
        // Rectangle shortened at the low-x end, (187, 142)-(228, 158), and
        // the end square before it from x = 172.
        {5, 6, {200, 150}, 0}, {5, 6, {187, 142}, 0}, {5, 6, {186, 150}, 0}, {5, 6, {228, 158}, 0},
        {5, 6, {171, 150}, -1}, {5, 6, {229, 150}, -1},
        // Kind 7 is all end square: (192, 142)-(208, 158).
        {7, 6, {200, 150}, 0}, {7, 6, {192, 150}, 0}, {7, 6, {191, 150}, -1}, {7, 6, {209, 150}, -1},
        // The room corner shows nothing of a device in the middle.
        {3, 6, {12, 56}, -1}, {5, 6, {12, 56}, -1}, {2, 6, {12, 56}, -1},
    };
    for (const Case& c : cases) {
        // The view is shared by the cases; only the symbol kind has to change between them.
        view.symbol_kind = c.kind;
        gwarray list;
        gwarray_init(&list, sizeof(layout_placetype));
        layout_placetype p = place(5, 2.5, c.direction);
        ASSERT_EQ(gwarray_append(&list, &p), 0);
        EXPECT_EQ(locplan_pick(&view, &list, &product, c.pixel), c.expected)
            << "kind " << c.kind << " at " << c.pixel.x << "," << c.pixel.y;
        gwarray_release(&list);
    }
}

TEST(LocPlanPicking, PanelsAreSkippedPlacesAreNeverPicked)
{
    locwnd_viewtype view{};
    const RECT client{0, 0, 400, 300};
    ASSERT_EQ(locplan_view_setup(&view, &client, 10, 5, 0, nullptr), 0);
    view.symbol_kind = 8;
    locplan_producttype product{};
    gwarray list;
    gwarray_init(&list, sizeof(layout_placetype));
    // Lies exactly under the next panel, so a pick of 1 rather than 0 shows that it is passed over
    // while still counting in the index.
    layout_placetype skipped = place(5, 2.5, 3);
    skipped.skip = 1;
    // The sizes 1200 and 2400 are millimetres: 1.2 * 37.6 is about 45 pixels and 2.4 * 37.6 about
    // 90, which gives the rectangles expected below.
    skipped.panel_info = {0, 1200, 2400, 4, 2};
    layout_placetype panel = skipped;
    panel.skip = 0;
    layout_placetype turned = panel; // 12: length along x, (174, 127)-(264, 173)
    turned.directions[0] = 12;
    turned.x = 5.5;
    ASSERT_EQ(gwarray_append(&list, &skipped), 0);
    ASSERT_EQ(gwarray_append(&list, &panel), 0);
    ASSERT_EQ(gwarray_append(&list, &turned), 0);
    // Panel 1: (177, 105)-(223, 195).
    EXPECT_EQ(locplan_pick(&view, &list, &product, POINT{200, 150}), 1);
    // The corner pixel itself still belongs to the panel. The pick before it, at (200, 150), lies
    // in both panel 1 and the turned panel 2, and the earlier one wins.
    EXPECT_EQ(locplan_pick(&view, &list, &product, POINT{177, 105}), 1);
    // Right of panel 1, which ends at 223, so only the turned panel is left to hit.
    EXPECT_EQ(locplan_pick(&view, &list, &product, POINT{240, 150}), 2);
    EXPECT_EQ(locplan_pick(&view, &list, &product, POINT{176, 100}), -1);
    EXPECT_EQ(locplan_pick(&view, &list, &product, POINT{12, 56}), -1);
    gwarray_release(&list);

    // An empty list made for items of 4 bytes, not places, also has to give -1.
    gwarray wrong;
    gwarray_init(&wrong, 4);
    EXPECT_EQ(locplan_pick(&view, &wrong, &product, POINT{200, 150}), -1);
    locwnd_viewtype unset{};
    // The list was released above and must be initialised again before it takes an item.
    gwarray_init(&list, sizeof(layout_placetype));
    ASSERT_EQ(gwarray_append(&list, &panel), 0);
    EXPECT_EQ(locplan_pick(&unset, &list, &product, POINT{0, 0}), -1) << "a view refused at setup picks nothing";
    gwarray_release(&list);
}
