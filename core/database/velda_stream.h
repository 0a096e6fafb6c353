// Public flat interface of Velda attachments (bulk data stored with one
// record) and streams (a whole database as one byte sequence).
#pragma once

#include <stdint.h>

#include "database/velda_records.h"

// --- attachments (all but qbsaverecwithahm use the record only for its key) ---

// Stores the record; a length of 1 or more stores this attachment with it, a
// smaller length keeps the attachment it has. 0 or the store's code; -21.
KESTRUM_CAPI short qbsaverecwithahm(qb_file_handle file, const qb_record* record, const void* attachment,
                                    int32_t length);
// A new block (freed with qbreleaseahm) with the attachment, or null; length
// gets its size, 0 when there is none, -21 for a bad handle.
KESTRUM_CAPI void* qbgetahm(qb_file_handle file, const qb_record* record, int32_t* length);
// Attachment length; 0 when none or no such record; -21.
KESTRUM_CAPI int32_t qbgetahmlen(qb_file_handle file, const qb_record* record);
// Removes the attachment. 0 (also when there is no such record) or the store's code; -21.
KESTRUM_CAPI short qbdeleteahm(qb_file_handle file, const qb_record* record);

// --- streams ---

// A new block (freed with qbreleasestreambuf) holding the stream of the
// records that pass the file's filters, or null; length gets its size.
KESTRUM_CAPI void* qbcreatestreambuf(qb_file_handle file, int32_t* length);
// Writes the stream into a file. 0, or a failure code (the file is deleted); -21.
KESTRUM_CAPI short qbwritestreamw(qb_file_handle file, const wchar_t* streamName);
KESTRUM_CAPI short qbwritestream(qb_file_handle file, const char* streamName);
// A new memory-held database holding the stream's records: its handle, or a
// failure code (-3 no stream, -29 other version, -32 cut short, -1, -2, -28).
KESTRUM_CAPI qb_file_handle qbreadstreambuf(const void* block, int32_t length);
KESTRUM_CAPI qb_file_handle qbreadstreamw(const wchar_t* streamName);
KESTRUM_CAPI qb_file_handle qbreadstream(const char* streamName);
// Adds the stream's records to the file: either all of them or, when the
// stream is damaged or of another layout (-30), none. 0 or a failure code.
KESTRUM_CAPI short qbreadstreamtow(qb_file_handle file, const wchar_t* streamName);
KESTRUM_CAPI short qbreadstreamto(qb_file_handle file, const char* streamName);
