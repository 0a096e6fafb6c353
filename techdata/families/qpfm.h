// Product family lists: the technical records of one class whose ids begin
// with a prefix, optionally filtered by a text, with what a chooser shows of
// each member.
#pragma once

#include <stdint.h>

#include "database/velda_records.h"
#include "gwarray.h"
#include "tavqtd_api.h"

// Text fields hold their characters and a terminating zero.
enum {
    QPFM_ID_CHARS = 30,
    QPFM_CODE_CHARS = 40,
    QPFM_DESC_CHARS = 80,
    QPFM_INSTALL_CHARS = 80,
    QPFM_CLASS_CHARS = 3,
    QPFM_PREFIX_CHARS = 150,
    QPFM_SHAPE_VALUES = 22,
};

// One member of a family.
struct qpfmitemtype {
    char id[QPFM_ID_CHARS + 1];           // record id
    char code[QPFM_CODE_CHARS + 1];       // product code (qpdf_copyproductcode)
    char desc[QPFM_DESC_CHARS + 1];       // description (qpdf_copyproductdesc)
    char install[QPFM_INSTALL_CHARS + 1]; // installation definition (1513), or the list's default
    int16_t ductkind;                     // 1 when the duct's second size is not 0, else 0
    int16_t size1;                        // first duct size, mm
    int16_t size2;                        // second duct size; the first again for a round duct
    int16_t shape[QPFM_SHAPE_VALUES];     // shape data (1110) as stored
    int16_t nshape;                       // shape values held
};

// A family list.
struct qpfmtype {
    gwarray members;                                // qpfmitemtype items
    char classid[QPFM_CLASS_CHARS + 1];             // record class read
    char prefix[QPFM_PREFIX_CHARS + 1];             // id prefix of the members
    char defaultinstall[QPFM_INSTALL_CHARS + 1];    // given to members without one
    int16_t prefixlength;                           // characters of the prefix compared
};

// Zero-fills the list; the member array is empty.
TAVQTD_CAPI void qpfm_init(qpfmtype* list);
// Frees the members and initialises the list again (the default
// installation definition is cleared too).
TAVQTD_CAPI void qpfm_reset(qpfmtype* list);
// Frees the members and zero-fills the list.
TAVQTD_CAPI void qpfm_release(qpfmtype* list);
// Copies member index out: 0, or -1 with a zero-filled item out of range.
TAVQTD_CAPI int16_t qpfm_get(const qpfmtype* list, int32_t index, qpfmitemtype* item);
// Reads the member item of the record and appends it: 0, -2 out of memory,
// -1 for a bad list or record.
TAVQTD_CAPI int16_t qpfm_add(qpfmtype* list, int16_t handle, const qb_record* record);
// Compares the id's first prefix-length characters with the prefix:
// negative when the id sorts before it, positive after it. When they are
// equal and the filter is not empty, -1 unless the id (cut to 30 characters,
// trailing blanks removed) contains the filter; else 0.
TAVQTD_CAPI int16_t qpfm_is_arvela_member(const qpfmtype* list, const char* id, const char* filter);
// Resets the list and fills it with the members of the class whose ids begin
// with the prefix (and contain the filter, when one is given), walking the
// database in key order from the prefix. The number of members, or -2 when
// memory ran out (the members read so far stay).
TAVQTD_CAPI int32_t qpfm_read_arvela_family(qpfmtype* list, int16_t handle, const char* classid,
                                            const char* prefix, const char* filter);
// 1 for the characters that separate parts of a product code (blank, "+",
// "-", "." and "/"), else 0.
TAVQTD_CAPI int16_t qpfm_is_codeparam_separator(int character);
