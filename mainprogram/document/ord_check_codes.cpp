/*
 * Tests the product rows of a document against the open catalogue and reports the ones whose codes
 * it does not accept. ord_check_codes_lines does the testing and only appends text lines, while
 * ord_check_codes runs it under a wait cursor and shows the lines in the warning log. The
 * catalogue read is begun once for the whole walk and ended after it, not per row.
 */
#include <cstdio>
#include <vector>
#include <string>

#include "app_provisional.h"
#include "app_warnlog.h"
#include "app_codetext.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "language/qlg_texts.h"
#include "ord_document.h"
#include "selection/qpcexe_fill.h"

int ord_check_codes_lines(ord_documenttype* doc, gwszarray* lines)
{
    // A catalogue that is not open is not opened here (that would show its
    // own message): there is nothing to check against.
    if (duv_gethandle() < 0 || duv_beginread() < 0)
        return -1;
    char head[200];
    qlg_copy_def(head, 4066, sizeof head, "Illegal product code:");
    qpcexetype config;
    qpcexe_init(&config);
    const short language = psel_catalog_language();
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype& row = ord_pos_rows(pos)[r];
            if (row.kind != ORD_ROW_PRODUCT)
                continue;
            // A row is legal only when all three steps return 0: reading the product, applying its
            // codes, checking the active parameters. A failed read skips the other two, which work
            // on the config it fills.
            bool ok = qpcexe_read_product(nullptr, &config, row.code[0], language) == 0;
            if (ok)
                ok = qpcexe_preselected(&config, row.code[0], row.code[1], row.code[2], row.code[3], nullptr) == 0 &&
                     qpcexe_check_active_params(nullptr, &config, 0) == 0;
            if (ok)
                continue;
            // The reference text is made from a code block, so the row's codes are regrouped:
            // code[0] is the main code and code[1] to code[3] become subcode[0] to subcode[2].
            ord_codeblocktype block{};
            block.kind = row.kind;
            std::snprintf(block.code, sizeof block.code, "%s", row.code[0]);
            for (int i = 0; i < 3; ++i)
                std::snprintf(block.subcode[i], sizeof block.subcode[i], "%s", row.code[i + 1]);
            char ref[200];
            ord_row_ref_text(&block, p, r, ref, sizeof ref);
            char line[400];
            std::snprintf(line, sizeof line, "%s: %s", head, ref);
            gwszarray_append(lines, line);
        }
    }
    // The loops have no early return, so the config is released and the read ended however many
    // rows fail.
    qpcexe_release(&config);
    duv_endread();
    return 0;
}

int ord_check_codes(HWND owner, ord_documenttype* doc)
{
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    gwszarray lines;
    gwptrarray_init(&lines);
    int rc = ord_check_codes_lines(doc, &lines);
    SetCursor(old);
    if (rc == 0 && lines.count > 0) {
        std::vector<std::string> texts;
        char line[400];
        for (int32_t i = 0; i < lines.count; ++i)
            if (gwszarray_get(&lines, i, line, sizeof line) >= 0)
                texts.emplace_back(line);
        app_warning_log(owner, texts, 0);
        // Illegal codes turn the result into -1, the same value as a catalogue that could not be
        // read; only the former shows the log.
        rc = -1;
    }
    gwszarray_release(&lines);
    return rc;
}
