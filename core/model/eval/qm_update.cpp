// The recalculation of a model and the interface functions that set parameters and recalculate.
#include "model/eval/qm_eval.h"

#include "model/engine/qm_api.h"
#include "model/engine/qm_element.h"
#include "model/engine/qm_handle.h"
#include "model/engine/qm_params.h"
#include "model/engine/qm_valuelist.h"

namespace qm_update_detail {

// Most values qm_set_params_h takes.
constexpr int kShortValuesMax = 40;

// The checks run before anything is written, so a rejected call leaves the parameters as they
// were. n may be smaller than the number of parameters, and the rest then keep their values; n of
// 0 with null values only recalculates.
template <typename T>
int setParams(qm_handle h, const T* values, int n, int most)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m || n < 0 || n > m->paramdescs.count || n > m->params.count || n > most || (n > 0 && !values))
        return -1;
    // Position i belongs to entry i whatever its kind. With values 5, 7, 9 and an entry 1 that is
    // not a number, 7 is dropped and 9 still goes to entry 2.
    for (int i = 0; i < n; ++i)
        if (m->params.entries[i].kind == QFNC_KIND_NUMBER)
            qfncparams_set_nmbv_at(&m->params, i, 1, static_cast<double>(values[i]));
    return qm_model_update(m);
}

template <typename Step>
int stepParam(qm_handle h, int index, Step step)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m || index < 0 || index >= m->paramdescs.count || index >= m->params.count)
        return -1;
    // A step that reports failure ends the call here with -1, before the recalculation.
    if (step(&m->params.entries[index], qm_paramdesc_at(m, index)) != 0)
        return -1;
    return qm_model_update(m);
}

// Copies field by field, so a new drawing setting reaches the sub-models only when it is added
// here.
void passTo(const pyrrin_datatype* from, pyrrin_datatype* to)
{
    to->connection_pen = from->connection_pen;
    to->dimtext_height = from->dimtext_height;
    to->dimarrow_length = from->dimarrow_length;
    to->dimtext_mode = from->dimtext_mode;
    to->dim_sidepen = from->dim_sidepen;
    to->dim_scale = from->dim_scale;
    for (int i = 0; i < 3; ++i) {
        to->dimtext_color[i] = from->dimtext_color[i];
        to->display_size[i] = from->display_size[i];
    }
    to->hiddenline_mode = from->hiddenline_mode;
    to->solid_resolution = from->solid_resolution;
    to->tolerance = from->tolerance;
    to->dim_size3 = from->dim_size3;
    to->rendered_decimals = from->rendered_decimals;
    to->printout_decimals = from->printout_decimals;
    to->detail_mode = from->detail_mode;
    to->submode_a = from->submode_a;
    to->submode_b = from->submode_b;
}

} // namespace qm_update_detail

// Copies into a sub-model before descending into it, so deeper levels receive the values of the
// model the call started with. Items whose holds_model is not 1 are passed over.
void qm_model_pass_settings(pyrrin_datatype* m)
{
    auto* items = static_cast<qm_submodel*>(m->submodels.items);
    for (int i = 0; i < m->submodels.count; ++i) {
        if (items[i].holds_model != 1)
            continue;
        qm_update_detail::passTo(m, &items[i].model);
        qm_model_pass_settings(&items[i].model);
    }
}

// Placing and turning run even after a failed calculation; its result is kept and returned last.
int qm_model_update_elements(pyrrin_datatype* m)
{
    int rc = qm_model_calculate(nullptr, m, nullptr);
    qm_model_place_elements(m);
    qm_model_turn_elements(m);
    return rc;
}

// The elements are reset and the settings handed down before the precompile, so the calculation
// sees both. A failed precompile returns -3 with the elements already reset but not placed again;
// a failed calculation gives the same -3 after placing.
int qm_model_update(pyrrin_datatype* m)
{
    for (qm_elemtype* e = m->elements; e; e = e->next)
        qm_elem_reset(e);
    qm_model_pass_settings(m);
    if (qm_model_precompile(nullptr, m, nullptr) != 0)
        return -3;
    return qm_model_update_elements(m) != 0 ? -3 : 0;
}

int qm_update(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    return m ? qm_model_update(m) : -1;
}

int qm_set_params_default(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m)
        return -1;
    // -2 means the defaults could not be set, which keeps it apart from the -3 of a failed
    // recalculation.
    if (qm_model_set_param_defaults(m) != 0)
        return -2;
    return qm_model_update(m);
}

int qm_set_params_f(qm_handle h, const float* values, int n)
{
    return qm_update_detail::setParams(h, values, n, QM_PARAMS_MAX);
}

int qm_set_params_h(qm_handle h, const int16_t* values, int n)
{
    // The limit here is 40, so n = 41 is refused with -1 even for a model with more parameters.
    return qm_update_detail::setParams(h, values, n, qm_update_detail::kShortValuesMax);
}

int qm_stepnext_param_at(qm_handle h, int index)
{
    return qm_update_detail::stepParam(h, index, qm_param_step_next);
}

int qm_stepprev_param_at(qm_handle h, int index)
{
    return qm_update_detail::stepParam(h, index, qm_param_step_prev);
}
