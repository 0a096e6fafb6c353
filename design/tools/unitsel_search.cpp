// The clean-room unit's configuration search: a depth-first walk over the
// value lists of the code items, each complete combination checked by the
// catalogue and judged on its flow data.
#include "tools/unitsel_search.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "dialogs/quickselect/qsel_config.h"
#include "dialogs/quickselect/qsel_run.h"
#include "entry/dsg_state.h"
#include "finder/qpca_finder.h"
#include "language/qlg_texts.h"
#include "params/dsg_partext.h"
#include "selection/qpcexe_fill.h"

namespace unitsel_search_detail {

int flowdataCore(const char* code, const char* partext, qpca_flowdatatype* out)
{
    return qpca_find_flowdata(dsg_st.dbh, dsg_st.tdclass, code, "", partext, "", 0, dsg_st.flowmode, out);
}

struct Walk {
    HWND owner;
    float required;
    std::unique_ptr<ombr_methoddatatype> block;
    std::vector<unitsel_foundtype>* found;
};

// Before the first kept code that lies farther from the required airflow.
void keep(Walk& w, const char* code, float nominal)
{
    const float distance = std::fabs(nominal - w.required);
    auto at = w.found->begin();
    while (at != w.found->end() && std::fabs(at->nominal - w.required) <= distance)
        ++at;
    w.found->insert(at, unitsel_foundtype{code, nominal});
}

void judge(Walk& w, const qpcexetype* c)
{
    QselScopedConfig checked;
    if (qpcexe_copyfrom(checked.get(), c) != 0 || qsel_check_active_params(w.owner, checked.get(), nullptr) != 0)
        return;
    qpcexe_update_codes(checked.get());
    char partext[DSG_PARAMS_SIZE] = "";
    dsg_params_from_qfnc(w.block.get(), checked.get(), partext, sizeof partext);
    qpca_flowdatatype fd;
    std::memset(&fd, 0, sizeof fd);
    if (unitsel_search_calls.flowdata(checked.get()->basecode, partext, &fd) != 0)
        return;
    if (fd.duct.qvmin < w.required + 0.5f && fd.extra.value0 > w.required - 0.5f)
        keep(w, checked.get()->basecode, fd.extra.value0);
}

// Each value of code item a in turn, then the next item, whose list is
// made again for the values set before it.
void walk(Walk& w, const qpcexetype* c, int a)
{
    if (a >= c->nbase) {
        judge(w, c);
        return;
    }
    const int32_t values = c->ss[QPC_SS_BASE + a].entries.count;
    QselScopedConfig next;
    for (int32_t b = 0; b < values; ++b) {
        if (qpcexe_copyfrom(next.get(), c) != 0 || qsel_param_set_value(w.owner, next.get(), a, b) != 0)
            continue;
        qpcexe_fill_dlg(nullptr, 1, 0, 0, next.get(), 0);
        walk(w, next.get(), a + 1);
    }
}

} // namespace unitsel_search_detail

const unitsel_searchcalls& unitsel_search_defaults()
{
    static const unitsel_searchcalls calls = {unitsel_search_detail::flowdataCore};
    return calls;
}

unitsel_searchcalls unitsel_search_calls = unitsel_search_defaults();

int unitsel_search_codes(HWND owner, const char* productcode, float required, std::vector<unitsel_foundtype>* found)
{
    using namespace unitsel_search_detail;
    found->clear();
    QselScopedConfig config;
    if (!productcode ||
        qpcexe_read_product(owner, config.get(), productcode, static_cast<short>(qlg_get_language_id())) != 0)
        return -1;
    qpcexe_preselected(config.get(), productcode, "", "", "", "");
    qpcexe_fill_dlg(nullptr, 1, 0, 0, config.get(), 0);
    Walk w{owner, required, std::make_unique<ombr_methoddatatype>(), found};
    std::memset(w.block.get(), 0, sizeof *w.block);
    walk(w, config.get(), 0);
    return 0;
}
