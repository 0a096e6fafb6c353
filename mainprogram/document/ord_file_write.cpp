/*
 * Builds the order file on disk from the document in memory. ord_save finds the template database,
 * opens a temporary file from it and lets ord_write_records turn the document into keyed records,
 * then puts the finished file in place of the target. The ord_write_ functions create and fill one
 * record and return it unsaved; the caller owns it, and save() both stores and releases it. A null
 * record passed to save() makes the whole save fail.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "app_provisional.h"
#include "app_util.h"
#include "app_settings.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "messages/qa_msgbox.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_file_fields.h"

namespace ord_file_write_detail {

// Countdown to a forced creation failure, zero or less meaning none. With 3, two records are
// created, the third call returns null and the counter rests at 0, so later calls work again.
int g_failAt = 0;

qb_record* create(qb_file_handle db, const char* cls, const char* id)
{
    if (g_failAt > 0 && --g_failAt == 0)
        return nullptr;
    return qbcreaterec(db, cls, id);
}

// Saves and releases a record; false when it was not created or not saved.
bool save(qb_file_handle db, qb_record* rec)
{
    if (!rec)
        return false;
    bool ok = qbsaverec(db, rec) == 0;
    // Released after a failed save too, so the caller must not use rec afterwards.
    qbreleaserec(rec);
    return ok;
}

// Both numbers become one-based and are padded to at least four digits: pos 0 and index 11 give
// "00010012". The out buffer must have room for 16 bytes.
void row_key(int32_t pos, int32_t index, char* out)
{
    std::snprintf(out, 16, "%4.4d%4.4d", static_cast<int>(pos + 1), static_cast<int>(index + 1));
}

} // namespace ord_file_write_detail

void ord_file_fail_record(int n)
{
    ord_file_write_detail::g_failAt = n;
}

// Returns 0 when the template exists as a file; a directory of that name counts as missing. On -1
// the user has already seen the message, so ord_save adds none.
int ord_template_path(char* out, size_t size)
{
    std::snprintf(out, size, "%s\\TAVTAV.DDQ", app_settings().programfolder);
    DWORD a = GetFileAttributesA(out);
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return 0;
    app_msgbox_named(nullptr, 1927, "File not found", out);
    return -1;
}

qb_record* ord_write_ai(qb_file_handle db, const ord_documenttype* doc)
{
    qb_record* rec = ord_file_write_detail::create(db, "AI", "00000000");
    if (!rec)
        return nullptr;
    // The write helpers get the address of rec and can replace the pointer, so its value after the
    // last call is the one to return.
    ord_att_put_value(db, &rec, 1206, ORD_FILE_VERSION);
    ord_att_put_value(db, &rec, 1124, 11);
    ord_fields_write(db, &rec, ord_fields_ai(), doc);
    return rec;
}

qb_record* ord_write_cu(qb_file_handle db, const char* name, const ord_partnertype* partner)
{
    qb_record* rec = ord_file_write_detail::create(db, "CU", name);
    if (rec)
        ord_fields_write(db, &rec, ord_fields_cu(), partner);
    return rec;
}

qb_record* ord_write_op(qb_file_handle db, int32_t index, const ord_positiontype* pos)
{
    char key[16];
    std::snprintf(key, sizeof key, "%4.4d", static_cast<int>(index + 1));
    qb_record* rec = ord_file_write_detail::create(db, "OP", key);
    if (!rec)
        return nullptr;
    ord_att_put_value(db, &rec, 1205, pos->number);
    ord_att_put_text(db, &rec, 1531, pos->name);
    return rec;
}

qb_record* ord_write_or(qb_file_handle db, int32_t pos, int32_t index, const ord_rowtype* row)
{
    char key[16];
    ord_file_write_detail::row_key(pos, index, key);
    qb_record* rec = ord_file_write_detail::create(db, "OR", key);
    if (!rec)
        return nullptr;
    ord_fields_write(db, &rec, ord_fields_or(), row);
    ord_att_put_value(db, &rec, 1104, row->quantity);
    // nsub and n601 are narrowed to 16 bits, so they must not exceed 65535 to arrive unchanged.
    qbinsertatt(db, &rec, 1203, row->sub, static_cast<uint16_t>(row->nsub));
    qbinsertatt(db, &rec, 1601, row->user601, static_cast<uint16_t>(row->n601));
    ord_att_put_value(db, &rec, 1162, row->deliverykind);
    qbinsertwsz(db, &rec, 2518, row->additional, -1);
    ord_att_put_value(db, &rec, 1111, row->price.manualflag);
    ord_att_put_value(db, &rec, 1406, row->price.manualprice);
    ord_att_put_value(db, &rec, 1311, row->price.discount3);
    ord_att_put_text(db, &rec, 1576, row->partext);
    return rec;
}

qb_record* ord_write_ot(qb_file_handle db, int32_t pos, int32_t index, const ord_rowtype* row)
{
    char key[16];
    ord_file_write_detail::row_key(pos, index, key);
    qb_record* rec = ord_file_write_detail::create(db, "OT", key);
    if (rec)
        ord_fields_write(db, &rec, ord_fields_ot(), &row->eto);
    return rec;
}

// Joins the pieces with backslashes, A and B giving A\B. Null means either no pieces or a failed
// creation, so ord_write_records checks the count first and can treat null as an error.
qb_record* ord_write_ol(qb_file_handle db, int32_t pos, int32_t index, const ord_rowtype* row)
{
    if (row->pieces.count == 0)
        return nullptr;
    std::string joined;
    for (int32_t i = 0; i < row->pieces.count; ++i) {
        char piece[ORD_PIECE_TEXT_MAX + 1];
        gwszarray_get(&row->pieces, i, piece, sizeof piece);
        if (i > 0)
            joined += '\\';
        joined += piece;
    }
    char key[16];
    ord_file_write_detail::row_key(pos, index, key);
    qb_record* rec = ord_file_write_detail::create(db, "OL", key);
    if (rec)
        ord_att_put_text(db, &rec, 1577, joined.c_str());
    return rec;
}

qb_record* ord_write_dg(qb_file_handle db, const ord_deliverygrouptype* group)
{
    char key[16];
    // The key is the group's own number with nothing added, 7 giving "0007", so two groups with
    // equal numbers get equal keys.
    std::snprintf(key, sizeof key, "%4.4d", static_cast<int>(group->number));
    qb_record* rec = ord_file_write_detail::create(db, "DG", key);
    if (!rec)
        return nullptr;
    ord_fields_write(db, &rec, ord_fields_dg(), group);
    ord_att_put_value(db, &rec, 1162, group->kind);
    return rec;
}

int ord_write_records(HWND, qb_file_handle db, const ord_documenttype* doc)
{
    using ord_file_write_detail::save;
    bool ok = save(db, ord_write_ai(db, doc));
    static const char* const names[4] = {"SOLD_TO", "SHIP_TO", "AGENT", "DLR_CMR"};
    // save() stands left of && so that it runs even when an earlier record failed; the other way
    // round one failure would skip the rest.
    for (int i = 0; i < 4; ++i)
        ok = save(db, ord_write_cu(db, names[i], &doc->partners[i])) && ok;
    auto* self = const_cast<ord_documenttype*>(doc);
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(self, p);
        ok = save(db, ord_write_op(db, p, pos)) && ok;
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype* row = &ord_pos_rows(pos)[r];
            qb_record* rec = ord_write_or(db, p, r, row);
            // A row that cannot be created ends the rows of this position, but the next position
            // is still tried.
            if (!rec) {
                ok = false;
                break;
            }
            ok = save(db, rec) && ok;
            if (row->etolevel > 0)
                ok = save(db, ord_write_ot(db, p, r, row)) && ok;
            if (row->pieces.count > 0)
                ok = save(db, ord_write_ol(db, p, r, row)) && ok;
        }
    }
    const auto* groups = static_cast<const ord_deliverygrouptype*>(doc->delgroups.items);
    for (int32_t g = 0; g < doc->delgroups.count; ++g) {
        qb_record* rec = ord_write_dg(db, &groups[g]);
        if (!rec) {
            ok = false;
            break;
        }
        ok = save(db, rec) && ok;
    }
    return ok ? 0 : -1;
}

int ord_save(HWND owner, ord_documenttype* doc, const char* path)
{
    char ddq[MAX_PATH];
    if (ord_template_path(ddq, sizeof ddq) != 0)
        return -1;
    // The new file is written beside the target and replaces it only when
    // complete, so a failure leaves the old file as it was.
    std::string temp = std::string(path) + ".new";
    DeleteFileA(temp.c_str());
    // The system's error of the step that failed, for the message.
    DWORD error = 0;
    // Cleared so that an open that fails without setting an error does not report an older one.
    SetLastError(0);
    qb_file_handle db = qbopendatabase(ddq, temp.c_str(), 1);
    bool ok = db >= 0;
    if (!ok)
        error = GetLastError();
    if (ok) {
        qbbeginquickupdate(db);
        ok = ord_write_records(owner, db, doc) == 0;
        // The update is ended and the database closed even after a failure, since the file must be
        // let go before it is moved or deleted.
        ok = qbendquick(db) == 0 && ok;
        ok = qbclosedatabase(db) == 0 && ok;
        if (!ok)
            error = GetLastError();
    }
    if (ok && !MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        ok = false;
    }
    if (!ok) {
        DeleteFileA(temp.c_str());
        std::string journal = temp + "-journal";
        DeleteFileA(journal.c_str());
        std::string named = path;
        if (error != 0) {
            char reason[300];
            app_system_error_text(error, reason, sizeof reason);
            named += std::string("\r\n") + reason;
        }
        app_msgbox_named(owner, 1926, "Cannot save file", named.c_str());
        return -1;
    }
    // This compares addresses: when path is the document's own filename buffer, snprintf would
    // copy the buffer onto itself, which is undefined.
    if (doc->filename != path)
        std::snprintf(doc->filename, sizeof doc->filename, "%s", path);
    doc->state = ORD_STATE_SAVED;
    return 0;
}
