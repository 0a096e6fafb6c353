// Technical record sets: the records of a class whose ids (patterns over
// search codes, "*" standing for one code part) begin with the leading part
// of a product's search code, ordered from the most to the least specific
// match of its full search code. Calling order: qpdrecset_init,
// qpdrecset_read_rec, qpdrecset_adjust, any number of qpdrecset_findatt,
// qpdrecset_release.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include "database/velda_records.h"
#include "gwarray.h"
#include "tavqtd_api.h"

enum {
    QPDRECSET_ID_SIZE = 31,      // record ids and codes: 30 characters and a zero
    QPDRECSET_SUFFIX_SIZE = 20,  // code suffix: 19 characters and a zero
    QPDRECSET_FORMAT_SIZE = 80,  // search-code formats
    QPDRECSET_CHARS_SIZE = 20,   // wildcard and separator characters: 19 and a zero
};

// Result codes beyond 1 found and 0 not found.
enum {
    QPDRECSET_NOT_READ = -1,     // the set was not read (or could not be)
    QPDRECSET_NO_CODE = -3,      // adjust: the full code does not begin with the leading part;
                                 // findatt: the set was not adjusted
    QPDRECSET_NOT_FITTING = -4,  // findatt: the stored points do not fit the buffer
};

// One record of a set. The set owns the record.
struct qpdrecitemtype {
    char id[QPDRECSET_ID_SIZE]; // id of the record found by the scan
    uint8_t matched;            // 1 when the id matches the full search code
    qb_record* record;          // the record, or the record its alias names
};

// A record set, owned by the caller; fields in this order.
struct qpdrecsettype {
    char cls[3];                             // record class (no terminator of its own)
    char leading[QPDRECSET_ID_SIZE];         // search code up to its first separator
    char suffix[QPDRECSET_SUFFIX_SIZE];      // code suffix ("+..." or ",...") without an id format
    char idformat[QPDRECSET_FORMAT_SIZE];    // id format of the code family
    char nameformat[QPDRECSET_FORMAT_SIZE];  // name format of the code family
    int16_t leadinglen;                      // characters of the leading part; 0: not read
    gwarray records;                         // qpdrecitemtype items; in order of precedence once adjusted
    char fullcode[QPDRECSET_ID_SIZE];        // the code the ids are matched against
    char wildchars[QPDRECSET_CHARS_SIZE];    // default "*"
    char separators[QPDRECSET_CHARS_SIZE];   // default "-+/x(),"
    int16_t adjusted;                        // 1 after a successful qpdrecset_adjust
};

#if !defined(_WIN64)
static_assert(sizeof(qpdrecitemtype) == 36, "record items are 36 bytes in the 32-bit build");
static_assert(offsetof(qpdrecsettype, leadinglen) == 214 && offsetof(qpdrecsettype, records) == 216 &&
                  offsetof(qpdrecsettype, fullcode) == 228 && offsetof(qpdrecsettype, adjusted) == 300,
              "record set layout");
static_assert(sizeof(qpdrecsettype) == 304, "record sets are 304 bytes in the 32-bit build");
#endif

// Zero-fills the set with an empty record list, the wildcard "*" and the
// separators "-+/x(),".
TAVQTD_CAPI void qpdrecset_init(qpdrecsettype* set);
// Collects the records of the class whose ids begin with the leading part of
// the product's search code (an alias in attribute 1515 answers for the
// record that names it). The number of records, or -1 with an empty set
// (database not open or unreadable, no separator in the first 30
// characters of the code, a code suffix over 19 characters).
TAVQTD_CAPI int16_t qpdrecset_read_rec(qpdrecsettype* set, int16_t handle, const char* cls, const char* code,
                                       const char* partext);
// Builds the full search code, marks the records whose ids match it and
// orders them by precedence. 0; -1 not read; -3 the full code does not
// begin with the leading part (it is left empty). handle is not used.
TAVQTD_CAPI int16_t qpdrecset_adjust(qpdrecsettype* set, int16_t handle, const char* code, const char* partext);
// Reads an attribute from the first matched record, in order of precedence,
// that has it. The point lists 1653 and 1656 are expanded into 40-byte
// points and *length is their count; other attributes are copied by the
// engine (buffer of size bytes) with their item count in *length (null: not
// wanted). 1 found; 0 not found; -1 not read; -3 not adjusted; -4 more
// points stored than the buffer holds (buffer unchanged). *length is 0
// unless 1.
TAVQTD_CAPI int16_t qpdrecset_findatt(qpdrecsettype* set, int16_t handle, int16_t attribute, uint16_t* length,
                                      void* buffer, int size);
// A text attribute as wide text (buffer of size bytes); results as
// qpdrecset_findatt.
TAVQTD_CAPI int16_t qpdrecset_findatt_wsz(qpdrecsettype* set, int16_t handle, int16_t attribute, wchar_t* buffer,
                                          int size);
// Empties the set for another read: releases its records; the formats and
// the character sets stay.
TAVQTD_CAPI void qpdrecset_reset(qpdrecsettype* set);
// Resets the set and frees its record list.
TAVQTD_CAPI void qpdrecset_release(qpdrecsettype* set);
// Replace the separators or wildcards: 0, or -1 (nothing changed) for a text
// of more than 19 characters or with a character other than a blank and
// the punctuation "!" to "/".
TAVQTD_CAPI int16_t qpdrecset_set_separators(qpdrecsettype* set, const char* characters);
TAVQTD_CAPI int16_t qpdrecset_set_wildchars(qpdrecsettype* set, const char* characters);

// Whether a record id matches the full search code (wildcards stand for
// the code up to its next separator; a separator of the id also matches
// the end of the code; in exact mode the code must be used up).
TAVQTD_INTERNAL bool qpdrecset_id_matches(const char* id, const char* code, const char* wildchars,
                                          const char* separators, bool exact);
// Precedence of two items against the full code: negative a first,
// positive b first, 0 equal.
TAVQTD_INTERNAL int qpdrecset_compare(const qpdrecitemtype& a, const qpdrecitemtype& b, const char* fullcode,
                                      const char* wildchars, const char* separators);
