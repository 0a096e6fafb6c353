// Internal interface of the page pool of an open data file: the pages the
// cache slots gave up, kept in memory by page number until the file closes,
// so that a page read once is not read again and a changed page reaches the
// file only when the bracket's pages are written together (at a flush, or
// when the pool is full of changed pages). Slots and pool hold disjoint sets
// of pages, and a page moves between them by exchanging buffers, not by copying.
// The pool's buffers are carved from blocks of a read group's size, which a
// slot may hold while the pool lives; the slots get buffers of their own back
// when it goes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "database/qb_file.h"

// Memory a pool may use for its pages (it never holds more pages than the file has).
constexpr int64_t QB_POOL_BYTES = 16 * 1024 * 1024;

// Starts the pool of a disk file just opened. 0, or -2.
VELDA_INTERNAL short qb_pool_start(qb_file* f);
// Frees the pool and its pages; changed pages not yet written are dropped
// (the caller flushed them or rolls the bracket back).
VELDA_INTERNAL void qb_pool_drop(qb_file* f);
// Sets the most pages the pool of an open file may hold from now on (at
// least 1); tests make it small so that changed pages go out within a bracket.
VELDA_INTERNAL void qb_pool_set_limit(qb_file* f, size_t pages);
// True when the pool holds the page (no slot does then).
VELDA_INTERNAL bool qb_pool_holds(const qb_file* f, uint16_t page);
// Moves the pool's page into the slot (whose page is 0): the slot takes the
// page's buffer and its changed mark. False when the pool does not hold it.
VELDA_INTERNAL bool qb_pool_take(qb_file* f, int slot, uint16_t page);
// Moves the slot's page into the pool (a victim of the slot's group); the slot
// is left empty with a buffer of its own. Without a pool the slot is written
// back instead. Fails only when changed pages had to be written and could not.
VELDA_INTERNAL short qb_pool_keep(qb_file* f, int slot);
// A page just appended to the file: kept as a zeroed changed page, so that it
// reaches the file with the others; false when the pool cannot hold it.
VELDA_INTERNAL bool qb_pool_add_new(qb_file* f, uint16_t page);
// Reads a page into a slot (whose page is 0). Once the file has been read
// from a few times in this opening and while the pool has room, the aligned
// group of pages around it comes in one read, the others kept in the pool
// (pages held anywhere already are left as they are); the slot may then take
// a buffer of the pool's, and the pool its own. An opening that only reads
// copies the group's pages into the memory of pools closed before while
// there is any; after that it reads a few pages singly, and then the slot
// points into a read-only view of the file, while the pool parks its buffer
// (a slot's buffer is then not to be written). 0, or the last error.
VELDA_INTERNAL short qb_pool_read(qb_file* f, uint16_t page, int slot);
// Whether the pool may read an opening that only reads through a read-only
// view of the file (it may, unless told here); tests turn it off to walk the
// group reads.
VELDA_INTERNAL void qb_pool_allow_view(qb_file* f, bool allow);
// Frees the memory closed pools left for the next ones (tests start from none).
VELDA_INTERNAL void qb_pool_free_kept();
// True while the pool reads the file through a view.
VELDA_INTERNAL bool qb_pool_viewing(const qb_file* f);
// Reads of the file through the pool since the file was opened (a group counts once).
VELDA_INTERNAL int qb_pool_reads(const qb_file* f);
// Page buffers the pool has allocated, wherever they are now (never more than its limit).
VELDA_INTERNAL size_t qb_pool_buffers(const qb_file* f);
// Appends the numbers of the pool's changed pages.
VELDA_INTERNAL void qb_pool_changed_pages(const qb_file* f, std::vector<uint16_t>* pages);
// Writes every changed page of the pool, and with slots also of the cache
// slots, in page order, consecutive pages in one write; the pages are
// journaled first. 0, or the last error.
VELDA_INTERNAL short qb_pool_write(qb_file* f, bool slots);
