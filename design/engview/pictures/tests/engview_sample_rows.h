// What the sample designs of the data pages need beside their room, shared
// by the page tests and the benchmark (which must not pull in the window
// picture support).
#pragma once

#include <cstring>

#include "tests/dsg_sample_block.h"

namespace engviewtest {

// The displacement unit kept from its dialog at 30 l/s of 18 degC air.
inline void keptDisplacement(ombr_methoddatatype& b)
{
    b.room.rpc = 400.0f;
    b.displacement.summerflag = 1;
    b.displacement.dqs = 30.0f;
    b.displacement.dts = 18.0f;
    b.displacement.dto = 30.0f;
}

// The diffuser on its plenum box, as the catalogue links them.
inline void onPlenum(ombr_methoddatatype& b)
{
    std::strcpy(b.subproductcode, "NUK-125-600(R4)");
    const auto sub = dsgtest::sampleBlock(b.method, "NUK-125-600(R4)", "D=125|W=600|J=R4");
    std::memcpy(b.subparams, sub->params, sizeof b.subparams);
    b.nsubparams = sub->nparams;
}

// Two diffusers on their plenum boxes in a kept layout of one row of two,
// with 50 l/s of 18 degC air.
inline void twoKeptDiffusers(ombr_methoddatatype& b)
{
    onPlenum(b);
    b.layout.status = 3;
    b.layout.iln = 113;
    b.layout.inr = 1;
    b.layout.inc = 2;
    b.layout.nsupply = 2;
    b.mixing.summerflag = 1;
    b.mixing.mqs = 50.0f;
    b.mixing.mts = 18.0f;
}

// A passive beam row's water: 0.03 kg/s at 14 degC.
inline void passiveRowWater(dsg_devicetype& row)
{
    row.coolflag2 = 1;
    row.bcs = 1;
    row.bt2 = 14.0f;
    row.bq2 = 0.03f;
}

// A passive beam row's supply diffuser from its accessory list, placed at
// its own point 500 mm from the beam, with 30 l/s of 16 degC air.
inline void passiveRowDiffuser(dsg_devicetype& row)
{
    std::strcpy(row.bsi, "MIJ/S-100-300(R4)");
    row.bsn = 1;
    row.bsp = 1;
    row.bsd = 500.0f;
    row.coolflag1 = 1;
    row.bq1 = 30.0f;
    row.bt1 = 16.0f;
}

// The passive beam under its 3.3 m slab with its water and its supply
// diffuser.
inline void passiveWithDiffuser(ombr_methoddatatype& b)
{
    b.room.rhe = 3.3f;
    passiveRowWater(b.beamrows[0]);
    passiveRowDiffuser(b.beamrows[0]);
}

} // namespace engviewtest
