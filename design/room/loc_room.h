// The design room with its devices and their jets: the record the design
// record carries and the room views and the jet simulation work on. Lengths
// in metres unless marked mm.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "ombr_methoddata.h"

enum {
    LOC_CODE_SIZE = 31,       // product code of a device
    LOC_MODEL_NAME_SIZE = 81, // model file name of a device
    LOC_JETS = 4,             // jets of one device
    LOC_ZONE_ROWS = 20,       // rows of the zone table
    LOC_VELOCITIES = 5,       // entries of the velocity table
    LOC_OUTLINE = 4,          // corners of the room outline
    LOC_BANDS = 8,            // octave bands 63 Hz to 8 kHz
    LOC_JET_RESULTS = 7,      // entries of the jet and AQ result tables
};

// A throw of the room's jets at one terminal velocity.
#pragma pack(push, 1)
typedef struct loc_velocitytype {
    float velocity;  // m/s; 0 marks where the jet leaves its surface
    float temp_diff; // K
    float throw_m;   // path length, m
    double x;        // horizontal distance, mm
    double z;        // height of the jet axis, m
} loc_velocitytype;
#pragma pack(pop)
#ifdef __cplusplus
static_assert(sizeof(loc_velocitytype) == 28, "loc_velocitytype is a packed record of 28 bytes");
#endif

// Largest values met in one zone: velocity, temperature difference and
// isothermal velocity.
typedef struct loc_zonevaluetype {
    float velocity;
    float dt;
    float isothermal;
} loc_zonevaluetype;

// One jet of a device and what the simulation found for it.
typedef struct jet_type {
    double start[3];          // mm
    double dir[3];            // unit vector
    float reach, back, across, room_h;              // m
    float left_mm, right_mm, ceiling_mm, start_z_mm; // mm
    int16_t placed, meets_jet, meets_left, meets_right;
    int16_t n_parallel;
    float spacing;            // m
    float v_zone, dt_zone, v_wall, dt_wall;
    double zone_point[3];     // mm
    float v_head, v_floor, dt_floor;
    double floor_point[3];    // mm
    int16_t done;
} jet_type;

// A device placed in the room. The fields up to jet_kind are the device
// record's own, in its order (some under the names the jet models know:
// hidden stops the nozzle-jet simulation, up and direction are the axes y
// and z, direction the outward normal of the outlet face, offset and
// off_u/off_a/off_b the outlet offset and the three outlet distances of the
// symbol, mount the category group, pairs and subpairs the parameter and
// "Q" parameter tags, qv the airflow through the jets, tlo_value, tlo_low
// and tlo_high the "TLO" value and its range, attach_mm the ceiling
// attachment, jet_kind the jet model); what the jets' outlet input reads
// besides follows; the jets come last.
typedef struct loc_devicetype {
    int16_t id;               // main devices 5, 6, ...; accessories main_count + main id
    int16_t category;
    int16_t hidden;
    int16_t accessory;        // 1 for an accessory device
    int16_t pos_index;        // capacity group of the device's values
    int16_t jet_count;        // 0 to 4; 5 a radial outlet
    int16_t row_count, row_a, row_b; // adjustment count, end and middle values
    int16_t kind;             // device class of the design
    char family[8];           // three-letter family, "MEZ" for an accessory
    char code[LOC_CODE_SIZE];
    char model_name[LOC_MODEL_NAME_SIZE];
    double position[3];       // mm
    double axis_x[3];         // unit vector
    double up[3];             // unit vector
    double direction[3];      // unit vector
    double offset[3];         // mm
    double off_u, off_a, off_b; // mm
    int16_t mount;            // 0 ceiling, 10 wall, 20 floor
    qa_propar pairs[QA_PROPAR_SLOTS];
    int16_t pair_count;
    qa_propar subpairs[QA_PROPAR_SLOTS];
    int16_t subpair_count;
    float qv;                 // airflow, l/s
    double supply_airflow;    // primary airflow, l/s
    float dv_a;               // design values carried for the jet models
    float tlo_value, tlo_low, tlo_high;
    float dv_b;
    float attach_mm;
    float cap_b, cap_e, cap_a, cap_c, cap_d, cap_v; // capacity values of pos_index
    float unit_length;        // mm
    int16_t side_first, side_last; // end settings (0..100) of its first and last end in its row
    float throw_a;            // accessory jets: first throw value
    float jet_factor;         // accessory jets: jet factor
    int16_t jet_kind;
    // What the jets' outlet input reads of the device besides the above.
    int16_t symbol_flag;
    int16_t count_a, count_b; // count_a mirrors row_count for the symbol model's "TLO"
    int16_t mirrored;
    int16_t calc_mode;        // design values' first-chamber calculation mode (6: custom nozzle); 0 for others.
                              // It takes the two bytes before blow: the record keeps its size.
    float blow;
    char tdclass[4];          // technical-data class of its code, e.g. "WUN"; empty: the design's
    float supply_temp;        // a beam's own supply air temperature
    float heat_w;             // a beam's heat value, W
    float install_mm;         // installation height, mm
    float geo_setting;        // setting of an adjustable outlet geometry
    int16_t units_first, units_other; // outlet units of the first and of the other jets
    float boost;              // boost value; 0 without boost
    // An outlet of shape 9 (a nozzle field) is given by the device: its
    // pressure factor, area (m2), the square of its diameter (m2) and two
    // heights (mm) that add up to the installation height.
    float field_p1, field_area, field_d2, field_h1, field_h2;
    jet_type jets[LOC_JETS];
} loc_devicetype;

// The room of a design. The fields up to main_count are the room record's
// own, in its order; the jet models keep their results after them; the
// device list comes last. Natural alignment (the record is never written
// out, and the jet and page code takes references to its fields).
typedef struct loc_roomtype {
    float length;                    // m, along y
    float width;                     // m, along x
    float height;                    // m
    // The corners (mm) on the floor: x across the width, y along the length.
    uint32_t outline_count;
    double outline[LOC_OUTLINE][3];
    float zone_height;               // occupied zone, m
    float zone_wall_distance;        // occupied zone's distance from the walls, m
    float humidity;                  // % of the operating case
    float air_temp;                  // room air of the case, degC
    float ceiling_temp;              // air under the ceiling: room air plus the case's rise, degC
    float supply_temp;               // degC
    float airflow;                   // supply airflow of the design, l/s
    float absorption[LOC_BANDS];     // absorption coefficient per octave band
    // What the engineering-view pages show of the room.
    int16_t show_flag;               // bit 0 of the layout's flag word
    float jet_results[LOC_JET_RESULTS][3]; // nozzle jets: velocity, dT, isothermal velocity
    float aq_results[LOC_JET_RESULTS][3];  // AQ jets; the first float a velocity
    int16_t person_count;
    float person_velocity;           // velocity at the person ("vop")
    loc_velocitytype velocity_table[LOC_VELOCITIES];
    int16_t velocity_count;
    float jet_max[4];
    int16_t accessory_kind;          // 0: no accessory
    float accessory_value;           // further accessory value, carried unread
    float accessory_height;          // installation height of the accessories, m
    int16_t main_count;              // main devices, the first of the list
    // The jet models' results.
    int16_t label_mode;
    loc_zonevaluetype zone_max[3][2]; // A zone, near-wall band, near the floor
    loc_zonevaluetype collision_max;
    loc_zonevaluetype zone_max2[3][2];
    float wall_max2;
    int16_t v_head_mode;
    float v_head;                    // velocity at 1.2 m
    float zone_rows[LOC_ZONE_ROWS][9];
    int16_t zone_row_count;
    float result[4];
    float height2;
    int16_t n_first;                 // devices of the first group
    int16_t level_flag;
    float level_height;
    gwarray devices;                 // loc_devicetype: main devices, then accessories
} loc_roomtype;

// Clears the room and makes its empty device list.
void room_init(loc_roomtype* room);
// Frees the device list and clears the room.
void room_release(loc_roomtype* room);
// The target (initialised) takes the source's values and a device list of
// its own. 0, or -2 out of memory (the target then has an empty list).
int room_copy(loc_roomtype* target, const loc_roomtype* source);

#ifdef __cplusplus
extern "C" {
#endif

// Sets the four outline corners from the room's length and width.
void room_device_outline(loc_roomtype* room);
// The ray in plan from the point `from` through `through`, run on for
// 1,000,000 mm: of the outline edges it crosses the nearest crossing gives
// *distance = (distance from `from` to it) - (distance from `from` to
// `through`), and the edge's ends when both outputs are given. 0, or -1
// with *distance 0 when no edge is crossed.
int room_wall_crossing(const loc_roomtype* room, const double from[3], const double through[3], double* distance,
                       double edge_start[3], double edge_end[3]);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum { LOC_SOUND_DEVICES_MAX = 1000 };

// The point the room's sound level is taken at: (0, 0, 1100) mm.
void room_listener_point(double point[3]);
// The room constant R (m2) of one octave band from the volume (m3), the
// surface (m2), the band's absorption coefficient and the humidity (%):
// with the air attenuation m of the band, a = absorption + 4 m V / S and
// R = a S / (1 - a); an a of 1 or more makes R infinite (HUGE_VAL).
double room_constant_band(int band, double humidity, double volume, double surface, double absorption);
// The eight room constants of the room.
void room_constants(const loc_roomtype* room, double out[LOC_BANDS]);
// The sound pressure level at r m from a source of power level Lw with the
// directivity Q in a room of constant R: Lw + 10 log10(Q / (4 pi r^2) + 4 / R).
double sound_level_at(double lw, double q, double r, double big_r);
// The energetic sum of the levels of 1 dB and more: 0 with the sum in
// *out, or -1 with *out 0 when no level is left.
int sound_level_sum(int count, const double* levels, double* out);
// The A-weighted level (dB) the room's devices, each of the sound power
// spectrum (eight floats), give together at the listening point: of the
// design category 40 the accessory devices (from main_count on), else the
// first main_count devices; each device level at most the unit's own level
// with the room attenuation in force. 0, or -1 with *level 0 for more than
// 1000 devices.
int room_sound_level(const loc_roomtype* room, const float spectrum[LOC_BANDS], float* level);

#ifdef __cplusplus
}
#endif
