// Document footers (record class "F", keyed by a two-letter code): up to six
// columns of up to eight lines each.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "tavduv_api.h"

enum {
    DUV_FOOTER_KEY_SIZE = 9,
    DUV_FOOTER_COLUMNS = 6,
    DUV_FOOTER_LINES = 8,
    DUV_FOOTER_LINE_SIZE = 81,  // a line holds at most 80 characters
};

// One footer.
typedef struct duv_footertype {
    char key[DUV_FOOTER_KEY_SIZE];
    int16_t width;                               // sum of the columns' widest lines
    int16_t nlines;                              // the most lines of any column
    int16_t ncolumns;
    int16_t columnlines[DUV_FOOTER_COLUMNS];     // lines of each column
    int16_t columnwidth[DUV_FOOTER_COLUMNS];     // widest line of each column
    char lines[DUV_FOOTER_COLUMNS][DUV_FOOTER_LINES][DUV_FOOTER_LINE_SIZE];
} duv_footertype;
TAVDUV_LAYOUT(duv_footertype, 3928);

// Makes an empty gwarray of duv_footertype.
TAVDUV_CAPI void duv_footers_init(gwarray* list);
// Empties the list and appends every footer in key order. A footer's
// columns are its attributes 2501, 2502, ... while present (at most six, of
// at most 1,000 bytes); each is cut into lines at control characters (two
// in a row make one break, tabs count as blanks), keeping eight lines of 80
// characters. 0; -1 when the list is not one of footers, no read can begin
// or the file is damaged; -2 out of memory.
TAVDUV_CAPI int duv_footers_read(gwarray* list);
// Zeroes out, then reads the footer keyed by the first two characters of
// the code, upper-cased. 0 also when there is none (out stays zeroed); -1
// when the code has fewer than two characters or no read can begin.
TAVDUV_CAPI int duv_footer_find(const char* code, duv_footertype* out);
