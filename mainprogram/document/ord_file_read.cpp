#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app_provisional.h"
#include "app_util.h"
#include "app_codetext.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "language/qlg_texts.h"
#include "messages/qa_msgbox.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_file_fields.h"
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
ord_rowtype* keyed_row(qb_file_handle db, const qb_record* rec, ord_documenttype* doc)
{
    std::string key = object_id(db, rec);
    ord_positiontype* pos = ord_pos_at(doc, key_number(key, 0) - 1);
    if (!pos)
        return nullptr;
    int32_t r = key_number(key, 4) - 1;
    if (r < 0 || r >= pos->rows.count)
        return nullptr;
    return &ord_pos_rows(pos)[r];
}

void read_ai(HWND owner, ord_documenttype* doc, qb_file_handle db, const qb_record* rec)
{
    if (ord_att_get_i32(db, rec, 1206, 0) < ORD_FILE_VERSION_CURRENT) {
        char text[400];
        qlg_copy_def(text, 4048, sizeof text,
                     "Warning: Data file has been saved older version of Tav than running version.\n"
                     "Orders shipping information maybe incorrect because of that.");
        app_msgbox(owner, 0, text);
    }
    ord_fields_read(db, rec, ord_fields_ai(), doc);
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

void ord_read_cu(qb_file_handle db, const qb_record* rec, ord_partnertype* partner)
{
    std::memset(partner, 0, sizeof *partner);
    ord_fields_read(db, rec, ord_fields_cu(), partner);
}

int ord_read_or(qb_file_handle db, const qb_record* rec, int32_t* pos, ord_rowtype* row)
{
    int32_t p = ord_file_read_detail::key_number(ord_file_read_detail::object_id(db, rec), 0);
    *pos = p - 1;
    if (p < 1 || p > ORD_MAX_POSITIONS)
        return -1;
    ord_row_clear(row);
    ord_fields_read(db, rec, ord_fields_or(), row);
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
    if (pr.manualflag)
        pr.manualprice = ord_att_get_f64(db, rec, 1406, ord_att_get_f64(db, rec, 1405, 0));
    pr.discount3 = ord_att_get_f32(db, rec, 1311, ord_att_get_f32(db, rec, 1303, 0));
    // The parameter text comes whole, however long.
    if (char* text = static_cast<char*>(qbcopyatt(db, rec, 1576, nullptr, nullptr, 0))) {
        ord_row_set_partext(row, text);
        qbreleaseatt(text);
    }
    row->seconddescflag = row->etolevel > 0 && row->description2[0] ? 1 : 0;
    return 0;
}

int ord_read_ot(qb_file_handle db, const qb_record* rec, ord_documenttype* doc)
{
    ord_rowtype* row = ord_file_read_detail::keyed_row(db, rec, doc);
    if (!row || row->etolevel <= 0)
        return -1;
    ord_fields_read(db, rec, ord_fields_ot(), &row->eto);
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

int ord_read_records(HWND owner, ord_documenttype* doc, qb_file_handle db)
{
    if (qb_record* rec = qbfindrec(db, "AI", "00000000", 0)) {
        ord_file_read_detail::read_ai(owner, doc, db, rec);
        qbreleaserec(rec);
    }
    static const char* const names[4] = {"SOLD_TO", "SHIP_TO", "AGENT", "DLR_CMR"};
    for (int i = 0; i < 4; ++i) {
        std::memset(&doc->partners[i], 0, sizeof doc->partners[i]);
        if (qb_record* rec = qbfindrec(db, "CU", names[i], 0)) {
            ord_read_cu(db, rec, &doc->partners[i]);
            qbreleaserec(rec);
        }
    }
    for (qb_record* rec = qbfirstmember(db, "OP"); rec;) {
        ord_positiontype pos;
        ord_pos_init(&pos);
        pos.number = ord_att_get_i32(db, rec, 1205, 0);
        ord_att_get_text(db, rec, 1531, pos.name, sizeof pos.name);
        gwarray_append(&doc->positions, &pos);
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    for (qb_record* rec = qbfirstmember(db, "OR"); rec;) {
        ord_rowtype row;
        ord_row_init(&row);
        int32_t p = -1;
        if (ord_read_or(db, rec, &p, &row) == 0) {
            while (doc->positions.count <= p) {
                ord_positiontype pos;
                ord_pos_init(&pos);
                gwarray_append(&doc->positions, &pos);
            }
            if (gwarray_append(&ord_pos_at(doc, p)->rows, &row) != 0)
                ord_row_release(&row);
        } else {
            ord_row_release(&row);
        }
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    for (qb_record* rec = qbfirstmember(db, "OT"); rec;) {
        ord_read_ot(db, rec, doc);
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    for (qb_record* rec = qbfirstmember(db, "OL"); rec;) {
        ord_read_ol(db, rec, doc);
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    int rc = 0;
    for (qb_record* rec = qbfirstmember(db, "DG"); rec;) {
        std::string key = ord_file_read_detail::object_id(db, rec);
        char* end = nullptr;
        errno = 0;
        long number = std::strtol(key.c_str(), &end, 10);
        if (key.empty() || *end != '\0' || errno != 0) {
            qbreleaserec(rec);
            rc = -1;
            break;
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
    // Also after a bad delivery group the document is left usable.
    if (doc->positions.count == 0) {
        ord_positiontype pos;
        ord_pos_init(&pos);
        gwarray_append(&doc->positions, &pos);
    }
    ord_pos_select(doc, 0);
    doc->state = ORD_STATE_SAVED;
    ord_assign_row_ids(doc);
    return rc;
}

int ord_read(HWND owner, ord_documenttype* doc, const char* path)
{
    ord_clear(doc);
    char ddq[MAX_PATH];
    int rc = -1;
    if (ord_template_path(ddq, sizeof ddq) == 0) {
        qb_file_handle db = qbopendatabase(ddq, path, 0);
        if (db < 0) {
            std::string text = std::string("Cannot open file\r\n") + path;
            app_msgbox(owner, 0, text.c_str());
        } else if (qbcheckindex(db, nullptr, 0) != 0) {
            // A file that opens but whose pages or chains are damaged would
            // read as a part of itself, and saving would then overwrite it.
            std::string text = std::string("Erroneous datafile\r\n") + path;
            app_msgbox(owner, 0, text.c_str());
            qbclosedatabase(db);
        } else {
            rc = ord_read_records(owner, doc, db);
            qbclosedatabase(db);
            std::snprintf(doc->filename, sizeof doc->filename, "%s", path);
            ord_check_codes(owner, doc);
            ord_recalc_all_prices(doc);
        }
    }
    if (doc->positions.count == 0)
        ord_add_first_position(doc);
    return rc;
}
