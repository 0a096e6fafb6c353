// The sample QUM damper's pressure drop read from its table on its own, as
// a check on what the program computes: at each blade position (% open)
// one measured point of the pressure drop at a face velocity through the
// free opening (the width and height less 10 mm); between airflows the
// pressure goes with the airflow's square.
#pragma once

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tavtest {

// Pa at the airflow (l/s) and the position of a QUM of the size (mm); -1
// when the position is not one of the table's.
inline double qumTableDrop(double widthMm, double heightMm, double airflow, double position)
{
    struct TablePoint {
        double position; // % open
        double velocity; // m/s
        double dp;       // Pa
    };
    static const TablePoint kTable[] = {{10, 1.0, 180.0}, {30, 2.0, 96.0}, {50, 3.0, 43.2}, {70, 4.0, 19.2}, {100, 5.0, 7.5}};
    const auto at = std::find_if(std::begin(kTable), std::end(kTable),
                                 [&](const TablePoint& t) { return std::fabs(t.position - position) < 1e-6; });
    if (at == std::end(kTable))
        return -1.0;
    const double freeArea = (widthMm - 10.0) / 1000.0 * (heightMm - 10.0) / 1000.0;
    const double velocity = airflow / 1000.0 / freeArea;
    return at->dp * (velocity / at->velocity) * (velocity / at->velocity);
}

} // namespace tavtest
