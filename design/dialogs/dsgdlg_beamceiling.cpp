// The perforated ceiling of a passive beam in the beam design dialogs: the
// command that edits it (with the beam's supply device when the product has
// supply accessories) and the check that keeps it below the beam. The
// ceiling lives in the design values' VOJ fields: the count is the ceiling
// kind (0 none), then hole diameter (mm), height (m) and free area.
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsg_placement.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_status.h"
#include "entry/dsg_state.h"
#include "gwarray.h"
#include "gwext/gwstatic.h"
#include "language/qlg_texts.h"
#include "params/dsg_partext.h"
#include "units/qa_units.h"
#include "views/layout_place.h"

namespace dsgdlg_beamceiling_detail {

enum { kUnitLengthM = 16, kUnitLengthMm = 18 };

// The clearance (mm) the ceiling keeps below the beam besides the beam's
// own SK height: 20 mm with an SK height, else 30 mm.
int clearance_mm(float* sk_m)
{
    const int16_t sk = dsg_sk_value(dsg_st.params);
    *sk_m = sk > 0.1 ? sk / 1000.0f : 0.0f;
    return sk > 0.1 ? 20 : 30;
}

// A placement list of the state's layout, released with the object.
class Placements {
public:
    Placements() { gwarray_init(&list_, sizeof(layout_placetype)); }
    ~Placements() { gwarray_release(&list_); }
    Placements(const Placements&) = delete;
    Placements& operator=(const Placements&) = delete;
    gwarray* get() { return &list_; }

private:
    gwarray list_;
};

// Hands the supply device over: its code, place and the ranges the layout
// allows it. False when the layout cannot be placed.
bool supply_device(dsgdlg_statetype& s, dsgdlg_ceilingtype* c)
{
    Placements placements;
    const float length = s.room.rle, width = s.room.rwi;
    if (layout_place(placements.get(), dsg_st.category, s.pattern, length, width,
                     static_cast<int16_t>(s.columns), static_cast<int16_t>(s.rows)) != 0)
        return false;
    dsg_layouttype layout = s.layout;
    layout_sort_rows(&layout, length, width, dsg_st.category, placements.get());
    int16_t flags = 0;
    dsg_mmrangetype side{}, end{};
    if (layout_row_positions(placements.get(), &layout, length, width, dsg_st.category, &flags, &side, &end) != 0)
        return false;
    c->with_supply = 1;
    dsg_code_copy(c->supply_code, s.supply.code);
    // The layout's flag bits are the ceiling record's position options.
    c->options = static_cast<uint8_t>(flags & (DSGDLG_CEILING_DISTANCE | DSGDLG_CEILING_SIDE | DSGDLG_CEILING_END));
    c->side_range[0] = static_cast<float>(side.low);
    c->side_range[1] = static_cast<float>(side.high);
    c->end_range[0] = static_cast<float>(end.low);
    c->end_range[1] = static_cast<float>(end.high);
    c->position = s.supply.position;
    c->distance = s.supply.distance;
    return true;
}

} // namespace dsgdlg_beamceiling_detail

float dsgdlg_beam_ceiling_highest(float install_height)
{
    float sk = 0.0f;
    const int clearance = dsgdlg_beamceiling_detail::clearance_mm(&sk);
    return install_height - sk - clearance / 1000.0f;
}

int dsgdlg_beam_perforated_ceiling(HWND dialog)
{
    using namespace dsgdlg_beamceiling_detail;
    dsgdlg_statetype& s = dsgdlg_beam_state();
    dsg_valuestype& v = s.values;
    dsgdlg_ceilingtype c{};
    c.in_use = v.voj_count != 0 ? 1 : 0;
    c.hole = v.voj[0];
    c.height = v.voj[1];
    c.free_area = v.voj[2];
    float height = 0.0f;
    if (unit_get_edit(dialog, DSGDLG_HEIGHT_ID, kUnitLengthM, &height, 0.0f, 99999.0f, 0) == 0)
        c.highest = dsgdlg_beam_ceiling_highest(height);
    else
        c.highest = s.room.rhe;
    const bool related = dsg_st.accessory_count > 0 && supply_device(s, &c);
    if (dsgdlg_perforated_ceiling_dlg(dialog, &c) != 0)
        return -1;
    v.voj_count = c.in_use;
    v.voj[0] = c.hole;
    v.voj[1] = c.height;
    v.voj[2] = c.free_area;
    if (related) {
        dsg_code_copy(s.supply.code, c.supply_code);
        s.supply.position = c.position;
        s.supply.distance = c.distance;
        dsgdlg_accessory_to_state(&s);
    }
    dsgdlg_beam_calls.device_range(&s.values, &s.userlimits, &dsgdlg_beam.airflow_min, &dsgdlg_beam.airflow_max);
    dsgdlg_beam_update_preview(GetDlgItem(dialog, DSGDLG_PREVIEW_ID), &s, 0);
    dsgdlg_beam_update_results(dialog, 0, 2);
    return 0;
}

int dsgdlg_beam_check_ceiling(HWND dialog, float install_height, int level)
{
    using namespace dsgdlg_beamceiling_detail;
    dsgdlg_statetype& s = dsgdlg_beam_state();
    const dsg_valuestype& v = s.values;
    if (v.category40 == 0 || v.voj_count == 0)
        return 0;
    if (v.voj[1] <= dsgdlg_beam_ceiling_highest(install_height) + 0.0001f)
        return 0;
    if (level > 0) {
        float sk = 0.0f;
        const int clearance = clearance_mm(&sk);
        wchar_t head[DSGDLG_LABEL_TEXT_SIZE];
        qlg_copy_wsz_def(head, 20315, sizeof head, "#Beam and perforated ceiling min distance is over");
        wchar_t label[UNIT_LABEL_SIZE];
        unit_get_label_wsz(kUnitLengthMm, label, UNIT_LABEL_SIZE);
        wchar_t text[GWSTATIC_TEXT_SIZE];
        std::swprintf(text, GWSTATIC_TEXT_SIZE, L"%ls %0.*f %ls", head, unit_get_ndes(kUnitLengthMm),
                      static_cast<double>(unit_trans(kUnitLengthMm, static_cast<float>(clearance), 0)), label);
        dsgdlg_status_error(dialog, text, &s);
    }
    return DSGDLG_HEIGHT_ID;
}
