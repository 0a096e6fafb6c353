// A new row of a product in the current position of a quotation, as the
// product search adds it: the product's first configuration, or a code and
// extension of its own given as "code|extension".
#pragma once

#include <cstdio>
#include <string>

#include "ord_document.h"
#include "ord_row.h"
#include "psel_commit.h"

namespace tavtest {

// The new row's index in the current position, or -1 when the product has
// no configuration or the row cannot be added.
inline int32_t appendProductRow(ord_documenttype* doc, const std::string& product)
{
    const std::string code = product.substr(0, product.find('|'));
    ord_rowtype row;
    ord_row_init(&row);
    if (psel_product_row_codes(code.c_str(), &row) != 0) {
        ord_row_release(&row);
        return -1;
    }
    if (code.find('-') != std::string::npos)
        std::snprintf(row.code[0], sizeof row.code[0], "%s", code.c_str());
    if (product.find('|') != std::string::npos)
        std::snprintf(row.code[1], sizeof row.code[1], "%s", product.substr(product.find('|') + 1).c_str());
    row.kind = ORD_ROW_PRODUCT;
    row.quantity = 1;
    row.id = ord_new_row_id(doc);
    const int appended = ord_cur_append_row(doc, &row);
    ord_row_release(&row);
    return appended == 0 ? doc->cur.rows.count - 1 : -1;
}

} // namespace tavtest
