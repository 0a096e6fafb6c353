// The device layout record and the routines that keep it consistent.
#include "dialogs/dsg_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_placelist.h"
#include "entry/dsg_state.h"
#include "params/dsg_codes.h"
#include "prepare/dsg_prepare.h"
#include "readers/dsg_recset.h"
#include "support/dsg_support.h"
#include "views/layout_place.h"

// Chooses a device pattern for a category, limits its rows and columns by the room, counts the
// devices and sets their installation height. layout_init fills a fresh record; layout_update
// repairs one after a change and falls back to the first pattern when the old one no longer suits.
// Product data come from the shared dsg_st and dsg_layoutinputs, which must be filled before.
// Placement lists are read column by column, the row index running fastest, an order that
// layout_sort_rows makes and the offset check relies on. Clearances and the last product code are
// cached until layout_caches_clear.
const dsg_velocityleveltype dsg_velocity_levels[DSG_VELOCITY_LEVELS] = {
    {-1, 0.10f}, {0, 0.15f}, {1, 0.20f}, {4, 0.25f}, {2, 0.30f}, {3, 0.40f},
};

namespace dsg_layout_detail {

// The product code layout_offsets_refresh saw last.
std::string offsetsCode;

// Attribute 1114 of the last product code and parameter text.
struct Clearance {
    // Set even when the attribute was not found, so that a product without it is not looked up
    // again at each call.
    bool valid = false;
    std::string code, params;
    // Number of usable values, 0 to 2; a value at or behind it is no clearance.
    int count = 0;
    float values[2] = {0.0f, 0.0f};
};
Clearance clearance;

// Rounds metres to whole centimetres, halves upwards: 2.746 becomes 2.75 and 2.744 becomes 2.74.
float round2(double v)
{
    return static_cast<float>(std::floor(v * 100.0 + 0.5) / 100.0);
}

bool single_layout()
{
    return dsg_dlgcore_hooks.is_layout_single() != 0;
}

// Rows and columns of a fresh layout of the pattern.
void initial_counts(dsg_layouttype* layout)
{
    layout->inr = 1;
    layout->inc = 1;
    // A single device still gets two rows or two columns here, while layout_count_devices counts
    // it as one. The pattern must be set before, because 121 decides which of the two it is.
    if (single_layout()) {
        if (layout->iln == 121)
            layout->inr = 2;
        else
            layout->inc = 2;
    }
}

// ir shifts whole rows along y and ic whole columns along x, both in millimetres.
void clear_offsets(dsg_layouttype* layout)
{
    std::memset(layout->ir, 0, sizeof layout->ir);
    std::memset(layout->ic, 0, sizeof layout->ic);
}

// Returns the first pattern allowed for the category, or 0 when there is none, and leaves the
// whole list and its length to the caller for further checks.
int16_t first_pattern(int16_t category, int16_t* count, layout_patternlisttype* list)
{
    *count = layout_patterns_for(category, dsg_layoutinputs.panel_layout_kind, dsg_st.searchcode_state, list);
    return *count > 0 ? list->ids[0] : 0;
}

// Directions are numbered like clock hours: 3 and 9 point along x, the room's length, and 6 and 12
// along y, its width.
bool along_x(int16_t direction)
{
    return direction == 3 || direction == 9;
}

bool category_in(int16_t category, std::initializer_list<int16_t> codes)
{
    return std::find(codes.begin(), codes.end(), category) != codes.end();
}

// Millimetre comparison of two coordinates: the difference in metres times
// 1000 plus a half, floored (ties within a millimetre count as equal).
double mm_difference(double a, double b)
{
    // Differences from -0.5 mm up to just below 0.5 mm give 0: 1.2004 against 1.2 is equal, 1.2006
    // gives 1.
    return std::floor((a - b) * 1000.0 + 0.5);
}

// The limits the class's counting gives; failures leave 1 x 1.
void class_limits(const dsg_layouttype* layout, int16_t category, const char* accessory,
                  const dsg_roomdatatype* room, int16_t limits[4], bool* always)
{
    // The order is low columns, low rows, high columns, high rows; layout_counts_allowed reads the
    // limits by these positions.
    limits[0] = limits[1] = limits[2] = limits[3] = 1;
    *always = false;
    switch (dsg_st.kind) {
    case 1: case 4: case 6:
        layout_grid_counts(room, dsg_st.code, accessory, layout->iln, category, &limits[0], &limits[1], &limits[2],
                           &limits[3]);
        break;
    case 2: case 3:
        // This panel form has no limits, so any counts pass.
        if (dsg_st.kind == 2 && dsg_layoutinputs.panel_layout_kind == 3)
            *always = true;
        else if (layout_category_counts(room, layout->iln, category, &limits[0], &limits[1], &limits[2],
                                        &limits[3]) != 0)
            limits[0] = limits[1] = limits[2] = limits[3] = 1;
        break;
    default:
        *always = true;
        break;
    }
}

} // namespace dsg_layout_detail

// Tells whether b lies more than 0.05 below a: 3.0 and 2.9 give 1, 3.0 and 2.96 give 0.
int dsg_less_by_005(float a, float b)
{
    return a - 0.05f > b;
}

// Some fields are read before they are set: the height depends on cfi and, for category 41, also
// on status and iih. The record must therefore hold defined values on entry. cfi itself is not
// changed here.
void layout_init(dsg_layouttype* layout, float length, float width, float height, int16_t category)
{
    using namespace dsg_layout_detail;
    clear_offsets(layout);
    layout->iih = layout_install_height_default(layout, category, length, width, height);
    int16_t n = 0;
    layout_patternlisttype list;
    layout->iln = first_pattern(category, &n, &list);
    initial_counts(layout);
    std::memset(layout->it, 0, sizeof layout->it);
    std::memset(layout->ig, 0, sizeof layout->ig);
    std::memset(layout->ij, 0, sizeof layout->ij);
    // Comes after the counts and the cleared panel kinds, since it reads both.
    layout_count_devices(layout);
    layout->ivl = 1;
    layout->status = 1;
}

void layout_update(dsg_layouttype* layout, const dsg_roomdatatype* room, int16_t category)
{
    using namespace dsg_layout_detail;
    const bool eto = dsg_st.eto_beam != 0;
    // Settled before the height is checked further down, because a cfi other than 0 raises the
    // highest installation height to the full room height.
    if (!(eto && dsg_st.kind == 3 && dsg_layoutinputs.sc_kind == 5)) {
        layout->cfi = 0;
        layout->cvl = 0.0f;
    }
    const bool single_diffuser = dsg_st.kind == 3 && dsg_st.gen2 == 0;
    const bool single_panels = dsg_st.kind == 6 && dsg_st.panel_value < 0.05f;
    // ias survives only for an eto beam that is neither kind 3 with gen2 off nor kind 6 with a
    // panel value below 0.05.
    if (!(eto && !single_diffuser && !single_panels))
        layout->ias = 0.0f;

    int16_t n = 0;
    layout_patternlisttype list;
    const int16_t first = first_pattern(category, &n, &list);
    bool kept = false;
    for (int16_t i = 0; i < n; ++i)
        if (list.ids[i] == layout->iln)
            kept = true;
    // The old pattern stays only if the category still offers it and the present rows and columns
    // lie within the limits of the room.
    kept = kept && layout_counts_allowed(layout, category, dsg_st.accessory_code, room) != 0;
    // These categories start from the initial counts on every update. The check above has already
    // judged the old counts, so counts outside the limits still lead to the fallback below.
    if (category == 101 || category == 102) {
        initial_counts(layout);
        layout_count_devices(layout);
    }
    // Offsets belong to the rows and columns of the dropped pattern and go with it. The new
    // pattern is stored before initial_counts, which depends on it.
    if (!kept) {
        clear_offsets(layout);
        layout->iln = first;
        initial_counts(layout);
        layout_count_devices(layout);
    }
    // Must follow the choice of pattern: for category 40 the highest position depends on where the
    // pattern places its devices.
    if (layout_install_height_invalid(layout, category, room->rle, room->rwi, room->rhe))
        layout->iih = layout_install_height_default(layout, category, room->rle, room->rwi, room->rhe);
    // A negative ivl is kept for categories 81 to 84 only; elsewhere it goes back to 1.
    if (layout->ivl < 0 && !(category >= 81 && category <= 84))
        layout->ivl = 1;
    // Clears the lowest bit and keeps the others, so 5 becomes 4; only eto beams of kind 1 or 4
    // may keep that bit.
    if (!(eto && (dsg_st.kind == 1 || dsg_st.kind == 4)))
        layout->ivf = static_cast<int16_t>(layout->ivf & ~1);
}

// Patterns 611 and 612 count as double rows only from two rows and two columns on; smaller layouts
// are counted as plain grids.
int16_t layout_double_row_kind(const dsg_layouttype* layout)
{
    if (layout->inr < 2 || layout->inc < 2)
        return 0;
    return layout->iln == 611 ? 1 : layout->iln == 612 ? 2 : 0;
}

// Writes the three counters of the record as well as returning their sum, so callers also use it
// to refresh them after a change of pattern, rows, columns or panel kinds. The first rule that
// fits decides.
int16_t layout_count_devices(dsg_layouttype* layout)
{
    layout->nsupply = layout->nexhaust = layout->nplain = 0;
    int16_t group = 0;
    if (dsg_dlgcore_hooks.is_layout_single()) {
        layout->nsupply = 1;
    } else if (layout_double_row_kind(layout) != 0) {
        // One device less for every two rows: 3 rows of 4 columns give 12 - 1 = 11, 4 rows of 5
        // give 20 - 2 = 18.
        layout->nsupply = static_cast<int16_t>(layout->inr * layout->inc - layout->inr / 2);
    } else if (layout->iln >= 401 && layout->iln <= 415 && layout_pattern_group(layout->iln, &group) == 0) {
        // These patterns bring their own number of devices; if it cannot be had, the rules below
        // count instead.
        layout->nsupply = group;
    } else if (dsg_st.kind == 6 && dsg_st.panel_value > 0.05f) {
        // Panels are counted by their kind: 0 supply, 1 exhaust, 2 plain. The limit keeps the loop
        // inside the it array when rows times columns exceed it.
        const int n = std::min(layout->inr * layout->inc, static_cast<int>(LAYOUT_PANELS));
        for (int i = 0; i < n; ++i) {
            if (layout->it[i] == 0)
                ++layout->nsupply;
            else if (layout->it[i] == 1)
                ++layout->nexhaust;
            else if (layout->it[i] == 2)
                ++layout->nplain;
        }
    } else {
        layout->nsupply = static_cast<int16_t>(layout->inr * layout->inc);
    }
    return static_cast<int16_t>(layout->nsupply + layout->nexhaust + layout->nplain);
}

// Spacing of neighbouring devices in metres, from the symbol size, or 1.2 where that is 5 mm or
// less. Kind 3 always starts from 1.2. A symbol of 0.3 by 1.5 that blows along x gives 1.5 in x
// and, raised to the least spacing, 0.6 in y.
void layout_device_spacing(int16_t pattern, int16_t category, const dsg_roomdatatype* room, float* spacing_x,
                           float* spacing_y)
{
    float sx = 1.2f, sy = 1.2f;
    if (dsg_st.kind != 3) {
        if (dsg_st.symbol_size[0] > 0.005f)
            sx = dsg_st.symbol_size[0];
        if (dsg_st.symbol_size[1] > 0.005f)
            sy = dsg_st.symbol_size[1];
    }
    gwarray trial;
    gwarray_init(&trial, sizeof(layout_placetype));
    // One device is placed on trial just to learn its blowing direction; when that fails the two
    // sizes stay unswapped.
    if (layout_place(&trial, category, pattern, room->rle, room->rwi, 1, 1) == 0 && trial.count > 0) {
        layout_placetype first;
        gwarray_get(&trial, 0, &first);
        if (dsg_layout_detail::along_x(dsg_blow_of(first)))
            std::swap(sx, sy);
    }
    gwarray_release(&trial);
    // Two wall clearances of 300 mm are the least spacing.
    const float least = 2.0f * 300.0f / 1000.0f;
    *spacing_x = std::max(sx, least);
    *spacing_y = std::max(sy, least);
}

int layout_grid_counts(const dsg_roomdatatype* room, const char* code, const char* accessory, int16_t pattern,
                       int16_t category, int16_t* low_columns, int16_t* low_rows, int16_t* high_columns,
                       int16_t* high_rows)
{
    float sx = 1.2f, sy = 1.2f;
    layout_device_spacing(pattern, category, room, &sx, &sy);
    // Limited as a double before the conversion, so a huge quotient cannot overflow 16 bits. The
    // callers' 0.001 saves a quotient such as 4.9999 from dropping to 4, while 4.9 still gives 4
    // devices. Even a room shorter than the spacing gets one.
    auto clamp = [](double v) {
        return static_cast<int16_t>(std::min(std::max(std::floor(v), 1.0), static_cast<double>(LAYOUT_MAX_COUNT)));
    };
    *high_columns = clamp(room->rle / sx + 0.001);
    *high_rows = clamp(room->rwi / sy + 0.001);
    *low_columns = *low_rows = 1;
    // These families with an accessory are held to one device; returning here also skips the fixed
    // counts of patterns 607 and 608.
    if (code != nullptr && dsg_code_in_list(code, "YUN,JUK", 3) && accessory != nullptr && accessory[0] != '\0') {
        *high_columns = *high_rows = 1;
        return 0;
    }
    if (category == 31 || category == 32) {
        if (pattern == 603 || pattern == 605)
            *high_columns = 1;
        else if (pattern == 604 || pattern == 606)
            *high_rows = 1;
    }
    // Exactly two columns or two rows, low and high limit alike, even where the spacing above
    // would allow only one.
    if (pattern == 607)
        *low_columns = *high_columns = 2;
    else if (pattern == 608)
        *low_rows = *high_rows = 2;
    return 0;
}

// Each category has its own counting routine. On -1 the four limits are 1 x 1, so a caller may use
// them without looking at the result.
int layout_category_counts(const dsg_roomdatatype* room, int16_t pattern, int16_t category, int16_t* low_columns,
                           int16_t* low_rows, int16_t* high_columns, int16_t* high_rows)
{
    *low_columns = *low_rows = *high_columns = *high_rows = 1;
    const double l = room->rle, w = room->rwi;
    int16_t r = -1;
    switch (category) {
    case 10: case 50: case 60: case 61:
        r = layout_counts_pattern_c(pattern, l, w, low_columns, low_rows, high_columns, high_rows);
        break;
    case 20:
        r = layout_counts_pattern_f(pattern, l, w, low_columns, low_rows, high_columns, high_rows);
        break;
    case 70: {
        float sx = 1.2f, sy = 1.2f;
        layout_device_spacing(pattern, category, room, &sx, &sy);
        r = layout_counts_pattern_b(pattern, l, w, sx, sy, low_columns, low_rows, high_columns, high_rows);
        break;
    }
    case 71: case 90:
        r = layout_counts_pattern_a(pattern, l, w, low_columns, low_rows, high_columns, high_rows);
        break;
    case 81: case 83: case 84:
        r = layout_counts_pattern_e(pattern, l, w, low_columns, low_rows, high_columns, high_rows);
        break;
    case 82:
        r = layout_counts_pattern_d(pattern, l, w, low_columns, low_rows, high_columns, high_rows);
        break;
    case 101: case 102:
        r = layout_counts_panels(pattern, l, w, low_columns, low_rows, high_columns, high_rows);
        break;
    default:
        return -1;
    }
    // A routine may have written some limits before it failed, so all four are put back.
    if (r != 0) {
        *low_columns = *low_rows = *high_columns = *high_rows = 1;
        return -1;
    }
    *high_columns = std::min<int16_t>(*high_columns, LAYOUT_MAX_COUNT);
    *high_rows = std::min<int16_t>(*high_rows, LAYOUT_MAX_COUNT);
    return 0;
}

int layout_counts_allowed(const dsg_layouttype* layout, int16_t category, const char* accessory,
                          const dsg_roomdatatype* room)
{
    int16_t limits[4];
    bool always = false;
    dsg_layout_detail::class_limits(layout, category, accessory, room, limits, &always);
    if (always)
        return 1;
    return limits[0] <= layout->inc && layout->inc <= limits[2] && limits[1] <= layout->inr &&
           layout->inr <= limits[3];
}

// Gives 0 without a search-code record, so that each test of a flag then fails.
int16_t layout_searchcode_flags(void)
{
    return dsg_layoutinputs.sc_read ? dsg_layoutinputs.sc_flags : 0;
}

// Needs bit 0x04 together with at least one of 0x01, 0x02, 0x08 and 0x10: 0x06 gives 1, 0x04 alone
// gives 0. The arguments have no influence.
int layout_searchcode_height_rule(int16_t, const char*, const char*)
{
    const int16_t f = layout_searchcode_flags();
    return (f & 0x04) != 0 && (f & (0x01 | 0x02 | 0x08 | 0x10)) != 0;
}

// Highest installation height in metres; the first rule that fits decides. cfi comes before the
// search-code record, and that before the rules of the categories. With a room height of 3.0 and a
// high offset of 0.4 the result is 2.6.
float layout_install_height_max(const dsg_layouttype* layout, int16_t category, float length, float width,
                                float height)
{
    using namespace dsg_layout_detail;
    if (layout->cfi != 0)
        return height;
    if (dsg_layoutinputs.sc_read && dsg_layoutinputs.sc_has_high)
        return height - dsg_layoutinputs.sc_high_offset;
    const double a = dsg_layoutinputs.dim_a, b = dsg_layoutinputs.dim_b;
    if (category == 40) {
        // With A = 600, B = 250 and a room height of 3.0 the factor 0.15 gives 3.0 - 0.34 = 2.66,
        // and 0.3 gives 3.0 - 0.43 = 2.57.
        const double k = layout_fit_check(layout, length, width) != 0 ? 0.15 : 0.3;
        return round2(height - (k * a + b) / 1000.0);
    }
    // The limit follows the present height: at 3.0 m room height a device at 2.9 gets 2.9 as its
    // limit, one at 2.98 gets 3.0.
    if (category == 41)
        return layout->status == 0 || dsg_less_by_005(height, layout->iih) ? height - 0.1f : height;
    const int16_t f = layout_searchcode_flags();
    switch (layout_category_group(category)) {
    case 20:
        return (f & 0x10) ? 0.5f : 0.0f;
    case 0:
        // The device hangs at least 0.1 m below the room height; the product's own offset counts
        // only when it is larger.
        if ((f & 0x02) && !(f & 0x01))
            return dsg_layoutinputs.height_offset > 0.1f ? height - dsg_layoutinputs.height_offset : height - 0.1f;
        return height;
    default:
        return (f & 0x04) && std::strcmp(dsg_st.tdclass, "WUN") != 0 ? height - 0.2f : height;
    }
}

static_assert(sizeof(dsg_panelpatterntype) <= LAYOUT_ATTACH_OFFSET, "the attachment length lies behind the panel pattern");

// The length is copied bytewise because it lies in a raw area of the record. Bytes that make no
// finite positive number read as 0, which stands for no length.
float layout_attach_length(const dsg_layouttype* layout)
{
    float length = 0.0f;
    std::memcpy(&length, layout->reserved + LAYOUT_ATTACH_OFFSET, sizeof length);
    return std::isfinite(length) && length > 0.0f ? length : 0.0f;
}

void layout_attach_length_set(dsg_layouttype* layout, float length_mm)
{
    const float length = std::isfinite(length_mm) && length_mm > 0.0f ? length_mm : 0.0f;
    std::memcpy(layout->reserved + LAYOUT_ATTACH_OFFSET, &length, sizeof length);
}

float layout_install_height_min(int16_t category, float height)
{
    // With a room height of 3.0 and a low offset of 1.2 the lowest position is 1.8.
    if (dsg_layoutinputs.sc_read && dsg_layoutinputs.sc_has_low)
        return height - dsg_layoutinputs.sc_low_offset;
    if (category == 32)
        return height < 1.5f ? 0.5f : 1.5f;
    return 0.0f;
}

float layout_install_height_default(const dsg_layouttype* layout, int16_t category, float length, float width,
                                    float height)
{
    // Stays below both limits of layout_install_height_max for a positive A: A = 600 and B = 250
    // give 3.0 - 0.55 = 2.45 against 2.57 and 2.66.
    if (category == 40)
        return dsg_layout_detail::round2(height - (0.5 * dsg_layoutinputs.dim_a + dsg_layoutinputs.dim_b) / 1000.0);
    if (category == 31)
        return layout_install_height_max(layout, category, length, width, height);
    switch (layout_category_group(category)) {
    case 20:
        return 0.0f;
    case 10:
        return category == 82 ? 0.2f : height - 0.2f;
    default:
        return layout_install_height_max(layout, category, length, width, height);
    }
}

// Answers 1 when the height has to be replaced by the default. Comparisons allow 0.1 mm for
// rounding. With cfi set only the upper and lower limits count; the rules on categories are left
// out.
int layout_install_height_invalid(const dsg_layouttype* layout, int16_t category, float length, float width,
                                  float height)
{
    if (layout->iih > layout_install_height_max(layout, category, length, width, height) + 0.0001f)
        return 1;
    if (layout->cfi == 0) {
        // Category 70 is refused at any height, so layout_update gives it the default each time.
        if (category == 70)
            return 1;
        if (!(layout_searchcode_flags() & 0x02) &&
            dsg_layout_detail::category_in(category, {10, 30, 31, 40, 90, 101, 102}))
            return 1;
        // A height the user cannot set (its field stays disabled) is the
        // room's: a height kept from another room is not this room's.
        if (category != 41 && layout_category_group(category) != 10 && !(layout_searchcode_flags() & 0x12) &&
            std::fabs(layout->iih - layout_install_height_max(layout, category, length, width, height)) > 0.0001f)
            return 1;
    }
    return layout->iih < layout_install_height_min(category, height) - 0.0001f ? 1 : 0;
}

// Answers 1 when at least one device has more than 1.5 times A free on both sides along its
// blowing direction, 0 when none has, -1 when nothing can be placed. With A = 600 and a length of
// 6 m a device blowing along x needs an x between 0.9 and 5.1.
int layout_fit_check(const dsg_layouttype* layout, float length, float width)
{
    using namespace dsg_layout_detail;
    gwarray list;
    gwarray_init(&list, sizeof(layout_placetype));
    if (layout_place(&list, 40, layout->iln, length, width, layout->inc, layout->inr) != 0) {
        gwarray_release(&list);
        return -1;
    }
    // Sorting can clear the offsets of the record it is given, so it works on a copy and the
    // caller's layout stays unchanged.
    dsg_layouttype copy = *layout;
    layout_sort_rows(&copy, length, width, 40, &list);
    const double free = 1.5 * dsg_layoutinputs.dim_a / 1000.0;
    int fits = 0;
    for (const auto& p : dsg_placements(&list)) {
        const int16_t d = dsg_blow_of(p);
        if (along_x(d) && free < p.x && p.x + free < length)
            fits = 1;
        else if ((d == 6 || d == 12) && free < p.y && p.y + free < width)
            fits = 1;
    }
    gwarray_release(&list);
    return fits;
}

void layout_movable_flags(const dsg_layouttype* layout, const gwarray* list, float length, float width,
                          int16_t category, int32_t* rows_movable, int32_t* columns_movable)
{
    if (category == 40) {
        *rows_movable = *columns_movable = 1;
        return;
    }
    if (category == 70 && dsg_layoutinputs.panel_layout_kind == 3) {
        *rows_movable = *columns_movable = 0;
        return;
    }
    *rows_movable = layout->inr <= LAYOUT_MAX_COUNT;
    *columns_movable = layout->inc <= LAYOUT_MAX_COUNT;
    if (!*rows_movable && !*columns_movable)
        return;
    // A single placement nearer than 0.3 m to a wall blocks the whole axis: near the ends of the
    // length no column may move, near the ends of the width no row.
    for (const auto& p : dsg_placements(list)) {
        if (p.x < 0.3 || length - p.x < 0.3)
            *columns_movable = 0;
        if (p.y < 0.3 || width - p.y < 0.3)
            *rows_movable = 0;
    }
}

// Sorts the placements by x and then y and adds the row and column offsets to them. The offsets
// are added to the positions in the list, so a second call on the same list would shift them
// again. When neither rows nor columns can move, the list stays as it is, unsorted.
void layout_sort_rows(dsg_layouttype* layout, float length, float width, int16_t category, gwarray* list)
{
    using namespace dsg_layout_detail;
    int32_t rows = 0, columns = 0;
    layout_movable_flags(layout, list, length, width, category, &rows, &columns);
    if (!rows && !columns)
        return;
    std::vector<layout_placetype> items = dsg_placements(list);
    std::stable_sort(items.begin(), items.end(), [](const layout_placetype& a, const layout_placetype& b) {
        const double dx = mm_difference(a.x, b.x);
        if (dx != 0.0)
            return dx < 0.0;
        return mm_difference(a.y, b.y) < 0.0;
    });
    // The sorted order is written back first, because the offset check below picks rows and
    // columns by their place in the list.
    for (size_t i = 0; i < items.size(); ++i)
        gwarray_set(list, static_cast<int32_t>(i), &items[i]);
    layout_offsets_refresh(layout, length, width, category, list);
    int r = 0, c = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (r < LAYOUT_OFFSETS)
            items[i].y += layout->ir[r] / 1000.0;
        if (c < LAYOUT_OFFSETS)
            items[i].x += layout->ic[c] / 1000.0;
        gwarray_set(list, static_cast<int32_t>(i), &items[i]);
        // After inr entries the next column begins: with two rows, entry 3 takes the offsets of
        // row 1 and column 1.
        if (++r >= layout->inr) {
            r = 0;
            ++c;
        }
    }
}

// Answers 0 when the shifted rows and columns keep their distance from the walls and each other,
// else -1. It expects a sorted list without offsets, since it adds them itself. An empty list
// passes.
int layout_offsets_check(const dsg_layouttype* layout, float length, float width, int16_t category,
                         const gwarray* list)
{
    using namespace dsg_layout_detail;
    const std::vector<layout_placetype> items = dsg_placements(list);
    if (items.empty())
        return 0;
    // The first placement's direction stands for all; s0 is the clearance along x and s1 along y,
    // in millimetres.
    const int16_t d = dsg_blow_of(items[0]);
    const double s0 = layout_clearance_by_direction(category, d, 0);
    const double s1 = layout_clearance_by_direction(category, d, 1);
    // Walks one axis: n entries taken every step placements apart.
    auto axis_ok = [&](int n, int step, bool rows, double wall, double gap, double room) {
        double previous = 0.0;
        for (int k = 0; k < n && k < LAYOUT_OFFSETS; ++k) {
            const size_t at = static_cast<size_t>(k) * static_cast<size_t>(step);
            if (at >= items.size())
                break;
            // Half a millimetre is forgiven: a clearance of 300 asks for 0.2995 m to the wall and
            // 0.5995 m between neighbours. Rows at 0.6 and 1.2 m with the second shifted by -20 mm
            // are 0.58 m apart and fail.
            const double v = rows ? items[at].y + layout->ir[k] / 1000.0 : items[at].x + layout->ic[k] / 1000.0;
            if (k == 0 && v < wall)
                return false;
            if (k > 0 && std::fabs(v - previous) < gap)
                return false;
            if (k == n - 1 && std::fabs(room - v) < wall)
                return false;
            previous = v;
        }
        return true;
    };
    const int rows = layout->inr;
    // The first column, entries one apart, stands for all rows; the first row, entries a column
    // apart, stands for all columns.
    const bool ok = axis_ok(rows, 1, true, (s1 - 0.5) / 1000.0, (2 * s1 - 0.5) / 1000.0, width) &&
                    axis_ok(layout->inc, rows, false, (s0 - 0.5) / 1000.0, (2 * s0 - 0.5) / 1000.0, length);
    return ok ? 0 : -1;
}

void layout_offsets_refresh(dsg_layouttype* layout, float length, float width, int16_t category,
                            const gwarray* list)
{
    using namespace dsg_layout_detail;
    // Offsets are checked once for each change of product code; later calls with the same code
    // keep them, so that the user's shifts are not tested at every drawing of the list.
    if (offsetsCode == dsg_st.code)
        return;
    offsetsCode = dsg_st.code;
    if (layout_offsets_check(layout, length, width, category, list) != 0)
        clear_offsets(layout);
}

// Reads up to two clearances in millimetres and returns how many there are; 0 means the product
// gives none. The last answer is kept for the same code and parameter text.
int layout_clearance_attribute(const char* code, const char* group, float values[2])
{
    auto& cache = dsg_layout_detail::clearance;
    if (!cache.valid || cache.code != code || cache.params != dsg_st.params) {
        // Emptied and marked valid before the read, so that a failed read is remembered as a count
        // of 0 with zero values.
        cache = {};
        cache.valid = true;
        cache.code = code;
        cache.params = dsg_st.params;
        DsgRecordSet set;
        // The attribute holds 16-bit millimetre values.
        int16_t read[16] = {};
        uint16_t n = 0;
        if (set.open(dsg_st.dbh, group, code, dsg_st.params) == 0 &&
            qpdrecset_findatt(set.get(), dsg_st.dbh, 1114, &n, read, sizeof read) == 1) {
            cache.count = std::min<int>(n, 2);
            cache.values[0] = read[0];
            cache.values[1] = read[1];
        }
    }
    values[0] = cache.values[0];
    values[1] = cache.values[1];
    return cache.count;
}

// Needed when product data may differ under an unchanged code, as both caches go by the code; the
// next sort then checks the offsets again.
void layout_caches_clear(void)
{
    dsg_layout_detail::clearance = {};
    dsg_layout_detail::offsetsCode.clear();
}

// Clearances in millimetres along and across the blowing direction. The rules run from general to
// particular: 300, then class and category, and last the product's own attribute, which replaces
// blow with its first value and side with its second if present.
void layout_wall_clearances(int16_t category, int16_t* blow, int16_t* side)
{
    int16_t b = 300, s = 300;
    // Half a dimension, rounded up: 595 gives 298.
    const auto half_up = [](int16_t mm) { return static_cast<int16_t>(std::ceil(mm / 2.0)); };
    if (std::strcmp(dsg_st.tdclass, "NEJ") == 0)
        s = half_up(dsg_layoutinputs.module_b2);
    if (category == 40) {
        b = half_up(dsg_layoutinputs.dim_a);
        s = half_up(dsg_layoutinputs.module_b2);
    } else if (dsg_dlgcore_hooks.qtdid_attr3650() == 2) {
        b = 400;
    } else if (dsg_layout_detail::category_in(category, {20, 31, 32, 60, 82})) {
        b = 0;
    }
    float values[2];
    const int n = layout_clearance_attribute(dsg_st.code, dsg_st.tdclass, values);
    if (n >= 1)
        b = static_cast<int16_t>(values[0]);
    if (n >= 2)
        s = static_cast<int16_t>(values[1]);
    *blow = b;
    *side = s;
}

int16_t layout_clearance_by_direction(int16_t category, int16_t direction, int which)
{
    // which asks for the axis, 0 for x and 1 for y. With blow 400 and side 200, direction 3 gives
    // 400 along x and 200 along y; direction 6 gives them the other way round.
    int16_t b = 300, s = 300;
    layout_wall_clearances(category, &b, &s);
    if (dsg_layout_detail::along_x(direction))
        return which == 1 ? s : b;
    return which == 1 ? b : s;
}

int16_t layout_wall_clearance(int16_t category, const gwarray* list, int which)
{
    const std::vector<layout_placetype> items = dsg_placements(list);
    if (items.empty())
        return 300;
    return layout_clearance_by_direction(category, dsg_blow_of(items[0]), which);
}

// Distance in metres from member g of group h to its neighbour or, at the edge, to the wall.
// Directions -2 and 2 go to the previous and next group, 1 and -1 to the previous and next member.
// With groups of 2, member 1 of group 0 is entry 1 and its neighbour in direction 2 is entry 3.
// Unknown directions and entries outside the list give -1.
double layout_neighbour_distance(const gwarray* list, float length, float width, int16_t group_size,
                                 int16_t group_count, int16_t g, int16_t h, int16_t direction)
{
    const std::vector<layout_placetype> items = dsg_placements(list);
    const int at = g + group_size * h;
    if (at < 0 || at >= static_cast<int>(items.size()))
        return -1.0;
    const layout_placetype& p = items[static_cast<size_t>(at)];
    double qx = p.x, qy = p.y;
    int other = -1;
    switch (direction) {
    case -2:
        if (h == 0)
            qx = 0.0;
        else
            other = g + group_size * (h - 1);
        break;
    case 2:
        if (h + 1 >= group_count)
            qx = length;
        else
            other = g + group_size * (h + 1);
        break;
    case -1:
        if (g + 1 >= group_size)
            qy = width;
        else
            other = g + 1 + group_size * h;
        break;
    case 1:
        if (g == 0)
            qy = 0.0;
        else
            other = g - 1 + group_size * h;
        break;
    default:
        return -1.0;
    }
    if (other >= 0) {
        if (other >= static_cast<int>(items.size()))
            return -1.0;
        qx = items[static_cast<size_t>(other)].x;
        qy = items[static_cast<size_t>(other)].y;
    }
    return std::hypot(qx - p.x, qy - p.y);
}

// Replaces the two ends of a row by one placement at their middle and returns their distance: (1,
// 2) and (4, 6) give 5 and leave (2.5, 4). Any other list is left alone and gives 0.
double layout_row_length(gwarray* list)
{
    if (list == nullptr || list->count != 2 || list->itemsize != static_cast<int32_t>(sizeof(layout_placetype)))
        return 0.0;
    layout_placetype a, b;
    gwarray_get(list, 0, &a);
    gwarray_get(list, 1, &b);
    // Taken before a is moved to the middle; the rest of a is kept for the merged placement.
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    a.x = (a.x + b.x) / 2.0;
    a.y = (a.y + b.y) / 2.0;
    gwarray_reset(list);
    gwarray_append(list, &a);
    return d;
}

void layout_set_panel_kinds(dsg_layouttype* layout)
{
    const int16_t kind = dsg_st.panel_value > 0.05f ? 0 : 2;
    for (int i = 0; i < LAYOUT_PANELS; ++i)
        layout->it[i] = kind;
}

// Assigns panels to the numeric parts of the code: ig takes the part's position and ij the number
// within it. In A-2-3 part 0 is skipped, part 1 takes two panels and part 2 three. It returns -1
// when the panels run out, and those assigned by then stay assigned.
int layout_panel_groups(const char* code, dsg_layouttype* layout)
{
    const bool slot_order = dsg_layoutinputs.panels_slot_order != 0;
    const std::string text = code != nullptr ? code : "";
    int slot = 0;
    size_t start = 0;
    for (int16_t g = 0; start <= text.size(); ++g) {
        size_t end = text.find('-', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string field = text.substr(start, std::min<size_t>(end - start, 8));
        start = end + 1;
        char* rest = nullptr;
        const long n = std::strtol(field.c_str(), &rest, 10);
        if (field.empty() || *rest != '\0' || n <= 0 || n > 32767)
            continue;
        for (long j = 0; j < n; ++j) {
            // Outside slot order only plain panels, kind 2, take a place in a group; others are
            // stepped over.
            if (!slot_order)
                while (slot < LAYOUT_PANELS && layout->it[slot] != 2)
                    ++slot;
            if (slot >= LAYOUT_PANELS)
                return -1;
            layout->ig[slot] = g;
            layout->ij[slot] = static_cast<int16_t>(j);
            ++slot;
        }
    }
    if (!slot_order) {
        // Relies on the counters of the last layout_count_devices. Supply and exhaust panels get
        // group -1 and a running number of their own.
        const int n = std::min<int>(layout->nsupply + layout->nexhaust + layout->nplain, LAYOUT_PANELS);
        int16_t index = 0;
        for (int i = 0; i < n; ++i)
            if (layout->it[i] != 2) {
                layout->ig[i] = -1;
                layout->ij[i] = index++;
            }
    }
    return 0;
}

// Keeps the panel groups if they still match the code and builds them anew otherwise or when
// forced. Kinds other than 6 have no panels, so their fields are cleared.
int layout_reset_panels(dsg_layouttype* layout, int force, int16_t group_count, const char* code)
{
    if (dsg_st.kind != 6) {
        std::memset(layout->it, 0, sizeof layout->it);
        std::memset(layout->ig, 0, sizeof layout->ig);
        std::memset(layout->ij, 0, sizeof layout->ij);
        return 0;
    }
    // Also refreshes the three counters, which layout_panel_groups and the end of this routine
    // read.
    const int panels = std::min<int>(layout_count_devices(layout), LAYOUT_PANELS);
    bool consistent = !force;
    for (int16_t i = 0; consistent && i < group_count; ++i) {
        bool present = false;
        for (int p = 0; p < panels; ++p)
            present = present || layout->ig[p] == i;
        const int16_t k = dsg_code_part_number(code, i);
        // Every number of the group must be found: with a part of 3, panels numbered 0 and 2 alone
        // lead to a rebuild.
        for (int16_t j = 0; present && j < k; ++j) {
            bool found = false;
            for (int p = 0; p < panels && !found; ++p)
                found = layout->ig[p] == i && layout->ij[p] == j;
            present = found;
        }
        consistent = present;
    }
    if (!consistent) {
        layout_set_panel_kinds(layout);
        return layout_panel_groups(code, layout);
    }
    if (dsg_st.panel_value >= 0.05f)
        return group_count;
    layout_set_panel_kinds(layout);
    // The sum is stored before the other two counters are cleared, so the total number of devices
    // stays the same.
    layout->nsupply = static_cast<int16_t>(layout->nsupply + layout->nexhaust + layout->nplain);
    layout->nexhaust = layout->nplain = 0;
    return 0;
}
