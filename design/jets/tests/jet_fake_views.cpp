// The box room and the nozzle-jet routines of the jet tests.
#include "jet_fake_views.h"

#include <cmath>

#include "services/dsg_jet_view_services.h"

namespace jettest {

// Lets the jet tests run in a plain box room: the wall distance comes from the room's length and
// width alone, and the nozzle routines answer from one shared record that tests set beforehand and
// read afterwards. useBoxViews installs the table of these routines. The record is static, so its
// values and call count carry over between tests until reset.
ViewFakes& views()
{
    static ViewFakes fakes;
    return fakes;
}

int boxWallDistance(const loc_roomtype* room, const double point[3], const double direction[3], double* distance)
{
    *distance = 0.0;
    const double dx = direction[0], dy = direction[1];
    const double l = std::hypot(dx, dy);
    if (!room || l < 1e-9)
        return -1;
    // Half sizes in mm, so 6 m gives hx = 3000. Dividing by the unit component measures along the
    // ray, and the nearest wall wins; a point already beyond that wall gets 0.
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

int fakeNozzleCoeffs(int16_t, const loc_devicetype*, jet_nozzlecoeffstype*)
{
    return views().nozzleAnswer;
}

int fakeNozzleSimulate(qd_handle_type*, loc_roomtype*, loc_devicetype*, const jet_nozzlecoeffstype*, double)
{
    ++views().nozzleSimulations;
    return 0;
}

double fakeValueAt(const loc_roomtype*, double velocity)
{
    return velocity > 0.0 ? views().jetValuePerVelocity / velocity : 0.0;
}

const dsg_jet_viewstype kBoxViews = {boxWallDistance, fakeNozzleCoeffs, fakeNozzleSimulate, fakeValueAt};

void useBoxViews()
{
    dsg_jet_views_set(&kBoxViews);
}

} // namespace jettest
