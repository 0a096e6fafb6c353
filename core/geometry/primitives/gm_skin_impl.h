// The skin record of one handler call, released on every path (not exported).
#pragma once

#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/primitives/gm_skin.h"

namespace gmskin {

struct Record {
    gm_skininfo info{};
    Record() = default;
    ~Record() { gm_skin_release(&info); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // Reads the skin or path skin at *index at S segments (the step 2 pi / S).
    int read(const gm_model* source, int* index, int segments, bool counting = false)
    {
        return gm_skin_read(&info, source, index, segments, gm_gen_step(segments > 0 ? segments : 16), counting ? 1 : 0);
    }
};

// A handler's result for what a writing routine returned: 0, -2 when memory ran out (so that the
// generator fails rather than leave the skin out), -1 for anything else.
inline int handlerResult(int rc)
{
    return rc == 0 ? 0 : rc == -2 ? -2 : -1;
}

} // namespace gmskin
