// The methods a product record declares in its METHOD extension entries,
// with the library each runs in.
#pragma once

#include <stdint.h>

class CVelda;
struct psel_tabtype;

enum {
    MLIB_LIBNAME_SIZE = 30,   // library name: at most 29 characters
    MLIB_TITLE_SIZE = 100,    // method title: at most 99 characters
    MLIB_MAX_METHODS = 200,   // entries of a method list
    MLIB_EXT_ATTRIBUTES = 50, // extension entries 2501 to 2550
};

// Method kinds.
enum { MLIB_KIND_LIBRARY = 0, MLIB_KIND_GROUP_EDIT = 2, MLIB_KIND_DRAWING = 3 };

// One method of a product.
struct mlib_methodtype {
    int16_t number;
    int16_t kind;
    int16_t inplace;                 // 1: runs without leaving the current view
    char library[MLIB_LIBNAME_SIZE]; // "TAV" and the library code, "TAVDRCONFIG" or "TavDsg"
    wchar_t title[MLIB_TITLE_SIZE];
};

// A product's methods; index is the one shown (-1 none).
struct mlib_methodlisttype {
    int16_t count;
    int16_t index;
    mlib_methodtype entries[MLIB_MAX_METHODS];
};

// Appends the METHOD entries of extension texts (null: the attribute is
// missing) to the list, as the entries of one record in attribute order:
// 0 at the first missing text (the normal end), 1 after all of them, the
// parser's negative result at an unreadable entry, 2 when reading stopped
// at an entry that is no method or whose method number is no number. The
// methods read before a stop stay. With skipInPlace the methods that run in
// place are left out.
int mlib_parse_method_texts(const wchar_t* const* texts, int ntexts, int skipInPlace, mlib_methodlisttype* list);
// The same over attributes 2501 to 2550 of the current record of db.
int mlib_parse_methods(CVelda& db, int skipInPlace, mlib_methodlisttype* list);
// The methods of every method tab (kind 4) of a product's tabs, in tab
// order, into the emptied list: the index of the last tab whose record was
// found, or -1.
int mlib_read_methods(CVelda& db, const psel_tabtype* tabs, int ntabs, int skipInPlace, mlib_methodlisttype* list);
