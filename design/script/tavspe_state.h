// The scripted calculation: its process-wide script state, the product
// record the caller hands to each calculation, and the command language.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>

enum {
    TAVSPE_LIST_MAX = 20,        // values of every value list
    TAVSPE_OUTPUTS_MAX = 20,     // output codes
    TAVSPE_OUTPUT_SIZE = 6,      // an output code of at most 5 characters
    TAVSPE_UNIT_SIZE = 80,       // unit system name
    TAVSPE_FIELD_SIZE = 100,     // key or value field of a command line
    TAVSPE_PAIRS_MAX = 100,      // parameter pairs of a product record
};

typedef struct tavspe_listtype {
    float v[TAVSPE_LIST_MAX];
    int16_t n;
} tavspe_listtype;

typedef struct tavspe_statetype {
    HWND parent;
    FILE* file;
    char unitsys[TAVSPE_UNIT_SIZE];
    int16_t method;
    float soundlevel;
    float aqnominal, aqmin, aqmax;
    float beamlimits[5];          // water flow min, max, inlet min, max, one more
    uint8_t beamblock[18];
    float damperfirst, damperlast;
    float room[3];                // length, width, height, m
    float ozheight, ozdistance;   // occupied zone, m
    float tr, rhr, ts;
    double inst[3];               // installation point, m
    tavspe_listtype dpt;
    tavspe_listtype qv;
    int16_t qvcount;
    tavspe_listtype a;
    tavspe_listtype lpa;
    int16_t lpamax;
    tavspe_listtype tw1;
    int16_t tw1count;
    tavspe_listtype dtw;
    tavspe_listtype qmw;
    int16_t qmwcount;
    int16_t induction[3];         // 0, 50 or 100 %
    int16_t ninduction;
    float qdgrvelocity;
    int16_t qdgrlevels[3];
    int16_t qdgrdpmode;
    int16_t qdgrlpamode;
    int16_t vrange;
    float vlow, vhigh;
    int16_t qvrange;
    float qvlow, qvhigh;
    float qdgroffsetdp;
    int16_t qdgrnamedx;
    char outputs[TAVSPE_OUTPUTS_MAX][TAVSPE_OUTPUT_SIZE];
    int16_t noutputs;
} tavspe_statetype;

#pragma pack(push, 1)
// One parameter of a product record: a key of at most 2 and a value of at
// most 10 characters, each zero-terminated in its slot.
typedef struct tavspe_pairtype {
    char key[3];
    char value[11];
} tavspe_pairtype;

// A product of a calculation line, laid out as the main program builds it.
typedef struct productrecordtype {
    char name[61];
    char code[62];
    char subcode[62];
    char description[81];
    char subdescription[81];
    int16_t nparams;
    tavspe_pairtype params[TAVSPE_PAIRS_MAX];
    int16_t nsubparams;
    tavspe_pairtype subparams[TAVSPE_PAIRS_MAX];
} productrecordtype;
#pragma pack(pop)
static_assert(sizeof(tavspe_pairtype) == 14, "a product record pair is 14 bytes");
static_assert(sizeof(productrecordtype) == 3151, "the product record is 3,151 bytes");

// The one script of the process; its file is null while no script runs.
extern tavspe_statetype tavspe_st;

// Clears the state and sets the defaults (the file stays as given).
void tavspe_state_defaults(tavspe_statetype* s, HWND parent, FILE* file);
// Interprets one command line: 0, or -1 (with a box for an unknown key or a
// value that does not read; silently for a line without key or value).
int16_t tavspe_command_run(const char* line);
// 1 when the output code is among the script's outputs (exact match).
int tavspe_has_output(const char* code);

// The calculation of one product (the exported tavspe_calc).
int16_t tavspe_calc_run(HDC dc, const productrecordtype* product, int16_t* width, int16_t* height);

// The five entries the main program's data export looks up by name. Calls
// other than tavspe_init give -1 while no script runs.
extern "C" {
int16_t WINAPI tavspe_init(HWND parent, const char* target);
int16_t WINAPI tavspe_command(const char* line);
int16_t WINAPI tavspe_calc(HDC dc, productrecordtype* product, int16_t* width, int16_t* height);
int16_t WINAPI tavspe_qdgr_draw(HDC dc, int16_t* width, int16_t* height);
void WINAPI tavspe_release(void);
}
