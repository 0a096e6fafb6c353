// Helpers every primitive handler shares (not exported).
#pragma once

#include "geometry/kernel/gm_model.h"

namespace gmprim {

// Rule 1 and 2 of the handler protocol: moves *index past a run of n nodes and tells whether the run
// fits the model.
inline bool takeRun(const gm_model* m, int* index, int n)
{
    *index += n;
    return *index <= m->count;
}

// The result of a handler that appends many nodes: 0, or -2 once any append ran out of memory (a
// refused element, such as a line too short to draw, is not a failure).
class Appends {
public:
    void operator()(int rc)
    {
        if (rc == -2) {
            m_rc = -2;
        }
    }
    int result() const { return m_rc; }

private:
    int m_rc = 0;
};

} // namespace gmprim
