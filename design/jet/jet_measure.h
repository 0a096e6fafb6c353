// Measuring a jet path: outline thickness, smoothing, corner fillets, the
// outline arrays and the jet's readings in the room, and the questions the
// room simulation asks of a finished path.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "jet/jet_model.h"
#include "room/loc_room.h"

#ifdef __cplusplus
extern "C" {
#endif

void jet_path_init(jet_pathtype* path);
void jet_path_release(jet_pathtype* path);

// 0, or -1 when the jet has no path (its results stay untouched).
int jet_path_measure(const jet_spacetype* sp, jet_outlettype* o, jet_type* jr, jet_pathtype* path, int jet,
                     int16_t device_no);

// Throw at velocity v from the path's first array; dt_out (may be null) gets
// the temperature difference there. -1 for an empty path or no point that fast.
double jet_throw_at(const jet_pathtype* path, double v, double* dt_out);
double jet_end_height(const jet_pathtype* path);
double jet_velocity_at_band(const jet_spacetype* sp, const jet_outlettype* o, const jet_pointtype* p,
                            double distance, int jet);

// The parts of the measurement on a plain point array.
void jet_smooth_thickness(gwarray* points);
void jet_corner_fillets(const jet_spacetype* sp, const jet_outlettype* o, gwarray* points, int jet);

#ifdef __cplusplus
}
#endif
