// Keeping the sub-product rows of an order row in line with its product:
// the check that tells which no longer fit, the update that gives them the
// codes and quantities the product asks for, and a single sub-product row
// held against its owner.
#include "psel_commit.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app_settings.h"
#include "config/qpcexe_codes.h"
#include "language/qlg_texts.h"
#include "links/qpcexe_subproduct.h"
#include "ord_document.h"
#include "ord_prices.h"
#include "ord_row.h"
#include "psel_rowtypes.h"
#include "psel_subpieces.h"
#include "selection/qpcexe_fill.h"

namespace psel_subrows_detail {

bool fits(int result)
{
    return result == 0 || result == 2 || result == 3;
}

// TavDuv's answer after a sub-product whose duct no longer fits got its
// duct size fitted again; -1 when no size fits.
template <typename Test>
int refit(const qpcexetype* main, qpcexetype* sub, int result, Test test)
{
    if (result != 1)
        return result;
    qpcexe_fill_dlg(nullptr, -1, 0, 0, sub, 0);
    if (qpcexe_update_subproduct_duct(nullptr, main, sub, 1) != 0)
        return -1;
    return test();
}

// An ordinary product row with sub-product rows whose product reads.
bool main_product(const ord_rowtype* row, qpcexetype* main)
{
    return row->kind == ORD_ROW_PRODUCT && row->nsub > 0 && psel_row_product(row, main) == 0;
}

// Only a catalogue product hangs on its main product's size. A spare part or
// free row has no product of its own: read by its code ("JEN-NOZZLE"), it
// would be taken for the main product itself and judged unfit.
bool is_fitted(const ord_rowtype* subrow)
{
    return subrow->kind == ORD_ROW_PRODUCT;
}

} // namespace psel_subrows_detail

int psel_check_sub_rows(HWND owner, ord_documenttype* doc, const ord_rowtype* row, int32_t skipId)
{
    namespace d = psel_subrows_detail;
    psel_configbuf main;
    if (!d::main_product(row, main.get()))
        return 0;
    bool bad = false;
    std::string codes;
    for (int i = 0; i < row->nsub; ++i) {
        psel_rowbuf subrow;
        if (row->sub[i] == skipId || ord_get_row(doc, row->sub[i], subrow.get()) != 0 || !d::is_fitted(subrow.get()))
            continue;
        psel_configbuf sub;
        if (psel_row_product(subrow.get(), sub.get()) != 0) {
            bad = true;
            continue;
        }
        char name[100] = "";
        auto test = [&] { return qpcexe_check_subproduct(nullptr, main.get(), sub.get(), name); };
        const int r = d::refit(main.get(), sub.get(), test(), test);
        if (!d::fits(r)) {
            bad = true;
            codes += subrow->code[0];
            codes += "\r\n";
        }
    }
    if (!bad)
        return 0;
    wchar_t first[200] = L"", second[200] = L"";
    qlg_copy_wsz_def(first, 2714, 200, "Subproduct(s) are not any more suitable");
    qlg_copy_wsz_def(second, 2716, 200, "Delete subproducts ?");
    std::wstring text = first;
    text += L"\r\n";
    for (char c : codes)
        text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    text += second;
    // OK deletes rows: Cancel, which keeps them, is the default.
    const UINT flags = MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 | (owner ? 0 : MB_TASKMODAL);
    return MessageBoxW(owner, text.c_str(), app_settings().wtitle, flags) == IDOK ? 1 : -1;
}

int psel_update_sub_rows(HWND, ord_documenttype* doc, ord_rowtype* row, int deleteMarked)
{
    namespace d = psel_subrows_detail;
    psel_configbuf main;
    if (!d::main_product(row, main.get()))
        return 0;
    // The row's list changes as marked rows leave it.
    int32_t ids[ORD_MAX_SUBPRODUCTS];
    const int n = std::min<int>(row->nsub, ORD_MAX_SUBPRODUCTS);
    std::copy(row->sub, row->sub + n, ids);
    int32_t marked[ORD_MAX_SUBPRODUCTS];
    int nmarked = 0;
    for (int i = 0; i < n; ++i) {
        const int32_t id = ids[i];
        psel_rowbuf subrow;
        if (ord_get_row(doc, id, subrow.get()) != 0)
            continue;
        psel_configbuf sub;
        char name[100] = "";
        auto test = [&] { return qpcexe_update_subproduct(nullptr, main.get(), sub.get(), name); };
        const bool fitted = d::is_fitted(subrow.get());
        const int r = fitted && psel_row_product(subrow.get(), sub.get()) == 0
                          ? d::refit(main.get(), sub.get(), test(), test)
                          : -1;
        if (psel_sub_follows_pieces(subrow.get()))
            subrow->quantity = psel_sub_pieces(row->quantity, psel_sub_count(main.get(), subrow->code[0]));
        ord_row_clear_price(doc, subrow.get());
        if (d::fits(r)) {
            qpcexe_update_codes(sub.get());
            psel_row_set_codes(subrow.get(), sub.get());
            ord_row_update_pos_text(doc, -1, subrow.get());
        } else if (fitted) {
            subrow->plant[0] = '\0';
            if (deleteMarked)
                marked[nmarked++] = id;
        }
        ord_update_row(doc, subrow.get());
    }
    if (!deleteMarked)
        return 0;
    for (int i = 0; i < nmarked; ++i) {
        ord_row_remove_subproduct(row, marked[i]);
        ord_delete_row(doc, marked[i]);
    }
    ord_update_row(doc, row);
    return 0;
}

int psel_sub_check_text(HWND, const ord_rowtype* ownerRow, const ord_rowtype* subRow, char* text, int size)
{
    namespace d = psel_subrows_detail;
    if (text && size > 0)
        text[0] = '\0';
    psel_configbuf main, sub;
    if (ownerRow->kind != ORD_ROW_PRODUCT || psel_row_product(ownerRow, main.get()) != 0)
        return 1;
    if (psel_row_product(subRow, sub.get()) != 0)
        return 0;
    char name[100] = "";
    auto test = [&] { return qpcexe_check_subproduct(nullptr, main.get(), sub.get(), name); };
    if (d::fits(d::refit(main.get(), sub.get(), test(), test)))
        return 1;
    if (name[0] && text && size > 0)
        std::snprintf(text, static_cast<size_t>(size), "(%s)", name);
    return 0;
}

int psel_sub_linked_params(HWND, const ord_rowtype* ownerRow, const ord_rowtype* subRow, int* indexes, int max)
{
    psel_configbuf main, sub;
    if (ownerRow->kind != ORD_ROW_PRODUCT || subRow->kind != ORD_ROW_PRODUCT ||
        psel_row_product(ownerRow, main.get()) != 0 || psel_row_product(subRow, sub.get()) != 0)
        return 0;
    int found[QPC_MAX_LINKED_PARAMS] = {};
    const int n = qpcexe_get_linked_param_indexes(nullptr, main.get(), sub.get(), found);
    if (n <= 0)
        return 0;
    const int kept = std::min(n, std::max(max, 0));
    std::copy(found, found + kept, indexes);
    return kept;
}
