// What the quotation reader checks of a file before it takes anything from
// it: the database's index, the attribute items of every record, the header
// record, and the format version the header gives.
#pragma once

#include <stdint.h>

#include "database/velda_records.h"

// The database's code for a damaged data file ("Erroneous datafile").
enum { ORD_FILE_DAMAGED = -20 };

// 1 when every attribute item of the record lies within the record, else 0.
int ord_record_sound(qb_file_handle db, const qb_record* rec);
// 0 when the index is sound, every record reads whole and the header record
// is there; else ORD_FILE_DAMAGED.
int ord_file_sound(qb_file_handle db);
// The format version in the header record; 0 when it has none.
int32_t ord_file_version(qb_file_handle db);
