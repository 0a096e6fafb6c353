/*
 * Adds the split modules to the order document as one position with a row per module, the front
 * side's rows before the back side's. The modules must have been split and coded beforehand. It
 * returns -1 without a document, state or modules, and otherwise the index that ord_pos_put gives.
 */
#include "hoodmod.h"

#include <cstdio>
#include <memory>

#include "memo/qa_guid.h"
#include "ord_document.h"
#include "ord_prices.h"
#include "ord_row.h"

int32_t hoodmod_add_rows(ord_documenttype* doc, const hoodmod_statetype* s)
{
    if (!doc || !s || s->count <= 0)
        return -1;
    ord_positiontype pos;
    ord_pos_init(&pos);
    const int sides = s->sides == 2 ? 2 : 1;
    for (int side = 0; side < sides; ++side)
        for (int j = 0; j < s->count && j < HOODMOD_MAX_MODULES; ++j) {
            const hoodmod_moduletype& m = s->modules[side][j];
            auto row = std::make_unique<ord_rowtype>();
            ord_row_init(row.get());
            ord_row_clear_price(doc, row.get());
            row->quantity = 1;
            row->kind = 0;
            // The first code field takes the module code, and the next three take its
            // configuration texts in order.
            std::snprintf(row->code[0], sizeof row->code[0], "%s", m.code);
            for (int k = 0; k < 3; ++k)
                std::snprintf(row->code[k + 1], sizeof row->code[k + 1], "%s", m.texts[k]);
            char guid[QA_GUID_SIZE] = "";
            qa_create_guid(guid);
            std::snprintf(row->identity, sizeof row->identity, "%s", guid);
            row->id = ord_new_row_id(doc);
            ord_row_text(row.get(), 0, row->shorttext, sizeof row->shorttext / sizeof row->shorttext[0]);
            // The position owns the row's heap parts from here.
            gwarray_append(&pos.rows, row.get());
        }
    const int32_t index = ord_pos_put(doc, -1, &pos);
    // Selecting the position makes its rows the document's current ones.
    ord_pos_select(doc, index);
    return index;
}
