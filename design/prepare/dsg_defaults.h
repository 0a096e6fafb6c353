// Default design values of a device that has never been calculated for the
// current operating case: an airflow at a chamber pressure of 100 Pa or from
// the product's airflow range, supply air at 18 (cooling) or 25 (heating)
// and the product's default water values.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// Beam parts of the block's current device row.
void dsg_beam_cooling_defaults(ombr_methoddatatype* block);
void dsg_beam_heating_defaults(ombr_methoddatatype* block);
// Water data of the cooling part (case 0) and of the heating part (the
// operating case).
void dsg_beam_water_defaults(ombr_methoddatatype* block);
void dsg_beam_heating_water_defaults(ombr_methoddatatype* block, int16_t opcase);
// Mixing-diffuser and displacement records.
void dsg_mixing_cooling_defaults(ombr_methoddatatype* block);
void dsg_mixing_heating_defaults(ombr_methoddatatype* block);
void dsg_displacement_cooling_defaults(ombr_methoddatatype* block);
void dsg_displacement_heating_defaults(ombr_methoddatatype* block);
// An airflow device (a damper, a unit, a module): the case part that holds
// no design gets the supply air the other devices start from and, when it
// holds no airflow, the mixing diffusers' default airflow (the operating
// point's, else the device's smallest, times the count), without marking
// the part designed.
void dsg_airflow_device_defaults(ombr_methoddatatype* block, int16_t opcase);
// Panel row of the current device: air side and water side.
void dsg_panel_air_cooling_defaults(ombr_methoddatatype* block);
void dsg_panel_air_heating_defaults(ombr_methoddatatype* block);
void dsg_panel_water_cooling_defaults(ombr_methoddatatype* block);
void dsg_panel_water_heating_defaults(ombr_methoddatatype* block, int16_t opcase);

// The operating points of both chambers at the chamber pressures a and b:
// airflows (times the count) and operating pressures. 0, or the first
// failing step's code.
int dsg_point_calc_both(float pressure_a, float pressure_b, int16_t count, float* airflow1, float* airflow2,
                        float* value1, float* value2);
// The airflows of a Zunt Pelmo beam at the static pressure and AQ position:
// at the position, then at the WUK adjustments of operation modes 0 and 1;
// each with its operating pressure (the damper's total airflows per
// device); parts the nozzles' and the boost path's part of the first. 0, or
// the first failing step's code.
int dsg_zunt_airflows(float pressure, float aqpos, float wuk, float airflow[3], float dp[3], float parts[2]);
// The WUK adjustment a boost design keeps: its own while the boost setting
// it gives lies within the boost limits low ... high, else that of the
// lowest boost setting (a design that never set its boost keeps the
// adjustment of operation mode 0, which no boost setting gives).
float dsg_zunt_kept_wuk(float low, float high, float wuk);
