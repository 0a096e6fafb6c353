// Conversions shared by the source files of the model class. Internal to the library.
#pragma once

#include <cstdint>

#include "geometry/polygon/gm_point_array.h"
#include "geometry/kernel/gm_point.h"

namespace gm_model_detail {

// Pens, flags, kinds and counts go to the kernel as 16-bit fields.
inline uint16_t u16(int v)
{
    return static_cast<uint16_t>(v);
}

// The points of a point array as kernel points (null when it holds none).
inline const gm_point* pointsOf(const CGmPointArray& a)
{
    return reinterpret_cast<const gm_point*>(a.arrayPtr());
}

} // namespace gm_model_detail
