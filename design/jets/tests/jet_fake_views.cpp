// The box room and the nozzle-jet routines of the jet tests.
#include "jet_fake_views.h"

#include <cmath>

#include "services/dsg_jet_view_services.h"

namespace jettest {

ViewFakes& views()
{
    static ViewFakes fakes;
    return fakes;
}

} // namespace jettest

int room_wall_crossing(const loc_roomtype* room, const double point[3], const double direction[3], double* distance)
{
    *distance = 0.0;
    const double dx = direction[0], dy = direction[1];
    const double l = std::hypot(dx, dy);
    if (!room || l < 1e-9)
        return -1;
    const double hx = room->length * 500.0, hy = room->width * 500.0;
    double best = HUGE_VAL;
    if (dx > 0.0)
        best = std::fmin(best, (hx - point[0]) / (dx / l));
    if (dx < 0.0)
        best = std::fmin(best, (-hx - point[0]) / (dx / l));
    if (dy > 0.0)
        best = std::fmin(best, (hy - point[1]) / (dy / l));
    if (dy < 0.0)
        best = std::fmin(best, (-hy - point[1]) / (dy / l));
    *distance = best > 0.0 ? best : 0.0;
    return 0;
}

int16_t layout_category_group(int16_t category)
{
    if (category == 70 || category == 71)
        return 20;
    if (category >= 81 && category <= 84)
        return 10;
    return 0;
}

int jet_nozzle_coeffs(const char*)
{
    return jettest::views().nozzleAnswer;
}

int jet_device_simulate(loc_devicetype*)
{
    ++jettest::views().nozzleSimulations;
    return 0;
}

double jet_value_at(const jet_type*, double distance)
{
    return distance > 0.0 ? jettest::views().jetValuePerVelocity / distance : 0.0;
}
