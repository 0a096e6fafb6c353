// The person figure of the engineering view (1,780 mm tall, standing or
// seated at a desk) and the desk itself; millimetres, built at the origin
// facing (1, 0, 0) with (0, 0, 1) up, with five marker nodes at the feet.
#pragma once

#include <stdint.h>

#include "geometry/kernel/gm_model.h"

enum {
    ROOM_PERSON_OBJECT = 34,                     // the figure's drawing object
    ROOM_PERSON_LABEL_OBJECT = (20 << 16) | 4,   // its "vop" label
};

// Posture 1 standing, any other seated with the desk 600 mm ahead: 0.
int person_model_build(gm_model* model, int16_t posture);
// The four boxes of the desk, offsets from p (x forward, z up).
void person_desk_add(gm_model* model, const double p[3]);
