// The nozzle table: one row per standard nozzle of the current beam, the
// custom nozzle of calculation mode 6 (a pitch recomputed so that the beam
// reaches a target chamber pressure) and the readers of its result.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "entry/dsg_state.h"

enum {
    NOZZLE_NAME_SIZE = 8,
    NOZZLE_MESSAGE_SIZE = 200,   // wide characters
    NOZZLE_DATA_TEXT_SIZE = 14,
};

#pragma pack(push, 1)
// Attribute 3661: nozzle rows, a value, nozzle diameter and standard pitch (mm).
typedef struct nozzle_attr3661type {
    int16_t rows;
    float value;
    float diameter;
    float pitch;
} nozzle_attr3661type;
static_assert(sizeof(nozzle_attr3661type) == 14, "attribute 3661 is 14 bytes");

// The chosen nozzle for the diagram and the command engine: the chosen name,
// from the sixth character the pair's names as "%s-%s".
typedef struct nozzle_datatype {
    int16_t present;
    char text[NOZZLE_DATA_TEXT_SIZE];
    float pitch;
    int16_t count;
    float length;
} nozzle_datatype;
static_assert(sizeof(nozzle_datatype) == 26, "nozzle data record is 26 bytes");
#pragma pack(pop)

typedef struct nozzle_rowtype {
    char code[DSG_CODE_SIZE];
    char params[DSG_PARAMS_SIZE];
    int16_t pair_count;
    qa_propar pairs[QA_PROPAR_SLOTS];
    char name[NOZZLE_NAME_SIZE];
    float pressure;        // chamber pressure at the airflow, Pa
    float factor;          // airflow / (length / 1000 * sqrt(pressure))
    float factor_target;   // the same at the target pressure
    float pitch;           // mm, one decimal
    int32_t nozzles;
    nozzle_attr3661type data;
    float pitch_min, pitch_max;   // attribute 3717
} nozzle_rowtype;

// The table of the library. rows points into storage the module owns.
typedef struct nozzle_tabletype {
    float airflow;
    float target;
    nozzle_rowtype* rows;
    int16_t count;
    nozzle_rowtype* chosen;
    int16_t pair;      // -1 without a pair
    int16_t second;    // 1 when the chosen row is the pair's second
    wchar_t message[NOZZLE_MESSAGE_SIZE];
} nozzle_tabletype;

// Loads the rows of the current product. 0, or -1 with the message set
// (also, without any box, when the catalogue is not open).
int nozzle_table_load(void);
// Clears the results; a zero keep flag frees the rows too.
void nozzle_table_release(int keep);
// The custom nozzle for airflow q (l/s) and target chamber pressure (Pa).
// 0, or -1 with the message set.
int nozzle_calc(float airflow, float target, float second);
// True when the mode is 6 and a pair is selected.
int nozzle_custom_is_active(int16_t mode);
// Makes the pair's first (0) or second (1) row, or the chosen row (-1), the
// design record's product. 0, or -1 without such a row.
int nozzle_select(int which);
// The airflow scaled by the chosen row's pitch against the standard pitch.
float nozzle_scale_airflow(float airflow);
int nozzle_data_copy(nozzle_datatype* out);
uint16_t nozzle_count(void);
void nozzle_custom_text(wchar_t* buffer, size_t size);
const wchar_t* nozzle_table_error_text(void);
float nozzle_result_airflow(void);
float nozzle_result_pressure(void);
// Sets the design record's "ZT" to text when its parameter text holds a
// different "ZT=". -1 for an empty text, else 0.
int dsg_set_zt_param(const char* text);

// The fixed nozzle of each row whose pressure is known and the pair choice,
// for active length L and full length Lf (mm). The table's airflow, target,
// pair, chosen row and flag are set. 0; -1 when a standard pitch is below
// 0.000001 (the failing row in *bad) or no custom nozzle fits (*bad = -1).
int nozzle_rows_choose(nozzle_tabletype* table, float length, float full_length, int qon, int16_t* bad);
// The table of the library.
nozzle_tabletype* nozzle_table(void);
