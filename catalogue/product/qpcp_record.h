// The catalogue product record: names and texts, groups, application
// letters, type, parameters with their code separators, linked products and
// automatic spare parts of one product ID.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "parameters/qpcpar.h"
#include "tavduv_api.h"

enum {
    QPC_PRODUCTID_SIZE = 21,    // product ID, at most 20 characters
    QPC_MAX_PARAMS = 40,        // entries of the parameter property table
    QPC_MAX_REFERENCES = 5,     // reference pairs kept
    QPC_SHORT_TEXT_SIZE = 61,   // short names and short texts
    QPC_NAME_SIZE = 101,        // long names
    QPC_LONG_TEXT_SIZE = 601,   // descriptions
    QPC_GROUPS_SIZE = 81,       // group and user-group lists
    QPC_APPLICATIONS_SIZE = 11, // application letters
    QPC_PROPERTY_SIZE = 10,     // bytes of one parameter property entry
};

// The language attribute of English texts; long texts are the language + 1040.
enum { DUV_LANGUAGE_ENGLISH = 1512, DUV_LONG_TEXT_OFFSET = 1040 };

// Product types (attribute 1128).
enum {
    QPC_TYPE_OTHER, QPC_TYPE_BEAM, QPC_TYPE_PLENUM, QPC_TYPE_MEASUREMENT, QPC_TYPE_CONTROL,
    QPC_TYPE_DAMPER, QPC_TYPE_PANEL, QPC_TYPE_SYSTEM, QPC_PRODUCT_TYPES
};

// One reference pair of attribute 1591 (key ":" value).
typedef struct qpcprefpairtype {
    char key[9];
    char value[21];
} qpcprefpairtype;

// One entry of the parameter property table (attribute 2601).
typedef struct qpcppropstype {
    char name[4];      // parameter name, at most 2 characters, trailing blanks cut
    char separator;    // code separator written before the value; 0 none
    char reserved[5];  // not read
} qpcppropstype;
TAVDUV_LAYOUT(qpcppropstype, QPC_PROPERTY_SIZE);

// One linked product (attribute 1593).
typedef struct qpcplinktype {
    char condition[400];  // field 0: formula over the configuration
    char productid[11];   // field 1 before its first ","
    char rule[41];        // field 1 after its first ",": name=value items
    char text[400];       // field 5
    int16_t a;            // field 2
    int16_t b;            // field 4
    int16_t c;            // field 3; 1 when the field is empty
} qpcplinktype;
TAVDUV_LAYOUT(qpcplinktype, 858);

// One automatic spare part (attribute 2540).
typedef struct qpcpautosparetype {
    char condition[400];  // field 2
    char code[21];        // field 0
    int16_t a;            // field 3
    int16_t b;            // field 1
} qpcpautosparetype;
TAVDUV_LAYOUT(qpcpautosparetype, 426);

// The catalogue product record. Made by qpcp_init, emptied by qpcp_reset and
// freed by qpcp_release; a record copied by value shares its arrays.
typedef struct qpcptype {
    char productid[QPC_PRODUCTID_SIZE];
    qpcprefpairtype references[QPC_MAX_REFERENCES];
    wchar_t shortname[QPC_SHORT_TEXT_SIZE];          // 1512
    wchar_t shortname_lng[QPC_SHORT_TEXT_SIZE];      // the language attribute
    wchar_t shorttext[QPC_SHORT_TEXT_SIZE];          // 2552
    wchar_t shorttext_lng[QPC_SHORT_TEXT_SIZE];      // the language attribute + 1040
    wchar_t name[QPC_NAME_SIZE];                     // class "1", 1512
    wchar_t name_lng[QPC_NAME_SIZE];                 // class "1", the language attribute
    wchar_t description[QPC_LONG_TEXT_SIZE];         // class "1", 2552
    wchar_t description_lng[QPC_LONG_TEXT_SIZE];     // class "1", the language attribute + 1040
    char groups[QPC_GROUPS_SIZE];                    // 1504: group numbers joined by ","
    char usergroups[QPC_GROUPS_SIZE];                // 1505: user-group names joined by ","
    char att1595[5];
    char applications[QPC_APPLICATIONS_SIZE];        // 1509
    char att1599[9];
    int16_t att1127;
    int16_t producttype;                             // 1128: QPC_TYPE_...
    int16_t nparams;                                 // entries of the property table
    int16_t nreferences;                             // 0 to QPC_MAX_REFERENCES
    qpcppropstype props[QPC_MAX_PARAMS];             // 2601
    gwarray params;                                  // qpcpartype, one per property entry
    gwarray links;                                   // qpcplinktype
    gwarray autospareparts;                          // qpcpautosparetype
} qpcptype;
TAVDUV_LAYOUT(qpcptype, 4100);

// An empty record with its three empty arrays.
TAVDUV_CAPI void qpcp_init(qpcptype* p);
// Releases every parameter's values, empties the arrays and clears the
// fields; the record can be read again.
TAVDUV_CAPI void qpcp_reset(qpcptype* p);
// qpcp_reset, then frees the arrays and zeroes the record.
TAVDUV_CAPI void qpcp_release(qpcptype* p);
// The target (initialised) becomes a deep copy of the source: its own
// arrays and every parameter's own values. 0, or -2 out of memory (the
// target is then reset).
TAVDUV_CAPI int qpcp_copyfrom(qpcptype* target, const qpcptype* source);
// Reads the product of that ID (record class "C" and its long texts of
// class "1") with the texts of the language attribute. 0, or -1 when no read
// can begin or there is no such product (the record is then empty).
TAVDUV_CAPI int qpcp_read(const char* productid, qpcptype* p, short language);
// qpcp_read of the product ID of a full code; -1 when the code has none.
TAVDUV_CAPI int qpcp_read_fullcode(const char* code, qpcptype* p, short language);
