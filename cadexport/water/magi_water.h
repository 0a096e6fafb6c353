// The water circuits of chilled beams and radiant panels: coil data from the
// technical database, the connection item and operating point of each
// circuit, and the pressure-drop exponent fitted through its flow range.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "base/cadfamily_records.h"
#include "database/velda_records.h"

enum { MAGI_WATER_COOLING = 0, MAGI_WATER_HEATING = 1 };
enum { MAGI_COIL_NOT_READ = 0, MAGI_COIL_BEAM = 1, MAGI_COIL_PASSIVE_BEAM = 2, MAGI_COIL_PANEL = 3 };

typedef struct magi_water_coil {
    int32_t kind;
    bool cooling;                 // circuit present
    bool heating;
    float coolcoef[3];            // e, d, n
    float heatcoef[3];
    float coolflow[4];            // lowest and highest water flow first
    float heatflow[6];
    int16_t coolsize;             // connection sizes
    int16_t heatsize;
    float coolpipe;               // panel pipe values
    float heatpipe;
    float coolwater;              // panel water values
    float heatwater;
    float coolpanel[3];           // the third is the pipe length in mm
    float heatpanel[3];
} magi_water_coil;

#pragma pack(push, 1)
// Connection item of a circuit (QPD attributes 1648 cooling, 1649 heating).
typedef struct magi_water_item {
    int16_t type;                 // always 10
    int16_t size;
    float qmin, qmax;
    float dpmin, dpmax;           // rounded down and up
} magi_water_item;
// Operating point (QPD attributes 1632 cooling, 1631 heating).
typedef struct magi_water_point {
    float q;
    float dp;
} magi_water_point;
#pragma pack(pop)
static_assert(sizeof(magi_water_item) == 20, "a water connection item is 20 bytes");
static_assert(sizeof(magi_water_point) == 8, "a water operating point is 8 bytes");

// What the beam code parsers give, in their order; length is the beam
// length of the water rule.
typedef struct magi_beam_code {
    char s[8];
    char p[8];
    int16_t diameter;
    int16_t position;
    int16_t damper;
    int16_t length;
    int16_t activelength;
    int16_t dvalue;
    int16_t width;
    int16_t height;
} magi_beam_code;

void magi_water_coil_init(magi_water_coil* coil);
// Reads the coil data of a product; false when the technical database is
// not open, class or code is empty, or the record set cannot be read.
bool magi_water_coil_read(magi_water_coil* coil, const char* cls, const char* code, const char* partext);
// Sets the present flags from the coil and the parameters ("MW" of a panel,
// the coil state of a beam).
void magi_water_flags(magi_water_coil* coil, const char* partext);
// 1 for a passive beam, else the coil state of the parameter "TC".
int magi_water_coil_state(bool passive, const char* partext);
// Parses a beam's code by its kind; 0, or -1.
int magi_water_beam_code(magi_beam_code* out, const char* code, const char* partext, bool passive);

bool magi_water_beam_point(const magi_water_coil* coil, int length, int side, magi_water_item* item,
                           magi_water_point* point, double* exponent);
bool magi_water_panel_point(const magi_water_coil* coil, int side, magi_water_item* item, magi_water_point* point,
                            double* exponent);
// The exponent n of dp = c q^n through the range ends, 2 when they cannot
// carry a fit; the fit is traced when "MAGIWATERDEBUG.TXT" is found.
double magi_water_exponent(int side, double q1, double qmid, double q2, double dp1, double dpmid, double dp2);

// Writes the water items of a member of the technical-data class cls (the
// product-data class "JIW") into the record: for each present circuit its
// connection item, its operating point and, when it is not 2, its exponent.
// The number of circuits written, or -1 when the coil data cannot be read.
int magi_water_attributes(qb_file_handle database, qb_record** record, const char* cls,
                          const cadfamily_member* member);
