// Method numbers of the design module: decoding of a design method into its
// operating case, device kind, category, technical-data class and flags, and
// the quick-selection presets 600 to 699.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ombr_methoddata.h"

// Device kinds.
enum {
    DSG_KIND_AIRFLOW = 0,
    DSG_KIND_BEAM = 1,
    DSG_KIND_DISPLACEMENT = 2,
    DSG_KIND_DIFFUSER = 3,
    DSG_KIND_DIFFUSER_COIL = 4,
    DSG_KIND_QUICKSEL_320 = 5,
    DSG_KIND_PANEL = 6,
};

// Bits of the design record's layout flag word set by the decoding.
enum {
    DSG_LAYOUT_85 = 0x01,
    DSG_LAYOUT_86 = 0x0D,
    DSG_LAYOUT_PLAIN = 0x10,
};

// The remainder of a design method number after its hundreds (which select
// the operating case, written to opcase when given): 1xx cooling, 2xx
// heating, 3xx cooling, 4xx changeover.
int32_t dsg_method_remainder(int16_t method, int16_t* opcase);
// Decodes a design method number (any number but 501, 502 and 600 to 699)
// into the outs and the design record's case300, gen2, lowflow_ok,
// zunt_series and layoutflags; the coil state is read from the design
// record's parameter text. cls takes 4 characters. 0 accepted, -3 refused;
// the kind is written also when the number is refused. Only a heating or
// changeover number of a displacement unit shows a message, and only when a
// parent window is given.
int16_t dsg_method_decode(HWND parent, int16_t method, int16_t variant, const char* code, char* cls,
                          int16_t* opcase, int16_t* kind, int16_t* category, int16_t* flowmode,
                          int16_t* dispvariant);

#pragma pack(push, 1)
// The preset of a quick selection; all zero but what the method's row sets.
typedef struct dsg_qselpresettype {
    uint8_t flag_a;
    uint8_t flag_b;
    char exclusion[10];     // KEY=VALUE: values of code item KEY removed
    char preset[80];        // parameter text preset
    char preset2[10];       // the same length preset
    char setting[8];        // parameter setting
    int16_t mode;
    struct {
        char key[3];
        char value[12];
    } pairs[3];
    int16_t npairs;
} dsg_qselpresettype;
#pragma pack(pop)
static_assert(sizeof(dsg_qselpresettype) == 159, "quick-selection preset");

// Fills the preset of a method number 600 to 699 and the class, flow-data
// mode and kind of the design record: 1 when the number has a row, else 0
// (preset and record as cleared).
int16_t dsg_qsel_preset_fill(int16_t method, const char* code, dsg_qselpresettype* preset);
// The quick-selection branch: the dialog's result (1 a selection copied into
// the block, 999 cancelled), or 999 after "Invalid function number" for a
// number without a row.
int16_t dsg_quicksel_preset(ombr_methoddatatype* block);
// Whether the catalogue parameter C of the code's product carries the flag
// '1' (the first flag character of its kind text).
int16_t dsg_param_c_flag(const char* code);
