// Public flat interface of Velda records: attributes read and changed in a
// record block, record keys and the text forms of object IDs.
#pragma once

#include <stdint.h>

#include "database/velda.h"

// A record block: u16 length, class ID, object ID, attribute items. Blocks
// handed out are freed with qbreleaseatt.
typedef uint8_t qb_record;

// Longest record in bytes.
constexpr int QB_MAX_RECORD = 32000;

// Copies an attribute's values into buffer (bufferSize bytes; text gets a
// terminator) or, for a null buffer, into a new block. Null when absent.
KESTRUM_CAPI void* qbcopyatt(qb_file_handle file, const qb_record* record, qb_attribute_id id, uint16_t* count,
                             void* buffer, short bufferSize);
// The same for the first / next item of the record (the file keeps the cursor).
KESTRUM_CAPI void* qbcopyfirstatt(qb_file_handle file, const qb_record* record, qb_attribute_id* id,
                                  uint16_t* count, void* buffer, short bufferSize);
KESTRUM_CAPI void* qbcopynextatt(qb_file_handle file, const qb_record* record, qb_attribute_id* id,
                                 uint16_t* count, void* buffer, short bufferSize);
// A text attribute as wide text through a charset (negative: the attribute's own).
KESTRUM_CAPI wchar_t* qbcopywsz(qb_file_handle file, const qb_record* record, qb_attribute_id id, wchar_t* buffer,
                                short bufferBytes, short charset);

// Inserts or replaces an attribute (count 0 removes it: 1 removed, 0 absent);
// the record block may move. 0, -21, -24, -19, -4, -2, -1.
KESTRUM_CAPI short qbinsertatt(qb_file_handle file, qb_record** record, qb_attribute_id id, const void* values,
                               uint16_t count);
KESTRUM_CAPI short qbinsertwsz(qb_file_handle file, qb_record** record, qb_attribute_id id, const wchar_t* text,
                               short charset);
// 0 removed or absent; -21, -24, -1.
KESTRUM_CAPI short qbremoveatt(qb_file_handle file, qb_record** record, qb_attribute_id id);

// A new record holding only its key; null on failure.
KESTRUM_CAPI qb_record* qbcreaterec(qb_file_handle file, const char* classId, const char* objectId);
KESTRUM_CAPI qb_record* qbcopyrec(const qb_record* record);
KESTRUM_CAPI short qbequalrecs(const qb_record* a, const qb_record* b);
KESTRUM_CAPI short qbresetrec(qb_file_handle file, qb_record* record);
KESTRUM_CAPI short qbsetID(qb_file_handle file, qb_record* record, const char* classId, const char* objectId);
// Raw class and object ID bytes, not terminated.
KESTRUM_CAPI short qbgetID(qb_file_handle file, const qb_record* record, char* classId, char* objectId);
KESTRUM_CAPI short qbgetIDtype(qb_file_handle file);
KESTRUM_CAPI short qbismember(qb_file_handle file, const qb_record* record, const char* classId);
KESTRUM_CAPI short qbobjIDtosz(qb_file_handle file, const char* objectId, char* text);
KESTRUM_CAPI short qbobjIDfromsz(qb_file_handle file, char* objectId, const char* text);
