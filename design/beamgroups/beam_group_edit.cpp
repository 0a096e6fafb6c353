// beam_group_edit: the group of a product row laid into seven slots, edited
// on a copy of the block that reaches the caller only with OK.
#include "beamgroups/beam_group_edit.h"

#include "beamgroups/beam_group_calc.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "dialogs/dsg_layout.h"
#include "language/qlg_texts.h"
#include "product/qpcp_record.h"
#include "varbuf/qa_propar.h"

namespace beam_group_edit_detail {

// The default row for a slot: the block's product with its pairs, its
// accessories and colour, and the design defaults of both cases.
void defaultBeam(const beam_group_worktype* work, const ombr_methoddatatype* block, const char* code,
                 int16_t length, dsg_devicetype* row)
{
    std::memset(row, 0, sizeof *row);
    beam_row_code_set(row, code);
    std::memcpy(row->params, block->params, sizeof row->params);
    row->nparams = block->nparams;
    std::memcpy(row->accessories, block->accessories, sizeof row->accessories);
    std::memcpy(row->catcode, block->catcode, sizeof row->catcode);
    // The code and the copied pairs have to be in place by now: the length rule looks at the code
    // for the infill family, and the L and C pairs it writes would be lost under the block's
    // pairs.
    beam_row_set_length(row, length);
    beam_group_heating_defaults(work, row);
    beam_row_put(row, 0, BEAM_WATER_FLOW, work->beamdata[0][0]);
    beam_row_put(row, 0, BEAM_INLET_TEMP, work->beamdata[0][2]);
    beam_row_put(row, 0, BEAM_SUPPLY_TEMP, 18.0f);
    row->coolflag1 = row->coolflag2 = 1;
    row->bcs = 1;
}

} // namespace beam_group_edit_detail

void beam_group_heating_defaults(const beam_group_worktype* work, dsg_devicetype* row)
{
    beam_row_put(row, 1, BEAM_WATER_FLOW, work->beamdata[1][0]);
    beam_row_put(row, 1, BEAM_INLET_TEMP, work->beamdata[1][2]);
    beam_row_put(row, 1, BEAM_SUPPLY_TEMP, 25.0f);
    row->heatflag1 = row->heatflag2 = 1;
    row->bcw = 1;
}

void beam_group_init_from_product(const ombr_methoddatatype* block, beam_group_worktype* work)
{
    namespace d = beam_group_edit_detail;
    char text[QA_PROPAR_VALUE_MAX + 1];
    // Stays 1000 when the block has no L pair and also when the pair's text does not start with a
    // number, as sscanf then leaves it alone.
    int16_t length = 1000;
    if (qa_get_propar(block->params, block->nparams, "L", text) == 0)
        std::sscanf(text, "%hd", &length);
    dsg_devicetype* slots = work->slots;
    std::memset(slots, 0, sizeof work->slots);
    slots[0] = work->infill;
    // The catalogue row carries IT B; the infill ahead of the first beam is turned to A. With no
    // infill product the code is empty, and slot 0 stays absent without the pair.
    if (slots[0].coolcode[0])
        beam_row_set_pair(&slots[0], "IT", "A");
    d::defaultBeam(work, block, block->productcode, length, &slots[1]);
    for (int s : {2, 4, 6}) {
        slots[s] = work->infill;
        beam_row_code_set(&slots[s], "");
    }
    for (int s : {3, 5})
        d::defaultBeam(work, block, "", length, &slots[s]);
    // Needs the slots laid out first, because a beam's E pair depends on what stands around it.
    // Slot 1 is the only beam here: it gets E2N with an infill in slot 0 and S2N without one.
    beam_group_codes(block->productcode, slots);
    // Has to run before the loop below, which reads airflow_min. That minimum is a sum over the
    // beams, so with one beam present it is that beam's own.
    beam_group_limits(work);
    for (int c = 0; c < 2; ++c)
        beam_row_put(&slots[1], c, BEAM_AIRFLOW, work->airflow_min);
}

void beam_group_read_catalogue(beam_group_worktype* work)
{
    const short language = static_cast<short>(qlg_get_language_id());
    qpcptype product;
    qpcp_init(&product);
    if (qpcp_read_fullcode(work->block.productcode, &product, language) == 0) {
        calc_value_list_read(&product, "S", &work->nozzles);
        calc_value_list_read(&product, "L", &work->lengths);
    }
    qpcp_release(&product);
    qpcp_init(&product);
    // Cleared before the read, so that a failed read leaves an empty code, the sign for no infill
    // that beam_group_init_from_product tests.
    std::memset(&work->infill, 0, sizeof work->infill);
    if (qpcp_read("WIZ", &product, language) == 0) {
        calc_value_list_read(&product, "L", &work->infill_lengths);
        // The code goes in before the length: beam_row_set_length then sees the WIZ family and
        // writes L without a C pair.
        beam_row_code_set(&work->infill, "WIZ/Q-200");
        beam_row_set_pair(&work->infill, "S", "Q");
        beam_row_set_length(&work->infill, 200);
        beam_row_set_pair(&work->infill, "IT", "B");
    }
    qpcp_release(&product);
}

void beam_group_init(const ombr_methoddatatype* block, beam_group_worktype* work)
{
    work->block = *block;
    work->window = block->parent;
    // The precision stops the copy at the field's size, so posname need not end in a zero byte;
    // work->name takes at most 30 characters.
    std::snprintf(work->name, sizeof work->name, "%.*s", static_cast<int>(sizeof block->posname), block->posname);
    beam_group_core()->read_catalogue(work);
    beam_group_read_beam_data(work);
    if (block->designstate == 1 && block->nmodulerows > 0) {
        // The slots the group leaves empty keep the product's defaults, so a
        // beam switched on there starts as the group's product (its duct
        // size, water and temperatures) and not as an empty row.
        beam_group_init_from_product(block, work);
        // beam_group_place_rows clears all seven slots before it fills them, so the defaults have
        // to be saved first.
        const std::vector<dsg_devicetype> defaults(work->slots, work->slots + BEAM_GROUP_SLOTS);
        beam_group_place_rows(block, work->slots);
        for (int s = 0; s < BEAM_GROUP_SLOTS; ++s) {
            if (beam_slot_present(work->slots, s))
                continue;
            work->slots[s] = defaults[static_cast<size_t>(s)];
            // The defaults of slots 0 and 1 can carry a code. Without this line a stored group
            // with no infill in front would come back with one.
            beam_row_code_set(&work->slots[s], "");
        }
        // The first beam's cooling mode stands for the whole group; with no beam placed, mode
        // keeps the value it came in with.
        for (int s = 0; s < BEAM_GROUP_SLOTS; ++s) {
            if (beam_slot_is_beam(work->slots, s)) {
                work->mode = static_cast<int8_t>(beam_row_mode(&work->slots[s], 0));
                break;
            }
        }
        beam_group_limits(work);
    } else {
        beam_group_init_from_product(block, work);
    }
    beam_group_design_values(work, 0);
    for (int s = 0; s < BEAM_GROUP_SLOTS; ++s) {
        char tc[QA_PROPAR_VALUE_MAX + 1];
        if (beam_slot_is_beam(work->slots, s) &&
            qa_get_propar(work->slots[s].params, work->slots[s].nparams, "TC", tc) == 0 &&
            (std::strcmp(tc, "I") == 0 || std::strcmp(tc, "H") == 0))
            work->heating_available = 1;
    }
}

// Returns 0 after OK, 999 when the dialog ends otherwise and -1 for a null block.
int WINAPI beam_group_edit(ombr_methoddatatype* block)
{
    if (!block)
        return -1;
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    beam_group_core()->prepare(block);
    beam_group_init(block, work.get());
    ombr_methoddatatype& copy = work->block;
    copy.editpossible = 1;
    if (copy.layout.status != 0)
        layout_update(&copy.layout, &copy.room, 30);
    else
        layout_init(&copy.layout, copy.room.rle, copy.room.rwi, copy.room.rhe, 30);
    std::snprintf(copy.layout.code, sizeof copy.layout.code, "%s", copy.productcode);
    if (beam_group_dialog(block->parent, work.get()) != IDOK)
        return 999;
    beam_group_store_rows(work->slots, &copy);
    std::snprintf(copy.posname, sizeof copy.posname, "%s", work->name);
    // Together with a row count above 0 this makes the next beam_group_init lay out the stored
    // rows instead of a new group.
    copy.designstate = 1;
    *block = copy;
    return 0;
}
