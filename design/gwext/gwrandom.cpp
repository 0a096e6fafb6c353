// The random table and its index.
#include "gwext/gwrandom.h"

#include <cstdio>
#include <cstring>

namespace gwrandom_detail {

// The first five values are the room views' own; the other 95 were drawn
// once with a fixed seed and rounded to three decimals, and stay as they are
// so the views look the same from run to run.
constexpr float kTable[100] = {
    0.985f, 0.402f, 0.651f, 0.122f, 0.841f, 0.482f, 0.823f, 0.891f, 0.233f, 0.473f,
    0.165f, 0.184f, 0.010f, 0.593f, 0.282f, 0.240f, 0.594f, 0.175f, 0.917f, 0.871f,
    0.690f, 0.053f, 0.227f, 0.717f, 0.596f, 0.106f, 0.731f, 0.953f, 0.215f, 0.870f,
    0.494f, 0.628f, 0.062f, 0.383f, 0.475f, 0.909f, 0.820f, 0.270f, 0.994f, 0.790f,
    0.827f, 0.113f, 0.016f, 0.608f, 0.187f, 0.909f, 0.895f, 0.809f, 0.239f, 0.617f,
    0.763f, 0.364f, 0.925f, 0.747f, 0.928f, 0.659f, 0.921f, 0.005f, 0.437f, 0.293f,
    0.426f, 0.308f, 0.408f, 0.126f, 0.289f, 0.681f, 0.359f, 0.297f, 0.593f, 0.229f,
    0.989f, 0.774f, 0.001f, 0.825f, 0.305f, 0.044f, 0.806f, 0.915f, 0.121f, 0.243f,
    0.459f, 0.678f, 0.687f, 0.856f, 0.198f, 0.800f, 0.043f, 0.911f, 0.043f, 0.881f,
    0.013f, 0.888f, 0.302f, 0.023f, 0.429f, 0.323f, 0.759f, 0.980f, 0.733f, 0.207f,
};

int index = -1;
DWORD (*ticks)(void) = nullptr;

int firstIndex()
{
    char text[24];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(ticks != nullptr ? ticks() : GetTickCount()));
    const std::size_t n = std::strlen(text);
    if (n < 3)
        return 0;
    const int i = 10 * (text[n - 1] - '0') + (text[n - 2] - '0');
    return i >= 0 && i <= 99 ? i : 0;
}

} // namespace gwrandom_detail

float gwrandom_table(void)
{
    namespace rd = gwrandom_detail;
    if (rd::index < 0)
        rd::index = rd::firstIndex();
    else
        rd::index = rd::index == 99 ? 0 : rd::index + 1;
    return rd::kTable[rd::index];
}

void gwrandom_restart(DWORD (*ticks)(void))
{
    gwrandom_detail::ticks = ticks;
    gwrandom_detail::index = -1;
}
