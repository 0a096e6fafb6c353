// The room drawn on an engineering-view page.
#include "engview/pictures/engview_room_draw.h"

#include <cmath>

#include "drawing/objects/qd_obj_edit.h"
#include "engview/pictures/engview_page.h"
#include "engview/pictures/engview_text.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_text.h"
#include "entry/dsg_state.h"
#include "services/dsg_view_services.h"
#include "units/qa_units.h"

namespace engview_room_draw_detail {

constexpr uint32_t kRoomFlags = 382;
constexpr uint32_t kGridFlags = 126;
constexpr int16_t kUnitSystemUs = 4;

void line(gm_model* m, uint16_t pen, double x1, double y1, double z1, double x2, double y2, double z2)
{
    const gm_point a = {x1, y1, z1}, b = {x2, y2, z2};
    gm_line(m, pen, &a, &b);
}

// A horizontal rectangle from (-w/2, -l/2) to (w/2, l/2) at z, and its
// verticals down to the floor when asked.
void box(gm_model* m, uint16_t pen, double w, double l, double z)
{
    const double x[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const double y[4] = {l / 2, l / 2, -l / 2, -l / 2};
    // The corners go round the rectangle, so each joins the next and the modulo closes the loop
    // from corner 3 to corner 0. Each pass draws one edge on the floor and one at z.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        line(m, pen, x[i], y[i], 0.0, x[j], y[j], 0.0);
        line(m, pen, x[i], y[i], z, x[j], y[j], z);
    }
    // One vertical per corner completes the box at twelve lines.
    for (int i = 0; i < 4; ++i)
        line(m, pen, x[i], y[i], 0.0, x[i], y[i], z);
}

// The dimension shown (the larger with both) and the room height, mm.
double shownSize(const loc_roomtype* room, int edges)
{
    if (edges == ENGVIEW_EDGES_WIDTH)
        return room->width * 1000.0;
    if (edges == ENGVIEW_EDGES_LENGTH)
        return room->length * 1000.0;
    return std::fmax(room->length, room->width) * 1000.0;
}

void addObject(qd_handle_type* qd, int32_t id, const gm_model* m, uint32_t flags)
{
    // Origin and axes are those of the drawing itself, so the model's coordinates in mm are used
    // without shift or turn.
    const gm_point origin = {0, 0, 0}, x = {1, 0, 0}, z = {0, 0, 1};
    qd_obj_add(qd, id, &origin, &x, &z, m, flags);
}

} // namespace engview_room_draw_detail

// The sign of the direction doesn't matter: (0, 1, 0) and (0, -1, 0) both give the width. A view
// from above, an oblique one and a zero vector give both edges. The tolerance is absolute, so it
// suits a direction of about unit length.
int engview_view_edges(const double viewdir[3])
{
    const bool noX = std::fabs(viewdir[0]) < 1e-6, noY = std::fabs(viewdir[1]) < 1e-6,
               noZ = std::fabs(viewdir[2]) < 1e-6;
    if (noX && noZ && !noY)
        return ENGVIEW_EDGES_WIDTH;
    if (noY && noZ && !noX)
        return ENGVIEW_EDGES_LENGTH;
    return ENGVIEW_EDGES_BOTH;
}

void engview_room_box_model(const loc_roomtype* room, gm_model* m)
{
    using engview_room_draw_detail::box;
    const double w = room->width * 1000.0, l = room->length * 1000.0;
    box(m, 1, w, l, room->height * 1000.0);
    // The wall distance comes off at both sides: a 6 m width with 0.5 m leaves a zone 5000 mm
    // wide, centred like the room.
    const double e = room->zone_wall_distance * 1000.0;
    box(m, 2, w - 2 * e, l - 2 * e, room->zone_height * 1000.0);
}

// The larger room dimension fixes the spacing, and the same spacing serves both directions from
// the walls at -w/2 and -l/2. In the shorter direction the last cell may therefore be narrower:
// 4.2 m at 500 mm spacing ends with a 200 mm cell.
bool engview_room_grid_model(const loc_roomtype* room, gm_model* m)
{
    using engview_room_draw_detail::line;
    if (room->accessory_kind == 0)
        return false;
    const double big = std::fmax(room->length, room->width);
    // Number of cells along the larger dimension: 20 from 10 m up, in proportion below. A 6 m room
    // gets 12 cells of 500 mm.
    const double n = big < 10.0 ? std::floor(big / 10.0 * 20.0 + 0.5) : 20.0;
    // A room under about 0.25 m rounds to no cell; leaving here also avoids dividing by zero
    // below.
    if (n < 1.0)
        return false;
    const double spacing = big / n * 1000.0;
    const double w = room->width * 1000.0, l = room->length * 1000.0, z = room->accessory_height * 1000.0;
    // A line that would fall on the far wall only by rounding stays out.
    const double tolerance = 1e-6 * spacing;
    // Starts at 1 and stops short of the far wall, so no grid line lies on a wall: 12 cells across
    // give 11 lines.
    for (int k = 1; -w / 2 + k * spacing < w / 2 - tolerance; ++k)
        line(m, 3, -w / 2 + k * spacing, -l / 2, z, -w / 2 + k * spacing, l / 2, z);
    for (int k = 1; -l / 2 + k * spacing < l / 2 - tolerance; ++k)
        line(m, 3, -w / 2, -l / 2 + k * spacing, z, w / 2, -l / 2 + k * spacing, z);
    // True even when there is a single cell and no line was added.
    return true;
}

// The line and its ticks use the model's mm, but value_m is in metres and is only shown as text;
// the two are not checked against each other, so the caller must pass the matching length.
void engview_dimension(gm_model* m, const gm_point* p, const gm_point* q, double x, double value_m)
{
    gm_line(m, 1, p, q);
    // End ticks stand along z, 0.7 text heights above and below the line.
    for (const gm_point* end : {p, q}) {
        const gm_point a = {end->x, end->y, end->z + 0.7 * x}, b = {end->x, end->y, end->z - 0.7 * x};
        gm_line(m, 13, &a, &b);
    }
    const double dx = q->x - p->x, dy = q->y - p->y, dz = q->z - p->z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With equal ends there is no direction to divide out, so the line and ticks remain but no
    // text is added.
    if (len <= 0.0)
        return;
    const gm_point dir = {dx / len, dy / len, dz / len};
    // The text starts 1.25 x before the middle, half of the 2.5 x passed to gm_textline, and 0.2 x
    // above the line. For x = 100 that is 125 mm back and 20 mm up.
    const gm_point at = {(p->x + q->x) / 2 - 1.25 * x * dir.x, (p->y + q->y) / 2 - 1.25 * x * dir.y,
                         (p->z + q->z) / 2 + 0.2 * x - 1.25 * x * dir.z};
    // The text stands upright: its plane holds the line and the z axis.
    const gm_point normal = {dir.y, -dir.x, 0.0};
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    unit_set_sz(text, ENGVIEW_UNIT_LENGTH, static_cast<float>(value_m), 1);
    // Taken before the text is appended, since the font node is looked up relative to it, as the
    // fifth node added.
    const int first = m->count;
    gm_textline(m, &at, &dir, &normal, 2.5 * x, x, text, 0, 0, 0, "Arial", 0, 0, 0);
    // Both dimensions run right to left in the page's view (towards -y and
    // -x): the drawing turns a keep-readable line that would read upside down.
    gm_node* font = m->count > first + 4 ? &m->nodes[first + 4] : nullptr;
    // The type is checked before the pen is changed, so another node at that place is left alone.
    // The flag is added by OR to keep the other bits of the pen.
    if (font && font->type == GMNODE_TXTLINE_FONT)
        font->pen = static_cast<uint16_t>(font->pen | GM_TEXT_KEEP_READABLE);
}

// The order of the ends decides the side of the ticks: they point against the across vector, to
// the right of the way from p to q. Swapping p and q turns them to the other side.
void engview_ruler(gm_model* m, const gm_point* p, const gm_point* q, double e)
{
    const double dx = q->x - p->x, dy = q->y - p->y, dz = q->z - p->z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (len <= 0.0)
        return;
    const gm_point dir = {dx / len, dy / len, dz / len};
    // (0, 0, 1) x direction: across the ruler on the floor.
    const gm_point across = {-dir.y, dir.x, 0.0};
    const double step = unit_get_system() == engview_room_draw_detail::kUnitSystemUs ? 305.0 : 1000.0;
    int k = 1;
    do {
        const double s = k * step;
        // Ticks number 5, 10 and so on get double length, which lets metres be counted in fives.
        const double t = k % 5 == 0 ? -2.0 * e : -e;
        const gm_point a = {p->x + s * dir.x, p->y + s * dir.y, p->z + s * dir.z};
        const gm_point b = {a.x + t * across.x, a.y + t * across.y, a.z + t * across.z};
        gm_line(m, 14, &a, &b);
        ++k;
    } while (k * step < len);
}

void engview_room_dims_model(const loc_roomtype* room, int edges, gm_model* m)
{
    const double w = room->width * 1000.0, l = room->length * 1000.0, hr = room->height * 1000.0;
    const double c = engview_room_draw_detail::shownSize(room, edges);
    // The text height follows the shown dimension when 0.62 of it exceeds the room height, else
    // the height. A 6 m room 2.7 m high gives 6000 / 25 = 240, times 0.8 = 192 mm; a 4 m one takes
    // 2700 / 14, cut to 192, and gets 154 mm.
    const double a = std::ceil(0.8 * (c > 0.38 * c + hr ? static_cast<int>(c / 25.0) : static_cast<int>(hr / 14.0)));
    // Below the floor by one and a half text heights, which keeps the upright text clear of the
    // room.
    const double z = -1.5 * a;
    // Tests for the other edge, not for its own, so that ENGVIEW_EDGES_BOTH passes this condition
    // and the next.
    if (edges != ENGVIEW_EDGES_WIDTH) {
        const gm_point p = {w / 2, l / 2, z}, q = {w / 2, -l / 2, z};
        engview_dimension(m, &p, &q, a, room->length);
    }
    if (edges != ENGVIEW_EDGES_LENGTH) {
        const gm_point p = {w / 2, -l / 2, z}, q = {-w / 2, -l / 2, z};
        engview_dimension(m, &p, &q, a, room->width);
    }
}

void engview_floor_ruler_model(const loc_roomtype* room, int edges, gm_model* m)
{
    const double w = room->width * 1000.0, l = room->length * 1000.0, hr = room->height * 1000.0;
    const double c = engview_room_draw_detail::shownSize(room, edges);
    // The same choice as for the dimension lines, with other divisors: 6 m by 2.7 m high gives
    // ticks of 6000 / 75 = 80 mm, 4 m by 3 m high gives 3000 / 45, rounded up to 67 mm.
    const double e = std::ceil(c > 0.38 * c + hr ? c / 75.0 : hr / 45.0);
    if (edges != ENGVIEW_EDGES_WIDTH) {
        // Running towards -y here and towards -x below makes the ticks of both rulers point into
        // the room.
        const gm_point p = {w / 2, l / 2, 0.0}, q = {w / 2, -l / 2, 0.0};
        engview_ruler(m, &p, &q, e);
    }
    if (edges != ENGVIEW_EDGES_LENGTH) {
        const gm_point p = {w / 2, -l / 2, 0.0}, q = {-w / 2, -l / 2, 0.0};
        engview_ruler(m, &p, &q, e);
    }
}

void engview_draw_room_3d(qd_handle_type* qd, const loc_roomtype* room)
{
    gm_model m;
    gm_model_init(&m);
    engview_room_box_model(room, &m);
    engview_room_draw_detail::addObject(qd, ENGVIEW_OBJ_ROOM, &m, engview_room_draw_detail::kRoomFlags);
    gm_model_release(&m);
}

void engview_draw_room_grid(qd_handle_type* qd, const loc_roomtype* room)
{
    gm_model m;
    gm_model_init(&m);
    // Without a grid no object is added, yet the model is released on either path.
    if (engview_room_grid_model(room, &m))
        engview_room_draw_detail::addObject(qd, ENGVIEW_OBJ_GRID, &m, engview_room_draw_detail::kGridFlags);
    gm_model_release(&m);
}

void engview_draw_room_dims(qd_handle_type* qd, const loc_roomtype* room)
{
    gm_model m;
    gm_model_init(&m);
    // The edges come from the current view direction, so dsg_st.viewdir must be set before the
    // dimensions or rulers are drawn.
    engview_room_dims_model(room, engview_view_edges(dsg_st.viewdir), &m);
    engview_room_draw_detail::addObject(qd, ENGVIEW_OBJ_DIMS, &m, engview_room_draw_detail::kRoomFlags);
    gm_model_release(&m);
}

void engview_draw_floor_ruler(qd_handle_type* qd, const loc_roomtype* room)
{
    gm_model m;
    gm_model_init(&m);
    engview_floor_ruler_model(room, engview_view_edges(dsg_st.viewdir), &m);
    engview_room_draw_detail::addObject(qd, ENGVIEW_OBJ_RULERS, &m, engview_room_draw_detail::kRoomFlags);
    gm_model_release(&m);
}
