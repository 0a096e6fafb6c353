/*
 * Evaluates the sound power spectrum of a flow data record and rates it as LpA, NR and NC. The
 * entry points differ only in the record they hand to air_sound_of: the buffers' first, both
 * summed, or a copy of the first with its second point set. The spectrum is required, since the
 * ratings are computed from it; each rating pointer may be null.
 */
#include "air/air_sound.h"

#include "acoustics/qpca_lw.h"
#include "acoustics/qpca_soundbands.h"
#include "air/air_flowbuf.h"

#include <cstring>
#include <memory>

void air_sound_duct(const qpca_flowdatatype* fd, qpca_ductsizetype* duct)
{
    duct->d1 = fd->duct.size1;
    duct->d2 = fd->duct.size2 ? fd->duct.size2 : fd->duct.size1;
    duct->shape = fd->duct.size2 ? 1 : 0;
}

int air_sound_of(const qpca_flowdatatype* fd, float qv, float dp, float* lpa, float* nr, float* nc,
                 qpca_lwspectrumtype* lw)
{
    if (!fd || !lw)
        return -1;
    qpca_ductsizetype duct;
    air_sound_duct(fd, &duct);
    if (qpca_lw_ptot(fd, qv, dp, lw, &duct) != 0)
        return -1;
    if (lpa)
        *lpa = qpca_LpA(lw);
    if (nr)
        *nr = qpca_NR(lw);
    if (nc)
        *nc = qpca_NC(lw);
    return 0;
}

int air_sound_calc(float qv, float dp, float* lpa, float* nr, float* nc, qpca_lwspectrumtype* lw)
{
    return air_sound_of(&air_fdb.first, qv, dp, lpa, nr, nc, lw);
}

int air_sound_calc_two(float qv1, float dp1, float qv2, float dp2, float* lpa, float* nr, float* nc,
                       qpca_lwspectrumtype* lw)
{
    if (!lw)
        return -1;
    qpca_lwspectrumtype second;
    // Ratings are skipped for the single chambers because they cannot be added; the spectra are
    // summed first and rated once. Two equal band levels of 40 dB add up to about 43 dB.
    if (air_sound_of(&air_fdb.first, qv1, dp1, nullptr, nullptr, nullptr, lw) != 0 ||
        air_sound_of(&air_fdb.second, qv2, dp2, nullptr, nullptr, nullptr, &second) != 0)
        return -1;
    qpca_add_log_lw(lw, &second);
    if (lpa)
        *lpa = qpca_LpA(lw);
    if (nr)
        *nr = qpca_NR(lw);
    if (nc)
        *nc = qpca_NC(lw);
    return 0;
}

int air_sound_second_set(float qv, float dp, float* lpa, float* nr, float* nc, qpca_lwspectrumtype* lw)
{
    if (air_fdb.first.npoints2 <= 0)
        return -1;
    // The point set is swapped in a copy, so the shared buffers keep their first set for later
    // calls.
    auto copy = std::make_unique<qpca_flowdatatype>(air_fdb.first);
    std::memcpy(copy->points, copy->points2, sizeof copy->points);
    copy->npoints = copy->npoints2;
    return air_sound_of(copy.get(), qv, dp, lpa, nr, nc, lw);
}
