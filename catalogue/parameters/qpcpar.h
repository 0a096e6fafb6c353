// Product parameters of the catalogue: the parameter record with its value
// records, and a parameter read alone from its general definition.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "tavduv_api.h"

// Limits of the parameter fields.
enum {
    QPC_PARAM_NAME_SIZE = 3,     // parameter name, at most 2 characters
    QPC_ORDER_NAME_SIZE = 31,    // order-system name
    QPC_DESCRIPTION_SIZE = 101,  // descriptions of parameters and values
    QPC_CONDITION_SIZE = 400,    // condition formula of a value
    QPC_VALUE_TEXT_SIZE = 301,   // value text of a value record
    QPC_VALUE_CODE_LEN = 10,     // longest value code that has a description
    QPC_MAX_VALUES = 100,        // values of one parameter read from a product
};

// Classes and value types of a parameter (the kind text of its definition).
enum {
    QPC_CLASS_NORMAL = 'N',      // base parameter written after its separator
    QPC_CLASS_FUNCTIONAL = 'F',  // base parameter written in parentheses
    QPC_CLASS_EXTENDED = 'E',    // extension item name=value
    QPC_CLASS_ACCESSORY = 'A',   // the accessory parameter "AC"
    QPC_CLASS_CADEXPORT = 'M',   // CAD-export parameter
    QPC_TYPE_SYMBOL = 'S',
    QPC_TYPE_NUMBER = 'N',
};

// One value of a parameter.
typedef struct qpcparvaluetype {
    char condition[QPC_CONDITION_SIZE];   // formula over the configuration; empty: always offered
    char text[QPC_VALUE_TEXT_SIZE];       // value code (symbol) or value text (number)
    wchar_t english[QPC_DESCRIPTION_SIZE];  // description, attribute 1512
    wchar_t language[QPC_DESCRIPTION_SIZE]; // description in the user's language
    uint8_t general;                      // 1: description from the general record
} qpcparvaluetype;
TAVDUV_LAYOUT(qpcparvaluetype, 1108);

// One parameter of a product.
typedef struct qpcpartype {
    char name[QPC_PARAM_NAME_SIZE];       // e.g. "D", "AC"; a leading "Z" marks a system parameter
    char ordername[QPC_ORDER_NAME_SIZE];  // attribute 1592 of the definition
    char separator;                       // written before the value in the base code; 0 none
    char reserved;                        // 0
    char valuetype;                       // QPC_TYPE_SYMBOL or QPC_TYPE_NUMBER
    char flag1;                           // fourth character of the kind text
    char parclass;                        // QPC_CLASS_...
    uint8_t general;                      // 1: definition from the general record
    char flag2;                           // fifth character of the kind text
    wchar_t english[QPC_DESCRIPTION_SIZE];  // attribute 1512
    wchar_t language[QPC_DESCRIPTION_SIZE]; // the user's language attribute
    gwarray values;                       // qpcparvaluetype, in catalogue order
} qpcpartype;
TAVDUV_LAYOUT(qpcpartype, 460);

// Zeroes the parameter and makes its empty value array.
TAVDUV_CAPI void qpcpar_init(qpcpartype* par);
// Frees the values and initialises the parameter again.
TAVDUV_CAPI void qpcpar_reset(qpcpartype* par);
// Frees the values and zeroes the record.
TAVDUV_CAPI void qpcpar_release(qpcpartype* par);
// The target (initialised) becomes a copy of the source with its own values;
// 0, or -2 out of memory (the target then has no values).
TAVDUV_CAPI int qpcpar_copyfrom(qpcpartype* target, const qpcpartype* source);
// Writes the name into the 10-byte property entry and, in its byte 4, the
// separator: the parameter's own for class N, "(" for class F, else 0.
TAVDUV_CAPI void qpcpar_copyprops_to(const qpcpartype* par, void* entry);
// Reads the general definition of the name (class "P", key the name) into
// the parameter (reset first) and, for a symbol parameter, one value per
// description record "V" whose key begins with the name and "_", in key
// order. 0; -1 when no read can begin, the definition is missing or the
// file is damaged; -2 out of memory.
TAVDUV_CAPI int qpcpar_read(const char* name, qpcpartype* par, short language);
