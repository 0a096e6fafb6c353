// One product of the scripted calculation: method decoding, flow data,
// operating points, sound, the diagram entry and the result block.
#include "script/tavspe_calc.h"

#include "dialogs/dsg_dlgcore.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "beams/qpbe_code.h"
#include "script/qdgr_entry.h"
#include "units/qa_units.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace tavspe_calc_detail {

// "key=value|key=value" of count pairs, each key and value read only within
// its slot; false when a pair does not fit.
bool paramText(const tavspe_pairtype* pairs, int16_t count, char* text, size_t size)
{
    size_t length = 0;
    text[0] = '\0';
    for (int i = 0; i < count; ++i) {
        const size_t k = strnlen(pairs[i].key, sizeof pairs[i].key);
        const size_t v = strnlen(pairs[i].value, sizeof pairs[i].value);
        const size_t need = (i > 0 ? 1 : 0) + k + 1 + v;
        if (length + need + 1 > size)
            return false;
        if (i > 0)
            text[length++] = '|';
        std::memcpy(text + length, pairs[i].key, k);
        length += k;
        text[length++] = '=';
        std::memcpy(text + length, pairs[i].value, v);
        length += v;
        text[length] = '\0';
    }
    return true;
}

template <size_t N>
void terminate(char (&text)[N])
{
    text[N - 1] = '\0';
}

// The record copied with every text ended within its field.
void copyProduct(const productrecordtype& from, productrecordtype* to)
{
    *to = from;
    terminate(to->name);
    terminate(to->code);
    terminate(to->subcode);
    terminate(to->description);
    terminate(to->subdescription);
}

bool wantsSound()
{
    return tavspe_has_output("LW8") || tavspe_has_output("LPA") || tavspe_has_output("NRNC");
}

// The steps after the method decoding; 0 when the block is to be written.
int core(tavspe_worktype* w, HDC dc)
{
    const tavspe_statetype& s = tavspe_st;
    if (s.noutputs == 0) {
        tavspe_write_error(w, "No output selected!");
        return -1;
    }
    const bool beam = w->kind == DSG_KIND_BEAM || w->kind == DSG_KIND_DIFFUSER_COIL;
    w->coil = w->opcase == 1 && hbn_get_beam_coil_state(w->params) == 3 ? 1 : 0;
    if (beam)
        tavspe_beam_setup(w);
    if (w->category != 40 && tavspe_flowdata_at(w, -1.0f, &w->fd) != 0) {
        tavspe_write_error(w, "Flowdata not found!");
        return -1;
    }
    tavspe_st.damperfirst = w->fd.ndamper > 0 ? w->fd.dampertable[0][0] : 0.0f;
    tavspe_st.damperlast = w->fd.ndamper > 0 ? w->fd.dampertable[w->fd.ndamper - 1][0] : 0.0f;
    tavspe_design_record(w);
    if (tavspe_operating_points(w) != 0)
        tavspe_write_error(w, "Erroneous qv - dp data!");
    if (beam)
        tavspe_beam_split(w);
    if (s.lpa.n == 0 && wantsSound() && tavspe_rows_sound(w) != 0)
        tavspe_write_error(w, "Erroneous sound data");
    tavspe_derived(w, dc);
    if (tavspe_has_output("QDGR"))
        tavspe_qdgr_add(w);
    return 0;
}

} // namespace tavspe_calc_detail

int16_t tavspe_calc_run(HDC dc, const productrecordtype* product, int16_t* width, int16_t* height)
{
    namespace cd = tavspe_calc_detail;
    if (tavspe_st.file == nullptr || product == nullptr || product->nparams < 0 ||
        product->nparams > TAVSPE_PAIRS_MAX || product->nsubparams < 0 || product->nsubparams > TAVSPE_PAIRS_MAX)
        return -1;
    auto work = std::make_unique<tavspe_worktype>();
    tavspe_worktype* w = work.get();
    unit_set_system(tavspe_st.unitsys);
    w->dbh = dsg_tavqtd_open();
    cd::copyProduct(*product, &w->product);
    if (!cd::paramText(w->product.params, w->product.nparams, w->params, sizeof w->params) ||
        !cd::paramText(w->product.subparams, w->product.nsubparams, w->subparams, sizeof w->subparams))
        return -1;

    dsg_state_init(&dsg_st);
    dsg_st.dbh = w->dbh;
    std::snprintf(dsg_st.params, sizeof dsg_st.params, "%s", w->params);
    char cls[DSG_CLASS_SIZE] = {};
    const int16_t decoded = dsg_method_decode(nullptr, tavspe_st.method, 0, w->product.code, cls, &w->opcase,
                                              &w->kind, &w->category, &w->flowmode, &w->dispvariant);
    std::memcpy(w->cls, cls, sizeof w->cls - 1);
    w->second = dsg_st.case300;
    // The layout's pattern lists take the device form the method gave
    // (displacement units: corner, wall, floor); left from an earlier
    // calculation, a displacement unit would find no pattern.
    dsg_layoutinputs.panel_layout_kind = w->dispvariant;
    if (decoded != 0 || tavspe_st.method == 0) {
        char text[48];
        std::snprintf(text, sizeof text, "Illegal function number: %hd", tavspe_st.method);
        tavspe_write_error(w, text);
        dsg_state_release(&dsg_st);
        return -1;
    }
    if (cd::core(w, dc) == 0)
        tavspe_write_block(w);
    dsg_state_release(&dsg_st);
    if (width != nullptr)
        *width = w->width;
    if (height != nullptr)
        *height = w->height;
    return 0;
}
