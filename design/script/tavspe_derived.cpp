// The values derived from the operating points of a scripted calculation in
// their order: the water side of beams, the air-side capacity of air
// devices, the throws, the minimum spacing and the pressure diagram picture.
#include "script/tavspe_calc.h"

#include "air/air_moist.h"
#include "air/disp_strat.h"
#include "entry/dsg_method.h"
#include "script/tavspe_dpdiagram.h"

namespace tavspe_derived_detail {

void airCapacity(tavspe_worktype* w)
{
    const tavspe_statetype& s = tavspe_st;
    for (int i = 0; i < w->nrows; ++i) {
        tavspe_rowtype& row = w->rows[i];
        row.pa = static_cast<float>(air_supply_capacity(s.tr, s.rhr, row.qv, s.ts, 0.0, w->opcase != 0 ? 1 : 0));
        row.pt = row.pa;
    }
}

void jetLength(tavspe_worktype* w)
{
    for (int i = 0; i < w->nrows; ++i)
        w->rows[i].lmin = static_cast<float>(disp_jet_value(w->rows[i].qv));
}

void minimumSpacing(tavspe_worktype* w)
{
    for (int i = 0; i < w->nrows; ++i)
        if (tavspe_min_spacing(w, &w->rows[i], &w->rows[i].bmin) != 0)
            return;
}

} // namespace tavspe_derived_detail

void tavspe_derived(tavspe_worktype* w, HDC dc)
{
    namespace dd = tavspe_derived_detail;
    if (w->kind == DSG_KIND_BEAM || w->kind == DSG_KIND_DIFFUSER_COIL)
        tavspe_beam_rows(w);
    if (w->kind == DSG_KIND_DIFFUSER && (tavspe_has_output("PA") || tavspe_has_output("PT")))
        dd::airCapacity(w);
    if (w->kind == DSG_KIND_DIFFUSER && tavspe_has_output("LMIN"))
        dd::jetLength(w);
    tavspe_throws(w);
    if (tavspe_has_output("BMIN"))
        dd::minimumSpacing(w);
    if (tavspe_has_output("DPTD") || tavspe_has_output("DPSD"))
        tavspe_dpdiagram(w, dc);
}
