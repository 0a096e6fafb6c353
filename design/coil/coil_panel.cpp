// Panel frames through a three-slot cache, and the panel coverage ratio.
#include "coil/coil_panel.h"

#include <stdlib.h>
#include <string.h>

#include "coil/coil_types.h"
#include "entry/dsg_state.h"
#include "readers/dsg_recset.h"

namespace coil_panel_detail {

// Frame data in mm, for cooling and for heating: [0] is taken off the panel length, [1] off its
// width, and [2] is the pipe length. An empty code marks a slot that holds nothing.
struct frame_entry {
    float cool[3];
    float heat[3];
    char code[COIL_CODE_SIZE];
    char params[COIL_PARAMS_SIZE];
};

struct frame_cache {
    frame_entry slot[3] = {};
    int next = 0;
};

frame_cache& frames()
{
    static frame_cache cache;
    return cache;
}

double last_ratio = 0.0;

// The frame entry of the code and parameter text, read on a miss; null when
// the record set cannot be read or adjusted.
const frame_entry* frame_of(int16_t handle, const char* code, const char* partext)
{
    if (!code) {
        return nullptr;
    }
    const char* text = partext ? partext : "";
    frame_cache& c = frames();
    for (const frame_entry& e : c.slot) {
        // The parameter text belongs to the key because the record set is opened with it, so one
        // code can have different frames.
        if (e.code[0] && strncmp(e.code, code, COIL_CODE_SIZE) == 0 && strncmp(e.params, text, COIL_PARAMS_SIZE) == 0) {
            return &e;
        }
    }
    frame_entry& e = c.slot[c.next];
    // Slots are replaced in turn, not by last use: misses fill 0, 1, 2, then 0 again. A returned
    // pointer therefore holds its entry only until its slot is refilled, so use it at once.
    c.next = (c.next + 1) % 3;
    // Wiped before the read, so a failed open leaves an empty code that never matches, and the
    // next call tries again.
    memset(&e, 0, sizeof e);
    DsgRecordSet set;
    if (set.open(handle, dsg_st.tdclass, code, text) != 0) {
        return nullptr;
    }
    uint16_t n = 0;
    float f[3] = {};
    if (qpdrecset_findatt(set.get(), handle, 3723, &n, f, sizeof f) == 1 && n == 1) {
        memcpy(e.cool, f, sizeof f);
    }
    n = 0;
    if (qpdrecset_findatt(set.get(), handle, 3724, &n, f, sizeof f) == 1 && n == 1) {
        memcpy(e.heat, f, sizeof f);
    } else {
        // Without a single heating record the cooling frame serves for both cases.
        memcpy(e.heat, e.cool, sizeof e.cool);
    }
    // The wiped buffers and the size less one keep both texts terminated.
    strncpy(e.code, code, COIL_CODE_SIZE - 1);
    strncpy(e.params, text, COIL_PARAMS_SIZE - 1);
    return &e;
}

// The first matching key counts. A missing key or text without a leading number gives 0, which
// coil_panel_kind_area turns into an area of 0.
double param_number(const qa_propar* params, int16_t count, const char* key)
{
    for (int i = 0; params && i < count && i < QA_PROPAR_SLOTS; ++i) {
        if (strcmp(params[i].key, key) == 0) {
            return atof(params[i].value);
        }
    }
    return 0.0;
}

} // namespace coil_panel_detail

double coil_panel_kind_area(int16_t handle, const char* code, const char* partext, const qa_propar* params,
                            int16_t count, int16_t opcase)
{
    namespace d = coil_panel_detail;
    const d::frame_entry* e = d::frame_of(handle, code, partext);
    const double l = d::param_number(params, count, "L"), w = d::param_number(params, count, "W");
    if (!e || !(l > 0.0) || !(w > 0.0)) {
        return 0.0;
    }
    const float* frame = opcase == COIL_HEATING ? e->heat : e->cool;
    // W 600 and L 2400 with frame values of 50 and 150 give 0.55 x 2.25 = 1.2375 m2.
    return (w - frame[1]) / 1000.0 * (l - frame[0]) / 1000.0;
}

double coil_panel_pipe_length(int16_t handle, const char* code, const char* partext, int16_t opcase)
{
    const coil_panel_detail::frame_entry* e = coil_panel_detail::frame_of(handle, code, partext);
    if (!e) {
        return 0.0;
    }
    return (opcase == COIL_HEATING ? e->heat[2] : e->cool[2]) / 1000.0;
}

double coil_last_value(void)
{
    return coil_panel_detail::last_ratio;
}

void coil_last_value_store(double ratio)
{
    coil_panel_detail::last_ratio = ratio;
}
