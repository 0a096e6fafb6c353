// Search codes: the key of a product's technical records and the name shown
// with its flow data, built from the product's parameter text by formats
// that the technical database holds per code family (class "SCF"); and the
// two model-file names of a product (class "QMD").
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <string>

#include "tavqtd_api.h"

// Parameter lists of the last codes built, one slot each.
enum {
    QPCA_SC_SLOT_ID = 0,       // id search code of any class but "WOM"
    QPCA_SC_SLOT_NAME = 1,     // name search code of any class but "WOM"
    QPCA_SC_SLOT_WOM_ID = 2,   // id search code of class "WOM"
    QPCA_SC_SLOT_WOM_NAME = 3, // name search code of class "WOM"
    QPCA_SC_SLOT_MODEL1 = 4,   // first model-file name
    QPCA_SC_SLOT_MODEL2 = 5,   // second model-file name
    QPCA_SC_SLOTS = 6,
    QPCA_SC_MAX_PAIRS = 40,
};

// Limits of a format's expansion.
enum {
    QPCA_SC_TOKEN_MAX = 79,      // characters of one token and of a parameter value
    QPCA_SC_RESULT_MAX = 299,    // characters of an expanded format
    QPCA_SC_LEADING_MAX = 29,    // characters of the leading part of a code
    QPCA_SC_MODEL_FORMAT_MAX = 300,
};

#pragma pack(push, 1)
// A parameter that went into a code: its name and its token's text so far.
struct qpca_searchcodeparamtype {
    char name[5];   // at most 4 characters
    char value[11]; // at most 10 characters
};
#pragma pack(pop)
static_assert(sizeof(qpca_searchcodeparamtype) == 16, "search-code parameters are 16 bytes");

// Reads the id format (attribute 1518) and the name format (1519) of the
// code's family from its "SCF" record into the two buffers (size bytes
// each). 1 when the record exists; 0 with both empty otherwise.
TAVQTD_CAPI int16_t qpca_read_searchcode_formats(int16_t handle, const char* code, char* idformat,
                                                 char* nameformat, int size);
// Builds the id search code of the format over the parameter text into out,
// which holds size + 1 bytes (trailing blanks removed, cut to size
// characters); the parameters go to slot 2 for class "WOM" (any case), else
// slot 0. 0 built; 0 with out untouched for an empty format; -1 with out
// empty when a token, a parameter value or the code is too long.
TAVQTD_CAPI int16_t qpca_build_searchcode_id(const char* cls, const char* format, const char* partext, char* out,
                                             int size);
// The same for the name search code, into slot 3 for "WOM", else slot 1.
TAVQTD_CAPI int16_t qpca_build_searchcode_name(const char* cls, const char* format, const char* partext,
                                               char* out, int size);
// Copies the slot's parameter list (QPCA_SC_MAX_PAIRS entries, unused ones
// zero) and its count. 0, or -1 for a slot outside 0 to 5.
TAVQTD_CAPI int16_t qpca_get_last_searchcode_params(int16_t slot, qpca_searchcodeparamtype* out, int16_t* count);
// The two model-file names of the product (formats 1521 and 1522 of the
// family's "QMD" record, remembered for the last family and database asked) expanded over
// the parameter text into first and second (size bytes each, at most
// size - 1 characters; empty without a format). Slots 4 and 5 get their
// parameters.
TAVQTD_CAPI void qpca_read_pyrrin_names(int16_t handle, const char* code, const char* partext, char* first,
                                        char* second, int size);
// Drops the remembered formats; called when the technical database closes,
// since its handle may come back for another file.
TAVQTD_INTERNAL void qpca_forget_pyrrin_formats(void);

// The leading part of a code: the characters before its first separator
// ("-+/x(),"); without a separator its first three characters when it is
// longer than three; cut to QPCA_SC_LEADING_MAX characters.
TAVQTD_INTERNAL std::string qpca_code_leading_part(const char* code);
// True when the code's family (its first three characters) is one of the
// families, compared without regard to case; false for a null code.
TAVQTD_INTERNAL bool qpca_code_family_is(const char* code, std::initializer_list<const char*> families);
// Expands a format over the parameter text with the separators, recording
// its parameters in the slot (emptied first). 0 with *out, or -1 when a
// token, a parameter value or the result is too long.
TAVQTD_INTERNAL int qpca_expand_format(int slot, const char* separators, const char* format, const char* partext,
                                       std::string* out);
// qpca_build_searchcode_id into a given slot.
TAVQTD_INTERNAL int16_t qpca_build_searchcode_in_slot(int slot, const char* format, const char* partext,
                                                      char* out, int size);
