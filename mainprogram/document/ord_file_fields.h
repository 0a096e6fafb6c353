// The attribute tables of the quotation file's records: each attribute with
// its field in the in-memory record, in writing order. Fields with special
// rules (versions, arrays, the parameter text) are handled by the writer and
// reader themselves.
#pragma once

#include <stddef.h>

#include "ord_file.h"

enum ord_fieldkind {
    ORD_F_I16,
    ORD_F_BYTE, // a one-byte field stored as i16
    ORD_F_I32,
    ORD_F_I32_AS_I16,
    ORD_F_F32,
    ORD_F_F64,
    ORD_F_DATE,
    ORD_F_TEXT,
    ORD_F_WIDE,
};

struct ord_fieldtype {
    int attr;
    ord_fieldkind kind;
    size_t offset;
    int size;  // text: bytes; wide: characters
    int older; // wide: the older text attribute, or 0
};

struct ord_fieldtable {
    const ord_fieldtype* fields;
    size_t count;
};

ord_fieldtable ord_fields_ai();
ord_fieldtable ord_fields_ai_read_only();
ord_fieldtable ord_fields_cu();
ord_fieldtable ord_fields_or();
ord_fieldtable ord_fields_ot();
ord_fieldtable ord_fields_dg();

void ord_fields_write(qb_file_handle db, qb_record** rec, const ord_fieldtable& table, const void* base);
// Reads every field of the table; the number of numbers refused as not
// finite (those fields are 0).
int ord_fields_read(qb_file_handle db, const qb_record* rec, const ord_fieldtable& table, void* base);
