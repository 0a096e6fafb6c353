// Apply: the edited value into every row, then the row's recalculation.
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>

#include "beams/qpbe_zunt.h"
#include "engview/engview_command.h"
#include "engview/engview_field.h"
#include "engview/engview_recalc.h"
#include "engview/engview_rows.h"

namespace engview_apply_detail {

// Takes one command through the row array: a readable row is copied out, tested for readiness, for
// its cooling or heating case and for its nozzle flag, then changed by write and set back. The
// value, case flags and recalculation flags come from the shared engview_fd, which engview_prepare
// has to fill first. Outcome settles how a row ends: Recalc recalculates and stores it, NoRecalc
// only stores it, Skip leaves the array's row as it was. write may widen the case flags for a row
// with linked cases, so engview_apply puts them back before the next row.
enum Outcome { Recalc, Skip, NoRecalc };

bool is(const char* a, const char* b)
{
    return _stricmp(a, b) == 0;
}

// The second value goes to the second chamber only when it is shown and
// both the stored and the new value name a second chamber.
void storeWithSecond(dsg_devicetype* dev, const char* key, const char* second)
{
    const engview_fieldtype& fd = engview_fd;
    engview_set(dev, key, fd.value);
    if (second != nullptr && (fd.field_flags & ENGVIEW_FIELD_SECOND_VALUE) && engview_get(dev, second) > 0.5f &&
        fd.value2 > 0.5f)
        engview_set(dev, second, fd.value2);
}

// The other case's twin of a first-case key and back.
const char* other(const char* key)
{
    static const char* const pairs[][2] = {{"BQ1", "BQ5"}, {"BR1", "BR5"}, {"BD1", "BD5"}, {"BE1", "BE5"},
                                           {"BD2", "BD6"}, {"BE2", "BE6"}, {"BD4", "BD8"}, {"BA1", "BA5"}};
    // The comparison is case-sensitive, unlike is(), so keys must have the table's spelling; write
    // passes literals or c->name. BD1 gives BD5 and BD5 gives BD1.
    for (const auto& p : pairs) {
        if (std::strcmp(p[0], key) == 0)
            return p[1];
        if (std::strcmp(p[1], key) == 0)
            return p[0];
    }
    return nullptr;
}

// Copies one case's settings over the other's: cooling into heating when to_heating is true, else
// the reverse. Values already in the target case are lost.
void link(dsg_devicetype* dev, bool to_heating)
{
    static const char* const keys[] = {"BQ1", "BR1", "BQ3", "BD1", "BE1", "BD2", "BE2", "BD4", "BA1"};
    static const char* const heat[] = {"BQ5", "BR5", "BQ7", "BD5", "BE5", "BD6", "BE6", "BD8", "BA5"};
    // Has to run before bas and baw are made equal below: only while they differ can it tell that
    // the target's minimum airflow flag and values belong to another calculation type and must be
    // cleared.
    if (dev->bas != dev->baw) {
        if (to_heating) {
            dev->bc5 = 0;
            dev->bc6 = dev->bc7 = dev->bc8 = 0.0f;
        } else {
            dev->bc1 = 0;
            dev->bc2 = dev->bc3 = dev->bc4 = 0.0f;
        }
    }
    // keys and heat are paired by index, BQ3 with BQ7 for example, and the bound comes from keys
    // alone, so both arrays must grow together.
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
        const char* from = to_heating ? keys[i] : heat[i];
        const char* to = to_heating ? heat[i] : keys[i];
        engview_set(dev, to, engview_get(dev, from));
    }
    if (to_heating) {
        dev->baw = dev->bas;
        dev->bax = dev->bat;
    } else {
        dev->bas = dev->baw;
        dev->bat = dev->bax;
    }
    // From here on storeLinked writes an edit into both cases, until BSWU clears the flag.
    dev->bsw = 1;
}

// A pressure, airflow or AQ edit: with heating as cooling also into the
// other case, which is then recalculated too.
void storeLinked(dsg_devicetype* dev, const char* key, const char* second)
{
    storeWithSecond(dev, key, second);
    // The second-chamber test is made again on the other case's own stored value, so BE1 can be
    // written while a BE5 of 0 is left alone. The widened flags last for this row only.
    if (dev->bsw) {
        storeWithSecond(dev, other(key), second != nullptr ? other(second) : nullptr);
        engview_fd.case_flags = 3;
    }
}

// Gives the selector for engview_limit: 0 for cooling, 2 for heating with coil kind 2, 1 for
// heating with another kind. engview_prepare chooses in the same way, which keeps the dialog's
// limits and these in step.
int16_t selectorOf(bool heating, int16_t coil_kind)
{
    if (!heating)
        return 0;
    return coil_kind == 2 ? 2 : 1;
}

// BOOST, MIN and BAP: a value more than 0.05 outside the row's limits
// leaves a message under BAP instead of a recalculation.
bool positionOutside(ombr_methoddatatype* row, float lo, float hi)
{
    // With limits 10 and 90, 9.96 is accepted and 9.9 refused.
    const float v = engview_fd.value;
    if (v >= lo - 0.05f && v <= hi + 0.05f)
        return false;
    // Old messages go first, so that the new one is not removed with them. The caller answers
    // NoRecalc, so the row is stored without the refused value.
    engview_msg_remove(row, engview_fd.case_flags);
    engview_msg_add(row, "BAP", "BAP", 9340, "Value is out of range");
    return true;
}

// Works through a chain of name tests ending in a plain store for device keys that no branch
// claimed. Skip makes engview_apply drop the copy, so a branch returns it before it changes a room
// or device value.
Outcome write(ombr_methoddatatype* row, const engview_commandtype* c, int16_t coil_kind, gwarray* messages)
{
    engview_fieldtype& fd = engview_fd;
    dsg_devicetype* dev = &row->beamrows[0];
    dsg_roomdatatype& room = row->room;
    const char* n = c->name;
    const bool series = engview_is_series(row);
    float lo = 0.0f, hi = 0.0f;
    if (is(n, "CHECK"))
        return Recalc;
    // The row is not changed here; the overrides steer its recalculation. They also stay set for
    // the following rows, since only the case flags are restored.
    if (is(n, "OPTC") || is(n, "OPTH")) {
        if (fd.opt_variable == 1)
            fd.mode_override = fd.mode2_override = 0;
        if (fd.opt_variable == 3 || fd.opt_variable == 4)
            fd.water_override = 1;
        return Recalc;
    }
    // The table gives BSWLC case flag 2 and BSWLH 1, so the case recalculated is the one just
    // written to.
    if (is(n, "BSWLC") || is(n, "BSWLH")) {
        link(dev, is(n, "BSWLC"));
        return Recalc;
    }
    // Unlinking leaves both cases with the values they hold, so there is nothing to recalculate.
    if (is(n, "BSWU")) {
        dev->bsw = 0;
        return NoRecalc;
    }
    if (engview_room_text_store(row, n))
        return NoRecalc;
    // RPH has no case flags in the table, so engview_apply's case test cannot catch a row without
    // heating; it is caught here.
    if (void* number = engview_room_number(&room, n)) {
        if (is(n, "RPH") && dev->heatflag1 <= 0) {
            engview_row_text_add(row, messages, 9354, engview_text_9354);
            return Skip;
        }
        std::memcpy(number, &fd.value, sizeof fd.value);
        // A command with case flags 0, such as RPH, is still only stored: engview_apply
        // recalculates when bit 1 or 2 is set.
        return Recalc;
    }
    if (is(n, "RTS") || is(n, "RTW")) {
        const bool single = engview_single_chamber(row);
        if (is(n, "RTS")) {
            room.rts = fd.value;
            if (single) {
                room.rds = fd.value2;
                room.rcs = fd.near_ceiling_mode;
            }
        } else {
            room.rtw = fd.value;
            const uint8_t state = engview_coil_state(row);
            if (single) {
                room.rdw = fd.value2;
                // Mode 1 is kept out of rcw at coil state 0 or 2, and the old mode stays. The test
                // is needed per row because engview_prepare sets ENGVIEW_FIELD_ESTIMATED for
                // several rows whatever their state.
                if (fd.near_ceiling_mode != 1 || (state != 0 && state != 2))
                    room.rcw = fd.near_ceiling_mode;
            }
        }
        return Recalc;
    }
    if (is(n, "BQ1") || is(n, "BQ5")) {
        storeLinked(dev, n[2] == '1' ? "BQ1" : "BQ5", n[2] == '1' ? "BR1" : "BR5");
        return Recalc;
    }
    if (is(n, "BC2") || is(n, "BC6")) {
        const bool h = is(n, "BC6");
        if (series)
            return Skip;
        if ((h ? dev->baw : dev->bas) != 0) {
            engview_row_text_add(row, messages, 9356, "Minimum airflow is only allowed with total airflow calculation type");
            return Skip;
        }
        uint8_t& flag = h ? dev->bc5 : dev->bc1;
        const char* const keys[3] = {h ? "BC6" : "BC2", h ? "BC7" : "BC3", h ? "BC8" : "BC4"};
        // A value below 0.5 switches the minimum off: 0.4 clears the flag and all three values. 12
        // sets the flag and the first value and leaves the other two.
        if (fd.value < 0.5f) {
            flag = 0;
            for (const char* k : keys)
                engview_set(dev, k, 0.0f);
        } else {
            flag = 1;
            engview_set(dev, keys[0], fd.value);
        }
        return Recalc;
    }
    const bool pressure = is(n, "BD1") || is(n, "BD2") || is(n, "BD4") || is(n, "BD5") || is(n, "BD6") || is(n, "BD8");
    if (pressure) {
        const bool static_p = is(n, "BD4") || is(n, "BD8");
        // BD4 and BD8 apply to series devices, the other pressures to the rest. In a mixed
        // selection the rows of the wrong kind drop out here and the others are still edited.
        if (static_p != series)
            return Skip;
        if (c->limit != ENGVIEW_LIMIT_NONE &&
            engview_limit(row, c->limit, selectorOf(c->heating != 0, coil_kind), 0, &lo, &hi) < 0)
            return Skip;
        storeLinked(dev, n, c->second);
        return Recalc;
    }
    if (is(n, "BA1") || is(n, "BA5")) {
        // Here a limit result of 0 refuses as well, not just a negative one, as in
        // engview_prepare's availability test.
        if (series || engview_limit(row, ENGVIEW_LIMIT_AQ, selectorOf(c->heating != 0, coil_kind), 0, &lo, &hi) <= 0)
            return Skip;
        storeLinked(dev, n, nullptr);
        return Recalc;
    }
    if (is(n, "BOOST") || is(n, "MIN") || is(n, "BAP")) {
        // One setting serves both cases, so the cooling limits apply whenever the row cools and
        // the heating ones otherwise. showCurrent picks the same way for BOOST.
        const int16_t selector = dev->coolflag1 > 0 ? 0 : selectorOf(true, coil_kind);
        if (engview_limit(row, c->limit, selector, 0, &lo, &hi) < 0 || positionOutside(row, lo, hi))
            return NoRecalc;
        if (is(n, "BOOST")) {
            // The typed opening is converted with the row's limits, and showCurrent converts ba1
            // back with the inverse function; the two must change together.
            const float adj = qpbe_zunt_pelmo_boost_to_wuk_adj(lo, hi, fd.value);
            dev->ba1 = adj;
            dev->ba5 = adj;
            // The WUK opening's copy the pages show and the design keeps.
            dev->bc4 = adj;
            dev->bc8 = adj;
        } else if (is(n, "MIN")) {
            // Both copies are written; the dialog later opens on bca.
            dev->bc9 = fd.value;
            dev->bca = fd.value;
        } else {
            dev->bap = fd.value;
        }
        return Recalc;
    }
    if (is(n, "BIL") || is(n, "BIR")) {
        const bool left = is(n, "BIL");
        // A negative side takes no setting, and the row is skipped.
        if ((left ? dev->bil : dev->bir) < 0)
            return Skip;
        int16_t side = left ? dev->bil : dev->bir;
        // Bands 3, 2 and 1 become 0, 50 and 100. The first match wins, so 2.5 counts as 3 and
        // gives 0; a value more than half a band from all three keeps the old side.
        if (std::fabs(fd.value - 3.0f) <= 0.5f)
            side = 0;
        else if (std::fabs(fd.value - 2.0f) <= 0.5f)
            side = 50;
        else if (std::fabs(fd.value - 1.0f) <= 0.5f)
            side = 100;
        if (left)
            dev->bil = side;
        else
            dev->bir = side;
        return Recalc;
    }
    // What arrives here, such as BT1 or BQ2, is written to its own case only, even when bsw links
    // the two.
    storeWithSecond(dev, n, c->second);
    return Recalc;
}

} // namespace engview_apply_detail

// Returns -1 for an unknown command, otherwise 0, even when rows were skipped; those are reported
// through messages.
int16_t engview_apply(gwarray* rows, const char* command, gwarray* messages)
{
    namespace d = engview_apply_detail;
    const engview_commandtype* c = engview_command_find(command);
    if (c == nullptr)
        return -1;
    auto row = std::make_unique<ombr_methoddatatype>();
    for (int32_t i = 0; i < rows->count; ++i) {
        if (gwarray_get(rows, i, row.get()) != 0)
            continue;
        const int16_t saved_case = engview_fd.case_flags;
        const int16_t coil_kind = engview_coil_kind(row.get());
        const dsg_devicetype& dev = row->beamrows[0];
        const int16_t cf = engview_fd.case_flags;
        bool skip = false;
        // The first failing test gives the row's only message. The tests are repeated for each row
        // because engview_precheck can let several rows through untested.
        if (!engview_row_ready(row.get())) {
            engview_row_text_add(row.get(), messages, 9354, engview_text_9354);
            skip = true;
        } else if (((cf & ENGVIEW_CASE_COOLING) && engview_key_in(engview_cooling_keys, c->name) && dev.coolflag1 <= 0) ||
                   ((cf & ENGVIEW_CASE_HEATING) && engview_key_in(engview_heating_keys, c->name) && dev.heatflag1 <= 0)) {
            engview_row_text_add(row.get(), messages, 9354, engview_text_9354);
            skip = true;
        } else if (dev.cnbflag > 0 && !engview_custom_nozzle_allows(c->name)) {
            engview_row_text_add(row.get(), messages, 9380, engview_text_9380);
            skip = true;
        }
        if (!skip) {
            const d::Outcome outcome = d::write(row.get(), c, coil_kind, messages);
            if (outcome != d::Skip) {
                if (outcome == d::Recalc && (engview_fd.case_flags & 3) != 0) {
                    // A row that already has a result adds bits 1, 2 and 8 to the command's flags:
                    // 3 becomes 11, 19 becomes 27, and 43 stays 43.
                    const int16_t flags = static_cast<int16_t>(engview_fd.recalc_flags | (row->result[0] != L'\0' ? 0xb : 0));
                    // Clearing has to come before the recalculation, or messages it leaves on the
                    // row would go with the old ones.
                    engview_msg_remove(row.get(), engview_fd.case_flags);
                    engview_row_recalc(row.get(), coil_kind, flags, messages);
                }
                gwarray_set(rows, i, row.get());
            }
        }
        // Runs for skipped rows too. Without it, one linked row would make the following rows
        // recalculate both cases.
        engview_fd.case_flags = saved_case;
    }
    return 0;
}
