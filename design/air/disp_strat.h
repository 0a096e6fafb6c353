// Displacement stratification: the share of a room's cooling load that the
// supply air of a displacement unit must remove, the airflow that follows
// from it by a fixed-point search, the vertical temperature profile and the
// jet value of the scripted calculation. Loads in W unless named kW.
#pragma once

#include <ombr_methoddata.h>

#include <stdint.h>

enum {
    DISP_ROOM_TYPES = 8,   // room types 0 to 7
    DISP_GROUPS = 12,      // heat-source groups 0 to 11
    DISP_PROFILE_POINTS = 4,
};

// Result codes of the airflow search.
enum {
    DISP_SEARCH_FAILED = -1,
    DISP_SEARCH_WITHIN = 0,
    DISP_SEARCH_BELOW = 1,
    DISP_SEARCH_ABOVE = 2,
};

// The room and supply values of the temperature profile; the room length
// and width come first.
typedef struct disp_profiletype {
    float length;         // m
    float width;          // m
    float height;         // m
    float eval_height;    // m
    float rh;             // room relative humidity, %
    float t1;             // temperature at 1.1 m, degC
    float ts;             // supply temperature, degC
    float qv;             // supply airflow, l/s
    int16_t heating;      // 1: the heating case, the profile is flat
} disp_profiletype;

// The share of the load that heat-source group takes in a room type; -1
// for a group over 11 or a room type not in the table.
double disp_load_share(int16_t type, int16_t group, double load);
// The load (kW) the supply air must remove of the total pk (kW), and the
// unit counts of groups 1 and 0; all 0 for a room type not in the table.
double disp_occupied_load(int16_t type, double pk, int16_t* u1, int16_t* u0);
// The free share of the floor area s (m2), 0 to 1; -1 for a room type not
// in the table.
double disp_free_floor(double s, int16_t u1, int16_t u0, int16_t type);
// kW per K of the warm layer over the occupied zone.
double disp_strat_coefficient(const dsg_roomdatatype* room, int16_t u1, int16_t u0);
// The airflow (l/s) the load needs when the airflow q is supplied at ts;
// *out_load the load the supply air removes. 0 (and *out_load 0) for a room
// type not in the table or a supply no cooler than the room.
double disp_strat_step(const dsg_roomdatatype* room, double ts, double load, double q, double h, double* out_load);
// The airflow at which the step returns its own guess, in *qv, and the load
// removed at it; a DISP_SEARCH_ code.
int16_t disp_airflow_search(const dsg_roomdatatype* room, double ts, double load, double h, double lower,
                            double upper, double* qv, double* out_load);
// Floor temperature from the floor's heat balance: supply t1, exhaust t2,
// an upper limit, airflow q (l/s), floor area a (m2), floor load p (W).
double disp_mixed_temperature(double t1, double t2, double upper, double q, double a, double p);
// The four evaluation heights (mm) and their temperatures; returns 4.
int16_t engview_jet_heights(const disp_profiletype* disp, const dsg_roomdatatype* room, double h,
                            int32_t heights_mm[DISP_PROFILE_POINTS], double temps[DISP_PROFILE_POINTS]);
// The jet value of the current product at airflow qv (l/s); 0 without the
// product's outlet data.
double disp_jet_value(double qv);
