// Eyes and node counts for the tests of edge pictures and generated models.
#pragma once

#include <cstdint>

#include "geometry/pictures/gm_edgepic.h"
#include "geometry/tests_common/gm_test_model.h"

// The eye looking along dir, its up vector the default one.
inline gm_eyeinfo eyeLooking(gm_point dir)
{
    gm_eyeinfo eye;
    gm_eyeinfo_init(&eye, &dir, nullptr);
    return eye;
}

