// The records of the stepwise jet path model and the formulas it is made of:
// decay, spread, entrainment, core length, the surface, parallel-jet,
// wall-distance and wall-turn factors, mixing and buoyancy, the plume of the
// beam plume kind and the jet outline. Lengths in metres, velocities in m/s,
// airflows in m3/s, temperatures in degrees Celsius, angles in degrees.
#pragma once

#include <stdint.h>

#include "gwarray.h"

enum {
    JET_MAX_JETS = 5,     // jets of one outlet
    JET_CODE_SIZE = 100,  // product code of the outlet record
    JET_SIZES = 5,        // sizes_mm values
    JET_MAX_DIRS = 4,     // outline directions of a path
    JET_MAX_LEVELS = 3,   // velocity levels of a path
    JET_KINDS = 10,       // kinds 0..9
};

// The angle constant of the model: every angle conversion and every pi of the
// formulas uses it, so results follow the model's own rounding.
#define JET_PI 3.14159

// The space one jet runs in.
typedef struct jet_spacetype {
    double across;          // extent across the jet
    double reach;           // horizontal distance the jet may run
    double height;          // ceiling height
    double occupied_height; // occupied-zone height
    double wall_margin;     // near-wall band at the end wall
    double room_temp;
    double supply_temp;
    double qv;              // device airflow
    double diff_w;          // spacing of parallel devices across the jet
    double diff_l;          // spacing along the jet (0)
    int32_t n_diff_w;       // parallel devices across the jet (1 when single)
    int32_t n_diff_l;       // 1
    int16_t opposite;       // 1 when the jet ends against an opposite jet
} jet_spacetype;

// The outlet data of one device; arrays hold one value per jet.
typedef struct jet_outlettype {
    char code[JET_CODE_SIZE];
    double b[JET_MAX_JETS];
    double l[JET_MAX_JETS];
    int32_t units, units_first, units_other;
    double d[JET_MAX_JETS];
    double area[JET_MAX_JETS];        // m2
    double position[3];               // mm, trace output only
    double start[JET_MAX_JETS][3];
    double angle_min, angle_max;
    double blow_angle;                // positive upward
    int16_t kind;                     // 0..9
    int16_t wall_turn;
    double install_h;
    double geo_a, geo_b, geo_c, geo_f;
    int16_t geo_kind;
    double geo_d, geo_e;
    int16_t device_no;
    int16_t geo_set, angle_set;
    double k_circ;
    double p1, p2;
    double widen;
    double qv_total;
    double qv0[JET_MAX_JETS];
    double induction[JET_MAX_JETS];
    double c0[JET_MAX_JETS];
    double alpha, beta;
    double supply_temp, room_temp;
    int16_t jet_count;
    double eq_diam;
    double plume_power;
    double k_ratio;
    double drop_s;                    // output
    float sizes_mm[JET_SIZES];
    float attach_len;                 // mm
} jet_outlettype;

// The state of a jet at one step.
typedef struct jet_statetype {
    double z0;
    double q, dq;
    double e;
    double u0;
    double x, z;
    double dx, dz;
    double s, s0;
    double t, dt;
    double v, vx, vz;
    double gr, gr_step;
    double ar, ar_crit;
    double angle;
    double c, m;
    double kb, vz_max;
    double ks, ki, kc, kv;
    int16_t phase, next_phase;
    int16_t in_zone;
    int16_t wall_mode;
    double step;
} jet_statetype;

// One point of a jet path (an item of a gw array).
typedef struct jet_pointtype {
    double s, x, z;
    double v;
    double gr;
    double q;
    double c;
    double widen;
    int16_t phase;
    double side[3];  // outline point for the direction of the point's array
    double thick;    // outline half width
    double dt_neg;   // jet temperature minus room temperature
    double m, kc, ks, ki;
} jet_pointtype;

// The path of one jet with its outlines: one gw array of points per
// (level, direction) pair, level by level, direction by direction.
typedef struct jet_pathtype {
    int16_t dir_count;
    int16_t dirs[JET_MAX_DIRS];
    int16_t level_count;
    double levels[JET_MAX_LEVELS];
    gwarray arrays; // items: gwarray of jet_pointtype
} jet_pathtype;

// The context of one outline calculation.
typedef struct jet_contexttype {
    jet_spacetype space;
    jet_outlettype outlet;
    int16_t direction;  // 0, 90, 180 or 270
    double level_v;
    double half_w, half_h;
    int16_t outline_kind;
} jet_contexttype;

#ifdef __cplusplus
extern "C" {
#endif

// Basic relations.
double jet_rho(double t);
// Archimedes number; |Ar| < 0.1 counts as 0, and so does a zero speed.
double jet_archimedes(double s, double v, double dt, double t_room);
double jet_erfc(double x);
double jet_erf(double x);

// Kinds table.
double jet_ar_crit(int kind);
// Outline coefficient; c is the point's spread for the kinds that use it.
double jet_outline_coeff(int outline_kind, double c);

// Decay constants, spread and entrainment.
double jet_m_circular(const jet_outlettype* o, int jet);
double jet_m_slot(double c0);
double jet_m_rect(double w, double l, double s, double p1, double p2);
double jet_c_rect(double m, double supply_temp, double room_temp);
double jet_e_circular(double c, double alpha_deg, double beta_deg);
double jet_e_slot(double c0, double l);
// Core length and centre-line velocity of the kind (0 for kind 7).
double jet_core_length(const jet_outlettype* o, int jet, double m);
double jet_decay_velocity(const jet_outlettype* o, int jet, double u0, double m, double s);

// Correction factors.
double jet_ks(double d, double s, double c);
double jet_ki(double s, int32_t n, double a, double c);
// kconf >= 0 overrides the formula (the design record's K-Conf).
double jet_kc(const jet_outlettype* o, double x, double h, double m, double ks, double kconf);
double jet_kb(int16_t opposite, int kind, int not_cooling, double a_w_deg, double d, double s);
// m at the current s, then c, e and ki of the jet into the state.
void jet_coeffs_at(jet_statetype* st, const jet_spacetype* sp, const jet_outlettype* o, int jet);

// Entrained air of a step; attached drops the core-length test.
double jet_dq(const jet_statetype* prev, const jet_statetype* cur, int kind, int attached);
// Mixing and, for phases 2, 3 and 6, buoyancy of the current state from the
// previous one; cur->dq and cur->step must be set.
void jet_mix(const jet_statetype* prev, jet_statetype* cur, double t_room, int phase);

// Plume of kind 7.
double plume_velocity(double p, double s);
double plume_airflow(double p, double s);
double plume_temperature(double p, double s, double t_room);

// Outline.
void jet_context_init(jet_contexttype* cx, const jet_spacetype* sp, const jet_outlettype* o,
                      int16_t direction, double level_v, int jet);
double jet_halfwidth_at(const jet_contexttype* cx, const jet_pointtype* p);
int jet_outline_point(const jet_contexttype* cx, const jet_pointtype* prev, jet_pointtype* p,
                      const jet_pointtype* next);

int jet_outlet_areas(jet_outlettype* o);
double jet_interp(double x, double x1, double y1, double x2, double y2);
int jet_is_stopped(double v);
double jet_speed(double vx, double vz);

#ifdef __cplusplus
}
#endif
