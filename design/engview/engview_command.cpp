// The command table, Prepare and the pre-check.
#include "engview/engview_command.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "beams/qpbe_zunt.h"
#include "engview/engview_field.h"
#include "engview/engview_recalc.h"
#include "engview/engview_rows.h"
#include "language/qlg_texts.h"

namespace engview_command_detail {

// Turns a command name into its table entry, describes the edit in the shared engview_fd, and
// decides whether the call may go on. engview_prepare comes first: it copies the entry's flags and
// ranges, narrows the ranges to the row's own limits when a single row is selected, and ends by
// loading the current value. engview_precheck then relies on the flags left in engview_fd, and
// engview_apply looks the same entry up again. In the table, N means that the command sets no
// override.
constexpr uint8_t N = ENGVIEW_NO_OVERRIDE;

// clang-format off
const engview_commandtype kCommands[] = {
    {"CHECK", -1, nullptr, 0, 0, 0, ENGVIEW_LIMIT_NONE, 0, 3, 43, N, N, N, 0},
    {"OPTC", -1, nullptr, 0, 0, 0, ENGVIEW_LIMIT_NONE, 0, 1, 19, N, N, N, 0},
    {"OPTH", -1, nullptr, 0, 0, 0, ENGVIEW_LIMIT_NONE, 1, 2, 19, N, N, N, 0},
    {"BSWLC", -1, nullptr, 0, 0, 0, ENGVIEW_LIMIT_NONE, 0, 2, 67, N, N, N, 0},
    {"BSWLH", -1, nullptr, 0, 0, 0, ENGVIEW_LIMIT_NONE, 0, 1, 67, N, N, N, 0},
    {"BSWU", -1, nullptr, 0, 0, 0, ENGVIEW_LIMIT_NONE, 0, 0, 0, N, N, N, 0},
    {"RCD", 0, nullptr, 0, 0, 0, ENGVIEW_LIMIT_NONE, 0, 0, 0, N, N, N, 10},
    {"RNM", 0, nullptr, 0, 0, 0, ENGVIEW_LIMIT_NONE, 0, 0, 0, N, N, N, 30},
    {"RNT", 0, nullptr, 0, 0, 0, ENGVIEW_LIMIT_NONE, 0, 0, 0, N, N, N, 200},
    {"RQR", 1, nullptr, 12, 0, 1000, ENGVIEW_LIMIT_NONE, 0, 0, 0, N, N, N, 0},
    {"RQ2", 1, nullptr, 12, 0, 1000, ENGVIEW_LIMIT_NONE, 0, 0, 0, N, N, N, 0},
    {"RQ3", 1, nullptr, 12, 0, 1000, ENGVIEW_LIMIT_NONE, 0, 0, 0, N, N, N, 0},
    {"RLE", 1, nullptr, 16, 1, 100, ENGVIEW_LIMIT_NONE, 0, 3, 15, N, N, N, 0},
    {"RWI", 1, nullptr, 16, 1, 100, ENGVIEW_LIMIT_NONE, 0, 3, 15, N, N, N, 0},
    {"RHE", 1, nullptr, 16, 1, 30, ENGVIEW_LIMIT_NONE, 0, 3, 11, N, N, N, 0},
    {"RTS", 1, nullptr, 20, 0, 50, ENGVIEW_LIMIT_NONE, 0, 1, 3, N, N, N, 0},
    {"RTW", 1, nullptr, 20, 0, 50, ENGVIEW_LIMIT_NONE, 1, 2, 3, N, N, N, 0},
    {"RPC", 1, nullptr, 22, 0, 99999.9f, ENGVIEW_LIMIT_NONE, 0, 0, 0, N, N, N, 0},
    {"RPH", 1, nullptr, 22, 0, 99999.9f, ENGVIEW_LIMIT_NONE, 0, 0, 0, N, N, N, 0},
    {"BQ1", 1, "BR1", 12, 0, 500, ENGVIEW_LIMIT_AIRFLOW, 0, 1, 3, 0, N, N, 0},
    {"BC2", 1, nullptr, 12, 0, 99999, ENGVIEW_LIMIT_NONE, 0, 1, 1, N, N, N, 0},
    {"BT1", 1, "BV1", 20, 0, 50, ENGVIEW_LIMIT_TEMPERATURE, 0, 1, 2, N, N, N, 0},
    {"BD1", 1, "BE1", 10, 0, 99999, ENGVIEW_LIMIT_CHAMBER_PRESSURE, 0, 1, 3, 2, 2, N, 0},
    {"BD2", 1, "BE2", 10, 1, 9999, ENGVIEW_LIMIT_PRESSURE, 0, 1, 3, 3, 3, N, 0},
    {"BD4", 1, nullptr, 10, 1, 9999, ENGVIEW_LIMIT_NONE, 0, 1, 3, 8, 8, N, 0},
    {"BA1", 1, nullptr, 0, 0, 100, ENGVIEW_LIMIT_AQ, 0, 1, 3, 2, 2, N, 0},
    {"BOOST", 1, nullptr, 0, 0, 100, ENGVIEW_LIMIT_BOOST, 0, 3, 3, N, N, N, 0},
    {"MIN", 1, nullptr, 0, 0, 100, ENGVIEW_LIMIT_MINPOS, 0, 3, 3, N, N, N, 0},
    {"BQ2", 1, nullptr, 13, 0.01f, 10, ENGVIEW_LIMIT_WATER_FLOW, 0, 1, 2, N, N, 1, 0},
    {"BT2", 1, nullptr, 20, 10, 60, ENGVIEW_LIMIT_WATER_INLET, 0, 1, 2, N, N, N, 0},
    {"BT3", 1, nullptr, 20, 10, 50, ENGVIEW_LIMIT_WATER_TEMP, 0, 1, 2, N, N, 0, 0},
    {"BQ5", 1, "BR5", 12, 0, 500, ENGVIEW_LIMIT_AIRFLOW, 1, 2, 3, 0, N, N, 0},
    {"BC6", 1, nullptr, 12, 0, 99999, ENGVIEW_LIMIT_NONE, 1, 2, 1, N, N, N, 0},
    {"BT5", 1, "BV5", 20, 0, 50, ENGVIEW_LIMIT_TEMPERATURE, 1, 2, 2, N, N, N, 0},
    {"BD5", 1, "BE5", 10, 0, 99999, ENGVIEW_LIMIT_CHAMBER_PRESSURE, 1, 2, 3, 2, 2, N, 0},
    {"BD6", 1, "BE6", 10, 1, 9999, ENGVIEW_LIMIT_PRESSURE, 1, 2, 3, 3, 3, N, 0},
    {"BD8", 1, nullptr, 10, 1, 9999, ENGVIEW_LIMIT_NONE, 1, 2, 3, 8, 8, N, 0},
    {"BA5", 1, nullptr, 0, 0, 100, ENGVIEW_LIMIT_AQ, 1, 2, 3, 2, 2, N, 0},
    {"BQ6", 1, nullptr, 13, 0.01f, 10, ENGVIEW_LIMIT_WATER_FLOW, 1, 2, 2, N, N, 1, 0},
    {"BT6", 1, nullptr, 20, 10, 60, ENGVIEW_LIMIT_WATER_INLET, 1, 2, 2, N, N, N, 0},
    {"BT7", 1, nullptr, 20, 10, 50, ENGVIEW_LIMIT_WATER_TEMP, 1, 2, 2, N, N, 0, 0},
    {"BIL", 1, nullptr, 0, 1, 3, ENGVIEW_LIMIT_NONE, 0, 3, 3, N, N, N, 0},
    {"BIR", 1, nullptr, 0, 1, 3, ENGVIEW_LIMIT_NONE, 0, 3, 3, N, N, N, 0},
    {"BAP", 1, nullptr, 0, 0, 100, ENGVIEW_LIMIT_POSITION, 0, 3, 3, N, N, N, 0},
};
// clang-format on

const char kCustomNozzleList[] =
    "CHECK|BSWLC|BSWLH|RCD|RNM|RQR|RQ2|RQ3|RNT|RLE|RWI|RHE|RPC|RPH|RTS|RTW|BQ2|BT1|BT2|BT3|BQ6|BT5|BT6|BT7|BIL|BIR";

// Command names match in any letter case, so "check" finds CHECK. Code that compares exactly
// should use the entry's name, not the caller's text.
bool is(const char* a, const char* b)
{
    return _stricmp(a, b) == 0;
}

// A unit code outside the list, 0 included, is labelled as a percent.
void unitLabel(int unit)
{
    // The degree sign and the C are separate literals because C is a hex digit and would otherwise
    // be read as part of the escape.
    const char* label = unit == 10 ? "Pa" : unit == 12 ? "l/s" : unit == 13 ? "kg/s" : unit == 16 ? "m"
                        : unit == 20 ? "\xB0" "C" : unit == 22 ? "W" : "%";
    // strncpy adds no terminator when the text fills the count; the last byte is left alone and is
    // zero because engview_calc clears engview_fd.
    std::strncpy(engview_fd.unit_label, label, ENGVIEW_UNIT_LABEL_SIZE - 1);
}

// The dialog opens on what the row holds now, so that OK without a change
// keeps it (an empty text would clear the room's name).
void showCurrent(const ombr_methoddatatype& row, const engview_commandtype& c, engview_fieldtype& fd)
{
    const dsg_roomdatatype& room = row.room;
    const dsg_devicetype& dev = row.beamrows[0];
    if (c.kind == 0) {
        engview_room_text_show(&row, c.name);
        return;
    }
    // The casts only satisfy the lookup's parameter type; the number is read and not written. It
    // is copied as raw bytes, the way write stores it.
    if (const void* number = engview_room_number(const_cast<dsg_roomdatatype*>(&room), c.name)) {
        std::memcpy(&fd.value, number, sizeof fd.value);
        return;
    }
    // Only the main value is loaded here; engview_prepare has already set the second value and the
    // near-ceiling mode for a single chamber.
    if (is(c.name, "RTS") || is(c.name, "RTW")) {
        fd.value = is(c.name, "RTS") ? room.rts : room.rtw;
        return;
    }
    if (is(c.name, "BOOST")) {
        // Stored as the damper's setting in the AQ position: shown as the
        // opening typed, with the limits the edit converts it with.
        const int16_t selector = dev.coolflag1 > 0 ? 0 : engview_coil_kind(&row) == 2 ? 2 : 1;
        float lo = 0.0f, hi = 0.0f;
        // When the limits are refused, the value stays at the 0 engview_calc cleared it to.
        if (engview_limit(const_cast<ombr_methoddatatype*>(&row), ENGVIEW_LIMIT_BOOST, selector, 0, &lo, &hi) >= 0)
            fd.value = qpbe_zunt_pelmo_wuk_to_boost_adj(lo, hi, dev.ba1);
        return;
    }
    if (is(c.name, "BIL") || is(c.name, "BIR")) {
        const int16_t side = is(c.name, "BIL") ? dev.bil : dev.bir;
        // Reverses the storing in engview_apply: 0 shows as 3, 50 as 2 and 100 as 1, with the
        // borders at 25 and 75 for values in between.
        fd.value = side < 25 ? 3.0f : side < 75 ? 2.0f : 1.0f;
        return;
    }
    // MIN is a command name and not a device key, so it is read from one of the two fields the
    // edit writes.
    const char* key = is(c.name, "MIN") ? "BCA" : c.name;
    if (engview_key_field(const_cast<dsg_devicetype*>(&dev), key) != nullptr)
        fd.value = engview_get(&dev, key);
    // Depends on the second-value flag, so engview_prepare has to settle the flags before it calls
    // this method.
    if (c.second != nullptr && (fd.field_flags & ENGVIEW_FIELD_SECOND_VALUE))
        fd.value2 = engview_get(&dev, c.second);
}

} // namespace engview_command_detail

// Returns a pointer into the constant table, valid for the whole run and not to be freed, or
// nullptr for a null or unknown name.
const engview_commandtype* engview_command_find(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const auto& c : engview_command_detail::kCommands)
        if (engview_command_detail::is(c.name, name))
            return &c;
    return nullptr;
}

// Tells whether a command may run on a row whose cnbflag is set. The name must not be null, since
// it goes straight into a std::string.
bool engview_custom_nozzle_allows(const char* command)
{
    std::string upper(command);
    // The list is written in upper case, so the name is raised to match. The cast to unsigned char
    // keeps a negative char out of toupper, which is undefined for it.
    for (char& ch : upper)
        ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    return engview_key_in(engview_command_detail::kCustomNozzleList, upper.c_str());
}

// Expects a cleared engview_fd, since field flags are only added here, and at least one row.
// Returns -1 when the command is unknown, the row cannot be read or a single row cannot take the
// edit.
int16_t engview_prepare(const gwarray* rows, const char* command, const wchar_t* caption)
{
    namespace d = engview_command_detail;
    const engview_commandtype* c = engview_command_find(command);
    if (c == nullptr)
        return -1;
    auto row = std::make_unique<ombr_methoddatatype>();
    // The last row supplies the value shown and the coil kind, also when several are selected.
    if (gwarray_get(rows, rows->count - 1, row.get()) != 0)
        return -1;
    engview_fieldtype& fd = engview_fd;
    engview_label_copy(caption);
    fd.mode_override = c->mode_override;
    fd.mode2_override = c->mode2_override;
    fd.water_override = c->water_override;
    const bool several = rows->count > 1;
    if (several)
        fd.field_flags |= ENGVIEW_FIELD_SEVERAL_ROWS;
    const bool two = engview_any_two_chamber(rows);
    const int16_t coil_kind = engview_coil_kind(row.get());
    // The field gets kind 1 for commands without a value, but the entry keeps -1, so the tests on
    // c->kind below still pass them by.
    fd.kind = c->kind < 0 ? 1 : c->kind;
    fd.text_length = c->text_length;
    fd.unit_property = c->unit;
    // A numeric field without a unit is a percent to one decimal, but for
    // the side setting, which is a whole band of 1 to 3.
    const bool band = d::is(c->name, "BIL") || d::is(c->name, "BIR");
    // BQ1 has a unit and gets two decimals, BOOST has none and gets one, BIL is a band and gets
    // none, as do the text fields.
    fd.decimals = c->unit != 0 ? 2 : c->kind == 1 && !band ? 1 : 0;
    fd.minimum = c->minimum;
    fd.maximum = c->maximum;
    fd.case_flags = c->case_flags;
    fd.recalc_flags = c->recalc_flags;
    if (c->kind == 1)
        d::unitLabel(c->unit);
    if (c->second != nullptr && two)
        fd.field_flags |= ENGVIEW_FIELD_SECOND_VALUE;
    // The second chamber starts with the first one's range and keeps it unless its own limits are
    // found below.
    fd.minimum2 = fd.minimum;
    fd.maximum2 = fd.maximum;
    const bool series = engview_is_series(row.get());
    const bool bd4 = d::is(c->name, "BD4") || d::is(c->name, "BD8");
    const bool refused18 = d::is(c->name, "BC2") || d::is(c->name, "BC6") || d::is(c->name, "BD2") ||
                           d::is(c->name, "BD6") || d::is(c->name, "BA1");
    // Only a single row is refused before the dialog. Several rows keep the table's wide range,
    // and engview_apply judges them one by one.
    if (!several) {
        if ((bd4 && !series) || (refused18 && series))
            return -1;
        if ((d::is(c->name, "BIL") && row->beamrows[0].bil < 0) || (d::is(c->name, "BIR") && row->beamrows[0].bir < 0))
            return -1;
        if (c->limit != ENGVIEW_LIMIT_NONE) {
            const int16_t selector = c->heating ? (coil_kind == 2 ? 2 : 1) : 0;
            float lo = 0.0f, hi = 0.0f;
            const int16_t rc = engview_limit(row.get(), c->limit, selector, 0, &lo, &hi);
            // For these limits a result of 0 means refusal too; for the rest, such as pressure or
            // airflow, only a negative result does. The last comparison depends on the order of
            // the limit constants: one added after ENGVIEW_LIMIT_WATER_FLOW falls under the
            // stricter rule.
            const bool availability = c->limit == ENGVIEW_LIMIT_POSITION || c->limit == ENGVIEW_LIMIT_AQ ||
                                      c->limit == ENGVIEW_LIMIT_BOOST || c->limit == ENGVIEW_LIMIT_MINPOS ||
                                      c->limit >= ENGVIEW_LIMIT_WATER_FLOW;
            if (rc < 0 || (availability && rc == 0))
                return -1;
            fd.minimum = lo;
            fd.maximum = hi;
            if (fd.field_flags & ENGVIEW_FIELD_SECOND_VALUE) {
                float lo2 = lo, hi2 = hi;
                // The same limit is asked for with 1 in place of 0 for the second chamber; if that
                // is refused, the range set above stands and the edit goes on.
                if (engview_limit(row.get(), c->limit, selector, 1, &lo2, &hi2) >= 0) {
                    fd.minimum2 = lo2;
                    fd.maximum2 = hi2;
                }
            }
        }
    }
    if (d::is(c->name, "BOOST"))
        qlg_copy_wsz_def(fd.label, 9386, ENGVIEW_LABEL_SIZE, "Boost opening");
    if (d::is(c->name, "MIN"))
        qlg_copy_wsz_def(fd.label, 9388, ENGVIEW_LABEL_SIZE, "Min opening");
    const bool rts = d::is(c->name, "RTS"), rtw = d::is(c->name, "RTW");
    // For these two commands value2 holds a further room temperature and not a second chamber's
    // value: their table entries name no second key, so the second-value flag stays off.
    if ((rts || rtw) && engview_single_chamber(row.get())) {
        const dsg_roomdatatype& room = row->room;
        fd.value2 = rts ? room.rds : room.rdw;
        fd.minimum2 = fd.maximum2 = 0.0f;
        fd.field_flags |= ENGVIEW_FIELD_NEAR_CEILING;
        fd.near_ceiling_mode = rts ? room.rcs : room.rcw;
        fd.reference = rts ? row->beamrows[0].bt2 : row->beamrows[0].bt6;
        const uint8_t state = engview_coil_state(row.get());
        // For RTW one row needs a coil state other than 0 and 2. With several rows the flag is set
        // regardless, and the edit tests the state of each row.
        if (rtw && (several || (state != 0 && state != 2)))
            fd.field_flags |= ENGVIEW_FIELD_ESTIMATED;
    }
    d::showCurrent(*row, *c, fd);
    return 0;
}

// Returns 0 to go on, or -2 with a message on the row when it is not ready, its nozzle flag rules
// the command out or it lacks the needed case. An unreadable row gives -2 without a message.
int16_t engview_precheck(const gwarray* rows, const char* command, gwarray* messages)
{
    namespace d = engview_command_detail;
    const engview_fieldtype& fd = engview_fd;
    // Several rows normally pass untested: engview_apply tests them singly, so one unfit row does
    // not stop the others.
    if (rows->count != 1 && !(fd.recalc_flags & ENGVIEW_RECALC_CHECK_EVERY_ROW))
        return 0;
    auto row = std::make_unique<ombr_methoddatatype>();
    if (gwarray_get(rows, 0, row.get()) != 0)
        return -2;
    // Readiness is tested before the flags in beamrows are relied on.
    if (!engview_row_ready(row.get())) {
        engview_row_text_add(row.get(), messages, 9354, engview_text_9354);
        return -2;
    }
    const dsg_devicetype& dev = row->beamrows[0];
    if (dev.cnbflag > 0 && !engview_custom_nozzle_allows(command)) {
        engview_row_text_add(row.get(), messages, 9380, engview_text_9380);
        return -2;
    }
    // Commands with this flag need no particular case here, so they leave before the cooling and
    // heating tests.
    if (fd.recalc_flags & ENGVIEW_RECALC_INSTALLATION)
        return 0;
    const bool cool = dev.coolflag1 > 0, heat = dev.heatflag1 > 0;
    bool pass;
    // The first group serves both cases and is content with either; its case flags are 3, so the
    // later tests would insist on cooling. Further down, BQ1 needs cooling and BQ5 heating. RPC
    // has no case flags and passes, while RPH, also without them, is named so that it still needs
    // heating.
    if (d::is(command, "BIL") || d::is(command, "BIR") || d::is(command, "BAP") || d::is(command, "BOOST") ||
        d::is(command, "MIN"))
        pass = cool || heat;
    else if (fd.recalc_flags & ENGVIEW_RECALC_SELECTION_LINK)
        pass = true;
    else if ((fd.case_flags & ENGVIEW_CASE_COOLING) && !cool)
        pass = false;
    else if (!(fd.case_flags & ENGVIEW_CASE_HEATING) && !d::is(command, "RPH"))
        pass = true;
    else
        pass = heat;
    if (!pass) {
        engview_row_text_add(row.get(), messages, 9354, engview_text_9354);
        return -2;
    }
    return 0;
}
