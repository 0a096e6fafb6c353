// Routines shared by the design dialog families and the preview updates.
#include "dialogs/dsgdlg_shared.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <vector>

#include "absorption/qa_absorption.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsg_placelist.h"
#include "dialogs/dsg_placement.h"
#include "dialogs/dsgdlg_calls.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_room.h"
#include "dialogs/dsgdlg_status.h"
#include "entry/dsg_state.h"
#include "eto/eto_dialogs.h"
#include "gwdlg.h"
#include "gwext/gwstatic.h"
#include "gwmsg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_message.h"
#include "language/qlg_texts.h"
#include "room/qa_default_room.h"
#include "units/qa_units.h"
#include "views/layout_place.h"
#include "location/locwnd.h"

namespace dsgdlg_shared_detail {

enum { kUnitAirflow = 12, kUnitPowerPerLength = 23 };

// A placement list of the state's selected pattern, columns and rows,
// sorted by x, then y; released with the object.
class StatePlacements {
public:
    // Places the devices, then sorts a copy of the items and writes it back index by index; the
    // number of items does not change.
    explicit StatePlacements(const dsgdlg_statetype* state)
    {
        gwarray_init(&list_, sizeof(layout_placetype));
        layout_place(&list_, dsg_st.category, state->pattern, state->room.rle, state->room.rwi,
                     static_cast<int16_t>(state->columns), static_cast<int16_t>(state->rows));
        std::vector<layout_placetype> items = dsg_placements(&list_);
        std::stable_sort(items.begin(), items.end(), [](const layout_placetype& a, const layout_placetype& b) {
            // Differences are rounded to thousandths, so positions that differ by tiny errors
            // count as one column: x 1.2003 and 1.2000 differ by 0.3, which rounds to 0, and y
            // decides. A difference of 0.002 rounds to 2 and x decides.
            const double dx = std::floor((a.x - b.x) * 1000.0 + 0.5);
            if (dx != 0.0)
                return dx < 0.0;
            return std::floor((a.y - b.y) * 1000.0 + 0.5) < 0.0;
        });
        for (size_t i = 0; i < items.size(); ++i)
            gwarray_set(&list_, static_cast<int32_t>(i), &items[i]);
    }
    ~StatePlacements() { gwarray_release(&list_); }
    // Copies are forbidden because each would release the same list in its destructor.
    StatePlacements(const StatePlacements&) = delete;
    StatePlacements& operator=(const StatePlacements&) = delete;
    gwarray* get() { return &list_; }

private:
    gwarray list_;
};

bool near_one(float fraction)
{
    return std::fabs(fraction - 1.0f) <= 0.01f;
}

float case_power(const dsg_roomdatatype& room)
{
    return dsg_st.opcase == 0 ? room.rpc : room.rph;
}

// Steps 1 to 4 and 6 to 7 of both preview updates; the supply device step
// runs between sorting and the dividers.
template <typename SupplyStep>
void update_preview(HWND preview, dsgdlg_statetype* state, SupplyStep supply_step)
{
    // Owns the list used by all the steps below and releases it when the function returns.
    StatePlacements placements(state);
    gwarray* list = placements.get();
    const float length = state->room.rle;
    const float width = state->room.rwi;
    layout_movable_flags(&state->layout, list, length, width, dsg_st.category, &state->rows_movable,
                         &state->columns_movable);
    // One half puts a divider midway between neighbours; it stays for other patterns and for an
    // empty layout.
    float column_fraction = 0.5f, row_fraction = 0.5f;
    // A snapshot taken before layout_sort_rows works on the list, so item 0 is still the first in
    // x, then y.
    const std::vector<layout_placetype> items = dsg_placements(list);
    if (state->pattern >= 1 && state->pattern <= 4 && !items.empty() && state->columns > 0 && state->rows > 0) {
        const double cell_length = length / state->columns;
        const double cell_width = width / state->rows;
        // The share of the cell lying beyond the first device. Length 6 with two columns gives
        // cells of 3; a first device at x = 1 gives (3 - 1) / 3 = 0.67, so the divider ends up on
        // the cell border. The count tests above prevent a division by zero.
        column_fraction = static_cast<float>((cell_length - items[0].x) / cell_length);
        row_fraction = static_cast<float>((cell_width - items[0].y) / cell_width);
    }
    layout_sort_rows(&state->layout, length, width, dsg_st.category, list);
    supply_step(list);
    // Needs the sorted list and both fractions, and must precede locwnd_set_data, which hands the
    // state with its dividers to the preview.
    dsgdlg_compute_dividers(state, list, row_fraction, column_fraction);
    locwnd_set_data(preview, state);
}

} // namespace dsgdlg_shared_detail

int dsgdlg_capacity_failed(HWND dialog, int16_t code, dsgdlg_statetype* state)
{
    // A code outside -1 to -4 leaves the reason empty, and the status then shows only the general
    // sentence.
    char reason[100] = "";
    if (code == -1)
        qlg_copy_def(reason, 1985, sizeof reason, "(Illegal product data)");
    else if (code == -2)
        qlg_copy_def(reason, 26142, sizeof reason, "(No solution for the water values given)");
    else if (code == -3)
        qlg_copy_def(reason, 1986, sizeof reason, "(Out of lower limit)");
    else if (code == -4)
        qlg_copy_def(reason, 1987, sizeof reason, "(Out of upper limit)");
    // The results show "-": the status names the failure instead of "*OK*".
    wchar_t text[GWSTATIC_TEXT_SIZE];
    qlg_copy_wsz_def(text, 1984, GWSTATIC_TEXT_SIZE, "Beam power cannot be calculated");
    const size_t used = std::wcslen(text);
    // The reason is narrow text, hence %hs in the wide format; it is written behind the sentence
    // within the space left.
    if (reason[0] != '\0')
        std::swprintf(text + used, GWSTATIC_TEXT_SIZE - used, L" %hs", reason);
    dsgdlg_status_error(dialog, text, state);
    qlg_gwmsg_infof(dialog, 1984, "Beam power cannot be calculated", "\r\n%s", reason);
    return DSGDLG_CAPACITY_FAILED;
}

// Warns when the capacity per metre exceeds the given maximum. It applies to operating case 0
// only.
void dsgdlg_capacity_warning(HWND dialog, dsgdlg_statetype* state, float max_per_metre, float water, float air)
{
    if (dsg_st.opcase != 0)
        return;
    const bool passive = state->values.category40 != 0;
    // With category40 set, the air's share is left out and the water side is judged alone.
    const float value = passive ? water : water + air;
    const float length = dsg_st.beam_len;
    // The length is in millimetres and the maximum per metre: 3000 with a maximum of 500 allows
    // 1500. A value of 1800 passes this test and is told as 600 per metre. The length test also
    // protects the later division.
    if (length <= 0.0f || !(value > length * max_per_metre / 1000.0f))
        return;
    wchar_t head[DSGDLG_LABEL_TEXT_SIZE];
    if (passive)
        qlg_copy_wsz_def(head, 20539, sizeof head, "#Coil capacity is");
    else
        qlg_copy_wsz_def(head, 20540, sizeof head, "#Total capacity is");
    wchar_t tail[DSGDLG_LABEL_TEXT_SIZE];
    qlg_copy_wsz_def(tail, 20541, sizeof tail, "#Check air velocities.");
    wchar_t label[UNIT_LABEL_SIZE];
    unit_get_label_wsz(dsgdlg_shared_detail::kUnitPowerPerLength, label, UNIT_LABEL_SIZE);
    const float per_metre = unit_trans(dsgdlg_shared_detail::kUnitPowerPerLength, value / (length / 1000.0f), 0);
    wchar_t text[GWSTATIC_TEXT_SIZE];
    // The number of decimals comes from the unit setting, so the value is shown with the precision
    // of the user's unit.
    std::swprintf(text, GWSTATIC_TEXT_SIZE, L"%ls %0.*f %ls. %ls", head,
                  unit_get_ndes(dsgdlg_shared_detail::kUnitPowerPerLength), static_cast<double>(per_metre), label,
                  tail);
    dsgdlg_status_warning(dialog, text, state);
}

// Publishes the state's supply device in the global dsg_st; dsgdlg_recalc_beam_design does this
// before it starts the calculation.
void dsgdlg_accessory_to_state(const dsgdlg_statetype* state)
{
    dsg_code_copy(dsg_st.accessory_code, state->supply.code);
    dsg_st.accessory_value = state->supply.distance;
    dsg_st.accessory_a = state->supply.position;
}

void dsgdlg_install_height_range(const dsgdlg_statetype* state, int perforated, float* lowest, float* highest)
{
    const dsg_roomdatatype& room = state->room;
    *lowest = layout_install_height_min(dsg_st.category, room.rhe);
    *highest = layout_install_height_max(&state->layout, dsg_st.category, room.rle, room.rwi, room.rhe);
    if (state->values.category40 != 0 && perforated != 0) {
        // Room height less a quarter of dim_a and all of dim_b, both in millimetres, rounded to
        // the nearest centimetre. A height of 3.0 with 600 and 200 gives 3.0 - 0.35 = 2.65. It can
        // only lower the layout's own maximum.
        const double cap = std::floor(
            (room.rhe - (0.25 * dsg_layoutinputs.dim_a + dsg_layoutinputs.dim_b) / 1000.0) * 100.0 + 0.5) / 100.0;
        *highest = std::min(*highest, static_cast<float>(cap));
    }
}

void dsgdlg_supply_temp_range(const dsgdlg_statetype* state, int flags, float* lowest, float* highest)
{
    *lowest = state->supply_range[0];
    *highest = state->supply_range[1];
    // Without this flag the state's supply range stands; with it the user's limits for the current
    // operating case replace both ends.
    if ((flags & 0x40) == 0)
        return;
    const dsg_userlimitstype& limits = state->userlimits;
    *lowest = dsg_st.opcase == 0 ? limits.ut5 : limits.uv5;
    *highest = dsg_st.opcase == 0 ? limits.ut6 : limits.uv6;
}

void dsgdlg_default_room_values(dsg_roomdatatype* room)
{
    // The default room overwrites the whole record, so the code and name that identify this room
    // are set aside and put back.
    char code[sizeof room->rcd], name[sizeof room->rnm];
    std::memcpy(code, room->rcd, sizeof code);
    std::memcpy(name, room->rnm, sizeof name);
    qa_get_default_room(room);
    std::memcpy(room->rcd, code, sizeof code);
    std::memcpy(room->rnm, name, sizeof name);
}

int dsgdlg_restore_default_room(HWND dialog, dsgdlg_statetype* state, const dsgdlg_roompagetype* page)
{
    dsgdlg_default_room_values(&state->room);
    // The offsets belong to the former room, so they are cleared before the page is filled and the
    // results are updated.
    dsgdlg_clear_offsets(state);
    page->fill(dialog);
    return page->update_results(dialog, 2);
}

void dsgdlg_save_default_room(HWND dialog, dsgdlg_statetype* state, const dsgdlg_roompagetype* page)
{
    // The page's controls go into the room first, so the default saved is what the user sees. The
    // page's read must therefore write to the same state that is passed here.
    const int refused = page->read(dialog, 1);
    if (refused != 0) {
        MessageBeep(0);
        gwdlg_set_focus(dialog, refused);
        return;
    }
    // The confirmation appears only if saving succeeded.
    if (qa_set_default_room(&state->room) == 0)
        gwmsg_info(dialog, "* Ok * ");
}

void dsgdlg_induction_labels(HWND dialog, const dsgdlg_statetype* state)
{
    // With one side there is a single adjustment, so only control 115 is named and 116 is left as
    // it is.
    if (state->values.qez_sides == 1) {
        qlg_setdlgitemname_wsz_def(dialog, 115, 20394, "Adjustment:");
        return;
    }
    // Named as the calculation places the adjustments: in pattern 601 the
    // beams of a row stand side by side, so a second column puts a beam
    // beside each (its sides become side and middle); in pattern 602 a
    // second row does. The method page names them the same way.
    const bool left_right = (state->pattern == 601 && state->columns < 2) || (state->pattern == 602 && state->rows <= 1);
    // Pattern 601 with one column gives Left and Right, with two columns Side and Middle; any
    // pattern other than 601 and 602 also gets Side and Middle.
    if (left_right) {
        qlg_setdlgitemname_wsz_def(dialog, 115, 20395, "Left");
        qlg_setdlgitemname_wsz_def(dialog, 116, 20396, "Right");
    } else {
        qlg_setdlgitemname_wsz_def(dialog, 115, 20397, "Side");
        qlg_setdlgitemname_wsz_def(dialog, 116, 20398, "Middle");
    }
}

void dsgdlg_room_group_texts(HWND dialog)
{
    qlg_setdlgitemname_wsz_def(dialog, 50, 20604, "GENERAL ROOM INFO");
    qlg_setdlgitemname_wsz_def(dialog, 51, 20606, "ROOM DIMENSIONS");
    qlg_setdlgitemname_wsz_def(dialog, 60, 20608, "ROOM DESIGN CRITERIAS");
}

int dsgdlg_fill_rowcol_combos(HWND dialog, dsgdlg_statetype* state, int keep)
{
    gwcb_reset(dialog, DSGDLG_COLUMNS_ID);
    gwcb_reset(dialog, DSGDLG_ROWS_ID);
    const int16_t pattern = dsgdlg_get_pattern(dialog, state);
    // Without a pattern there are no counts to offer, so both lists stay empty and are disabled.
    if (pattern < 0) {
        gwdlg_enable(dialog, DSGDLG_COLUMNS_ID, 0);
        gwdlg_enable(dialog, DSGDLG_ROWS_ID, 0);
        return -1;
    }
    int16_t low_columns = 1, low_rows = 1, high_columns = 1, high_rows = 1;
    layout_grid_counts(&state->room, dsg_st.code, state->supply.code, pattern, dsg_st.category, &low_columns,
                       &low_rows, &high_columns, &high_rows);
    int16_t columns = state->layout.inc;
    int16_t rows = state->layout.inr;
    if (!keep) {
        // When the present counts are not kept, the start is one below half the highest count, but
        // at least 1: a highest of 10 gives 4, and 3 gives 1.
        columns = static_cast<int16_t>(std::max(high_columns / 2 - 1, 1));
        rows = static_cast<int16_t>(std::max(high_rows / 2 - 1, 1));
    }
    dsgdlg_fill_rowcol_combos_range(dialog, state, pattern, low_columns, low_rows, high_columns, high_rows, columns,
                                    rows);
    return 0;
}

int dsgdlg_room_command(HWND dialog, dsgdlg_statetype* state)
{
    // Kept from before the dialog, which overwrites the state's room on OK.
    const float length = state->room.rle, width = state->room.rwi;
    if (dsgdlg_room_dlg(dialog, state) != 0)
        return -1;
    // Offsets survive a change of up to 0.01 in length or width, so converting a value to the
    // user's unit and back does not discard them.
    if (std::fabs(state->room.rle - length) > 0.01f || std::fabs(state->room.rwi - width) > 0.01f)
        dsgdlg_clear_offsets(state);
    // The limits routine takes no state, so it is called only when the room just edited is that of
    // the global dsgdlg_state.
    if (state == &dsgdlg_state)
        dsgdlg_state_supply_limits();
    const dsg_roomdatatype& r = state->room;
    // Checked even when length and width are unchanged, because a new room height alone can make
    // the installation height invalid.
    if (layout_install_height_invalid(&state->layout, dsg_st.category, r.rle, r.rwi, r.rhe)) {
        state->layout.iih = layout_install_height_default(&state->layout, dsg_st.category, r.rle, r.rwi, r.rhe);
        dsgdlg_show_install_height(dialog, state);
    }
    dsgdlg_fill_rowcol_from_pattern(dialog, state, state->layout.inc, state->layout.inr);
    return 0;
}

int dsgdlg_ask_altitude(HWND dialog, dsgdlg_statetype* state)
{
    // Edited in a local variable, so cancelling leaves the layout's altitude alone.
    float altitude = state->layout.ias;
    if (eto_altitude_dlg(dialog, &altitude) != 0)
        return -1;
    state->layout.ias = altitude;
    return 0;
}

int dsgdlg_recalc_design(HWND dialog, dsgdlg_statetype* state)
{
    if (dsgdlg_calls.design_recalc(&state->values, state->block) != 0)
        return -1;
    // Posted rather than sent, so the parent handles it after the current message is finished. A
    // failed calculation posts nothing.
    PostMessageW(GetParent(dialog), WM_COMMAND, DSGDLG_RECALC_COMMAND, 0);
    return 0;
}

int dsgdlg_recalc_beam_design(HWND dialog, dsgdlg_statetype* state)
{
    dsgdlg_accessory_to_state(state);
    return dsgdlg_recalc_design(dialog, state);
}

void dsgdlg_beam_update_preview(HWND preview, dsgdlg_statetype* state, int refresh_supply)
{
    dsgdlg_shared_detail::update_preview(preview, state, [&](gwarray* list) {
        // The supply is refreshed only on request, and only with accessories available and a
        // device chosen.
        if (!refresh_supply || dsg_st.accessory_count <= 0 || state->supply.code[0] == '\0')
            return;
        // The position may change here, and the wall distance below is measured for it, so the
        // order matters.
        layout_toggle_flag(&state->supply.position, dsg_layout_flags(list, &state->layout));
        state->supply.distance = static_cast<float>(layout_wall_distance(
            list, &state->layout, state->room.rle, state->room.rwi, dsg_st.category, state->supply.position));
    });
}

void dsgdlg_displ_update_preview(HWND preview, dsgdlg_statetype* state)
{
    // The empty step leaves the supply device untouched.
    dsgdlg_shared_detail::update_preview(preview, state, [](gwarray*) {});
}

// Writes dividers from index 1 up and leaves index 0 alone. The items must run column by column,
// with all rows of one column together.
void dsgdlg_compute_dividers(dsgdlg_statetype* state, const gwarray* list, float row_fraction, float column_fraction)
{
    const std::vector<layout_placetype> items = dsg_placements(list);
    const int columns = state->layout.inc;
    const int rows = state->layout.inr;
    const bool two_row = layout_double_row_kind(&state->layout) != 0;
    const int n = two_row ? 2 * columns - 1 : columns;
    // Keeps the divider indexes below LAYOUT_MAX_COUNT; beyond it the old dividers stay.
    if (rows > LAYOUT_MAX_COUNT || n > LAYOUT_MAX_COUNT)
        return;
    const double length = state->room.rle;
    const double width = state->room.rwi;
    const auto at = [&](int index) -> const layout_placetype* {
        return index >= 0 && index < static_cast<int>(items.size()) ? &items[static_cast<size_t>(index)] : nullptr;
    };
    if (two_row) {
        // Double rows are spaced evenly without using the items: length 8 with two columns gives n
        // = 3 and f = 1, so the dividers lie at 3 and 5.
        const double f = length / (4.0 * columns);
        for (int i = 1; i < n; ++i)
            state->column_dividers[i] = static_cast<float>((2 * i + 1) * f);
    } else if (n == 2 && dsgdlg_shared_detail::near_one(column_fraction)) {
        // A fraction near one means the first device is almost at the wall. With devices at 0.02
        // and 5.98 in a length of 6, the general formula would put the divider at about 5.94,
        // beside the second device; half the length gives 3.
        state->column_dividers[1] = static_cast<float>(length / 2.0);
    } else {
        for (int i = 1; i < n; ++i) {
            // First item of the column before the divider; with three rows, divider 1 compares
            // items 0 and 3. A list that is too short ends the loop and leaves the remaining
            // dividers unchanged.
            const layout_placetype* p = at((i - 1) * rows);
            const layout_placetype* q = at(i * rows);
            if (p == nullptr || q == nullptr)
                break;
            // Devices at 1 and 4 with a fraction of 2/3 give 3 * 2/3 + 1 = 3.
            state->column_dividers[i] = static_cast<float>(std::fabs(q->x - p->x) * column_fraction + p->x);
        }
    }
    if (rows == 2 && dsgdlg_shared_detail::near_one(row_fraction)) {
        state->row_dividers[1] = static_cast<float>(width / 2.0);
        return;
    }
    // Rows are measured on the first column alone, whose items are the first ones in the list.
    for (int i = 1; i < rows; ++i) {
        const layout_placetype* p = at(i - 1);
        const layout_placetype* q = at(i);
        if (p == nullptr || q == nullptr)
            break;
        state->row_dividers[i] = static_cast<float>(std::fabs(q->y - p->y) * row_fraction + p->y);
    }
}

void dsgdlg_movable_flags(HWND dialog, dsgdlg_statetype* state)
{
    // Optimizing needs a required power in the current operating case; below 0.1 the button is
    // disabled.
    gwdlg_enable(dialog, DSGDLG_OPTIMIZE_ID, dsgdlg_shared_detail::case_power(state->room) >= 0.1f);
    dsgdlg_shared_detail::StatePlacements placements(state);
    layout_movable_flags(&state->layout, placements.get(), state->room.rle, state->room.rwi, dsg_st.category,
                         &state->rows_movable, &state->columns_movable);
}

int dsgdlg_get_total_airflow(HWND dialog, dsgdlg_statetype* state, int field_id, float lowest_per_device,
                             float highest_per_device, float* out, int level)
{
    const int n = state->layout.nsupply;
    // The total limits are widened to whole numbers: three devices at 10.5 to 20.2 each give 31.5
    // to 60.6, so 31 to 61 is accepted.
    const float lowest = std::floor(n * lowest_per_device);
    const float highest = std::ceil(n * highest_per_device);
    float v = 0.0f;
    if (unit_get_edit(dialog, field_id, dsgdlg_shared_detail::kUnitAirflow, &v, lowest, highest, 0) == 0) {
        *out = v;
        return 0;
    }
    // The reading itself is silent; only a level above 0 shows the allowed range in the status.
    // The caller's value stays unchanged after a refusal.
    if (level > 0)
        dsgdlg_status_airflow_range(dialog, state, lowest, highest);
    return -1;
}

void dsgdlg_room_absorption(HWND dialog, dsg_roomdatatype* room)
{
    int16_t absorption = room->rac;
    // The dialog works on local copies, which reach the room only when it returns 0, so cancelling
    // changes neither the kind nor the coefficients.
    float coefficients[DSG_BANDS];
    std::memcpy(coefficients, room->ra, sizeof coefficients);
    if (qa_absorption_dlg(dialog, &absorption, coefficients) == 0) {
        room->rac = absorption;
        std::memcpy(room->ra, coefficients, sizeof coefficients);
    }
}
