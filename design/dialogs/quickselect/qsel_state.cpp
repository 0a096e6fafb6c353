// The quick-selection state: start and end of a run and the product
// family that decides what a run keeps from the last.
#include <cstring>

#include "base/qpca_ndes.h"
#include "entry/dsg_state.h"
#include "language/qlg_texts.h"
#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/qsel_state.h"
#include "readers/dsg_tdcache.h"
#include "services/dsg_dialog_services.h"
#include "varbuf/qa_varbuf.h"

// Holds the one record the quick selection works on and decides what survives from one run to the
// next. qsel_state_begin copies the block and preset in, sets up empty arrays and configurations,
// and clears the kept results and choices when the first three characters of the code differ from
// the last run's. It must be matched by qsel_state_end, which frees those arrays and
// configurations but leaves criteria, selections and design data in place.
qsel_statetype qsel_st;

namespace qsel_state_detail {

bool first_run = true;

} // namespace qsel_state_detail

void designdata_defaults(qsel_designdatatype* d)
{
    std::memset(d, 0, sizeof *d);
    d->troom = 24.0f;
    d->tsupply = 18.0f;
    d->tinlet = 14.5f;
    d->toutlet = 15.5f;
}

int16_t qsel_is_adjustable(void)
{
    if (std::strcmp(dsg_st.tdclass, "NEJ") == 0) {
        char value[16];
        return static_cast<int16_t>(qa_varbuf_find_sz(dsg_st.params, "AQ", value, sizeof value) == 1 ? 1 : 0);
    }
    float lo = 0.0f;
    float hi = 0.0f;
    return static_cast<int16_t>(dsg_outer_adj_limits(dsg_st.code, dsg_st.tdclass, dsg_st.params, &lo, &hi) == 0 ? 1 : 0);
}

int16_t qsel_state_begin(const ombr_methoddatatype* block, const dsg_qselpresettype* preset)
{
    const bool first = qsel_state_detail::first_run;
    // Only a first run zeroes the whole record; the arrays and configurations are set up again on
    // every run because qsel_state_end has released them.
    if (first) {
        std::memset(&qsel_st, 0, sizeof qsel_st);
        designdata_defaults(&qsel_st.design);
        qsel_st.crit.voj = 1;
        qsel_state_detail::first_run = false;
    }
    std::memcpy(&qsel_st.block, block, sizeof *block);
    std::memcpy(&qsel_st.preset, preset, sizeof *preset);
    qsel_st.familychanged = 0;
    qpcexe_init(&qsel_st.config);
    qpcexe_init(&qsel_st.plenum);
    gwarray_init(&qsel_st.results, sizeof(qsel_resulttype));
    gwarray_init(&qsel_st.plenumnames, sizeof(char*));
    for (int16_t& item : qsel_st.paramitem)
        item = -1;
    qsel_st.language = static_cast<int16_t>(qlg_get_language_id());
    std::memcpy(qsel_st.savedclass, dsg_st.tdclass, sizeof qsel_st.savedclass);
    qsel_st.adjdecimals = qpca_adj_ndes(dsg_st.code);
    qsel_st.damperdecimals = qpca_damper_ndes(dsg_st.code);
    // A code ABD-100 after ABC-100 starts afresh, while ABC-200 after ABC-100 keeps its row, sort
    // key and results.
    if (first || std::strncmp(dsg_st.code, qsel_st.prefix, 3) != 0) {
        qsel_st.familychanged = 1;
        gwarray_reset(&qsel_beams_results);
        qsel_st.currentrow = 0;
        qsel_st.sortkey = 0;
        std::memset(qsel_st.prefix, 0, sizeof qsel_st.prefix);
        std::memcpy(qsel_st.prefix, dsg_st.code, strnlen(dsg_st.code, 3));
        qsel_st.exhaust = 0;
        qsel_st.plenumchoice = 0;
        qsel_st.adjustable = qsel_is_adjustable();
    }
    // A family change has emptied qsel_beams_results by now, so this refills the list only for a
    // run of the same family.
    gwarray_append_array(&qsel_st.results, &qsel_beams_results);
    return 0;
}

void qsel_state_end(void)
{
    qpcexe_release(&qsel_st.config);
    qpcexe_release(&qsel_st.plenum);
    gwarray_release(&qsel_st.results);
    gwszarray_release(&qsel_st.plenumnames);
}

void qsel_state_reset_process(void)
{
    qsel_state_detail::first_run = true;
}
