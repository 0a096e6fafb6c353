// Division of a ventilation unit's width and height into the modules that
// its technical data allow, and their arrangement for the drawing.
#pragma once

#include <stdint.h>

enum { MODULE_MAX_COUNT = 100 };

// Module limits of a unit (attribute 3645 of its technical record set).
#pragma pack(push, 1)
struct module_limitstype {
    int16_t wmin, wmax, wstep, wgroup, wadd; // widths, mm
    int16_t hmin, hmax, hstep, hgroup, hadd; // heights, mm
    float maxarea;                           // largest module, m²
};
#pragma pack(pop)
static_assert(sizeof(module_limitstype) == 24, "module limits are 24 bytes");

// The limits when the unit's technical data give none.
module_limitstype module_default_limits(void);

// Divides the length into modules of at most maximum (whole steps plus a
// rest), trying one module more than *count on every round. 0 with *count
// modules in out and in *index the module the group additions start from;
// -1 after "Error:Too many modules!" past 100 modules, or at once for a step
// below 1.
int module_divide_one(int32_t length, int32_t maximum, int32_t step, int32_t* count, int16_t* out,
                      int32_t* index);
// Adds the group addition to every group-divisor's share of the modules from
// index on; 0, or -1 when a module then exceeds maximum.
int module_group_add(int16_t* modules, int32_t count, int32_t index, int32_t divisor, int32_t addition,
                     int32_t maximum);
// Places the largest values in the middle, the next ones alternately left
// and right of them.
void module_arrange(int16_t* values, int32_t count);
// Divides width and height (both raised to their minimums first) within the
// limits, group additions and area limit, and arranges them for drawing.
// 0 with the counts and modules; -1 when the count limit or a step stops it.
int module_divide(const module_limitstype* limits, int32_t width, int32_t height, int16_t* widths,
                  int32_t* nwidths, int16_t* heights, int32_t* nheights);
