// Readers of the beam tables of a product record.
#pragma once

#include <stdint.h>

#include "database/velda_records.h"
#include "tavqtd_api.h"

// Attributes and byte sizes of the beam tables.
enum : int16_t {
    QTD_ATT_BEAM_DIM = 3611,
    QTD_ATT_BEAM_COOL_COEF = 3612,
    QTD_ATT_BEAM_COOL_LIMITS = 3613,
    QTD_ATT_BEAM_HEAT_COEF = 3628,
    QTD_ATT_BEAM_HEAT_LIMITS = 3629,
};
enum {
    QPBE_BEAM_DIM_SIZE = 18,
    QPBE_BEAM_COEF_SIZE = 40,
    QPBE_BEAM_COOL_LIMITS_SIZE = 16,
    QPBE_BEAM_HEAT_LIMITS_SIZE = 24,
};

// Each copies its table (attribute 3611, 3612, 3613, 3628 or 3629) into
// buffer, which holds the table's byte size above, and returns the number of
// items stored; 0 when absent.
TAVQTD_CAPI int16_t qpbe_beamdimdata(int16_t handle, const qb_record* record, void* buffer);
TAVQTD_CAPI int16_t qpbe_beamcoolcoef(int16_t handle, const qb_record* record, void* buffer);
TAVQTD_CAPI int16_t qpbe_beamcoollimits(int16_t handle, const qb_record* record, void* buffer);
TAVQTD_CAPI int16_t qpbe_beamheatcoef(int16_t handle, const qb_record* record, void* buffer);
TAVQTD_CAPI int16_t qpbe_beamheatlimits(int16_t handle, const qb_record* record, void* buffer);
