/*
 * Keeps a quotation document in memory as an array of positions, each owning an array of rows that
 * own heap data themselves. doc->cur is a plain copy of the position at curpos and shares its row
 * block: a change of the row count or block made through cur is written back with store_cur, and a
 * change made in the array is followed by refresh_cur. Rows refer to each other across positions
 * by identifier, a sub-product through parent and its main row through the sub list. ord_init must
 * come before the other calls on a document, and ord_release ends its use.
 */
#include "ord_document.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "app_mainwnd.h"
#include "app_menus.h"
#include "app_provisional.h"
#include "app_util.h"
#include "app_dates.h"
#include "memo/qa_guid.h"
#include "messages/qa_msgbox.h"
#include "varbuf/qa_varbuf.h"
#include "ord_prices.h"
#include "ord_row.h"

namespace ord_document_detail {

ord_positiontype* positions(const ord_documenttype* doc)
{
    return static_cast<ord_positiontype*>(doc->positions.items);
}

// curpos is -1 after ord_clear, so a document can be without a current position.
bool cur_valid(const ord_documenttype* doc)
{
    return doc->curpos >= 0 && doc->curpos < doc->positions.count;
}

// The working copy goes back into the array: both share the row block, but
// the block may have moved when the working copy's array grew.
void store_cur(ord_documenttype* doc)
{
    if (cur_valid(doc))
        gwarray_set(&doc->positions, doc->curpos, &doc->cur);
}

void refresh_cur(ord_documenttype* doc)
{
    // Without a valid position cur is zeroed, so its row count is 0 and it holds no pointer to
    // rows that may have been freed.
    if (cur_valid(doc))
        gwarray_get(&doc->positions, doc->curpos, &doc->cur);
    else
        std::memset(&doc->cur, 0, sizeof doc->cur);
}

// Frees what the rows own but not the block that holds them; the array is left for the caller to
// release.
void release_rows(gwarray* rows)
{
    auto* items = static_cast<ord_rowtype*>(rows->items);
    for (int32_t i = 0; i < rows->count; ++i)
        ord_row_release(&items[i]);
}

// Renumbers every row from 1 with parents and sub-product lists mapped.
void renumber_rows(ord_documenttype* doc)
{
    // The map must be complete before a link is translated, since a parent or sub-product may
    // stand in a later position; hence two passes. Rows with identifiers 7 and 9 become 1 and 2,
    // and a parent of 9 then becomes 2.
    std::unordered_map<int32_t, int32_t> map;
    int32_t next = 1;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype& pos = positions(doc)[p];
        for (int32_t r = 0; r < pos.rows.count; ++r) {
            ord_rowtype& row = ord_pos_rows(&pos)[r];
            // A row without a positive identifier gets a number but no map entry, as no link can
            // mean it.
            if (row.id > 0)
                map[row.id] = next;
            row.id = next++;
        }
    }
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype& pos = positions(doc)[p];
        for (int32_t r = 0; r < pos.rows.count; ++r) {
            ord_rowtype& row = ord_pos_rows(&pos)[r];
            if (row.parent > 0) {
                auto it = map.find(row.parent);
                // A parent that is not in the document is dropped to 0 rather than kept, because
                // its old number may now belong to another row.
                row.parent = it == map.end() ? 0 : it->second;
            }
            // Packs the list in place; n never runs ahead of i. With 7 mapped to 1, 9 to 2 and 8
            // unknown, the list 7, 8, 9 becomes 1, 2, 0 and nsub becomes 2.
            int n = 0;
            for (int i = 0; i < row.nsub; ++i) {
                auto it = map.find(row.sub[i]);
                if (it != map.end())
                    row.sub[n++] = it->second;
            }
            for (int i = n; i < row.nsub; ++i)
                row.sub[i] = 0;
            row.nsub = static_cast<int16_t>(n);
        }
    }
    doc->nextrowid = next;
    refresh_cur(doc);
}

} // namespace ord_document_detail

// The one global document, made on first use and kept until the program ends. Only the record is
// made here; ord_init sets up its arrays.
ord_documenttype* ord_document()
{
    static ord_documenttype* doc = new ord_documenttype();
    return doc;
}

ord_positiontype* ord_pos_at(ord_documenttype* doc, int32_t index)
{
    // The result points into the array's block, so it must not be kept across a call that adds or
    // removes positions.
    if (index < 0 || index >= doc->positions.count)
        return nullptr;
    return &ord_document_detail::positions(doc)[index];
}

ord_rowtype* ord_pos_rows(ord_positiontype* pos)
{
    return static_cast<ord_rowtype*>(pos->rows.items);
}

void ord_new_identity(char* out, size_t size)
{
    char guid[QA_GUID_SIZE] = "";
    qa_create_guid(guid);
    std::snprintf(out, size, "%s", guid);
}

// Meant for a document with no positions: the name follows from the count, P1 at count 0, and
// index 0 is then selected. The local record is copied into the array.
void ord_add_first_position(ord_documenttype* doc)
{
    ord_positiontype pos;
    ord_pos_init(&pos);
    ord_pos_name(doc->positions.count, pos.name, sizeof pos.name);
    gwarray_append(&doc->positions, &pos);
    ord_pos_select(doc, 0);
}

// The arrays need their element sizes before the first position is appended. The old content is
// overwritten, not freed, so a document in use needs ord_release first.
void ord_init(ord_documenttype* doc)
{
    std::memset(doc, 0, sizeof *doc);
    gwarray_init(&doc->positions, sizeof(ord_positiontype));
    gwarray_init(&doc->delgroups, sizeof(ord_deliverygrouptype));
    ord_add_first_position(doc);
    ord_doc_defaults(doc);
}

// ord_clear goes first because it frees the rows, which it reaches through the positions array.
void ord_release(ord_documenttype* doc)
{
    ord_clear(doc);
    gwarray_release(&doc->positions);
    gwarray_release(&doc->delgroups);
}

// Leaves the document with no position at all; ord_new adds an empty one and ord_copy fills in
// those of its source. The document must have been initialised, since its positions are walked to
// free their rows.
void ord_clear(ord_documenttype* doc)
{
    gwarray_reset(&doc->delgroups);
    for (int32_t p = 0; p < doc->positions.count; ++p)
        ord_pos_release(&ord_document_detail::positions(doc)[p]);
    gwarray_reset(&doc->positions);
    doc->filename[0] = '\0';
    std::memset(&doc->header, 0, sizeof doc->header);
    doc->postextmode = 0;
    std::memset(&doc->extra, 0, sizeof doc->extra);
    std::memset(doc->partners, 0, sizeof doc->partners);
    std::memset(&doc->settings, 0, sizeof doc->settings);
    ord_new_identity(doc->header.identity, sizeof doc->header.identity);
    doc->state = ORD_STATE_NEW;
    doc->sharedlock = 0;
    doc->locktag[0] = '\0';
    doc->curpos = -1;
    doc->nextrowid = 1;
    doc->counter2 = 10000;
    std::memset(&doc->cur, 0, sizeof doc->cur);
    app_set_title(app_mainwnd());
}

int ord_new(ord_documenttype* doc)
{
    ord_clear(doc);
    ord_add_first_position(doc);
    doc->state = ORD_STATE_NEW;
    doc->sharedlock = 0;
    ord_doc_defaults(doc);
    return 0;
}

// Sets the row counter back to 1, which is right only while the document has no rows, as in
// ord_init and ord_new.
void ord_doc_defaults(ord_documenttype* doc)
{
    doc->sharedlock = 0;
    doc->settings.surcharge[1].on = 3;
    ord_header_defaults(&doc->header);
    doc->nextrowid = 1;
    doc->counter2 = 10000;
}

void ord_header_defaults(ord_headertype* h)
{
    h->flag1117 = 0;
    h->orderkind = 0;
    std::strcpy(h->incoterm, "EXW");
    std::strcpy(h->incotermplace, "??");
    std::strcpy(h->t1516, "3000");
    std::strcpy(h->currency, "EUR");
    std::strcpy(h->t1518, "01");
    std::strcpy(h->t1519, "1");
    std::strcpy(h->t1557, "1");
    ord_default_delivery_date(h);
    gwdate_today(&h->quotedate);
    // The validity starts at today plus three months and moves on a day at a time until
    // ord_check_delivery_date accepts it, with at most ten steps.
    gwdate valid = h->quotedate;
    date_add_months(&valid, 3);
    for (int i = 0; i < 10 && !ord_check_delivery_date(nullptr, &valid); ++i)
        date_next_day(&valid);
    h->validdate = valid;
    h->validcopy = valid;
    ord_new_identity(h->identity, sizeof h->identity);
}

void ord_default_delivery_date(ord_headertype* header)
{
    // The date of the sales organisation counts only when the call succeeds and the year is
    // filled; otherwise today is taken.
    gwdate date{};
    if (psel_sales_org_date(header->salesorg, &date) == 0 && date.year != 0)
        header->deliverydate = date;
    else
        gwdate_today(&header->deliverydate);
}

// A deep copy into an initialised target, which also takes over state, file name, identity and row
// counter. Copying a document onto itself returns at once, because clearing the target would
// destroy the source.
int ord_copy(ord_documenttype* target, const ord_documenttype* source)
{
    if (target == source)
        return 0;
    ord_clear(target);
    std::memcpy(target->filename, source->filename, sizeof target->filename);
    target->header = source->header;
    target->postextmode = source->postextmode;
    target->extra = source->extra;
    std::memcpy(target->partners, source->partners, sizeof target->partners);
    target->settings = source->settings;
    target->state = source->state;
    target->sharedlock = source->sharedlock;
    std::memcpy(target->locktag, source->locktag, sizeof target->locktag);
    target->nextrowid = source->nextrowid;
    target->counter2 = source->counter2;
    int rc = 0;
    for (int32_t p = 0; p < source->positions.count; ++p) {
        ord_positiontype pos;
        ord_pos_init(&pos);
        // A failure is remembered in rc but does not stop the copy: the position is still appended
        // with the rows that could be copied.
        if (ord_pos_copy(&pos, &ord_document_detail::positions(source)[p]) != 0)
            rc = -1;
        gwarray_append(&target->positions, &pos);
    }
    target->curpos = source->curpos;
    // cur is loaded from the target's own array; taking over the source's cur would leave it
    // pointing at the source's rows.
    ord_document_detail::refresh_cur(target);
    gwarray_append_array(&target->delgroups, &source->delgroups);
    return rc;
}

// Hands out the counter and moves it on. When the limit forces a renumbering, identifiers a caller
// noted earlier no longer fit their rows and must be read again.
int32_t ord_new_row_id(ord_documenttype* doc)
{
    if (doc->nextrowid > ORD_ROW_ID_LIMIT || doc->nextrowid < 1) {
        // Renumbering keeps identifiers positive and unique where handing
        // out the counter past its limit would not.
        ord_document_detail::renumber_rows(doc);
        app_msgbox(nullptr, 1941, "Warning row identifier counter limit reached\r\nCreate new project");
    }
    return doc->nextrowid++;
}

// Sets the counter one above the largest identifier: rows 3, 8 and 5 give 9, and a document
// without rows gives 1.
void ord_recount_row_ids(ord_documenttype* doc)
{
    int32_t top = 0;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype& pos = ord_document_detail::positions(doc)[p];
        for (int32_t r = 0; r < pos.rows.count; ++r)
            if (ord_pos_rows(&pos)[r].id > top)
                top = ord_pos_rows(&pos)[r].id;
    }
    // A file may hold the largest identifier there is: the counter then
    // stays at it, past its limit, and the next new row renumbers the rows.
    doc->nextrowid = top < INT32_MAX ? top + 1 : top;
}

void ord_renumber_rows(ord_documenttype* doc)
{
    ord_document_detail::renumber_rows(doc);
}

// The recount comes first so that new identifiers lie above those in use: 4, 0, 6 becomes 4, 7, 6.
// Should the counter reach its limit on the way, the renumbering gives every row a positive number
// and the later rows no longer meet the test.
void ord_assign_row_ids(ord_documenttype* doc)
{
    ord_recount_row_ids(doc);
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype& pos = ord_document_detail::positions(doc)[p];
        for (int32_t r = 0; r < pos.rows.count; ++r)
            if (ord_pos_rows(&pos)[r].id <= 0)
                ord_pos_rows(&pos)[r].id = ord_new_row_id(doc);
    }
    ord_document_detail::refresh_cur(doc);
}

// Overwrites the record without freeing anything, so it is for a fresh record; ord_pos_clear is
// the one for a position that holds rows.
void ord_pos_init(ord_positiontype* pos)
{
    std::memset(pos, 0, sizeof *pos);
    gwarray_init(&pos->rows, sizeof(ord_rowtype));
}

void ord_pos_clear(ord_positiontype* pos)
{
    ord_pos_release(pos);
    ord_pos_init(pos);
}

// The rows' own data must go before the block, which holds the only pointers to it.
void ord_pos_release(ord_positiontype* pos)
{
    ord_document_detail::release_rows(&pos->rows);
    gwarray_release(&pos->rows);
}

// The copy is built apart, and the target's old rows are released only once it is complete. The
// target must be initialised, as its rows are freed. A row that fails is left out and makes the
// result -1, while the others are kept.
int ord_pos_copy(ord_positiontype* target, const ord_positiontype* source)
{
    ord_positiontype copy;
    ord_pos_init(&copy);
    std::memcpy(copy.name, source->name, sizeof copy.name);
    copy.number = source->number;
    int rc = 0;
    const auto* rows = static_cast<const ord_rowtype*>(source->rows.items);
    for (int32_t r = 0; r < source->rows.count; ++r) {
        ord_rowtype row;
        ord_row_init(&row);
        // Once appended, the row's data belongs to the array, so the local record is released only
        // on failure.
        if (ord_row_copy(&row, &rows[r]) != 0 || gwarray_append(&copy.rows, &row) != 0) {
            ord_row_release(&row);
            rc = -1;
        }
    }
    if (target != source)
        ord_pos_release(target);
    *target = copy;
    return rc;
}

void ord_pos_name(int32_t index, char* out, size_t size)
{
    std::snprintf(out, size, "P%d", static_cast<int>(index + 1));
}

// The record is copied as it is, with its pointer to the rows: after a 0 the document owns them
// and the caller must not release pos.
int ord_pos_append(ord_documenttype* doc, const ord_positiontype* pos)
{
    int rc = gwarray_append(&doc->positions, pos);
    ord_document_detail::refresh_cur(doc);
    return rc == 0 ? 0 : -1;
}

int ord_pos_select(ord_documenttype* doc, int32_t n)
{
    // An index out of range leaves the current position as it was.
    if (n < 0 || n >= doc->positions.count)
        return -1;
    doc->curpos = n;
    ord_document_detail::refresh_cur(doc);
    return 0;
}

int ord_pos_next(ord_documenttype* doc)
{
    if (doc->curpos + 1 >= doc->positions.count)
        return -1;
    return ord_pos_select(doc, doc->curpos + 1);
}

int ord_pos_prev(ord_documenttype* doc)
{
    if (doc->curpos <= 0)
        return -1;
    return ord_pos_select(doc, doc->curpos - 1);
}

// Brings curpos back into range after positions were removed: at 4 with three positions left it
// becomes 2. With none left cur is emptied and the result is -1.
int ord_pos_refresh(ord_documenttype* doc)
{
    if (doc->positions.count == 0) {
        std::memset(&doc->cur, 0, sizeof doc->cur);
        return -1;
    }
    if (doc->curpos >= doc->positions.count)
        doc->curpos = doc->positions.count - 1;
    ord_document_detail::refresh_cur(doc);
    return 0;
}

// Marks the rows of the current position whose part text holds an MST entry, whatever its value,
// and then the given engine rows that have designs. rows may be null, and the second step runs
// even without a current position.
void ord_mark_modules_changed(ord_documenttype* doc, ord_engrowtype* rows, int32_t count)
{
    if (ord_document_detail::cur_valid(doc)) {
        ord_rowtype* items = ord_pos_rows(&doc->cur);
        int16_t state = 0;
        for (int32_t r = 0; r < doc->cur.rows.count; ++r)
            if (items[r].partext && qa_varbuf_find_sho(items[r].partext, "MST", &state) == 1)
                ord_row_set_module_bits(&items[r], 4);
        ord_document_detail::store_cur(doc);
    }
    for (int32_t i = 0; rows && i < count; ++i)
        if (rows[i].designs > 0)
            rows[i].recalc = 1;
}

// Stores pos at n when that index exists, else over the last position when that one is empty, else
// at the end. With n = -1 and an empty P1 the result is 0; if P1 has rows it is 1. The rows pass
// to the document, so the caller must not release them.
int32_t ord_pos_put(ord_documenttype* doc, int32_t n, const ord_positiontype* pos)
{
    ord_positiontype stored = *pos;
    int32_t used;
    if (n >= 0 && n < doc->positions.count) {
        ord_positiontype& old = ord_document_detail::positions(doc)[n];
        // A replaced position keeps its own number, whatever pos carries.
        stored.number = old.number;
        // pos may be a copy of this very position, such as cur, sharing its block; releasing it
        // then would free the rows about to be stored.
        if (old.rows.items != pos->rows.items)
            ord_pos_release(&old);
        gwarray_set(&doc->positions, n, &stored);
        used = n;
    } else if (doc->positions.count > 0 &&
               ord_document_detail::positions(doc)[doc->positions.count - 1].rows.count == 0) {
        used = doc->positions.count - 1;
        ord_positiontype& last = ord_document_detail::positions(doc)[used];
        if (last.rows.items != pos->rows.items)
            ord_pos_release(&last);
        gwarray_set(&doc->positions, used, &stored);
    } else {
        gwarray_append(&doc->positions, &stored);
        used = doc->positions.count - 1;
    }
    ord_document_detail::refresh_cur(doc);
    return used;
}

// A position must stay after those holding the main rows of its sub-products and before those
// holding the sub-products of its own rows. For position 3 with a parent in 1 and a sub-product in
// 5 the limits are 2 and 4. Links within the position, or to rows that are not found, set no
// limit.
int ord_pos_move_limits(const ord_documenttype* doc, int32_t index, int32_t* lowest, int32_t* highest)
{
    if (index < 0 || index >= doc->positions.count)
        return -1;
    int32_t lo = 0;
    int32_t hi = doc->positions.count - 1;
    ord_positiontype& pos = ord_document_detail::positions(doc)[index];
    for (int32_t r = 0; r < pos.rows.count; ++r) {
        const ord_rowtype& row = ord_pos_rows(&pos)[r];
        int32_t p = -1, i = -1;
        if (row.parent > 0 && ord_find_row(doc, row.parent, &p, &i) == 0 && p != index && p + 1 > lo)
            lo = p + 1;
        for (int s = 0; s < row.nsub; ++s)
            if (ord_find_row(doc, row.sub[s], &p, &i) == 0 && p != index && p - 1 < hi)
                hi = p - 1;
    }
    *lowest = lo;
    *highest = hi;
    return 0;
}

// Clears from the given position to the end of the document; a negative index starts at the first.
void ord_clear_row_numbers_from(ord_documenttype* doc, int32_t index)
{
    for (int32_t p = index < 0 ? 0 : index; p < doc->positions.count; ++p) {
        ord_positiontype& pos = ord_document_detail::positions(doc)[p];
        for (int32_t r = 0; r < pos.rows.count; ++r)
            ord_row_clear_numbers(&ord_pos_rows(&pos)[r]);
    }
    ord_document_detail::refresh_cur(doc);
}

// out receives a copy with its own data, which the caller releases. It is initialised without
// being freed, so it must not own anything on entry, and a bad index leaves it untouched.
int ord_cur_get_row(ord_documenttype* doc, int32_t i, ord_rowtype* out)
{
    if (!ord_document_detail::cur_valid(doc) || i < 0 || i >= doc->cur.rows.count)
        return -1;
    ord_row_init(out);
    return ord_row_copy(out, &ord_pos_rows(&doc->cur)[i]);
}

int ord_cur_set_row(ord_documenttype* doc, int32_t i, const ord_rowtype* row)
{
    if (!ord_document_detail::cur_valid(doc) || i < 0 || i >= doc->cur.rows.count)
        return -1;
    // The row is written in the block that cur and the array share and the count stays the same,
    // so no store_cur is needed.
    return ord_row_copy(&ord_pos_rows(&doc->cur)[i], row);
}

// Inserts a copy of the row before index i, or at the end for a negative i; the caller still owns
// its own row.
int ord_cur_insert_row(ord_documenttype* doc, int32_t i, const ord_rowtype* row)
{
    if (!ord_document_detail::cur_valid(doc))
        return -1;
    ord_rowtype copy;
    ord_row_init(&copy);
    ord_row_copy(&copy, row);
    if (gwarray_insert(&doc->cur.rows, i < 0 ? doc->cur.rows.count : i, &copy) != 0) {
        ord_row_release(&copy);
        return -1;
    }
    // The insertion changed the count, and perhaps the block, in cur alone. Without this the array
    // would keep the old count and a pointer that may be stale.
    ord_document_detail::store_cur(doc);
    return 0;
}

int ord_cur_append_row(ord_documenttype* doc, const ord_rowtype* row)
{
    return ord_cur_insert_row(doc, -1, row);
}

// The result tells more than success: 1 when the deleted row had a BNB value above 0, 0 when it
// had not, -1 when there was no such row.
int ord_cur_delete_row(ord_documenttype* doc, int32_t i)
{
    if (!ord_document_detail::cur_valid(doc) || i < 0 || i >= doc->cur.rows.count)
        return -1;
    ord_rowtype& row = ord_pos_rows(&doc->cur)[i];
    int16_t bnb = 0;
    // Read before the release, while the row still owns its part text.
    int module = row.partext && qa_varbuf_find_sho(row.partext, "BNB", &bnb) == 1 && bnb > 0 ? 1 : 0;
    ord_row_release(&row);
    gwarray_delete(&doc->cur.rows, i);
    ord_document_detail::store_cur(doc);
    return module;
}

int ord_cur_swap_rows(ord_documenttype* doc, int32_t i, int32_t j)
{
    int32_t n = doc->cur.rows.count;
    if (!ord_document_detail::cur_valid(doc) || i < 0 || i >= n || j < 0 || j >= n)
        return -1;
    ord_rowtype* rows = ord_pos_rows(&doc->cur);
    // Plain record copies carry the ownership along, and the swap happens in the shared block, so
    // the array needs no update.
    ord_rowtype t = rows[i];
    rows[i] = rows[j];
    rows[j] = t;
    return 0;
}

// to is the index the first moved row has afterwards, not the row to insert before. Moving 2 rows
// from 1 to 2 turns A B C D E into A D B C E.
int ord_cur_move_rows(ord_documenttype* doc, int32_t from, int32_t count, int32_t to)
{
    const int32_t n = doc->cur.rows.count;
    // Compared with n - count because from + count could overflow for large arguments.
    if (!ord_document_detail::cur_valid(doc) || count < 0 || from < 0 || from > n - count || to < 0 ||
        to > n - count)
        return -1;
    // Each row is a plain record that owns its heap data: moving the records
    // moves the ownership with them.
    ord_rowtype* rows = ord_pos_rows(&doc->cur);
    if (to < from)
        std::rotate(rows + to, rows + from, rows + from + count);
    else
        std::rotate(rows + from, rows + from + count, rows + to + count);
    ord_document_detail::store_cur(doc);
    return 0;
}

// Scans the whole document in order, so the time grows with the number of rows, and of duplicate
// identifiers the first is found.
int ord_find_row(const ord_documenttype* doc, int32_t id, int32_t* pos, int32_t* row)
{
    *pos = -1;
    *row = -1;
    // Zero and below mean no identifier; searching for them would hit rows that have not been
    // given one.
    if (id <= 0)
        return -1;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype& ps = ord_document_detail::positions(doc)[p];
        const ord_rowtype* rows = ord_pos_rows(&ps);
        for (int32_t r = 0; r < ps.rows.count; ++r) {
            if (rows[r].id == id) {
                *pos = p;
                *row = r;
                return 0;
            }
        }
    }
    return -1;
}

int ord_get_row(const ord_documenttype* doc, int32_t id, ord_rowtype* out)
{
    int32_t p, r;
    // Done before the search, so out is an initialised row even when the result is -1.
    ord_row_init(out);
    if (ord_find_row(doc, id, &p, &r) != 0)
        return -1;
    return ord_row_copy(out, &ord_pos_rows(&ord_document_detail::positions(doc)[p])[r]);
}

// The row to overwrite is found by the identifier in the given row, in whichever position it
// stands.
int ord_update_row(ord_documenttype* doc, const ord_rowtype* row)
{
    int32_t p, r;
    if (ord_find_row(doc, row->id, &p, &r) != 0)
        return -1;
    int rc = ord_row_copy(&ord_pos_rows(&ord_document_detail::positions(doc)[p])[r], row);
    ord_document_detail::refresh_cur(doc);
    return rc;
}

// Removes the row alone; parent and sub entries in other rows that name it are not changed here.
int ord_delete_row(ord_documenttype* doc, int32_t id)
{
    int32_t p, r;
    if (ord_find_row(doc, id, &p, &r) != 0)
        return -1;
    ord_positiontype& pos = ord_document_detail::positions(doc)[p];
    ord_row_release(&ord_pos_rows(&pos)[r]);
    gwarray_delete(&pos.rows, r);
    // If the row stood in the current position, cur still has the old count until it is reloaded.
    ord_document_detail::refresh_cur(doc);
    return 0;
}

// Returns the nonzero owner reported by the first position with a match and stops there, or 0 when
// no position has one.
int32_t ord_replace_subproduct_id(ord_documenttype* doc, int32_t oldId, int32_t newId)
{
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        int32_t owner = ord_rows_replace_subproduct(&ord_document_detail::positions(doc)[p].rows, oldId, newId);
        if (owner != 0) {
            ord_document_detail::refresh_cur(doc);
            return owner;
        }
    }
    return 0;
}

// A neighbour with a loaded number is a barrier on its side. For row 3 of six, with a loaded
// number on row 2 only, the limits are 3 and 5.
int ord_row_move_limits(const ord_documenttype* doc, int32_t pos, int32_t row, int32_t* lowest, int32_t* highest)
{
    if (pos < 0 || pos >= doc->positions.count)
        return -1;
    ord_positiontype& ps = ord_document_detail::positions(doc)[pos];
    if (row < 0 || row >= ps.rows.count)
        return -1;
    const ord_rowtype* rows = ord_pos_rows(&ps);
    *lowest = 0;
    *highest = ps.rows.count - 1;
    if (row > 0 && rows[row - 1].loadednumber > 0)
        *lowest = row;
    if (row + 1 < ps.rows.count && rows[row + 1].loadednumber > 0)
        *highest = row;
    return 0;
}

// Tells whether n new rows at index leave enough whole numbers between the loaded numbers around
// them. With 10, an unnumbered row and 13, one row put before the 13 fits: 13 - 10 - 1 = 2 numbers
// for 2 rows. Two new rows would need 3, so the result is 0.
int ord_rows_fit(const ord_documenttype* doc, int32_t index, int32_t n)
{
    const ord_positiontype& ps = doc->cur;
    const auto* rows = static_cast<const ord_rowtype*>(ps.rows.items);
    int32_t count = ps.rows.count;
    if (index > count)
        index = count;
    // c is the nearest loaded number above, 0 if there is none; k counts the new rows and the
    // unnumbered rows between the two loaded ones, as each needs a number.
    int32_t c = 0;
    int32_t k = n;
    for (int32_t i = index - 1; i >= 0; --i) {
        if (rows[i].loadednumber > 0) {
            c = rows[i].loadednumber;
            break;
        }
        ++k;
    }
    for (int32_t i = index < 0 ? 0 : index; i < count; ++i) {
        if (rows[i].loadednumber > 0)
            return rows[i].loadednumber - c - 1 >= k ? 1 : 0;
        ++k;
    }
    // No loaded number follows, so nothing bounds the numbering from above.
    return 1;
}
