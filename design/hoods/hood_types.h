// The kitchen hood group record that hosts hold and the design core draws,
// its module records, and the family data built from a hood family's
// catalogue product. The two records cross the module boundary, so their
// layouts are fixed (packed, little-endian).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "gwdate.h"
#include "valuelist/calc_valuelist.h"

enum {
    HOOD_MAX_MODULES = 5,          // modules per side
    HOOD_CODE_SIZE = 31,           // module product code and each parameter text
    HOOD_OPTION_SIZE = 11,         // option and height codes
    HOOD_FAMILY_SIZE = 4,          // family code
    HOOD_NAME_SIZE = 31,           // position name
    HOOD_MADEBY_SIZE = 41,
    HOOD_NOTES_SIZE = 301,
    HOOD_MAX_COLLARS = 4,
    HOOD_CODETEXT_SIZE = 600,      // buffers of hood_group_code_text
};

#pragma pack(push, 1)
// One hood of a group.
typedef struct hood_moduletype {
    char code[HOOD_CODE_SIZE];      // module product code
    char text1[HOOD_CODE_SIZE];     // KEY=value items joined by ","
    char text2[HOOD_CODE_SIZE];     // continuation of text1
    char text3[HOOD_CODE_SIZE];     // "AC=ED" with the exhaust damper accessory
    uint8_t reserved1[4];
    float exhaust;                  // l/s
    float supply;                   // l/s
    float capture;                  // l/s
    int16_t length;                 // mm, with the end panels of closed ends
    int16_t width;                  // mm
    int16_t height;                 // mm
    int16_t nb;                     // blind filters
    int16_t drain;                  // canopy drain place: 1 left, 2 right, 0 none
    int16_t nexhaust;               // exhaust collars, 0 to 4
    int16_t exhaust_pos[HOOD_MAX_COLLARS];  // mm from the left edge without end panel
    int16_t nsupply;                // supply collars, 0 to 4
    int16_t supply_pos[HOOD_MAX_COLLARS];
    int16_t cj;                     // CJ unit present
    int16_t cj_pos[HOOD_MAX_COLLARS];       // first slot used
    uint8_t reserved2[943];
    float dpst_exhaust;             // minimum static pressure of the exhaust side, Pa
    float dpst_supply;              // the same per supply collar, Pa
} hood_moduletype;

// One installed run of hoods: a wall group (one side) or an island group
// (front and back side of the same length).
typedef struct hood_grouptype {
    char ends;                      // 'L', 'R', '2', 'N' (meaning depends on the reversed flag)
    char installation[2];           // "0" wall, "1" island, "2" double model
    char family[HOOD_FAMILY_SIZE];
    char name[HOOD_NAME_SIZE];
    char madeby[HOOD_MADEBY_SIZE];
    gwdate date;
    char notes[HOOD_NOTES_SIZE];    // never holds '=' or '|'
    float exhaust;                  // l/s of the whole group
    float supply;
    float capture;
    hood_moduletype front[HOOD_MAX_MODULES];
    hood_moduletype back[HOOD_MAX_MODULES];
    int16_t nmodules;               // per side, 1 to 5
    int16_t length;                 // mm, with 50 for each closed end
    int16_t width;                  // mm, both sides together for an island group
    float height;                   // installation height, mm
    int16_t exhaust_diameter;       // mm
    int16_t supply_diameter;        // mm
    int16_t nb;                     // blind filters of all modules
    int16_t coverboard_height;      // mm
    char height_code[HOOD_OPTION_SIZE];
    char lf[HOOD_OPTION_SIZE];
    char cd[HOOD_OPTION_SIZE];
    char nz[HOOD_OPTION_SIZE];
    char ly[HOOD_OPTION_SIZE];
    char uv[HOOD_OPTION_SIZE];
    char hs[HOOD_OPTION_SIZE];
    char ma[HOOD_OPTION_SIZE];
    char cj[HOOD_OPTION_SIZE];
    char xf[HOOD_OPTION_SIZE];
    uint8_t reserved1[99];
    int16_t supply_damper;          // 1 selected
    int16_t exhaust_damper;         // 1 selected
    uint16_t general_exhaust;       // bits: 1 left back, 2 left front, 4 right back, 8 right front
    uint16_t general_supply;        // the same bits
    uint16_t coverboard;            // bits: 1 left, 2 front, 4 right, 8 back
    uint8_t reserved2;
} hood_grouptype;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(hood_moduletype) == 1131, "hood_moduletype is a packed record of 1131 bytes");
static_assert(offsetof(hood_moduletype, exhaust) == 128 && offsetof(hood_moduletype, length) == 140 &&
                  offsetof(hood_moduletype, exhaust_pos) == 152 && offsetof(hood_moduletype, supply_pos) == 162 &&
                  offsetof(hood_moduletype, cj_pos) == 172 && offsetof(hood_moduletype, dpst_exhaust) == 1123 &&
                  offsetof(hood_moduletype, dpst_supply) == 1127,
              "hood_moduletype offsets");
static_assert(sizeof(gwdate) == 4, "gwdate is 4 bytes");
static_assert(sizeof(hood_grouptype) == 11944, "hood_grouptype is a packed record of 11944 bytes");
static_assert(offsetof(hood_grouptype, date) == 79 && offsetof(hood_grouptype, notes) == 83 &&
                  offsetof(hood_grouptype, exhaust) == 384 && offsetof(hood_grouptype, front) == 396 &&
                  offsetof(hood_grouptype, back) == 6051 && offsetof(hood_grouptype, nmodules) == 11706 &&
                  offsetof(hood_grouptype, height) == 11712 && offsetof(hood_grouptype, height_code) == 11724 &&
                  offsetof(hood_grouptype, xf) == 11823 && offsetof(hood_grouptype, supply_damper) == 11933 &&
                  offsetof(hood_grouptype, coverboard) == 11941,
              "hood_grouptype offsets");
#endif

// The working data of a hood family (never stored).
typedef struct hood_familytype {
    calc_rangetype length;          // group length
    calc_rangetype width;           // one side
    calc_rangetype width2;          // offered only for installation "2"
    calc_rangetype module_length;   // from: Lmin, to: Lmax of the division
    calc_rangetype supply_diameter; // a single value or empty
    calc_valuelisttype exhaust_diameters;
    calc_valuelisttype installations;
    calc_valuelisttype ends;
    calc_valuelisttype heights;
    calc_valuelisttype xf, lf, cd, nz, ly, uv, hs, ma, cj;
    calc_valuelisttype drain;
    int16_t sd, ed, ge, gs;         // availability of dampers and general exhaust and supply
    int16_t capture;                // module capture airflow is computed
    int16_t supply;                 // the family has a supply side
    int16_t blind;                  // "NB" exists
    int16_t reversed;               // ends code in reversed meaning (JOZ)
    int16_t no_end_allowance;       // a closed end does not lengthen the module
    int16_t collar_rule;            // 1 or 2
} hood_familytype;
