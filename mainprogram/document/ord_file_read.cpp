#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app_provisional.h"
#include "app_util.h"
#include "app_codetext.h"
#include "app_warnlog.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "language/qlg_texts.h"
#include "messages/qa_msgbox.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_file_check.h"
#include "ord_file_fields.h"
#include "ord_file_ranges.h"
#include "ord_prices.h"
#include "ord_row.h"

namespace ord_file_read_detail {

std::string object_id(qb_file_handle db, const qb_record* rec)
{
    char cls[16] = {}, obj[16] = {}, text[32] = {};
    qbgetID(db, rec, cls, obj);
    qbobjIDtosz(db, obj, text);
    return text;
}

// The number of four digits at the start of the key, or 0.
int32_t key_number(const std::string& key, size_t at)
{
    if (key.size() < at + 4)
        return 0;
    int32_t n = 0;
    for (size_t i = at; i < at + 4; ++i) {
        if (key[i] < '0' || key[i] > '9')
            return 0;
        n = n * 10 + (key[i] - '0');
    }
    return n;
}

// The row an OT or OL record names, or null.
ord_rowtype* keyed_row(const std::string& key, ord_documenttype* doc)
{
    ord_positiontype* pos = ord_pos_at(doc, key_number(key, 0) - 1);
    if (!pos)
        return nullptr;
    int32_t r = key_number(key, 4) - 1;
    if (r < 0 || r >= pos->rows.count)
        return nullptr;
    return &ord_pos_rows(pos)[r];
}

ord_rowtype* keyed_row(qb_file_handle db, const qb_record* rec, ord_documenttype* doc)
{
    return keyed_row(object_id(db, rec), doc);
}

// "\nP<p>.<r>" of a row key, with the row's code when the row is known.
std::string key_ref(const std::string& key, const ord_rowtype* row)
{
    const int p = key_number(key, 0), r = key_number(key, 4);
    if (!row)
        return "\nP" + std::to_string(p) + "." + std::to_string(r);
    ord_codeblocktype block{};
    block.kind = row->kind;
    std::snprintf(block.code, sizeof block.code, "%s", row->code[0]);
    for (int i = 0; i < 3; ++i)
        std::snprintf(block.subcode[i], sizeof block.subcode[i], "%s", row->code[i + 1]);
    char ref[200];
    ord_row_ref_text(&block, p - 1, r - 1, ref, sizeof ref);
    return ref;
}

// A warning log line's text in the user's language: what the program did
// with a damaged record; the row or key it names is added after it.
std::string note_text(int32_t number, const char* english)
{
    char text[200];
    return qlg_copy_def(text, number, sizeof text, english);
}

// One line of the warning log for each record that was read in part.
void note_refused(std::vector<std::string>* notes, int refused, const std::string& where)
{
    if (refused > 0)
        notes->push_back(note_text(26036, "Numbers that are not valid (not finite) were left out:") + where);
}

// A piece count or a design value outside what the program itself gives is
// not shown as if it were one: the row keeps 1 piece, the design value the
// default room's or 0, and the log names the row and the field.
void hold_to_ranges(ord_rowtype* row, const std::string& ref, std::vector<std::string>* notes)
{
    if (!ord_pieces_in_range(row->quantity)) {
        char head[200];
        std::snprintf(head, sizeof head, "%s", note_text(26046, "Piece count out of range (1 ... {max}), taken as 1:").c_str());
        app_str_replace(head, sizeof head, "{max}", std::to_string(ORD_MAX_PIECES).c_str());
        notes->push_back(head + ref + "\n" + note_text(2648, "Pieces:") + " " + std::to_string(row->quantity));
        row->quantity = 1;
    }
    if (!row->partext)
        return;
    std::string text = row->partext;
    const std::vector<std::string> refused = ord_design_values_refused(&text);
    if (refused.empty())
        return;
    std::string note = note_text(26047, "Room values or airflows out of their range or not numbers, replaced by the "
                                        "default room's value or 0:") +
                       ref;
    for (const std::string& item : refused)
        note += "\n" + item;
    notes->push_back(note);
    ord_row_set_partext(row, text.c_str());
}

// Positions up to index n exist; positions made here have their default
// names until their own record names them.
void make_positions(ord_documenttype* doc, std::vector<char>* named, int32_t n)
{
    while (doc->positions.count <= n) {
        ord_positiontype pos;
        ord_pos_init(&pos);
        ord_pos_name(doc->positions.count, pos.name, sizeof pos.name);
        gwarray_append(&doc->positions, &pos);
        named->push_back(0);
    }
}

// Row identifiers link sub-products to their main rows: one past the
// counter's limit, or one that two rows carry, cannot be kept.
bool ids_need_renumbering(ord_documenttype* doc)
{
    std::unordered_set<int32_t> seen;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const int32_t id = ord_pos_rows(pos)[r].id;
            if (id > ORD_ROW_ID_LIMIT || (id > 0 && !seen.insert(id).second))
                return true;
        }
    }
    return false;
}

// After renumbering, a sub-product whose parent was the identifier that
// could not be kept takes the main row that lists it, as merging does.
void relink_subproducts(ord_documenttype* doc)
{
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype& main = ord_pos_rows(pos)[r];
            for (int i = 0; i < main.nsub; ++i) {
                int32_t sp = -1, sr = -1;
                if (ord_find_row(doc, main.sub[i], &sp, &sr) == 0) {
                    ord_rowtype& sub = ord_pos_rows(ord_pos_at(doc, sp))[sr];
                    if (sub.parent <= 0 && sub.id != main.id)
                        sub.parent = main.id;
                }
            }
        }
    }
}

void read_ai(HWND owner, ord_documenttype* doc, qb_file_handle db, const qb_record* rec,
             std::vector<std::string>* notes)
{
    if (ord_att_get_i32(db, rec, 1206, 0) < ORD_FILE_VERSION_CURRENT) {
        char text[400];
        qlg_copy_def(text, 4048, sizeof text,
                     "Warning: Data file has been saved older version of Tav than running version.\n"
                     "Orders shipping information maybe incorrect because of that.");
        app_msgbox(owner, 0, text);
    }
    note_refused(notes, ord_fields_read(db, rec, ord_fields_ai(), doc), "\nHeader");
    ord_fields_read(db, rec, ord_fields_ai_read_only(), doc);
    doc->settings.s1124 = ord_att_get_i16(db, rec, 1124, 0);
    ord_settingstype& s = doc->settings;
    if (s.ordertype[0] == '\0') {
        if (doc->header.s1141 != 0)
            std::strcpy(s.ordertype, "ZP");
        else if (doc->header.orderkind == 3)
            std::strcpy(s.ordertype, "ZF");
    }
    if (doc->header.t1557[0] == '\0')
        std::strcpy(doc->header.t1557, "1");
}

} // namespace ord_file_read_detail

int ord_read_cu(qb_file_handle db, const qb_record* rec, ord_partnertype* partner)
{
    std::memset(partner, 0, sizeof *partner);
    return ord_fields_read(db, rec, ord_fields_cu(), partner);
}

int ord_read_or(qb_file_handle db, const qb_record* rec, int32_t* pos, ord_rowtype* row, int* refused)
{
    int32_t p = ord_file_read_detail::key_number(ord_file_read_detail::object_id(db, rec), 0);
    *pos = p - 1;
    ord_row_clear(row);
    int bad = ord_fields_read(db, rec, ord_fields_or(), row);
    row->quantity = ord_att_get_i16(db, rec, 1104, 1);
    row->loadednumber = row->number1205;
    if (row->parent <= 0) {
        int32_t subs[64] = {};
        uint16_t count = 0;
        if (qbcopyatt(db, rec, 1203, &count, subs, sizeof subs)) {
            int n = std::min<int>(count, ORD_MAX_SUBPRODUCTS);
            std::memcpy(row->sub, subs, n * sizeof subs[0]);
            row->nsub = static_cast<int16_t>(n);
        }
    }
    uint16_t count = 0;
    if (qbcopyatt(db, rec, 1601, &count, row->user601, sizeof row->user601))
        row->n601 = static_cast<int16_t>(std::min<int>(count, ORD_USER601_MAX));
    int16_t kind = ord_att_get_i16(db, rec, 1162, -32768);
    if (kind == -32768) {
        kind = ord_att_get_i16(db, rec, 1122, 0);
        kind = ord_convert_old_code(kind);
    }
    row->deliverykind = kind;
    ord_att_get_wide(db, rec, 1575, 2518, row->additional, sizeof row->additional);
    wchar_t second[501];
    ord_att_get_wide(db, rec, 1578, 2519, second, sizeof second);
    if (second[0]) {
        std::wstring joined = std::wstring(row->additional) + L"\r\n" + second;
        std::wcsncpy(row->additional, joined.c_str(), 500);
        row->additional[500] = L'\0';
    }
    ord_pricetype& pr = row->price;
    pr.manualflag = ord_att_get_i16(db, rec, 1111, ord_att_get_i16(db, rec, 1110, 0));
    if (pr.manualflag) {
        int got = ord_att_read_f64(db, rec, 1406, &pr.manualprice);
        if (got < 0)
            got = ord_att_read_f64(db, rec, 1405, &pr.manualprice);
        bad += got == 1 ? 1 : 0;
    }
    int got = ord_att_read_f32(db, rec, 1311, &pr.discount3);
    if (got < 0)
        got = ord_att_read_f32(db, rec, 1303, &pr.discount3);
    bad += got == 1 ? 1 : 0;
    // The parameter text comes whole, however long.
    if (char* text = static_cast<char*>(qbcopyatt(db, rec, 1576, nullptr, nullptr, 0))) {
        ord_row_set_partext(row, text);
        qbreleaseatt(text);
    }
    row->seconddescflag = row->etolevel > 0 && row->description2[0] ? 1 : 0;
    if (refused)
        *refused = bad;
    return p < 1 || p > ORD_MAX_POSITIONS ? -1 : 0;
}

int ord_read_ot(qb_file_handle db, const qb_record* rec, ord_documenttype* doc, int* refused)
{
    ord_rowtype* row = ord_file_read_detail::keyed_row(db, rec, doc);
    if (!row || row->etolevel <= 0)
        return -1;
    const int bad = ord_fields_read(db, rec, ord_fields_ot(), &row->eto);
    if (refused)
        *refused = bad;
    return 0;
}

int ord_read_ol(qb_file_handle db, const qb_record* rec, ord_documenttype* doc)
{
    ord_rowtype* row = ord_file_read_detail::keyed_row(db, rec, doc);
    if (!row)
        return -1;
    char* text = static_cast<char*>(qbcopyatt(db, rec, 1577, nullptr, nullptr, 0));
    if (!text)
        return 0;
    const char* p = text;
    while (*p && row->pieces.count < row->quantity) {
        const char* end = std::strchr(p, '\\');
        size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (n == 0)
            break;
        std::string piece(p, std::min<size_t>(n, ORD_PIECE_TEXT_MAX));
        gwszarray_append(&row->pieces, piece.c_str());
        if (!end)
            break;
        p = end + 1;
    }
    qbreleaseatt(text);
    return 0;
}

namespace ord_file_read_detail {

// Every position record takes the place its key names, so that rows, which
// name their position by the same number, land beside their own name.
void read_positions(qb_file_handle db, ord_documenttype* doc, std::vector<char>* named,
                    std::vector<std::string>* notes)
{
    for (qb_record* rec = qbfirstmember(db, "OP"); rec;) {
        const std::string key = object_id(db, rec);
        const int32_t n = key_number(key, 0);
        if (n < 1 || n > ORD_MAX_POSITIONS) {
            notes->push_back(note_text(26037, "Position record with a key that is no position number, left out:") +
                             " " + key);
        } else {
            make_positions(doc, named, n - 1);
            ord_positiontype* pos = ord_pos_at(doc, n - 1);
            pos->number = ord_att_get_i32(db, rec, 1205, 0);
            ord_att_get_text(db, rec, 1531, pos->name, sizeof pos->name);
            (*named)[n - 1] = 1;
        }
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
}

// The row records of each position (by index), counted from their keys.
std::vector<int32_t> rows_per_position(qb_file_handle db)
{
    std::vector<int32_t> counts;
    for (qb_record* rec = qbfirstmember(db, "OR"); rec;) {
        const int32_t p = key_number(object_id(db, rec), 0) - 1;
        if (p >= 0 && p < ORD_MAX_POSITIONS) {
            if (counts.size() <= static_cast<size_t>(p))
                counts.resize(static_cast<size_t>(p) + 1);
            ++counts[static_cast<size_t>(p)];
        }
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    return counts;
}

void read_rows(qb_file_handle db, ord_documenttype* doc, std::vector<char>* named, std::vector<std::string>* notes)
{
    // Each position's row block is made once at its final size: a row is
    // large, and a block that doubles as it fills copies its rows into new
    // memory again and again, which is most of the time a large file takes.
    std::vector<int32_t> expected = rows_per_position(db);
    for (qb_record* rec = qbfirstmember(db, "OR"); rec;) {
        const std::string key = object_id(db, rec);
        ord_rowtype row;
        ord_row_init(&row);
        int32_t p = -1;
        int refused = 0;
        if (ord_read_or(db, rec, &p, &row, &refused) == 0) {
            make_positions(doc, named, p);
            const std::string ref = key_ref(key, &row);
            if (!(*named)[p])
                notes->push_back(
                    note_text(26038, "Row of a position the file does not hold, kept in a new position:") + ref);
            note_refused(notes, refused, ref);
            hold_to_ranges(&row, ref, notes);
            gwarray* rows = &ord_pos_at(doc, p)->rows;
            if (static_cast<size_t>(p) < expected.size() && expected[static_cast<size_t>(p)] > 0) {
                gwarray_reserve(rows, rows->count + expected[static_cast<size_t>(p)]);
                expected[static_cast<size_t>(p)] = 0;
            }
            if (gwarray_append(rows, &row) != 0)
                ord_row_release(&row);
        } else {
            notes->push_back(note_text(26039, "Row of no position, left out:") + key_ref(key, &row));
            ord_row_release(&row);
        }
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
}

void read_row_extras(qb_file_handle db, ord_documenttype* doc, std::vector<std::string>* notes)
{
    for (qb_record* rec = qbfirstmember(db, "OT"); rec;) {
        const std::string key = object_id(db, rec);
        const ord_rowtype* row = keyed_row(key, doc);
        int refused = 0;
        if (ord_read_ot(db, rec, doc, &refused) != 0)
            notes->push_back(row ? note_text(26040, "ETO text of a row that is not made to order, left out:") +
                                       key_ref(key, row)
                                 : note_text(26041, "ETO text of a row the file does not hold, left out:") +
                                       key_ref(key, nullptr));
        note_refused(notes, refused, key_ref(key, row));
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    for (qb_record* rec = qbfirstmember(db, "OL"); rec;) {
        const std::string key = object_id(db, rec);
        if (ord_read_ol(db, rec, doc) != 0)
            notes->push_back(note_text(26042, "Piece texts of a row the file does not hold, left out:") +
                             key_ref(key, nullptr));
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
}

// 0, or -1 at a delivery group whose key is not a number (the groups
// before it are kept).
int read_delivery_groups(qb_file_handle db, ord_documenttype* doc)
{
    for (qb_record* rec = qbfirstmember(db, "DG"); rec;) {
        std::string key = object_id(db, rec);
        char* end = nullptr;
        errno = 0;
        long number = std::strtol(key.c_str(), &end, 10);
        if (key.empty() || *end != '\0' || errno != 0) {
            qbreleaserec(rec);
            return -1;
        }
        ord_deliverygrouptype group{};
        group.number = static_cast<int32_t>(number);
        ord_fields_read(db, rec, ord_fields_dg(), &group);
        group.kind = ord_att_get_i16(db, rec, 1162, -32768);
        if (group.kind == -32768) {
            group.kind = ord_att_get_i16(db, rec, 1122, 0);
            group.kind = ord_convert_old_code(group.kind);
        }
        gwarray_append(&doc->delgroups, &group);
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    return 0;
}

// Reads every record; what could not be taken as the file has it goes to
// notes, one warning each.
int read_records(HWND owner, ord_documenttype* doc, qb_file_handle db, std::vector<std::string>* notes)
{
    if (qb_record* rec = qbfindrec(db, "AI", "00000000", 0)) {
        read_ai(owner, doc, db, rec, notes);
        qbreleaserec(rec);
    }
    static const char* const names[4] = {"SOLD_TO", "SHIP_TO", "AGENT", "DLR_CMR"};
    for (int i = 0; i < 4; ++i) {
        std::memset(&doc->partners[i], 0, sizeof doc->partners[i]);
        if (qb_record* rec = qbfindrec(db, "CU", names[i], 0)) {
            note_refused(notes, ord_read_cu(db, rec, &doc->partners[i]), std::string("\nPartner ") + names[i]);
            qbreleaserec(rec);
        }
    }
    std::vector<char> named(static_cast<size_t>(doc->positions.count), 1);
    read_positions(db, doc, &named, notes);
    read_rows(db, doc, &named, notes);
    read_row_extras(db, doc, notes);
    const int rc = read_delivery_groups(db, doc);
    // Also after a bad delivery group the document is left usable.
    if (doc->positions.count == 0) {
        notes->push_back(note_text(26043, "The file holds no positions: an empty position was made."));
        ord_positiontype pos;
        ord_pos_init(&pos);
        gwarray_append(&doc->positions, &pos);
    }
    ord_pos_select(doc, 0);
    doc->state = ORD_STATE_SAVED;
    if (ids_need_renumbering(doc)) {
        ord_renumber_rows(doc);
        relink_subproducts(doc);
        notes->push_back(note_text(26044, "Row identifiers out of range or given twice: the rows were numbered again."));
    }
    ord_assign_row_ids(doc);
    return rc;
}

std::string newer_version_text(int32_t version, const char* path)
{
    // The versions go in by name, so a translation may place them anywhere
    // and one that leaves a name out shows no number rather than a wrong one.
    char text[600];
    qlg_copy_def(text, 26027, sizeof text,
                 "This file was saved by a newer version of Tav (file version {file}); this version reads files up "
                 "to version {program}.\r\nUpdate the program to open it.");
    char number[16];
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(version));
    app_str_replace(text, sizeof text, "{file}", number);
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(ORD_FILE_VERSION));
    app_str_replace(text, sizeof text, "{program}", number);
    return std::string(text) + "\r\n" + path;
}

// The message a file is refused with, or empty when it can be read.
std::string refusal(qb_file_handle db, const char* path)
{
    // A file that opens but whose pages, chains or records are damaged, or
    // that has lost its header, would read as a part of itself, and saving
    // would then overwrite it.
    if (ord_file_sound(db) != 0) {
        char said[200];
        return std::string(qlg_copy_def(said, 1925, sizeof said, "Erroneous datafile")) + "\r\n" + path;
    }
    // Refused rather than opened: what a newer program wrote may mean
    // something else in the records this one reads (prices, links), and this
    // program has no read-only document, so a save would write the file back
    // without what it did not know.
    const int32_t version = ord_file_version(db);
    if (version > ORD_FILE_VERSION)
        return newer_version_text(version, path);
    return std::string();
}

// One warning log: what the file held that was read in part, then the
// codes the catalogue does not know.
void show_warnings(HWND owner, ord_documenttype* doc, std::vector<std::string> notes)
{
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    gwszarray lines;
    gwptrarray_init(&lines);
    if (ord_check_codes_lines(doc, &lines) == 0) {
        char line[400];
        for (int32_t i = 0; i < lines.count; ++i)
            if (gwszarray_get(&lines, i, line, sizeof line) >= 0)
                notes.emplace_back(line);
    }
    gwszarray_release(&lines);
    SetCursor(old);
    if (!notes.empty())
        app_warning_log(owner, notes, 0);
}

} // namespace ord_file_read_detail

int ord_read_records(HWND owner, ord_documenttype* doc, qb_file_handle db, std::vector<std::string>* notes)
{
    if (notes)
        return ord_file_read_detail::read_records(owner, doc, db, notes);
    std::vector<std::string> own;
    const int rc = ord_file_read_detail::read_records(owner, doc, db, &own);
    if (!own.empty())
        app_warning_log(owner, own, 0);
    return rc;
}

int ord_read(HWND owner, ord_documenttype* doc, const char* path)
{
    namespace d = ord_file_read_detail;
    ord_clear(doc);
    char ddq[MAX_PATH];
    int rc = -1;
    if (ord_template_path(ddq, sizeof ddq) == 0) {
        qb_file_handle db = qbopendatabase(ddq, path, 0);
        if (db < 0) {
            app_msgbox_named(owner, 1924, "Cannot open file", path);
        } else {
            // Held open while it is checked and read: each walk and search
            // would otherwise open and close it again.
            qbbeginquickread(db);
            const std::string refused = d::refusal(db, path);
            if (!refused.empty()) {
                app_msgbox(owner, 0, refused.c_str());
                qbclosedatabase(db);
            } else {
                std::vector<std::string> notes;
                rc = ord_read_records(owner, doc, db, &notes);
                qbclosedatabase(db);
                std::snprintf(doc->filename, sizeof doc->filename, "%s", path);
                if (rc != 0) {
                    // Reading stopped at a delivery group without a number.
                    app_msgbox_named(owner, 1925, "Erroneous datafile", path);
                } else {
                    d::show_warnings(owner, doc, std::move(notes));
                }
                ord_recalc_all_prices(doc);
            }
        }
    }
    if (doc->positions.count == 0)
        ord_add_first_position(doc);
    return rc;
}
