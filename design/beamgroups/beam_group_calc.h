// The calculations of a beam group: airflow and chamber pressure limits,
// the pressure coefficients, the chamber pressure, each beam's airflow and
// sound at it, the capacities of the beams in parallel water circuits and
// of their halves in serial ones, and the group's design values from the rows.
#pragma once

#include "acoustics/qpca_soundbands.h"
#include "beamgroups/beam_group_edit.h"

// What the group calculation asks of the design core for one beam row. The
// design core's answers are bound by default; tests bind their own.
typedef struct beam_group_coretype {
    // The design record for the block's product: the technical database,
    // class NEJ, the code and the parameter text. 0, or -1 when the
    // database cannot be opened.
    int (*prepare)(const ombr_methoddatatype* block);
    // The catalogue's lists and default infill row (beam_group_read_catalogue).
    void (*read_catalogue)(beam_group_worktype* work);
    // Water limits of the case (mass flow min, max, inlet min, max, fifth)
    // and the supply air temperature limits at the room temperature.
    void (*beam_data)(const char* code, int opcase, float* five);
    void (*supply_limits)(const char* code, int opcase, float room, float* lo, float* hi);
    // The beam's airflow limits at its opening of the case and its nozzle
    // airflow limits per metre of coil. 0; 1 when its AQ opening cannot
    // split its airflows, the limits then not narrowed by it (a message box
    // says so when interactive); -1 when its technical data cannot be read.
    int (*flow_limits)(const dsg_devicetype* row, int opcase, int interactive, float* qmin, float* qmax,
                       float* nozzle_min_m, float* nozzle_max_m);
    // The opening position limits of a beam row under the group's main
    // code. 0 or -1.
    int (*opening_limits)(const char* main_code, const dsg_devicetype* row, float* lo, float* hi);
    // Coefficients k1 (total airflow) and k2 (nozzle airflow) at the row's
    // opening of the case. 0 or -1.
    int (*airflow_coeffs)(const dsg_devicetype* row, int opcase, double* k1, double* k2);
    // The beam's airflow at chamber pressure dp, total and through the
    // opening. 0 or -1.
    int (*airflows_at)(const dsg_devicetype* row, int opcase, float dp, float* total, float* opening);
    // Operating point and sound at the row's airflow of the case: the row's
    // total and chamber pressure, its level, and its spectrum. 0 or -1.
    int (*point_sound)(dsg_devicetype* row, int opcase, qpca_lwspectrumtype* lw);
    // The capacity of one half of a beam (a row whose airflows are halved,
    // with its inlet water temperature of the case set) over half the coil
    // length into the row's capacity and outlet temperature fields, and the
    // whole coil's water pressure drop. half 0 is the first, 1 the second.
    // 0 or -1.
    int (*half_capacity)(const ombr_methoddatatype* block, dsg_devicetype* row, int opcase, int half);
    // The capacity of a whole beam at its airflow, with its inlet water
    // temperature of the case set, as the beam's own design rates it, into
    // the same fields. 0 or -1.
    int (*beam_capacity)(const ombr_methoddatatype* block, dsg_devicetype* row, int opcase);
} beam_group_coretype;

// The services in use; null or a test's table. Null means the design core.
extern const beam_group_coretype* beam_group_core_override;
const beam_group_coretype* beam_group_core(void);

// Beam data and supply air temperature limits of both cases for the main
// product at the room temperatures of the block.
void beam_group_read_beam_data(beam_group_worktype* work);
// Airflow and nozzle airflow sums of the beams and the chamber pressure
// limits of the case.
void beam_group_limits(beam_group_worktype* work);
// Sums P of sqrt(1 / k1) and Q of sqrt(1 / k2) over the beams. 0, or -1
// when a beam's coefficients cannot be read (a message box the first time
// in an edit).
int beam_group_pressure_coeffs(beam_group_worktype* work, int opcase, float* p, float* q);
// The static chamber pressure of the design mode; 0 without coefficients.
float beam_group_chamber_pressure(beam_group_worktype* work, int opcase);
// The serial check, then (as asked) each beam's airflow and sound at the
// chamber pressure and the capacities of the water circuits. 0, -1 when a
// serial beam stands alone, or -2 when a beam cannot be rated: the failing
// sound or capacity step ends with the values reached.
int beam_group_calculate(beam_group_worktype* work, int sound, int capacity);
// The design values of the case from the rows: keep 0 takes everything
// from them; keep 1 keeps the value the design mode names and the
// temperatures.
void beam_group_design_values(beam_group_worktype* work, int keep);
