// Moist air and the thermal capacity of supply air: plain computations on
// doubles with no state. Airflow l/s, temperatures degC, relative humidity
// percent, altitude m, pressures Pa, mass flow kg/s, loads W unless named kW.
#pragma once

#include <ombr_methoddata.h>

#include <stdint.h>

// Specific heat of air in kJ/(kg K), never taken from data.
#define AIR_CP_KJ 1.005

double air_pressure_at_altitude(double h);
double air_psat(double t);
double air_humidity_ratio(double p, double t, double rh);
double air_density(double h, double t, double rh);
double air_massflow(double qv, double h, double t, double rh);
double air_airflow_of_massflow(double m, double h, double t, double rh);
// Load in kW; the result is narrowed to single precision.
double air_temp_after_load(double t0, double load_kw, double m);
double air_supply_capacity(double tr, double rh, double qv, double ts, double h, int16_t heating);
double air_row_capacity(const dsg_roomdatatype* room, double qv, double ts, double h, int16_t heating);
double air_dt_for_load(const dsg_roomdatatype* room, double qv, double load, double h, int16_t heating);
double air_qv_for_load(const dsg_roomdatatype* room, double dt, double load, double h, int16_t heating);
