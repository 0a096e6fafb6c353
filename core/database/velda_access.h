// Public flat interface of Velda database access: opening, quick mode,
// finding, walking, saving and deleting records, attributes by key, the
// information functions, filters and the index check.
#pragma once

#include <stdint.h>

#include "database/velda_records.h"

// What qbgetfiletype finds in a file.
enum : short { QB_FILETYPE_OTHER = 0, QB_FILETYPE_DATA = 101, QB_FILETYPE_STREAM = 201, QB_FILETYPE_DDQ = 302 };

// --- opening and closing ---

// Opens a database by dictionary and data file name (either may be null or
// empty; the dictionary is also looked for next to the data file). The file
// handle, or -7 and the codes of the loading, setup and opening steps. The
// narrow forms of this and the other functions that take file names refuse a
// name of more than 300 characters with -5 (qbgetfiletype answers _OTHER).
KESTRUM_CAPI qb_file_handle qbopendatabasew(const wchar_t* dictionaryName, const wchar_t* dataName, int create);
KESTRUM_CAPI qb_file_handle qbopendatabase(const char* dictionaryName, const char* dataName, int create);
// A file handle over a loaded dictionary (null name: memory-held); the file is not opened. -1 for a bad dictionary.
KESTRUM_CAPI qb_file_handle ddq_initfilew(ddq_handle dictionary, const wchar_t* dataName, int cacheSize);
KESTRUM_CAPI qb_file_handle ddq_initfile(ddq_handle dictionary, const char* dataName, int cacheSize, int unused);
// Creates (or empties) the handle's data file; 0, -1, -2, -21.
KESTRUM_CAPI short qbcreatefile(qb_file_handle file);
// Flushes and closes the file, releases the handle (and an owned dictionary). 0; -21.
KESTRUM_CAPI short qbclosedatabase(qb_file_handle file);
KESTRUM_CAPI short qbreleasefile(qb_file_handle file);
// The handle goes on with another data file of the same layout. 0; -5; -21.
KESTRUM_CAPI short qbswitchfilew(qb_file_handle file, const wchar_t* dataName);
KESTRUM_CAPI short qbswitchfile(qb_file_handle file, const char* dataName);

// --- quick mode (no nesting count: one qbendquick closes the file) ---
//
// Updates of a data file are all or nothing per bracket: one updating call
// outside quick mode, or a quick update up to qbendquick or qbflush. A bracket
// cut short by a crash is rolled back, with the journal "<data file>-journal"
// its writer left, by the next process that opens the file.

// Opens the file and keeps it open (mode 0 reading, 1 updating); a file
// already open is flushed, closed and opened again. 0 or the opening's code.
KESTRUM_CAPI short qbopenfile(qb_file_handle file, int mode);
KESTRUM_CAPI short qbbeginquickread(qb_file_handle file);
KESTRUM_CAPI short qbbeginquickupdate(qb_file_handle file);
// Flushes (quick update) and closes; the file's last error.
KESTRUM_CAPI short qbendquick(qb_file_handle file);
KESTRUM_CAPI short qbclosefile(qb_file_handle file);
// 1 while the file is held open (never for a memory-held file), else 0.
KESTRUM_CAPI short qbfileisopen(qb_file_handle file);
// Writes changed pages and the header of a file held for updating and makes
// them durable: the updates so far can no longer be rolled back.
KESTRUM_CAPI short qbflush(qb_file_handle file);

// --- records (new blocks, freed with qbreleaseatt; null: see qbgetlasterror) ---

// flag 0: exact key; 1: at or after the key, honouring the filters.
KESTRUM_CAPI qb_record* qbfindrec(qb_file_handle file, const char* classId, const char* objectId, short flag);
// First / last record that passes the filters.
KESTRUM_CAPI qb_record* qbfirstrec(qb_file_handle file);
KESTRUM_CAPI qb_record* qblastrec(qb_file_handle file);
// From the record's key, or (null record) from the current position.
KESTRUM_CAPI qb_record* qbnextrec(qb_file_handle file, const qb_record* record);
KESTRUM_CAPI qb_record* qbprevrec(qb_file_handle file, const qb_record* record);
// 1 when a record has the key, else 0; the current position stays.
KESTRUM_CAPI short qbexistrec(qb_file_handle file, const char* classId, const char* objectId);
// Makes the key the current position without reading; 0, -21.
KESTRUM_CAPI short qbseek(qb_file_handle file, const char* classId, const char* objectId);
// Stores (replaces or inserts) a record, keeping its attachment; 0 or a failure code.
KESTRUM_CAPI short qbsaverec(qb_file_handle file, const qb_record* record);
// 0 deleted, 1 no such record, or a failure code.
KESTRUM_CAPI short qbdeleterec(qb_file_handle file, const char* classId, const char* objectId);
// Records of one class (the class ID padded to its length).
KESTRUM_CAPI qb_record* qbfirstmember(qb_file_handle file, const char* classId);
KESTRUM_CAPI qb_record* qblastmember(qb_file_handle file, const char* classId);
KESTRUM_CAPI qb_record* qbnextmember(qb_file_handle file, const qb_record* record);
KESTRUM_CAPI qb_record* qbprevmember(qb_file_handle file, const qb_record* record);
// One attribute of the record with a key, as qbcopyatt.
KESTRUM_CAPI void* qbfindatt(qb_file_handle file, const char* classId, const char* objectId, qb_attribute_id id,
                             uint16_t* count, void* buffer, short bufferSize);
// 0 stored, 1 no record has the key (nothing stored), or a failure code.
KESTRUM_CAPI short qbsaveatt(qb_file_handle file, const char* classId, const char* objectId, qb_attribute_id id,
                             const void* values, uint16_t count);
// The store's code; 0 when the record or the attribute is absent; -1 for a damaged record.
KESTRUM_CAPI short qbdeleteatt(qb_file_handle file, const char* classId, const char* objectId, qb_attribute_id id);

// --- information ---

// The dictionary of the file; -21.
KESTRUM_CAPI ddq_handle qbgetddq(qb_file_handle file);
// Name in the system code page into 300 bytes / wide into 260 characters (cut to fit).
KESTRUM_CAPI short qbgetfilename(qb_file_handle file, char* buffer);
KESTRUM_CAPI short qbgetfilenamew(qb_file_handle file, wchar_t* buffer);
// Code of the file's last failure (0 when none); -21.
KESTRUM_CAPI short qbgetlasterror(qb_file_handle file);
// Record count from the header; -1 for a bad handle.
KESTRUM_CAPI int32_t qbgetnrecs(qb_file_handle file);
// User version (0 for a bad handle) and update version (-21) from the header.
KESTRUM_CAPI uint32_t qbgetuserversID(qb_file_handle file);
KESTRUM_CAPI int32_t qbgetupdatevernmb(qb_file_handle file);
// 0; -17 on a file held for reading, or the code of a failed opening or write; -21.
KESTRUM_CAPI short qbsetupdatevernmb(qb_file_handle file, uint32_t value);
// QB_FILETYPE_STREAM, _DDQ, _DATA or _OTHER (also for unreadable files and,
// in the narrow form, for a name of more than 300 characters).
KESTRUM_CAPI short qbgetfiletypew(const wchar_t* fileName);
KESTRUM_CAPI short qbgetfiletype(const char* fileName);
// Registers the other file's user types; writes page 0's table when one was new.
KESTRUM_CAPI short qbmergeuserdatainfo(qb_file_handle file, qb_file_handle other);
// Writes the user-type table of page 0.
KESTRUM_CAPI short qbupdateuserrecsizes(qb_file_handle file);

// Checks the record index of a data file and all a walk or a search reads
// through it: the file's length, keys ascending across pages, every index key
// the largest of its subtree, page kinds and use, record descriptors and
// their chains, the record count and the free list. A file it passes is
// walked from end to end and each of its records found by its key.
// 0 sound, -20 damaged (message, when given, says what), or the opening's code.
KESTRUM_CAPI short qbcheckindex(qb_file_handle file, char* message, int messageSize);

// --- record filters (honoured by every walk and by qbfindrec with flag 1) ---

// Adds an item: the attribute (0: the object ID), an operator text (">=",
// "<=", "<>", "!=", ">", "<", "=", "!" for absent; a leading X, Y or Z picks a
// point component; none with a text value: contains) and the value.
// 0, -25 syntax, -26 over 100 items, -2, -21.
KESTRUM_CAPI short qbsetfilter(qb_file_handle file, qb_attribute_id id, const char* operatorText, const void* value,
                               int length);
KESTRUM_CAPI short qbsetfilterw(qb_file_handle file, qb_attribute_id id, const char* operatorText,
                                const wchar_t* value, short charset);
// Removes every item; 0, -21.
KESTRUM_CAPI short qbresetfilter(qb_file_handle file);
