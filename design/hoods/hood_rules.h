// The rules the hood group dialogs apply to a group: the light rule, the
// collar gap check with exhaust dampers, collar lists and the limits of a
// collar distance, module length and width ranges, and module length and
// width changes carried to the neighbour modules.
#pragma once

#include <stdint.h>

#include "hoods/hood_types.h"

struct qpcptype;

enum {
    HOOD_LIGHT_OK = 1,
    HOOD_LIGHT_CJ_SHORT = -1,    // MIW with the CJ unit: 1350 mm or less and narrower than 1200 mm
    HOOD_LIGHT_SHORT = -2,       // shorter than 1050 mm and narrower than 1200 mm
    HOOD_LIGHT_Z7_NARROW = -3,   // light "Z7" narrower than 1200 mm
};

// The light rule for a module (or a whole group) of effective length e and
// width w.
int hood_light_rule(int e, int w, bool cj, const char* family, const char* lf);
// The light check on OK of the modules dialog (families MIW and WOQ with a
// light, an LF code neither empty nor "N"): the first negative result of the modules, else HOOD_LIGHT_OK.
int hood_light_check(const hood_grouptype* group, const hood_familytype* family);
// The default text of a negative result of the light rule.
const char* hood_light_message(int result, int32_t* textnumber);

// With the exhaust damper selected: 0 when every module leaves 160 mm
// beside its exhaust collars, -1 when one does not.
int hood_collar_check(const hood_grouptype* group, const hood_familytype* family);

enum { HOOD_COLLAR_ITEMS = 5 };

// The collars of one kind of a module ('e' exhaust, 's' supply with the CJ
// unit) sorted by position as seen from the side.
typedef struct hood_collarlist {
    int16_t count;
    int16_t mirror;     // back side: positions are e - stored position
    int16_t length;     // effective module length
    struct {
        char kind;      // 'e', 's' or 'c'
        int16_t index;  // in the module's array
        int16_t position;
        int16_t distance;   // from the previous item, the first from the edge
    } items[HOOD_COLLAR_ITEMS];
} hood_collarlist;

void hood_collar_list(const hood_grouptype* group, const hood_familytype* family, int j, int side, char kind,
                      hood_collarlist* list);
// Lower and upper limit of the distance of item t of the list for collar
// diameter d.
void hood_collar_limits(const hood_collarlist* list, int t, int d, int16_t* lower, int16_t* upper);
// Item t gets the distance: its position moves by the difference, and the
// module's collar takes it (mirrored back on the back side).
void hood_collar_set_distance(hood_collarlist* list, int t, int16_t distance, hood_moduletype* module);

// The length range of module j (front lengths) and the width range of
// module j on a side.
calc_rangetype hood_module_length_range(const hood_grouptype* group, const hood_familytype* family, int j);
calc_rangetype hood_module_width_range(const hood_grouptype* group, const hood_familytype* family, int j, int side);
// Module j of a side takes the width; the other modules of the side follow,
// the other side of an island group gives the difference back.
void hood_module_set_width(hood_grouptype* group, int j, int side, int16_t width);
// Module j takes the length on both sides and its neighbour (the next, or
// module 0 for the last) the difference; both get their collar counts
// checked and their collars placed again on the sides whose flag is set.
void hood_module_set_length(const qpcptype* product, const hood_familytype* family, hood_grouptype* group, int j,
                            int16_t length, bool front, bool back);
// The counts above the module's EC and SC range maxima recomputed, then the
// exhaust, supply and CJ positions placed again.
void hood_module_recollar(const qpcptype* product, const hood_familytype* family, hood_grouptype* group, int j,
                          int side);
// The most blind filters module j can take.
int16_t hood_module_blind_maximum(const hood_grouptype* group, const hood_familytype* family, int j);
// The airflows per side (front, back) given to the group and its modules in
// proportion to their lengths; the side's capture airflow is shared by its
// modules with a CJ unit.
void hood_group_spread_airflows(hood_grouptype* group, const hood_familytype* family, const float exhaust[2],
                                const float supply[2]);
