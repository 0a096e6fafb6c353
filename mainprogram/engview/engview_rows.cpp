// Copy, paste, undo, delete and insert in the engineer view: the quotation
// rows change through the document, the view rows follow them.
#include "engview_rows.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app_mainwnd.h"
#include "app_util.h"
#include "engview_build.h"
#include "engview_columns.h"
#include "engview_view.h"
#include "gwmsg.h"
#include "language/qlg_texts.h"
#include "listwnd/qlw.h"
#include "ord_document.h"
#include "ord_list.h"
#include "ord_list_ops.h"
#include "ord_row.h"

namespace engview_rows_detail {

// Works from one shared buffer that holds the last copy's quotation rows and view rows, and the
// identifiers made by the last paste. Copying fills it with the selected main rows first and their
// sub-products after them. Pasting hands the quotation rows to the document, then clones the
// matching view row for each main row the document reports back. Undo works from the stored
// identifiers. Each edit changes the quotation before the view's vector, and the two are matched
// by row identity because view indexes also count the sub rows.
struct CopyBuffer {
    std::vector<ord_rowtype> quoted;
    std::vector<engview_rowtype> view;
    bool subproducts = false;
    std::vector<int32_t> pasted;

    // Leaves pasted alone, so copying again after a paste does not take away its undo;
    // engview_clear_rows empties that list separately.
    void clear()
    {
        for (ord_rowtype& r : quoted)
            ord_row_release(&r);
        quoted.clear();
        view.clear();
        subproducts = false;
    }
    bool holds(int32_t id) const
    {
        for (const ord_rowtype& r : quoted)
            if (r.id == id)
                return true;
        return false;
    }
    // The row must not be an element of quoted itself: emplace_back can move the vector's storage
    // and leave the reference dangling.
    void add(const ord_rowtype& row)
    {
        quoted.emplace_back();
        ord_row_init(&quoted.back());
        ord_row_copy(&quoted.back(), &row);
        ord_row_reset_copy(&quoted.back());
    }
};

CopyBuffer& buffer()
{
    static CopyBuffer b;
    return b;
}

// Returned by value, so a caller may pass c_str() of the result straight into a message call: the
// temporary lasts until that call is over.
std::string text(int number, const char* english)
{
    char out[600] = "";
    qlg_copy_def(out, number, sizeof out, english);
    return out;
}

// The current record's row index in the current position (the number of
// rows for the empty last record); -1 after "Illegal Tav row id!".
int32_t quoted_index(const engview_targettype& t, size_t record)
{
    if (record >= t.rows->size())
        return t.doc->cur.rows.count;
    int32_t pos = -1, row = -1;
    // A row found in another position counts as a failure too, because callers use the index
    // within the current position.
    if (ord_find_row(t.doc, (*t.rows)[record].identity, &pos, &row) != 0 || pos != t.doc->curpos) {
        app_msgbox(t.owner, 1938, "Illegal Tav row id!");
        return -1;
    }
    return row;
}

// Removes the view's main row of a quotation identifier and its sub rows.
void remove_view_row(std::vector<engview_rowtype>& rows, int32_t id)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].subkind == 0 && rows[i].identity == id) {
            size_t end = i + 1;
            // The group ends at the next main row: with main 7, its two sub rows and main 9,
            // removing 7 erases the first three entries and keeps 9.
            while (end < rows.size() && rows[end].subkind != 0)
                ++end;
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i), rows.begin() + static_cast<std::ptrdiff_t>(end));
            return;
        }
}

// Call it once the rows vector is final, since the redraw measures the cells again from it.
void changed()
{
    ord_set_modified();
    engview().redraw();
}

} // namespace engview_rows_detail

// Counts main rows only: sub-products taken along by the copy are in quoted but get no view row.
int32_t engview_copied_rows()
{
    return static_cast<int32_t>(engview_rows_detail::buffer().view.size());
}

bool engview_copied_subproducts()
{
    return engview_rows_detail::buffer().subproducts;
}

int32_t engview_pasted_rows(const ord_documenttype* doc)
{
    std::vector<int32_t>& pasted = engview_rows_detail::buffer().pasted;
    // Rows deleted since the paste (in the order list or here) are no longer
    // the paste's to undo.
    pasted.erase(std::remove_if(pasted.begin(), pasted.end(),
                                [doc](int32_t id) {
                                    // Without a document each identifier is dropped, so the result
                                    // is 0.
                                    int32_t pos = -1, row = -1;
                                    return doc == nullptr || ord_find_row(doc, id, &pos, &row) != 0;
                                }),
                 pasted.end());
    return static_cast<int32_t>(pasted.size());
}

void engview_clear_rows()
{
    engview_rows_detail::buffer().clear();
    engview_rows_detail::buffer().pasted.clear();
}

int engview_copy(const engview_targettype& t, const engview_selectiontype& sel)
{
    namespace d = engview_rows_detail;
    d::CopyBuffer& b = d::buffer();
    b.clear();
    for (size_t r : sel.records) {
        // Sub rows are skipped because pasting makes them anew from their main row.
        if (r >= t.rows->size() || (*t.rows)[r].subkind != 0)
            continue;
        engview_quoted_row quoted;
        if (ord_get_row(t.doc, (*t.rows)[r].identity, &quoted.row) != 0) {
            app_msgbox(t.owner, 1938, "Illegal Tav row id!");
            b.clear();
            return -1;
        }
        b.add(quoted.row);
        b.view.push_back((*t.rows)[r]);
    }
    // Fixed before the loop, which appends to quoted. The first entries therefore stay parallel to
    // view, and sub-products of an appended sub-product are not followed. Copying A and B, where A
    // has sub-product A1, gives quoted A, B, A1 and view A, B.
    const size_t mains = b.quoted.size();
    for (size_t i = 0; i < mains; ++i) {
        const int nsub = b.quoted[i].nsub;
        if (nsub > 0)
            b.subproducts = true;
        for (int k = 0; k < nsub; ++k) {
            // The element is indexed afresh on each pass, as add may move the vector's storage.
            const int32_t id = b.quoted[i].sub[k];
            int32_t pos = -1, row = -1;
            // Passes over a sub-product already in the buffer, such as one also selected as a main
            // row, and one not found in the current position.
            if (b.holds(id) || ord_find_row(t.doc, id, &pos, &row) != 0 || pos != t.doc->curpos)
                continue;
            engview_quoted_row sub;
            if (ord_cur_get_row(t.doc, row, &sub.row) == 0)
                b.add(sub.row);
        }
    }
    return 0;
}

int engview_paste(const engview_targettype& t, const engview_selectiontype& sel, int copies)
{
    namespace d = engview_rows_detail;
    d::CopyBuffer& b = d::buffer();
    if (sel.current < 0 || b.view.empty() || copies < 1)
        return -1;
    // A current record past the end means the empty last record, so the paste appends.
    const size_t record = static_cast<size_t>(sel.current) < t.rows->size() ? static_cast<size_t>(sel.current)
                                                                              : t.rows->size();
    const int32_t place = d::quoted_index(t, record);
    if (place < 0)
        return -1;
    // The buffer's sub-products count as well: three copies of two main rows and one sub-product
    // need room for nine rows.
    if (!ord_rows_fit(t.doc, place, copies * static_cast<int32_t>(b.quoted.size()))) {
        app_msgbox(t.owner, 1224, "New rows won't fit here");
        return -1;
    }
    if (b.subproducts
        && gwmsg_okcancel(t.owner, d::text(9282, "Note: sub-products will be also copied").c_str()) != IDOK)
        return -1;
    // Forgotten only after the checks and the question, so a refused or cancelled paste leaves the
    // previous one open to undo.
    b.pasted.clear();
    std::vector<ord_pastedtype> mains;
    if (ord_paste_buffer(t.doc, b.quoted.data(), static_cast<int32_t>(b.quoted.size()), place, copies, &b.pasted,
                         &mains)
        != 0)
        return -1;
    size_t at = record;
    for (const ord_pastedtype& m : mains) {
        // A source index beyond view belongs to a sub-product, which gets no view row of its own.
        if (m.source < 0 || static_cast<size_t>(m.source) >= b.view.size())
            continue;
        engview_rowtype row = b.view[static_cast<size_t>(m.source)];
        row.identity = m.id;
        row.subkind = 0;
        t.rows->insert(t.rows->begin() + static_cast<std::ptrdiff_t>(at), row);
        // Steps over the new main row and its sub rows: a main row at 4 with two sub rows puts the
        // next one at 7.
        at += 1 + static_cast<size_t>(engview_add_sub_rows(*t.rows, at));
    }
    d::changed();
    return 0;
}

int engview_undo_paste(const engview_targettype& t)
{
    namespace d = engview_rows_detail;
    std::vector<int32_t>& pasted = d::buffer().pasted;
    // This call also prunes the vector that pasted refers to, so the count in the question and the
    // loop below cover only rows still in the quotation.
    if (engview_pasted_rows(t.doc) == 0)
        return -1;
    char count[32];
    std::snprintf(count, sizeof count, "(N = %d)", static_cast<int>(pasted.size()));
    const std::string question = d::text(1212, "Delete rows created by last paste?") + "\r\n" + count;
    if (gwmsg_okcancel(t.owner, question.c_str()) != IDOK)
        return -1;
    for (int32_t id : pasted) {
        ord_delete_row(t.doc, id);
        d::remove_view_row(*t.rows, id);
    }
    pasted.clear();
    d::changed();
    return 0;
}

int engview_delete(const engview_targettype& t, const engview_selectiontype& sel)
{
    namespace d = engview_rows_detail;
    std::vector<int32_t> ids;
    for (size_t r : sel.records)
        if (r < t.rows->size() && (*t.rows)[r].subkind == 0)
            ids.push_back((*t.rows)[r].identity);
    if (ids.empty())
        return -1;
    if (gwmsg_okcancel(t.owner, d::text(1202, "Delete selected rows ?").c_str()) != IDOK)
        return -1;
    // All identifiers are resolved before anything is deleted, so an unknown one ends the command
    // with the quotation unchanged.
    std::vector<int32_t> indexes;
    for (int32_t id : ids) {
        int32_t pos = -1, row = -1;
        if (ord_find_row(t.doc, id, &pos, &row) != 0 || pos != t.doc->curpos) {
            app_msgbox(t.owner, 1938, "Illegal Tav row id!");
            return -1;
        }
        indexes.push_back(row);
    }
    std::sort(indexes.begin(), indexes.end());
    const int32_t n = static_cast<int32_t>(indexes.size());
    int deleteSubs = 1;
    // Without sub-products there is no question and deleteSubs stays 1; otherwise Yes gives 1, No
    // gives 0 and Cancel deletes nothing.
    if (ordlist_rows_have_subs(t.doc, indexes.data(), n)) {
        const int answer = gwmsg_yesnocancel(
            t.owner, d::text(1204, "Selected products has subproducts\r\nDelete subproducts?").c_str());
        if (answer == IDCANCEL)
            return -1;
        deleteSubs = answer == IDYES ? 1 : 0;
    }
    if (ordlist_delete_rows(t.doc, indexes.data(), n, deleteSubs) > 0)
        ord_mark_modules_changed(t.doc, nullptr, 0);
    // The deleted rows and any deleted sub-product shown in the view go.
    for (size_t i = t.rows->size(); i-- > 0;) {
        const engview_rowtype& r = (*t.rows)[i];
        int32_t pos = -1, row = -1;
        if (r.subkind == 0 && ord_find_row(t.doc, r.identity, &pos, &row) != 0)
            d::remove_view_row(*t.rows, r.identity);
    }
    d::changed();
    return 0;
}

int engview_insert(const engview_targettype& t, const engview_selectiontype& sel)
{
    namespace d = engview_rows_detail;
    size_t record = sel.current < 0 ? t.rows->size() : static_cast<size_t>(sel.current);
    if (record > t.rows->size())
        record = t.rows->size();
    const int32_t place = d::quoted_index(t, record);
    if (place < 0)
        return -1;
    if (ordlist_insert_product(t.owner, t.doc, place, t.kind == ENGVIEW_DAMPERS ? 2 : 1) != 0)
        return -1;
    std::vector<engview_rowtype> made;
    engview_quoted_row quoted;
    if (ord_cur_get_row(t.doc, place, &quoted.row) != 0 || engview_build_row(made, t.kind, quoted.row) != 0)
        return -1;
    // Only the first built row is taken; its sub rows are added by the next call.
    t.rows->insert(t.rows->begin() + static_cast<std::ptrdiff_t>(record), made.front());
    const int subs = engview_add_sub_rows(*t.rows, record);
    engview().redraw();
    for (bool right : {false, true})
        if (HWND list = engview().list(right))
            qlw_set_current_rec(list, static_cast<int32_t>(record) + 1 + subs);
    return 0;
}
