// Beam group slots: the column table, the row fields of a case, the codes,
// laying a block's rows into the slots and back, and the serial water rules.
#include "beamgroups/beam_group.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "product/qpcb_code.h"
#include "varbuf/qa_propar.h"

namespace beam_group_rows_detail {

// There are six columns for seven slots: slot 6 has no entry, so beam_group_slot_of_control never
// returns it.
const beam_group_slottype kColumns[BEAM_GROUP_COLUMNS] = {
    {0, 130, 131, 0, 0, 1},       {1, 140, 156, 133, 300, 0}, {2, 160, 161, 0, 0, 1},
    {3, 170, 187, 163, 320, 1},   {4, 190, 191, 0, 0, 1},     {5, 210, 227, 193, 340, 1},
};

// Offsets of the cooling and the heating field of each beam_casefield.
const size_t kCaseFields[BEAM_CASEFIELDS][2] = {
    {offsetof(dsg_devicetype, bq1), offsetof(dsg_devicetype, bq5)},
    {offsetof(dsg_devicetype, bq3), offsetof(dsg_devicetype, bq7)},
    {offsetof(dsg_devicetype, bt1), offsetof(dsg_devicetype, bt5)},
    {offsetof(dsg_devicetype, bt2), offsetof(dsg_devicetype, bt6)},
    {offsetof(dsg_devicetype, bt3), offsetof(dsg_devicetype, bt7)},
    {offsetof(dsg_devicetype, bq2), offsetof(dsg_devicetype, bq6)},
    {offsetof(dsg_devicetype, bp1), offsetof(dsg_devicetype, bp5)},
    {offsetof(dsg_devicetype, bp2), offsetof(dsg_devicetype, bp6)},
    {offsetof(dsg_devicetype, bd1), offsetof(dsg_devicetype, bd5)},
    {offsetof(dsg_devicetype, bd2), offsetof(dsg_devicetype, bd6)},
    {offsetof(dsg_devicetype, bd3), offsetof(dsg_devicetype, bd7)},
    {offsetof(dsg_devicetype, bl1), offsetof(dsg_devicetype, bl5)},
    {offsetof(dsg_devicetype, ba1), offsetof(dsg_devicetype, ba5)},
};

size_t fieldOffset(int opcase, beam_casefield field)
{
    return kCaseFields[field][opcase == 0 ? 0 : 1];
}

bool pairValue(const dsg_devicetype* row, const char* key, char* out)
{
    return qa_get_propar(row->params, row->nparams, key, out) == 0;
}

} // namespace beam_group_rows_detail

// The count goes through a local: the packed row leaves it unaligned.
void beam_row_set_pair(dsg_devicetype* row, const char* key, const char* value)
{
    int16_t count = row->nparams;
    qa_set_propar(row->params, &count, key, value);
    row->nparams = count;
}

const beam_group_slottype* beam_group_slots(void)
{
    return beam_group_rows_detail::kColumns;
}

int beam_group_slot_of_control(int id)
{
    for (const beam_group_slottype& c : beam_group_rows_detail::kColumns) {
        // Columns without a slider hold 0 there; the test keeps an id of 0 from matching them.
        if ((id >= c.first_id && id <= c.last_id) || (c.slider_id != 0 && id == c.slider_id))
            return c.slot;
    }
    return -1;
}

float beam_row_get(const dsg_devicetype* row, int opcase, beam_casefield field)
{
    // Copied as bytes because the packed row can leave the float unaligned, where reading through
    // a float pointer is undefined.
    float value;
    std::memcpy(&value, reinterpret_cast<const char*>(row) + beam_group_rows_detail::fieldOffset(opcase, field),
                sizeof value);
    return value;
}

void beam_row_put(dsg_devicetype* row, int opcase, beam_casefield field, float value)
{
    std::memcpy(reinterpret_cast<char*>(row) + beam_group_rows_detail::fieldOffset(opcase, field), &value,
                sizeof value);
}

int beam_row_mode(const dsg_devicetype* row, int opcase)
{
    return opcase == 0 ? row->bas : row->baw;
}

void beam_row_set_mode(dsg_devicetype* row, int opcase, int mode)
{
    (opcase == 0 ? row->bas : row->baw) = static_cast<int8_t>(mode);
}

const char* beam_row_code_of(const dsg_devicetype* row)
{
    return row->coolcode;
}

void beam_row_code_set(dsg_devicetype* row, const char* code)
{
    // Both codes are kept equal, so beam_slot_present can test coolcode alone. The code passed in
    // must not lie in this same row, as snprintf does not allow overlapping buffers.
    std::snprintf(row->coolcode, sizeof row->coolcode, "%s", code);
    std::snprintf(row->heatcode, sizeof row->heatcode, "%s", code);
}

int beam_group_code_family_check(const char* code)
{
    if (!code)
        return 0;
    for (int i = 0; i < 3; ++i) {
        // A code shorter than three characters ends the loop at its zero byte, which matches no
        // letter, so nothing is read past its end.
        if (std::toupper(static_cast<unsigned char>(code[i])) != "WIZ"[i])
            return 0;
    }
    return 1;
}

int beam_slot_present(const dsg_devicetype* slots, int slot)
{
    return slot >= 0 && slot < BEAM_GROUP_SLOTS && slots[slot].coolcode[0] != '\0';
}

int beam_slot_is_beam(const dsg_devicetype* slots, int slot)
{
    return slot % 2 == 1 && slot < BEAM_GROUP_SLOTS - 1 && beam_slot_present(slots, slot);
}

void beam_row_set_length(dsg_devicetype* row, int16_t length)
{
    char text[16];
    row->blb = length;
    std::snprintf(text, sizeof text, "%hd", length);
    beam_row_set_pair(row, "L", text);
    // An infill gets no C pair, so the row's code decides what is written here. For a beam C is
    // 400 less than the length: 1000 gives L 1000 and C 600.
    if (beam_group_code_family_check(row->coolcode))
        return;
    row->blc = static_cast<int16_t>(length - 400);
    std::snprintf(text, sizeof text, "%hd", row->blc);
    beam_row_set_pair(row, "C", text);
}

int beam_row_code(const char* template_code, dsg_devicetype* row)
{
    char id[21];
    if (!template_code || qpcb_fullcode_to_productId(template_code, id) != 0)
        return -1;
    std::string code = id;
    const char* sep = template_code;
    for (const char* key : {"S", "E", "L", "C"}) {
        char value[QA_PROPAR_VALUE_MAX + 1];
        // A pair the row lacks is left out and uses up no separator; the next value takes it
        // instead.
        if (!beam_group_rows_detail::pairValue(row, key, value))
            continue;
        while (*sep && !qpcb_is_productcode_separator(*sep))
            ++sep;
        // A template with fewer separators than pairs goes on with '-'.
        code += *sep ? *sep++ : '-';
        code += value;
    }
    // A code that does not fit with its zero byte is refused and the row keeps the one it had;
    // beam_row_code_set would cut it short.
    if (code.size() >= sizeof row->coolcode)
        return -1;
    beam_row_code_set(row, code.c_str());
    return 0;
}

void beam_group_codes(const char* template_code, dsg_devicetype* slots)
{
    int beams = 0;
    for (int s = 0; s < BEAM_GROUP_SLOTS; ++s)
        beams += beam_slot_is_beam(slots, s);
    bool infillBefore = false;
    int i = 0;
    for (int s = 0; s < BEAM_GROUP_SLOTS; ++s) {
        if (!beam_slot_present(slots, s))
            continue;
        if (!beam_slot_is_beam(slots, s)) {
            infillBefore = true;
            continue;
        }
        ++i;
        // The first letter tells the beam's place, and E stands unless changed below. Three beams
        // with no infill in front get F2N, T2N and E2N; with an infill in front the first is T2N.
        // A single beam gets E2N behind an infill and S2N without.
        char end[4] = "E2N";
        if (i == 1)
            end[0] = beams == 1 ? (infillBefore ? 'E' : 'S') : (infillBefore ? 'T' : 'F');
        else if (i == 2 && beams > 2)
            end[0] = 'T';
        beam_row_set_pair(&slots[s], "E", end);
        beam_row_code(template_code, &slots[s]);
        infillBefore = false;
    }
}

int beam_group_place_rows(const ombr_methoddatatype* block, dsg_devicetype* slots)
{
    std::memset(slots, 0, sizeof(dsg_devicetype) * BEAM_GROUP_SLOTS);
    const int rows = std::clamp<int>(block->nmodulerows, 0, OMBR_BEAM_ROWS);
    int slot = 0, placed = 0;
    for (int r = 0; r < rows && slot < BEAM_GROUP_SLOTS; ++r) {
        const dsg_devicetype& row = block->beamrows[r];
        const char* code = row.coolcode[0] ? row.coolcode : row.heatcode;
        if (!code[0])
            continue;
        // A beam that would fall on an even slot, kept for infills, moves on to the next odd one.
        // Stored rows beam, beam, infill land in slots 1, 3 and 4, while 0 and 2 stay empty.
        if (!beam_group_code_family_check(code) && slot % 2 == 0)
            ++slot;
        // The step above can go from 6 to 7, past the last slot.
        if (slot >= BEAM_GROUP_SLOTS)
            break;
        slots[slot] = row;
        // Fills coolcode for a row that had only a heating code; otherwise beam_slot_present would
        // take the slot as empty.
        beam_row_code_set(&slots[slot], code);
        ++slot;
        ++placed;
    }
    return placed;
}

void beam_group_store_rows(const dsg_devicetype* slots, ombr_methoddatatype* block)
{
    int16_t n = 0;
    for (int s = 0; s < BEAM_GROUP_SLOTS && n < OMBR_BEAM_ROWS; ++s) {
        if (!beam_slot_present(slots, s))
            continue;
        // Absent slots leave no gap, and bld numbers the rows from 1. Slot positions are not
        // stored: beam_group_place_rows works them out again from the order and the codes.
        block->beamrows[n] = slots[s];
        block->beamrows[n].bld = static_cast<int16_t>(n + 1);
        ++n;
    }
    block->nmodulerows = n;
}

int beam_row_is_serial(const dsg_devicetype* row)
{
    char tc[QA_PROPAR_VALUE_MAX + 1];
    if (!beam_group_rows_detail::pairValue(row, "TC", tc))
        return 0;
    return std::strcmp(tc, "G") == 0 || std::strcmp(tc, "I") == 0;
}

// Serial beams have to come at least two in succession, with empty slots and infills between them
// ignored. Serial, serial, other passes; serial, other, serial fails at the second beam. The count
// is not reset after a run, which is enough because there are at most three beams.
int beam_group_serial_check(const dsg_devicetype* slots)
{
    int serial = 0;
    for (int s = 0; s < BEAM_GROUP_SLOTS; ++s) {
        if (!beam_slot_is_beam(slots, s))
            continue;
        if (beam_row_is_serial(&slots[s]))
            ++serial;
        else if (serial == 1)
            return -1;
    }
    return serial == 1 ? -1 : 0;
}

void beam_group_serial_water_flow(dsg_devicetype* slots, int opcase)
{
    const dsg_devicetype* first = nullptr;
    for (int s = 0; s < BEAM_GROUP_SLOTS; ++s) {
        if (!beam_slot_is_beam(slots, s))
            continue;
        if (!beam_row_is_serial(&slots[s])) {
            first = nullptr;
            continue;
        }
        // The first beam of a run gives its flow to those after it, and a beam that is not serial
        // ends the run. Flows of 0.05 and 0.03 become 0.05 and 0.05; the other case's flows are
        // not touched.
        if (first)
            beam_row_put(&slots[s], opcase, BEAM_WATER_FLOW, beam_row_get(first, opcase, BEAM_WATER_FLOW));
        else
            first = &slots[s];
    }
}
