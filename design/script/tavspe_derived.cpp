// The values derived from the operating points of a scripted calculation:
// the air-side capacity of air devices, the throws and the pressure diagram
// picture.
#include "script/tavspe_calc.h"

#include "air/air_moist.h"
#include "entry/dsg_method.h"
#include "script/tavspe_dpdiagram.h"

namespace tavspe_derived_detail {

bool insideRoom()
{
    const tavspe_statetype& s = tavspe_st;
    for (int i = 0; i < 3; ++i)
        if (s.inst[i] < 0.0 || s.inst[i] > s.room[i])
            return false;
    return true;
}

void airCapacity(tavspe_worktype* w)
{
    const tavspe_statetype& s = tavspe_st;
    for (int i = 0; i < w->nrows; ++i) {
        tavspe_rowtype& row = w->rows[i];
        row.pa = static_cast<float>(air_supply_capacity(s.tr, s.rhr, row.qv, s.ts, 0.0, w->opcase != 0 ? 1 : 0));
        row.pt = row.pa;
    }
}

// The room jet runs of the scripted calculation are not built: a run always
// fails and the throw columns stay empty.
void throws(tavspe_worktype* w)
{
    const bool warm = tavspe_has_output("LD") || tavspe_has_output("L02") || tavspe_has_output("L025");
    const bool iso = tavspe_has_output("IL02") || tavspe_has_output("IL025");
    if (!warm && !iso)
        return;
    if (!insideRoom()) {
        tavspe_write_error(w, "Installation point outside of room");
        return;
    }
    if (warm)
        tavspe_write_error(w, "Erroneous flowpattern data");
    if (iso)
        tavspe_write_error(w, "Erroneous isothermic flowpattern data");
}

} // namespace tavspe_derived_detail

void tavspe_derived(tavspe_worktype* w, HDC dc)
{
    namespace dd = tavspe_derived_detail;
    if (w->kind == DSG_KIND_BEAM || w->kind == DSG_KIND_DIFFUSER_COIL)
        tavspe_beam_rows(w);
    if (w->kind == DSG_KIND_DIFFUSER && (tavspe_has_output("PA") || tavspe_has_output("PT")))
        dd::airCapacity(w);
    dd::throws(w);
    if (tavspe_has_output("DPTD") || tavspe_has_output("DPSD"))
        tavspe_dpdiagram(w, dc);
}
