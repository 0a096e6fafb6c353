// Services around the capacity calculation: result pickers, the air
// temperature offset of a design row, the airflow ranges of a beam, field
// ranges, product tests and the design-row step search.
#pragma once

#include <stdint.h>

#include "capacity/dsg_capacity.h"
#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

// Pickers of a capacity group by case index (0 and 2 their groups, any
// other index group 1).
float dsg_result_pick_a(const dsg_capacitytype* r, int16_t index);  // primary-air capacity
float dsg_result_pick_c(const dsg_capacitytype* r, int16_t index);  // water capacity
float dsg_result_pick_b(const dsg_capacitytype* r, int16_t index);  // outlet water temperature
// Primary-air + water capacity of the group + heating element capacity.
float dsg_result_sum_by_pos(const dsg_capacitytype* r, int16_t index);
// A point's component: 0 x, 2 z, anything else y.
double dsg_vec_pick(const double* p, int16_t index);
// The airflow of an airflow case: 0 minimum, 1 first, other first + second.
float dsg_design_pick_by_case(const dsg_valuestype* values, int16_t index);

// floor((x + 0.1 a - 2) x 10 + 0.5) / 10.
float dsg_round_tenth_offset(float x, float a);
// The air temperature offset of the case's room entry: mode 1 from the
// room and inlet water temperatures, mode 0 none, others as stored.
void dsg_row_adjust_offsets(int16_t opcase, dsg_roomdatatype* room, float inlet);

// Flag word bit of beam_airflow_range_by_length: the user's limits.
enum { DSG_RANGE_USER = 2 };
// Airflow range of a beam (l/s) from its active length, minimum taken down
// and maximum up to whole numbers.
void beam_airflow_range_by_length(const char* accessory, float* min, float* max, const dsg_userlimitstype* limits,
                                  int16_t flags);
// The same over the second per-metre pair, without the category rules.
void beam_airflow_range_by_length_alt(const char* accessory, float* min, float* max,
                                      const dsg_userlimitstype* limits, int16_t flags);
// The range of a row of devices. With the search flag, or for a coil
// device, the AQ-narrowed limits at the two positions x count (interactive:
// a design dialog's call, told when the AQ airflows cannot be split, see
// beam_aq_narrow); otherwise the range by length x count, the count one less
// for a product with accessories when an accessory is given.
void beam_airflow_range(const dsg_valuestype* values, const char* accessory, int16_t search, float pos1, float pos2,
                        int16_t count, const dsg_userlimitstype* limits, float* min, float* max, int interactive);
void beam_airflow_range_alt(const dsg_valuestype* values, const char* accessory, int16_t search, float pos1,
                            float pos2, int16_t count, const dsg_userlimitstype* limits, float* min, float* max,
                            int interactive);

float dsg_range_upper6(float x);
float dsg_range_lower2(float x);

// 1 when the beam's coil state is neither 0 (no coil) nor 3 (heating element).
int16_t dsg_has_water_coil(void);
// 1 when the code begins with "AQ/".
int16_t dsg_is_aq_code(const char* code);
// 1 when the NEJ record set of the second-chamber code reads, adjusts and
// holds a matching record.
int16_t dsg_has_second_chamber(void);
// Both flags 1; the first 0 when its pair is equal or the kind is 1, 3, 5,
// 307 or 607, the second when its pair is equal or the kind is 2, 4, 6, 308
// or 608; kinds 401 to 415 clear both.
void calc_range_flags(int16_t kind, int16_t a1, int16_t a2, int16_t b1, int16_t b2, int* first, int* second);

// Search kinds of the step search.
enum {
    DSG_SEARCH_AIRFLOW = 1,
    DSG_SEARCH_SUPPLY = 2,
    DSG_SEARCH_INLET = 3,
    DSG_SEARCH_MASSFLOW = 4,
};
// Raises the variable of the search kind in steps until the device row's
// capacity (W, out) meets the room's demand of the design record's case.
// 0 met; 1 not met within the limits or a start out of range; 2 no demand.
// values is changed to the last step. Interactive as beam_airflow_range.
int16_t beam_design_row_check(const dsg_roomdatatype* room, const dsg_layouttype* layout,
                              const dsg_userlimitstype* limits, dsg_valuestype* values, float* capacity,
                              int16_t kind, int interactive);
