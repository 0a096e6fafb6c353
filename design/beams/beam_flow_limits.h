// Airflow limits of a beam or coil device per device (from the airflow per
// metre, the flow data, the k-factor attribute or the user's limits), their
// narrowing by an AQ opening, the AQ positions of an airflow and small tests
// of the design rows.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// Flag word bit: the user's airflow limits.
enum { BEAM_LIMITS_USER = 0x02 };

// The values' device count when above 0, else the installation's three
// device counts together.
int16_t dsg_row_device_count(const dsg_layouttype* layout, int16_t count);
// Airflow limits per device of the first chamber; x is the opening of a
// coil device (kind 4).
void beam_flow_limits(const dsg_userlimitstype* limits, int16_t flags, float x, float* min, float* max);
// The same for the second chamber (minimum 0 for a Zunt Pelmo series).
void beam_flow_limits2(const dsg_userlimitstype* limits, int16_t flags, float* min, float* max);
// beam_flow_limits, narrowed by the AQ opening at position for AQ products:
// beam_aq_narrow's result, 0 for a product without AQ.
int beam_flow_limits_aq(const dsg_userlimitstype* limits, int16_t flags, float position, float x, float* min,
                        float* max, int interactive);
// The same over beam_flow_limits2.
int beam_flow_limits_min(const dsg_userlimitstype* limits, int16_t flags, float position, float x, float* min,
                         float* max, int interactive);
// The nozzle share of the minimum airflow at the AQ position scales both
// limits; a VOJ airflow limit replaces the maximum. 0, or -1 when the
// airflows cannot be split: the limits keep their scale, the VOJ limit still
// applies, and an interactive call (a design dialog the user drives) says so
// in a message box ("Error in calculating beam airflows"); scripts, defaults
// and searches call with 0 and stay silent.
int beam_aq_narrow(float position, float x, float* min, float* max, int interactive);
// The AQ positions that give the airflow q (at most the maximum) and the
// minimum airflow: 0, or -1 when either is out of reach.
int beam_aq_positions(const dsg_userlimitstype* limits, int16_t flags, float q, float x, float* a, float* b);
int beam_aq_positions2(const dsg_userlimitstype* limits, int16_t flags, float q, float x, float* a, float* b);
// 1 when both are at least 0.1 and the smaller is within 10 % of the larger.
int dsg_ratio_near_one(float a, float b);
