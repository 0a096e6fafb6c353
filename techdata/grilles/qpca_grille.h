// Grilles described by formulas over their nominal size (record classes
// "WUN" and "QUX") and the built-in silencer a diffuser of class "QEW" may
// carry.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "recset/qpdrecset.h"
#include "tavqtd_api.h"

// Free-area geometry of a grille (attribute 3658).
#pragma pack(push, 1)
struct qpca_grillegeometrytype {
    float x0, y0;   // length and height taken by the frame, mm
    float unused;
    float a;        // blade factor
    float g;        // blade pitch, mm
    uint8_t blades; // 0 blades along the length, 1 along the height
    char rest[2];
};
#pragma pack(pop)
static_assert(sizeof(qpca_grillegeometrytype) == 23, "grille geometry is 23 bytes");

// Free area (m²) of a grille of length l and height h (mm) for the formula
// kind (1 or 2); 0 for another kind.
TAVQTD_INTERNAL double qpca_grille_area(int kind, const qpca_grillegeometrytype* geometry, double l, double h);

// The two-point flow data of a grille of class "WUN" from its formulas,
// for exhaust (direction 2) or supply (any other). The set is adjusted to
// the code when it is not yet. name (empty: the code) is the name shown.
// 0, or -1 without a valid length L, an invalid height H, no free area or
// no airflow.
TAVQTD_INTERNAL int16_t qpca_grille_flowdata(int16_t handle, qpdrecsettype* set, const char* code,
                                             const char* partext, const char* name, int16_t direction,
                                             qpca_flowdatatype* fd);

// Free area (m²) of a grille of class "QUX" of the width W and height H of
// the parameter text (kind 1); 0 when it cannot be computed.
TAVQTD_INTERNAL float qpca_grille_free_area(int16_t handle, qpdrecsettype* set, const char* code,
                                            const char* partext);

// Merges the silencer the parameter text chooses among the options of the
// diffuser's set (attribute 1658) into the diffuser's flow data: its
// pressures and attenuation added, the points found again along each damper
// row. 0 (also when no silencer is chosen), or -1 (record undefined) for a
// choice that names no option, a silencer without flow data or points that
// cannot be found.
TAVQTD_INTERNAL int16_t qpca_silencer_option(int16_t handle, qpdrecsettype* set, const char* partext,
                                             int16_t total, qpca_flowdatatype* fd);
