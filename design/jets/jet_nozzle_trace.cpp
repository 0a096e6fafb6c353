// "DISPDEBUG.TXT": every nozzle-jet path written out when the file exists
// in the application's search folders (looked for once per process).
#include <cstdio>

#include "jets/jet_nozzle.h"
#include "memo/qa_findfile.h"

namespace jet_nozzle_trace_detail {

// Writes nozzle paths to a tab-separated text file, a heading block for each and then one row for
// a point. One static state remembers between calls whether the search was done, where the file
// lies and whether it has been opened. The restart routine resets that state, so the next write
// searches again and starts the file empty.
struct DispTraceState {
    bool searched = false;
    bool found = false;
    bool opened = false;
    char path[320] = {};
};

DispTraceState& dispTraceState()
{
    static DispTraceState state;
    return state;
}

} // namespace jet_nozzle_trace_detail

void jet_nozzle_trace_restart(void)
{
    jet_nozzle_trace_detail::dispTraceState() = {};
}

void jet_nozzle_trace_write(const char* code, const jet_nozzleinputtype* input, const gwarray* points)
{
    auto& state = jet_nozzle_trace_detail::dispTraceState();
    // A failed search is remembered too: a file created later is not noticed until a restart.
    if (!state.searched) {
        state.searched = true;
        state.found = qa_findfile(state.path, "DISPDEBUG.TXT", 0) == 1;
    }
    if (!state.found || !input || !points)
        return;
    // Binary, so that the file holds the lines' LF as written.
    FILE* f = std::fopen(state.path, state.opened ? "ab" : "wb");
    if (!f)
        return;
    // Set only after a successful open, so when the first open fails the next call still uses "wb"
    // and empties the file.
    state.opened = true;
    std::fprintf(f, "\n\nDevice = %s\n", code ? code : "");
    std::fprintf(f, "Qv = %0.0lf l/s\n", input->airflow);
    std::fprintf(f, "Tr = %0.1lf C\n", input->room_temp);
    std::fprintf(f, "Ts = %0.1lf C\n\n", input->supply_temp);
    std::fputs("\ns[m]\tx_t[m]\tz_t[m]\tv[m/s]\tx_b[m]\tz_b[m]\tkk1y\tkk1z\tv1[ms]\tkkc\tdT[C]\tvf[m/s]\tdtf "
               "[C]\tsf[m]\n\n",
               f);
    for (int32_t k = 0; k < points->count; ++k) {
        const jet_nozzlepointtype* p = static_cast<const jet_nozzlepointtype*>(points->items) + k;
        // The order of the values has to match the heading; the v1 column carries vc.
        std::fprintf(f,
                     "%0.2lf\t%0.2lf\t%0.2lf\t%0.4lf\t%0.2lf\t%0.2lf\t%0.4lf\t%0.4lf\t%0.4lf\t%0.4lf\t%0.4lf\t%0.4lf\t%"
                     "0.4lf\t%0.2lf\n",
                     p->s, p->x_t, p->z_t, p->v, p->x_b, p->z_b, p->kk1y, p->kk1z, p->vc, p->kkc, p->dT, p->vf, p->dtf,
                     p->sf);
    }
    std::fputs("\n", f);
    std::fclose(f);
}
