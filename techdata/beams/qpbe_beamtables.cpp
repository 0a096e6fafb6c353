// Readers of the beam tables of a product record.
#include "beams/qpbe_beamtables.h"

namespace {

// Copies one beam table of a product record into a caller's buffer. The exported readers differ
// only in the attribute number and byte size they pass to the shared helper, which leaves the
// copying to qbcopyatt. The buffer must hold the full table size, and a null buffer gives 0
// without touching the record.
int16_t copyTable(int16_t handle, const qb_record* record, int16_t id, void* buffer, short size)
{
    uint16_t count = 0;
    if (!buffer) // the engine would hand out a block of its own
        return 0;
    // The count is passed on only after a successful copy, so a failed call reads as an empty
    // table.
    return qbcopyatt(handle, record, id, &count, buffer, size) ? static_cast<int16_t>(count) : 0;
}

} // namespace

int16_t qpbe_beamdimdata(int16_t handle, const qb_record* record, void* buffer)
{
    return copyTable(handle, record, QTD_ATT_BEAM_DIM, buffer, QPBE_BEAM_DIM_SIZE);
}

int16_t qpbe_beamcoolcoef(int16_t handle, const qb_record* record, void* buffer)
{
    return copyTable(handle, record, QTD_ATT_BEAM_COOL_COEF, buffer, QPBE_BEAM_COEF_SIZE);
}

int16_t qpbe_beamcoollimits(int16_t handle, const qb_record* record, void* buffer)
{
    return copyTable(handle, record, QTD_ATT_BEAM_COOL_LIMITS, buffer, QPBE_BEAM_COOL_LIMITS_SIZE);
}

int16_t qpbe_beamheatcoef(int16_t handle, const qb_record* record, void* buffer)
{
    return copyTable(handle, record, QTD_ATT_BEAM_HEAT_COEF, buffer, QPBE_BEAM_COEF_SIZE);
}

int16_t qpbe_beamheatlimits(int16_t handle, const qb_record* record, void* buffer)
{
    return copyTable(handle, record, QTD_ATT_BEAM_HEAT_LIMITS, buffer, QPBE_BEAM_HEAT_LIMITS_SIZE);
}
