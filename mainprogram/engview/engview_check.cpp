// The CHECK run: binding the design module's engine, handing it the main
// rows' blocks and storing what comes back.
#include "engview_check.h"

#include <cstring>

#include "app_util.h"
#include "engview_build.h"
#include "engview_columns.h"
#include "mlib_host.h"
#include "ord_document.h"
#include "ord_row.h"
#include "psel_rowdata.h"
#include "varbuf/qa_propar.h"

// Main rows' blocks are copied into one array, the engine works on that array, and its blocks are
// copied back through engview_store_block into the view row, the quotation row and the sub rows.
// Blocks and rows are matched only by position, so the order of the main rows must not change
// between the two copies. Both runs bind the engine first, so a failed binding changes nothing.
engview_calcarrays::engview_calcarrays()
{
    gwarray_init(&blocks, static_cast<int32_t>(sizeof(ombr_methoddatatype)));
    gwptrarray_init(&messages);
}

engview_calcarrays::~engview_calcarrays()
{
    gwarray_release(&blocks);
    gwszarray_release(&messages);
}

void engview_write_zt(char (*code)[31], char zt)
{
    for (int part = 1; part < 4; ++part)
        if (char* at = std::strstr(code[part], "ZT=")) {
            // When the text ends right after "ZT=", the new character overwrites the terminator,
            // so another is set behind it. With "ZT=" at offset 26 the character goes to 29 and
            // the terminator to 30; at offset 27 neither fits and the part stays as it is.
            if (at[3] == '\0' && at + 4 < code[part] + 31)
                at[4] = '\0';
            if (at + 3 < code[part] + 30)
                at[3] = zt;
            return;
        }
}

engview_calc_fn engview_bind_calc(HWND owner)
{
    HMODULE module = nullptr;
    // The 24 in the name is the stdcall argument size: six arguments of 4 bytes on 32-bit Windows,
    // the int16_t widened to a full slot. A changed engview_calc_fn signature needs a matching
    // name.
    FARPROC proc = mlib_dsg_export("_engview_calc@24", &module);
    if (!module)
        return nullptr;
    if (!proc) {
        app_msgbox(owner, 1939, "Not compatible dsg module");
        return nullptr;
    }
    return reinterpret_cast<engview_calc_fn>(reinterpret_cast<void*>(proc));
}

int engview_store_block(std::vector<engview_rowtype>& rows, size_t i, int kind, ord_documenttype* doc,
                        const ombr_methoddatatype& block, HWND owner, bool productChanged)
{
    engview_rowtype& r = rows[i];
    r.block = block;
    // Set in the row's copy, from which the quotation row is filled below, so both get 171.
    if (kind == ENGVIEW_DAMPERS)
        r.block.method = 171;
    engview_quoted_row quoted;
    if (ord_get_row(doc, r.identity, &quoted.row) != 0) {
        app_msgbox(owner, 1938, "Illegal Tav row id!");
        return -1;
    }
    psel_method_data_to_row(&r.block, &quoted.row);
    if (productChanged) {
        std::strncpy(quoted.row.code[0], block.productcode, sizeof quoted.row.code[0] - 1);
        std::strncpy(r.code[0], block.productcode, sizeof r.code[0] - 1);
        char zt[QA_PROPAR_VALUE_MAX + 1] = "";
        if (qa_get_propar(block.params, block.nparams, "ZT", zt) == 0 && zt[0]) {
            engview_write_zt(quoted.row.code, zt[0]);
            engview_write_zt(r.code, zt[0]);
        }
    }
    ord_row_update_pos_text(doc, -1, &quoted.row);
    ord_update_row(doc, &quoted.row);
    if (kind == ENGVIEW_BEAMS)
        engview_row_beam_flags(r);
    // Comes last because it can insert or remove rows: the reference r and indexes above i may no
    // longer hold afterwards.
    engview_add_sub_rows(rows, i);
    return 0;
}

int engview_check_rows(HWND owner, std::vector<engview_rowtype>& rows, int kind, ord_documenttype* doc)
{
    const engview_calc_fn calc = engview_bind_calc(owner);
    if (!calc)
        return -1;
    engview_calcarrays arrays;
    for (const engview_rowtype& r : rows)
        if (r.subkind == 0 && gwarray_append(&arrays.blocks, &r.block) != 0)
            return -1;
    if (arrays.blocks.count == 0)
        return 0;
    const int rc = calc(owner, &arrays.blocks, "CHECK", L"", static_cast<int16_t>(kind), &arrays.messages);
    size_t at = 0;
    ombr_methoddatatype block;
    // Storing can change the number of sub rows, so the position is found while walking. If the
    // first main row ends up with two sub rows, block 1 skips indexes 1 and 2 and lands on row 3.
    for (int32_t k = 0; k < arrays.blocks.count; ++k, ++at) {
        while (at < rows.size() && rows[at].subkind != 0)
            ++at;
        if (at >= rows.size() || gwarray_get(&arrays.blocks, k, &block) != 0)
            break;
        engview_store_block(rows, at, kind, doc, block, owner);
    }
    return rc;
}

int engview_check_row(HWND owner, std::vector<engview_rowtype>& rows, size_t main, int kind, ord_documenttype* doc)
{
    const engview_calc_fn calc = engview_bind_calc(owner);
    if (!calc || main >= rows.size())
        return -1;
    engview_calcarrays arrays;
    if (gwarray_append(&arrays.blocks, &rows[main].block) != 0)
        return -1;
    const int rc = calc(owner, &arrays.blocks, "CHECK", L"", static_cast<int16_t>(kind), &arrays.messages);
    ombr_methoddatatype block;
    if (rc == 0 && gwarray_get(&arrays.blocks, 0, &block) == 0)
        engview_store_block(rows, main, kind, doc, block, owner);
    return rc;
}
