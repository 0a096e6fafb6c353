// Where the person of the room plan stands: the plan's placements become
// passive beams of a room of its own, among which the person is placed as
// in the engineering view.
#include <memory>

#include "room/devices/room_devices.h"
#include "room/room_person.h"

namespace room_person_layout_detail {

struct HeldRoom {
    loc_roomtype value;
    HeldRoom() { room_init(&value); }
    ~HeldRoom() { room_release(&value); }
    HeldRoom(const HeldRoom&) = delete;
    HeldRoom& operator=(const HeldRoom&) = delete;
};

} // namespace room_person_layout_detail

int person_pos_for_layout(const dsg_persontype* person, const dsg_roomdatatype* roomdata,
                          const dsg_layouttype* layout, const gwarray* places, double position[3],
                          double direction[3])
{
    for (int i = 0; i < 3; ++i)
        position[i] = direction[i] = 0;
    if (person == nullptr || roomdata == nullptr || layout == nullptr || places == nullptr ||
        places->itemsize != static_cast<int32_t>(sizeof(layout_placetype)))
        return -1;
    room_person_layout_detail::HeldRoom room;
    room.value.length = roomdata->rle;
    room.value.width = roomdata->rwi;
    room.value.height = roomdata->rhe;
    room_device_outline(&room.value);
    const auto* items = static_cast<const layout_placetype*>(places->items);
    auto device = std::make_unique<loc_devicetype>();
    for (int32_t i = 0; i < places->count; ++i) {
        // A skipped place holds no device: nobody stands under it.
        if (items[i].skip != 0)
            continue;
        *device = loc_devicetype{};
        device->category = 40;
        room_device_move(&items[i], roomdata->rle, roomdata->rwi, layout->iih, 0, device.get());
        if (gwarray_append(&room.value.devices, device.get()) != 0)
            return -1;
    }
    room.value.main_count = static_cast<int16_t>(room.value.devices.count);
    const int result = person_pos_calc(&room.value, layout, person, position, direction);
    if (result == 0) {
        const double x = position[0], y = position[1];
        position[0] = roomdata->rle / 2.0 + y / 1000.0;
        position[1] = roomdata->rwi / 2.0 + x / 1000.0;
        position[2] = 0;
    }
    return result;
}
