// Beam codes: the dimensions and connection a chilled beam's product code
// and parameter text give, and the code families with rules of their own.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// Position codes of the duct connection (E and LD parameters).
enum {
    QPBE_POSITION_DEFAULT = 1,
    QPBE_POSITION_LEFT = 3,
    QPBE_POSITION_RIGHT = 4,
    QPBE_POSITION_UP = 5,
};

// Damper flags.
enum { QPBE_NO_DAMPER = 1, QPBE_DAMPER = 2 };

// Bytes of the S and P texts: one character and a terminator.
enum { QPBE_CHAR_TEXT_SIZE = 2 };

// Active beams: S text, connection diameter, position code, damper flag,
// length and active length (mm) of the code and its parameters E, FD, D, L,
// C and W. Outputs start at their defaults (S empty, 125, 1, 1, 1000, 1000).
// 0, or -1 for a malformed E or a missing or out-of-range D, L, C or W
// (outputs then hold what was read so far).
TAVQTD_CAPI int16_t qpbe_parse_code(const char* code, const char* partext, char* s, int16_t* diameter,
                                    int16_t* position, int16_t* damper, int16_t* length, int16_t* activelength);
// Passive beams: length L, width W, optional height H and active length C
// (else L - 200, and 300 less with a drip tray DT). Outputs start at 0. 0 or
// -1 for a missing or out-of-range value.
TAVQTD_CAPI int16_t qpbe_parse_code_passive(const char* code, const char* partext, int16_t* length, int16_t* width,
                                            int16_t* height, int16_t* activelength);
// Zunt Pelmo beams: S and P texts, diameter (160), position code from LD
// (3), damper flag (1), length L, active length (L - 300 for QIK, L - 200
// otherwise) and the D value. 0 or -1.
TAVQTD_CAPI int16_t qpbe_parse_code_zunt(const char* code, const char* partext, char* s, char* p,
                                         int16_t* diameter, int16_t* position, int16_t* damper, int16_t* length,
                                         int16_t* activelength, int16_t* dvalue);

// 1 when the beam has an adjustable air quantity: AQ present and none of
// N, NA, _, R, RE in any case; else 0.
TAVQTD_CAPI int16_t qpbe_has_aq(const char* partext);
// 1 when BO begins with "Y" or "y", 0 for any other BO, -1 without BO.
TAVQTD_CAPI int16_t qpbe_is_boost_available(const char* partext);
// 1 for the nozzle-adjusted families JOK and NOJ (any case), else 0.
TAVQTD_CAPI int16_t qpbe_is_nozzle_adj_beam(const char* code);
// Coil state by TC: 3 for E or G, 1 for C or D, 0 for N, 2 otherwise or
// without TC (any case).
TAVQTD_CAPI uint8_t hbn_get_beam_coil_state(const char* partext);
// 1 for a code of the Zunt Pelmo series (QIK or J4W, any case), else 0.
TAVQTD_CAPI int16_t hbn_is_zunt_pelmo_beam(const char* code);

// Bytes of an AQ-opening id: "AQ/" and a code of at most 51 characters.
enum { QPBE_VOJ_ID_SIZE = 55 };
// The technical-data id of the beam's AQ opening into id (QPBE_VOJ_ID_SIZE
// bytes): the code itself when it begins with "AQ/" (with case), else "AQ/"
// and the code. Returns 0.
TAVQTD_CAPI int16_t qpbe_voj_qtdId(const char* code, char* id);
