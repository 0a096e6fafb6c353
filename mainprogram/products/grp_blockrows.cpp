// The beam modules of an edited call block back into order rows of the
// position the group came from.
#include "grp_glue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app_mainwnd.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "designdata/qa_designdata.h"
#include "formula/qfncparams.h"
#include "memo/qa_guid.h"
#include "mlib_host.h"
#include "ord_document.h"
#include "ord_list.h"
#include "ord_prices.h"
#include "ord_row.h"
#include "parameters/qpcpar.h"
#include "psel_catalog.h"
#include "psel_commit.h"
#include "psel_rowdata.h"
#include "psel_rowtypes.h"
#include "selection/qpcexe_fill.h"
#include "varbuf/qa_accessory.h"

namespace grp_blockrows_detail {

// The product of a module: its cooling code, else its heating code.
const char* module_product(const dsg_devicetype& m)
{
    return m.coolcode[0] ? m.coolcode : m.heatcode;
}

// The row of module i, or false when its product cannot be read.
bool module_row(ombr_methoddatatype* block, int i, ord_rowtype* row)
{
    dsg_devicetype& m = block->beamrows[i];
    // The module's number goes with its design: a beam the editor added has
    // none of its own, and a row without one is no member of the group.
    m.bnb = static_cast<int16_t>(i + 1);
    const char* product = module_product(m);
    if (grp_module_row_codes(product, m.params, m.nparams, m.accessories, m.catcode, row) != 0)
        return false;
    row->kind = ORD_ROW_PRODUCT;
    row->quantity = 1;
    if (m.bq1 > 0.5f) {
        grp_module_design_data(block, i, product, row);
    } else {
        char text[20];
        std::snprintf(text, sizeof text, "BNB=%d", i + 1);
        ord_row_set_partext(row, text);
    }
    qa_create_guid(row->identity);
    return true;
}

} // namespace grp_blockrows_detail

int grp_module_design_data(ombr_methoddatatype* block, int i, const char* product, ord_rowtype* row)
{
    char saved[sizeof block->productcode], layout[sizeof block->layout.code];
    std::memcpy(saved, block->productcode, sizeof saved);
    std::memcpy(layout, block->layout.code, sizeof layout);
    const int16_t current = block->modulerow;
    block->modulerow = static_cast<int16_t>(i);
    // The group's installation is each module's: a module of another length
    // than the group's product keeps its installation and its design.
    std::snprintf(block->productcode, sizeof block->productcode, "%s", product);
    std::snprintf(block->layout.code, sizeof block->layout.code, "%s", product);
    std::vector<char> text(PSEL_DESIGN_TEXT_SIZE, '\0');
    const int written = qa_varbuf_write_designdata(block, text.data(), PSEL_DESIGN_TEXT_SIZE);
    if (written == 0)
        ord_row_set_partext(row, text.data());
    block->modulerow = current;
    std::memcpy(block->productcode, saved, sizeof saved);
    std::memcpy(block->layout.code, layout, sizeof layout);
    return written == 0 ? 0 : -1;
}

int grp_module_row_codes(const char* productcode, const qa_propar* pairs, int npairs, const char* accessories,
                         const char* colour, ord_rowtype* row)
{
    psel_configbuf c;
    if (!productcode[0] || qpcexe_read_product(nullptr, c.get(), productcode, psel_catalog_language()) != 0)
        return -1;
    const qpcpartype* params = static_cast<const qpcpartype*>(c->product.params.items);
    for (int32_t i = 0; i < c->product.params.count; ++i) {
        for (int k = 0; k < npairs && k < QA_PROPAR_SLOTS; ++k)
            if (std::strcmp(pairs[k].key, params[i].name) == 0)
                qfncparams_set_value_sz_at(&c->params, i, 1, pairs[k].value);
        if (params[i].parclass != QPC_CLASS_ACCESSORY)
            continue;
        const qpcparvaluetype* values = static_cast<const qpcparvaluetype*>(params[i].values.items);
        for (int32_t v = 0; v < params[i].values.count && v < QPC_MAX_ACCESSORIES; ++v)
            c->accselected[v] = qa_is_accessory_set_sz(accessories, values[v].text) ? 1 : 0;
    }
    qpcexe_fill_dlg(nullptr, -1, 0, 0, c.get(), 0);
    qpcexe_update_codes(c.get());
    psel_row_set_codes(row, c.get());
    std::snprintf(row->colour, sizeof row->colour, "%s", colour ? colour : "");
    return 0;
}

int32_t grp_block_to_position(HWND, ombr_methoddatatype* block, int32_t posIndex)
{
    namespace d = grp_blockrows_detail;
    ord_documenttype* doc = ord_document();
    const int modules = std::min<int>(block->nmodulerows, OMBR_BEAM_ROWS);
    std::vector<psel_rowbuf> rows(static_cast<size_t>(modules > 0 ? modules : 0));
    for (int i = 0; i < modules; ++i)
        if (!d::module_row(block, i, rows[static_cast<size_t>(i)].get()))
            return -1;
    int32_t place = 0;
    if (ord_positiontype* pos = ord_pos_at(doc, posIndex)) {
        // Only the group's own rows go; the new ones take the first one's place.
        place = -1;
        for (int32_t r = pos->rows.count - 1; r >= 0; --r) {
            const ord_rowtype& old = ord_pos_rows(pos)[r];
            if (grp_row_beam_number(&old, nullptr) > 0) {
                place = r;
                ord_delete_row(doc, old.id);
            }
        }
        if (place < 0)
            place = pos->rows.count;
        ord_pos_select(doc, posIndex);
    } else {
        ord_positiontype fresh;
        ord_pos_init(&fresh);
        posIndex = ord_pos_put(doc, -1, &fresh);
        ord_pos_release(&fresh);
        ord_pos_select(doc, posIndex);
    }
    // The position takes the name the group's dialog gave it; a block that
    // carries none (a module that does not know the field) leaves it alone.
    if (block->posname[0] != '\0') {
        std::snprintf(doc->cur.name, sizeof doc->cur.name, "%.*s", static_cast<int>(sizeof block->posname),
                      block->posname);
        if (ord_positiontype* pos = ord_pos_at(doc, posIndex))
            std::memcpy(pos->name, doc->cur.name, sizeof pos->name);
    }
    for (psel_rowbuf& row : rows) {
        row->id = ord_new_row_id(doc);
        ord_row_clear_price(doc, row.get());
        ord_row_update_pos_text(doc, posIndex, row.get());
        ord_cur_insert_row(doc, place++, row.get());
    }
    ord_set_modified();
    ordlist_regen();
    return posIndex;
}

int grp_beam_group_edit(HWND owner, int32_t rowIndex)
{
    ord_documenttype* doc = ord_document();
    const int32_t pos = doc->curpos;
    auto block = std::make_unique<ombr_methoddatatype>();
    if (grp_beam_group_to_block(block.get(), pos, rowIndex) != 0)
        return -1;
    block->parent = owner;
    return mlib_beam_group_call(block.get(), pos);
}
