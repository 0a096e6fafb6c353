// The beam rows of the call block that belong to the drawn product, and
// what they add to its parameter text: the custom nozzle items and text,
// and the normal and boost points of the boost pictures.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// One of the block's two beam rows, as the diagram reads it.
struct dgr_beamrow {
    char code[31];
    int16_t count;
    float adjustment;
    float airflow;
    float boostairflow;
    float secondairflow;
    float pressure;
    float evalue;
};

// Row A (the heating side of the first device record) when the block's
// operating mode is not cooling, its count is above 0 and its code is the
// product's (case ignored); else row B (the cooling side) when its count is
// above 0 and its code matches. False when neither belongs to the product.
bool dgr_beam_row(const ombr_methoddatatype* block, const char* productcode, dgr_beamrow* out);
// "Custom nozzle: code name (count pcs) / diameter mm" of the block's custom
// nozzle; empty unless its count is above 0 and code and name are set.
void dgr_nozzle_text(const ombr_methoddatatype* block, char* out, int32_t size);
// With an active custom nozzle and a beam row of the product: $Q, $P and $L
// appended to the diagram's parameter text and the nozzle text made, when
// the row's nozzle airflow and pressure and the nozzle length are set.
void dgr_nozzle_parameters(const ombr_methoddatatype* block);
// The operating point of boost picture 0 (normal) or 1 (boost) from the
// product's beam row; -1 without boost limits or a row.
int16_t dgr_boost_point(const ombr_methoddatatype* block, int16_t picture);
