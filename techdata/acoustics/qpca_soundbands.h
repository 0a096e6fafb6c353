// Octave-band sound spectra and the single numbers made of them: the
// A-weighted sound pressure level, the NR and NC ratings, the energetic sum
// of two spectra, and the room attenuation that turns sound power into sound
// pressure.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Levels in dB for the octave bands 63, 125, 250, 500, 1000, 2000, 4000 and
// 8000 Hz (index 0 is 63 Hz): sound power, attenuations and corrections.
struct qpca_lwspectrumtype {
    float lw[QPCA_BANDS];
};
static_assert(sizeof(qpca_lwspectrumtype) == 32, "a spectrum is eight floats");

// A-weighted sound pressure level in dB(A) of a sound power spectrum less the
// room attenuation; may be negative.
TAVQTD_CAPI float qpca_LpA(const qpca_lwspectrumtype* lw);
// NR rating of a sound power spectrum less the room attenuation; never below 0.
TAVQTD_CAPI float qpca_NR(const qpca_lwspectrumtype* lw);
// NC rating of a sound power spectrum less the room attenuation; never below 0.
TAVQTD_CAPI float qpca_NC(const qpca_lwspectrumtype* lw);
// Overwrites target band by band with the energetic sum of target and
// second; sums below 3 dB become 3 dB.
TAVQTD_CAPI void qpca_add_log_lw(qpca_lwspectrumtype* target, const qpca_lwspectrumtype* second);
// Sets the process-wide room attenuation in dB (4.0 at start) that qpca_LpA,
// qpca_NR and qpca_NC subtract from every band.
TAVQTD_CAPI void qpca_setroomdamp(float db);
// A retired entry point kept for old callers: shows that it is deprecated
// and returns 0; the arguments are not used.
TAVQTD_CAPI int16_t qpca_load_flowdata(int32_t a, int32_t b, int32_t c);

