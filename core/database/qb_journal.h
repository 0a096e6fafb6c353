// Internal interface of the rollback journal that makes the updates of a data
// file all or nothing. Within a bracket (one updating operation, or a quick
// update up to its end or flush) the image a page had at the bracket's start
// goes to the journal, made durable, before the page is first overwritten;
// the journal is removed once the bracket's writes are durable. A journal
// found beside a data file therefore belongs to a writer that died in a
// bracket, and the next opener rolls the file back with it.
//
// The journal lies beside the data file, named by the data file's name with
// "-journal" appended. It only grows within a bracket: a run of batches, each
// a header followed by page images, appended together and flushed once before
// any page they hold is overwritten:
//   header (32 bytes): "VELDAJNL"; u32 page size; u32 image count n;
//                      u64 size of the data file at the bracket's start;
//                      u32 salt (one per journal); u32 CRC-32 of bytes 0-27
//   image (8 + page size bytes): u32 page number; u32 CRC-32 of the salt,
//                      the page number and the image; the page image
// Reading stops at the first header or image that does not check out: a
// batch torn by a kill was never flushed, so no page it holds was touched.
// Each page is journaled once per bracket; pages appended within the bracket
// need no image, as rolling back cuts the file to its size at the start.
// Changed pages stay in the cache (its slots and page pool) until the
// bracket ends, so a bracket usually makes one batch. When pages must be
// written before (a full pool, chains and freed pages), a new batch (and a
// flush) comes whenever a page not journaled yet is written; it takes every
// changed cached page along, so such batches stay few.
#pragma once

#include <stdint.h>

#include <string>

#include <windows.h>

#include "database/qb_file.h"

// The journal's name for a data file name.
VELDA_INTERNAL std::wstring qb_journal_name(const wchar_t* dataFileName);
// True when a journal lies beside the data file.
VELDA_INTERNAL bool qb_journal_exists(const wchar_t* dataFileName);
// Rolls a data file, open for writing under the update lock, back to the
// start of the bracket its journal holds, makes that durable and removes the
// journal. A missing journal, or one torn before its first batch, leaves the
// file as it is. 0, or -1 (the journal then stays for the next opener).
VELDA_INTERNAL short qb_journal_recover(HANDLE data, const wchar_t* dataFileName);

// Starts journaling for a disk file just opened for updating. 0 or -2.
VELDA_INTERNAL short qb_journal_start(qb_file* f);
// Drops the journal state (with the file record or when the file closes);
// a journal file not yet committed stays on disk.
VELDA_INTERNAL void qb_journal_drop(qb_file* f);
// Before bytes of the data file are written: the pages they touch that the
// file held at the bracket's start are journaled first. 0, or -1 (last error).
VELDA_INTERNAL short qb_journal_protect_bytes(qb_file* f, int64_t offset, int64_t length);
// Journals these pages, and every dirty cached page with them, in one batch:
// for a writer that knows which pages it is about to overwrite.
VELDA_INTERNAL short qb_journal_protect_pages(qb_file* f, const uint16_t* pages, size_t count);
// Ends the bracket: the data file is made durable and the journal removed;
// the next write starts a new bracket. 0, or -1 (last error).
VELDA_INTERNAL short qb_journal_commit(qb_file* f);
// Undoes the bracket's writes to the data file and removes the journal;
// the cache no longer matches the file afterwards. 0 or -1.
VELDA_INTERNAL short qb_journal_rollback(qb_file* f);
