// Font slots set by the host.
#include "drawing/pens/qd_font_slots.h"

#include "drawing/control/qd_instance.h"

#include <cmath>

namespace {

// Stores the host's text colours and heights in an instance, with qd_create_font only preparing a
// whole-number height for qd_create_fontf, which does all the checks.
constexpr int kDimensionFontSlot = 1001;

} // namespace

int qd_create_fontf(qd_handle_type* h, int slot, float height, uint8_t red, uint8_t green, uint8_t blue)
{
    if (!qd_check_handle(h))
        return -1;
    if (slot == kDimensionFontSlot) {
        h->dimensionFont = qd_dimension_font{red, green, blue, static_cast<uint8_t>(std::fabs(height) > 0.001f),
                                             height};
        return slot;
    }
    if (slot == 0) {
        // Here slot serves as a zero-based index and is raised to a slot number afterwards: with
        // slots 1 and 2 defined it stops at 2 and becomes 3.
        while (slot < QD_USER_FONT_COUNT && h->userFonts[slot].defined)
            ++slot;
        if (slot == QD_USER_FONT_COUNT)
            return 0;
        ++slot;
    }
    if (slot < 1 || slot > QD_USER_FONT_COUNT || std::fabs(height) < 0.001f)
        return -1;
    h->userFonts[slot - 1] = qd_font_slot{red, green, blue, 1, height};
    return slot;
}

int qd_create_font(qd_handle_type* h, int slot, int height, uint8_t red, uint8_t green, uint8_t blue)
{
    // A height beyond 16 bits wraps: 70000 becomes 4464.
    const auto cut = static_cast<int16_t>(static_cast<int>(std::floor(height + 0.1)));
    return qd_create_fontf(h, slot, static_cast<float>(cut), red, green, blue);
}
