// Panel groups in the quotation: rows whose design data carry the same panel
// group identifier ("PNB") as the panel module of the design module's call
// block, the block's panel modules back into rows, and the group's flow
// pattern, which is the design method of the group's supply product.
#include "grp_glue.h"

#include <cstdio>
#include <cstring>

#include "app_layout.h"
#include "designdata/qa_designdata.h"
#include "grp_module_product.h"
#include "app_util.h"
#include "mlib_host.h"
#include "ord_document.h"
#include "ord_prices.h"
#include "ord_row.h"
#include "psel_commit.h"
#include "psel_product.h"
#include "psel_rowtypes.h"
#include "psel_search.h"

namespace grp_panelgroup_detail {

enum { kGroupIdSize = 41, kPanelGroupKind = 2 };

// The first row of the rows with that panel group identifier, or -1.
int32_t first_member(const ord_rowtype* rows, int32_t count, const char* id)
{
    for (int32_t r = 0; r < count; ++r) {
        char own[kGroupIdSize] = "";
        if (grp_row_group_id(&rows[r], own, sizeof own) == 0 && _stricmp(own, id) == 0)
            return r;
    }
    return -1;
}

// The product a module stands for: its cooling code, else its heating code.
const char* module_product(const dsg_panelrowtype& m)
{
    return m.coolcode[0] ? m.coolcode : m.heatcode;
}

// The supply product of a panel group named by the block's code: MUQ/E and
// ZEK/E as they are; for ZOK the first module code (second code, then
// first) of another family. Its fifth character becomes 'S'. False when
// there is none.
bool supply_code(const ombr_methoddatatype& block, char* out, size_t size)
{
    const char* code = block.productcode;
    const char* found = nullptr;
    if (std::strncmp(code, "MUQ/E", 5) == 0 || std::strncmp(code, "ZEK/E", 5) == 0) {
        found = code;
    } else if (std::strncmp(code, "ZOK", 3) == 0) {
        for (int i = 0; i < block.nmodulerows && i < OMBR_PANEL_ROWS && !found; ++i) {
            for (const char* candidate : {block.panelrows[i].coolcode, block.panelrows[i].heatcode}) {
                if (candidate[0] && std::strncmp(candidate, code, 3) != 0) {
                    found = candidate;
                    break;
                }
            }
        }
    }
    if (!found || std::strlen(found) < 5 || std::strlen(found) >= size)
        return false;
    std::snprintf(out, size, "%s", found);
    out[4] = 'S';
    return true;
}

} // namespace grp_panelgroup_detail

int grp_panel_module_product(dsg_panelrowtype* module, const ord_rowtype* row)
{
    return grp_module_product_of(module, row);
}

int grp_panel_group_to_block(ombr_methoddatatype* block, int32_t posIndex, int32_t rowIndex)
{
    namespace d = grp_panelgroup_detail;
    ord_positiontype* pos = ord_pos_at(ord_document(), posIndex);
    if (!pos || rowIndex < 0 || rowIndex >= pos->rows.count)
        return -1;
    const ord_rowtype* rows = ord_pos_rows(pos);
    char id[d::kGroupIdSize] = "";
    if (grp_row_group_id(&rows[rowIndex], id, sizeof id) != 0)
        return -1;
    if (mlib_product_method_data(block, &rows[rowIndex]) != 0)
        return -1;
    const int32_t first = d::first_member(rows, pos->rows.count, id);
    const ord_rowtype& member = rows[first];
    if (!qa_varbuf_panel_module_to_designdata(block, 1, 1, member.code[0], member.partext ? member.partext : ""))
        return -1;
    grp_panel_module_product(&block->panelrows[0], &member);
    block->designstate = d::kPanelGroupKind;
    return 0;
}

int grp_module_to_row(ombr_methoddatatype* block, ord_documenttype* doc, ord_rowtype* row, int i)
{
    namespace d = grp_panelgroup_detail;
    if (i < 0 || i >= block->nmodulerows || i >= OMBR_PANEL_ROWS)
        return -1;
    ord_row_clear_price(doc, row);
    const dsg_layouttype& layout = block->layout;
    const int16_t counts[3] = {layout.nsupply, layout.nexhaust, layout.nplain};
    if (block->nmodulerows == 1) {
        row->quantity = counts[0] + counts[1] + counts[2];
    } else {
        row->quantity = 1;
        for (int k = i; k < i + 3 && k < 3; ++k) {
            if (counts[k] != 0) {
                row->quantity = counts[k];
                break;
            }
        }
    }
    row->kind = ORD_ROW_PRODUCT;
    const dsg_panelrowtype& m = block->panelrows[i];
    const char* product = d::module_product(m);
    if (grp_module_row_codes(product, m.params, m.nparams, m.accessories, m.catcode, row) != 0)
        return -1;
    grp_module_design_data(block, i, product, row);
    return 0;
}

int grp_find_panel_methods(const char* productcode, mlib_methodlisttype* list, int* first, int* second)
{
    *first = *second = -1;
    const int tab = psel_read_product_methods(productcode, list);
    for (int i = 0; i < list->count; ++i) {
        const mlib_methodtype& m = list->entries[i];
        if (_stricmp(m.library, "TAVDSG") != 0)
            continue;
        if (m.number >= 101 && m.number <= 199)
            *first = i;
        else if (m.number >= 201 && m.number <= 299)
            *second = i;
    }
    return tab;
}

int grp_panel_flow_pattern(HWND owner, ombr_methoddatatype* block, int32_t posIndex, int32_t rowIndex, int second)
{
    namespace d = grp_panelgroup_detail;
    psel_producttype& product = psel_product();
    product.methods.count = 0;
    product.methods.index = -1;
    ord_positiontype* pos = ord_pos_at(ord_document(), posIndex);
    if (!pos || rowIndex < 0 || rowIndex >= pos->rows.count)
        return -1;
    psel_rowbuf row;
    ord_row_copy(row.get(), &ord_pos_rows(pos)[rowIndex]);
    char code[sizeof row->code[0]] = "";
    if (d::supply_code(*block, code, sizeof code)) {
        std::snprintf(row->code[0], sizeof row->code[0], "%s", code);
        if (mlib_product_method_data(block, row.get()) != 0)
            return -1;
    }
    mlib_methodlisttype found = {};
    int cooling = -1, heating = -1;
    const int tab = grp_find_panel_methods(row->code[0], &found, &cooling, &heating);
    const int method = second ? heating : cooling;
    if (tab < 0 || method < 0) {
        app_msgbox(owner, 1946, "Panel flow pattern not available with current TAV settings!");
        return -1;
    }
    char id[PSEL_SEARCH_TEXT_MAX + 1] = "";
    psel_set_search_text(psel_code_product_id(row->code[0], id, sizeof id) == 0 ? id : row->code[0]);
    if (psel_find_product(owner, 0) != 0)
        return -1;
    psel_config_from_row(row.get(), posIndex, rowIndex);
    product.methods = found;
    app_tab_state().reqsidetab = static_cast<int16_t>(tab);
    app_view_method(owner, method);
    return 0;
}
