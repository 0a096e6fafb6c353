// One jet followed through the room step by step: the phase steppers, the
// step dispatcher and the integration loop that makes the path points.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "jet/jet_model.h"

enum {
    JET_PHASE_START = 0,
    JET_PHASE_ATTACHED = 1,
    JET_PHASE_SEPARATED = 2,
    JET_PHASE_WALL = 3,
    JET_PHASE_END = 5,
    JET_PHASE_FREE = 6,
    JET_PHASE_PLUME = 8,
    JET_PATH_MAX_POINTS = 500,
};

#ifdef __cplusplus
extern "C" {
#endif

// Each phase routine writes the current state from the previous one and
// sets its next_phase.
void jet_phase_init(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet);
void jet_phase_attached(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet);
void jet_phase_separated(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet);
void jet_phase_wall(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet);
void jet_phase_free(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet);
void jet_phase_plume(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet);

// Runs the current phase, copies the current state over the previous one,
// advances s and returns the next phase (-1 for a phase outside the list).
int jet_step(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet);

// Fills points (a gw array of jet_pointtype, emptied first) with the path of
// jet `jet`; returns the number of points. first_zone is the first point in
// the occupied zone and floor_index the last point when the jet ended on the
// floor (-1 otherwise). A jet without airflow gets no points. The outlet's
// drop_s is updated.
int32_t jet_path_compute(const jet_spacetype* sp, jet_outlettype* o, int32_t* first_zone, int32_t* floor_index,
                         gwarray* points, int jet);

#ifdef __cplusplus
}
#endif
