// Jet pictures: the outline model of a computed jet as short dashes between
// rings across its path, its drawing object, the labels of the measured
// points, the evaluation-height lines and the jet colours. Coordinates are
// in millimetres.
#pragma once

#include <stdint.h>

#include "geometry/kernel/gm_model.h"
#include "jet/jet_model.h"
#include "room/loc_room.h"

struct qd_handle_type;
struct disp_profiletype;
struct dsg_roomdatatype;

// One segment of the outline: the ellipse across the path at a point.
typedef struct jet_segmenttype {
    int16_t skip;            // 1: the segment test failed
    double centre[3];
    double normal[3];        // unit vector
    double axis[3];          // horizontal semi-axis vector
    double a1, a2;           // 0 and a full turn
    double ratio;            // vertical to horizontal semi-axis, 0.01 to 1
    double step;
} jet_segmenttype;

// Whether the device's jets get drawing objects.
int jet_draw_enabled(const loc_devicetype* device);
// The segments of level k of the path into segments (a gw array of
// jet_segmenttype, emptied first), in metres; their count.
int32_t jet_outline_segments(const jet_pathtype* path, int k, gwarray* segments);
// The outline of jet j of the device for every level of the path into the
// model, relative to the jet's start; with band 0 the band form is never
// used (the single-jet variant). 0, or -1.
int jet_outline_model(int j, const loc_roomtype* room, const loc_devicetype* device, const jet_pathtype* path,
                      gm_model* model, int band);
// Reshapes the horizontal half widths of the first level towards the jet's
// end (direction 0 array); size_mm is the jet's own outlet size.
void jet_outline_tip(const loc_devicetype* device, float size_mm, jet_pathtype* path);
// Clips a point in jet coordinates (mm) to the jet's room box; 1 when the
// dash may be drawn through it, 0 when it is refused.
int jet_clip_point(const loc_devicetype* device, int j, double point[3]);
// Adds the model as the drawing object of jet j of the device; its number.
int32_t jet_draw_object(qd_handle_type* qd, const loc_devicetype* device, int j, const gm_model* model);
// The labels of the measured points of the room; the number of labels.
int jet_labels(qd_handle_type* qd, const loc_roomtype* room);
// The evaluation-height lines of a displacement unit from its temperature
// profile at the altitude; 0, or -1.
int jet_height_lines(qd_handle_type* qd, const loc_roomtype* room, const disp_profiletype* disp,
                     const dsg_roomdatatype* roomdata, double altitude);
// The colour of a velocity level (index 0 to 2).
void jet_color(int index, float* factor, int16_t* red, int16_t* green, int16_t* blue);
