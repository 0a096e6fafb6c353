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

// A new record holding only its key (blank-padded, cut at a control
// character; a long object ID is 4 bytes); null on failure.
KESTRUM_CAPI qb_record* qbcreaterec(qb_file_handle file, const char* classId, const char* objectId);
// A new block with a copy; null for a record of length 0 or without memory.
KESTRUM_CAPI qb_record* qbcopyrec(const qb_record* record);
// 1 when both records have the same length and bytes, else 0.
KESTRUM_CAPI short qbequalrecs(const qb_record* a, const qb_record* b);
// Drops every attribute (the block keeps its size); 0, -21.
KESTRUM_CAPI short qbresetrec(qb_file_handle file, qb_record* record);
// Sets the class and/or object ID (null: unchanged); 0, -21.
KESTRUM_CAPI short qbsetID(qb_file_handle file, qb_record* record, const char* classId, const char* objectId);
// Raw class and object ID bytes, not terminated; 0, -21.
KESTRUM_CAPI short qbgetID(qb_file_handle file, const qb_record* record, char* classId, char* objectId);
// -4 for long object IDs, else 0.
KESTRUM_CAPI short qbgetIDtype(qb_file_handle file);
// 1 when the record's class ID equals the first class-ID-length bytes given.
KESTRUM_CAPI short qbismember(qb_file_handle file, const qb_record* record, const char* classId);
// Object ID as text: the long in decimal, or the ID without trailing blanks and controls. 0, -21.
KESTRUM_CAPI short qbobjIDtosz(qb_file_handle file, const char* objectId, char* text);
// Object ID from text; 0, -18 when a long cannot be read, -21.
KESTRUM_CAPI short qbobjIDfromsz(qb_file_handle file, char* objectId, const char* text);
