// The selection list of one parameter of a product configuration: the
// values a user may choose now, as the entries of a combo box or list box.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "tavduv_api.h"

enum {
    QPC_SS_TEXT_SIZE = 101,      // shown text of an entry, at most 100 characters
    QPC_SS_NOVALUE = 999999,     // entry data of the entry that stands for no value
};

// Kinds of selection lists.
enum {
    QPC_SS_NONE = 0,     // no list: the value text is empty or "_"
    QPC_SS_NUMBERS = 1,  // a single number or a list of numbers
    QPC_SS_SYMBOLS = 2,  // symbol values
    QPC_SS_RANGE = 3,    // RANGE(start,end,step[,display step])
};

// One entry of a selection list.
typedef struct qpcexe_ssentrytype {
    int32_t data;                    // symbols: index in the value list, QPC_SS_NOVALUE for none; numbers: 0
    wchar_t text[QPC_SS_TEXT_SIZE];  // shown text
} qpcexe_ssentrytype;
TAVDUV_LAYOUT(qpcexe_ssentrytype, 208);

// The selection list of one base, extended or CAD-export parameter.
typedef struct qpcexe_sstype {
    int16_t kind;      // QPC_SS_...
    double start;      // range: first offered value
    double end;        // range: last value
    double step;       // range: distance between offered values
    double display;    // range: grid on which a current value is accepted
    int32_t selected;  // index of the entry that shows the current value; -1 none
    gwarray entries;   // qpcexe_ssentrytype in display order
} qpcexe_sstype;
TAVDUV_LAYOUT(qpcexe_sstype, 56);

// Snaps the number to the values the list offers. A range gives
// start + floor((number - start) / step) x step, and its end when that lies
// beyond; a list gives, reading its entries from the last back, the first
// number not above the number. 0; -1 (the number unchanged) for a list
// without numbers, a symbol list, a number below a range, and when every
// entry lies above the number.
TAVDUV_CAPI int duv_confirm_ss_number_parameter(const qpcexe_sstype* ss, double* number);
