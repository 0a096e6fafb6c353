// The search-code record: a product's air-outlet and accessory data
// collected from many attributes, read once per class, code and parameter
// text, for the layout, the dialogs and the jet input.
#pragma once

#include <stdint.h>

#include "entry/dsg_state.h"

enum {
    DSG_SC_3650_SIZE = 39,
    DSG_SC_3683_ENTRY = 56,
    DSG_SC_3683_MAX = 560,
    DSG_SC_3697_SIZE = 340,
};

// Each attribute's result is its count or type word, 0 when missing.
typedef struct dsg_searchcodetype {
    char cls[DSG_CLASS_SIZE];
    char code[DSG_CODE_SIZE];
    char params[DSG_PARAMS_SIZE];
    int16_t flow_found;                 // the flow data summary (not for the class NEJ)
    uint8_t flowsum[DSG_FLOWSUM_SIZE];
    int16_t n3650;                      // outlet data
    uint8_t a3650[DSG_SC_3650_SIZE];
    int16_t n3652;                      // spread coefficients by outlet velocity
    uint8_t a3652[16];
    int16_t n3654;                      // blow angle range
    uint8_t a3654[12];
    int16_t n3656;                      // adjustable outlet geometry
    uint8_t a3656[25];
    int16_t n3669;                      // spread coefficients by geometry setting
    uint8_t a3669[20];
    int16_t n3688;                      // spread coefficients by outlet length
    uint8_t a3688[16];
    int16_t n3658;                      // grille data
    uint8_t a3658[23];
    int16_t found1112;                  // a length, kept in metres
    float len1112;
    int16_t found1113;
    float len1113;
    int16_t n1322;                      // widening of the jet outline
    uint8_t a1322[4];
    int16_t n1330;                      // five sizes in millimetres
    uint8_t a1330[20];
    int16_t n3697;                      // outlet length additions by condition
    uint8_t a3697[DSG_SC_3697_SIZE];
} dsg_searchcodetype;

// The module's record, empty at load.
extern dsg_searchcodetype dsg_searchcode;

// 0 when the record already holds the class, code and parameter text, or
// after a successful read; -1 (the record cleared) when the record set is
// missing or cannot be adjusted.
int dsg_searchcode_read(int16_t handle, const char* cls, const char* code, const char* partext,
                        dsg_searchcodetype* record);
// The first of the count 56-byte outlet conditions whose condition holds
// for the parameter text replaces the outlet data's 16-bit value at byte 4
// (by its value at byte 30) and 32-bit value at byte 34 (by its value at
// byte 32). 1 replaced, 0 none.
int dsg_outlet_conditions(const uint8_t* list, int16_t count, const char* partext, uint8_t* outlet);
