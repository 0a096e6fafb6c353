// The entries of the scripted calculation: a script opens its result file,
// runs commands, calculations and drawings, and ends.
#include "script/tavspe_state.h"

#include "env/qa_appenv.h"
#include "language/qlg_message.h"
#include "script/qdgr_diagram.h"
#include "script/tavspe_dpdiagram.h"

#include <cstdio>

// Runs one script from opening to end on the shared state tavspe_st, whose open file marks a
// running script. tavspe_init resets that state and opens the result file, commands and diagram
// drawing return -1 without it, and tavspe_release closes it and frees the diagram data.
extern "C" int16_t WINAPI tavspe_init(HWND parent, const char* target)
{
    // A script begun without releasing the last one closes the old file here, because the reset
    // below overwrites the only pointer to it.
    if (tavspe_st.file != nullptr)
        std::fclose(tavspe_st.file);
    tavspe_state_defaults(&tavspe_st, parent, nullptr);
    qdgr_init();
    const tavspe_statetype& s = tavspe_st;
    // The defaults must be in place first: the diagram takes its temperature difference, supply
    // minus room air, from them.
    qdgr_set_script(s.ts - s.tr, s.qdgrvelocity, s.qdgrlevels, s.qdgroffsetdp);
    FILE* f = target != nullptr ? std::fopen(target, "wt") : nullptr;
    if (f == nullptr) {
        qlg_gwmsg_info(parent, 1998, "Cannot open target file");
        return -1;
    }
    tavspe_st.file = f;
    return 0;
}

extern "C" int16_t WINAPI tavspe_command(const char* line)
{
    return tavspe_st.file != nullptr ? tavspe_command_run(line) : static_cast<int16_t>(-1);
}

extern "C" int16_t WINAPI tavspe_calc(HDC dc, productrecordtype* product, int16_t* width, int16_t* height)
{
    return tavspe_calc_run(dc, product, width, height);
}

extern "C" int16_t WINAPI tavspe_qdgr_draw(HDC dc, int16_t* width, int16_t* height)
{
    if (tavspe_st.file == nullptr || width == nullptr || height == nullptr)
        return -1;
    qdgr_draw(dc, width, height);
    return 0;
}

extern "C" void WINAPI tavspe_release(void)
{
    if (tavspe_st.file != nullptr)
        std::fclose(tavspe_st.file);
    // Cleared so that a second release does not close the file twice.
    tavspe_st.file = nullptr;
    qdgr_release();
    tavspe_dpdiagram_release();
    qa_ini_modified();
}
