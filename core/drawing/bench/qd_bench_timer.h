// Wall-clock timing shared by the drawing control's timing programs.
#pragma once

#include <windows.h>

inline double qd_bench_milliseconds(const LARGE_INTEGER& a, const LARGE_INTEGER& b)
{
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    return 1000.0 * double(b.QuadPart - a.QuadPart) / double(freq.QuadPart);
}

// Milliseconds that f takes.
template <typename F>
double qd_bench_timed(F f)
{
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    f();
    QueryPerformanceCounter(&t1);
    return qd_bench_milliseconds(t0, t1);
}
