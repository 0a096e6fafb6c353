#include "psel_subpieces.h"

#include <algorithm>

#include "ord_document.h"
#include "psel_commit.h"
#include "psel_rowtypes.h"

namespace psel_subpieces_detail {

// A count the list leaves out or gives below one stands for one unit.
int32_t per_unit(int16_t count)
{
    return count > 0 ? count : 1;
}

} // namespace psel_subpieces_detail

bool psel_sub_follows_pieces(const ord_rowtype* subRow)
{
    return subRow->autosubkind != 13;
}

int16_t psel_sub_pieces(int16_t mainPieces, int16_t count)
{
    // 32-bit: the product of two 16-bit counts would wrap in 16 bits. A
    // main row without pieces gives its sub-product rows none.
    const int32_t pieces = mainPieces * psel_subpieces_detail::per_unit(count);
    return static_cast<int16_t>(std::clamp<int32_t>(pieces, 0, ORD_MAX_PIECES));
}

int16_t psel_main_pieces_limit(int16_t count)
{
    const int32_t limit = ORD_MAX_PIECES / psel_subpieces_detail::per_unit(count);
    return static_cast<int16_t>(std::max<int32_t>(limit, 1));
}

int16_t psel_sub_rows_pieces_limit(const ord_documenttype* doc, const ord_rowtype* row, const qpcexetype* main)
{
    int16_t limit = ORD_MAX_PIECES;
    const int n = std::min<int>(row->nsub, ORD_MAX_SUBPRODUCTS);
    for (int i = 0; i < n; ++i) {
        psel_rowbuf subRow;
        if (ord_get_row(doc, row->sub[i], subRow.get()) == 0 && psel_sub_follows_pieces(subRow.get()))
            limit = std::min(limit, psel_main_pieces_limit(psel_sub_count(main, subRow->code[0])));
    }
    return limit;
}
