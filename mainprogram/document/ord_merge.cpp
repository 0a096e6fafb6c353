#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "app_provisional.h"
#include "app_util.h"
#include "language/qlg_texts.h"
#include "messages/qa_msgbox.h"
#include "ord_document.h"
#include "ord_prices.h"
#include "ord_row.h"

namespace ord_merge_detail {

struct Slot {
    ord_rowtype* owner;
    int index;
};

// Renumbers the other document's rows with the counter of doc: main rows
// first, then sub-products, each sub-product following the row that lists
// it. The lists are read once before any identifier changes, so a new
// identifier that equals an old one cannot be mistaken for it.
void renumber(ord_documenttype* doc, ord_documenttype* other)
{
    std::vector<ord_rowtype*> all;
    for (int32_t p = 0; p < other->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(other, p);
        for (int32_t r = 0; r < pos->rows.count; ++r)
            all.push_back(&ord_pos_rows(pos)[r]);
    }
    std::unordered_map<int32_t, Slot> listedBy;
    for (ord_rowtype* row : all)
        for (int i = 0; i < row->nsub; ++i)
            listedBy.emplace(row->sub[i], Slot{row, i});
    for (ord_rowtype* row : all)
        if (row->parent <= 0)
            row->id = ord_new_row_id(doc);
    for (ord_rowtype* row : all) {
        if (row->parent <= 0)
            continue;
        int32_t oldId = row->id;
        row->id = ord_new_row_id(doc);
        auto it = listedBy.find(oldId);
        if (it == listedBy.end()) {
            row->parent = 0;
            continue;
        }
        it->second.owner->sub[it->second.index] = row->id;
        row->parent = it->second.owner->id;
    }
    ord_pos_refresh(other);
}

} // namespace ord_merge_detail

int ord_merge(HWND owner, ord_documenttype* doc, ord_documenttype* other)
{
    ord_merge_detail::renumber(doc, other);
    int positions = 0;
    int rows = 0;
    // The positions take the other document's row blocks as they are: a row
    // is large, and copying every row into new memory was most of the time
    // a large merge took. The other document is left with empty positions.
    gwarray_reserve(&doc->positions, doc->positions.count + other->positions.count);
    for (int32_t p = 0; p < other->positions.count; ++p) {
        ord_positiontype* src = ord_pos_at(other, p);
        ord_positiontype pos;
        ord_pos_init(&pos);
        std::memcpy(pos.name, src->name, sizeof pos.name);
        pos.number = src->number;
        pos.rows = src->rows;
        gwarray_init(&src->rows, sizeof(ord_rowtype));
        for (int32_t r = 0; r < pos.rows.count; ++r) {
            ord_rowtype& row = ord_pos_rows(&pos)[r];
            ord_row_reset_merge(&row);
            ord_row_reset_second_prices(&row);
        }
        if (ord_pos_append(doc, &pos) != 0) {
            ord_pos_release(&pos);
        } else {
            ++positions;
            rows += pos.rows.count;
        }
    }
    ord_pos_refresh(other);
    ord_doc_price_flags(doc);
    char head[200], ptext[100], rtext[100], text[400];
    qlg_copy_def(head, 4056, sizeof head, "Document attached successfully with:");
    qlg_copy_def(ptext, 4058, sizeof ptext, "position(s)");
    qlg_copy_def(rtext, 4060, sizeof rtext, "row(s)");
    std::snprintf(text, sizeof text, "%s\n%d %s\n%d %s", head, positions, ptext, rows, rtext);
    app_msgbox(owner, 0, text);
    return 0;
}
