// One calculation of the scripted calculation: the working record, the
// result rows and the steps that fill them.
#pragma once

#include <windows.h>

#include <cstdint>

#include "records/qpca_flowdata.h"
#include "script/tavspe_state.h"

enum {
    TAVSPE_ROWS_MAX = 999,
    TAVSPE_TEXT_SIZE = 601,   // a parameter text of at most 600 characters
    TAVSPE_CLASS_SIZE = 4,
};

// One operating point; what a rule does not fill stays 0.
typedef struct tavspe_rowtype {
    float aq;
    float qv, qvn, qva;
    float dpt;
    float a;
    uint8_t lw[8];
    float lpa;
    float nr, nc;
    float ld;
    float il02, il025;
    float l02, l025;
    float qmw;
    float tw1, tw2;
    float pw, pe, pa;
    float pt;
    float tjet;
    float lmin;
    float bmin;
    int16_t ind;
} tavspe_rowtype;

typedef struct tavspe_worktype {
    productrecordtype product;
    char params[TAVSPE_TEXT_SIZE];
    char subparams[TAVSPE_TEXT_SIZE];
    char cls[TAVSPE_CLASS_SIZE];
    int16_t opcase;       // 0 cooling, 1 heating, 2 changeover
    int16_t kind;
    int16_t second;       // the 300-399 methods
    int16_t category;
    int16_t flowmode;
    int16_t dispvariant;
    int16_t dbh;
    qpca_flowdatatype fd;
    int16_t coil;
    // The code parsing of beams and panels: length and active length, mm.
    int16_t beamlength, activelength;
    tavspe_rowtype rows[TAVSPE_ROWS_MAX];
    int16_t nrows;
    int16_t rowsfull;     // a row did not fit
    int16_t width, height;
} tavspe_worktype;

// Appends a row; 0, or -1 when the table is full (the first time the product
// gets an error line).
int tavspe_row_add(tavspe_worktype* w, const tavspe_rowtype* row);

// Airflow limits of the product at opening x: the lower one rounded, the
// upper one up to a whole l/s.
void tavspe_airflow_limits(const tavspe_worktype* w, float x, float* lo, float* hi);
// 1 when q lies within the limits (device kind 4 takes every airflow).
int tavspe_airflow_within(const tavspe_worktype* w, float lo, float hi, float q);

// Beams and panels: the beam set-up into the script state (record set, the
// attribute-3611 block, water limits, nominal AQ position and its limits).
void tavspe_beam_setup(tavspe_worktype* w);
// The design record filled as the method entry would, and the beam code
// parsed into it and the working record.
void tavspe_design_record(tavspe_worktype* w);
// The product's flow data read with the parameter text plus "|$A=" of aq
// when aq is 0 or more; 0 or -1.
int tavspe_flowdata_at(const tavspe_worktype* w, float aq, qpca_flowdatatype* fd);
// The nozzle and AQ airflows of every row (a series beam: the nozzle and
// boost-path airflows).
void tavspe_beam_split(tavspe_worktype* w);
// The AQ position at which nozzle airflow q sounds at the script's sound
// level; false when no trial could split the airflow.
bool tavspe_aq_search(const tavspe_worktype* w, float q, tavspe_rowtype* row);
// Induction positions, water-inlet temperatures, water and capacity and the
// minimum length of beams and panels.
void tavspe_beam_rows(tavspe_worktype* w);

// The blow direction (x across the room width, y along its length) of the
// first placement of the first layout pattern the category offers for the
// search-code kind: 0, or -1 (direction untouched) when it offers none.
int tavspe_throw_direction(int16_t category, int16_t searchcode_kind, double direction[3]);

// What one throw run found for a row: the shortest jet, the throws to 0.2
// and 0.25 m/s (m) and the throw of the room's other supply devices (m, at
// their design velocity; 0 without any).
typedef struct tavspe_throwtype {
    float ld, t02, t025, accessory_throw;
} tavspe_throwtype;
// The room jet simulation of the product for a row in the script's room
// (isothermal: in a 100 m cube at room temperature), t02 being the throw to
// the terminal velocity (m/s; a velocity of no class counts as 0.2); 0, or
// -1 when the device's jets could not be set up.
int tavspe_throw_of(const tavspe_worktype* w, const tavspe_rowtype* row, int isothermal, float velocity,
                    tavspe_throwtype* out);
// The throw columns of every row (with their error lines).
void tavspe_throws(tavspe_worktype* w);
// The smallest spacing (m, 1 to 49.5 in steps of 0.5) at which two devices
// along their direction keep the room's largest velocity below 0.25 m/s; 0
// when none does. 0, or -1 when the simulation cannot be set up.
int tavspe_min_spacing(const tavspe_worktype* w, const tavspe_rowtype* row, float* spacing);

// Fills the rows from the script's lists and the flow data; 0, or -1 when no
// row came.
int tavspe_operating_points(tavspe_worktype* w);
// Spectrum, LpA, NR and NC of every row; 0 or -1.
int tavspe_rows_sound(tavspe_worktype* w);

// The result file.
void tavspe_write_error(const tavspe_worktype* w, const char* text);
void tavspe_write_block(const tavspe_worktype* w);

// Capacities, throws and the pressure diagram picture of the rows.
void tavspe_derived(tavspe_worktype* w, HDC dc);
