// Building the engineer view's rows: each product row of the current
// position read through the catalogue, its call block filled from the
// product and its design data, the beam flags from its parameters.
#include "engview_build.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app_settings.h"
#include "database/cvelda.h"
#include "language/qlg_database.h"
#include "engview_columns.h"
#include "mlib_host.h"
#include "ord_document.h"
#include "ord_row.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_rowdata.h"
#include "psel_rowtypes.h"
#include "beams/qpbe_code.h"
#include "beams/qpbe_light.h"
#include "varbuf/qa_params.h"

void engview_row_beam_flags(engview_rowtype& r)
{
    char params[2000] = "";
    if (qa_varbuf_write_params(&r.block, params, sizeof params) < 0)
        params[0] = '\0';
    char light[64] = "";
    engview_beam_flags(&r, hbn_get_beam_coil_state(params), qpbe_has_light(params, light) > 0, qpbe_has_aq(params));
}

void engview_row_methods(engview_rowtype& r)
{
    auto list = std::make_unique<mlib_methodlisttype>();
    const int last = psel_read_product_methods(r.code[0], list.get());
    if (last < 0 && list->count == 0)
        return;
    r.nmethods = static_cast<int16_t>(std::min<int>(list->count, ENGVIEW_METHODS));
    std::copy(list->entries, list->entries + r.nmethods, r.methods);
    r.slot[ENGVIEW_SLOT_TAB] = static_cast<int16_t>(last);
    engview_assign_slots(&r);
}

int engview_build_row(std::vector<engview_rowtype>& rows, int kind, const ord_rowtype& row)
{
    const int wanted = kind == ENGVIEW_DAMPERS ? QPC_TYPE_DAMPER : QPC_TYPE_BEAM;
    if (row.kind != ORD_ROW_PRODUCT)
        return -1;
    psel_configbuf config, sub;
    if (psel_row_product(&row, config.get()) != 0 || config->product.producttype != wanted)
        return -1;
    rows.emplace_back();
    engview_rowtype& r = rows.back();
    engview_row_clear(&r);
    std::memcpy(r.code, row.code, sizeof r.code);
    std::memcpy(r.colour, row.colour, sizeof r.colour);
    r.identity = row.id;
    r.quantity = row.quantity;
    r.block.etobeam = app_settings().etobeam;
    mlib_method_data_from_config(&r.block, config.get(), sub.get());
    // The drawing data ride in the same text as the design; a design stored
    // from the view writes the block back whole, so they are read too.
    psel_method_data_read_text(&row, &r.block);
    if (kind == ENGVIEW_DAMPERS)
        r.block.method = 171;
    else
        engview_row_beam_flags(r);
    // The flag is not carried by the design text; the silencer column shows
    // a name only when it is set.
    if (r.block.silencer.sid[0])
        r.block.silencer.value = 1;
    engview_row_methods(r);
    if (kind == ENGVIEW_DAMPERS)
        r.block.method = 171;
    return 0;
}

int engview_build_rows(std::vector<engview_rowtype>& rows, int kind, ord_documenttype* doc)
{
    rows.clear();
    int mains = 0;
    for (int32_t i = 0;; ++i) {
        engview_quoted_row copy;
        if (ord_cur_get_row(doc, i, &copy.row) != 0)
            break;
        if (engview_build_row(rows, kind, copy.row) != 0)
            continue;
        engview_add_sub_rows(rows, rows.size() - 1);
        ++mains;
    }
    return mains;
}
