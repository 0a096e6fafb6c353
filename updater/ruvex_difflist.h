// Difference and composition lists: one line per file of a version.
#pragma once

#include <cstdint>

#include "gwarray.h"
#include "ruvex_appsection.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUVEX_STAMP_SIZE = 20,
    RUVEX_MARK_SIZE = 4,
    RUVEX_LINE_MAX = 1023, // characters of a list line
    RUVEX_HEADER_LINES = 4
};

// One file of a list.
typedef struct ruvex_difflist {
    char stamp[RUVEX_STAMP_SIZE];  // version of the file, lower-cased
    int16_t pathindex;             // 0 to 4: the folder PathN
    char file[RUVEX_NAME_SIZE];    // lower-cased
    uint32_t field3;               // carried only
    uint32_t size;                 // bytes
    uint32_t field5;               // carried only
    char mark[RUVEX_MARK_SIZE];    // language mark; "*..." for every language
    int16_t status;                // 0 in the file; set by the transfer and installation
} ruvex_difflist;

// Appends the file lines of the list to a gwarray of ruvex_difflist: the
// meaningful lines after the first four, with eight comma-separated fields
// (consecutive commas one separator). Lines with fewer fields, numbers
// missing from fields 1, 3, 4, 5 or 7, texts longer than their field, a file
// name that is not a plain name, or more than 1023 characters are skipped.
// 0, or -1 when the file cannot be opened.
int ruvex_difflist_read(const char* file, gwarray* list);
// Reads the list from text in memory, as ruvex_difflist_read.
void ruvex_difflist_parse(const char* text, size_t length, gwarray* list);
// The composition list's file name: the prefix, currentVersion with "."
// made "_", and ".txt". -1 (empty out) unless currentVersion has exactly 10
// characters. out holds RUVEX_NAME_SIZE * 2 bytes.
int ruvex_composition_list_name(const ruvex_appsection* app, char* out);

#ifdef __cplusplus
}
#endif
