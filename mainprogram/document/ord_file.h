// The quotation file ".TAV": a Velda data file made from the dictionary
// TAVTAV.DDQ in the program folder, with the record classes AI (header),
// CU (partners), OP (positions), OR (rows), OT (ETO blocks), OL (per-piece
// texts) and DG (delivery groups).
#pragma once

#include <windows.h>

#include <stddef.h>

#include <string>
#include <vector>

#include "database/velda_records.h"
#include "ord_types.h"

// The format version written to attribute 1206, and the oldest version
// read without a warning.
enum : int32_t { ORD_FILE_VERSION = 20141200, ORD_FILE_VERSION_CURRENT = 20061000 };

int ord_template_path(char* out, size_t size);
int ord_save(HWND owner, ord_documenttype* doc, const char* path);
// 0 when every record was created and saved, else -1.
int ord_write_records(HWND owner, qb_file_handle db, const ord_documenttype* doc);
qb_record* ord_write_ai(qb_file_handle db, const ord_documenttype* doc);
qb_record* ord_write_cu(qb_file_handle db, const char* name, const ord_partnertype* partner);
qb_record* ord_write_op(qb_file_handle db, int32_t index, const ord_positiontype* pos);
qb_record* ord_write_or(qb_file_handle db, int32_t pos, int32_t index, const ord_rowtype* row);
qb_record* ord_write_ot(qb_file_handle db, int32_t pos, int32_t index, const ord_rowtype* row);
qb_record* ord_write_ol(qb_file_handle db, int32_t pos, int32_t index, const ord_rowtype* row);
qb_record* ord_write_dg(qb_file_handle db, const ord_deliverygrouptype* group);

// Refuses with a message, -1 and the document cleared: a file that cannot
// be opened, a damaged one or one without its header record ("Erroneous
// datafile"), and one of a newer format version than ORD_FILE_VERSION.
// What a file holds that cannot be taken as it is (rows of positions it
// does not hold, ETO and piece texts of rows it does not hold, numbers that
// are not finite, row identifiers out of range or repeated) is read as far
// as it can be and named in one warning log with the codes the catalogue
// does not know.
int ord_read(HWND owner, ord_documenttype* doc, const char* path);
// Those warnings go to notes, or, without notes, into a warning log of
// their own.
int ord_read_records(HWND owner, ord_documenttype* doc, qb_file_handle db,
                     std::vector<std::string>* notes = nullptr);
// The readers of single records give the number of numbers they refused
// as not finite (through refused when given).
int ord_read_cu(qb_file_handle db, const qb_record* rec, ord_partnertype* partner);
int ord_read_or(qb_file_handle db, const qb_record* rec, int32_t* pos, ord_rowtype* row, int* refused = nullptr);
int ord_read_ot(qb_file_handle db, const qb_record* rec, ord_documenttype* doc, int* refused = nullptr);
int ord_read_ol(qb_file_handle db, const qb_record* rec, ord_documenttype* doc);

// Attribute access.
void ord_att_put_text(qb_file_handle db, qb_record** rec, int attr, const char* text);
void ord_att_put_value(qb_file_handle db, qb_record** rec, int attr, double value);
void ord_att_put_item(qb_file_handle db, qb_record** rec, int attr, const void* item);
int ord_att_get_item(qb_file_handle db, const qb_record* rec, int attr, void* out);
int32_t ord_att_get_i32(qb_file_handle db, const qb_record* rec, int attr, int32_t def);
int16_t ord_att_get_i16(qb_file_handle db, const qb_record* rec, int attr, int16_t def);
// Numbers that are not finite (NaN, infinities) are refused: the getters
// give the default for them as for a missing attribute, and the read forms
// say which it was: 0 read into out, -1 absent, 1 refused (out is changed
// only for 0).
float ord_att_get_f32(qb_file_handle db, const qb_record* rec, int attr, float def);
double ord_att_get_f64(qb_file_handle db, const qb_record* rec, int attr, double def);
int ord_att_read_f32(qb_file_handle db, const qb_record* rec, int attr, float* out);
int ord_att_read_f64(qb_file_handle db, const qb_record* rec, int attr, double* out);
void ord_att_get_text(qb_file_handle db, const qb_record* rec, int attr, char* buffer, int size);
void ord_att_get_wide(qb_file_handle db, const qb_record* rec, int older, int attr, wchar_t* buffer, int bytes);

// A seam for tests: the n-th record that writing creates from now on
// (1 the next) is refused as if the file could not take it; 0 none.
void ord_file_fail_record(int n);
