// The insertion of a whole kitchen hood module (a hood group of one row, or
// two for an island group) into MagiCAD: each hood goes in with its parts
// and collars as a single hood does, after one dialog for them all; the
// hoods are laid out side by side from the view centre, each packaged with
// its collars, and moved together so that the user places the module.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <array>
#include <vector>

#include "geometry/kernel/gm_point.h"
#include "hoods/hood_types.h"
#include "insert/magidrop_prepare.h"
#include "ombr_methoddata.h"

// One hood of the group as the insertion takes it.
struct magidrop_module_hood {
    int16_t side;    // 0 front, 1 back (placed turned)
    int16_t index;   // in its side
    char code[HOOD_CODE_SIZE];
    // The code's fields by name, the module's parameter items, and the
    // collar positions as "E1".."E4", "S1".."S4" and "CJ1" (mm).
    qa_propar pairs[QA_PROPAR_SLOTS];
    int16_t npairs;
    char accessories[QA_ACCESSORY_SIZE];   // ";"-separated, from the "AC" items
    char params[MAGIDROP_PARAMS_SIZE];     // the pairs as a parameter text
    float exhaust;                         // l/s of this hood
    float supply;
    float capture;
};

// The hoods of the group, the front side's then the back side's (island
// groups only), in order; the module count is clamped to the sides' five
// slots and a module without a code is passed over. The group's exhaust and
// supply airflows go to the hoods in proportion to their collar counts; a
// hood's capture airflow is its module's.
std::vector<magidrop_module_hood> magidrop_module_hoods(const hood_grouptype& group);

// The placement of one hood: its model's point 111 and bounding box.
struct magidrop_hood_shape {
    gm_point c;
    gm_point min;
    gm_point max;
};

// The position of each hood (sides in order, each side's hoods in order)
// when the module is laid out from the view centre: each row starts at the
// centre less half the group's length and width, the hoods of the back
// side turned, every row at the installation height less its first hood's
// point 111.
std::vector<std::array<double, 3>> magidrop_module_positions(
    const double centre[3], double length, double width, double height,
    const std::vector<std::vector<magidrop_hood_shape>>& sides);

// The insertion of the group: -1 without a group or hoods, when a check or
// a hood's product fails or the user cancels; 0 when the hoods went in and
// the move was sent, or when MagiCAD refused a hood body (its message shown).
int magidrop_from_group(HWND owner, const hood_grouptype* group);
