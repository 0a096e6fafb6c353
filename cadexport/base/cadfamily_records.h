// The records the main program's family export hands the CAD export module:
// a family's definition, a product group and a family member. Packed,
// little-endian, owned by the caller for the duration of the call.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

enum {
    CADFAMILY_NAME_SIZE = 61,
    CADFAMILY_CLASS_SIZE = 4,
    CADFAMILY_TEXT_SIZE = 81,
    CADFAMILY_PARTEXT_SIZE = 301,
    CADFAMILY_SHAPE_MAX = 22,
    CADFAMILY_DESC_MAX = 30,
    CADFAMILY_DESC_CHARS = 101,
    CADFAMILY_PAIRS_MAX = 100,
    CADFAMILY_PAIR_NAME_SIZE = 11,
    CADFAMILY_PAIR_VALUE_SIZE = 13,
};

#pragma pack(push, 1)

// One parameter of a member, both texts zero-terminated. The name holds any
// the catalogue makes: a parameter's (two characters), a sub-product's "Q"
// and its parameter's, an accessory's code (a code value, at most ten). The
// value holds a code value of ten characters given in inches and written in
// millimetres (at most two digits more).
typedef struct cadfamily_pair {
    char name[CADFAMILY_PAIR_NAME_SIZE];
    char value[CADFAMILY_PAIR_VALUE_SIZE];
} cadfamily_pair;

// The parameter pairs of a product or its plenum, count first.
typedef struct cadfamily_pairs {
    int16_t count;
    cadfamily_pair items[CADFAMILY_PAIRS_MAX];
} cadfamily_pairs;

// A description in one language: the catalogue's attribute of that language
// (1510-1532) and the text.
typedef struct cadfamily_desc {
    int16_t attribute;
    wchar_t text[CADFAMILY_DESC_CHARS];
} cadfamily_desc;

typedef struct cadfamily_def {
    char name[CADFAMILY_NAME_SIZE];
    char qtdclass[CADFAMILY_CLASS_SIZE];   // technical-data class, e.g. "MEZ"
    char qpdclass[CADFAMILY_CLASS_SIZE];   // MagiCAD product-data class
    char type[11];
    char picname[CADFAMILY_NAME_SIZE];
    int16_t shape[CADFAMILY_SHAPE_MAX];
    int16_t nshape;
    int16_t sizingmode;
    int32_t ownergroup;
    int16_t width[3];                      // start, stop, step
    int16_t height[3];
} cadfamily_def;

typedef struct cadfamily_group {
    int32_t id;
    int32_t ownergroup;
    cadfamily_desc descs[CADFAMILY_DESC_MAX];
    int16_t ndescs;
} cadfamily_group;

typedef struct cadfamily_member {
    char name[CADFAMILY_NAME_SIZE];
    char codetext[CADFAMILY_TEXT_SIZE];
    char code[CADFAMILY_NAME_SIZE];        // full product code
    char plenumcode[CADFAMILY_NAME_SIZE];  // empty when none
    char modelname[CADFAMILY_TEXT_SIZE];   // empty for the default name
    char modelname2[CADFAMILY_TEXT_SIZE];
    char partext[CADFAMILY_PARTEXT_SIZE];
    char plenumpartext[CADFAMILY_PARTEXT_SIZE];
    cadfamily_pairs pairs;
    cadfamily_pairs plenumpairs;
    cadfamily_desc descs[CADFAMILY_DESC_MAX];
    int16_t ndescs;
    int16_t kind;                          // catalogue product kind, 6 radiant panel
} cadfamily_member;

#pragma pack(pop)

static_assert(sizeof(cadfamily_pair) == 24, "a parameter pair is 24 bytes");
static_assert(sizeof(cadfamily_pairs) == 2402, "parameter pairs are 2,402 bytes");
static_assert(sizeof(cadfamily_desc) == 204, "a description is 204 bytes");
static_assert(sizeof(cadfamily_def) == 205, "a family definition is 205 bytes");
static_assert(offsetof(cadfamily_def, qtdclass) == 61 && offsetof(cadfamily_def, qpdclass) == 65 &&
                  offsetof(cadfamily_def, type) == 69 && offsetof(cadfamily_def, picname) == 80 &&
                  offsetof(cadfamily_def, shape) == 141 && offsetof(cadfamily_def, nshape) == 185 &&
                  offsetof(cadfamily_def, sizingmode) == 187 && offsetof(cadfamily_def, ownergroup) == 189 &&
                  offsetof(cadfamily_def, width) == 193 && offsetof(cadfamily_def, height) == 199,
              "family definition layout");
static_assert(sizeof(cadfamily_group) == 6130, "a product group is 6,130 bytes");
static_assert(offsetof(cadfamily_group, ownergroup) == 4 && offsetof(cadfamily_group, descs) == 8 &&
                  offsetof(cadfamily_group, ndescs) == 6128, "product group layout");
static_assert(sizeof(cadfamily_member) == 11956, "a family member is 11,956 bytes");
static_assert(offsetof(cadfamily_member, codetext) == 61 && offsetof(cadfamily_member, code) == 142 &&
                  offsetof(cadfamily_member, plenumcode) == 203 &&
                  offsetof(cadfamily_member, modelname) == 264 && offsetof(cadfamily_member, modelname2) == 345 &&
                  offsetof(cadfamily_member, partext) == 426 && offsetof(cadfamily_member, plenumpartext) == 727 &&
                  offsetof(cadfamily_member, pairs) == 1028 && offsetof(cadfamily_member, plenumpairs) == 3430 &&
                  offsetof(cadfamily_member, descs) == 5832 && offsetof(cadfamily_member, ndescs) == 11952 &&
                  offsetof(cadfamily_member, kind) == 11954,
              "family member layout");
