// The language database (texts by number, one attribute per language) and
// the character-set database: opening, closing and their nested quick-read
// brackets.
#pragma once

#include <stdint.h>

#include "tavapi_api.h"

class CVelda;

enum {
    QLG_LANGUAGE_FIRST = 1501,  // attribute ids of the languages
    QLG_LANGUAGE_LAST = 1599,
    QLG_LANGUAGE_LIST_FIRST = 1510, // first language offered to the user
    QLG_LANGUAGE_DEFAULT = 1512,    // English
    QLG_NAME_SIZE = 300,            // a language name read from the name record
};

// Closes a database opened before, checks that both files exist ("Cannot find
// file\r\n<name>" in a box, -1), opens them ("Cannot open <data file>", -1).
// 0 when open; the current language is kept.
TAVAPI_CAPI int qlg_init(const char* dictionaryFile, const char* dataFile);
// Closes the database; the brackets are gone with it.
TAVAPI_CAPI void qlg_release(void);
// Begins or nests a quick-read bracket: the handle, or -1 ("Language file not
// initialized!" when the database is closed).
TAVAPI_CAPI int16_t qlg_openDOS(void);
// Ends one level; the last one ends the quick read.
TAVAPI_CAPI void qlg_closeDOS(void);
// Ends the quick read whatever the nesting.
TAVAPI_CAPI void qlg_closeDOStotally(void);

// The same for the character-set database; zud_openDOS shows "Cannot read qcq
// file" when the quick read cannot begin, and does not test the opening.
TAVAPI_CAPI int zud_init(const char* dictionaryFile, const char* dataFile);
TAVAPI_CAPI void zud_release(void);
TAVAPI_CAPI int16_t zud_openDOS(void);
TAVAPI_CAPI void zud_closeDOS(void);
TAVAPI_CAPI void zud_closeDOStotally(void);
// The handle (-1 when closed), for modules that read its records themselves.
TAVAPI_CAPI int16_t zud_handle(void);
// Ends any quick read and begins a quick update: the handle, or -1.
TAVAPI_CAPI int16_t zud_open_for_update(void);

// The open language database, or null when it is closed.
TAVAPI_INTERNAL CVelda* qlg_database(void);
// The language texts are fetched in (1512 until chosen).
TAVAPI_INTERNAL uint16_t& qlg_current_language(void);
// 1 while the data file of the language (or character-set) database is open
// for quick reading.
TAVAPI_CAPI int qlg_is_quickread(void);
TAVAPI_CAPI int zud_is_quickread(void);
