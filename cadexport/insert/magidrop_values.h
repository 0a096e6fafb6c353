// The insertion's dialog data taken from the block: the record remembered
// for the process under the product's code key, the values of a radiant
// panel from the block's panel rows, and the hood flags of a product.
#pragma once

#include <stdint.h>

#include "dialogs/magi_dialogs.h"
#include "insert/magidrop_prepare.h"
#include "ombr_methoddata.h"

// Hood flags: exhaust part, supply part, capture jet part.
enum { MAGIDROP_HOOD = 1, MAGIDROP_HOOD_SUPPLY = 2, MAGIDROP_HOOD_CAPTURE = 4 };

// The dialog data kept under the key of the codes; cleared first when the
// key differs from the last one, so another product family starts empty.
magidrop_data* magidrop_remembered(const char* code, const char* plenumcode);
// The Normal cooling capacity (W per unit) and the cooling water pressure
// drop (kPa) of the first panel row when its cooling products are of the
// code; the same for heating. Sides of other products leave data as it is.
void magidrop_panel_values(const ombr_methoddatatype* block, const magidrop_source& source, magidrop_data* data);
// The block's current beam row when it holds the product: the Normal
// cooling (heating) capacity per unit and the water pressure drop in kPa of
// each side whose code is the product's; a series beam also gets its Min
// and Boost capacities, and the side of the block's mode its three
// airflows per unit and the row's setting value (into *zuntvalue).
void magidrop_beam_values(const ombr_methoddatatype* block, const magidrop_source& source, bool zunt,
                          magidrop_data* data, float* zuntvalue);
// A beam row's custom nozzle as the product database takes it: the side's
// airflow difference and pressure with the nozzle length for the flow data,
// and the nozzle's code, name, count and diameter (mm) for key and text.
struct magidrop_adjustment {
    float airflow;
    float pressure;
    float length;
    char code[6];
    char name[10];
    int16_t count;
    float diameter;
};
// True when the block's current beam row has a custom nozzle (its flag above
// 0) and the side of the block's mode holds the product, which is not of the
// series with a boost path; *out then holds that side's values.
bool magidrop_adjustment_device(const ombr_methoddatatype* block, const magidrop_source& source, bool zunt,
                                magidrop_adjustment* out);
// 0 for a product of a class other than "QIW" and "JIZ"; else MAGIDROP_HOOD,
// with the supply flag when its "SC" starts with a digit 1 to 9 and the
// capture flag when its "CJ" starts with 4.
int16_t magidrop_hood_flags(const char* cls, const char* params);
