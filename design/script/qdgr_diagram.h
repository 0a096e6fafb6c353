// The qv-dp-LpA diagram of the scripted calculation: its entries, its
// process-wide state, the axis and geometry, and the drawing.
#pragma once

#include <windows.h>

#include <cstdint>

#pragma pack(push, 1)
// One product of the diagram; a '#' in the name splits it into two lines.
typedef struct qdgr_entrytype {
    char name[61];
    float qvlow, qvhigh;
    float qvlevel[3];   // airflow at sound level 1, 2, 3
    float dpt[3];       // pressure at those airflows, or min total at low, middle, high
    float dps[3];       // minimum static pressure at the same airflows
    float throwlen[3];  // throw at the sound-level airflows, m
} qdgr_entrytype;
#pragma pack(pop)
static_assert(sizeof(qdgr_entrytype) == 117, "a diagram entry is 117 bytes");

// Axis of the drawing: the airflow range of the entries, its end on a round
// step, and the pixel span it maps on.
typedef struct qdgr_axistype {
    float start, end;   // l/s
    int x0, x1;         // pixels
} qdgr_axistype;

// Pixel position of airflow q on the logarithmic axis.
float qdgr_axis_x(const qdgr_axistype* axis, float q);
// The axis end for the range low..high: high rounded up to the range's step;
// an empty range (low equal to high) ends one decade above low.
float qdgr_axis_end(float low, float high);

// Resets the state to its defaults, empties the list and makes the named
// pens and fonts.
void qdgr_init(void);
// Releases the list of entries.
void qdgr_release(void);
// The script's settings that also empty the list of entries.
void qdgr_set_script(float dtsr, float velocity, const int16_t levels[3], float offsetdp);
void qdgr_set_namedx(int16_t dx);
// Row unit and the small and name font heights; the fonts are made again.
void qdgr_set_size(int16_t rowunit, int16_t smallfont, int16_t namefont);
// Sound mode and pressure mode of the next entries.
void qdgr_set_modes(int16_t soundmode, int16_t dpmode, int16_t throwflag, int16_t aqflag);
// Appends an entry; 0, or -1 when memory runs out.
int qdgr_add(const qdgr_entrytype* entry);
int qdgr_count(void);
const qdgr_entrytype* qdgr_entry(int i);
int16_t qdgr_rowunit(void);
// Draws the entries into dc, writes the drawing's size (unchanged when there
// is no entry) and empties the list.
void qdgr_draw(HDC dc, int16_t* width, int16_t* height);
