// Generators for the regeneration tests and its timing program: a polyface (2001 ... 2003) becomes
// its edges in their pens and one hiding face, and the self-hidden picture treats each polyface as
// an object; every other node goes to the control's built-in walk. They expect an eye looking
// straight down, as the control's own eye does.
#pragma once

#include "drawing/control/qd_handle.h"
#include "drawing/regen/qd_generate.h"

namespace qdtest {

// Installs the polyface generators while it lives.
class PolyfaceGenerators {
public:
    PolyfaceGenerators();
    ~PolyfaceGenerators();
    PolyfaceGenerators(const PolyfaceGenerators&) = delete;
    PolyfaceGenerators& operator=(const PolyfaceGenerators&) = delete;

private:
    qd_generators previous_;
};

// Appends an axis-parallel box from corner lo to corner hi as six four-corner polyfaces, every edge
// in the pen.
void appendBoxFaces(gm_model* m, const gm_point& lo, const gm_point& hi, uint16_t pen);

} // namespace qdtest
