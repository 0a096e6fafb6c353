// The table of the design views' routines the room jets call.
#include "services/dsg_jet_view_services.h"

#include <cmath>
#include <memory>

namespace jet_views_detail {

const dsg_jet_viewstype kOwnViews = {dsg_room_wall_distance, jet_nozzle_coeffs, jet_device_simulate, jet_value_at};

const dsg_jet_viewstype*& activeViews()
{
    static const dsg_jet_viewstype* views = &kOwnViews;
    return views;
}

} // namespace jet_views_detail

const dsg_jet_viewstype* dsg_jet_views(void)
{
    return jet_views_detail::activeViews();
}

void dsg_jet_views_set(const dsg_jet_viewstype* views)
{
    jet_views_detail::activeViews() = views ? views : &jet_views_detail::kOwnViews;
}

int dsg_room_wall_distance(const loc_roomtype* room, const double point[3], const double direction[3],
                           double* distance)
{
    *distance = 0.0;
    if (!room || !point || !direction)
        return -1;
    const double through[3] = {point[0] + direction[0], point[1] + direction[1], point[2] + direction[2]};
    const double d0 = std::hypot(direction[0], direction[1]);
    double d = 0.0;
    int rc;
    if (room->outline_count == LOC_OUTLINE) {
        rc = room_wall_crossing(room, point, through, &d, nullptr, nullptr);
    } else {
        // A room whose outline the views have not set yet: the one of its size.
        auto copy = std::make_unique<loc_roomtype>(*room);
        room_device_outline(copy.get());
        rc = room_wall_crossing(copy.get(), point, through, &d, nullptr, nullptr);
    }
    if (rc != 0)
        return -1;
    *distance = d + d0;
    return 0;
}
