// The walk of the quick selection over the catalogue: every value
// combination of a product's code items, its variants, its own attenuators
// and the user silencers, each combination validated by the catalogue and
// evaluated on its flow data.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <vector>

#include "config/qpcexe_codes.h"
#include "dialogs/quickselect/qsel320_core.h"
#include "dialogs/quickselect/qsel_calls.h"
#include "dialogs/quickselect/qsel_config.h"
#include "dialogs/quickselect/qsel_run.h"
#include "entry/dsg_state.h"
#include "params/dsg_partext.h"
#include "selection/qpcexe_fill.h"

namespace qsel320_search_detail {

// Index of the product parameter named name (any case) within first ..
// last - 1; -1 when none.
int param_index(const qpcexetype* c, const char* name, int first, int last)
{
    for (int i = first; i < last && i < c->product.params.count; ++i) {
        qpcpartype par;
        if (gwarray_get(&c->product.params, i, &par) == 0 && _stricmp(par.name, name) == 0)
            return i;
    }
    return -1;
}

// The parameter whose values make the product's variants; null when none.
const char* variant_param(const qpcexetype* c)
{
    const char* id = c->product.productid;
    if (_stricmp(id, "MEJ") == 0 || _stricmp(id, "NIQ") == 0)
        return "FR";
    if (_stricmp(id, "ZOM") == 0)
        return "OP";
    return nullptr;
}

void refill(qpcexetype* c)
{
    qpcexe_fill_dlg(nullptr, 1, 1, 0, c, 0);
}

} // namespace qsel320_search_detail

// Sets variant n and returns 0, or -1 when there is no such variant, so callers count up from 0
// until it fails. A product without a variant parameter has exactly one variant: n = 0 succeeds
// with nothing changed.
int qsel320_step_variant(HWND dlg, qpcexetype* c, int n)
{
    namespace sd = qsel320_search_detail;
    const char* name = sd::variant_param(c);
    const int index = name != nullptr ? sd::param_index(c, name, 0, c->product.params.count) : -1;
    if (index < 0)
        return n == 0 ? 0 : -1;
    return qsel_param_set_value(dlg, c, index, n) == 0 ? 0 : -1;
}

int qsel320_with_product_attenuators(HWND dlg, const qpcexetype* c)
{
    namespace sd = qsel320_search_detail;
    // The search covers the extended parameters, which follow the nbase base parameters in the
    // list.
    const int index = sd::param_index(c, qsel320_attenuator_param(), c->nbase, c->nbase + c->nextended);
    qpcpartype par;
    // With a single value or none there is nothing to choose, and -1 tells qsel320_enum to try the
    // configuration as it is.
    if (index < 0 || gwarray_get(&c->product.params, index, &par) != 0 || par.values.count <= 1)
        return -1;
    QselScopedConfig copy;
    for (int v = 0;; ++v) {
        // Each value starts from a fresh copy of c, so the choice made for one attenuator does not
        // carry over to the next. The loop ends at the first value that can't be set.
        qpcexe_copyfrom(copy.get(), c);
        if (qsel_param_set_value(dlg, copy.get(), index, v) != 0)
            break;
        sd::refill(copy.get());
        qsel320_try_config(dlg, copy.get(), 1, 1);
    }
    return 0;
}

// Evaluates one complete configuration. plain asks for the result without a user silencer;
// nosilencer suppresses the user silencers even when the run includes them. A configuration that
// fails the check or has no flow data adds nothing.
void qsel320_try_config(HWND dlg, const qpcexetype* c, int nosilencer, int plain)
{
    // Works on a copy, so the check and the code update leave the caller's configuration as it
    // was.
    QselScopedConfig copy;
    qpcexe_copyfrom(copy.get(), c);
    if (qsel_check_active_params(dlg, copy.get(), nullptr) != 0)
        return;
    qpcexe_update_codes(copy.get());
    // The code is cleared first, so that a shorter code leaves no rest of the previous one and
    // ends with a terminator.
    std::memset(dsg_st.code, 0, sizeof dsg_st.code);
    std::memcpy(dsg_st.code, copy.get()->basecode, strnlen(copy.get()->basecode, sizeof dsg_st.code - 1));
    dsg_params_from_qfnc(&qsel320_st.block, copy.get(), dsg_st.params, DSG_PARAMS_SIZE);
    std::vector<qpca_flowdatatype> fd(1);
    std::memset(fd.data(), 0, sizeof fd[0]);
    if (qsel_calls.find_flowdata(dsg_st.code, "", dsg_st.params, fd.data()) != 0)
        return;
    if (plain != 0)
        qsel320_evaluate(copy.get(), fd.data(), nullptr);
    if (qsel320_st.useratt != 0 && nosilencer == 0)
        qsel320_evaluate_user_silencers(copy.get(), fd.data());
}

// Sets one code item per level and calls itself for the next; at depth nbase all items are set and
// the variants are tried. Returns -1 when the user aborts, which ends all levels, and 0 otherwise.
// c is changed in place.
int qsel320_enum(HWND dlg, qpcexetype* c, int depth, double from, double to)
{
    if (qsel_abort_clicked(dlg, 201))
        return -1;
    qsel320_search_detail::refill(c);
    if (depth >= c->nbase) {
        for (int n = 0; qsel320_step_variant(dlg, c, n) == 0; ++n) {
            int plain = 1;
            // When the product's attenuators were walked, their results already cover the plain
            // case, so plain becomes 0 and only the user silencers remain to be tried on the
            // configuration.
            if (qsel320_st.productatt != 0 && qsel320_with_product_attenuators(dlg, c) == 0) {
                plain = 0;
                if (qsel320_st.useratt == 0)
                    continue;
            }
            qsel320_try_config(dlg, c, 0, plain);
        }
        return 0;
    }
    const int32_t m = c->ss[QPC_SS_BASE + depth].entries.count;
    for (int32_t k = 0; k < m; ++k) {
        // Splits this level's share of the progress bar evenly among its values: from 0 to 100
        // with 4 values, the second one gets 25 to 50 and its sublevels move within that.
        const double a = from + (to - from) * k / m;
        const double b = from + (to - from) * (k + 1) / m;
        SendDlgItemMessageW(dlg, 210, PBM_SETPOS, static_cast<WPARAM>(a), 0);
        // A value that can't be set is skipped with everything below it, and the walk goes on with
        // the next one.
        if (qsel_param_set_value(dlg, c, depth, k) == 0 && qsel320_enum(dlg, c, depth + 1, a, b) != 0)
            return -1;
    }
    return 0;
}
