// A product's entry of the qv-dp-LpA diagram: its airflow range and the
// airflows at which it reaches the diagram's three sound levels at its
// minimum pressure, or its minimum pressures over the range.
#include "script/qdgr_entry.h"

#include "air/air_sound.h"
#include "entry/dsg_method.h"
#include "pressure/qpca_dprange.h"
#include "script/qdgr_diagram.h"

#include <cmath>
#include <cstring>

namespace qdgr_entry_detail {

constexpr int kSearchSteps = 100;

// The airflow at which the product at its minimum total pressure (plus the
// script's offset on dampers) sounds at level; false when not found.
bool airflowAtLevel(const tavspe_worktype& w, float lo, float hi, float level, float* q, float* dp)
{
    const qpca_flowdatatype& fd = w.fd;
    const float offset = tavspe_st.qdgroffsetdp;
    for (int step = 0; step < kSearchSteps && hi - lo > 0.5f; ++step) {
        const float trial = 0.5f * (lo + hi);
        float dpmin = 0.0f, dpmax = 0.0f;
        qpca_minmaxdptot(&fd, trial, &dpmin, &dpmax);
        float p = dpmin;
        if (std::fabs(offset) > 0.05f && (fd.conntype == 20 || fd.conntype == 22))
            p = std::fmin(p + offset, dpmax);
        float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
        qpca_lwspectrumtype lw{};
        if (air_sound_of(&fd, trial, p, &lpa, &nr, &nc, &lw) != 0)
            continue;
        if (std::fabs(lpa - level) < 0.5f) {
            *q = trial;
            *dp = p;
            return true;
        }
        if (lpa > level)
            hi = trial;
        else
            lo = trial;
    }
    return false;
}

void rangeOf(const tavspe_worktype& w, bool sound, float* lo, float* hi)
{
    const tavspe_statetype& s = tavspe_st;
    const float area = w.fd.connarea * 1000.0f;
    if (s.vrange != 0) {
        *lo = s.vlow * area;
        *hi = s.vhigh * area;
    } else if (s.qvrange != 0) {
        *lo = s.qvlow;
        *hi = s.qvhigh;
    } else if (sound) {
        *lo = w.fd.duct.qvmin;
        *hi = w.fd.duct.qvmax;
    } else {
        *lo = 2.0f * area;
        *hi = 10.0f * area;
    }
}

} // namespace qdgr_entry_detail

int tavspe_qdgr_add(const tavspe_worktype* w)
{
    namespace ed = qdgr_entry_detail;
    const tavspe_statetype& s = tavspe_st;
    qdgr_entrytype e{};
    std::memcpy(e.name, w->product.name, sizeof e.name);
    e.name[sizeof e.name - 1] = '\0';
    const int16_t mode = s.qdgrlpamode;
    const bool sound = mode != 0 && (mode != -1 || (w->kind != DSG_KIND_AIRFLOW && w->second == 0));
    const int16_t throwflag = sound && (mode < 0 || mode == 2 || mode == 4) ? 1 : 0;
    qdgr_set_modes(sound ? mode : 0, s.qdgrdpmode, throwflag, w->fd.ndamper > 0 ? 1 : 0);
    float lo = 0.0f, hi = 0.0f;
    ed::rangeOf(*w, sound, &lo, &hi);
    e.qvlow = lo;
    e.qvhigh = hi;
    if (sound) {
        for (int k = 0; k < 3; ++k) {
            float q = 0.0f, dp = 0.0f;
            if (!ed::airflowAtLevel(*w, e.qvlow, e.qvhigh, s.qdgrlevels[k], &q, &dp))
                continue;
            e.qvlevel[k] = q;
            e.dpt[k] = dp;
            e.dps[k] = qpca_dpstmin(&w->fd, q);
            if (throwflag) {
                // A single row whose jet leaves at the supply temperature.
                tavspe_rowtype row{};
                row.qv = row.qvn = q;
                row.dpt = dp;
                row.tjet = s.ts;
                tavspe_throwtype t{};
                if (tavspe_throw_of(w, &row, 0, s.qdgrvelocity, &t) == 0)
                    e.throwlen[k] = t.t02;
            }
        }
    } else if (e.qvlow > 0.0f && e.qvhigh > 0.0f) {
        const float mid = static_cast<float>(std::pow(10.0, (std::log10(e.qvlow) + std::log10(e.qvhigh)) / 2));
        const float qs[3] = {e.qvlow, mid, e.qvhigh};
        for (int k = 0; k < 3; ++k) {
            e.dpt[k] = qpca_dptotmin(&w->fd, qs[k]);
            e.dps[k] = qpca_dpstmin(&w->fd, qs[k]);
        }
    }
    return qdgr_add(&e);
}
