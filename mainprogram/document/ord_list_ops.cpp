/*
 * Copies, pastes, deletes, moves and exports rows of the document's current position, and works
 * out which menu entries apply. Two function-local lists hold the shared state: copies of the rows
 * last copied, and the ids of the rows the last successful paste created. Copying fills the first
 * list; pasting reads it and replaces the second, which undoing a paste then consumes. Main rows
 * and sub-products refer to each other by id (parent in the sub, the sub array in the main), so
 * most operations must keep both ends in step.
 */
#include "ord_list_ops.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app_codetext.h"
#include "ord_document.h"
#include "ord_row.h"
#include "rowdraw_row.h"
#include "varbuf/qa_varbuf.h"

namespace ord_list_ops_detail {

// The rows of the last Copy; each releases its heap text when the buffer is
// cleared.
std::vector<ord_rowtype>& buffer()
{
    static std::vector<ord_rowtype> rows;
    return rows;
}

// Ids, not indexes, of the rows made by the last successful paste, so they still identify the rows
// after others have been moved or inserted.
std::vector<int32_t>& undo()
{
    static std::vector<int32_t> ids;
    return ids;
}

// Linear search by row id. Ids of 0 or below mean "no row" and never match, so a parent of 0 can
// be passed in directly.
const ord_rowtype* buffered_row(const ord_rowtype* rows, int32_t n, int32_t id)
{
    if (id <= 0)
        return nullptr;
    for (int32_t i = 0; i < n; ++i)
        if (rows[i].id == id)
            return &rows[i];
    return nullptr;
}

bool buffered(int32_t id)
{
    return buffered_row(buffer().data(), static_cast<int32_t>(buffer().size()), id) != nullptr;
}

// True when the row's text holds a BNB value above 0; a row without text, or without that entry,
// does not count.
bool has_module(const ord_rowtype& row)
{
    int16_t bnb = 0;
    return row.partext && qa_varbuf_find_sho(row.partext, "BNB", &bnb) >= 1 && bnb > 0;
}

// A fresh copy of a row for pasting: new identity and identifier, the given
// parent and no sub-products yet.
void fresh_copy(ord_documenttype* doc, const ord_rowtype* source, int32_t parent, ord_rowtype* out)
{
    ord_row_init(out);
    ord_row_copy(out, source);
    ord_new_identity(out->identity, sizeof out->identity);
    out->id = ord_new_row_id(doc);
    out->parent = parent;
    out->nsub = 0;
}

} // namespace ord_list_ops_detail

// The undo list goes too, so a paste made before this call can no longer be undone.
void ordlist_clear_clipboard()
{
    for (ord_rowtype& r : ord_list_ops_detail::buffer())
        ord_row_release(&r);
    ord_list_ops_detail::buffer().clear();
    ord_list_ops_detail::undo().clear();
}

int32_t ordlist_buffer_count()
{
    return static_cast<int32_t>(ord_list_ops_detail::buffer().size());
}

// The pointer goes into the buffer itself: it is valid only until the next copy or clear, and the
// caller must not release it.
const ord_rowtype* ordlist_buffer_row(int32_t index)
{
    auto& b = ord_list_ops_detail::buffer();
    return index >= 0 && index < static_cast<int32_t>(b.size()) ? &b[index] : nullptr;
}

int32_t ordlist_undo_count()
{
    return static_cast<int32_t>(ord_list_ops_detail::undo().size());
}

// Drops the ids whose rows can no longer be found in any position before counting, so the call
// changes the undo list as well as reading it.
int32_t ordlist_undo_rows(const ord_documenttype* doc)
{
    auto& u = ord_list_ops_detail::undo();
    u.erase(std::remove_if(u.begin(), u.end(),
                           [doc](int32_t id) {
                               int32_t pos = -1, row = -1;
                               return ord_find_row(doc, id, &pos, &row) != 0;
                           }),
            u.end());
    return static_cast<int32_t>(u.size());
}

// Gives 0, which is no valid row id, for an index out of range.
int32_t ordlist_undo_id(int32_t index)
{
    auto& u = ord_list_ops_detail::undo();
    return index >= 0 && index < static_cast<int32_t>(u.size()) ? u[index] : 0;
}

// Replaces the buffer but leaves the undo list alone, so an earlier paste can still be undone
// after a new copy. Returns the number of rows buffered.
int32_t ordlist_copy_rows(ord_documenttype* doc, uint8_t* selected, int32_t count)
{
    for (ord_rowtype& r : ord_list_ops_detail::buffer())
        ord_row_release(&r);
    ord_list_ops_detail::buffer().clear();
    const ord_rowtype* rows = ord_pos_rows(&doc->cur);
    int32_t n = std::min(count, doc->cur.rows.count);
    for (int32_t i = 0; i < n; ++i) {
        // An unselected sub-product is taken along when its main is already in the buffer. With
        // main 10 selected in row 0 and a sub with parent 10 in row 1, both are copied. As the
        // rows are walked once from the top, this reaches only subs below their main.
        if (!selected[i] && !(rows[i].parent > 0 && ord_list_ops_detail::buffered(rows[i].parent)))
            continue;
        // Marks the rows taken along in the caller's array, so that its selection matches what was
        // copied.
        selected[i] = 1;
        ord_rowtype copy;
        ord_row_init(&copy);
        ord_row_copy(&copy, &rows[i]);
        ord_row_reset_copy(&copy);
        // The buffer takes over the copy's heap text, which is why the local is not released here.
        ord_list_ops_detail::buffer().push_back(copy);
    }
    return ordlist_buffer_count();
}

// Returns 1 when a buffered row lists a sub-product that was not copied with it; pasting then has
// to look that sub up in the document.
int ordlist_buffer_has_outside_subs()
{
    for (const ord_rowtype& r : ord_list_ops_detail::buffer())
        for (int i = 0; i < r.nsub; ++i)
            if (!ord_list_ops_detail::buffered(r.sub[i]))
                return 1;
    return 0;
}

// Moves the insertion point down past sub-products whose main lies above, so a paste does not
// split a main from its subs. With a main in row 2 and its subs in rows 3 and 4, place 3 becomes
// 5.
int32_t ordlist_paste_place(ord_documenttype* doc, int32_t place)
{
    const ord_rowtype* rows = ord_pos_rows(&doc->cur);
    const int32_t count = doc->cur.rows.count;
    const auto parentAbove = [&](int32_t at) {
        for (int32_t i = 0; i < at; ++i)
            if (rows[i].id == rows[at].parent)
                return true;
        return false;
    };
    while (place >= 0 && place < count && rows[place].parent > 0 && parentAbove(place))
        ++place;
    return place;
}

// Pastes each main row followed by its sub-products, the given number of times. Returns -1 for bad
// arguments and -2 when the rows do not fit, both before anything is changed. The ids of new rows
// go to created, and mains, if given, pairs each source index with the new main's id.
int ord_paste_buffer(ord_documenttype* doc, const ord_rowtype* buf, int32_t n, int32_t place, int32_t copies,
                     std::vector<int32_t>* created, std::vector<ord_pastedtype>* mains)
{
    namespace d = ord_list_ops_detail;
    if (n <= 0 || copies < 1 || place < 0 || place > doc->cur.rows.count)
        return -1;
    // Room is asked for all copies at once: 3 buffered rows pasted twice need 6.
    if (!ord_rows_fit(doc, place, copies * n))
        return -2;
    const int32_t curpos = doc->curpos;
    for (int32_t s = 0; s < n; ++s) {
        const ord_rowtype& source = buf[s];
        // A sub whose main is also in the buffer is pasted by that main's pass below; handling it
        // here too would insert it twice. A sub copied without its main goes on and becomes a main
        // row with parent 0.
        if (source.parent > 0 && d::buffered_row(buf, n, source.parent))
            continue;
        for (int32_t k = 0; k < copies; ++k) {
            ord_rowtype main;
            d::fresh_copy(doc, &source, 0, &main);
            ord_cur_insert_row(doc, place++, &main);
            created->push_back(main.id);
            if (mains)
                mains->push_back({s, main.id});
            for (int i = 0; source.parent <= 0 && i < source.nsub; ++i) {
                const int32_t oldSub = source.sub[i];
                int32_t newSub = oldSub;
                int32_t p = -1, r = -1;
                // A buffered sub goes directly below its new main and advances place, so the next
                // copy starts after the whole group.
                if (const ord_rowtype* b = d::buffered_row(buf, n, oldSub)) {
                    ord_rowtype sub;
                    d::fresh_copy(doc, b, main.id, &sub);
                    ord_cur_insert_row(doc, place++, &sub);
                    newSub = sub.id;
                    ord_row_release(&sub);
                } else if (ord_find_row(doc, oldSub, &p, &r) == 0 && p != curpos) {
                    ord_rowtype stored;
                    ord_get_row(doc, oldSub, &stored);
                    ord_rowtype sub;
                    d::fresh_copy(doc, &stored, main.id, &sub);
                    ord_row_reset_copy(&sub);
                    ord_pos_select(doc, p);
                    ord_cur_append_row(doc, &sub);
                    ord_pos_select(doc, curpos);
                    newSub = sub.id;
                    ord_row_release(&sub);
                    ord_row_release(&stored);
                } else if (p < 0) {
                    // The sub is found nowhere in the document, so the new main does not list it.
                    continue;
                }
                if (newSub != oldSub)
                    created->push_back(newSub);
                main.sub[main.nsub++] = newSub;
            }
            // The main was inserted with no sub-products, so it must be written again now that its
            // list is complete.
            ord_update_row(doc, &main);
            ord_row_release(&main);
        }
    }
    return 0;
}

int ordlist_paste_rows(ord_documenttype* doc, int32_t place, int32_t copies)
{
    auto& buf = ord_list_ops_detail::buffer();
    if (buf.empty())
        return -1;
    auto& undo = ord_list_ops_detail::undo();
    std::vector<int32_t> created;
    const int rc = ord_paste_buffer(doc, buf.data(), static_cast<int32_t>(buf.size()), place, copies, &created, nullptr);
    // A failed paste keeps the previous undo list.
    if (rc == 0)
        undo = created;
    return rc;
}

// Returns how many rows were really deleted. The list is emptied either way, so one paste can be
// undone once.
int32_t ordlist_undo_paste(ord_documenttype* doc)
{
    int32_t deleted = 0;
    for (int32_t id : ord_list_ops_detail::undo())
        if (ord_delete_row(doc, id) == 0)
            ++deleted;
    ord_list_ops_detail::undo().clear();
    return deleted;
}

// True for colour rows and for an autosubkind from 1 to 11; such rows cannot be moved to another
// position.
bool ordlist_row_is_automatic(const ord_rowtype* row)
{
    return row->kind == ORD_ROW_COLOUR || (row->autosubkind >= 1 && row->autosubkind <= 11);
}

// Looks at main rows only; indexes out of range are ignored.
int ordlist_rows_have_subs(ord_documenttype* doc, const int32_t* rows, int32_t n)
{
    const ord_rowtype* all = ord_pos_rows(&doc->cur);
    for (int32_t i = 0; i < n; ++i)
        if (rows[i] >= 0 && rows[i] < doc->cur.rows.count && all[rows[i]].parent <= 0 && all[rows[i]].nsub > 0)
            return 1;
    return 0;
}

// Deletes the given rows, then mends the links. Sub-products of deleted mains are deleted or,
// without deleteSubs, turned into independent rows; deleted subs are taken out of their main's
// list. Returns how many deletions ord_cur_delete_row answered with 1.
int32_t ordlist_delete_rows(ord_documenttype* doc, const int32_t* rows, int32_t n, int deleteSubs)
{
    // The linked ids are gathered before anything is deleted, since the rows holding them are gone
    // afterwards.
    std::vector<int32_t> subs, children, parents;
    const ord_rowtype* all = ord_pos_rows(&doc->cur);
    for (int32_t i = 0; i < n; ++i) {
        if (rows[i] < 0 || rows[i] >= doc->cur.rows.count)
            continue;
        const ord_rowtype& r = all[rows[i]];
        if (r.parent <= 0) {
            subs.insert(subs.end(), r.sub, r.sub + r.nsub);
        } else {
            children.push_back(r.id);
            parents.push_back(r.parent);
        }
    }
    int32_t modules = 0;
    // Runs from the last index to the first, so rows must be in ascending order: with rows 2 and
    // 5, deleting 5 first leaves index 2 correct.
    for (int32_t i = n - 1; i >= 0; --i)
        if (ord_cur_delete_row(doc, rows[i]) == 1)
            ++modules;
    for (int32_t id : subs) {
        if (deleteSubs) {
            ord_delete_row(doc, id);
            continue;
        }
        ord_rowtype sub;
        if (ord_get_row(doc, id, &sub) != 0)
            continue;
        // Clearing both fields makes the sub a main row that no longer counts as automatic through
        // its autosubkind.
        sub.autosubkind = 0;
        sub.parent = 0;
        ord_update_row(doc, &sub);
        ord_row_release(&sub);
    }
    for (size_t i = 0; i < children.size(); ++i) {
        ord_rowtype main;
        if (ord_get_row(doc, parents[i], &main) != 0)
            continue;
        ord_row_remove_subproduct(&main, children[i]);
        ord_update_row(doc, &main);
        ord_row_release(&main);
    }
    return modules;
}

// Swaps the row with its neighbour, up for a negative direction, and returns its new index, or -1
// when the move limits or the swap refuse.
int32_t ordlist_move_row(ord_documenttype* doc, int32_t d, int direction)
{
    int32_t lowest = 0, highest = 0;
    if (ord_row_move_limits(doc, doc->curpos, d, &lowest, &highest) != 0)
        return -1;
    int32_t target = d + (direction < 0 ? -1 : 1);
    if ((direction < 0 && d <= lowest) || (direction > 0 && d >= highest))
        return -1;
    if (ord_cur_swap_rows(doc, d, target) != 0)
        return -1;
    return target;
}

// Trims the current position off the range when it is at either end. Of 3 positions, the first
// gives 1 to 2 and the last 0 to 1; the middle one gives 0 to 2, and choosing itself is refused by
// the move. A single position leaves no target and returns -1.
int ordlist_move_target_range(const ord_documenttype* doc, int32_t* lowest, int32_t* highest)
{
    const int32_t c = doc->curpos, m = doc->positions.count;
    *lowest = c == 0 ? 1 : 0;
    *highest = c == m - 1 ? m - 2 : m - 1;
    return *lowest <= *highest ? 0 : -1;
}

// Checks the target and every row before changing anything: -1 for a bad target or index, -2 if
// any row is automatic. The rows are appended to the target in their given order, which must be
// ascending, and the source position is selected again at the end.
int ordlist_move_rows_to_position(ord_documenttype* doc, const int32_t* rows, int32_t n, int32_t target,
                                  int* modulesChanged)
{
    *modulesChanged = 0;
    const int32_t source = doc->curpos;
    if (target < 0 || target >= doc->positions.count || target == source)
        return -1;
    const ord_rowtype* all = ord_pos_rows(&doc->cur);
    for (int32_t i = 0; i < n; ++i)
        if (rows[i] < 0 || rows[i] >= doc->cur.rows.count)
            return -1;
    for (int32_t i = 0; i < n; ++i)
        if (ordlist_row_is_automatic(&all[rows[i]]))
            return -2;
    std::vector<ord_rowtype> moving(n);
    int32_t k = 0, t = 0;
    for (int32_t i = 0; i < n; ++i) {
        ord_cur_get_row(doc, rows[i], &moving[i]);
        if (ord_list_ops_detail::has_module(moving[i]))
            ++k;
    }
    // Compares the module rows being moved (k) with all those in the position (t), and so must run
    // before the deletion. Moving 1 of 2 splits them: every moved row gets the module bits and
    // modulesChanged becomes 1. Moving all of them, or having none, leaves both as they are.
    for (int32_t i = 0; i < doc->cur.rows.count; ++i)
        if (ord_list_ops_detail::has_module(all[i]))
            ++t;
    for (int32_t i = n - 1; i >= 0; --i)
        ord_cur_delete_row(doc, rows[i]);
    ord_pos_select(doc, target);
    for (ord_rowtype& row : moving) {
        ord_row_clear_numbers(&row);
        if (k != t)
            ord_row_set_module_bits(&row, 4);
        ord_cur_append_row(doc, &row);
        ord_row_release(&row);
    }
    ord_pos_select(doc, source);
    if (doc->postextmode == 1)
        ord_refresh_pos_texts(doc);
    *modulesChanged = k != t ? 1 : 0;
    return 0;
}

// Gives one line per valid row, with 1-based numbers: row index 2 of position index 1 starts with
// "P2.3", then a tab, the codes, a tab and the quantity. CR LF stands between lines, not after the
// last.
std::string ordlist_export_text(ord_documenttype* doc, const int32_t* rows, int32_t n)
{
    std::string text;
    const ord_rowtype* all = ord_pos_rows(&doc->cur);
    for (int32_t i = 0; i < n; ++i) {
        if (rows[i] < 0 || rows[i] >= doc->cur.rows.count)
            continue;
        const ord_rowtype& r = all[rows[i]];
        char code[4 * 32 + 8] = "";
        std::snprintf(code, sizeof code, "%s", r.code[0]);
        for (int p = 1; p < 4; ++p) {
            // Empty parts leave no stray comma: "A", "", "B" becomes "A,B".
            if (!r.code[p][0])
                continue;
            std::strncat(code, ",", sizeof code - std::strlen(code) - 1);
            std::strncat(code, r.code[p], sizeof code - std::strlen(code) - 1);
        }
        ord_set_colour_param(code, sizeof code, r.colour);
        char line[sizeof code + 64];
        std::snprintf(line, sizeof line, "%sP%ld.%ld\t%s\t%hd", text.empty() ? "" : "\r\n",
                      static_cast<long>(doc->curpos + 1), static_cast<long>(rows[i] + 1), code, r.quantity);
        text += line;
    }
    return text;
}

// Here n is the number of selected rows and d the row that the row-specific entries are judged by.
// When e is set, the entries that act on existing rows, such as copy, delete and edit, are off,
// while insert and paste need only n to be 1.
ordlist_menustatetype ordlist_menu_state(ord_documenttype* doc, int32_t n, bool e, int32_t d)
{
    ordlist_menustatetype m{};
    const bool some = n >= 1 && !e;
    m.insert = n == 1;
    m.copy = some;
    m.paste = m.pastemulti = ordlist_buffer_count() > 0 && n == 1;
    m.undo = ordlist_undo_rows(doc) > 0;
    m.movepos = some && doc->positions.count >= 2;
    m.del = some;
    m.edit = m.show = n == 1 && !e;
    int32_t lowest = 0, highest = -1;
    if (d >= 0 && d < doc->cur.rows.count) {
        const ord_rowtype& r = ord_pos_rows(&doc->cur)[d];
        int16_t bnb = 0;
        char pnb[32] = "";
        m.beam = r.partext && qa_varbuf_find_sho(r.partext, "BNB", &bnb) >= 1 && bnb > 0;
        m.panel = r.partext && qa_varbuf_find_sz(r.partext, "PNB", pnb, sizeof pnb) >= 1 && pnb[0];
        if (m.edit) {
            // A result of 1 or more enables the drawing entry, but only 2 enables the DXF entry as
            // well.
            const int drawing = rowdraw_has_drawing_data(&r);
            m.drawing = drawing >= 1;
            m.rowdxf = drawing == 2;
        }
        ord_row_move_limits(doc, doc->curpos, d, &lowest, &highest);
        m.moveup = d > lowest && d < doc->cur.rows.count;
        m.movedown = d < highest;
    }
    return m;
}
