// The beam rows of the call block that belong to the drawn product, and the
// custom nozzle they carry: the "$Q", "$P", "$L" items of the product's
// parameter text and the nozzle's text, the same for every plug-in.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ombr_methoddata.h"

// One of the block's two beam rows, as the plug-ins read it.
struct plg_beamrow {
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
bool plg_beam_row(const ombr_methoddatatype* block, const char* productcode, plg_beamrow* out);
// "Custom nozzle: code (name) / count pcs / diameter mm" of the block's
// custom nozzle; empty unless its count is above 0 and code and name are set.
void plg_nozzle_text(const ombr_methoddatatype* block, char* out, int32_t size);
// With an active custom nozzle and a beam row of the product: $Q, $P and $L
// appended to the parameter text and the nozzle text made, when the row's
// nozzle airflow and pressure and the nozzle length are set; else nothing.
void plg_nozzle_parameters(const ombr_methoddatatype* block, const char* productcode, char* params,
                           int32_t paramsize, char* text, int32_t textsize);
// The "ETO Product" mark drawn under a product with a custom nozzle: bold
// Arial 150 high in pale blue, turned by the given tenths of a degree,
// centred on its base line at (x, y).
void plg_eto_stamp(HDC dc, int x, int y, int escapement);
